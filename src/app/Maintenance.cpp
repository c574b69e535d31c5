#include "Maintenance.h"

#include "Accounts.h"
#include "Workspace.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Statement.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>

namespace bkd::app {

using store::Statement;

bool Maintenance::clear(const QString& user) {
    {
        Statement st(m_db, "DELETE FROM xy WHERE user <> :user");
        if (!st.bind("user", user).exec())
            return false;
    }
    if (!m_db.execute("DELETE FROM xy WHERE a <> 'IDENTITAS DOSEN'"))
        return false;
    return m_accounts.insertAssessorAccounts();
}

PackageResult Maintenance::pack(store::Database& connection, const QString& target,
                                const Progress& progress) {
    connection.close();
    m_db.close();
    return packDatabase(m_ws.workingDatabase(), target, progress);
}

bool isDossierPackage(const QString& file, const QString& scratchFolder, QString* error) {
    QTemporaryDir scratch(scratchFolder + QStringLiteral("/.import-XXXXXX"));
    if (!scratch.isValid()) {
        if (error)
            *error = scratch.errorString();
        return false;
    }
    const QString db = scratch.filePath(QStringLiteral("ds.dat"));
    PackageResult unpacked = unpackDatabase(file, db);
    if (!unpacked) {
        if (error)
            *error = unpacked.error;
        return false;
    }
    store::Database check(db);
    bool ok = check.open(true) && store::hasTable(check, "xy");
    if (!ok && error)
        *error = QStringLiteral("ds.dat is not a dossier database");
    return ok;
}

Maintenance::Import Maintenance::importPackage(const QString& chosen, const QString& current,
                                               QString* error) {
    QFileInfo from(chosen);
    QFileInfo to(current);
    if (to.exists() && from.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return Import::SameFile;
    if (!isDossierPackage(chosen, m_ws.workDir(), error))
        return Import::NotADossier;
    // Copy beside the current package and swap it in only when the copy is complete.
    const QString temporary =
        to.absolutePath() + QStringLiteral("/.") + to.fileName() + QStringLiteral(".import");
    QFile::remove(temporary);
    if (!QFile::copy(chosen, temporary)) {
        if (error)
            *error = QStringLiteral("copy failed");
        return Import::Failed;
    }
    QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                         QFile::ReadOther);
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(),
                            QFile::encodeName(current).toStdString(), ec);
    if (ec) {
        QFile::remove(temporary);
        if (error)
            *error = QString::fromStdString(ec.message());
        return Import::Failed;
    }
    return Import::Done;
}

QString Maintenance::registerVersion(store::Database& registerDb) {
    Statement st(registerDb, "SELECT h FROM cek WHERE i NOT NULL LIMIT 1");
    return st.next() ? st.text("h") : QString();
}

bool Maintenance::setRegisterVersion(store::Database& registerDb, const QString& text) {
    Statement st(registerDb, "UPDATE cek SET h = :h WHERE i NOT NULL");
    return st.bind("h", text).exec();
}

} // namespace bkd::app

namespace bkd::app {

PackageResult createBlankPackage(const QString& target) {
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return PackageResult{false, scratch.errorString()};
    const QString carried = scratch.filePath(QStringLiteral("ses.ext1"));
    if (!QFile::copy(QStringLiteral(":/carried/ses.ext1"), carried))
        return PackageResult{false, QStringLiteral("the carried register is missing")};
    QFile::setPermissions(carried, QFile::ReadOwner | QFile::WriteOwner);
    const QString dbFile = scratch.filePath(QStringLiteral("ds.dat"));
    {
        store::Database db(dbFile);
        if (!db.open() || !store::createDossierSchema(db) || !store::copyRegisterFrom(db, carried))
            return PackageResult{false, db.lastError()};
    }
    return packDatabase(dbFile, target);
}

} // namespace bkd::app
