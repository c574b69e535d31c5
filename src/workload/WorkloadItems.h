#pragma once

#include "store/Documents.h"
#include "store/Statement.h"
#include "store/Result.h"

#include <QString>
#include <array>

namespace bkd::store {
class Database;
}

namespace bkd::workload {

inline constexpr int kMaxItems = 10;
inline constexpr int kSlots = 5;

// Slots 1 and 2 prove the assignment, 3 to 5 the performance.
store::DocumentSlot itemSlot(int slot);

struct WorkloadItem {
    QString activity;                      // b
    QString category;                      // c
    QString assignmentProof;               // d
    QString workloadSks;                   // e
    QString period;                        // f
    QString performanceProof;              // g
    QString achievedSks;                   // h
    QString recommendation;                // i
    QString performanceSks;                // j
    std::array<QString, kSlots> documents; // m, p, ae, ah, aj
    QString storedNumber;                  // no, read back: non-empty exactly when the row exists

    bool exists() const; // a stored number or any document name
};

// Which items: those of one kind, academic year and semester; the lecturer's NIDN goes into every
// row written.
struct WorkloadScope {
    QString kind;         // a
    QString academicYear; // tahun
    QString semester;     // semester
    QString lecturerId;   // id
};

// The workload items of a scope, keyed by (a, no, tahun, semester). Item numbers run from 1 to
// kMaxItems and slots from 1 to kSlots; others are refused as Invalid.
class WorkloadItems {
public:
    explicit WorkloadItems(store::Database& db) : m_db(db) {}

    // Items 1 to 10 (index 0 to 9), the first row found for each; document contents are not read.
    Result loadAll(const WorkloadScope& scope, std::array<WorkloadItem, kMaxItems>& items);
    ResultOf<WorkloadItem> load(const WorkloadScope& scope, int number);
    // Every row of a kind, academic year and semester as the sheets print them: in the order of
    // the editor's blocks, rows of one number in stored order, each with its number (`no`) and
    // its texts (`b` to `j`) by column name.
    ResultOf<QList<store::TextRow>> printedItems(const QString& kind, const QString& academicYear,
                                                 const QString& semester);

    // The items of the four fields the dossier holds, of every year and semester.
    ResultOf<int> countAll();

    // Updates the row when the item exists, inserts it otherwise; always under the number given.
    Result save(const WorkloadScope& scope, int number, const WorkloadItem& item, bool exists);
    Result remove(const WorkloadScope& scope, int number);

    // Stores the file in the slot; an existing item whose row is gone: NothingMatched.
    Result upload(const WorkloadScope& scope, int number, int slot, const QString& file,
                  bool exists);
    Result download(const WorkloadScope& scope, int number, int slot, const QString& storedName,
                    const QString& folder);
    Result clearSlot(const WorkloadScope& scope, int number, int slot);

private:
    store::Database& m_db;
};

} // namespace bkd::workload
