#pragma once

#include "store/Result.h"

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

// Reads .xlsx, .ods, .xls and .csv (UTF-8 or Windows-1252, comma or semicolon) without an office
// suite. Numbers come out as the digits typed (no exponent, no ".0"), dates as their text. A file
// that is not a readable workbook is Invalid, with the reason; reading is bounded (rows, columns,
// cells and the bytes inflated from an archive), so a bomb is refused rather than followed.
// `cancelled`, when given, is asked now and then; a cancelled read is Unchanged.
ResultOf<Sheet> readSpreadsheet(const QString& file, const std::function<bool()>& cancelled = {});

// The same read with each row handed to `sink` as it is read (row 0 first), not kept: the sheet
// that comes back holds its width and any damage, no rows. A sink that returns false stops the
// read (Unchanged). The rows must lie in order in the file (they do in the files that office
// programs write).
using RowSink = std::function<bool(const QStringList& row)>;
ResultOf<Sheet> streamSpreadsheet(const QString& file, const RowSink& sink,
                                  const std::function<bool()>& cancelled = {});

// The digits of a number as a spreadsheet writes it ("1.2345E+14", "12.50", "7.0"), written out:
// "123450000000000", "12.5", "7".
QString numberText(const QString& raw);

// Whether a number format, built in (by its number) or written out (its code), shows a date or a
// time.
bool isDateFormat(int id, const QString& code);

// A serial day number as the date it stands for ("2020-05-17", with the time of day when it has
// one), counted as spreadsheet programs do from 1899-12-30 or, in the 1904 system, from
// 1904-01-01. A number no date can stand for comes back as a number.
QString serialDate(double serial, bool from1904 = false);

// Why a sheet whose text passes kMaxSheetText is refused.
QString tooMuchSheetText();

// Limits of what a register sheet may hold.
inline constexpr int kMaxRows = 1'000'000;
inline constexpr int kMaxColumns = 256;
inline constexpr qint64 kMaxInflated = 512LL << 20;
// Rows times columns of the used range (a register of 25,000 assessors needs 175,000).
inline constexpr qint64 kMaxCells = 4'000'000;
// The text of one cell, as spreadsheet programs bound it.
inline constexpr qsizetype kMaxCellText = 32'767;
// All the text of a sheet (shared strings and cells): a register holds a few hundred characters
// per assessor, so this is room for 100,000 of them and far less than fills a disk.
inline constexpr qint64 kMaxSheetText = 32LL << 20;

} // namespace bkd::assessors
