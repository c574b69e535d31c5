#pragma once

#include "Result.h"

#include <QByteArray>
#include <QString>
#include <ctime>
#include <filesystem>

class QFile;

namespace bkd::platform {

// What differs between the systems the program runs on, in one place.

// A path as SQLite, libzip and libxlsxwriter take it: UTF-8 on Windows (they turn it into the
// system's wide names), the file system's own bytes elsewhere.
QByteArray nativePath(const QString& path);
// A path for std::filesystem: wide on Windows.
std::filesystem::path fsPath(const QString& path);
// A path that a library opening files with the narrow C calls (fopen, _open) can open. On Windows
// those take the system's code page ("Dwi Şahin" cannot be spelled in 1252): the path in that code
// page where it can be, else by the short (8.3) name of what exists of it, which is ASCII; empty
// when neither serves. Elsewhere the file system's own bytes.
QByteArray libraryPath(const QString& path);

// Writes text to standard output or standard error whole: to a Windows console in its own wide
// characters (whatever its code page), to a file or a pipe as UTF-8.
enum class Stream { Out, Error };
void writeText(Stream stream, const QString& text);

// 8-bit text in a Windows code page (874 Thai, 1250-1258, 932/936/949/950, 10000 Mac Roman):
// through the system's own tables on Windows, ICU's elsewhere; as Windows-1252 where the code page
// is unknown.
QString decodeCodePage(int codePage, const QByteArray& bytes);

// The local time of a moment, broken down (the C library's, safe on any thread).
std::tm localTime(std::time_t moment);
// The working directory of the program on this system: C:\windata, elsewhere ~/windata.
QString standardWorkDir();
// For a command that draws but shows no window (reports to PDF): a platform that needs no display,
// where the system has none of its own (Windows always has one).
void useWindowlessPlatformUnlessSet();

// While it lives, what a library writes to standard error on its own (in English) goes nowhere:
// the program says what failed in its own words.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_saved = -1;
};

// The name this machine writes into the lock files it holds (Qt's own choice on each system).
QString machineName();

// Whether the write that just failed on this thread failed for want of room on the disk (or of
// the user's quota).
bool lastWriteWasOutOfSpace();

// Writes what the file holds through to the disk; NoSpace when the disk has no room for it.
Result syncFile(QFile& file);
// Asks the system to start writing `length` bytes of the file from `offset` to the disk without
// waiting for them, so that a later sync finds little left to do (where the system has no such
// call, nothing happens).
void startWriteback(QFile& file, qint64 offset, qint64 length);

// A copy of `source` at `target` (which must not exist), written through to the disk before this
// returns, so that it can take the place of a file by replaceFile; on failure the reason (the
// copy's, or NoSpace) and nothing at `target` that this made.
Result copyFile(const QString& source, const QString& target);

// A second name `link` for the file `existing` (same file system); fails where the file system
// has no hard links (FAT32, most USB sticks) or refuses them.
Result hardLink(const QString& existing, const QString& link);

// Replaces `target` by `source` (both in the same folder) in one step: a reader sees the old file
// or the new one, never neither, and once this returns the new one is on the disk. On Windows a
// target that another program (an indexer, a virus scanner) holds for a moment is tried again
// for a while.
Result replaceFile(const QString& source, const QString& target);


} // namespace bkd::platform
