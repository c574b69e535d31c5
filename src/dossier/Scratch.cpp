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

ScratchFolder::ScratchFolder()
    : ScratchFolder(QDir::tempPath() + QLatin1Char('/') + kPrefix + QStringLiteral("XXXXXX")) {}

ScratchFolder::ScratchFolder(const QString& pathTemplate) : m_dir(pathTemplate) {
    if (!m_dir.isValid())
        return;
    m_lock = std::make_unique<RunLock>(m_dir.filePath(kLockName));
    (void)m_lock->acquire();
}

ScratchFolder::~ScratchFolder() {
    m_lock.reset(); // released before the folder goes
}

int ScratchFolder::removeStale(const QString& parent, const QString& prefix) {
    const QDir dir(parent.isEmpty() ? QDir::tempPath() : parent);
    const QString start = prefix.isEmpty() ? kPrefix : prefix;
    int removed = 0;
    // Filtered by hand: a name filter is a regular expression, which a thread beside the window
    // thread must not use (its per-thread state fails at the thread's end under Wine).
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!entry.fileName().startsWith(start) || entry.isSymLink())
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
