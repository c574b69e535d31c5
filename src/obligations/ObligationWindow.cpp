/*
 * Shows a period's special-obligation works in a table beside an editor, and lets them be added,
 * changed, deleted, given documents or checked by an assessor, depending on the mode passed to
 * open. open and chooseStartYear set m_period. reload reads that period's works from the register
 * into m_works and the table. load then copies one work into the editor fields and into m_key,
 * which update, remove, upload, download, removeDocument and chooseCheck use to name the stored
 * work. applyLayout derives the visible forum rows and document slots from the kind and title
 * shown, and runs after each change to them. While m_adding is set the list is disabled, and
 * uploads for the unsaved work collect register rows in m_uploadedRows, which save passes to the
 * register and which save and cancel clear.
 */
#include "ObligationWindow.h"

#include "store/Documents.h"
#include "dossier/Context.h"
#include "reports/PrintService.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace bkd::obligations {

namespace {
// Makes a push button with an object name so it can be found by that name; the parent widget owns
// it.
QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Typed text is never added as an item (NoInsert), so the list holds only what code puts into it,
// while any text can still be shown.
QComboBox* editableList(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}
} // namespace

// The register, context, print service and dialogs are held by reference and must outlive the
// window. Every widget is created here once; open, load and applyLayout only change their contents
// and visibility.
ObligationWindow::ObligationWindow(ObligationRegister& reg, dossier::Context& context,
                                   reports::PrintService& printing, ui::Dialogs& dialogs,
                                   QWidget* parent)
    : MenuWindow(parent), m_register(reg), m_ctx(context), m_printing(printing), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("obligationWindow"));
    // A separate window with only a title and a close button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_startYear = new QComboBox(this);
    m_startYear->setObjectName(QStringLiteral("startYear"));
    // open selects an item by findText on the period's first year, so these texts must match
    // QString::number of that year.
    m_startYear->addItems(startYears());
    m_endYear = new QLabel(this);
    m_endYear->setObjectName(QStringLiteral("endYear"));
    top->addWidget(new QLabel(QStringLiteral("WAJIB KHUSUS PERIODE TAHUN"), this));
    top->addWidget(m_startYear);
    top->addWidget(new QLabel(QStringLiteral("SAMPAI"), this));
    top->addWidget(m_endYear);
    top->addStretch();
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    // Four columns: number, year, title, and then kind or assessor check by mode (open sets the
    // headers). Cells are read-only, and one whole row is selected at a time.
    m_list = new QTableWidget(0, 4, this);
    m_list->setObjectName(QStringLiteral("workList"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 36);
    m_list->setColumnWidth(1, 56);
    m_list->setColumnWidth(2, 220);
    middle->addWidget(m_list, 1);

    auto* editor = new QVBoxLayout;
    m_reviewBand = new QLabel(QStringLiteral("REVIEW DATA"), this);
    m_reviewBand->setObjectName(QStringLiteral("reviewBand"));
    m_checkBand = new QWidget(this);
    m_checkBand->setObjectName(QStringLiteral("checkBand"));
    auto* checkRow = new QHBoxLayout(m_checkBand);
    checkRow->setContentsMargins(0, 0, 0, 0);
    m_check = new QComboBox(m_checkBand);
    m_check->setObjectName(QStringLiteral("checkChooser"));
    // chooseCheck stores the item text of the choice, and load selects by indexOf, so a work's
    // check must match one of these texts to show.
    m_check->addItems(kChecks);
    checkRow->addWidget(new QLabel(QStringLiteral("CEKLIST ASESOR: "), m_checkBand));
    checkRow->addWidget(m_check, 1);
    editor->addWidget(m_reviewBand);
    editor->addWidget(m_checkBand);
    auto* fields = new QGridLayout;
    m_year = new QLineEdit(this);
    m_year->setObjectName(QStringLiteral("workYear"));
    // Only digits can be typed; the pattern also accepts an empty year.
    m_year->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_year));
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("workTitle"));
    m_kind = editableList("workKind", this);
    // The filter watches focus leaving this chooser; see eventFilter.
    m_kind->installEventFilter(this);
    fields->addWidget(new QLabel(QStringLiteral("Tahun"), this), 0, 0);
    fields->addWidget(m_year, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Judul Karya"), this), 1, 0);
    fields->addWidget(m_title, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Jenis Karya"), this), 2, 0);
    fields->addWidget(m_kind, 2, 1);
    editor->addLayout(fields);

    auto* forum = new QGroupBox(QStringLiteral(" Forum Publikasi "), this);
    auto* forumGrid = new QGridLayout(forum);
    m_scope = editableList("forumScope", forum);
    m_scope->addItems(kScopes);
    // Four caption and field rows, all empty at first; applyLayout fills the captions from the
    // kind and hides rows with no caption.
    for (int r = 0; r < 4; ++r) {
        m_forumCaptions[size_t(r)] = new QLabel(forum);
        m_forumCaptions[size_t(r)]->setObjectName(QStringLiteral("forumCaption%1").arg(r + 1));
        m_forum[size_t(r)] = new QLineEdit(forum);
        m_forum[size_t(r)]->setObjectName(QStringLiteral("forum%1").arg(r + 1));
        forumGrid->addWidget(m_forumCaptions[size_t(r)], r, 0);
        forumGrid->addWidget(m_forum[size_t(r)], r, 1);
    }
    // The scope chooser shares row 1's cell with the text field; applyLayout shows only one of the
    // two.
    forumGrid->addWidget(m_scope, 0, 1);
    // What is typed into row 1 follows into the scope chooser, so a change of kind keeps it.
    connect(m_forum[0], &QLineEdit::textEdited, m_scope, &QComboBox::setEditText);
    editor->addWidget(forum);

    auto* documents = new QGroupBox(QStringLiteral(" Bukti Dokumen "), this);
    auto* docGrid = new QGridLayout(documents);
    const QStyle::StandardPixmap icons[3] = {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown,
                                             QStyle::SP_TrashIcon};
    const char* names[3] = {"uploadWorkDocument", "downloadWorkDocument", "removeWorkDocument"};
    const char* hints[3] = {"Upload File", "Download File", "Delete File"};
    // Each of the four slots gets a caption, upload, download and delete buttons in columns 1 to
    // 3, and the file name in column 4.
    for (int s = 0; s < 4; ++s) {
        m_slotCaptions[size_t(s)] = new QLabel(documents);
        m_slotCaptions[size_t(s)]->setObjectName(QStringLiteral("slotCaption%1").arg(s + 1));
        docGrid->addWidget(m_slotCaptions[size_t(s)], s, 0);
        for (int b = 0; b < 3; ++b) {
            auto* tool = new QToolButton(documents);
            tool->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(names[b])).arg(s + 1));
            tool->setIcon(ui::standardIcon(icons[b]));
            tool->setToolTip(QLatin1String(hints[b]));
            m_slotButtons[size_t(s)][size_t(b)] = tool;
            docGrid->addWidget(tool, s, b + 1);
        }
        m_slotNames[size_t(s)] = new QLabel(documents);
        m_slotNames[size_t(s)]->setObjectName(QStringLiteral("slotName%1").arg(s + 1));
        m_slotNames[size_t(s)]->setStyleSheet(QStringLiteral("color: red; font-style: italic"));
        docGrid->addWidget(m_slotNames[size_t(s)], s, 4);
        // Handlers get 1-based slot numbers and index the arrays with slot - 1.
        const int slot = s + 1;
        connect(m_slotButtons[size_t(s)][0], &QToolButton::clicked, this,
                [this, slot] { upload(slot); });
        connect(m_slotButtons[size_t(s)][1], &QToolButton::clicked, this,
                [this, slot] { download(slot); });
        connect(m_slotButtons[size_t(s)][2], &QToolButton::clicked, this,
                [this, slot] { removeDocument(slot); });
    }
    docGrid->setColumnStretch(4, 1);
    editor->addWidget(documents);
    editor->addStretch();
    middle->addLayout(editor, 1);
    layout->addLayout(middle, 1);

    auto* bar = new QHBoxLayout;
    auto* back = button(QStringLiteral("Kembali"), "obligationBackButton", this);
    m_addButton = button(QStringLiteral("Tambah Data"), "addWorkButton", this);
    m_deleteButton = button(QStringLiteral("Hapus Data"), "deleteWorkButton", this);
    m_cancelButton = button(QStringLiteral("Batal"), "cancelWorkButton", this);
    m_updateButton = button(QStringLiteral("Update"), "updateWorkButton", this);
    m_saveButton = button(QStringLiteral("Simpan"), "saveWorkButton", this);
    m_conclusionButton =
        button(QStringLiteral("Kesimpulan"), "obligationConclusionFormButton", this);
    bar->addWidget(back);
    bar->addWidget(m_addButton);
    bar->addWidget(m_deleteButton);
    bar->addStretch();
    bar->addWidget(m_cancelButton);
    bar->addWidget(m_updateButton);
    bar->addWidget(m_saveButton);
    bar->addWidget(m_conclusionButton);
    layout->addLayout(bar);
    resize(1100, 640);

    // activated fires only on a user's choice, so setting the index in open does not store the
    // period again.
    connect(m_startYear, &QComboBox::activated, this, &ObligationWindow::chooseStartYear);
    // The editor always shows the work of the current row, however the row became current (a
    // click, the arrow keys): "Hapus Data" and "Update" act on the work the list highlights.
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 0 && row < m_works.size())
            load(m_works[row]);
    });
    connect(m_list, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) {
                if (row != previousRow && row >= 0 && row < m_works.size())
                    load(m_works[row]);
            });
    m_list->installEventFilter(this);
    connect(m_kind, &QComboBox::activated, this, &ObligationWindow::chooseKind);
    // Text that names a known kind re-lays the editor at once; other text leaves the current
    // layout until it matches a kind.
    connect(m_kind, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (workKind(text))
            applyLayout();
    });
    // applyLayout shows rows only when a title is present, so typing the first character or
    // clearing the title changes what shows.
    connect(m_title, &QLineEdit::textChanged, this, [this] {
        if (workKind(m_kind->currentText()))
            applyLayout();
    });
    connect(m_addButton, &QPushButton::clicked, this, &ObligationWindow::add);
    connect(m_saveButton, &QPushButton::clicked, this, &ObligationWindow::save);
    connect(m_cancelButton, &QPushButton::clicked, this, &ObligationWindow::cancel);
    connect(m_updateButton, &QPushButton::clicked, this, &ObligationWindow::update);
    connect(m_deleteButton, &QPushButton::clicked, this, &ObligationWindow::remove);
    connect(m_check, &QComboBox::activated, this, &ObligationWindow::chooseCheck);
    // With no period the button does nothing.
    connect(m_conclusionButton, &QPushButton::clicked, this, [this] {
        if (m_period)
            emit conclusionRequested(*m_period);
    });
    connect(back, &QPushButton::clicked, this, &ObligationWindow::leave);
    // Escape is "Kembali"; where it would drop what was typed and not stored, it asks first.
    ui::bindWindowKeys(this, {}, back,
                       [this] { return !hasUnsavedTyping() || m_dialogs.leaveUnsaved(this); });
}

// Drops any add in progress, sets the headers, bands and start-year chooser for the mode, reads
// the stored period, lists its works, and shows the browse buttons.
void ObligationWindow::open(Mode mode) {
    m_mode = mode;
    const bool entry = mode == Mode::Entry;
    setWindowTitle(QStringLiteral("KEWAJIBAN KHUSUS ") + m_ctx.functionalPosition().toUpper());
    m_list->setHorizontalHeaderLabels(
        {QStringLiteral("NO"), QStringLiteral("TAHUN"), QStringLiteral("JUDUL KARYA"),
         entry ? QStringLiteral("JENIS KARYA") : QStringLiteral("CEKLIST ASESOR")});
    m_reviewBand->setVisible(entry);
    m_checkBand->setVisible(!entry);
    m_startYear->setEnabled(entry);
    m_adding = false;
    m_uploadedRows.clear();
    m_list->setEnabled(true);
    // The period stored in the identity record.
    const ResultOf<QString> stored = m_register.storedStartYear();
    // When periodStarting gives no period, reload lists nothing and the end year stays blank.
    m_period = periodStarting(stored.value());
    // Without a stored period the chooser stays blank: showing its first year would suggest a
    // period that lists nothing.
    m_startYear->setCurrentIndex(
        m_period ? m_startYear->findText(QString::number(m_period->first)) : -1);
    m_endYear->setText(m_period ? QString::number(m_period->last()) : QString());
    reload();
    showBrowse();
    show();
    raise();
}

// Entry mode shows add, delete and update; conclusion mode shows only the conclusion button. Save
// and cancel are hidden because nothing is being added.
void ObligationWindow::showBrowse() {
    const bool entry = m_mode == Mode::Entry;
    m_addButton->setVisible(entry);
    m_deleteButton->setVisible(entry);
    m_updateButton->setVisible(entry);
    m_saveButton->setVisible(false);
    m_cancelButton->setVisible(false);
    m_conclusionButton->setVisible(!entry);
    emptyKindList();
    applyLayout();
}

// The chooser is left with no items while a work is browsed; add fills it again.
void ObligationWindow::emptyKindList() {
    // Clearing an editable chooser clears its text too; the loaded work keeps its kind.
    const QString shown = m_kind->currentText();
    m_kind->clear();
    m_kind->setEditText(shown);
}

// m_works is emptied first, so with no period the table empties and the editor is cleared. A
// failed read shows a failure dialog.
void ObligationWindow::reload() {
    m_works.clear();
    if (m_period) {
        ResultOf<QList<Work>> read = m_register.works(*m_period);
        if (!read)
            m_dialogs.failure(this, QStringLiteral("Data tidak dapat dimuat, silahkan coba lagi"),
                              read);
        m_works = std::move(read).value();
    }
    const bool entry = m_mode == Mode::Entry;
    {
        const QSignalBlocker quiet(m_list); // the first work is loaded once, below
        m_list->setRowCount(int(m_works.size()));
        for (int r = 0; r < m_works.size(); ++r) {
            const Work& w = m_works[r];
            // Row 0 is numbered 1. Column 4 shows the kind in entry mode and the check in
            // conclusion mode, matching the headers set in open.
            const QStringList cells = {QString::number(r + 1), w.year, w.title,
                                       entry ? w.kind : w.check};
            for (int c = 0; c < 4; ++c)
                m_list->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
        if (!m_works.isEmpty())
            m_list->setCurrentCell(0, 0);
    }
    // The load happens here because the blocker hides the current-cell change above. An empty
    // period loads an empty Work, which clears the editor and the key.
    load(m_works.isEmpty() ? Work() : m_works.first());
}

// Besides filling the fields, sets the state that later calls read: m_loaded for hasUnsavedTyping,
// m_loadedKind for restoring the kind in eventFilter, m_code and m_weight for collect, m_key for
// the register calls, and m_documents for download and removeDocument.
void ObligationWindow::load(const Work& work) {
    m_loaded = work;
    m_year->setText(work.year);
    m_title->setText(work.title);
    m_forum[0]->setText(work.forum[0]);
    // Row 1 goes into both the field and the scope chooser, because which of the two shows depends
    // on the kind.
    m_scope->setEditText(work.forum[0]);
    for (int r = 1; r < 4; ++r)
        m_forum[size_t(r)]->setText(work.forum[size_t(r)]);
    m_kind->setEditText(work.kind);
    m_loadedKind = work.kind;
    m_code = work.code;
    m_weight = work.weight;
    // An empty Work gives an empty key, which update and chooseCheck take as nothing loaded.
    m_key = {work.title, work.year};
    for (int s = 0; s < 4; ++s) {
        m_documents[size_t(s)] = work.documents[size_t(s)];
        m_slotNames[size_t(s)]->setText(store::bareFileName(work.documents[size_t(s)]));
    }
    // indexOf gives -1 for a check that is not among kChecks, which leaves the chooser blank.
    m_check->setCurrentIndex(kChecks.indexOf(work.check));
    applyLayout();
}

// Rows and slots show only when the kind text names a known kind and a title is present. Each
// caption comes from that kind, and an empty caption hides its row. For example, with a known kind
// and an empty title, all four forum rows and all four slots hide.
void ObligationWindow::applyLayout() {
    const WorkKind* kind = workKind(m_kind->currentText());
    const bool shown = kind && !m_title->text().isEmpty();
    for (int r = 0; r < 4; ++r) {
        const QString caption = shown ? kind->forum[size_t(r)] : QString();
        m_forumCaptions[size_t(r)]->setText(caption);
        const bool row = !caption.isEmpty();
        m_forumCaptions[size_t(r)]->setVisible(row);
        // Only row 1 can swap its field for the scope chooser, and only for a kind with
        // scopeChooser set.
        const bool scope = r == 0 && kind && kind->scopeChooser;
        m_forum[size_t(r)]->setVisible(row && !scope);
        if (r == 0)
            m_scope->setVisible(row && scope);
    }
    const bool entry = m_mode == Mode::Entry;
    for (int s = 0; s < 4; ++s) {
        const QString caption = shown ? kind->documentSlots[size_t(s)] : QString();
        m_slotCaptions[size_t(s)]->setText(caption);
        m_slotCaptions[size_t(s)]->setVisible(!caption.isEmpty());
        m_slotNames[size_t(s)]->setVisible(!caption.isEmpty());
        for (int b = 0; b < 3; ++b) {
            QToolButton* tool = m_slotButtons[size_t(s)][size_t(b)];
            tool->setVisible(!caption.isEmpty());
            // In conclusion mode the documents are only taken out.
            tool->setEnabled(entry || b == 1);
        }
    }
    // When nothing is shown while browsing, save is hidden and update shows only in entry mode.
    if (!shown && !m_adding) {
        m_saveButton->setVisible(false);
        m_updateButton->setVisible(entry && !m_adding);
    }
}

bool ObligationWindow::eventFilter(QObject* watched, QEvent* event) {
    // Enter, a letter or a digit typed in the list reads it again and shows its first work.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Keys such as the arrows have empty text, so they still move the current row instead of
        // reloading. Returning true consumes the key.
        if (enter || (!key->text().isEmpty() && key->text().at(0).isLetterOrNumber())) {
            reload();
            return true;
        }
    }
    // Only an entry of the list survives leaving the kind chooser while a work is added; a stored
    // work that is browsed keeps its kind, whose list is not offered then.
    if (ui::isFocusLeaving(watched, m_kind, event)) {
        // By default findText needs an exact, case-sensitive match of an item's text.
        if (m_adding && m_kind->findText(m_kind->currentText()) < 0)
            m_kind->setEditText(QString());
        else if (!m_adding && !workKind(m_kind->currentText()))
            m_kind->setEditText(m_loadedKind);
    }
    return QWidget::eventFilter(watched, event);
}

// The new period is shown and listed before it is stored. The context gets the new first and last
// years only after a successful store, so a failed store leaves the context with its previous
// period.
void ObligationWindow::chooseStartYear(int index) {
    m_period = periodStarting(m_startYear->itemText(index));
    if (!m_period)
        return;
    m_endYear->setText(QString::number(m_period->last()));
    reload();
    if (Result stored = m_register.storePeriod(*m_period); !stored) {
        m_dialogs.failure(this, QStringLiteral("Penyimpanan gagal, silahkan coba lagi"), stored);
        return;
    }
    m_ctx.setPeriod(QString::number(m_period->first), QString::number(m_period->last()));
}

void ObligationWindow::chooseKind(int index) {
    // A known kind supplies its code and weight. Any other text keeps the previous values, which
    // collect falls back on.
    if (const WorkKind* kind = workKind(m_kind->itemText(index))) {
        m_code = kind->code;
        m_weight = kind->weight;
    }
    applyLayout();
}

// Does nothing when offeredKinds lists no kinds for the position. Otherwise clears the fields,
// documents and key, fills the kind list, and disables the table so the current row cannot change
// while the work is edited.
void ObligationWindow::add() {
    const QStringList kinds = offeredKinds(m_ctx.functionalPosition());
    if (kinds.isEmpty())
        return;
    m_adding = true;
    m_uploadedRows.clear();
    // An empty key makes upload send files through uploadNew, as for a work not yet stored.
    m_key = {};
    m_year->clear();
    m_title->clear();
    m_kind->clear();
    m_kind->addItems(kinds);
    // Index -1 followed by an empty edit text leaves no kind chosen, so one must be picked.
    m_kind->setCurrentIndex(-1);
    m_kind->setEditText(QString());
    for (QLineEdit* f : m_forum)
        f->clear();
    m_scope->setEditText(QString());
    for (int s = 0; s < 4; ++s) {
        m_documents[size_t(s)].clear();
        m_slotNames[size_t(s)]->clear();
    }
    applyLayout();
    m_updateButton->hide();
    m_saveButton->show();
    m_cancelButton->show();
    m_list->setEnabled(false);
    m_year->setFocus(); // the new work's year is typed first
}

// Code and weight come from the kind text when it names a known kind, else from m_code and
// m_weight. The forum captions are the ones applyLayout set, which are empty for hidden rows.
// Documents and check are not filled.
Work ObligationWindow::collect() const {
    Work w;
    w.title = m_title->text();
    w.year = m_year->text();
    w.kind = m_kind->currentText();
    const WorkKind* kind = workKind(w.kind);
    w.code = kind ? kind->code : m_code;
    w.weight = kind ? kind->weight : m_weight;
    // Row 1 is the control that shows: the text field, or the scope chooser.
    w.forum[0] = kind && kind->scopeChooser ? m_scope->currentText() : m_forum[0]->text();
    for (int r = 1; r < 4; ++r)
        w.forum[size_t(r)] = m_forum[size_t(r)]->text();
    for (int r = 0; r < 4; ++r)
        w.forumCaptions[size_t(r)] = m_forumCaptions[size_t(r)]->text();
    return w;
}

// Whether the fields hold what "Simpan" or "Update" has not stored: typed for a work being added,
// or changed from the work in hand. Nothing is stored in conclusion mode.
bool ObligationWindow::hasUnsavedTyping() const {
    if (m_mode != Mode::Entry)
        return false;
    const Work shown = collect();
    const Work stored = m_adding ? Work() : m_loaded;
    // Documents are not compared, because each upload has already gone to the register.
    return shown.year != stored.year || shown.title != stored.title ||
           shown.kind != stored.kind || shown.forum != stored.forum;
}

void ObligationWindow::save() {
    // Passes the rows of this work's earlier uploads. Incomplete asks for more data, and any other
    // failure shows a dialog; in both cases adding continues with the fields intact.
    const Result saved = m_register.add(collect(), m_ctx.lecturerId(), m_uploadedRows);
    if (saved.status() == Result::Status::Incomplete) {
        m_dialogs.info(this, QStringLiteral("Silahkan lengkapi data"));
        return;
    }
    if (!saved) {
        m_dialogs.failure(this, QStringLiteral("Penyimpanan gagal, silahkan coba lagi"), saved);
        return;
    }
    // Add mode ends only after a successful store. reload then loads the first work of the period.
    m_adding = false;
    m_uploadedRows.clear();
    m_list->setEnabled(true);
    reload();
    m_dialogs.info(this, QStringLiteral("Data berhasil disimpan"));
    showBrowse();
}

// Leaves add mode and reloads, so the editor shows the first stored work again.
void ObligationWindow::cancel() {
    m_adding = false;
    m_uploadedRows.clear();
    m_list->setEnabled(true);
    reload();
    showBrowse();
}

void ObligationWindow::update() {
    if (m_key.title.isEmpty() && m_key.year.isEmpty())
        return; // nothing loaded: nothing to change
    // Replaces the work named by m_key, the title and year as loaded, with the fields as now
    // typed.
    const Result updated = m_register.update(m_key, collect(), m_ctx.lecturerId());
    if (updated.status() == Result::Status::Incomplete) {
        m_dialogs.info(this, QStringLiteral("Silahkan lengkapi data"));
        return;
    }
    if (!updated) {
        m_dialogs.failure(this, QStringLiteral("Penyimpanan gagal, silahkan coba lagi"), updated);
        return;
    }
    // reload returns the list and editor to the first row, not to the updated work.
    reload();
    m_dialogs.info(this, QStringLiteral("Data berhasil disimpan"));
}

void ObligationWindow::remove() {
    if (!m_dialogs.ask(this, QStringLiteral("Peringatan"),
                       QStringLiteral("Yakin akan menghapus data?"), ui::Dialogs::Icon::Warning))
        return;
    // The work named by m_key is removed only after the warning is confirmed.
    if (Result removed = m_register.remove(m_key); !removed) {
        m_dialogs.failure(this, QStringLiteral("Penghapusan gagal, silahkan coba lagi"), removed);
        return;
    }
    reload();
    m_dialogs.info(this, QStringLiteral("Data berhasil dihapus"));
    // The kind text that reload's load set stays, but the chooser keeps no items.
    emptyKindList();
}

void ObligationWindow::upload(int slot) {
    if (m_mode != Mode::Entry)
        return; // the assessor only takes documents out
    // A non-empty key means the work is stored. An unsaved work needs year and title before a file
    // can go to the register.
    const bool stored = !m_key.title.isEmpty();
    if (!stored && (m_year->text().isEmpty() || m_title->text().isEmpty())) {
        m_dialogs.info(this, QStringLiteral("Upload gagal, silahkan lengkapi data"));
        return;
    }
    const QString file = m_dialogs.openFile(this, QString(), QStringLiteral("All Files (*.*)"));
    // An empty name, as from a cancelled file dialog, counts as a failed upload.
    if (file.isEmpty()) {
        m_dialogs.info(this, QStringLiteral("Upload gagal"));
        return;
    }
    // The caption applyLayout gave the slot goes to the register with the file.
    const QString caption = m_slotCaptions[size_t(slot - 1)]->text();
    Result done = Result::success();
    if (stored) {
        done = m_register.upload(m_key, slot, file, caption);
    } else {
        // Each successful upload for an unsaved work adds its row id, which save and
        // removeDocument later receive.
        ResultOf<qint64> row = m_register.uploadNew(collect(), slot, file, caption);
        if (row)
            m_uploadedRows << row.value();
        done = row;
    }
    if (!done) {
        m_dialogs.failure(this, QStringLiteral("Upload gagal"), done);
        return;
    }
    // Only the file's bare name is kept and shown, as load does with bareFileName.
    m_documents[size_t(slot - 1)] = QFileInfo(file).fileName();
    m_slotNames[size_t(slot - 1)]->setText(m_documents[size_t(slot - 1)]);
    m_dialogs.info(this, QStringLiteral("Upload berhasil"));
}

void ObligationWindow::download(int slot) {
    // An empty slot has nothing to download. Otherwise the dialog gets a folder and calls back
    // into the register with key, slot and name.
    const QString name = m_documents[size_t(slot - 1)];
    if (name.isEmpty())
        return;
    m_dialogs.download(this, name, [&](const QString& folder) {
        return m_register.download(m_key, slot, name, folder);
    });
}

void ObligationWindow::removeDocument(int slot) {
    if (m_mode != Mode::Entry)
        return;
    if (m_documents[size_t(slot - 1)].isEmpty())
        return;
    // Both m_key and m_uploadedRows go to the register, so the call also covers a work not yet
    // saved. The name is cleared only after success.
    if (Result removed = m_register.removeDocument(m_key, m_uploadedRows, slot); !removed) {
        m_dialogs.failure(this, QStringLiteral("File gagal dihapus, silahkan coba lagi"), removed);
        return;
    }
    m_documents[size_t(slot - 1)].clear();
    m_slotNames[size_t(slot - 1)]->clear();
    m_dialogs.info(this, QStringLiteral("File terhapus"));
}

void ObligationWindow::chooseCheck(int index) {
    // Nothing loaded means nothing is stored. A choice is stored at once, and reload then shows it
    // in column 4.
    if (m_key.title.isEmpty() && m_key.year.isEmpty())
        return;
    if (Result checked = m_register.setCheck(m_key, m_check->itemText(index)); !checked) {
        m_dialogs.failure(this, QStringLiteral("Penyimpanan gagal, silahkan coba lagi"), checked);
        return;
    }
    reload();
    m_dialogs.info(this, QStringLiteral("Data berhasil disimpan"));
}

void ObligationWindow::cleanUp(Ending) {
    // Whatever the ending, asks the print service to remove its pictures.
    m_printing.removePictures();
}

} // namespace bkd::obligations
