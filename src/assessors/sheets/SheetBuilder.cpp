/*
 * Gathers the cells that a format reader finds into rows while enforcing the bounds in
 * SheetLimits.h, and supplies the reasons those readers report. `set` checks each cell against the
 * bounds and either stores it by position or, with a sink, keeps only the pending row and hands
 * earlier rows to the sink through `handOverBefore`. `take` then moves the rows out or, with a
 * sink, flushes the last pending row. With a sink, rows must arrive in ascending order.
 */
#include "SheetBuilder.h"

#include "SheetLimits.h"

namespace bkd::assessors {

Result invalidSheet(const QString& why) {
    return Result::with(Result::Status::Invalid, why);
}

QString notAWorkbook() {
    return QStringLiteral("bukan file spreadsheet yang dapat dibaca");
}

QString cellTooLong() {
    return QStringLiteral("sel berisi lebih dari 32.767 karakter");
}

QString noWorksheet() {
    return QStringLiteral("buku kerja tanpa lembar kerja");
}

QString tooMuchSheetText() {
    return QStringLiteral("isi lembar kerja terlalu besar untuk daftar asesor (lebih dari %1 juta "
                          "karakter)")
        .arg(kMaxSheetText >> 20);
}

bool appendBounded(QString& text, QStringView more) {
    if (text.size() + more.size() > kMaxCellText)
        return false;
    text += more;
    return true;
}

Result SheetBuilder::set(qint64 row, qint64 column, const QString& text) {
    // An empty cell is neither stored nor counted, so it cannot widen the sheet or its text total.
    if (text.isEmpty())
        return Result::success();
    if (text.size() > kMaxCellText)
        return invalidSheet(cellTooLong());
    // Counted each time a cell is set, including when the same cell is set again.
    m_text += text.size();
    if (m_text > kMaxSheetText)
        return invalidSheet(tooMuchSheetText());
    // The height the sheet would reach: with a sink, one past the pending row (e.g. pending 9, row
    // 9, width 5 gives 10 × 5 = 50 cells against kMaxCells); otherwise the rows stored so far.
    const qint64 rows = std::max<qint64>(m_sink ? m_pending + 1 : m_rows.size(), row + 1);
    const qint64 columns = std::max<qint64>(m_columns, column + 1);
    if (row >= kMaxRows || column >= kMaxColumns || rows * columns > kMaxCells)
        return invalidSheet(QStringLiteral("lembar kerja terlalu besar (lebih dari %1 baris, %2 "
                                           "kolom atau %3 sel)")
                                .arg(kMaxRows)
                                .arg(kMaxColumns)
                                .arg(kMaxCells));
    if (m_sink && row != m_pending)
        if (Result r = handOverBefore(row); !r)
            return r;
    // With a sink, m_rows holds only the pending row, at index 0.
    const qint64 at = m_sink ? 0 : row;
    while (m_rows.size() <= at)
        m_rows.append(QStringList());
    QStringList& cells = m_rows[at];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    m_columns = std::max<qint64>(m_columns, column + 1);
    return Result::success();
}

Sheet SheetBuilder::take(bool padded) {
    Sheet sheet;
    sheet.columns = int(m_columns);
    if (m_sink) {
        // A negative m_pending means no cell was ever set, so there is nothing to hand over.
        if (m_pending >= 0)
            (void)handOverBefore(m_pending + 1); // a sink that stops here has all it wanted
        return sheet;
    }
    for (QStringList& row : m_rows) {
        while (padded && row.size() < m_columns)
            row.append(QString());
        sheet.rows.append(std::move(row));
    }
    return sheet;
}

Result SheetBuilder::handOverBefore(qint64 row) {
    // A row before the pending one has already been handed over and cannot be reopened.
    if (row < m_pending)
        return invalidSheet(QStringLiteral("baris lembar kerja tidak berurutan"));
    // On the first call m_pending is -1, so rows 0 up to `row` go out as blank rows; e.g. a first
    // cell in row 3 hands over three empty rows.
    for (qint64 r = std::max<qint64>(m_pending, 0); r < row; ++r) {
        const QStringList cells =
            r == m_pending && !m_rows.isEmpty() ? m_rows.takeFirst() : QStringList();
        if (!m_sink(cells)) {
            m_stopped = true;
            // The stop is recorded so `stopped()` can tell a sink's stop apart from a refused
            // file.
            return Result::with(Result::Status::Unchanged, QStringLiteral("dihentikan"));
        }
    }
    m_rows.clear();
    m_pending = row;
    return Result::success();
}

} // namespace bkd::assessors
