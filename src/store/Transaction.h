#pragma once

#include "Result.h"

namespace bkd::store {

class Database;

// Everything run on the connection while the guard lives lands together or not at all: commit()
// makes it stick, and a guard that goes out of scope without it rolls everything back. Guards
// nest (savepoints), so a service that writes in one may be called from inside another.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Whether the transaction began, and why not.
    const Result& begun() const { return m_begun; }
    Result commit();

private:
    Database& m_db;
    QByteArray m_name;
    bool m_open = false;
    bool m_outermost = false; // began the connection's transaction, not a savepoint inside one
    Result m_begun;
};

} // namespace bkd::store
