#include "Transaction.h"

#include "Database.h"

namespace bkd::store {

namespace {
int g_depth = 0; // names nested savepoints apart; one thread uses the store
}

Transaction::Transaction(Database& db)
    : m_db(db), m_name("bkd_tx" + QByteArray::number(++g_depth)),
      m_outermost(!db.inTransaction()) {
    m_begun = db.execute(QByteArray("SAVEPOINT " + m_name).constData());
    m_open = m_begun.ok();
    if (!m_open)
        --g_depth;
}

Transaction::~Transaction() {
    if (!m_open)
        return;
    if (m_db.inTransaction()) {
        if (m_outermost) {
            // Ended whatever happened: releasing the savepoint would be a commit, which the
            // database may refuse again (the reason the commit failed), leaving the connection in
            // a transaction that every later write would join and none would ever commit.
            (void)m_db.execute("ROLLBACK");
        } else {
            (void)m_db.execute(QByteArray("ROLLBACK TO " + m_name).constData());
            (void)m_db.execute(QByteArray("RELEASE " + m_name).constData());
        }
    }
    --g_depth;
}

Result Transaction::commit() {
    if (!m_open)
        return m_begun.ok() ? Result::failure(QStringLiteral("no transaction")) : m_begun;
    if (!m_db.inTransaction()) {
        // SQLite rolled the whole transaction back on an error (a full disk): nothing is applied.
        m_open = false;
        --g_depth;
        return Result::failure(QStringLiteral("transaksi dibatalkan oleh basis data; tidak ada "
                                              "yang tersimpan"));
    }
    if (Result released = m_db.execute(QByteArray("RELEASE " + m_name).constData()); !released)
        return released; // the destructor rolls back
    m_open = false;
    --g_depth;
    return Result::success();
}

} // namespace bkd::store
