/*
 * Gathers the calls that differ between Windows and other systems behind one set of functions,
 * each picking its branch at compile time. The path helpers turn a QString into the form a given
 * consumer opens. The text helpers write to the console and decode code-page bytes. The file
 * helpers flush, copy, link and replace files, reporting through Result with NoSpace kept apart
 * from other failures. copyFile and replaceFile are meant to be used in that order: the first
 * leaves a copy already on the disk, which the second then puts in place of the target.
 */
#include "Platform.h"
#include "Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QSysInfo>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace bkd::platform {

QByteArray nativePath(const QString& path) {
#ifdef Q_OS_WIN
    return path.toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

std::filesystem::path fsPath(const QString& path) {
#ifdef Q_OS_WIN
    // Built from wide characters so that names outside the code page survive; elsewhere it is
    // built from the file system's own encoding of the name.
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

#ifdef Q_OS_WIN
namespace {
// The text in the system's code page, empty where a character has no place in it.
QByteArray inCodePage(const std::wstring& text) {
    // With UTF-8 as the code page every character has a spelling, so nothing can be lost and no
    // size query or loss check is needed.
    if (GetACP() == CP_UTF8)
        return QString::fromStdWString(text).toUtf8();
    // WC_NO_BEST_FIT_CHARS stops Windows from substituting a look-alike character, so a character
    // with no exact spelling sets lossy instead of yielding a wrong name that could open another
    // file; this first call only measures the size.
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(),
                                         int(text.size()), nullptr, 0, nullptr, &lossy);
    if (size <= 0 || lossy)
        return {};
    QByteArray out(size, '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), int(text.size()), out.data(),
                        size, nullptr, &lossy);
    // The filling call reports loss again, and it is checked so that a partly spelled name is
    // never returned.
    return lossy ? QByteArray() : out;
}

// The size query counts the terminating null; a path that does not exist or has no short name
// gives 0 and so an empty result.
std::wstring shortName(const std::wstring& existing) {
    const DWORD size = GetShortPathNameW(existing.c_str(), nullptr, 0);
    if (size == 0)
        return {};
    std::wstring out(size, L'\0');
    const DWORD written = GetShortPathNameW(existing.c_str(), out.data(), size);
    // A count not below the buffer size means the name grew between the two calls, and the result
    // is dropped rather than truncated; on success the count excludes the null, which the resize
    // removes.
    if (written == 0 || written >= size)
        return {};
    out.resize(written);
    return out;
}
} // namespace
#endif

QByteArray libraryPath(const QString& path) {
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    const QString full = QDir::toNativeSeparators(info.absoluteFilePath());
    // First choice is the full path spelled in the code page, so a path of plain ASCII letters
    // normally returns here unchanged.
    if (QByteArray spelled = inCodePage(full.toStdWString()); !spelled.isEmpty())
        return spelled;
    // What exists goes by its short name; a file about to be made keeps its own name after it.
    if (info.exists())
        return inCodePage(shortName(full.toStdWString()));
    // For a file not yet created only its folder has a short name; the file's own name is appended
    // and must itself fit the code page, or inCodePage gives empty.
    const std::wstring folder =
        shortName(QDir::toNativeSeparators(info.absolutePath()).toStdWString());
    if (folder.empty())
        return {};
    return inCodePage(folder + L"\\" + info.fileName().toStdWString());
#else
    return QFile::encodeName(path);
#endif
}

void writeText(Stream stream, const QString& text) {
    // The matching C stream is used both for the flush before console output and for the
    // non-console branch.
    FILE* file = stream == Stream::Out ? stdout : stderr;
#ifdef Q_OS_WIN
    const HANDLE handle = GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, so a stream redirected to a file or a pipe
    // falls through to the UTF-8 branch.
    if (handle != INVALID_HANDLE_VALUE && handle && GetConsoleMode(handle, &mode)) {
        std::fflush(file); // what went out before through the C library stays before
        const std::wstring wide = text.toStdWString();
        DWORD written = 0;
        // WriteConsoleW may write fewer characters than asked; the loop resumes after the written
        // part and stops on an error or a zero count, so it cannot spin forever.
        for (size_t at = 0; at < wide.size(); at += written)
            if (!WriteConsoleW(handle, wide.data() + at, DWORD(wide.size() - at), &written,
                               nullptr) ||
                written == 0)
                break;
        return;
    }
#endif
    const QByteArray bytes = text.toUtf8();
    // Flushed at once so that this text keeps its place among writes made through other routes.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
    std::fflush(file);
}

QString decodeCodePage(int codePage, const QByteArray& bytes) {
    // Empty input gives an empty string at once, so no decoder sees zero bytes.
    if (bytes.isEmpty())
        return {};
#ifdef Q_OS_WIN
    // A workbook names Mac Roman 32768 too, a number Windows knows no code page by.
    const UINT windowsCodePage = codePage == 32768 ? 10000 : UINT(codePage);
    // MB_ERR_INVALID_CHARS makes any invalid byte fail the whole conversion with size 0, which
    // then falls to the stored-text decoding at the end instead of producing replacement
    // characters; the first call measures, the second fills.
    const int size = MultiByteToWideChar(windowsCodePage, MB_ERR_INVALID_CHARS, bytes.constData(),
                                         int(bytes.size()), nullptr, 0);
    if (size > 0) {
        std::wstring wide(size_t(size), L'\0');
        MultiByteToWideChar(windowsCodePage, MB_ERR_INVALID_CHARS, bytes.constData(),
                            int(bytes.size()), wide.data(), size);
        return QString::fromStdWString(wide);
    }
#else
    QByteArray name;
    // Maps the number to a name QStringDecoder knows, e.g. 1251 becomes windows-1251; any number
    // not listed leaves the name empty and goes straight to the fallback.
    if (codePage == 874 || (codePage >= 1250 && codePage <= 1258) || codePage == 949)
        name = "windows-" + QByteArray::number(codePage);
    else if (codePage == 932)
        name = "Shift_JIS";
    else if (codePage == 936)
        name = "GBK";
    else if (codePage == 950)
        name = "Big5";
    else if (codePage == 10000 || codePage == 32768)
        name = "macintosh";
    if (!name.isEmpty()) {
        // Stateless, so each call decodes the bytes on their own; an encoding the installed
        // converters lack gives an invalid decoder, and a decode with errors is discarded, both
        // ending at the fallback.
        QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
        if (decoder.isValid()) {
            QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
#endif
    return store::decodeStoredText(bytes.constData(), int(bytes.size()));
}

std::tm localTime(std::time_t moment) {
    std::tm out{};
#ifdef Q_OS_WIN
    // localtime_s and localtime_r take their arguments in opposite order; both fill the caller's
    // own structure instead of a shared static one.
    localtime_s(&out, &moment);
#else
    localtime_r(&moment, &out);
#endif
    return out;
}

QString standardWorkDir() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:/windata");
#else
    return QDir::homePath() + QStringLiteral("/windata");
#endif
}

void useWindowlessPlatformUnlessSet() {
#ifndef Q_OS_WIN
    // A value the user already set is kept; Qt reads this variable when the GUI application object
    // is created, so the call must come before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

QuietStandardError::QuietStandardError() {
    // Flushed first so that text already buffered for the real standard error reaches it and not
    // the null device.
    std::fflush(stderr);
#ifdef Q_OS_WIN
    m_saved = _dup(2);
    const int nowhere = _open("NUL", _O_WRONLY);
    // Descriptor 2 is redirected only when the original could be saved, so the destructor can undo
    // the redirection.
    if (m_saved >= 0 && nowhere >= 0)
        _dup2(nowhere, 2);
    if (nowhere >= 0)
        _close(nowhere);
#else
    m_saved = ::dup(2);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    if (m_saved >= 0 && nowhere >= 0)
        ::dup2(nowhere, 2);
    if (nowhere >= 0)
        ::close(nowhere);
#endif
}

QuietStandardError::~QuietStandardError() {
    // Flushed before restoring so that what was buffered during the quiet span goes to the null
    // device rather than appearing afterwards.
    std::fflush(stderr);
    // A failed dup in the constructor means nothing was redirected, so there is nothing to
    // restore.
    if (m_saved < 0)
        return;
#ifdef Q_OS_WIN
    _dup2(m_saved, 2);
    _close(m_saved);
#else
    ::dup2(m_saved, 2);
    ::close(m_saved);
#endif
}

QString machineName() {
#ifdef Q_OS_WIN
    return qEnvironmentVariable("COMPUTERNAME"); // as QLockFile names it, without a name lookup
#else
    return QSysInfo::machineHostName();
#endif
}

bool lastWriteWasOutOfSpace() {
#ifdef Q_OS_WIN
    const DWORD error = GetLastError();
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
#else
    return errno == ENOSPC || errno == EDQUOT;
#endif
}

Result syncFile(QFile& file) {
    // Want of space gives NoSpace with a fixed message; any other failure names the file in native
    // separators, followed by the reason.
    const auto failed = [&](const QString& why, bool outOfSpace) {
        return outOfSpace
                   ? Result::with(Result::Status::NoSpace, QStringLiteral("ruang disk tidak cukup"))
                   : Result::failure(QStringLiteral("%1: %2").arg(
                         QDir::toNativeSeparators(file.fileName()), why));
    };
    // Qt's own buffer goes to the system first; the space check reads the error state right after
    // the failure, before another call can overwrite it.
    if (!file.flush()) {
        const bool full = lastWriteWasOutOfSpace();
        return failed(file.errorString(), full);
    }
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    // FlushFileBuffers writes the system's cache of the file to the device and needs the Windows
    // handle behind Qt's descriptor.
    if (handle == INVALID_HANDLE_VALUE || !FlushFileBuffers(handle)) {
        const bool full = lastWriteWasOutOfSpace();
        const DWORD error = GetLastError();
        return failed(
            QStringLiteral("tidak dapat ditulis ke disk (kode kesalahan Windows %1)").arg(error),
            full);
    }
#else
    // errno is saved at once so that strerror and the space test both see the value left by
    // fsync's failure.
    if (::fsync(file.handle()) != 0) {
        const int error = errno;
        return failed(QString::fromLocal8Bit(std::strerror(error)),
                      error == ENOSPC || error == EDQUOT);
    }
#endif
    return Result::success();
}

void startWriteback(QFile& file, qint64 offset, qint64 length) {
#ifdef Q_OS_LINUX
    // Qt's buffered bytes are flushed first so that the requested range holds them; the result is
    // ignored, since this only starts writing early and a later syncFile does the real work.
    if (file.flush())
        ::sync_file_range(file.handle(), offset, length, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(file);
    Q_UNUSED(offset);
    Q_UNUSED(length);
#endif
}

Result copyFile(const QString& source, const QString& target) {
    QFile from(source);
    // QFile::copy does not overwrite an existing file, so target must be absent.
    if (!from.copy(target)) {
        const bool full = lastWriteWasOutOfSpace();
        return full ? Result::with(Result::Status::NoSpace, QStringLiteral("ruang disk tidak cukup"))
                    : Result::failure(from.errorString());
    }
    QFile copy(target);
    // A read-only file's copy is read-only too, and a file is written through on Windows only by
    // a handle that may write.
    copy.setPermissions(copy.permissions() | QFile::WriteOwner);
    // Reopened read-write because the sync needs a handle that may write; a failure to open or to
    // sync removes the copy, so no half-written file stays at target.
    Result synced = copy.open(QIODevice::ReadWrite) ? syncFile(copy)
                                                    : Result::failure(copy.errorString());
    copy.close();
    if (!synced)
        QFile::remove(target);
    return synced;
}

Result hardLink(const QString& existing, const QString& link) {
#ifdef Q_OS_WIN
    // Absolute paths with backslashes for the wide API; CreateHardLinkW takes the new name first
    // and the existing file second.
    const std::wstring from = QFileInfo(existing).absoluteFilePath().replace('/', '\\').toStdWString();
    const std::wstring to = QFileInfo(link).absoluteFilePath().replace('/', '\\').toStdWString();
    if (CreateHardLinkW(to.c_str(), from.c_str(), nullptr))
        return Result::success();
    return Result::failure(QStringLiteral("%1: tautan tidak dapat dibuat (kode kesalahan Windows %2)")
                               .arg(QDir::toNativeSeparators(link))
                               .arg(GetLastError()));
#else
    std::error_code ec;
    // std::filesystem takes the existing file first; the error_code overload reports failure
    // without throwing.
    std::filesystem::create_hard_link(fsPath(existing), fsPath(link), ec);
    if (ec)
        return Result::failure(
            QStringLiteral("%1: %2").arg(link, QString::fromStdString(ec.message())));
    return Result::success();
#endif
}

Result replaceFile(const QString& source, const QString& target) {
#ifdef Q_OS_WIN
    const std::wstring from = QFileInfo(source).absoluteFilePath().replace('/', '\\').toStdWString();
    const std::wstring to = QFileInfo(target).absoluteFilePath().replace('/', '\\').toStdWString();
    DWORD error = 0;
    // Up to 40 attempts 50 ms apart, about two seconds in all, retried only for access, sharing
    // and lock errors; any other error stops at once. MOVEFILE_WRITE_THROUGH makes a successful
    // call return only after the move is on the disk.
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Result::success();
        error = GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION &&
            error != ERROR_LOCK_VIOLATION)
            break;
        QThread::msleep(50); // held by another program for a moment
    }
    return Result::failure(
        QStringLiteral("%1 tidak dapat diganti (kode kesalahan Windows %2)").arg(target).arg(error));
#else
    std::error_code ec;
    // rename replaces an existing target in one step on POSIX systems.
    std::filesystem::rename(fsPath(source), fsPath(target), ec);
    if (ec)
        return Result::failure(
            QStringLiteral("%1: %2").arg(target, QString::fromStdString(ec.message())));
    // The folder itself is synced so that the new directory entry is durable; if the folder cannot
    // be opened, the rename still counts as done.
    const int fd = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return Result::success();
#endif
}

} // namespace bkd::platform
