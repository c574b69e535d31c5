#pragma once

#include "ObligationRegister.h"
#include "evaluation/ConclusionWindow.h"

#include <array>
#include <optional>

class QLabel;
class QListWidget;

namespace bkd::dossier {
class Context;
}

namespace bkd::obligations {

// "KESIMPULAN WAJIB KHUSUS": the accepted works of the three years of a period, their weights
// against the obligation, saved half a second after an evaluation; the sheet printed from it and
// the signed scan kept with the period's record. An unchanged total since the last evaluation of
// this run writes nothing.
class ObligationConclusionForm : public evaluation::ConclusionWindow {
    Q_OBJECT
public:
    ObligationConclusionForm(ObligationConclusions& conclusions, reports::PrintService& printing,
                             reports::ReportPreview& preview, const dossier::Context& context,
                             ui::Dialogs& dialogs, int saveDelayMs = 500,
                             QWidget* parent = nullptr);

    void open(const Period& period);
    const ObligationConclusion& conclusion() const { return m_conclusion; }

signals:
    void backRequested();

private:
    // Sums the period and shows it; false when the works could not be read (nothing judged).
    bool evaluate();
    bool judged() const override { return m_judged; }
    Result storeConclusion() override;
    Result storeScan(const QString& file) override;
    Result fetchScan(const QString& storedName, const QString& folder) override;
    void print();

    ObligationConclusions& m_conclusions;
    const dossier::Context& m_ctx;
    Period m_period;
    ObligationConclusion m_conclusion;
    bool m_judged = false;
    std::optional<evaluation::Decimal> m_lastTotal; // of this run's last evaluation

    QLabel* m_identity;
    QLabel* m_name;
    QLabel* m_periodLine;
    QLabel* m_position;
    std::array<QLabel*, 3> m_yearHeads{};
    std::array<QListWidget*, 3> m_years{};
    QLabel* m_uncounted = nullptr;
    QLabel* m_text;
};

} // namespace bkd::obligations
