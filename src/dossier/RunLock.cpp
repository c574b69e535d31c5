#include "RunLock.h"

#include "Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace bkd::dossier {

RunLock::RunLock(QString lockFile) : m_file(std::move(lockFile)) {}

RunLock::~RunLock() = default;

Result RunLock::acquire() {
    if (isHeld())
        return Result::success();
    auto lock = std::make_unique<QLockFile>(m_file);
    // A lock is stale only when its program is gone, never because it is old: a program may run
    // for days.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return Result::success();
    }
    if (lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, app;
        const QString holder = lock->getLockInfo(&pid, &host, &app)
                                   ? QStringLiteral(" (proses %1 di %2)").arg(pid).arg(host)
                                   : QString();
        return Result::with(Result::Status::InUse,
                            QStringLiteral("%1 dipakai program yang sedang berjalan%2")
                                .arg(QDir::toNativeSeparators(m_file), holder));
    }
    return Result::failure(
        QStringLiteral("%1 tidak dapat ditulis").arg(QDir::toNativeSeparators(m_file)));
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
