#include "Scratch.h"

#include "RunLock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace bkd::dossier {

namespace {
const QString kPrefix = QStringLiteral("bkd-scratch-");
const QString kLockName = QStringLiteral("scratch.lock");
} // namespace

ScratchFolder::ScratchFolder() : m_dir(QDir::tempPath() + QLatin1Char('/') + kPrefix + "XXXXXX") {
    if (!m_dir.isValid())
        return;
    m_lock = std::make_unique<RunLock>(m_dir.filePath(kLockName));
    (void)m_lock->acquire();
}

ScratchFolder::~ScratchFolder() {
    m_lock.reset(); // released before the folder goes
}

int ScratchFolder::removeStale(const QString& parent) {
    const QDir dir(parent.isEmpty() ? QDir::tempPath() : parent);
    int removed = 0;
    for (const QFileInfo& entry :
         dir.entryInfoList({kPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isSymLink())
            continue;
        const QString lockFile = entry.absoluteFilePath() + QLatin1Char('/') + kLockName;
        if (!QFileInfo::exists(lockFile)) {
            // Made a moment ago and not locked yet, or left by a run that never locked it.
            if (entry.lastModified().secsTo(QDateTime::currentDateTime()) < 60)
                continue;
        } else {
            RunLock lock(lockFile);
            if (!lock.acquire())
                continue; // its run goes on
        }
        if (QDir(entry.absoluteFilePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace bkd::dossier
