#pragma once

#include "WorkloadConclusion.h"

#include <QTimer>
#include "ui/MenuWindow.h"

#include <QWidget>

class QLabel;
class QTableWidget;

namespace bkd::dossier {
class Context;
}
namespace bkd::reports {
class PrintService;
class ReportPreview;
} // namespace bkd::reports
namespace bkd::ui {
class Dialogs;
}

namespace bkd::evaluation {

// "KESIMPULAN": the six credit rules of the current academic year and semester, judged every time
// the form is shown and saved half a second later into the conclusion record; the assessors'
// sheet printed from it, and the signed scan kept with it.
class ConclusionForm : public ui::MenuWindow {
    Q_OBJECT
public:
    ConclusionForm(ConclusionService& service, reports::PrintService& printing,
                   reports::ReportPreview& preview, const dossier::Context& context,
                   ui::Dialogs& dialogs, int saveDelayMs = 500, QWidget* parent = nullptr);

    // Computes, shows, and asks for the delayed save.
    void open();
    const Conclusion& conclusion() const { return m_conclusion; }
    QTimer& saveTimer() { return m_saveTimer; }

protected:
    void cleanUp(Ending ending) override;

private:
    // False when the sums could not be read: nothing is judged then, and nothing saved.
    bool compute();
    // Saves the judged conclusion; `asked` when the user pressed "Simpan dan Laporkan".
    void save(bool asked);
    void print();
    void uploadScan();
    void downloadScan();

    ConclusionService& m_service;
    reports::PrintService& m_printing;
    reports::ReportPreview& m_preview;
    const dossier::Context& m_ctx;
    ui::Dialogs& m_dialogs;
    QTimer m_saveTimer;
    Conclusion m_conclusion;
    bool m_judged = false;
    ConclusionHeader m_header;
    QString m_scanName;

    QLabel* m_certificate;
    QLabel* m_name;
    QLabel* m_status;
    QLabel* m_period;
    QTableWidget* m_table;
    QLabel* m_overall;
    QLabel* m_uncounted;
    QLabel* m_saveStatus;
    QLabel* m_scanLabel;
};

} // namespace bkd::evaluation
