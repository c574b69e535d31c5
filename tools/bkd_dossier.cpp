// bkd-dossier: makes, checks, packs and unpacks dossier packages with the program's own code.
#include "dossier/DossierCheck.h"
#include "dossier/Maintenance.h"
#include "dossier/Package.h"
#include "dossier/Session.h"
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

int makeNew(const QString& target) {
    if (QFileInfo::exists(target))
        return failWith(QStringLiteral("%1 already exists; nothing was written").arg(target));
    const Result made = dossier::createBlankPackage(target);
    if (!made)
        return failWith(QStringLiteral("%1: %2").arg(target, made.error()));
    say(QStringLiteral("%1: blank dossier written").arg(target));
    return 0;
}

// Opens a package read-only in a scratch working directory, as the program would open it.
Result openReadOnly(dossier::Session& session, const QString& package) {
    if (!QFileInfo(package).isFile())
        return Result::failure(QStringLiteral("no such file"));
    return session.openPackage(package, dossier::Session::Access::ReadOnly);
}

int check(const QString& package) {
    QTemporaryDir scratch;
    dossier::Session session(dossier::Workspace(scratch.path(), QFileInfo(package).absolutePath()));
    if (Result opened = openReadOnly(session, package); !opened)
        return failWith(QStringLiteral("%1: %2").arg(package, opened.error()));
    store::Database& db = session.database();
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
    const QStringList missing = dossier::missingColumns(db);
    if (!missing.isEmpty())
        return failWith(QStringLiteral("%1: missing columns: %2")
                            .arg(package, missing.join(QStringLiteral(", "))));
    say(QStringLiteral("columns: complete"));
    return 0;
}

int pack(const QString& dbFile, const QString& target) {
    if (Result checked = dossier::checkDossierDatabase(dbFile); !checked)
        return failWith(checked.error());
    const Result packed = dossier::packDatabase(dbFile, target);
    if (!packed)
        return failWith(QStringLiteral("%1: %2").arg(target, packed.error()));
    say(QStringLiteral("%1: written").arg(target));
    return 0;
}

int unpack(const QString& package, const QString& folder) {
    if (!QFileInfo(package).isFile())
        return failWith(QStringLiteral("%1: no such file").arg(package));
    if (!QFileInfo(folder).isDir())
        return failWith(QStringLiteral("%1: no such folder").arg(folder));
    // The folder is the working directory: the dossier is checked before it replaces a ds.dat.
    dossier::Session session(dossier::Workspace(folder, QFileInfo(package).absolutePath()));
    if (Result opened = session.openPackage(package, dossier::Session::Access::ReadOnly); !opened)
        return failWith(QStringLiteral("%1: %2").arg(package, opened.error()));
    say(QStringLiteral("%1: written").arg(session.workspace().workingDatabase()));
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
