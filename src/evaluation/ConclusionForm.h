#pragma once

#include "ConclusionWindow.h"
#include "WorkloadConclusion.h"

class QLabel;
class QTableWidget;

namespace bkd::dossier {
class Context;
}

namespace bkd::evaluation {

// "KESIMPULAN": the six credit rules of the current academic year and semester, judged every time
// the form is shown and saved half a second later into the conclusion record; the assessors'
// sheet printed from it, and the signed scan kept with it.
class ConclusionForm : public ConclusionWindow {
    Q_OBJECT
public:
    ConclusionForm(ConclusionService& service, reports::PrintService& printing,
                   reports::ReportPreview& preview, const dossier::Context& context,
                   ui::Dialogs& dialogs, int saveDelayMs = 500, QWidget* parent = nullptr);

    // Computes, shows, and asks for the delayed save.
    void open();
    const Conclusion& conclusion() const { return m_conclusion; }

protected:
    void cleanUp(Ending ending) override;

private:
    // False when the sums could not be read: nothing is judged then, and nothing saved.
    bool compute();
    bool judged() const override { return m_judged; }
    Result storeConclusion() override;
    Result storeScan(const QString& file) override;
    Result fetchScan(const QString& storedName, const QString& folder) override;
    void print();

    ConclusionService& m_service;
    const dossier::Context& m_ctx;
    Conclusion m_conclusion;
    bool m_judged = false;
    ConclusionHeader m_header;

    QLabel* m_certificate;
    QLabel* m_name;
    QLabel* m_status;
    QLabel* m_period;
    QTableWidget* m_table;
    QLabel* m_overall;
    QLabel* m_uncounted;
};

} // namespace bkd::evaluation
