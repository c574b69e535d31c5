/*
 * Builds the window for one scope's workload items: a fixed two-row header grid above ten
 * WorkItemBlocks in a scroll area, with the header scrolled sideways by the blocks' scroll bar.
 * open() sets the scope and caption, reloads every block through load() and hands each block the
 * kind's activity catalogue. Each block's save, delete, upload, download and clear signals are
 * routed to the editor's handlers, which call WorkloadItems and report through Dialogs. After a
 * successful write the handlers update the block's stored number, document names or shown rows in
 * place instead of reloading the whole scope.
 */
#include "WorkloadEditor.h"

#include "Catalogues.h"
#include "WorkItemBlock.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace bkd::workload {

namespace {
// A header cell: centred, boxed and bold, so the grid of cells reads as one bordered table head.
QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}
} // namespace

// The steps run top to bottom in layout order: title, header area, block area, the row with the
// back button, the key bindings, then the starting size, which needs the finished layouts to
// measure.
WorkloadEditor::WorkloadEditor(WorkloadItems& items, ui::Dialogs& dialogs, QWidget* parent)
    : MenuWindow(parent), m_items(items), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("workloadEditor"));
    ui::removeTitleBarButtons(this);
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("workloadTitle"));
    QFont big = m_title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    m_title->setFont(big);
    layout->addWidget(m_title);

    // The head and the blocks are wider than a small screen: both scroll sideways together.
    auto* headArea = new QScrollArea(this);
    headArea->setObjectName(QStringLiteral("headArea"));
    headArea->setFocusPolicy(Qt::NoFocus); // Tab passes by the areas, which show no focus
    headArea->setFrameShape(QFrame::NoFrame);
    // The head shows no scroll bars of its own; it moves only through the connection below, which
    // copies the blocks area's horizontal position into it.
    headArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    headArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    headArea->setWidgetResizable(true);
    auto* headHolder = new QWidget(headArea);
    auto* header = new QGridLayout(headHolder);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    // Spans give the two-row head: NO, JENIS KEGIATAN, MASA PENUGASAN and REKOMENDASI fill both
    // rows, while BEBAN KERJA and KINERJA each cover two columns in row 0 with their sub-headings
    // in row 1.
    header->addWidget(heading(QStringLiteral("NO"), headHolder), 0, 0, 2, 1);
    header->addWidget(heading(QStringLiteral("JENIS KEGIATAN"), headHolder), 0, 1, 2, 1);
    header->addWidget(heading(QStringLiteral("BEBAN KERJA"), headHolder), 0, 2, 1, 2);
    header->addWidget(heading(QStringLiteral("BUKTI PENUGASAN"), headHolder), 1, 2);
    header->addWidget(heading(QStringLiteral("SKS"), headHolder), 1, 3);
    header->addWidget(heading(QStringLiteral("MASA PENUGASAN"), headHolder), 0, 4, 2, 1);
    header->addWidget(heading(QStringLiteral("KINERJA"), headHolder), 0, 5, 1, 2);
    header->addWidget(heading(QStringLiteral("BUKTI DOKUMEN"), headHolder), 1, 5);
    header->addWidget(heading(QStringLiteral("SKS"), headHolder), 1, 6);
    header->addWidget(heading(QStringLiteral("REKOMENDASI"), headHolder), 0, 7, 2, 1);
    // Columns take their minimum widths from kColumnWidths, so they line up with the blocks'
    // columns; column 8 has no heading but still reserves its 84 for the blocks' buttons, and
    // column 9 takes all spare width.
    for (int c = 0; c < 9; ++c)
        header->setColumnMinimumWidth(c, kColumnWidths[c]);
    header->setColumnStretch(9, 1);
    headArea->setWidget(headHolder);
    // Fixed at its natural height so the head never grows; the blocks area, added with stretch 1,
    // takes the rest of the height.
    headArea->setFixedHeight(headHolder->sizeHint().height());
    layout->addWidget(headArea);

    auto* scroll = new QScrollArea(this);
    m_blocksArea = scroll;
    scroll->setObjectName(QStringLiteral("blocksArea"));
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* holder = new QWidget(scroll);
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // Block k is stored at index k - 1, the index block(number) reads back.
    for (int k = 1; k <= kMaxItems; ++k) {
        auto* b = new WorkItemBlock(k, holder);
        m_blocks[size_t(k - 1)] = b;
        stack->addWidget(b);
        connect(b, &WorkItemBlock::saveRequested, this, &WorkloadEditor::save);
        connect(b, &WorkItemBlock::deleteRequested, this, &WorkloadEditor::remove);
        connect(b, &WorkItemBlock::uploadRequested, this, &WorkloadEditor::upload);
        connect(b, &WorkItemBlock::downloadRequested, this, &WorkloadEditor::download);
        connect(b, &WorkItemBlock::clearRequested, this, &WorkloadEditor::clearSlot);
    }
    // Keeps the visible blocks at the top when only a few of them are shown.
    stack->addStretch();
    scroll->setWidget(holder);
    layout->addWidget(scroll, 1);
    // One-way link: scrolling the blocks sideways moves the head to the same position, so column
    // headings stay over their columns.
    connect(scroll->horizontalScrollBar(), &QScrollBar::valueChanged,
            headArea->horizontalScrollBar(), &QScrollBar::setValue);

    auto* bottom = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("Kembali"), this);
    back->setObjectName(QStringLiteral("workloadBackButton"));
    bottom->addStretch();
    bottom->addWidget(back);
    layout->addLayout(bottom);
    connect(back, &QPushButton::clicked, this, &WorkloadEditor::leave);
    // Enter belongs to the fields here. Escape is pressed for much else (a suggestion the box
    // completed, a list): where it would drop typed text, it asks first.
    ui::bindWindowKeys(this, {}, back, [this] {
        // Returning true lets the window close: at once when no block has unsaved typing,
        // otherwise only if the user confirms leaving.
        return !hasUnsavedTyping() || m_dialogs.leaveUnsaved(this);
    });
    // Wide enough for every column beside the blocks' scroll bar; a smaller screen's placer
    // narrows it, and the columns then scroll sideways.
    const QMargins margins = layout->contentsMargins();
    // The blocks' natural width plus both frame edges, the vertical scroll bar and the layout's
    // side margins; the window is given the larger of this and 1220, and a height of 680.
    const int wide = holder->sizeHint().width() + 2 * scroll->frameWidth() +
                     scroll->verticalScrollBar()->sizeHint().width() + margins.left() +
                     margins.right();
    resize(std::max(1220, wide), 680);
}

// The caption reads as kind, then year and semester in parentheses, and is used for both the title
// label and the window title; the blocks are reloaded before the window is shown.
void WorkloadEditor::open(const WorkloadScope& scope) {
    m_scope = scope;
    const QString caption = scope.kind + QStringLiteral(" (") + scope.academicYear +
                            QStringLiteral(", ") + scope.semester + QLatin1Char(')');
    m_title->setText(caption);
    setWindowTitle(caption);
    load();
    show();
    raise();
    const QStringList catalogue = activityCatalogue(scope.kind);
    for (WorkItemBlock* b : m_blocks)
        b->setCatalogue(catalogue);
}

void WorkloadEditor::fillBlock(int number, const WorkloadItem& item) {
    block(number)->fill(item);
}

// Numbers outside 1 to kMaxItems return before block() could index past the array. Focus goes to
// the block, then to the next widget in the focus chain if that widget sits inside the block, so
// the cursor lands in its first field.
void WorkloadEditor::showItem(int number) {
    if (number < 1 || number > kMaxItems)
        return;
    WorkItemBlock* b = block(number);
    m_blocksArea->ensureWidgetVisible(b, 0, 0);
    b->setFocus();
    if (QWidget* first = b->nextInFocusChain(); first && b->isAncestorOf(first))
        first->setFocus();
}

// True as soon as any one block reports edited().
bool WorkloadEditor::hasUnsavedTyping() const {
    return std::any_of(m_blocks.begin(), m_blocks.end(),
                       [](const WorkItemBlock* b) { return b->edited(); });
}

// First every block is emptied and only block 1 left visible, so a failed loadAll leaves a blank
// editor showing item 1 alone.
void WorkloadEditor::load() {
    for (int k = 1; k <= kMaxItems; ++k) {
        fillBlock(k, WorkloadItem());
        block(k)->setVisible(k == 1);
    }
    std::array<WorkloadItem, kMaxItems> items;
    if (Result loaded = m_items.loadAll(m_scope, items); !loaded) {
        m_dialogs.failure(this, QStringLiteral("Data tidak dapat dimuat, silahkan coba lagi"),
                          loaded);
        return;
    }
    // In item order: a stored item shows itself and the next block; an empty block from 2 on is
    // hidden when its own turn comes.
    for (int k = 1; k <= kMaxItems; ++k) {
        // Example: with items 1 and 3 stored, k = 1 shows blocks 1 and 2, k = 2 finds 2 empty and
        // hides it, k = 3 shows 3 and 4, and k = 4 hides 4, leaving blocks 1 and 3 visible.
        fillBlock(k, items[size_t(k - 1)]);
        if (!block(k)->storedNumber().isEmpty()) {
            block(k)->show();
            if (k < kMaxItems)
                block(k + 1)->show();
        } else if (k >= 2) {
            block(k)->hide();
        }
    }
}

// item().exists() picks an update of the stored row or an insert of a new one. On failure the
// block keeps its text and stays edited. On success the block gets its stored number, its typed
// values become the new baseline for edited(), and the next block appears for a further item.
void WorkloadEditor::save(int number) {
    WorkItemBlock* b = block(number);
    const WorkloadItem item = b->item();
    if (Result saved = m_items.save(m_scope, number, item, item.exists()); !saved) {
        m_dialogs.failure(this, QStringLiteral("Penyimpanan gagal, silahkan coba lagi"), saved);
        return;
    }
    if (b->storedNumber().isEmpty())
        b->setStoredNumber(QString::number(number));
    b->markSaved();
    if (number < kMaxItems)
        block(number + 1)->show();
    m_dialogs.info(this, QStringLiteral("Data telah tersimpan"));
}

// Deletes every row of this number for the scope, then fills the block with what a fresh read
// finds. Block 1 is never hidden, so the editor always keeps one visible block.
void WorkloadEditor::remove(int number) {
    if (Result removed = m_items.remove(m_scope, number); !removed) {
        m_dialogs.failure(this, QStringLiteral("Penghapusan gagal, silahkan coba lagi"), removed);
        return;
    }
    // Another row of the same number, if the dossier holds one, shows in its place.
    const ResultOf<WorkloadItem> reread = m_items.load(m_scope, number);
    fillBlock(number, reread.value());
    if (number >= 2)
        block(number)->hide();
    m_dialogs.info(this, QStringLiteral("Data telah terhapus"));
}

// An empty file name from the dialog, as on cancel, reports failure and stores nothing. exists is
// read before the upload: true stores into the item's row, false inserts a new row, after which
// the block takes its number so later uploads and saves update that row.
void WorkloadEditor::upload(int number, int slot) {
    WorkItemBlock* b = block(number);
    const QString file = m_dialogs.openFile(this, QString(), QStringLiteral("All Files (*.*)"));
    const bool exists = b->item().exists();
    if (file.isEmpty()) {
        m_dialogs.info(this, QStringLiteral("Upload gagal"));
        return;
    }
    if (Result stored = m_items.upload(m_scope, number, slot, file, exists); !stored) {
        m_dialogs.failure(this, QStringLiteral("Upload gagal"), stored);
        return;
    }
    if (!exists)
        b->setStoredNumber(QString::number(number));
    // Only the file name without its folder is shown, the same name WorkloadItems writes into the
    // slot's name column.
    b->setDocumentName(slot, QFileInfo(file).fileName());
    m_dialogs.info(this, QStringLiteral("Upload berhasil"));
}

// A slot with no stored name does nothing; otherwise the dialog chooses the folder and the
// callback fetches the slot's content into it.
void WorkloadEditor::download(int number, int slot) {
    const QString stored = block(number)->documentName(slot);
    if (stored.isEmpty())
        return;
    m_dialogs.download(this, stored, [&](const QString& folder) {
        return m_items.download(m_scope, number, slot, stored, folder);
    });
}

// Skipped when the slot shows no name; on success both the stored name and the shown label are
// cleared.
void WorkloadEditor::clearSlot(int number, int slot) {
    if (block(number)->documentName(slot).isEmpty())
        return;
    if (Result cleared = m_items.clearSlot(m_scope, number, slot); !cleared) {
        m_dialogs.failure(this, QStringLiteral("File gagal dihapus, silahkan coba lagi"), cleared);
        return;
    }
    block(number)->setDocumentName(slot, QString());
    m_dialogs.info(this, QStringLiteral("File terhapus"));
}


} // namespace bkd::workload
