#include "Transaction.h"

#include "Database.h"

namespace bkd::store {

namespace {
int g_depth = 0; // names nested savepoints apart; one thread uses the store
}

Transaction::Transaction(Database& db)
    : m_db(db), m_name("bkd_tx" + QByteArray::number(++g_depth)) {
    m_open = db.execute(QByteArray("SAVEPOINT " + m_name).constData());
    if (!m_open) {
        m_error = db.lastError();
        --g_depth;
    }
}

Transaction::~Transaction() {
    if (!m_open)
        return;
    if (m_db.inTransaction()) {
        m_db.execute(QByteArray("ROLLBACK TO " + m_name).constData());
        m_db.execute(QByteArray("RELEASE " + m_name).constData());
    }
    --g_depth;
}

Result Transaction::commit() {
    if (!m_open)
        return Result::failure(m_error.isEmpty() ? QStringLiteral("no transaction") : m_error);
    if (!m_db.inTransaction()) {
        // SQLite rolled the whole transaction back on an error (a full disk): nothing is applied.
        m_open = false;
        --g_depth;
        return Result::failure(QStringLiteral("transaksi dibatalkan oleh basis data; tidak ada "
                                              "yang tersimpan"));
    }
    if (!m_db.execute(QByteArray("RELEASE " + m_name).constData())) {
        // The destructor rolls back.
        return m_db.lastFailureWasFull() ? Result::with(Result::Status::NoSpace, m_db.lastError())
                                         : Result::failure(m_db.lastError());
    }
    m_open = false;
    --g_depth;
    return Result::success();
}

} // namespace bkd::store
