/*
 * Two administrator windows over the assessor register. The input window reads a spreadsheet in
 * browse into a SheetModel, whose first sheet row supplies the column headings. store then writes
 * the remaining rows into the session's register database behind a cancellable progress dialog and
 * emits versionRequested on success. browse must come first: it switches the session to the
 * dossier's register and is the only place that enables Simpan. The list window wraps an
 * AssessorSearch over whichever register the session holds when it searches.
 */
#include "AssessorInputWindow.h"

#include "AssessorSearch.h"
#include "RegisterImport.h"
#include "dossier/Session.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace bkd::assessors {

// A full reset is used because the row count, column count and headings can all change together.
void SheetModel::setSheet(Sheet sheet) {
    beginResetModel();
    m_sheet = std::move(sheet);
    endResetModel();
}

int SheetModel::rowCount(const QModelIndex& parent) const {
    // Sheet row 0 is the heading row and is not counted, so 11 sheet rows give 10 model rows. An
    // empty sheet gives 0 rather than -1.
    return parent.isValid() ? 0 : std::max<int>(0, int(m_sheet.rows.size()) - 1);
}

int SheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_sheet.columns;
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
    // The whole text on hover too, where a column is narrower than a name.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid())
        return {};
    // The model row is shifted by one past the heading row. An index beyond the sheet yields an
    // empty value instead of failing.
    return m_sheet.rows.value(index.row() + 1).value(index.column());
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 2; // the sheet's own row numbers
    // A missing heading, or a heading row shorter than the sheet, leaves that caption empty.
    return m_sheet.rows.value(0).value(section);
}

namespace {
// The object name is set so the button can be found again by name, as the browse connection below
// does.
QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

AssessorInputWindow::AssessorInputWindow(dossier::Session& session, ui::Dialogs& dialogs,
                                         QWidget* parent)
    : QWidget(parent), m_session(session), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("assessorInputWindow"));
    setWindowTitle(QStringLiteral("Input Asesor"));
    // Without a close-button hint there is no title-bar close button. The window is left through
    // Kembali, which also emits backRequested.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("fileBox"));
    m_file->setReadOnly(true);
    fileRow->addWidget(new QLabel(QStringLiteral("File"), this));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(button(QStringLiteral("cari"), "browseButton", this));
    layout->addLayout(fileRow);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("sheetList"));
    m_list->setModel(&m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->setDefaultSectionSize(20);
    m_reading = new QLabel(QStringLiteral("Proses membaca database"), this);
    m_reading->setObjectName(QStringLiteral("readingNotice"));
    m_reading->setAlignment(Qt::AlignCenter);
    // The notice takes the list's place while the list is hidden, so that nothing below moves.
    m_place = new QStackedWidget(this);
    // The list is page 0 and the notice page 1; showList switches between them by widget rather
    // than by index.
    m_place->addWidget(m_list);
    m_place->addWidget(m_reading);
    layout->addWidget(m_place, 1);
    auto* buttons = new QHBoxLayout;
    m_store = button(QStringLiteral("Simpan"), "storeButton", this);
    m_store->setEnabled(false);
    auto* view = button(QStringLiteral("Lihat Data"), "viewButton", this);
    auto* version = button(QStringLiteral("Versi Program"), "versionButton", this);
    auto* back = button(QStringLiteral("Kembali"), "backButton", this);
    buttons->addWidget(m_store);
    buttons->addWidget(view);
    buttons->addWidget(version);
    buttons->addStretch();
    buttons->addWidget(back);
    layout->addLayout(buttons);
    auto* status = new QLabel(QStringLiteral("Input Database Asesor"), this);
    status->setObjectName(QStringLiteral("statusLine"));
    status->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(status);
    resize(760, 480);

    // The browse button is not kept in a member, so it is looked up by the object name given in
    // button().
    connect(findChild<QPushButton*>(QStringLiteral("browseButton")), &QPushButton::clicked, this,
            &AssessorInputWindow::browse);
    connect(m_store, &QPushButton::clicked, this, &AssessorInputWindow::store);
    connect(view, &QPushButton::clicked, this, &AssessorInputWindow::listRequested);
    connect(version, &QPushButton::clicked, this, &AssessorInputWindow::versionRequested);
    connect(back, &QPushButton::clicked, this, [this] {
        hide();
        emit backRequested();
    });
}

void AssessorInputWindow::open() {
    // Only the file field and sheet are cleared here; the Simpan state is left as it is.
    clear();
    show();
    raise();
}

void AssessorInputWindow::clear() {
    m_file->clear();
    m_model.setSheet({});
}

void AssessorInputWindow::showList(bool shown) {
    m_place->setCurrentWidget(shown ? static_cast<QWidget*>(m_list) : m_reading);
}

void AssessorInputWindow::browse() {
    showList(false);
    clear();
    // From here on the administrator works on the dossier's register.
    m_session.useDossierRegister();
    m_store->setEnabled(false); // until a workbook is read: there is nothing to store before
    const QString file = m_dialogs.openFile(
        this, QStringLiteral("Select Excel files"),
        QStringLiteral("Excel Files (*.xls *.xlsx *.ods *.csv);;Excel 97-2003 (*.xls);;"
                       "Excel (*.xlsx);;OpenDocument (*.ods);;CSV (*.csv)"));
    // A cancelled file dialog brings the now-empty list back and leaves Simpan disabled.
    if (file.isEmpty()) {
        showList(true);
        return;
    }
    m_file->setText(QDir::toNativeSeparators(file)); // as the system writes a path
    // readSpreadsheet runs on the GUI thread and blocks the event loop. Painting the notice now is
    // what makes it visible while the file is read.
    m_reading->repaint();
    const ResultOf<Sheet> read = readSpreadsheet(file);
    showList(true);
    // On a failed read the list stays empty and Simpan stays disabled.
    if (!read) {
        m_dialogs.failure(this, QStringLiteral("Format excel tidak sesuai"), read);
        return;
    }
    // A damaged file whose reader missed rows: only on the administrator's word.
    if (!read.value().damage.isEmpty() &&
        !m_dialogs.ask(this, QStringLiteral("Peringatan"),
                       QStringLiteral("%1.\n\nLanjutkan hanya dengan baris yang terbaca?")
                           .arg(read.value().damage),
                       ui::Dialogs::Icon::Warning))
        return;
    // If the warning is declined, the model stays empty and Simpan disabled; only the file field
    // still shows the path.
    m_model.setSheet(read.value());
    m_store->setEnabled(true);
    m_list->resizeColumnsToContents(); // names and registration numbers whole where there is room
}

void AssessorInputWindow::store() {
    const Sheet& sheet = m_model.sheet();
    // The heading row is not data, so 101 sheet rows mean 100 assessors. The max(total, 1) keeps
    // the progress range from being 0 to 0 when there are no data rows.
    const int total = int(sheet.rows.size()) - 1;
    QProgressDialog progress(QStringLiteral("Menyimpan data asesor"), QStringLiteral("Batal"), 0,
                             std::max(total, 1), this);
    progress.setObjectName(QStringLiteral("importProgress"));
    progress.setWindowTitle(QStringLiteral("Input Asesor"));
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if storing takes longer than half a second.
    progress.setMinimumDuration(500);
    showList(false);
    const ImportOutcome outcome =
        storeAssessors(m_session.registerDatabase(), sheet, [&](int done, int) {
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    // The dialog is dismissed before any message box below is shown.
    progress.reset();
    showList(true);
    const Result& result = outcome.result;
    // The Unchanged status is reported to the user as a cancelled import with nothing stored.
    if (result.status() == Result::Status::Unchanged) {
        m_dialogs.info(this, QStringLiteral("Impor dibatalkan, tidak ada data yang disimpan"));
        return;
    }
    if (result.status() == Result::Status::NoSpace) {
        m_dialogs.failure(this,
                          QStringLiteral("Penyimpanan gagal: ruang disk tidak cukup, tidak ada "
                                         "data yang disimpan"),
                          result);
        return;
    }
    // For other failures, the message adds how many rows were already stored when that count is
    // above zero.
    if (!result) {
        m_dialogs.failure(this,
                          outcome.stored > 0
                              ? QStringLiteral("Format excel tidak sesuai, %1 baris sudah "
                                               "tersimpan")
                                    .arg(outcome.stored)
                              : QStringLiteral("Format excel tidak sesuai"),
                          result);
        return;
    }
    m_dialogs.info(this, QStringLiteral("Data Sudah Disimpan"));
    // After success the sheet is cleared and Simpan disabled, so the same rows cannot be stored
    // twice. versionRequested is the same signal the Versi Program button emits.
    clear();
    m_store->setEnabled(false);
    emit versionRequested();
}

AssessorListWindow::AssessorListWindow(dossier::Session& session, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("assessorListWindow"));
    setWindowTitle(QStringLiteral("IDENTITAS ASESOR"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    m_search = new AssessorSearch(
        [&session]() -> store::Database& { return session.registerDatabase(); }, this);
    layout->addWidget(m_search, 1);
    auto* back = button(QStringLiteral("Kembali"), "listBackButton", this);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(back);
    layout->addLayout(row);
    resize(660, 480);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    ui::bindWindowKeys(this, {}, back); // Enter belongs to the search box
}

void AssessorListWindow::open() {
    show();
    raise();
    activateWindow();
    // The search is reset only after the window is shown and activated.
    m_search->reset();
}

const AssessorModel& AssessorListWindow::model() const {
    return m_search->model();
}

void AssessorListWindow::closeEvent(QCloseEvent* event) {
    // Kembali calls close(), so both it and the title-bar button pass through here and emit
    // closed.
    event->accept();
    emit closed();
}

} // namespace bkd::assessors
