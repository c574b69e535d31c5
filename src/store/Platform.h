#pragma once

#include "Result.h"

#include <QByteArray>
#include <QString>
#include <filesystem>

class QFile;

namespace bkd::platform {

// What differs between the systems the program runs on, in one place.

// A path as SQLite, libzip and libxlsxwriter take it: UTF-8 on Windows (they turn it into the
// system's wide names), the file system's own bytes elsewhere.
QByteArray nativePath(const QString& path);
// A path for std::filesystem: wide on Windows.
std::filesystem::path fsPath(const QString& path);
// A path that a library opening files with the narrow C calls (fopen) can open: the path itself
// where it can be spelled in the system's code page, else empty (the caller copies the file).
QByteArray narrowPath(const QString& path);

// Writes what the file holds through to the disk.
bool syncFile(QFile& file);

// Replaces `target` by `source` (both in the same folder) in one step: a reader sees the old file
// or the new one, never neither, and once this returns the new one is on the disk. On Windows a
// target that another program (an indexer, a virus scanner) holds for a moment is tried again
// for a while.
Result replaceFile(const QString& source, const QString& target);

// True while a process of that id runs on this machine.
bool processRuns(qint64 pid);

} // namespace bkd::platform
