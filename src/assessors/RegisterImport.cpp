#include "RegisterImport.h"

#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <utility>

namespace bkd::assessors {

namespace {
// Rows of a sheet inserted into `cek`, columns A, B, C, D and G, inside the caller's transaction.
class AssessorRows {
public:
    explicit AssessorRows(store::Database& db)
        : m_insert(db, "INSERT INTO cek (a, b, c, d, g) VALUES (:a, :b, :c, :d, :g)") {}

    Result add(const QStringList& row) {
        m_insert.reset();
        m_insert.bind("a", row.value(0))
            .bind("b", row.value(1))
            .bind("c", row.value(2))
            .bind("d", row.value(3))
            .bind("g", row.value(6));
        Result done = m_insert.run();
        m_stored += done.ok();
        return done;
    }
    int stored() const { return m_stored; }

private:
    store::Statement m_insert;
    int m_stored = 0;
};

// Rows appended in one transaction touch only the pages being filled: with a small cache the
// import takes the same memory for a register of any length (SQLite writes the filled pages out
// as it goes instead of holding them to the end). The connection's own bound returns after.
class AppendingCache {
public:
    explicit AppendingCache(store::Database& db) : m_db(db) { (void)m_db.setCacheBound(1024); }
    ~AppendingCache() { (void)m_db.setCacheBound(store::Database::kCacheKiB); }
    AppendingCache(const AppendingCache&) = delete;
    AppendingCache& operator=(const AppendingCache&) = delete;

private:
    store::Database& m_db;
};

Result narrow(int columns) {
    return Result::with(Result::Status::Invalid,
                        QStringLiteral("lembar kerja hanya %1 kolom, diperlukan 7").arg(columns));
}

// A row that failed: on a full disk nothing stays (the rows before would leave the register half
// full on a disk without room for the rest, and SQLite may have undone them already); otherwise
// the rows before it stay, as each was stored on its own before.
ImportOutcome failedAt(store::Transaction& tx, const Result& failed, int stored) {
    if (failed.status() == Result::Status::NoSpace)
        return {failed, 0};
    if (Result committed = tx.commit(); !committed)
        return {committed, 0};
    return {failed, stored};
}
} // namespace

ImportOutcome storeAssessors(store::Database& db, const Sheet& sheet,
                             const std::function<bool(int, int)>& progress) {
    if (sheet.columns < 7)
        return {narrow(sheet.columns), 0};
    const int total = int(sheet.rows.size()) - 1;
    const AppendingCache cache(db);
    store::Transaction tx(db);
    if (!tx.begun())
        return {tx.begun(), 0};
    AssessorRows rows(db);
    for (int r = 1; r < sheet.rows.size(); ++r) {
        if (Result done = rows.add(sheet.rows[r]); !done)
            return failedAt(tx, done, rows.stored());
        const int stored = rows.stored();
        if (progress && (stored % 500 == 0 || stored == total) && !progress(stored, total))
            return {Result::with(Result::Status::Unchanged, QStringLiteral("dibatalkan")), 0};
    }
    if (Result committed = tx.commit(); !committed)
        return {committed, 0};
    return {Result::success(), rows.stored()};
}

ImportOutcome importAssessors(store::Database& db, const QString& workbook, bool partial) {
    const AppendingCache cache(db);
    store::Transaction tx(db);
    if (!tx.begun())
        return {tx.begun(), 0};
    AssessorRows rows(db);
    bool heading = true;
    Result failed;
    const ResultOf<Sheet> read = streamSpreadsheet(workbook, [&](const QStringList& row) {
        if (std::exchange(heading, false))
            return true;
        failed = rows.add(row);
        return failed.ok();
    });
    if (!failed)
        return failedAt(tx, failed, rows.stored());
    if (!read)
        return {read, 0};
    if (read.value().columns < 7)
        return {narrow(read.value().columns), 0};
    if (!read.value().damage.isEmpty() && !partial)
        return {Result::with(Result::Status::Invalid, read.value().damage), 0,
                read.value().damage};
    if (Result committed = tx.commit(); !committed)
        return {committed, 0};
    return {Result::success(), rows.stored(), read.value().damage};
}

} // namespace bkd::assessors
