#include "Documents.h"

#include "BlobIo.h"
#include "Database.h"
#include "Statement.h"

#include <QFile>
#include <QSaveFile>

namespace bkd::store {

void bindFilter(Statement& st, const RowFilter& filter) {
    for (const auto& [name, value] : filter.values)
        st.bind(name, value);
}

namespace {

// Commits on success, rolls back otherwise, so that a failed document leaves nothing behind.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db), m_open(db.execute("SAVEPOINT document")) {}
    ~Transaction() {
        if (m_open) {
            m_db.execute("ROLLBACK TO document");
            m_db.execute("RELEASE document");
        }
    }
    bool ok() const { return m_open; }
    bool commit() {
        m_open = false;
        return m_db.execute("RELEASE document");
    }

private:
    Database& m_db;
    bool m_open;
};

} // namespace

int storeDocument(Database& db, DocumentSlot slot, const QString& displayName, const QString& file,
                  const RowFilter& filter) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.isSequential())
        return -1;
    const qint64 size = in.size();
    Transaction tx(db);
    if (!tx.ok())
        return -1;
    QList<qint64> rows;
    {
        Statement st(db, QStringLiteral("SELECT rowid AS record_rowid FROM xy WHERE %1")
                             .arg(QLatin1String(filter.where)));
        bindFilter(st, filter);
        while (st.next())
            rows << st.integer("record_rowid");
        if (!st.ok())
            return -1;
    }
    for (qint64 rowid : rows) {
        Statement up(db,
                     QStringLiteral("UPDATE xy SET %1 = :name, %2 = zeroblob(:size) "
                                    "WHERE rowid = :row")
                         .arg(QLatin1String(slot.nameColumn), QLatin1String(slot.contentColumn)));
        up.bind("name", displayName)
            .bind("size", QString::number(size))
            .bind("row", QString::number(rowid));
        if (!up.exec() || !in.seek(0) || !writeBlob(db, "xy", slot.contentColumn, rowid, in, size))
            return -1;
    }
    if (!tx.commit())
        return -1;
    return int(rows.size());
}

qint64 insertWithDocument(Database& db, const QList<QPair<const char*, QString>>& columns,
                          DocumentSlot slot, const QString& displayName, const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.isSequential())
        return -1;
    const qint64 size = in.size();
    QStringList names, params;
    for (const auto& [name, value] : columns) {
        names << QLatin1String(name);
        params << QLatin1Char(':') + QLatin1String(name);
    }
    names << QLatin1String(slot.nameColumn) << QLatin1String(slot.contentColumn);
    params << QStringLiteral(":docname") << QStringLiteral("zeroblob(:docsize)");
    Transaction tx(db);
    if (!tx.ok())
        return -1;
    Statement st(db, QStringLiteral("INSERT INTO xy (%1) VALUES (%2)")
                         .arg(names.join(QLatin1Char(',')), params.join(QLatin1Char(','))));
    for (const auto& [name, value] : columns)
        st.bind(name, value);
    st.bind("docname", displayName).bind("docsize", QString::number(size));
    if (!st.exec())
        return -1;
    const qint64 rowid = db.lastInsertRowId();
    if (!writeBlob(db, "xy", slot.contentColumn, rowid, in, size) || !tx.commit())
        return -1;
    return rowid;
}

bool fetchDocument(Database& db, DocumentSlot slot, const RowFilter& filter,
                   const QString& target) {
    qint64 rowid = -1;
    {
        Statement st(db, QStringLiteral("SELECT rowid AS record_rowid FROM xy WHERE %1 LIMIT 1")
                             .arg(QLatin1String(filter.where)));
        bindFilter(st, filter);
        if (!st.next())
            return false;
        rowid = st.integer("record_rowid");
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (!readBlob(db, "xy", slot.contentColumn, rowid, out)) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace bkd::store
