#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace bkd::assessors {

// The first worksheet of a workbook as texts: row 0 holds the column headings. Every row has
// `columns` cells, the width of the used range.
struct Sheet {
    QList<QStringList> rows;
    int columns = 0;
    // Empty for a sheet read whole. Otherwise why rows may be missing (a damaged .xls whose
    // reader stopped early or skipped records): the rows are what could be read.
    QString damage;
};

// Takes the rows of a sheet one by one (row 0 first); false stops the read.
using RowSink = std::function<bool(const QStringList& row)>;
// Asked now and then during a long read; true cancels it.
using Cancelled = std::function<bool()>;

// What the reader is told about a file before it is read.
struct FileHead {
    QString path;
    QByteArray bytes; // its first 8 bytes
    QString suffix;   // lower case, without the dot
};

// The reader of one file format. A reader hands each row to the sink when there is one (and
// then returns the sheet's width and damage without rows), or returns the rows. A file it cannot
// read is Invalid with its own reason; a cancelled read, or one the sink stopped, is Unchanged.
class SheetReader {
public:
    virtual ~SheetReader() = default;
    // Whether this reader is the one for the file.
    virtual bool takes(const FileHead& head) const = 0;
    virtual ResultOf<Sheet> read(const QString& file, const RowSink& sink,
                                 const Cancelled& cancelled) const = 0;
};

} // namespace bkd::assessors
