#include "DossierCheck.h"

#include "store/Database.h"
#include "store/Schema.h"
#include "store/Statement.h"

#include <QFileInfo>
#include <QSet>

namespace bkd::dossier {

namespace {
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
    auto refused = [](const QString& why) {
        return Result::with(Result::Status::Invalid, QStringLiteral("ds.dat ") + why);
    };
    if (!QFileInfo(file).isFile())
        return refused(QStringLiteral("tidak ditemukan"));
    store::Database db(file);
    db.setReadOnly(true);
    return checkDossierDatabase(db);
}

Result checkDossierDatabase(store::Database& db) {
    auto refused = [](const QString& why) {
        return Result::with(Result::Status::Invalid, QStringLiteral("ds.dat ") + why);
    };
    if (Result opened = db.open(true); !opened)
        return refused(QStringLiteral("tidak dapat dibuka sebagai database (%1)").arg(opened.error()));
    if (!store::hasTable(db, "xy"))
        return refused(QStringLiteral("bukan database dossier (tabel xy tidak ada)"));
    // The pages and their links, without comparing every index to its table: what the full
    // integrity check of `check` finds damaged in a dossier, this finds too.
    {
        store::Statement st(db, "PRAGMA quick_check(20)");
        QStringList problems;
        while (st.next())
            problems << st.textAt(0);
        if (!st.ok())
            return refused(QStringLiteral("rusak (%1)").arg(st.error()));
        if (problems != QStringList{QStringLiteral("ok")})
            return refused(QStringLiteral("rusak: %1").arg(problems.join(QStringLiteral("; "))));
    }
    if (QStringList missing = missingColumns(db); !missing.isEmpty()) {
        for (QString& m : missing)
            if (!m.contains(QLatin1Char('.')))
                m = QStringLiteral("tabel ") + m;
        return refused(QStringLiteral("tidak lengkap, tidak ada: %1")
                           .arg(missing.join(QStringLiteral(", "))));
    }
    store::Statement st(db, "SELECT count(*) FROM xy");
    if (!st.next())
        return refused(QStringLiteral("tidak dapat dibaca (%1)").arg(st.error()));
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
