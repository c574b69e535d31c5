/*
 * Reads the first worksheet of a compound-file workbook through `xls::readFirstWorksheet` and
 * turns each typed cell into text in a SheetBuilder. All cells are gathered before any row reaches
 * the sink. A damaged read is kept, with a note comparing the rows that hold text against the rows
 * the worksheet declares. A cancelled read and a read the sink stops are both Unchanged. A cell
 * beyond the sheet's bounds is Invalid with the builder's reason.
 */
#include "XlsReader.h"

#include "CellText.h"
#include "SheetBuilder.h"
#include "SheetLimits.h"
#include "XlsWorkbook.h"

#include <QFile>
#include <QFileInfo>

namespace bkd::assessors {

bool XlsReader::takes(const FileHead& head) const {
    // The eight-byte signature of the compound file that holds the workbook stream.
    return head.bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

ResultOf<Sheet> XlsReader::read(const QString& file, const RowSink& sink,
                                const Cancelled& cancelled) const {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return invalidSheet(QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), in.errorString()));
    // Checked before `readAll`, so an oversized file is never loaded into memory.
    if (in.size() > kMaxInflated)
        return invalidSheet(QStringLiteral("file terlalu besar untuk sebuah daftar"));
    const QByteArray bytes = in.readAll();
    // The cells are gathered whole (a worksheet of this format holds at most 65,536 rows), so
    // that the rows lost to damage can be counted before any of them is handed on.
    SheetBuilder builder;
    Result refused = Result::success();
    bool wasCancelled = false;
    qint64 cells = 0;
    const ResultOf<xls::Outcome> read = xls::readFirstWorksheet(bytes, [&](const xls::Cell& c) {
        // Polled once per 4096 cells; the count only advances when there is a callback to ask.
        if (cancelled && ++cells % 4096 == 0 && cancelled()) {
            wasCancelled = true;
            return false;
        }
        QString text;
        switch (c.kind) {
        case xls::Cell::Kind::Text:
            text = c.text;
            break;
        case xls::Cell::Kind::Number:
            // A number whose cell format shows a date becomes a date, using the workbook's 1900 or
            // 1904 date base.
            text = c.dateFormat ? serialDate(c.number, c.dates1904) : doubleText(c.number);
            break;
        case xls::Cell::Kind::Boolean:
            text = c.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        }
        refused = builder.set(c.row, c.column, text);
        // Returning false stops the worksheet reader, which then reports Unchanged.
        return refused.ok();
    });
    // Checked before `refused` and `read`, so a cancelled read is reported as cancelled and not as
    // the stop it caused.
    if (wasCancelled)
        return Result::with(Result::Status::Unchanged, QStringLiteral("dibatalkan"));
    // Checked before `read`, whose failure is then only the stop that `refused` caused, so the
    // builder's reason is the one reported.
    if (!refused)
        return refused;
    if (!read)
        return Result(read);
    // Handed on row by row, a row keeps the cells it has.
    Sheet sheet = builder.take(!sink);
    if (read.value().damaged) {
        // The rows that hold something, against those the worksheet says it spans.
        const qsizetype filled = std::count_if(sheet.rows.cbegin(), sheet.rows.cend(),
                                               [](const QStringList& row) {
                                                   return std::any_of(row.cbegin(), row.cend(),
                                                                      [](const QString& t) {
                                                                          return !t.isEmpty();
                                                                      });
                                               });
        const quint32 declared = read.value().declaredRows;
        // For example, 120 declared rows with 100 filled gives "hanya 100 dari 120"; when the
        // filled rows reach the declared count, only the count read is given.
        sheet.damage = declared > filled
                           ? QStringLiteral("file .xls rusak: hanya %1 dari %2 baris yang terbaca")
                                 .arg(filled)
                                 .arg(declared)
                           : QStringLiteral("file .xls rusak: sebagian isinya tidak terbaca "
                                            "(%1 baris terbaca)")
                                 .arg(filled);
    }
    // Rows go to the sink only now, after the damage is known. They are then cleared, so the sheet
    // returns only its width and damage.
    if (sink) {
        for (const QStringList& row : std::as_const(sheet.rows))
            if (!sink(row))
                return Result::with(Result::Status::Unchanged, QStringLiteral("dihentikan"));
        sheet.rows.clear();
    }
    return sheet;
}

} // namespace bkd::assessors
