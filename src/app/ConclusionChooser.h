#pragma once

#include "ui/MenuWindow.h"

#include <QWidget>

class QListWidget;
class QPushButton;

namespace bkd::dossier {
class Context;
}
namespace bkd::reports {
class PrintService;
}
namespace bkd::ui {
class Dialogs;
}

namespace bkd::app {

// "Kesimpulan dan Cetak Laporan": the workload conclusion or the special-obligation conclusion.
// The entry chosen last, and its "Cetak", stay between openings.
class ConclusionChooser : public ui::MenuWindow {
    Q_OBJECT
public:
    ConclusionChooser(const dossier::Context& context, reports::PrintService& printing,
                      ui::Dialogs& dialogs, QWidget* parent = nullptr);

    // Opened from the menu: the logo and the photo written for the sheets.
    void open();

signals:
    void workloadConclusionRequested();
    void obligationConclusionRequested();

protected:
    void cleanUp(Ending ending) override;

private:
    void choose(int row);
    void openObligations();

    const dossier::Context& m_ctx;
    reports::PrintService& m_printing;
    ui::Dialogs& m_dialogs;
    QListWidget* m_list;
    QPushButton* m_workloadPrint;
    QPushButton* m_obligationsPrint;
};

} // namespace bkd::app
