#include "Documents.h"

#include "BlobIo.h"
#include "Database.h"
#include "Statement.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace bkd::store {

void bindFilter(Statement& st, const RowFilter& filter) {
    for (const auto& [name, value] : filter.values)
        st.bind(name, value);
}

namespace {
Result unreadable(const QFile& in) {
    return Result::with(Result::Status::Invalid,
                        QStringLiteral("%1: %2").arg(in.fileName(), in.errorString()));
}
} // namespace

ResultOf<QString> documentName(Database& db, DocumentSlot slot, const RowFilter& filter) {
    Statement st(db, QStringLiteral("SELECT \"%1\" FROM xy WHERE %2 ORDER BY rowid LIMIT 1")
                         .arg(QLatin1String(slot.nameColumn), QLatin1String(filter.where)));
    bindFilter(st, filter);
    QString name;
    if (Result r = st.forEach([&] { name = st.text(slot.nameColumn); }); !r)
        return r;
    return name;
}

ResultOf<int> storeDocument(Database& db, DocumentSlot slot, const QString& displayName,
                            const QString& file, const RowFilter& filter) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.isSequential())
        return unreadable(in);
    const qint64 size = in.size();
    Transaction tx(db);
    if (!tx.begun())
        return tx.begun();
    QList<qint64> rows;
    {
        Statement st(db, QStringLiteral("SELECT rowid AS record_rowid FROM xy WHERE %1")
                             .arg(QLatin1String(filter.where)));
        bindFilter(st, filter);
        if (Result r = st.forEach([&] { rows << st.integer("record_rowid"); }); !r)
            return r;
    }
    if (rows.isEmpty())
        return Result::with(Result::Status::NothingMatched);
    for (qint64 rowid : rows) {
        Statement up(db,
                     QStringLiteral("UPDATE xy SET %1 = :name, %2 = zeroblob(:size) "
                                    "WHERE rowid = :row")
                         .arg(QLatin1String(slot.nameColumn), QLatin1String(slot.contentColumn)));
        up.bind("name", displayName)
            .bind("size", QString::number(size))
            .bind("row", QString::number(rowid));
        if (Result r = up.run(); !r)
            return r;
        if (!in.seek(0))
            return unreadable(in);
        if (Result written = writeBlob(db, "xy", slot.contentColumn, rowid, in, size); !written)
            return written;
    }
    if (Result committed = tx.commit(); !committed)
        return committed;
    return int(rows.size());
}

ResultOf<qint64> insertWithDocument(Database& db, const QList<QPair<const char*, QString>>& columns,
                                    DocumentSlot slot, const QString& displayName,
                                    const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.isSequential())
        return unreadable(in);
    const qint64 size = in.size();
    QStringList names, params;
    for (const auto& [name, value] : columns) {
        names << QLatin1String(name);
        params << QLatin1Char(':') + QLatin1String(name);
    }
    names << QLatin1String(slot.nameColumn) << QLatin1String(slot.contentColumn);
    params << QStringLiteral(":docname") << QStringLiteral("zeroblob(:docsize)");
    Transaction tx(db);
    if (!tx.begun())
        return tx.begun();
    Statement st(db, QStringLiteral("INSERT INTO xy (%1) VALUES (%2)")
                         .arg(names.join(QLatin1Char(',')), params.join(QLatin1Char(','))));
    for (const auto& [name, value] : columns)
        st.bind(name, value);
    st.bind("docname", displayName).bind("docsize", QString::number(size));
    if (Result r = st.run(); !r)
        return r;
    const qint64 rowid = db.lastInsertRowId();
    if (Result written = writeBlob(db, "xy", slot.contentColumn, rowid, in, size); !written)
        return written;
    if (Result committed = tx.commit(); !committed)
        return committed;
    return rowid;
}

Result fetchDocument(Database& db, DocumentSlot slot, const RowFilter& filter,
                     const QString& target) {
    qint64 rowid = -1;
    {
        // Of the rows found, the first stored one that holds a document in the slot: a name and
        // content (an empty blob is an empty document; NULL or empty text is no document).
        Statement st(db, QStringLiteral("SELECT rowid AS record_rowid FROM xy WHERE (%1) AND "
                                        "coalesce(%2, '') <> '' AND (typeof(%3) = 'blob' OR "
                                        "length(%3) > 0) ORDER BY rowid LIMIT 1")
                             .arg(QLatin1String(filter.where), QLatin1String(slot.nameColumn),
                                  QLatin1String(slot.contentColumn)));
        bindFilter(st, filter);
        if (Result r = st.forEach([&] { rowid = st.integer("record_rowid"); }); !r)
            return r;
        if (rowid < 0)
            return Result::with(Result::Status::NothingMatched,
                                QStringLiteral("dokumen tidak tersimpan"));
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return Result::failure(QStringLiteral("%1: %2").arg(target, out.errorString()));
    if (Result read = readBlob(db, "xy", slot.contentColumn, rowid, out); !read) {
        out.cancelWriting();
        return read;
    }
    if (!out.commit())
        return Result::failure(QStringLiteral("%1: %2").arg(target, out.errorString()));
    return Result::success();
}

QString bareFileName(const QString& stored) {
    QString name = stored;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1).trimmed();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

Result fetchDocumentInto(Database& db, DocumentSlot slot, const RowFilter& filter,
                         const QString& storedName, const QString& folder) {
    const QString bare = bareFileName(storedName);
    if (bare.isEmpty())
        return Result::with(Result::Status::Invalid, QStringLiteral("no stored file name"));
    if (!QFileInfo(folder).isDir())
        return Result::with(Result::Status::Invalid,
                            QStringLiteral("%1: folder tidak ada").arg(folder));
    return fetchDocument(db, slot, filter, QDir(folder).filePath(bare));
}

} // namespace bkd::store
