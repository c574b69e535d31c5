#pragma once

#include <QtGlobal>

class QIODevice;

namespace bkd::store {

class Database;

// Documents are streamed through SQLite's incremental blob I/O so that memory does not grow with
// their size. The row must already hold a blob of the right size (zeroblob(n)) in that column.
bool writeBlob(Database& db, const char* table, const char* column, qint64 rowid, QIODevice& in,
               qint64 size);
// Writes the whole blob into the device; an empty or NULL column writes nothing.
bool readBlob(Database& db, const char* table, const char* column, qint64 rowid, QIODevice& out);

} // namespace bkd::store
