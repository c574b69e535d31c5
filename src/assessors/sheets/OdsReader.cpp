/*
 * Reads the first table of an OpenDocument spreadsheet by streaming content.xml through an XML
 * callback. The callback keeps the row, the column, the repeat counts and the current cell's text
 * in captured locals. Cell values are gathered per row and handed to a SheetBuilder only when the
 * row closes, once for each repeat of that row. Any bound passed inside the callback is recorded
 * in refused and stops the parse. The outcome then reports refused instead of the parser's own
 * failure.
 */
#include "OdsReader.h"

#include "CellText.h"
#include "SheetBuilder.h"
#include "SheetLimits.h"
#include "XmlArchive.h"

namespace bkd::assessors {

namespace {
// A repeat count as a number of rows or columns: at least one, and at most one past `bound`, which
// is already too many for a cell to stand there; the positions they add up to then stay far from
// overflowing, whatever number a file says.
qint64 repeats(const XmlToken& xml, QLatin1StringView attribute, qint64 bound) {
    // A missing or unreadable attribute reads as 0 and so counts as one.
    return std::clamp<qint64>(xml.attribute(attribute).toLongLong(), 1, bound + 1);
}
} // namespace

bool OdsReader::takes(const FileHead& head) const {
    // A zip archive starts with PK, so anything else is not this reader's.
    if (!head.bytes.startsWith("PK"))
        return false;
    if (head.suffix == QLatin1String("ods"))
        return true;
    // An OpenDocument archive under another name: its content without the parts list of an
    // Office Open XML one.
    XmlArchive archive;
    return archive.open(head.path) && archive.member(QStringLiteral("content.xml")) &&
           !archive.member(QStringLiteral("[Content_Types].xml"));
}

ResultOf<Sheet> OdsReader::read(const QString& file, const RowSink& sink,
                                const Cancelled& cancelled) const {
    XmlArchive archive;
    if (Result r = archive.open(file); !r)
        return r;
    const ResultOf<qint64> content = archive.member(QStringLiteral("content.xml"));
    if (!content)
        return invalidSheet(notAWorkbook());
    SheetBuilder builder(sink);
    Result refused = Result::success(); // a bound passed, said better than by the parser
    int tables = 0;
    bool inFirst = false;
    qint64 row = 0, column = 0, rowRepeat = 1, cellRepeat = 1;
    int paragraphs = 0, depth = 0;
    int inNote = 0; // within a cell's comment, which is no part of its value
    bool inCell = false;
    QString typed, text;
    QList<QPair<qint64, QString>> rowCells; // column -> text, of the row being read
    Result r = archive.parseAside(
        content.value(),
        [&](const XmlToken& xml) {
            const auto name = xml.name();
            if (xml.isStartElement()) {
                // Only the first table element starts reading. Elements before it, and later
                // tables, are skipped.
                if (name == QLatin1String("table") && ++tables == 1) {
                    inFirst = true;
                } else if (!inFirst) {
                    return true;
                } else if (name == QLatin1String("table-row")) {
                    rowRepeat = repeats(xml, QLatin1StringView("number-rows-repeated"), kMaxRows);
                    column = 0;
                    rowCells.clear();
                } else if (name == QLatin1String("table-cell") ||
                           name == QLatin1String("covered-table-cell")) {
                    cellRepeat =
                        repeats(xml, QLatin1StringView("number-columns-repeated"), kMaxColumns);
                    // Float, percentage and currency cells take their stored value, and date cells
                    // their date-value. The paragraph text is used only for other types, or when
                    // the typed value is empty.
                    const QString kind = xml.attribute(QLatin1StringView("value-type"));
                    typed.clear();
                    if (kind == QLatin1String("float") || kind == QLatin1String("percentage") ||
                        kind == QLatin1String("currency"))
                        typed = numberText(xml.attribute(QLatin1StringView("value")));
                    else if (kind == QLatin1String("date"))
                        typed = xml.attribute(QLatin1StringView("date-value"));
                    text.clear();
                    paragraphs = 0;
                    inNote = 0;
                    inCell = true;
                } else if (inCell && name == QLatin1String("annotation")) {
                    // Annotations are counted so that nested ones close correctly, and everything
                    // inside them is skipped.
                    ++inNote;
                } else if (!inCell || inNote) {
                    return true;
                } else if (name == QLatin1String("p")) {
                    // Paragraphs after the first in a cell are joined with a newline. depth lets
                    // character data count only while inside a paragraph.
                    if (paragraphs++)
                        text += QLatin1Char('\n');
                    ++depth;
                } else if (name == QLatin1String("s")) {
                    // A text:s element stands for c spaces: one when c is absent, and at most 1024
                    // per element.
                    if (!appendBounded(
                            text, QString(std::clamp<qint64>(
                                              xml.attribute(QLatin1StringView("c")).toLongLong(),
                                              1, 1024),
                                          QLatin1Char(' ')))) {
                        refused = invalidSheet(cellTooLong());
                        return false;
                    }
                } else if (name == QLatin1String("tab") || name == QLatin1String("line-break")) {
                    if (!appendBounded(text, name == QLatin1String("tab") ? u"\t" : u"\n")) {
                        refused = invalidSheet(cellTooLong());
                        return false;
                    }
                }
            } else if (xml.isEndElement() && inFirst) {
                if (name == QLatin1String("table")) {
                    inFirst = false;
                } else if (name == QLatin1String("annotation")) {
                    inNote = std::max(0, inNote - 1);
                } else if (inNote) {
                    return true;
                } else if (name == QLatin1String("p")) {
                    --depth;
                } else if (name == QLatin1String("table-cell") ||
                           name == QLatin1String("covered-table-cell")) {
                    inCell = false;
                    const QString cell = typed.isEmpty() ? text : typed;
                    if (!cell.isEmpty()) {
                        // A repeated filled cell is written out; repeated empty ones only move on.
                        if (column + cellRepeat > kMaxColumns) {
                            refused = invalidSheet(QStringLiteral("lembar kerja terlalu lebar"));
                            return false;
                        }
                        for (qint64 k = 0; k < cellRepeat; ++k)
                            rowCells.append({column + k, cell});
                    }
                    // For example, a filled cell repeated 3 times at column 2 writes columns 2, 3
                    // and 4 and moves column to 5. An empty cell with the same repeat moves column
                    // to 5 without writing.
                    column += cellRepeat;
                } else if (name == QLatin1String("table-row")) {
                    // Rows with no filled cell only advance row, so long runs of repeated empty
                    // rows write nothing and never reach the row bound.
                    if (!rowCells.isEmpty()) {
                        if (row + rowRepeat > kMaxRows) {
                            refused = invalidSheet(QStringLiteral("lembar kerja terlalu panjang"));
                            return false;
                        }
                        // Each cell is set rowRepeat times. A failure from the builder is kept in
                        // refused and ends the parse.
                        for (qint64 k = 0; k < rowRepeat; ++k)
                            for (const auto& [c, t] : rowCells)
                                if (!(refused = builder.set(row + k, c, t)))
                                    return false;
                    }
                    row += rowRepeat;
                }
            } else if (xml.isCharacters() && inFirst && inCell && !inNote && depth > 0) {
                if (!appendBounded(text, xml.text())) {
                    refused = invalidSheet(cellTooLong());
                    return false;
                }
            }
            return true;
        },
        cancelled);
    // refused converts to true while it still holds success, so the parser's own result is
    // returned only when no bound was recorded.
    if (!r)
        return refused ? r : refused;
    // A content.xml without any table is reported as having no worksheet, not as an empty sheet.
    if (tables == 0)
        return invalidSheet(noWorksheet());
    return builder.take();
}

} // namespace bkd::assessors
