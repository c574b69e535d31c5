#include "Session.h"

#include "Accounts.h"
#include "DossierCheck.h"
#include "Versions.h"
#include "store/Platform.h"
#include "store/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace bkd::dossier {

Session::Session(Workspace workspace)
    : m_ws(std::move(workspace)), m_workspaceLock(RunLock::ofWorkspace(m_ws)), m_files(m_ws),
      m_shippedRegister(m_ws.registerFile()) {}

Session::~Session() = default;

Result Session::claimWorkspace(bool overAnotherComputer) {
    if (!QDir().mkpath(m_ws.workDir()))
        return Result::failure(QStringLiteral("%1 tidak dapat dibuat").arg(m_ws.workDir()));
    return m_workspaceLock.acquire(overAnotherComputer);
}

Session::Found Session::prepare(const QString& remembered, const QString& asked) {
    Found found;
    found.carried = m_files.writeCarriedFiles();
    QString package;
    const QStringList besideProgram = DossierFiles::packagesIn(m_ws.programDir());
    if (!asked.isEmpty() && QFileInfo(asked).isFile()) {
        package = asked;
    } else if (besideProgram.size() == 1) {
        package = besideProgram.first();
    } else if (!remembered.isEmpty() && QFileInfo(remembered).isFile()) {
        package = remembered;
    } else {
        const QStringList inDossiers = DossierFiles::packagesIn(m_ws.dossiersDir());
        found.missing = remembered; // gone: none other takes its place unasked
        if (found.missing.isEmpty() && besideProgram.isEmpty() && inDossiers.size() == 1)
            package = inDossiers.first();
        else
            found.choices = besideProgram + inDossiers;
    }
    if (package.isEmpty())
        return found;
    found.rescued = usePackage(package);
    found.packageName = m_packageName;
    return found;
}

ResultOf<QString> Session::usePackage(const QString& path) {
    const QFileInfo info(path);
    m_packagePath = info.absoluteFilePath();
    m_packageName = info.fileName();
    removePackLeftovers(m_packagePath);
    m_unsavedWorkOf = m_files.markedPackage();
    return m_files.rescueUnsavedWork(m_packagePath);
}

bool Session::unsavedWorkOfAnotherPackage() const {
    if (m_unsavedWorkOf.isEmpty())
        return false; // a mark of an older program: the package is not known
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity names = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity names = Qt::CaseSensitive;
#endif
    return QFileInfo(m_unsavedWorkOf).absoluteFilePath().compare(packagePath(), names) != 0;
}

Result Session::open(const QString& rescued, const Progress& progress) {
    auto packageLock = std::make_unique<RunLock>(RunLock::ofPackage(packagePath()));
    if (Result held = packageLock->acquire(m_overAnotherComputer); !held)
        return held;
    if (!rescued.isEmpty()) {
        if (Result used = m_files.useRescued(rescued); !used)
            return Result::failure(
                QStringLiteral("%1 tidak dapat dipulihkan: %2").arg(rescued, used.error()));
        useWorkingCopy(Access::ReadWrite);
    } else if (Result opened = openPackage(packagePath(), Access::ReadWrite, progress); !opened) {
        return opened;
    }
    m_packageLock = std::move(packageLock);
    // Without the mark only the rescue after a crash is lost.
    (void)m_files.markRunning(packagePath());
    // Once per dossier; both stay in its package. A dossier that cannot take them still opens:
    // the first read says what is wrong with it.
    (void)store::ensureItemIndex(m_db);
    (void)hashClearTextPasswords(m_db);
    // The connection of the upkeep ends on the thread that opened it: the next use, on whichever
    // thread, opens its own.
    m_db.close();
    return Result::success();
}

Result Session::reloadPackage(const Progress& progress) {
    if (Result opened = openPackage(packagePath(), Access::ReadWrite, progress); !opened)
        return opened;
    (void)store::ensureItemIndex(m_db);
    (void)hashClearTextPasswords(m_db);
    m_db.close(); // as after open(): the window thread opens its own
    return Result::success();
}

void Session::useWorkingCopy(Access access) {
    m_db.setReadOnly(access == Access::ReadOnly);
    m_db.setPath(m_ws.workingDatabase());
    m_loaded = true;
}

Result Session::openPackage(const QString& package, Access access, const Progress& progress) {
    m_db.close();
    if (access == Access::ReadOnly) {
        // Only read: held in memory where it fits, never written to the disk.
        const ResultOf<ContentSum> member = inspectPackage(package);
        if (!member)
            return member;
        if (member.value().size <= m_readInMemory) {
            ResultOf<QByteArray> image = unpackToMemory(package);
            if (!image)
                return image;
            m_db.setImage(std::move(image).value());
            if (Result checked = checkDossierDatabase(m_db); !checked) {
                m_db.setPath(QString());
                return checked;
            }
            m_loaded = true;
            if (progress)
                progress(100);
            return Result::success();
        }
    }
    const QString target = m_ws.workingDatabase();
    const QString folder = QFileInfo(target).absolutePath();
    // Unpacked beside the working copy and checked there: a package that holds no dossier never
    // replaces one.
    QTemporaryDir scratch(folder + QStringLiteral("/.unpack-XXXXXX"));
    if (!scratch.isValid())
        return Result::failure(QStringLiteral("%1: %2").arg(folder, scratch.errorString()));
    const QString unpacked = scratch.filePath(QStringLiteral("ds.dat"));
    if (Result r = unpackDatabase(package, unpacked, progress, access == Access::ReadWrite); !r)
        return r;
    if (Result r = checkDossierDatabase(unpacked); !r)
        return r;
    if (Result replaced = platform::replaceFile(unpacked, target); !replaced)
        return replaced;
    useWorkingCopy(access);
    return Result::success();
}

void Session::removeLeftovers() {
    if (!m_workspaceLock.isHeld())
        return;
    const QDir work(m_ws.workDir());
    for (const QFileInfo& entry :
         work.entryInfoList({QStringLiteral(".unpack-*"), QStringLiteral(".import-*")},
                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
}

store::Database& Session::registerDatabase() {
    return m_registerIsDossier ? m_db : m_shippedRegister;
}

ResultOf<Packed> Session::save(const QString& target, const Progress& progress) {
    if (!m_loaded)
        return Result::failure(QStringLiteral("tidak ada dossier yang terbuka"));
    m_db.close();
    return packDatabase(m_ws.workingDatabase(), target, progress);
}

ResultOf<QString> Session::keepWorkingVersion(const QString& mark, const QString& spared) {
    if (!m_loaded)
        return Result::failure(QStringLiteral("tidak ada dossier yang terbuka"));
    const PackageVersions versions(packagePath());
    const ResultOf<QString> path = versions.newPath(mark);
    if (!path)
        return path;
    // Read while the connection stays open: between transactions (no write-ahead log here) the
    // file holds every change committed.
    if (m_db.inTransaction())
        return Result::failure(QStringLiteral("dossier sedang diubah"));
    PackOptions asItIs;
    asItIs.keepVersion = false;
    if (Result packed = packDatabase(m_ws.workingDatabase(), path.value(), {}, asItIs); !packed)
        return packed;
    versions.rotate(QFileInfo(path.value()).size(), {}, spared);
    return path;
}

void Session::close() {
    m_db.close();
    m_shippedRegister.close();
    // The working files are this run's only once it opened a dossier: before that, a working
    // copy left by a run that did not end in order waits for the next start's rescue.
    if (m_loaded)
        m_files.removeWorkingFiles();
    m_packageLock.reset();
}

Result Session::checkPackage(const QString& path) {
    // Unpacked into a scratch folder of the working directory only to be checked.
    QTemporaryDir scratch(m_ws.workFile(QStringLiteral(".import-XXXXXX")));
    if (!scratch.isValid())
        return Result::failure(scratch.errorString());
    const QString db = scratch.filePath(QStringLiteral("ds.dat"));
    Result unpacked = unpackDatabase(path, db);
    if (unpacked.status() == Result::Status::NoSpace)
        return unpacked;
    if (!unpacked)
        return Result::with(Result::Status::Invalid, unpacked.error());
    return checkDossierDatabase(db);
}

ResultOf<QString> Session::importPackage(const QString& chosen) {
    const QString current = packagePath();
    QFileInfo from(chosen);
    QFileInfo to(current);
    if (to.exists() && from.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return Result::with(Result::Status::Unchanged);
    if (Result checked = checkPackage(chosen); !checked)
        return checked;
    // The dossier as it is, unsaved work included, kept before the package is replaced; the
    // chosen package may itself be one of the versions, and stays.
    QString versionFailure;
    if (m_loaded)
        if (const ResultOf<QString> kept = keepWorkingVersion(kBeforeImport, chosen); !kept)
            versionFailure = kept.error();
    // Copied beside the current package and swapped in only when the copy is complete.
    const QString temporary =
        to.absolutePath() + QStringLiteral("/.") + to.fileName() + QStringLiteral(".import");
    QFile::remove(temporary);
    if (Result copied = platform::copyFile(chosen, temporary); !copied)
        return Result::with(copied.status(), QStringLiteral("%1: penyalinan gagal (%2)")
                                                 .arg(chosen, copied.error()));
    QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                         QFile::ReadOther);
    if (Result replaced = platform::replaceFile(temporary, current); !replaced) {
        QFile::remove(temporary);
        return replaced;
    }
    return versionFailure;
}

} // namespace bkd::dossier
