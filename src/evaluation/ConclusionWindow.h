#pragma once

#include "store/Result.h"
#include "ui/MenuWindow.h"

#include <QTimer>

class QLabel;
class QToolButton;

namespace bkd::reports {
class PrintService;
class ReportPreview;
} // namespace bkd::reports
namespace bkd::ui {
class Dialogs;
}

namespace bkd::evaluation {

// What the two conclusion forms share: the delayed save with its status line, the signed scan
// kept with the conclusion (its name, upload and download) and the printed sheet in the preview.
class ConclusionWindow : public ui::MenuWindow {
    Q_OBJECT
public:
    QTimer& saveTimer() { return m_saveTimer; }

protected:
    ConclusionWindow(reports::PrintService& printing, reports::ReportPreview& preview,
                     ui::Dialogs& dialogs, int saveDelayMs, QWidget* parent);

    // The line that says when the conclusion was saved last.
    QLabel* makeSaveStatus(const char* name);
    // The scan's buttons and the label with its name.
    struct ScanControls {
        QToolButton* upload;
        QToolButton* download;
        QLabel* name;
    };
    ScanControls makeScanControls(const char* uploadName, const char* downloadName,
                                  const char* labelName);

    // Saves after the delay; `asked` when the user pressed "Simpan dan Laporkan" (the save is
    // then said in a message, not only in the status line).
    void armSave(bool asked);
    // Saves now, when there is a judged conclusion.
    void saveNow(bool asked);
    virtual bool judged() const = 0;
    virtual Result storeConclusion() = 0;

    void showScanName(const QString& name);
    // `sayNoneChosen`: a dialog left without a file says "Upload gagal".
    void uploadScan(bool sayNoneChosen);
    void downloadScan();
    virtual Result storeScan(const QString& file) = 0;
    virtual Result fetchScan(const QString& storedName, const QString& folder) = 0;

    // Template `number` of the open year and semester in the preview, under a title and a
    // proposed file name.
    void printSheet(int number, const QString& academicYear, const QString& semester,
                    const QString& title, const QString& fileName);

    // The preview goes with the form.
    void cleanUp(Ending ending) override;

    reports::PrintService& m_printing;
    reports::ReportPreview& m_preview;
    ui::Dialogs& m_dialogs;

private:
    QTimer m_saveTimer;
    bool m_saveAsked = false;
    QLabel* m_saveStatus = nullptr;
    QLabel* m_scanLabel = nullptr;
    QString m_scanName;
};

} // namespace bkd::evaluation
