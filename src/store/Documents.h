#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "Result.h"

namespace bkd::store {

class Database;
class Statement;

// A document slot of a row: the column of the bare file name and the column of the content.
struct DocumentSlot {
    const char* nameColumn;
    const char* contentColumn;
};

// The rows a document operation applies to: a condition written in code with its bound values.
struct RowFilter {
    const char* where;
    QList<QPair<const char*, QString>> values;
};

// Binds the filter's values to a statement whose text carries its condition.
void bindFilter(Statement& st, const RowFilter& filter);

// The name stored in the slot of the first row the filter finds; empty when there is none.
ResultOf<QString> documentName(Database& db, DocumentSlot slot, const RowFilter& filter);

// Stores the file into the slot of every row the filter finds, streaming its content. The value is
// the number of rows that received it; no row: NothingMatched. A failure (the file unreadable, a
// database error) stores nothing.
ResultOf<int> storeDocument(Database& db, DocumentSlot slot, const QString& displayName,
                            const QString& file, const RowFilter& filter);

// Inserts a new row with the given text columns and the file in the slot; the value is its rowid.
ResultOf<qint64> insertWithDocument(Database& db, const QList<QPair<const char*, QString>>& columns,
                                    DocumentSlot slot, const QString& displayName,
                                    const QString& file);

// Writes the slot's document of the first stored row, of those the filter finds, that holds one
// into `target` (replaced as a whole when complete). No such row (no row, or a name without its
// content): NothingMatched, and nothing is written.
Result fetchDocument(Database& db, DocumentSlot slot, const RowFilter& filter,
                     const QString& target);

// A file name taken from stored data, reduced to a bare name that can be joined to a folder.
// Empty, "." and ".." come back empty.
QString bareFileName(const QString& stored);

// Downloads the slot's document into `folder` under its stored name, reduced to a bare name: the
// file lands inside the chosen folder whatever the name says. Invalid without a usable name or an
// existing folder.
Result fetchDocumentInto(Database& db, DocumentSlot slot, const RowFilter& filter,
                         const QString& storedName, const QString& folder);

} // namespace bkd::store
