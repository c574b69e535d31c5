#pragma once

#include "Spreadsheet.h"

namespace bkd::store {
class Database;
}

namespace bkd::assessors {

struct ImportOutcome {
    ImportOutcome(Result r, int n, QString why = {})
        : result(std::move(r)), stored(n), damage(std::move(why)) {}
    Result result;
    int stored = 0; // rows that are in the register now
    QString damage; // a damaged .xls: why rows may be missing
};

// Stores columns A, B, C, D and G of every row after the heading row into the register `cek`,
// all in one transaction. A sheet narrower than seven columns is Invalid and stores nothing; a
// failure at a later row keeps the rows before it (and says how many). `progress(done, total)`
// returning false cancels the import, which then stores nothing (Unchanged).
ImportOutcome storeAssessors(store::Database& db, const Sheet& sheet,
                             const std::function<bool(int, int)>& progress = {});

// The same, with the rows stored as the reader hands them over (the sheet is never held whole).
// A sheet found narrower than seven columns, a read that fails, and a damaged file without
// `partial` store nothing (their rows are undone with the transaction).
ImportOutcome importAssessors(store::Database& db, const QString& workbook, bool partial);

} // namespace bkd::assessors
