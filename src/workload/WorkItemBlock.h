#pragma once

#include "WorkloadItems.h"

#include <QWidget>
#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QToolButton;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace bkd::workload {

// Widths of the editor's columns, shared by the header and every block: NO, JENIS KEGIATAN,
// BUKTI PENUGASAN, SKS, MASA PENUGASAN, BUKTI DOKUMEN, SKS, REKOMENDASI, buttons.
inline constexpr int kColumnWidths[9] = {36, 280, 240, 50, 120, 240, 50, 116, 84};

// One item block of the workload editor: the fields of item k, its five document slots and its
// own save and delete buttons. The editor holds ten of them.
class WorkItemBlock : public QWidget {
    Q_OBJECT
public:
    WorkItemBlock(int number, QWidget* parent = nullptr);

    int number() const { return m_number; }
    void setCatalogue(const QStringList& entries);
    // Shows a stored item (or an empty one) without running the achieved-SKS rule.
    void fill(const WorkloadItem& item);
    WorkloadItem item() const;
    // Whether a typed field differs from what was last shown from the dossier or saved.
    bool edited() const;
    void markSaved() { m_shown = item(); }
    const QString& storedNumber() const { return m_item.storedNumber; }
    void setStoredNumber(const QString& number) { m_item.storedNumber = number; }
    const QString& documentName(int slot) const { return m_item.documents[size_t(slot - 1)]; }
    void setDocumentName(int slot, const QString& name);
    const QString& achievedSks() const { return m_item.achievedSks; }

signals:
    void saveRequested(int number);
    void deleteRequested(int number);
    void uploadRequested(int number, int slot);
    void downloadRequested(int number, int slot);
    void clearRequested(int number, int slot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyRule();
    QWidget* slotRow(int slot);

    int m_number;
    bool m_filling = false;
    WorkloadItem m_item; // stored number, document names and achieved SKS
    WorkloadItem m_shown; // as last filled or saved
    QLineEdit* m_numberBox;
    QPlainTextEdit* m_activity;
    QComboBox* m_category;
    QPlainTextEdit* m_assignmentProof;
    QLineEdit* m_workloadSks;
    QLineEdit* m_period;
    QPlainTextEdit* m_performanceProof;
    QLineEdit* m_performanceSks;
    QComboBox* m_recommendation;
    std::array<QLabel*, kSlots> m_slotNames{};
    std::vector<QToolButton*> m_slotButtons; // upload, download, clear of slots 1 to 5
};

} // namespace bkd::workload
