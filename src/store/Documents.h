#pragma once

#include <QList>
#include <QPair>
#include <QString>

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

// Stores the file into the slot of every row the filter finds, streaming its content. Returns the
// number of rows that received it; 0 when no row matched, -1 on failure (the file unreadable, a
// database error). A failure stores nothing.
int storeDocument(Database& db, DocumentSlot slot, const QString& displayName, const QString& file,
                  const RowFilter& filter);

// Inserts a new row with the given text columns and the file in the slot; returns its rowid or -1.
qint64 insertWithDocument(Database& db, const QList<QPair<const char*, QString>>& columns,
                          DocumentSlot slot, const QString& displayName, const QString& file);

// Writes the slot's content of the first row the filter finds into `target` (replaced as a whole
// when complete). A row with an empty slot writes an empty file. False when no row matched.
bool fetchDocument(Database& db, DocumentSlot slot, const RowFilter& filter, const QString& target);

} // namespace bkd::store
