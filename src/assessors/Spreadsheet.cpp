/*
 * Picks a format reader from the file's lowercase suffix and first eight bytes, then either
 * collects the whole sheet or hands rows to a caller's sink as they are read. The reader list
 * lives in function-local statics, built once on first use. A file that no reader takes falls to a
 * catch-all that reports it is not a workbook.
 */
#include "Spreadsheet.h"

#include "sheets/CsvReader.h"
#include "sheets/OdsReader.h"
#include "sheets/SheetBuilder.h"
#include "sheets/XlsReader.h"
#include "sheets/XlsxReader.h"

#include <QFile>
#include <QFileInfo>

namespace bkd::assessors {

namespace {

// The readers, asked in this order whether a file is theirs: an OpenDocument archive before any
// other zip archive.
const SheetReader& readerOf(const FileHead& head) {
    static const OdsReader ods;
    static const XlsxReader xlsx;
    static const XlsReader xls;
    static const CsvReader csv;
    static const SheetReader* const readers[] = {&ods, &xlsx, &xls, &csv};
    for (const SheetReader* reader : readers)
        if (reader->takes(head))
            return *reader;
    static const struct None final : SheetReader {
        bool takes(const FileHead&) const override { return true; }
        ResultOf<Sheet> read(const QString&, const RowSink&, const Cancelled&) const override {
            return invalidSheet(notAWorkbook());
        }
    } none;
    return none;
}

ResultOf<Sheet> read(const QString& file, const Cancelled& cancelled, const RowSink& sink) {
    if (!QFileInfo(file).isFile())
        return invalidSheet(QStringLiteral("%1: file tidak ditemukan").arg(file));
    // When the file cannot be opened, the head carries no bytes and readers can only decide by
    // suffix.
    FileHead head{file, {}, QFileInfo(file).suffix().toLower()};
    QFile in(file);
    if (in.open(QIODevice::ReadOnly))
        head.bytes = in.read(8);
    return readerOf(head).read(file, sink, cancelled);
}

} // namespace

ResultOf<Sheet> readSpreadsheet(const QString& file, const Cancelled& cancelled) {
    return read(file, cancelled, {});
}

ResultOf<Sheet> streamSpreadsheet(const QString& file, const RowSink& sink,
                                  const Cancelled& cancelled) {
    bool stopped = false;
    // Once the caller's sink declines a row, it is not called again and every later row is
    // declined too, so the reader stops.
    const RowSink watched = [&](const QStringList& row) {
        stopped = stopped || !sink(row);
        return !stopped;
    };
    ResultOf<Sheet> sheet = read(file, cancelled, watched);
    // A stop by the sink overrides whatever the reader returned, because the sheet it built is
    // incomplete.
    if (stopped)
        return Result::with(Result::Status::Unchanged, QStringLiteral("dihentikan"));
    return sheet;
}

} // namespace bkd::assessors
