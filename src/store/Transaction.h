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

    // False when the transaction could not begin; error() then says why.
    bool ok() const { return m_open; }
    const QString& error() const { return m_error; }
    Result commit();

private:
    Database& m_db;
    QByteArray m_name;
    bool m_open = false;
    QString m_error;
};

} // namespace bkd::store
