#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace bkd::assessors::xls {

// One cell of an Excel 97-2003 worksheet as the file holds it: a text, or a number with whether
// its format shows a date or a time.
struct Cell {
    quint32 row = 0;
    quint16 column = 0;
    enum class Kind { Text, Number, Boolean } kind = Kind::Text;
    QString text;
    double number = 0; // a number's value; 1 or 0 for a boolean
    bool dateFormat = false;
    bool dates1904 = false; // its serial day counts from 1904-01-01 rather than 1899-12-30
};

// What was read besides the cells.
struct Outcome {
    // Cells may be missing: a record runs past its stream or its own end, a text points
    // nowhere, the worksheet has no end.
    bool damaged = false;
    // Rows the worksheet says it spans (its used range), 0 when it does not say.
    quint32 declaredRows = 0;
};

// Reads the first worksheet of a workbook written by Excel 97 and later (BIFF8, also Excel 5/95's
// BIFF5) inside its compound file, and hands its cells to `cell` in the order the file holds them;
// `cell` returns false to stop. Texts of any length are read across the records that continue
// them. Everything is bounded by the file: a count or an offset the file cannot hold is damage,
// never an allocation or a read past its end. Invalid with the reason when no worksheet can be
// found; Unchanged when `cell` stopped the read.
ResultOf<Outcome> readFirstWorksheet(const QByteArray& file,
                                     const std::function<bool(const Cell&)>& cell);

} // namespace bkd::assessors::xls
