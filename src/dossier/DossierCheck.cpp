/*
 * Decides whether an SQLite file is a dossier and reports what one holds, reading only the
 * catalogue, check results and counts. checkDossierDatabase runs its tests in a fixed order: open,
 * the xy table, quick_check, the required columns, then a read of xy. It stops at the first test
 * that fails and gives a reason prefixed with the file name. missingColumns and readContents can
 * also be called on their own, and missingColumns builds its answer from the column lists that
 * columnsOf reads.
 */
#include "DossierCheck.h"

#include "store/Database.h"
#include "store/Schema.h"
#include "store/Statement.h"

#include <QFileInfo>
#include <QSet>

namespace bkd::dossier {

namespace {
// Names are lowercased before they are stored, so they match only lower-case names in the lists
// below. A table that does not exist yields no rows and so an empty set.
QSet<QString> columnsOf(store::Database& db, const char* table) {
    QSet<QString> names;
    store::Statement st(db, "SELECT name FROM pragma_table_info(:t)");
    st.bind("t", QLatin1String(table));
    // Unreadable, the table has no columns to offer: each is then said to be missing.
    (void)st.forEach([&] { names.insert(st.text("name").toLower()); });
    return names;
}
} // namespace

Result checkDossierDatabase(const QString& file) {
    auto refused = [](const QString& why) {
        return Result::with(Result::Status::Invalid, QStringLiteral("ds.dat ") + why);
    };
    // A path that is not a regular file is refused before any database is made for it.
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
        // quick_check stops after 20 problems and returns the single row "ok" when it finds none,
        // which is why the list is compared with exactly that.
        store::Statement st(db, "PRAGMA quick_check(20)");
        QStringList problems;
        if (Result r = st.forEach([&] { problems << st.textAt(0); }); !r)
            return refused(QStringLiteral("rusak (%1)").arg(r.error()));
        if (problems != QStringList{QStringLiteral("ok")})
            return refused(QStringLiteral("rusak: %1").arg(problems.join(QStringLiteral("; "))));
    }
    if (QStringList missing = missingColumns(db); !missing.isEmpty()) {
        // Entries without a dot are whole tables, as missingColumns reports them.
        for (QString& m : missing)
            if (!m.contains(QLatin1Char('.')))
                m = QStringLiteral("tabel ") + m;
        return refused(QStringLiteral("tidak lengkap, tidak ada: %1")
                           .arg(missing.join(QStringLiteral(", "))));
    }
    store::Statement st(db, "SELECT count(*) FROM xy");
    // The empty callback only steps the statement, which shows that the rows of xy can be read.
    if (Result r = st.forEach([] {}); !r)
        return refused(QStringLiteral("tidak dapat dibaca (%1)").arg(r.error()));
    return Result::success();
}

Result checkIntegrity(store::Database& db) {
    store::Statement st(db, "PRAGMA integrity_check");
    QStringList problems;
    if (Result r = st.forEach([&] { problems << st.textAt(0); }); !r)
        return r;
    if (problems != QStringList{QStringLiteral("ok")})
        return Result::with(Result::Status::Invalid, problems.join(QStringLiteral("; ")));
    return Result::success();
}

// A failure in any statement is returned at once, and what was counted before it is dropped.
ResultOf<DossierContents> readContents(store::Database& db) {
    DossierContents contents;
    store::Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    if (Result r = tables.forEach([&] { contents.tables << tables.text("name"); }); !r)
        return r;
    store::Statement users(db, "SELECT user FROM xy WHERE user <> '' ORDER BY rowid");
    if (Result r = users.forEach([&] { contents.accounts << users.text("user"); }); !r)
        return r;
    // A NULL a and an empty a form separate groups, so the empty kind can appear twice.
    store::Statement kinds(db, "SELECT coalesce(a, '') AS kind, count(*) AS n FROM xy GROUP BY a "
                               "ORDER BY a");
    const Result counted =
        kinds.forEach([&] { contents.kinds.append({kinds.text("kind"), kinds.integer("n")}); });
    if (!counted)
        return counted;
    // length() of a blob is read from the record's header: the documents stay unread.
    QStringList lengths;
    // For columns p and q this builds total(coalesce(length("p"), 0) + coalesce(length("q"), 0));
    // total gives 0 rather than NULL for an empty table.
    for (const char* column : store::kDocumentColumns)
        lengths << QStringLiteral("coalesce(length(\"%1\"), 0)").arg(QLatin1String(column));
    store::Statement bytes(db, QStringLiteral("SELECT total(%1) AS bytes FROM xy")
                                   .arg(lengths.join(QStringLiteral(" + "))));
    if (Result r = bytes.forEach([&] { contents.documentBytes = bytes.integer("bytes"); }); !r)
        return r;
    if (store::hasTable(db, "cek")) {
        // Rows of cek whose i is NULL are counted as assessors; without a cek table registerSize
        // stays -1.
        store::Statement assessors(db, "SELECT count(*) AS n FROM cek WHERE i IS NULL");
        if (Result r = assessors.forEach([&] { contents.registerSize = assessors.integer("n"); });
            !r)
            return r;
    }
    return contents;
}

QStringList missingColumns(store::Database& db) {
    QStringList missing;
    const QSet<QString> xy = columnsOf(db, "xy");
    // An empty set covers both a table that is absent and one whose columns could not be read.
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
