/*
 * Durability, atomic replacement and process checks, done with POSIX calls on Unix; on other
 * systems the folder and file syncs are skipped and every process id counts as running.
 */
#include "Platform.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace bkd::dossier {

namespace {
// Syncs the folder itself so that a rename in it survives a crash; a folder that cannot be opened
// is skipped without notice.
void syncFolder(const QString& folder) {
#ifdef Q_OS_UNIX
    int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}
} // namespace

bool syncFile(QFile& file) {
    // The flush moves Qt's buffer to the system, and fsync then moves the data to the disk.
    if (!file.flush())
        return false;
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return true;
#endif
}

Result replaceFile(const QString& source, const QString& target) {
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(source).toStdString()),
                            std::filesystem::path(QFile::encodeName(target).toStdString()), ec);
    if (ec)
        return Result::failure(QStringLiteral("%1: %2").arg(target, QString::fromStdString(ec.message())));
    syncFolder(QFileInfo(target).absolutePath());
    return Result::success();
}

bool processRuns(qint64 pid) {
#ifdef Q_OS_UNIX
    // Signal 0 only tests whether the process exists; EPERM means that it exists but belongs to
    // another user. An id of 0 or less counts as not running.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
#else
    Q_UNUSED(pid);
    return true;
#endif
}

} // namespace bkd::dossier
