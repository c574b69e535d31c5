#pragma once

#include "store/Documents.h"

#include <QString>
#include <array>

namespace bkd::store {
class Database;
}
namespace bkd::app {
class Context;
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

// The workload items of the kind, academic year and semester of the current context, keyed by
// (a, no, tahun, semester).
class WorkloadItems {
public:
    WorkloadItems(store::Database& db, const app::Context& context) : m_db(db), m_ctx(context) {}

    // Items 1 to 10 (index 0 to 9), the first row found for each; document contents are not read.
    bool loadAll(std::array<WorkloadItem, kMaxItems>& items);
    bool load(int number, WorkloadItem& item);

    // Updates the row when the item exists, inserts it otherwise; always under the number given.
    bool save(int number, const WorkloadItem& item, bool exists);
    bool remove(int number);

    // 1 when stored; 0 when the row to update is gone; -1 on failure (nothing stored).
    int upload(int number, int slot, const QString& file, bool exists);
    bool download(int number, int slot, const QString& storedName, const QString& folder);
    bool clearSlot(int number, int slot);

private:
    store::RowFilter keyFilter(int number) const;

    store::Database& m_db;
    const app::Context& m_ctx;
};

} // namespace bkd::workload
