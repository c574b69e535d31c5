#include "DossierCheck.h"

#include "store/Database.h"
#include "store/Schema.h"
#include "store/Statement.h"

#include <QFileInfo>
#include <QSet>

namespace bkd::dossier {

namespace {
bool isTable(store::Database& db, const char* name) {
    store::Statement st(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = :n");
    return st.bind("n", QLatin1String(name)).next();
}

QSet<QString> columnsOf(store::Database& db, const char* table) {
    QSet<QString> names;
    store::Statement st(db, "SELECT name FROM pragma_table_info(:t)");
    st.bind("t", QLatin1String(table));
    while (st.next())
        names.insert(st.text("name").toLower());
    return names;
}
} // namespace

Result checkDossierDatabase(const QString& file) {
    if (!QFileInfo(file).isFile())
        return Result::with(Result::Status::Invalid, QStringLiteral("%1: no such file").arg(file));
    store::Database db(file);
    db.setReadOnly(true);
    if (!db.open(true))
        return Result::with(Result::Status::Invalid, db.lastError());
    if (!isTable(db, "xy"))
        return Result::with(Result::Status::Invalid,
                            QStringLiteral("ds.dat is not a dossier database (no table xy)"));
    store::Statement st(db, "SELECT count(*) FROM xy");
    if (!st.next())
        return Result::with(
            Result::Status::Invalid,
            QStringLiteral("ds.dat is not a dossier database (%1)").arg(st.error()));
    return Result::success();
}

QStringList missingColumns(store::Database& db) {
    QStringList missing;
    const QSet<QString> xy = columnsOf(db, "xy");
    if (xy.isEmpty()) {
        missing << QStringLiteral("xy");
    } else {
        for (const char* c : store::kDossierColumns)
            if (!xy.contains(QLatin1String(c)))
                missing << QStringLiteral("xy.") + QLatin1String(c);
    }
    const QSet<QString> cek = columnsOf(db, "cek");
    if (cek.isEmpty()) {
        missing << QStringLiteral("cek");
    } else {
        for (const char* c : {"a", "b", "c", "d", "e", "f", "g", "h", "i"})
            if (!cek.contains(QLatin1String(c)))
                missing << QStringLiteral("cek.") + QLatin1String(c);
    }
    return missing;
}

} // namespace bkd::dossier
