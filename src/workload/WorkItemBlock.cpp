/*
 * One row of the workload editor, holding the fields of a single workload item together with its
 * document slots and its buttons. fill() loads an item into the widgets, item() reads the widgets
 * back over the stored item, and edited() compares what is typed with the snapshot fill() took.
 * The buttons do nothing themselves: they emit signals carrying the block's number, plus the slot
 * for document icons, for the owner to handle. Whenever the performance SKS or the recommendation
 * changes outside fill(), the achieved SKS rule runs and may rewrite the performance SKS.
 */
#include "WorkItemBlock.h"

#include "store/Documents.h"
#include "Catalogues.h"
#include "ui/Widgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>
#include <type_traits>

namespace bkd::workload {

namespace {
// Tab moves to the next field instead of inserting a tab character, which the tab order set in the
// constructor relies on.
QPlainTextEdit* multiLine(const QString& name, QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(60);
    return edit;
}
// At most four digits before the first point: no credit count is larger, and a sum of such
// values never leaves the range of the conclusion's arithmetic. After the point anything the key
// filter lets through stays as typed ("1.2.3" is stored as it is).
QValidator* sksValidator(QObject* parent) {
    // The validator matches the whole text: with "1234" typed, a fifth digit is refused, while
    // "1234.5" is accepted.
    return new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,4}(\\.[0-9.]*)?")), parent);
}
// The category list opens at least this wide; closed, the box shows little more than the letter.
constexpr int kListWidth = 700;
} // namespace

// The number is fixed for the block's life, and every signal it sends carries it; object names
// carry it as well.
WorkItemBlock::WorkItemBlock(int number, QWidget* parent) : QWidget(parent), m_number(number) {
    setObjectName(QStringLiteral("block%1").arg(number));
    // For example, with number 3, named("category") gives "category_3".
    auto named = [number](const char* what) {
        return QStringLiteral("%1_%2").arg(QLatin1String(what)).arg(number);
    };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 6);
    row->setSpacing(0);
    // Vertically the block keeps to its size hint and never grows taller, so rows stay stacked at
    // their natural height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    m_numberBox = new QLineEdit(QString::number(number), this);
    m_numberBox->setObjectName(named("number"));
    m_numberBox->setFixedWidth(30);
    // Emptying the number box puts the block's number back; any other text is left as typed until
    // the next fill().
    connect(m_numberBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            m_numberBox->setText(QString::number(m_number));
    });

    m_activity = multiLine(named("activity"), this);
    m_category = new QComboBox(this);
    m_category->setObjectName(named("category"));
    m_category->setEditable(true);
    m_category->setInsertPolicy(QComboBox::NoInsert);
    m_category->setFixedWidth(40);
    m_category->view()->setMinimumWidth(kListWidth); // the list opens wide, the box stays narrow
    if (number == 1)
        m_category->setCompleter(nullptr);
    // Closed, the narrow box shows the start of the entry: its code letter.
    connect(m_category, &QComboBox::activated, this,
            [this] { m_category->lineEdit()->setCursorPosition(0); });
    // Watched so that eventFilter can move the cursor back to the code letter when the focus
    // leaves.
    m_category->lineEdit()->installEventFilter(this);
    auto* activityBox = new QHBoxLayout;
    activityBox->addWidget(m_activity, 1, Qt::AlignTop);
    activityBox->addWidget(m_category, 0, Qt::AlignTop);

    m_assignmentProof = multiLine(named("assignmentProof"), this);
    auto* assignment = new QVBoxLayout;
    assignment->addWidget(m_assignmentProof);
    assignment->addWidget(slotRow(1));
    assignment->addWidget(slotRow(2));
    assignment->addStretch();

    m_workloadSks = new QLineEdit(this);
    m_workloadSks->setObjectName(named("workloadSks"));
    m_workloadSks->setFixedWidth(44);
    // Watched so that eventFilter can swallow printable keys that are not SKS characters before
    // the validator sees them.
    m_workloadSks->installEventFilter(this);
    m_workloadSks->setValidator(sksValidator(m_workloadSks));
    m_period = new QLineEdit(this);
    m_period->setObjectName(named("period"));
    m_period->setFixedWidth(112);

    m_performanceProof = multiLine(named("performanceProof"), this);
    auto* performance = new QVBoxLayout;
    performance->addWidget(m_performanceProof);
    for (int s = 3; s <= 5; ++s)
        performance->addWidget(slotRow(s));
    performance->addStretch();

    m_performanceSks = new QLineEdit(this);
    m_performanceSks->setObjectName(named("performanceSks"));
    m_performanceSks->setFixedWidth(44);
    m_performanceSks->installEventFilter(this);
    m_performanceSks->setValidator(sksValidator(m_performanceSks));
    // Typing a performance SKS runs the rule at once, so the hidden achieved SKS follows it;
    // m_filling keeps fill() from running it.
    connect(m_performanceSks, &QLineEdit::textChanged, this, [this] {
        if (!m_filling)
            applyRule();
    });

    m_recommendation = new QComboBox(this);
    m_recommendation->setObjectName(named("recommendation"));
    m_recommendation->setEditable(true);
    m_recommendation->setInsertPolicy(QComboBox::NoInsert);
    m_recommendation->addItems(kRecommendations);
    // The box starts empty, with no recommendation chosen.
    m_recommendation->setCurrentIndex(-1);
    m_recommendation->setFixedWidth(108);
    // Choosing an entry, from the list or by completion, runs the rule; other text runs nothing.
    connect(m_recommendation, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!m_filling && kRecommendations.contains(text))
            applyRule();
    });

    auto* buttons = new QVBoxLayout;
    auto* remove = new QPushButton(QStringLiteral("Hapus"), this);
    remove->setObjectName(named("delete"));
    auto* save = new QPushButton(QStringLiteral("Simpan"), this);
    save->setObjectName(named("save"));
    buttons->addWidget(remove);
    buttons->addWidget(save);
    buttons->addStretch();
    // The signals carry m_number, the number given at construction, and not the text of the number
    // box.
    connect(remove, &QPushButton::clicked, this, [this] { emit deleteRequested(m_number); });
    connect(save, &QPushButton::clicked, this, [this] { emit saveRequested(m_number); });

    // Each column sits in a cell of the header's width.
    int column = 0;
    // Each call takes the next width from kColumnWidths, so the calls below must come in the
    // header's column order; nine calls read nine widths.
    auto cell = [&](auto* content) {
        auto* box = new QWidget(this);
        box->setFixedWidth(kColumnWidths[column++]);
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(3, 0, 3, 0);
        // Decided at compile time for each argument: a layout goes in through addLayout and a
        // widget through addWidget.
        if constexpr (std::is_base_of_v<QLayout, std::remove_pointer_t<decltype(content)>>)
            inner->addLayout(content);
        else
            inner->addWidget(content);
        inner->addStretch();
        row->addWidget(box, 0, Qt::AlignTop);
    };
    cell(m_numberBox);
    cell(activityBox);
    cell(assignment);
    cell(m_workloadSks);
    cell(m_period);
    cell(performance);
    cell(m_performanceSks);
    cell(m_recommendation);
    cell(buttons);
    row->addStretch();

    // Tab goes through the row's fields first, then its buttons, then the document icons: what is
    // typed after a field lands in the next field, never on an icon.
    QList<QWidget*> order = {m_numberBox,       m_activity,       m_category,
                             m_assignmentProof, m_workloadSks,    m_period,
                             m_performanceProof, m_performanceSks, m_recommendation,
                             remove,            save};
    // m_slotButtons was filled by the slotRow calls above in slot order 1 to 5, three icons per
    // slot, so the order ends with fifteen icons.
    for (QToolButton* icon : m_slotButtons)
        order << icon;
    // Each widget is chained to the one after it, so focus follows the list from start to end.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

// Builds one document slot: upload, download and clear icons and a label for the file name, and
// registers the label in m_slotNames. The slot is 1-based and indexes that array, so it must lie
// between 1 and kSlots. Icon names carry block and slot, for example "upload_3_2" for block 3,
// slot 2.
QWidget* WorkItemBlock::slotRow(int slot) {
    auto* box = new QWidget(this);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(1);
    struct Icon {
        const char* name;
        const char* hint;
        QStyle::StandardPixmap pixmap;
    } icons[3] = {{"upload", "Upload File", QStyle::SP_ArrowUp},
                  {"download", "Download File", QStyle::SP_ArrowDown},
                  {"clear", "Delete File", QStyle::SP_TrashIcon}};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QToolButton(box);
        button->setObjectName(
            QStringLiteral("%1_%2_%3").arg(QLatin1String(icons[i].name)).arg(m_number).arg(slot));
        button->setToolTip(QLatin1String(icons[i].hint));
        button->setIcon(ui::standardIcon(icons[i].pixmap));
        button->setIconSize(QSize(12, 12));
        line->addWidget(button);
        m_slotButtons.push_back(button);
        // The captured index i picks the signal: 0 uploads, 1 downloads, 2 clears.
        connect(button, &QToolButton::clicked, this, [this, i, slot] {
            if (i == 0)
                emit uploadRequested(m_number, slot);
            else if (i == 1)
                emit downloadRequested(m_number, slot);
            else
                emit clearRequested(m_number, slot);
        });
    }
    auto* name = new QLabel(box);
    name->setObjectName(QStringLiteral("slotName_%1_%2").arg(m_number).arg(slot));
    name->setStyleSheet(QStringLiteral("color: red"));
    // Slots 1 and 2 sit under the assignment proof and get wider labels than slots 3 to 5 under
    // the performance proof.
    name->setFixedWidth(slot <= 2 ? 140 : 80); // a long name is cut off on screen
    line->addWidget(name);
    line->addStretch();
    m_slotNames[size_t(slot - 1)] = name;
    return box;
}

// Replacing the items would lose the typed category, so the text shown is kept first and put back
// afterwards without selecting any entry.
void WorkItemBlock::setCatalogue(const QStringList& entries) {
    const QString shown = m_category->currentText();
    m_category->clear();
    m_category->addItems(entries);
    for (int i = 0; i < entries.size(); ++i) // an entry longer than the screen: whole on hover
        m_category->setItemData(i, entries[i], Qt::ToolTipRole);
    // Under larger fonts the longest entry needs more than the list's width: the list opens as
    // wide as it, as far as the screen allows.
    QAbstractItemView* list = m_category->view();
    // The list sits inside the combo box's popup frame, whose border counts twice, once per side;
    // where the parent is not a frame it counts as nothing.
    const auto* popup = qobject_cast<const QFrame*>(list->parentWidget());
    const int popupFrame = popup ? 2 * popup->frameWidth() : 0;
    const int needed = list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                       list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const int room = screen()->availableGeometry().width() - popupFrame;
    // For example, with room 1900: needed 900 gives 900, needed 500 gives 700, and needed 2500
    // gives 1900. kListWidth is the floor even where the room is smaller.
    list->setMinimumWidth(std::max(kListWidth, std::min(needed, room)));
    m_category->setCurrentIndex(-1);
    m_category->setEditText(shown);
    m_category->lineEdit()->setCursorPosition(0);
}

// m_filling stops the performance and recommendation handlers from running the rule while stored
// values are loaded, so a load never rewrites the achieved or performance SKS.
void WorkItemBlock::fill(const WorkloadItem& item) {
    m_filling = true;
    m_item = item;
    m_numberBox->setText(QString::number(m_number));
    m_activity->setPlainText(item.activity);
    // Clearing the index first keeps an earlier selection from standing; the stored text is then
    // shown as it is, whether or not it is in the list.
    m_category->setCurrentIndex(-1);
    m_category->setEditText(item.category);
    m_category->lineEdit()->setCursorPosition(0);
    m_assignmentProof->setPlainText(item.assignmentProof);
    m_workloadSks->setText(item.workloadSks);
    m_period->setText(item.period);
    m_performanceProof->setPlainText(item.performanceProof);
    m_performanceSks->setText(item.performanceSks);
    m_recommendation->setCurrentIndex(-1);
    m_recommendation->setEditText(item.recommendation);
    // setDocumentName writes each name into m_item as well as onto its label.
    for (int s = 1; s <= kSlots; ++s)
        setDocumentName(s, item.documents[size_t(s - 1)]);
    m_filling = false;
    // The snapshot is taken once every field is set and m_filling is off, so edited() starts out
    // false.
    m_shown = this->item();
}

// Starts from the stored item, so the fields without a widget, the achieved SKS and the document
// names, carry over; the number box is not read back.
WorkloadItem WorkItemBlock::item() const {
    WorkloadItem out = m_item;
    out.activity = m_activity->toPlainText();
    out.category = m_category->currentText();
    out.assignmentProof = m_assignmentProof->toPlainText();
    out.workloadSks = m_workloadSks->text();
    out.period = m_period->text();
    out.performanceProof = m_performanceProof->toPlainText();
    out.performanceSks = m_performanceSks->text();
    out.recommendation = m_recommendation->currentText();
    return out;
}

// Only the typed fields are compared; a document change or the achieved SKS alone does not count
// as an edit.
bool WorkItemBlock::edited() const {
    const auto typed = [](const WorkloadItem& i) {
        return std::tie(i.activity, i.category, i.assignmentProof, i.workloadSks, i.period,
                        i.performanceProof, i.performanceSks, i.recommendation);
    };
    const WorkloadItem now = item();
    return typed(now) != typed(m_shown);
}

// The slot is 1-based; the full stored name stays in m_item, and only the label shows the bare
// name.
void WorkItemBlock::setDocumentName(int slot, const QString& name) {
    m_item.documents[size_t(slot - 1)] = name;
    // Shown as a download writes it: the bare name, without the folders an older dossier kept.
    const QString shown = store::bareFileName(name);
    m_slotNames[size_t(slot - 1)]->setText(shown);
    m_slotNames[size_t(slot - 1)]->setToolTip(shown); // the label shows its start only
}

// Setting the performance text triggers the handler and this rule once more. For example, "Gagal"
// with performance "3" sets it to "0"; the second pass gives "0" again, equal to the box's text,
// so the repetition stops.
void WorkItemBlock::applyRule() {
    const Sks result = applyAchievedSksRule(m_recommendation->currentText(),
                                            {m_item.achievedSks, m_performanceSks->text()});
    m_item.achievedSks = result.achieved;
    if (result.performance != m_performanceSks->text())
        m_performanceSks->setText(result.performance); // runs the rule again, as it should
}

// A printable key that is not an SKS character is swallowed by returning true; keys whose text is
// empty or unprintable, such as arrows or backspace, pass on to the box.
bool WorkItemBlock::eventFilter(QObject* watched, QEvent* event) {
    // On leaving, the narrow category box goes back to showing the entry's code letter.
    if (watched == m_category->lineEdit() && event->type() == QEvent::FocusOut)
        m_category->lineEdit()->setCursorPosition(0);
    if ((watched == m_workloadSks || watched == m_performanceSks) &&
        event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && text[0].isPrint() && !isSksCharacter(text[0]))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace bkd::workload
