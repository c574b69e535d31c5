#include "RunLock.h"

#include "Workspace.h"
#include "store/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

namespace bkd::dossier {

RunLock::RunLock(QString lockFile) : m_file(std::move(lockFile)) {}

RunLock::~RunLock() = default;

namespace {
// Whether a lock names another computer: its host name differs from this one's (Windows compares
// names without case), unless the machine id that Qt writes after it says it is this one.
bool namesAnotherComputer(const QString& file, const QString& host) {
    if (host.isEmpty())
        return false;
    QFile lock(file);
    QByteArray machineId;
    if (lock.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = lock.read(4096).split('\n');
        machineId = lines.value(3).trimmed();
    }
    const QByteArray ours = QSysInfo::machineUniqueId();
    if (!machineId.isEmpty() && !ours.isEmpty())
        return machineId != ours;
    return host.compare(platform::machineName(), Qt::CaseInsensitive) != 0;
}

// What stands where the lock file should be but holds no holder of ours: a folder, a link, a file
// that cannot be read. Removed as a file or an empty folder; false when it stays.
bool removeForeign(const QString& file) {
    const QFileInfo info(file);
    if (info.isSymLink() || !info.isDir())
        return QFile::remove(file);
    return QDir().rmdir(file);
}
} // namespace

Result RunLock::acquire(bool overAnotherComputer) {
    if (isHeld())
        return Result::success();
    auto lock = std::make_unique<QLockFile>(m_file);
    // A lock is stale only when its program is gone, never because it is old: a program may run
    // for days.
    lock->setStaleLockTime(0);
    const QString shown = QDir::toNativeSeparators(m_file);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            return Result::success();
        }
        const QFileInfo found(m_file);
        qint64 pid = 0;
        QString host, app;
        const bool named = found.isFile() && lock->getLockInfo(&pid, &host, &app);
        const bool elsewhere = named && namesAnotherComputer(m_file, host);
        // A lock naming this very process was left by a program that is gone: Windows gives a
        // crashed program's process number to the next program started, this one.
        const bool ours = named && !elsewhere && pid == QCoreApplication::applicationPid();
        if (elsewhere && lock->error() == QLockFile::LockFailedError && !overAnotherComputer)
            return Result::with(Result::Status::HeldElsewhere,
                                QStringLiteral("%1 dipakai program BKD di komputer %2 (proses %3)")
                                    .arg(shown, host)
                                    .arg(pid));
        if (named && !elsewhere && !ours && lock->error() == QLockFile::LockFailedError)
            // QLockFile takes over the lock of a program that is gone: this one is alive.
            return Result::with(Result::Status::InUse,
                                QStringLiteral("%1 dipakai program yang sedang berjalan (proses %2)")
                                    .arg(shown)
                                    .arg(pid));
        // No live holder can be shown: an empty or unreadable lock, something else in its place,
        // or another computer's lock given up by the user. A live holder of this machine keeps
        // its lock file open and locked, so that removing it fails.
        if (found.exists() || found.isSymLink()) {
            const bool removed = found.isFile() && !found.isSymLink() && found.isReadable()
                                     ? lock->removeStaleLockFile()
                                     : removeForeign(m_file);
            if (!removed && found.isFile() && lock->error() == QLockFile::LockFailedError &&
                found.isReadable())
                return Result::with(Result::Status::InUse,
                                    QStringLiteral("%1 dipakai program yang sedang berjalan")
                                        .arg(shown));
            if (!removed)
                return Result::failure(
                    QStringLiteral("%1 tidak dapat diambil alih; hapus file itu").arg(shown));
        } else if (lock->error() != QLockFile::LockFailedError) {
            break;
        }
    }
    return Result::failure(QStringLiteral("%1 tidak dapat ditulis").arg(shown));
}

void RunLock::release() {
    m_lock.reset();
}

bool RunLock::isHeld() const {
    return m_lock && m_lock->isLocked();
}

QString RunLock::ofWorkspace(const Workspace& workspace) {
    return workspace.workFile(QStringLiteral("bkd.lock"));
}

QString RunLock::ofPackage(const QString& package) {
    const QFileInfo info(package);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock");
}

} // namespace bkd::dossier
