#include "RegisterImport.h"

#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"

namespace bkd::assessors {

ImportOutcome storeAssessors(store::Database& db, const Sheet& sheet,
                             const std::function<bool(int, int)>& progress) {
    if (sheet.columns < 7)
        return {Result::with(
                    Result::Status::Invalid,
                    QStringLiteral("lembar kerja hanya %1 kolom, diperlukan 7").arg(sheet.columns)),
                0};
    const int total = int(sheet.rows.size()) - 1;
    store::Transaction tx(db);
    if (!tx.begun())
        return {tx.begun(), 0};
    store::Statement insert(db, "INSERT INTO cek (a, b, c, d, g) VALUES (:a, :b, :c, :d, :g)");
    int stored = 0;
    for (int r = 1; r < sheet.rows.size(); ++r) {
        const QStringList& row = sheet.rows[r];
        insert.reset();
        insert.bind("a", row.value(0))
            .bind("b", row.value(1))
            .bind("c", row.value(2))
            .bind("d", row.value(3))
            .bind("g", row.value(6));
        if (Result done = insert.run(); !done) {
            // A full disk stores nothing: the rows before would leave the register half full
            // on a disk that has no room for the rest, and SQLite may have undone them already.
            if (done.status() == Result::Status::NoSpace)
                return {done, 0};
            // Otherwise the rows before the failing one stay, as each was stored on its own
            // before.
            if (Result committed = tx.commit(); !committed)
                return {committed, 0};
            return {done, stored};
        }
        ++stored;
        if (progress && (stored % 500 == 0 || stored == total) && !progress(stored, total))
            return {Result::with(Result::Status::Unchanged, QStringLiteral("dibatalkan")), 0};
    }
    if (Result committed = tx.commit(); !committed)
        return {committed, 0};
    return {Result::success(), stored};
}

} // namespace bkd::assessors
