#pragma once

#include "sheets/CellText.h"
#include "sheets/SheetLimits.h"
#include "sheets/SheetReader.h"

namespace bkd::assessors {

// Reads .xlsx, .ods, .xls and .csv (UTF-8 or Windows-1252, comma or semicolon) without an office
// suite, each through the reader of its format. Numbers come out as the digits typed (no
// exponent, no ".0"), dates as their text. A file that is not a readable workbook is Invalid,
// with the reason; reading is bounded (rows, columns, cells and the bytes inflated from an
// archive), so a bomb is refused rather than followed. `cancelled`, when given, is asked now and
// then; a cancelled read is Unchanged.
ResultOf<Sheet> readSpreadsheet(const QString& file, const Cancelled& cancelled = {});

// The same read with each row handed to `sink` as it is read (row 0 first), not kept: the sheet
// that comes back holds its width and any damage, no rows. A sink that returns false stops the
// read (Unchanged). The rows must lie in order in the file (they do in the files that office
// programs write).
ResultOf<Sheet> streamSpreadsheet(const QString& file, const RowSink& sink,
                                  const Cancelled& cancelled = {});

} // namespace bkd::assessors
