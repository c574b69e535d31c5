#include "Spreadsheet.h"

#include "XlsWorkbook.h"

#include "store/Database.h"
#include "store/Platform.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <cstdlib>
#include <zip.h>


namespace bkd::assessors {

namespace {

Result invalid(const QString& why) {
    return Result::with(Result::Status::Invalid, why);
}

const QString kNotAWorkbook = QStringLiteral("bukan file spreadsheet yang dapat dibaca");

const QString kCellTooLong = QStringLiteral("sel berisi lebih dari 32.767 karakter");
const QString kTooMuchText = tooMuchSheetText();

// Adds to a text being read, within the bound of one cell; false beyond it.
bool appendBounded(QString& text, QStringView more) {
    if (text.size() + more.size() > kMaxCellText)
        return false;
    text += more;
    return true;
}

// Collects cells by position and trims the sheet to its used range. The text of a cell and of
// the whole sheet is bounded: a small file that repeats one long text everywhere is refused.
// With a sink, each row is handed over once a later one begins (blank rows between included)
// and not kept: the rows must then come in order.
class SheetBuilder {
public:
    explicit SheetBuilder(const RowSink& sink = {}) : m_sink(sink) {}

    bool set(qint64 row, qint64 column, const QString& text, QString& why) {
        if (text.isEmpty())
            return true;
        if (text.size() > kMaxCellText) {
            why = kCellTooLong;
            return false;
        }
        m_text += text.size();
        if (m_text > kMaxSheetText) {
            why = kTooMuchText;
            return false;
        }
        const qint64 rows = std::max<qint64>(m_sink ? m_pending + 1 : m_rows.size(), row + 1);
        const qint64 columns = std::max<qint64>(m_columns, column + 1);
        if (row >= kMaxRows || column >= kMaxColumns || rows * columns > kMaxCells) {
            why = QStringLiteral("lembar kerja terlalu besar (lebih dari %1 baris, %2 kolom "
                                 "atau %3 sel)")
                      .arg(kMaxRows)
                      .arg(kMaxColumns)
                      .arg(kMaxCells);
            return false;
        }
        if (m_sink && row != m_pending && !handOverBefore(row, why))
            return false;
        const qint64 at = m_sink ? 0 : row;
        while (m_rows.size() <= at)
            m_rows.append(QStringList());
        QStringList& cells = m_rows[at];
        while (cells.size() <= column)
            cells.append(QString());
        cells[column] = text;
        m_columns = std::max<qint64>(m_columns, column + 1);
        return true;
    }

    // The sink said to stop.
    bool stopped() const { return m_stopped; }

    // The sheet: its rows, or with a sink its width alone (the last row handed over now). Rows
    // are made as wide as the sheet unless `padded` is off (rows handed on one by one, where a
    // missing cell reads as empty: a sheet one cell wide at its far end would otherwise cost
    // every row its full width).
    Sheet take(bool padded = true) {
        Sheet sheet;
        sheet.columns = int(m_columns);
        if (m_sink) {
            QString ignored;
            if (m_pending >= 0)
                (void)handOverBefore(m_pending + 1, ignored);
            return sheet;
        }
        for (QStringList& row : m_rows) {
            while (padded && row.size() < m_columns)
                row.append(QString());
            sheet.rows.append(std::move(row));
        }
        return sheet;
    }

private:
    // Hands over the pending row and the blank ones up to `row`, which becomes the pending one.
    bool handOverBefore(qint64 row, QString& why) {
        if (row < m_pending) {
            why = QStringLiteral("baris lembar kerja tidak berurutan");
            return false;
        }
        for (qint64 r = std::max<qint64>(m_pending, 0); r < row; ++r) {
            const QStringList cells = r == m_pending && !m_rows.isEmpty() ? m_rows.takeFirst()
                                                                          : QStringList();
            if (!m_sink(cells)) {
                m_stopped = true;
                why = QStringLiteral("dihentikan");
                return false;
            }
        }
        m_rows.clear();
        m_pending = row;
        return true;
    }

    RowSink m_sink;
    QList<QStringList> m_rows; // with a sink, the pending row only
    qint64 m_pending = -1;
    bool m_stopped = false;
    qint64 m_columns = 0;
    qint64 m_text = 0;
};

// "B12" -> column 1 (from 0); -1 when it is not a cell reference.
int columnOf(QStringView reference) {
    int column = 0, letters = 0;
    for (QChar c : reference) {
        if (c >= u'A' && c <= u'Z') {
            column = column * 26 + (c.unicode() - u'A' + 1);
            if (++letters > 3)
                return -1;
        } else {
            break;
        }
    }
    return letters ? column - 1 : -1;
}

qint64 rowOf(QStringView reference) {
    qsizetype i = 0;
    while (i < reference.size() && reference[i].isLetter())
        ++i;
    bool ok = false;
    const qint64 row = reference.mid(i).toLongLong(&ok);
    return ok && row > 0 ? row - 1 : -1;
}

// --- zip members, inflated with a bound -----------------------------------------------------

struct Zip {
    zip_t* za = nullptr;
    ~Zip() {
        if (za)
            zip_discard(za);
    }
};

// The member whose name is `name` (a path inside the archive, any letter case).
ResultOf<zip_int64_t> memberIndex(Zip& zip, const QString& name) {
    QString wanted = name;
    while (wanted.startsWith(QLatin1Char('/')))
        wanted.remove(0, 1);
    const zip_int64_t n = zip_get_num_entries(zip.za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* entry = zip_get_name(zip.za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (entry && QString::fromUtf8(entry).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return invalid(QStringLiteral("%1 tidak ada di dalam file").arg(wanted));
}

// Streams a member into the XML reader piece by piece; the callback sees every token.
Result parseMember(Zip& zip, zip_int64_t index, const std::function<bool(QXmlStreamReader&)>& token,
                   const std::function<bool()>& cancelled) {
    zip_file_t* file = zip_fopen_index(zip.za, zip_uint64_t(index), 0);
    if (!file)
        return invalid(kNotAWorkbook);
    QXmlStreamReader xml;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    qint64 total = 0;
    bool more = true;
    Result outcome = Result::success();
    while (outcome.ok()) {
        if (more) {
            const zip_int64_t got = zip_fread(file, chunk.data(), zip_uint64_t(chunk.size()));
            if (got < 0) {
                outcome = invalid(QStringLiteral("file rusak (%1)")
                                      .arg(QString::fromUtf8(zip_file_strerror(file))));
                break;
            }
            total += got;
            if (total > kMaxInflated) {
                outcome = invalid(QStringLiteral("isi file terlalu besar untuk sebuah daftar"));
                break;
            }
            if (got == 0)
                more = false;
            else
                xml.addData(QByteArray(chunk.constData(), qsizetype(got)));
        }
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.hasError())
                break;
            // Office files never declare a document type; one that does is a way to expand a few
            // bytes into gigabytes of text through its entities.
            if (xml.tokenType() == QXmlStreamReader::DTD) {
                outcome = invalid(QStringLiteral("file memuat deklarasi DOCTYPE yang tidak "
                                                 "dipakai file spreadsheet"));
                break;
            }
            if (!token(xml)) {
                outcome = invalid(QStringLiteral("isi lembar kerja tidak dapat dibaca"));
                break;
            }
        }
        if (!outcome)
            break;
        if (cancelled && cancelled()) {
            outcome = Result::with(Result::Status::Unchanged, QStringLiteral("dibatalkan"));
            break;
        }
        if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
            outcome = invalid(QStringLiteral("XML rusak: %1").arg(xml.errorString()));
            break;
        }
        if (!more) {
            // Everything was handed over: a document still open is a broken one.
            if (xml.hasError() || xml.tokenType() != QXmlStreamReader::EndDocument)
                outcome = invalid(QStringLiteral("XML tidak lengkap"));
            break;
        }
    }
    zip_fclose(file);
    return outcome;
}

Result openZip(Zip& zip, const QString& file) {
    int code = 0;
    zip.za = zip_open(platform::nativePath(file).constData(), ZIP_RDONLY, &code);
    return zip.za ? Result::success() : invalid(kNotAWorkbook);
}

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

// A relationship target, relative to the folder of the part that names it or absolute.
QString resolve(const QString& base, const QString& target) {
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = (folderOf(base) + target).split(QLatin1Char('/'));
    QStringList out;
    for (const QString& p : parts) {
        if (p == QLatin1String(".."))
            out.isEmpty() ? void() : out.removeLast();
        else if (!p.isEmpty() && p != QLatin1String("."))
            out << p;
    }
    return out.join(QLatin1Char('/'));
}

// Relationships of a part: id -> (type, target).
ResultOf<QHash<QString, QPair<QString, QString>>> relationships(Zip& zip, const QString& part) {
    const QString rels = folderOf(part) + QStringLiteral("_rels/") +
                         part.mid(folderOf(part).size()) + QStringLiteral(".rels");
    const ResultOf<zip_int64_t> index = memberIndex(zip, rels);
    if (!index)
        return Result(index);
    QHash<QString, QPair<QString, QString>> out;
    Result parsed =
        parseMember(zip, index.value(),
                    [&](QXmlStreamReader& xml) {
                        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
                            const auto a = xml.attributes();
                            out.insert(a.value(QLatin1String("Id")).toString(),
                                       {a.value(QLatin1String("Type")).toString(),
                                        a.value(QLatin1String("Target")).toString()});
                        }
                        return true;
                    },
                    {});
    if (!parsed)
        return parsed;
    return out;
}

// A serial day number written as text; a text that is no number stays as it was written.
QString serialDateText(const QString& raw) {
    bool ok = false;
    const double serial = raw.toDouble(&ok);
    return ok && serial >= 0 ? serialDate(serial) : numberText(raw);
}

ResultOf<Sheet> readXlsx(const QString& file, const std::function<bool()>& cancelled,
                         const RowSink& sink) {
    Zip zip;
    if (Result r = openZip(zip, file); !r)
        return r;
    // The workbook: named by the package's relationships, wherever it lies.
    QString workbook = QStringLiteral("xl/workbook.xml");
    if (const auto root = relationships(zip, QString()); root)
        for (const auto& [type, target] : root.value())
            if (type.endsWith(QLatin1String("/officeDocument")))
                workbook = resolve(QString(), target);
    const ResultOf<zip_int64_t> workbookIndex = memberIndex(zip, workbook);
    if (!workbookIndex)
        return invalid(kNotAWorkbook);
    QString firstSheetId;
    Result parsed =
        parseMember(zip, workbookIndex.value(),
                    [&](QXmlStreamReader& xml) {
                        if (firstSheetId.isEmpty() && xml.isStartElement() &&
                            xml.name() == QLatin1String("sheet"))
                            for (const QXmlStreamAttribute& a : xml.attributes())
                                if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                                    firstSheetId = a.value().toString();
                        return true;
                    },
                    {});
    if (!parsed || firstSheetId.isEmpty())
        return invalid(QStringLiteral("buku kerja tanpa lembar kerja"));
    const auto rels = relationships(zip, workbook);
    if (!rels || !rels.value().contains(firstSheetId))
        return invalid(QStringLiteral("lembar kerja pertama tidak ditemukan"));
    const QString sheetPart = resolve(workbook, rels.value().value(firstSheetId).second);

    // Shared strings and the styles that show dates.
    QString why;
    // All shared strings in one text, each found by where it ends: a register's hundreds of
    // thousands of names cost their characters, not an object each.
    QString shared;
    QList<qsizetype> sharedEnds;
    QList<bool> dateStyles;
    for (const auto& [type, target] : rels.value()) {
        const QString part = resolve(workbook, target);
        const ResultOf<zip_int64_t> index = memberIndex(zip, part);
        if (!index)
            continue;
        if (type.endsWith(QLatin1String("/sharedStrings"))) {
            QString current;
            bool inItem = false, inText = false;
            int phonetic = 0;
            Result r = parseMember(
                zip, index.value(),
                [&](QXmlStreamReader& xml) {
                    if (xml.isStartElement()) {
                        if (xml.name() == QLatin1String("si")) {
                            inItem = true;
                            current.clear();
                        } else if (xml.name() == QLatin1String("rPh")) {
                            ++phonetic;
                        } else if (xml.name() == QLatin1String("t")) {
                            inText = true;
                        }
                    } else if (xml.isEndElement()) {
                        if (xml.name() == QLatin1String("si")) {
                            inItem = false;
                            shared += current;
                            sharedEnds << shared.size();
                            if (shared.size() > kMaxSheetText) {
                                why = kTooMuchText;
                                return false;
                            }
                            if (sharedEnds.size() > kMaxRows * 8)
                                return false;
                        } else if (xml.name() == QLatin1String("rPh")) {
                            --phonetic;
                        } else if (xml.name() == QLatin1String("t")) {
                            inText = false;
                        }
                    } else if (xml.isCharacters() && inItem && inText && phonetic == 0) {
                        if (!appendBounded(current, xml.text())) {
                            why = kCellTooLong;
                            return false;
                        }
                    }
                    return true;
                },
                cancelled);
            if (!r)
                return why.isEmpty() ? r : invalid(why);
        } else if (type.endsWith(QLatin1String("/styles"))) {
            QHash<int, QString> formats;
            bool inXfs = false;
            Result r = parseMember(
                zip, index.value(),
                [&](QXmlStreamReader& xml) {
                    if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
                        formats.insert(
                            xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                            xml.attributes().value(QLatin1String("formatCode")).toString());
                    else if (xml.isStartElement() && xml.name() == QLatin1String("cellXfs"))
                        inXfs = true;
                    else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
                        inXfs = false;
                    else if (inXfs && xml.isStartElement() && xml.name() == QLatin1String("xf")) {
                        const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                        dateStyles << isDateFormat(id, formats.value(id));
                    }
                    return true;
                },
                {});
            if (!r)
                return r;
        }
    }

    const ResultOf<zip_int64_t> sheetIndex = memberIndex(zip, sheetPart);
    if (!sheetIndex)
        return invalid(QStringLiteral("lembar kerja pertama tidak ditemukan"));
    SheetBuilder builder(sink);
    qint64 row = -1, nextColumn = 0;
    int column = 0;
    QString type, style, value, inlineText;
    bool inValue = false, inInline = false, inText = false, inCell = false;
    Result r = parseMember(
        zip, sheetIndex.value(),
        [&](QXmlStreamReader& xml) {
            if (xml.isStartElement()) {
                const auto name = xml.name();
                if (name == QLatin1String("row")) {
                    const qint64 r = xml.attributes().value(QLatin1String("r")).toLongLong();
                    row = r > 0 ? r - 1 : row + 1;
                    nextColumn = 0;
                } else if (name == QLatin1String("c")) {
                    const QString ref = xml.attributes().value(QLatin1String("r")).toString();
                    const int c = ref.isEmpty() ? -1 : columnOf(ref);
                    column = c >= 0 ? c : int(nextColumn);
                    if (!ref.isEmpty() && rowOf(ref) >= 0)
                        row = rowOf(ref);
                    type = xml.attributes().value(QLatin1String("t")).toString();
                    style = xml.attributes().value(QLatin1String("s")).toString();
                    value.clear();
                    inlineText.clear();
                    inCell = true;
                } else if (name == QLatin1String("v")) {
                    inValue = true;
                } else if (name == QLatin1String("is")) {
                    inInline = true;
                } else if (name == QLatin1String("t") && inInline) {
                    inText = true;
                }
            } else if (xml.isEndElement()) {
                const auto name = xml.name();
                if (name == QLatin1String("v")) {
                    inValue = false;
                } else if (name == QLatin1String("t")) {
                    inText = false;
                } else if (name == QLatin1String("is")) {
                    inInline = false;
                } else if (name == QLatin1String("c") && inCell) {
                    inCell = false;
                    nextColumn = column + 1;
                    QString text;
                    if (type == QLatin1String("s")) {
                        bool ok = false;
                        const int i = value.toInt(&ok);
                        if (!ok || i < 0 || i >= sharedEnds.size())
                            return false;
                        const qsizetype from = i ? sharedEnds[i - 1] : 0;
                        text = shared.mid(from, sharedEnds[i] - from);
                    } else if (type == QLatin1String("inlineStr")) {
                        text = inlineText;
                    } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
                        text = value;
                    } else if (type == QLatin1String("b")) {
                        text = value == QLatin1String("1") ? QStringLiteral("TRUE")
                                                           : QStringLiteral("FALSE");
                    } else if (!value.isEmpty()) {
                        const int s = style.toInt();
                        text = s >= 0 && s < dateStyles.size() && dateStyles[s] ? serialDateText(value)
                                                                                : numberText(value);
                    }
                    if (row < 0 || !builder.set(row, column, text, why))
                        return false;
                }
            } else if (xml.isCharacters()) {
                if ((inValue && !appendBounded(value, xml.text())) ||
                    (!inValue && inInline && inText && !appendBounded(inlineText, xml.text()))) {
                    why = kCellTooLong;
                    return false;
                }
            }
            return true;
        },
        cancelled);
    if (!r)
        return why.isEmpty() ? r : invalid(why);
    return builder.take();
}

// --- OpenDocument spreadsheets -----------------------------------------------------------------

// An attribute by its local name, whatever prefix the document gave its namespace.
QString attribute(const QXmlStreamReader& xml, QLatin1StringView local) {
    const QXmlStreamAttributes attributes = xml.attributes();
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == local)
            return a.value().toString();
    return {};
}

ResultOf<Sheet> readOds(const QString& file, const std::function<bool()>& cancelled,
                        const RowSink& sink) {
    Zip zip;
    if (Result r = openZip(zip, file); !r)
        return r;
    const ResultOf<zip_int64_t> content = memberIndex(zip, QStringLiteral("content.xml"));
    if (!content)
        return invalid(kNotAWorkbook);
    SheetBuilder builder(sink);
    QString why;
    int tables = 0;
    bool inFirst = false;
    qint64 row = 0, column = 0, rowRepeat = 1, cellRepeat = 1;
    int paragraphs = 0, depth = 0;
    bool inCell = false;
    QString typed, text;
    QList<QPair<qint64, QString>> rowCells; // column -> text, of the row being read
    Result r = parseMember(
        zip, content.value(),
        [&](QXmlStreamReader& xml) {
            const auto name = xml.name();
            if (xml.isStartElement()) {
                if (name == QLatin1String("table") && ++tables == 1) {
                    inFirst = true;
                } else if (!inFirst) {
                    return true;
                } else if (name == QLatin1String("table-row")) {
                    rowRepeat = std::max<qint64>(
                        1, attribute(xml, QLatin1StringView("number-rows-repeated")).toLongLong());
                    column = 0;
                    rowCells.clear();
                } else if (name == QLatin1String("table-cell") ||
                           name == QLatin1String("covered-table-cell")) {
                    cellRepeat = std::max<qint64>(
                        1,
                        attribute(xml, QLatin1StringView("number-columns-repeated")).toLongLong());
                    const QString kind = attribute(xml, QLatin1StringView("value-type"));
                    typed.clear();
                    if (kind == QLatin1String("float") || kind == QLatin1String("percentage") ||
                        kind == QLatin1String("currency"))
                        typed = numberText(attribute(xml, QLatin1StringView("value")));
                    else if (kind == QLatin1String("date"))
                        typed = attribute(xml, QLatin1StringView("date-value"));
                    text.clear();
                    paragraphs = 0;
                    inCell = true;
                } else if (inCell && name == QLatin1String("p")) {
                    if (paragraphs++)
                        text += QLatin1Char('\n');
                    ++depth;
                } else if (inCell && name == QLatin1String("s")) {
                    if (!appendBounded(
                            text, QString(std::clamp<qint64>(
                                              attribute(xml, QLatin1StringView("c")).toLongLong(),
                                              1, 1024),
                                          QLatin1Char(' ')))) {
                        why = kCellTooLong;
                        return false;
                    }
                } else if (inCell && (name == QLatin1String("tab") ||
                                      name == QLatin1String("line-break"))) {
                    if (!appendBounded(text, name == QLatin1String("tab") ? u"\t" : u"\n")) {
                        why = kCellTooLong;
                        return false;
                    }
                }
            } else if (xml.isEndElement() && inFirst) {
                if (name == QLatin1String("table")) {
                    inFirst = false;
                } else if (name == QLatin1String("p")) {
                    --depth;
                } else if (name == QLatin1String("table-cell") ||
                           name == QLatin1String("covered-table-cell")) {
                    inCell = false;
                    const QString cell = typed.isEmpty() ? text : typed;
                    if (!cell.isEmpty()) {
                        // A repeated filled cell is written out; repeated empty ones only move on.
                        if (column + cellRepeat > kMaxColumns) {
                            why = QStringLiteral("lembar kerja terlalu lebar");
                            return false;
                        }
                        for (qint64 k = 0; k < cellRepeat; ++k)
                            rowCells.append({column + k, cell});
                    }
                    column += cellRepeat;
                } else if (name == QLatin1String("table-row")) {
                    if (!rowCells.isEmpty()) {
                        if (row + rowRepeat > kMaxRows) {
                            why = QStringLiteral("lembar kerja terlalu panjang");
                            return false;
                        }
                        for (qint64 k = 0; k < rowRepeat; ++k)
                            for (const auto& [c, t] : rowCells)
                                if (!builder.set(row + k, c, t, why))
                                    return false;
                    }
                    row += rowRepeat;
                }
            } else if (xml.isCharacters() && inFirst && inCell && depth > 0) {
                if (!appendBounded(text, xml.text())) {
                    why = kCellTooLong;
                    return false;
                }
            }
            return true;
        },
        cancelled);
    if (!r)
        return why.isEmpty() ? r : invalid(why);
    if (tables == 0)
        return invalid(QStringLiteral("buku kerja tanpa lembar kerja"));
    return builder.take();
}

// --- Excel 97-2003 ------------------------------------------------------------------------------

QString doubleText(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e21) {
        // Integral: written out in full. Beyond 2^53 a double holds 15 significant digits.
        if (std::fabs(v) < 9007199254740992.0)
            return QString::number(qint64(v));
        return numberText(QString::number(v, 'e', 14));
    }
    return numberText(QString::number(v, 'g', 15));
}

ResultOf<Sheet> readXls(const QString& file, const std::function<bool()>& cancelled,
                        const RowSink& sink) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return invalid(QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), in.errorString()));
    if (in.size() > kMaxInflated)
        return invalid(QStringLiteral("file terlalu besar untuk sebuah daftar"));
    const QByteArray bytes = in.readAll();
    // The cells are gathered whole (a worksheet of this format holds at most 65,536 rows), so
    // that the rows lost to damage can be counted before any of them is handed on.
    SheetBuilder builder;
    QString why;
    bool wasCancelled = false;
    qint64 cells = 0;
    const ResultOf<xls::Outcome> read = xls::readFirstWorksheet(bytes, [&](const xls::Cell& c) {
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
            text = c.dateFormat ? serialDate(c.number, c.dates1904) : doubleText(c.number);
            break;
        case xls::Cell::Kind::Boolean:
            text = c.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        }
        return builder.set(c.row, c.column, text, why);
    });
    if (wasCancelled)
        return Result::with(Result::Status::Unchanged, QStringLiteral("dibatalkan"));
    if (!why.isEmpty())
        return invalid(why);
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
        sheet.damage = declared > filled
                           ? QStringLiteral("file .xls rusak: hanya %1 dari %2 baris yang terbaca")
                                 .arg(filled)
                                 .arg(declared)
                           : QStringLiteral("file .xls rusak: sebagian isinya tidak terbaca "
                                            "(%1 baris terbaca)")
                                 .arg(filled);
    }
    if (sink) {
        for (const QStringList& row : std::as_const(sheet.rows))
            if (!sink(row))
                return Result::with(Result::Status::Unchanged, QStringLiteral("dihentikan"));
        sheet.rows.clear();
    }
    return sheet;
}

// --- comma or semicolon separated values -------------------------------------------------------

ResultOf<Sheet> readCsv(const QString& file, const RowSink& sink) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return invalid(QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), in.errorString()));
    if (in.size() > kMaxInflated)
        return invalid(QStringLiteral("file terlalu besar untuk sebuah daftar"));
    QByteArray bytes = in.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (bytes.contains('\0'))
        return invalid(kNotAWorkbook);
    // UTF-8 when it is valid, else the Windows code page older tools write.
    const QString text = store::decodeStoredText(bytes.constData(), int(bytes.size()));
    // The separator is the one the first line uses more, outside quotes.
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    const QChar separator = semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
    SheetBuilder builder(sink);
    QString why, cell;
    qint64 row = 0, column = 0;
    quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == separator) {
            if (!builder.set(row, column++, cell, why))
                return invalid(why);
            cell.clear();
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            if (!builder.set(row, column, cell, why))
                return invalid(why);
            cell.clear();
            column = 0;
            ++row;
            any = false;
        } else {
            cell += c;
            any = true;
        }
    }
    if (any && !builder.set(row, column, cell, why))
        return invalid(why);
    return builder.take();
}

enum class Kind { Xlsx, Ods, Xls, Csv, Unknown };

Kind kindOf(const QString& file) {
    QFile in(file);
    QByteArray head;
    if (in.open(QIODevice::ReadOnly))
        head = in.read(8);
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (head.startsWith("PK")) {
        if (suffix == QLatin1String("ods"))
            return Kind::Ods;
        Zip zip;
        if (openZip(zip, file) && memberIndex(zip, QStringLiteral("content.xml")) &&
            !memberIndex(zip, QStringLiteral("[Content_Types].xml")))
            return Kind::Ods;
        return Kind::Xlsx;
    }
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return Kind::Xls;
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
        return Kind::Csv;
    return Kind::Unknown;
}

} // namespace

QString numberText(const QString& raw) {
    QString t = raw.trimmed();
    if (t.isEmpty())
        return t;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    qint64 exponent = 0;
    const qsizetype e = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e >= 0) {
        bool ok = false;
        exponent = t.mid(e + 1).toLongLong(&ok);
        if (!ok || exponent > 400 || exponent < -400)
            return raw.trimmed();
        t.truncate(e);
    }
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    QString digits = point < 0 ? t : t.left(point) + t.mid(point + 1);
    qint64 integerDigits = (point < 0 ? t.size() : point) + exponent;
    for (QChar c : digits)
        if (!c.isDigit())
            return raw.trimmed();
    if (integerDigits > digits.size())
        digits += QString(integerDigits - digits.size(), QLatin1Char('0'));
    if (integerDigits < 0) {
        digits = QString(-integerDigits, QLatin1Char('0')) + digits;
        integerDigits = 0;
    }
    QString whole = digits.left(integerDigits);
    QString fraction = digits.mid(integerDigits);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString out = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    if (negative && out != QLatin1String("0"))
        out.prepend(QLatin1Char('-'));
    return out;
}

namespace {
ResultOf<Sheet> read(const QString& file, const std::function<bool()>& cancelled,
                     const RowSink& sink) {
    if (!QFileInfo(file).isFile())
        return invalid(QStringLiteral("%1: file tidak ditemukan").arg(file));
    switch (kindOf(file)) {
    case Kind::Xlsx:
        return readXlsx(file, cancelled, sink);
    case Kind::Ods:
        return readOds(file, cancelled, sink);
    case Kind::Xls:
        return readXls(file, cancelled, sink);
    case Kind::Csv:
        return readCsv(file, sink);
    case Kind::Unknown:
        break;
    }
    return invalid(kNotAWorkbook);
}
} // namespace

ResultOf<Sheet> readSpreadsheet(const QString& file, const std::function<bool()>& cancelled) {
    return read(file, cancelled, {});
}

ResultOf<Sheet> streamSpreadsheet(const QString& file, const RowSink& sink,
                                  const std::function<bool()>& cancelled) {
    bool stopped = false;
    const RowSink watched = [&](const QStringList& row) {
        stopped = stopped || !sink(row);
        return !stopped;
    };
    ResultOf<Sheet> sheet = read(file, cancelled, watched);
    if (stopped)
        return Result::with(Result::Status::Unchanged, QStringLiteral("dihentikan"));
    return sheet;
}

// Built-in number formats that show dates and times.
bool isDateFormat(int id, const QString& code) {
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    if (code.isEmpty())
        return false;
    QString plain = code;
    plain.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]|\\\\.")));
    return plain.contains(QRegularExpression(QStringLiteral("[dDyY]|[mM].*[sS]|[hH]")));
}

QString serialDate(double serial, bool from1904) {
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465) // past 9999-12-31
        return doubleText(serial);
    const qint64 days = qint64(std::floor(serial));
    const QDate date = from1904 ? QDate(1904, 1, 1).addDays(days) : QDate(1899, 12, 30).addDays(days);
    const int seconds = int(std::lround((serial - double(days)) * 86400.0));
    if (seconds == 0 || seconds == 86400)
        return date.toString(Qt::ISODate);
    return date.toString(Qt::ISODate) + QLatin1Char(' ') +
           QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
}

QString tooMuchSheetText() {
    return QStringLiteral("isi lembar kerja terlalu besar untuk daftar asesor (lebih dari %1 juta "
                          "karakter)")
        .arg(kMaxSheetText >> 20);
}

} // namespace bkd::assessors
