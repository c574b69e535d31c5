#pragma once

#include "Spreadsheet.h"

namespace bkd::store {
class Database;
}

namespace bkd::assessors {

struct ImportOutcome {
    Result result;
    int stored = 0; // rows that are in the register now
};

// Stores columns A, B, C, D and G of every row after the heading row into the register `cek`,
// all in one transaction. A sheet narrower than seven columns is Invalid and stores nothing; a
// failure at a later row keeps the rows before it (and says how many). `progress(done, total)`
// returning false cancels the import, which then stores nothing (Unchanged).
ImportOutcome storeAssessors(store::Database& db, const Sheet& sheet,
                             const std::function<bool(int, int)>& progress = {});

} // namespace bkd::assessors
