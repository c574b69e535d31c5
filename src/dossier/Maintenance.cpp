#include "Maintenance.h"

#include "Accounts.h"
#include "Package.h"
#include "Scratch.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bkd::dossier {

using store::Statement;

Result Maintenance::clear(const QString& user) {
    store::Transaction tx(m_db);
    if (!tx.begun())
        return tx.begun();
    {
        Statement st(m_db, "DELETE FROM xy WHERE user <> :user");
        if (Result r = st.bind("user", user).run(); !r)
            return r;
    }
    if (Result r = m_db.execute("DELETE FROM xy WHERE a <> 'IDENTITAS DOSEN'"); !r)
        return r;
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
        Result made = db.open();
        if (made)
            made = store::createDossierSchema(db);
        if (made)
            made = store::copyRegisterFrom(db, carried);
        if (!made)
            return made;
    }
    return packDatabase(dbFile, target);
}

ResultOf<QString> createBlankPackageIn(const QString& folder) {
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return Result::failure(QStringLiteral("%1 tidak dapat dibuat").arg(folder));
    const QDir dir(folder);
    QString target = dir.filePath(QStringLiteral("dosen.ext"));
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = dir.filePath(QStringLiteral("dosen-%1.ext").arg(n));
    if (Result made = createBlankPackage(target); !made)
        return made;
    return target;
}

} // namespace bkd::dossier
