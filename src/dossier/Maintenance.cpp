#include "Maintenance.h"

#include "Accounts.h"
#include "Package.h"
#include "Scratch.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QFile>

namespace bkd::dossier {

using store::Statement;

Result Maintenance::clear(const QString& user) {
    store::Transaction tx(m_db);
    if (!tx.ok())
        return Result::failure(tx.error());
    {
        Statement st(m_db, "DELETE FROM xy WHERE user <> :user");
        if (Result r = st.bind("user", user).run(); !r)
            return r;
    }
    if (!m_db.execute("DELETE FROM xy WHERE a <> 'IDENTITAS DOSEN'"))
        return Result::failure(m_db.lastError());
    if (Result r = m_accounts.insertAssessorAccounts(); !r)
        return r;
    return tx.commit();
}

Result createBlankPackage(const QString& target) {
    ScratchFolder scratch;
    if (!scratch.isValid())
        return Result::failure(QStringLiteral("folder sementara tidak dapat dibuat"));
    const QString carried = scratch.filePath(QStringLiteral("ses.ext1"));
    if (!QFile::copy(QStringLiteral(":/carried/ses.ext1"), carried))
        return Result::failure(QStringLiteral("daftar asesor bawaan program tidak ada"));
    QFile::setPermissions(carried, QFile::ReadOwner | QFile::WriteOwner);
    const QString dbFile = scratch.filePath(QStringLiteral("ds.dat"));
    {
        store::Database db(dbFile);
        if (!db.open() || !store::createDossierSchema(db) || !store::copyRegisterFrom(db, carried))
            return Result::failure(db.lastError());
    }
    return packDatabase(dbFile, target);
}

} // namespace bkd::dossier
