#pragma once

#include "Result.h"

#include <QtGlobal>

class QIODevice;

namespace bkd::store {

class Database;

// Documents are streamed through SQLite's incremental blob I/O: the file is never read whole, and
// reading a document back takes no more memory than one chunk. Writing the row that receives it is
// another matter: SQLite builds a record in memory, and keeps the zeros of zeroblob(n) virtual only
// when every column after it is empty; a dossier row always has values after its document slots
// (NIDN, year, semester), so storing a document there costs about twice its size for a moment.
// The row must already hold a blob of the right size (zeroblob(n)) in that column.
Result writeBlob(Database& db, const char* table, const char* column, qint64 rowid, QIODevice& in,
               qint64 size);
// Writes the whole blob into the device; an empty or NULL column writes nothing.
Result readBlob(Database& db, const char* table, const char* column, qint64 rowid, QIODevice& out);

} // namespace bkd::store
