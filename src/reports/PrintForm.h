#pragma once

#include "ui/MenuWindow.h"

#include "store/Result.h"

#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace bkd::dossier {
class Context;
}
namespace bkd::ui {
class Dialogs;
}

namespace bkd::reports {

class PrintService;
class ReportPreview;

// "Cetak Laporan": the plan or the report of the current academic year and semester, previewed.
class PrintForm : public ui::MenuWindow {
    Q_OBJECT
public:
    PrintForm(PrintService& service, const dossier::Context& context, ui::Dialogs& dialogs,
              ReportPreview& preview, QWidget* parent = nullptr);

    // Opened from the menu: the logo written for the sheets, the plan chosen, what is missing
    // counted again.
    void open();
    // How many things the dossier lacks, for the line above the reports; the line is read again
    // whenever the form opens and by refreshCompleteness(). Printing never waits for it.
    void setGapCounter(std::function<ResultOf<int>()> count) { m_countGaps = std::move(count); }
    void refreshCompleteness();

signals:
    // "Lihat": the list of what is missing.
    void completenessRequested();

protected:
    void cleanUp(Ending ending) override;

private:
    void choose(int row);
    void print(int templateNumber, const QString& title);

    PrintService& m_service;
    const dossier::Context& m_ctx;
    ui::Dialogs& m_dialogs;
    ReportPreview& m_preview;
    std::function<ResultOf<int>()> m_countGaps;
    QLabel* m_completeness;
    QPushButton* m_showGaps;
    QListWidget* m_list;
    QPushButton* m_printPlan;
    QPushButton* m_printReport;
};

} // namespace bkd::reports
