#include "XlsxReader.h"

#include "CellText.h"
#include "SheetBuilder.h"
#include "SheetLimits.h"
#include "XmlArchive.h"

#include <QHash>

namespace bkd::assessors {

namespace {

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
        const Result parsed = m_archive.parse(member.value(), [&](QXmlStreamReader& xml) {
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
                const auto a = xml.attributes();
                out.insert(a.value(QLatin1String("Id")).toString(),
                           {a.value(QLatin1String("Type")).toString(),
                            resolve(part, a.value(QLatin1String("Target")).toString())});
            }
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
        const Result parsed = m_archive.parse(member.value(), [&](QXmlStreamReader& xml) {
            if (firstSheetId.isEmpty() && xml.isStartElement() &&
                xml.name() == QLatin1String("sheet"))
                for (const QXmlStreamAttribute& a : xml.attributes())
                    if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                        firstSheetId = a.value().toString();
            return true;
        });
        if (!parsed || firstSheetId.isEmpty())
            return invalidSheet(noWorksheet());
        if (!rels || !rels.value().contains(firstSheetId))
            return invalidSheet(QStringLiteral("lembar kerja pertama tidak ditemukan"));
        return rels.value().value(firstSheetId).target;
    }

    // All shared strings in one text, each found by where it ends: a register's hundreds of
    // thousands of names cost their characters, not an object each.
    Result readSharedStrings(qint64 member) {
        QString current;
        bool inItem = false, inText = false;
        int phonetic = 0;
        const Result r = m_archive.parse(
            member,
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
                        m_shared += current;
                        m_sharedEnds << m_shared.size();
                        if (m_shared.size() > kMaxSheetText) {
                            m_refused = invalidSheet(tooMuchSheetText());
                            return false;
                        }
                        if (m_sharedEnds.size() > kMaxRows * 8)
                            return false;
                    } else if (xml.name() == QLatin1String("rPh")) {
                        --phonetic;
                    } else if (xml.name() == QLatin1String("t")) {
                        inText = false;
                    }
                } else if (xml.isCharacters() && inItem && inText && phonetic == 0) {
                    if (!appendBounded(current, xml.text())) {
                        m_refused = invalidSheet(cellTooLong());
                        return false;
                    }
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
        return m_archive.parse(member, [&](QXmlStreamReader& xml) {
            if (xml.isStartElement() && xml.name() == QLatin1String("numFmt")) {
                formats.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                               xml.attributes().value(QLatin1String("formatCode")).toString());
            } else if (xml.isStartElement() && xml.name() == QLatin1String("cellXfs")) {
                inXfs = true;
            } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
                inXfs = false;
            } else if (inXfs && xml.isStartElement() && xml.name() == QLatin1String("xf")) {
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                m_dateStyles << isDateFormat(id, formats.value(id));
            }
            return true;
        });
    }

    // The text a cell shows, from its type, style and value.
    bool cellText(const QString& type, const QString& style, const QString& value,
                  const QString& inlineText, QString& text) const {
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int i = value.toInt(&ok);
            if (!ok || i < 0 || i >= m_sharedEnds.size())
                return false;
            const qsizetype from = i ? m_sharedEnds[i - 1] : 0;
            text = m_shared.mid(from, m_sharedEnds[i] - from);
        } else if (type == QLatin1String("inlineStr")) {
            text = inlineText;
        } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
            text = value;
        } else if (type == QLatin1String("b")) {
            text = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (!value.isEmpty()) {
            const int s = style.toInt();
            text = s >= 0 && s < m_dateStyles.size() && m_dateStyles[s] ? serialDateText(value)
                                                                          : numberText(value);
        }
        return true;
    }

    ResultOf<Sheet> readSheet(const QString& part, const RowSink& sink) {
        const ResultOf<qint64> member = m_archive.member(part);
        if (!member)
            return invalidSheet(QStringLiteral("lembar kerja pertama tidak ditemukan"));
        SheetBuilder builder(sink);
        qint64 row = -1, nextColumn = 0;
        int column = 0;
        QString type, style, value, inlineText;
        bool inValue = false, inInline = false, inText = false, inCell = false;
        const Result r = m_archive.parse(
            member.value(),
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
                        if (!cellText(type, style, value, inlineText, text))
                            return false;
                        if (row < 0 || !(m_refused = builder.set(row, column, text)))
                            return false;
                    }
                } else if (xml.isCharacters()) {
                    if ((inValue && !appendBounded(value, xml.text())) ||
                        (!inValue && inInline && inText &&
                         !appendBounded(inlineText, xml.text()))) {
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
    QString m_shared;
    QList<qsizetype> m_sharedEnds;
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
