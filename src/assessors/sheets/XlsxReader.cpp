#include "XlsxReader.h"

#include "CellText.h"
#include "SheetBuilder.h"
#include "SharedStrings.h"
#include "SheetLimits.h"
#include "XmlArchive.h"

#include <QHash>

#include <climits>
#include <cstring>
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
            if (rel.type.endsWith(QLatin1String("/sharedStrings")) && !m_strings)
                r = startSharedStrings(file, member.value());
            else if (rel.type.endsWith(QLatin1String("/styles")))
                r = readStyles(member.value());
            if (!r)
                return r;
        }
        const ResultOf<Sheet> read = readSheet(sheet.value(), sink);
        // The strings no cell asked for are bounded all the same.
        if (read && !takeStrings(-1))
            return m_refused;
        return read;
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

    // The shared strings come in beside the sheet: the parser of their part runs ahead on a
    // thread of its own (from the archive opened again for it alone) and the strings are taken
    // as the cells first ask for them, so that neither part waits for the other to be read
    // whole. Each string is gathered and bounded on that thread and handed over with a mark
    // before its bytes (so that an empty one is handed over too); here they are kept as UTF-8,
    // the first in memory and the rest in a temporary file.
    struct StringsPart {
        XmlArchive archive;
        std::unique_ptr<XmlArchive::RecordStream> stream;
        // The parser's thread's own.
        QByteArray current;
        bool inItem = false, inText = false;
        int phonetic = 0;
        Result tooLong = Result::success();
        // This thread's: whether all are taken, and why they ended when they did not all come.
        bool ended = false;
        Result failure = Result::success();

        bool pick(const XmlToken& xml, std::vector<char>& out) {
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
                        tooLong = invalidSheet(cellTooLong());
                        return false;
                    }
                    out.push_back('s');
                    out.insert(out.end(), current.cbegin(), current.cend());
                } else if (xml.name() == QLatin1String("rPh")) {
                    --phonetic;
                } else if (xml.name() == QLatin1String("t")) {
                    inText = false;
                }
            } else if (xml.isCharacters() && inItem && inText && phonetic == 0) {
                // Four bytes at most for each character of a cell.
                if (current.size() + xml.text().size() > 4 * kMaxCellText) {
                    tooLong = invalidSheet(cellTooLong());
                    return false;
                }
                current.append(xml.text().data(), xml.text().size());
            }
            return true;
        }
    };

    Result startSharedStrings(const QString& file, qint64 member) {
        auto strings = std::make_unique<StringsPart>();
        if (Result r = strings->archive.open(file); !r)
            return r;
        StringsPart* part = strings.get();
        strings->stream = std::make_unique<XmlArchive::RecordStream>(
            strings->archive, member,
            [part](const XmlToken& xml, std::vector<char>& out) { return part->pick(xml, out); });
        m_strings = std::move(strings);
        return Result::success();
    }

    // Takes strings until there are more than `count` (all of them for -1); false, with the
    // reason in m_refused, when they ended in a refusal.
    bool takeStrings(qint64 count) {
        if (!m_strings)
            return true;
        StringsPart& part = *m_strings;
        QByteArrayView bytes;
        while (!part.ended && (count < 0 || m_shared.size() <= count)) {
            if (part.stream->next(bytes)) {
                Result r = m_shared.append(bytes.sliced(1));
                if (r && m_shared.bytes() > kMaxSheetText)
                    r = invalidSheet(tooMuchSheetText());
                if (r && m_shared.size() > qsizetype(kMaxRows) * 8)
                    r = invalidSheet(QStringLiteral("isi lembar kerja tidak dapat dibaca"));
                if (r)
                    continue;
                part.failure = r;
            }
            // The end of the part, or a string refused here or on the parser's thread.
            const Result parsed = part.stream->finish();
            if (part.failure)
                part.failure = !part.tooLong ? part.tooLong : parsed;
            part.ended = true;
        }
        if (!part.failure) {
            m_refused = part.failure;
            return false;
        }
        return true;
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
    // (An inline string's value is its text.)
    bool cellText(Kind kind, int style, QByteArrayView value, QString& text) {
        switch (kind) {
        case Kind::Shared: {
            const qint64 i = wholeNumber(value.trimmed());
            if (i < 0 || !takeStrings(i) || i >= m_shared.size() ||
                !m_shared.at(qsizetype(i), text))
                return false;
            break;
        }
        case Kind::Inline:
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

    // A cell as it goes from the parsing thread to this one: where it is, its kind and style,
    // and its value's bytes (an inline string's text) after them.
    struct CellHead {
        qint64 row;
        qint32 column;
        qint32 style;
        Kind kind;
        qint32 unused = 0; // no padding left unwritten
    };

    // The cells are found on the parser's thread, which hands over each cell alone; their text is
    // made and put in place on this one.
    ResultOf<Sheet> readSheet(const QString& part, const RowSink& sink) {
        const ResultOf<qint64> member = m_archive.member(part);
        if (!member)
            return invalidSheet(QStringLiteral("lembar kerja pertama tidak ditemukan"));
        SheetBuilder builder(sink);
        CellHead cell{-1, 0, 0, Kind::Number};
        qint64 nextColumn = 0;
        QByteArray value; // UTF-8, as it stands in the part: the value, or the inline text
        bool inValue = false, inInline = false, inText = false, inCell = false;
        Result tooLong = Result::success(); // found on the parser's thread
        const auto pick = [&](const XmlToken& xml, std::vector<char>& out) {
            if (xml.isStartElement()) {
                const auto name = xml.name();
                if (name == QLatin1String("row")) {
                    const qint64 r = wholeNumber(xml.attributeBytes(QLatin1StringView("r")));
                    cell.row = r > 0 ? r - 1 : cell.row + 1;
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
                    cell.column = c >= 0 ? c : qint32(std::min<qint64>(nextColumn, INT_MAX));
                    if (const qint64 r = ref.isEmpty() ? -1 : rowOf(ref); r >= 0)
                        cell.row = r;
                    cell.kind = kindOf(t);
                    // Without a style the cell has the first (the default).
                    cell.style = s.isEmpty() ? 0 : int(std::min<qint64>(wholeNumber(s), INT_MAX));
                    value.resize(0); // keeps its room for the next cell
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
                    nextColumn = qint64(cell.column) + 1;
                    if (cell.row < 0)
                        return false;
                    const std::size_t at = out.size();
                    out.resize(at + sizeof cell + std::size_t(value.size()));
                    std::memcpy(out.data() + at, &cell, sizeof cell);
                    std::memcpy(out.data() + at + sizeof cell, value.constData(),
                                std::size_t(value.size()));
                }
            } else if (xml.isCharacters()) {
                // The value of an inline string is its text; a value without one is the <v>.
                const bool inlineText = inInline && inText;
                if (cell.kind == Kind::Inline ? inlineText : inValue) {
                    // At most four bytes for each character of a cell.
                    if (value.size() + xml.text().size() > 4 * kMaxCellText) {
                        tooLong = invalidSheet(cellTooLong());
                        return false;
                    }
                    value.append(xml.text().data(), xml.text().size());
                }
            }
            return true;
        };
        QString text;
        const auto record = [&](QByteArrayView bytes) {
            CellHead head;
            std::memcpy(&head, bytes.data(), sizeof head);
            return cellText(head.kind, head.style, bytes.sliced(sizeof head), text) &&
                   (m_refused = builder.set(head.row, head.column, text));
        };
        const Result r = m_archive.parseAside(member.value(), pick, record, m_cancelled);
        if (!r)
            return firstReason(r, tooLong);
        return builder.take();
    }

    // A part read on two threads that failed: the reason met first in the part, this thread's
    // (which comes behind the parser's), then the parser's thread's, then the parser's own.
    Result firstReason(const Result& r, const Result& onParserThread) const {
        return !m_refused ? m_refused : !onParserThread ? onParserThread : r;
    }

    XmlArchive m_archive;
    Cancelled m_cancelled;
    SharedStrings m_shared;
    std::unique_ptr<StringsPart> m_strings; // its thread stops before the strings go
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
