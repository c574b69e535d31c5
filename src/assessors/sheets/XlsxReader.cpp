#include "XlsxReader.h"

#include "CellText.h"
#include "SheetBuilder.h"
#include "SharedStrings.h"
#include "SheetLimits.h"
#include "XmlArchive.h"

#include <QHash>

#include <climits>
#include <vector>

namespace bkd::assessors {

namespace {

// "B12" -> column 1 (from 0); -1 when it is not a cell reference.
int columnOf(QByteArrayView reference) {
    int column = 0, letters = 0;
    for (const char c : reference) {
        if (c >= 'A' && c <= 'Z') {
            column = column * 26 + (c - 'A' + 1);
            if (++letters > 3)
                return -1;
        } else {
            break;
        }
    }
    return letters ? column - 1 : -1;
}

// The number written in plain digits (at most 18 of them); -1 for anything else.
qint64 wholeNumber(QByteArrayView digits) {
    if (digits.isEmpty() || digits.size() > 18)
        return -1;
    qint64 n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// "B12" -> row 11 (from 0); -1 when it is not a cell reference.
qint64 rowOf(QByteArrayView reference) {
    qsizetype i = 0;
    while (i < reference.size() && ((reference[i] >= 'A' && reference[i] <= 'Z') ||
                                    (reference[i] >= 'a' && reference[i] <= 'z')))
        ++i;
    const qint64 row = wholeNumber(reference.sliced(i));
    return row > 0 ? row - 1 : -1;
}

// The UTF-16 units of a UTF-8 text, as a cell's length is counted.
qsizetype utf16Length(QByteArrayView utf8) {
    qsizetype units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        units += (byte & 0xc0) != 0x80;  // each character's first byte
        units += byte >= 0xf0;           // and a second unit past the first plane
    }
    return units;
}

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

// A relationship target, relative to the folder of the part that names it or absolute.
QString resolve(const QString& base, const QString& target) {
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    const QStringList parts = (folderOf(base) + target).split(QLatin1Char('/'));
    QStringList out;
    for (const QString& p : parts) {
        if (p == QLatin1String(".."))
            out.isEmpty() ? void() : out.removeLast();
        else if (!p.isEmpty() && p != QLatin1String("."))
            out << p;
    }
    return out.join(QLatin1Char('/'));
}

// A serial day number written as text; a text that is no number stays as it was written.
QString serialDateText(const QString& raw) {
    bool ok = false;
    const double serial = raw.toDouble(&ok);
    return ok && serial >= 0 ? serialDate(serial) : numberText(raw);
}

struct Relationship {
    QString type;
    QString target; // resolved against the part that names it
};

// One workbook being read: its parts in the order they are needed.
class XlsxWorkbook {
public:
    explicit XlsxWorkbook(const Cancelled& cancelled) : m_cancelled(cancelled) {}

    ResultOf<Sheet> read(const QString& file, const RowSink& sink) {
        if (Result r = m_archive.open(file); !r)
            return r;
        const QString workbook = workbookPart();
        const ResultOf<QHash<QString, Relationship>> rels = relationships(workbook);
        const ResultOf<QString> sheet = firstSheetPart(workbook, rels);
        if (!sheet)
            return Result(sheet);
        for (const Relationship& rel : rels.value()) {
            const ResultOf<qint64> member = m_archive.member(rel.target);
            if (!member)
                continue;
            Result r = Result::success();
            if (rel.type.endsWith(QLatin1String("/sharedStrings")))
                r = readSharedStrings(member.value());
            else if (rel.type.endsWith(QLatin1String("/styles")))
                r = readStyles(member.value());
            if (!r)
                return r;
        }
        return readSheet(sheet.value(), sink);
    }

private:
    // Relationships of a part: id -> (type, target).
    ResultOf<QHash<QString, Relationship>> relationships(const QString& part) {
        const QString rels = folderOf(part) + QStringLiteral("_rels/") +
                             part.mid(folderOf(part).size()) + QStringLiteral(".rels");
        const ResultOf<qint64> member = m_archive.member(rels);
        if (!member)
            return Result(member);
        QHash<QString, Relationship> out;
        const Result parsed = m_archive.parse(member.value(), [&](const XmlToken& xml) {
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship"))
                out.insert(xml.attribute(QLatin1StringView("Id")),
                           {xml.attribute(QLatin1StringView("Type")),
                            resolve(part, xml.attribute(QLatin1StringView("Target")))});
            return true;
        });
        if (!parsed)
            return parsed;
        return out;
    }

    // The workbook: named by the package's relationships, wherever it lies.
    QString workbookPart() {
        QString workbook = QStringLiteral("xl/workbook.xml");
        if (const auto root = relationships(QString()); root)
            for (const Relationship& rel : root.value())
                if (rel.type.endsWith(QLatin1String("/officeDocument")))
                    workbook = rel.target;
        return workbook;
    }

    // The part of the workbook's first sheet.
    ResultOf<QString> firstSheetPart(const QString& workbook,
                                     const ResultOf<QHash<QString, Relationship>>& rels) {
        const ResultOf<qint64> member = m_archive.member(workbook);
        if (!member)
            return invalidSheet(notAWorkbook());
        QString firstSheetId;
        const Result parsed = m_archive.parse(member.value(), [&](const XmlToken& xml) {
            if (firstSheetId.isEmpty() && xml.isStartElement() &&
                xml.name() == QLatin1String("sheet"))
                firstSheetId = QString::fromUtf8(xml.attributeBytes(QLatin1StringView("id"), true));
            return true;
        });
        if (!parsed || firstSheetId.isEmpty())
            return invalidSheet(noWorksheet());
        if (!rels || !rels.value().contains(firstSheetId))
            return invalidSheet(QStringLiteral("lembar kerja pertama tidak ditemukan"));
        return rels.value().value(firstSheetId).target;
    }

    // The shared strings as UTF-8, the first in memory and the rest in a temporary file.
    Result readSharedStrings(qint64 member) {
        QByteArray current;
        bool inItem = false, inText = false;
        int phonetic = 0;
        const Result r = m_archive.parseAside(
            member,
            [&](const XmlToken& xml) {
                if (xml.isStartElement()) {
                    if (xml.name() == QLatin1String("si")) {
                        inItem = true;
                        current.resize(0);
                    } else if (xml.name() == QLatin1String("rPh")) {
                        ++phonetic;
                    } else if (xml.name() == QLatin1String("t")) {
                        inText = true;
                    }
                } else if (xml.isEndElement()) {
                    if (xml.name() == QLatin1String("si")) {
                        inItem = false;
                        if (utf16Length(current) > kMaxCellText) {
                            m_refused = invalidSheet(cellTooLong());
                            return false;
                        }
                        if (!(m_refused = m_shared.append(current)))
                            return false;
                        if (m_shared.bytes() > kMaxSheetText) {
                            m_refused = invalidSheet(tooMuchSheetText());
                            return false;
                        }
                        if (m_shared.size() > qsizetype(kMaxRows) * 8)
                            return false;
                    } else if (xml.name() == QLatin1String("rPh")) {
                        --phonetic;
                    } else if (xml.name() == QLatin1String("t")) {
                        inText = false;
                    }
                } else if (xml.isCharacters() && inItem && inText && phonetic == 0) {
                    // Four bytes at most for each character of a cell.
                    if (current.size() + xml.text().size() > 4 * kMaxCellText) {
                        m_refused = invalidSheet(cellTooLong());
                        return false;
                    }
                    current.append(xml.text().data(), xml.text().size());
                }
                return true;
            },
            m_cancelled);
        return failed(r);
    }

    // Which cell styles show dates.
    Result readStyles(qint64 member) {
        QHash<int, QString> formats;
        bool inXfs = false;
        return m_archive.parse(member, [&](const XmlToken& xml) {
            if (xml.isStartElement() && xml.name() == QLatin1String("numFmt")) {
                formats.insert(xml.attributeBytes(QLatin1StringView("numFmtId")).toInt(),
                               xml.attribute(QLatin1StringView("formatCode")));
            } else if (xml.isStartElement() && xml.name() == QLatin1String("cellXfs")) {
                inXfs = true;
            } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
                inXfs = false;
            } else if (inXfs && xml.isStartElement() && xml.name() == QLatin1String("xf")) {
                const int id = xml.attributeBytes(QLatin1StringView("numFmtId")).toInt();
                m_dateStyles << isDateFormat(id, formats.value(id));
            }
            return true;
        });
    }

    // The kinds of cell, by their attribute t.
    enum class Kind { Number, Shared, Inline, Text, Boolean };
    static Kind kindOf(QByteArrayView t) {
        if (t == "s")
            return Kind::Shared;
        if (t == "inlineStr")
            return Kind::Inline;
        if (t == "str" || t == "e")
            return Kind::Text;
        if (t == "b")
            return Kind::Boolean;
        return Kind::Number;
    }

    // The text a cell shows, from its kind, style and value.
    bool cellText(Kind kind, int style, QByteArrayView value, const QString& inlineText,
                  QString& text) {
        switch (kind) {
        case Kind::Shared: {
            const qint64 i = wholeNumber(value.trimmed());
            if (i < 0 || i >= m_shared.size() || !m_shared.at(qsizetype(i), text))
                return false;
            break;
        }
        case Kind::Inline:
            text = inlineText;
            break;
        case Kind::Text:
            text = QString::fromUtf8(value);
            break;
        case Kind::Boolean:
            text = value == "1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        case Kind::Number:
            if (!value.isEmpty()) {
                const QString raw = QString::fromUtf8(value);
                text = style >= 0 && style < m_dateStyles.size() && m_dateStyles[style]
                           ? serialDateText(raw)
                           : numberText(raw);
            }
            break;
        }
        return true;
    }

    ResultOf<Sheet> readSheet(const QString& part, const RowSink& sink) {
        const ResultOf<qint64> member = m_archive.member(part);
        if (!member)
            return invalidSheet(QStringLiteral("lembar kerja pertama tidak ditemukan"));
        SheetBuilder builder(sink);
        qint64 row = -1, nextColumn = 0;
        int column = 0, style = 0;
        Kind kind = Kind::Number;
        QByteArray value; // UTF-8, as it stands in the part
        QString inlineText;
        bool inValue = false, inInline = false, inText = false, inCell = false;
        const Result r = m_archive.parseAside(
            member.value(),
            [&](const XmlToken& xml) {
                if (xml.isStartElement()) {
                    const auto name = xml.name();
                    if (name == QLatin1String("row")) {
                        const qint64 r = wholeNumber(xml.attributeBytes(QLatin1StringView("r")));
                        row = r > 0 ? r - 1 : row + 1;
                        nextColumn = 0;
                    } else if (name == QLatin1String("c")) {
                        QByteArrayView ref, t, s;
                        xml.forEachAttribute([&](QLatin1StringView name, QByteArrayView value) {
                            if (name == QLatin1String("r"))
                                ref = value;
                            else if (name == QLatin1String("t"))
                                t = value;
                            else if (name == QLatin1String("s"))
                                s = value;
                        });
                        const int c = ref.isEmpty() ? -1 : columnOf(ref);
                        column = c >= 0 ? c : int(nextColumn);
                        if (const qint64 r = ref.isEmpty() ? -1 : rowOf(ref); r >= 0)
                            row = r;
                        kind = kindOf(t);
                        // Without a style the cell has the first (the default).
                        style = s.isEmpty() ? 0 : int(std::min<qint64>(wholeNumber(s), INT_MAX));
                        value.resize(0); // keeps its room for the next cell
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
                        if (!cellText(kind, style, value, inlineText, text))
                            return false;
                        if (row < 0 || !(m_refused = builder.set(row, column, text)))
                            return false;
                    }
                } else if (xml.isCharacters()) {
                    // A value's UTF-8 bytes are at most four for each character of a cell.
                    if (inValue && value.size() + xml.text().size() > 4 * kMaxCellText) {
                        m_refused = invalidSheet(cellTooLong());
                        return false;
                    }
                    if (inValue)
                        value.append(xml.text().data(), xml.text().size());
                    else if (inInline && inText && !appendBounded(inlineText, xml.text())) {
                        m_refused = invalidSheet(cellTooLong());
                        return false;
                    }
                }
                return true;
            },
            m_cancelled);
        if (!r)
            return failed(r);
        return builder.take();
    }

    // A part's failure, with the reason found while reading it where there is one.
    Result failed(const Result& r) const {
        return r || m_refused ? r : m_refused;
    }

    XmlArchive m_archive;
    Cancelled m_cancelled;
    SharedStrings m_shared;
    QList<bool> m_dateStyles;
    // A bound passed, said better than by the parser.
    Result m_refused = Result::success();
};

} // namespace

bool XlsxReader::takes(const FileHead& head) const {
    return head.bytes.startsWith("PK");
}

ResultOf<Sheet> XlsxReader::read(const QString& file, const RowSink& sink,
                                 const Cancelled& cancelled) const {
    return XlsxWorkbook(cancelled).read(file, sink);
}

} // namespace bkd::assessors
