// bkd-dossier: makes, checks, packs and unpacks dossier packages with the program's own code.
#include "app/Maintenance.h"
#include "app/Package.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Statement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace bkd;

namespace {

int failWith(const QString& message) {
    std::fprintf(stderr, "bkd-dossier: %s\n", qPrintable(message));
    return 1;
}

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
}

bool isDossierDatabase(const QString& file, QString& why) {
    if (!QFileInfo(file).isFile()) {
        why = QStringLiteral("%1: no such file").arg(file);
        return false;
    }
    store::Database db(file);
    if (!db.open(true) || !store::hasTable(db, "xy")) {
        why = QStringLiteral("%1: not a dossier database").arg(file);
        return false;
    }
    return true;
}

int makeNew(const QString& target) {
    if (QFileInfo::exists(target))
        return failWith(QStringLiteral("%1 already exists; nothing was written").arg(target));
    app::PackageResult made = app::createBlankPackage(target);
    if (!made)
        return failWith(QStringLiteral("%1: %2").arg(target, made.error));
    say(QStringLiteral("%1: blank dossier written").arg(target));
    return 0;
}

int check(const QString& package) {
    if (!QFileInfo(package).isFile())
        return failWith(QStringLiteral("%1: no such file").arg(package));
    QTemporaryDir scratch;
    const QString dbFile = scratch.filePath(QStringLiteral("ds.dat"));
    app::PackageResult unpacked = app::unpackDatabase(package, dbFile);
    if (!unpacked)
        return failWith(QStringLiteral("%1: %2").arg(package, unpacked.error));
    QString why;
    if (!isDossierDatabase(dbFile, why))
        return failWith(QStringLiteral("%1: ds.dat is not a dossier database").arg(package));
    store::Database db(dbFile);
    {
        store::Statement st(db, "PRAGMA integrity_check");
        QStringList problems;
        while (st.next())
            problems << st.textAt(0);
        if (!st.ok() || problems != QStringList{QStringLiteral("ok")})
            return failWith(QStringLiteral("%1: integrity check failed: %2")
                                .arg(package, problems.join(QStringLiteral("; "))));
        say(QStringLiteral("integrity: ok"));
    }
    {
        store::Statement st(db,
                            "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        QStringList tables;
        while (st.next())
            tables << st.text("name");
        say(QStringLiteral("tables: %1").arg(tables.join(QStringLiteral(", "))));
    }
    {
        store::Statement st(db, "SELECT user FROM xy WHERE user <> ''");
        QStringList users;
        while (st.next())
            users << st.text("user");
        say(QStringLiteral("accounts: %1").arg(users.join(QStringLiteral(", "))));
    }
    say(QStringLiteral("record kinds:"));
    {
        store::Statement st(db, "SELECT coalesce(a, '') AS kind, count(*) AS n FROM xy "
                                "GROUP BY a ORDER BY a");
        while (st.next())
            say(QStringLiteral("  %1: %2")
                    .arg(st.text("kind").isEmpty() ? QStringLiteral("(none)") : st.text("kind"))
                    .arg(st.integer("n")));
    }
    {
        store::Statement st(db, "SELECT total(coalesce(length(logo),0) + coalesce(length(n),0) + "
                                "coalesce(length(q),0) + coalesce(length(t),0) + "
                                "coalesce(length(af),0) + coalesce(length(ai),0) + "
                                "coalesce(length(ak),0)) AS bytes FROM xy");
        if (st.next())
            say(QStringLiteral("documents: %1 bytes").arg(qint64(st.integer("bytes"))));
    }
    if (store::hasTable(db, "cek")) {
        store::Statement st(db, "SELECT count(*) AS n FROM cek WHERE i IS NULL");
        if (st.next())
            say(QStringLiteral("register: %1 assessors").arg(st.integer("n")));
    }
    return 0;
}

int pack(const QString& dbFile, const QString& target) {
    QString why;
    if (!isDossierDatabase(dbFile, why))
        return failWith(why);
    app::PackageResult packed = app::packDatabase(dbFile, target);
    if (!packed)
        return failWith(QStringLiteral("%1: %2").arg(target, packed.error));
    say(QStringLiteral("%1: written").arg(target));
    return 0;
}

int unpack(const QString& package, const QString& folder) {
    if (!QFileInfo(package).isFile())
        return failWith(QStringLiteral("%1: no such file").arg(package));
    if (!QFileInfo(folder).isDir())
        return failWith(QStringLiteral("%1: no such folder").arg(folder));
    const QString target = QDir(folder).filePath(QStringLiteral("ds.dat"));
    app::PackageResult unpacked = app::unpackDatabase(package, target);
    if (!unpacked)
        return failWith(QStringLiteral("%1: %2").arg(package, unpacked.error));
    say(QStringLiteral("%1: written").arg(target));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    if (command == QLatin1String("new") && args.size() == 2)
        return makeNew(args[1]);
    if (command == QLatin1String("check") && args.size() == 2)
        return check(args[1]);
    if (command == QLatin1String("pack") && args.size() == 3)
        return pack(args[1], args[2]);
    if (command == QLatin1String("unpack") && args.size() == 3)
        return unpack(args[1], args[2]);
    std::fprintf(stderr, "usage: bkd-dossier new FILE.ext | check FILE.ext | pack DB FILE.ext | "
                         "unpack FILE.ext DIR\n");
    return 2;
}
