#pragma once

#include "store/Result.h"

#include <QString>

class QFile;

namespace bkd::dossier {

// What differs between the systems the program runs on, in one place.

// Writes what the file holds through to the disk.
bool syncFile(QFile& file);

// Replaces `target` by `source` (both in the same folder) in one step: a reader sees the old file
// or the new one, never neither, and once this returns the new one is on the disk.
Result replaceFile(const QString& source, const QString& target);

// True while a process of that id runs on this machine.
bool processRuns(qint64 pid);

} // namespace bkd::dossier
