#pragma once

#include "ObligationRegister.h"

#include <QTimer>
#include "ui/MenuWindow.h"

#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QListWidget;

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

namespace bkd::obligations {

// "KESIMPULAN WAJIB KHUSUS": the accepted works of the three years of a period, their weights
// against the obligation, saved half a second after an evaluation; the sheet printed from it and
// the signed scan kept with the period's record. An unchanged total since the last evaluation of
// this run writes nothing.
class ObligationConclusionForm : public ui::MenuWindow {
    Q_OBJECT
public:
    ObligationConclusionForm(ObligationConclusions& conclusions, reports::PrintService& printing,
                             reports::ReportPreview& preview, const dossier::Context& context,
                             ui::Dialogs& dialogs, int saveDelayMs = 500,
                             QWidget* parent = nullptr);

    void open(const Period& period);
    const ObligationConclusion& conclusion() const { return m_conclusion; }
    QTimer& saveTimer() { return m_saveTimer; }

signals:
    void backRequested();

protected:
    void cleanUp(Ending ending) override;

private:
    // Sums the period and shows it; false when the works could not be read (nothing judged).
    bool evaluate();
    void save();
    void print();
    void uploadScan();
    void downloadScan();

    ObligationConclusions& m_conclusions;
    reports::PrintService& m_printing;
    reports::ReportPreview& m_preview;
    const dossier::Context& m_ctx;
    ui::Dialogs& m_dialogs;
    QTimer m_saveTimer;
    Period m_period;
    ObligationConclusion m_conclusion;
    bool m_judged = false;
    bool m_saveAsked = false; // the armed save was asked for with "Simpan dan Laporkan"
    std::optional<evaluation::Decimal> m_lastTotal; // of this run's last evaluation
    QString m_scanName;

    QLabel* m_identity;
    QLabel* m_name;
    QLabel* m_periodLine;
    QLabel* m_position;
    std::array<QLabel*, 3> m_yearHeads{};
    std::array<QListWidget*, 3> m_years{};
    QLabel* m_text;
    QLabel* m_saveStatus;
    QLabel* m_scanLabel;
};

} // namespace bkd::obligations
