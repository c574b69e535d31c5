/*
 * Base of the conclusion forms. A single-shot timer turns repeated save requests into one delayed
 * save, and its timeout calls saveNow. saveNow asks the subclass through judged and
 * storeConclusion, then writes the time to the status label. The scan buttons and label are built
 * here, but only the download button is connected; the scan's stored name lives in m_scanName and
 * showScanName sets it. makeSaveStatus must run before a judged save, and makeScanControls before
 * showScanName, since both methods dereference the labels those calls create.
 */
#include "ConclusionWindow.h"

#include "store/Documents.h"
#include "reports/PrintService.h"
#include "reports/ReportPreview.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

#include <QFileInfo>
#include <QLabel>
#include <QStyle>
#include <QTime>
#include <QToolButton>
#include <utility>

namespace bkd::evaluation {

ConclusionWindow::ConclusionWindow(reports::PrintService& printing,
                                   reports::ReportPreview& preview, ui::Dialogs& dialogs,
                                   int saveDelayMs, QWidget* parent)
    : MenuWindow(parent), m_printing(printing), m_preview(preview), m_dialogs(dialogs) {
    // A top-level window whose title bar keeps only the title and the close button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelayMs);
    // A single shot plus the restart in armSave means several requests within the delay give one
    // save; exchange hands saveNow the request flag and clears it in one step.
    connect(&m_saveTimer, &QTimer::timeout, this,
            [this] { saveNow(std::exchange(m_saveAsked, false)); });
}

QLabel* ConclusionWindow::makeSaveStatus(const char* name) {
    m_saveStatus = new QLabel(this);
    m_saveStatus->setObjectName(QLatin1String(name));
    return m_saveStatus;
}

ConclusionWindow::ScanControls ConclusionWindow::makeScanControls(const char* uploadName,
                                                                  const char* downloadName,
                                                                  const char* labelName) {
    auto* upload = new QToolButton(this);
    upload->setObjectName(QLatin1String(uploadName));
    upload->setIcon(ui::standardIcon(QStyle::SP_ArrowUp));
    upload->setToolTip(QStringLiteral("Upload File"));
    auto* download = new QToolButton(this);
    download->setObjectName(QLatin1String(downloadName));
    download->setIcon(ui::standardIcon(QStyle::SP_ArrowDown));
    download->setToolTip(QStringLiteral("Download File"));
    m_scanLabel = new QLabel(this);
    m_scanLabel->setObjectName(QLatin1String(labelName));
    connect(download, &QToolButton::clicked, this, &ConclusionWindow::downloadScan);
    return {upload, download, m_scanLabel};
}

// The request is or-ed in, so an automatic arm after a user's one keeps the message: armSave(true)
// then armSave(false) 200 ms later saves once, 500 ms after the second call, and announces it.
void ConclusionWindow::armSave(bool asked) {
    m_saveAsked = m_saveAsked || asked;
    m_saveTimer.start();
}

void ConclusionWindow::saveNow(bool asked) {
    // Stopping the timer keeps a save already pending from running again after this one.
    m_saveTimer.stop();
    m_saveAsked = false;
    // Nothing judged means nothing stored, and the status line keeps its last time.
    if (!judged())
        return;
    if (Result saved = storeConclusion(); !saved) {
        m_dialogs.failure(this, QStringLiteral("Penyimpanan gagal, silahkan coba lagi"), saved);
        return;
    }
    // A save the user asked for is said; the automatic one only shows in the status line.
    m_saveStatus->setText(QStringLiteral("Kesimpulan tersimpan pukul %1")
                              .arg(QTime::currentTime().toString(QStringLiteral("HH:mm"))));
    if (asked)
        m_dialogs.info(this, QStringLiteral("Data sudah disimpan"));
}

void ConclusionWindow::showScanName(const QString& name) {
    m_scanName = name;
    m_scanLabel->setText(store::bareFileName(name));
}

void ConclusionWindow::uploadScan(bool sayNoneChosen) {
    const QString file = m_dialogs.openFile(this, QString(), QStringLiteral("All Files (*.*)"));
    if (file.isEmpty()) {
        if (sayNoneChosen)
            m_dialogs.info(this, QStringLiteral("Upload gagal"));
        return;
    }
    if (Result stored = storeScan(file); !stored) {
        m_dialogs.failure(this, QStringLiteral("Upload gagal"), stored);
        return;
    }
    // The label changes only after the file is stored, and shows just the local file's name
    // without its folder.
    showScanName(QFileInfo(file).fileName());
    m_dialogs.info(this, QStringLiteral("Upload berhasil"));
}

void ConclusionWindow::downloadScan() {
    if (m_scanName.isEmpty())
        return;
    // The callback reads m_scanName when the dialog calls it with the chosen folder.
    m_dialogs.download(this, m_scanName, [&](const QString& folder) {
        return fetchScan(m_scanName, folder);
    });
}

void ConclusionWindow::printSheet(int number, const QString& academicYear,
                                  const QString& semester, const QString& title,
                                  const QString& fileName) {
    const ResultOf<reports::Document> prepared =
        m_printing.prepare(number, academicYear, semester);
    if (!prepared) {
        // An Invalid status means the template itself could not be read, named by the number plus
        // .fr3, so template 12 gives 12.fr3; any other failure gets the general message.
        m_dialogs.failure(this,
                          prepared.status() == Result::Status::Invalid
                              ? QStringLiteral("Template laporan tidak dapat dibaca: %1.fr3")
                                    .arg(number)
                              : QStringLiteral("Laporan tidak dapat disiapkan"),
                          prepared);
        return;
    }
    m_preview.showDocument(prepared.value(), title, fileName);
}

void ConclusionWindow::cleanUp(Ending) {
    m_preview.hide();
}

} // namespace bkd::evaluation
