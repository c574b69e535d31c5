#pragma once

#include "SheetReader.h"

// What the readers of every format share: the cells gathered into rows within the sheet's
// bounds, and the reasons they give.
namespace bkd::assessors {

// An unreadable file, with why.
Result invalidSheet(const QString& why);
// The reason for a file that is no workbook of the format it claims.
QString notAWorkbook();
// The reason for a cell longer than kMaxCellText.
QString cellTooLong();
// The reason for a sheet read to its end whose workbook says it has none.
QString noWorksheet();

// Adds to a text being read, within the bound of one cell; false beyond it.
bool appendBounded(QString& text, QStringView more);

// Collects cells by position and trims the sheet to its used range. The text of a cell and of
// the whole sheet is bounded: a small file that repeats one long text everywhere is refused.
// With a sink, each row is handed over once a later one begins (blank rows between included)
// and not kept: the rows must then come in order.
class SheetBuilder {
public:
    explicit SheetBuilder(const RowSink& sink = {}) : m_sink(sink) {}

    // Puts a cell in place; Invalid with why when it passes a bound, comes out of order or the
    // sink said to stop.
    Result set(qint64 row, qint64 column, const QString& text);

    // The sink said to stop.
    bool stopped() const { return m_stopped; }

    // The sheet: its rows, or with a sink its width alone (the last row handed over now). Rows
    // are made as wide as the sheet unless `padded` is off (rows handed on one by one, where a
    // missing cell reads as empty: a sheet one cell wide at its far end would otherwise cost
    // every row its full width).
    Sheet take(bool padded = true);

private:
    // Hands over the pending row and the blank ones up to `row`, which becomes the pending one.
    Result handOverBefore(qint64 row);

    RowSink m_sink;
    QList<QStringList> m_rows; // with a sink, the pending row only
    qint64 m_pending = -1;
    bool m_stopped = false;
    qint64 m_columns = 0;
    qint64 m_text = 0;
};

} // namespace bkd::assessors
