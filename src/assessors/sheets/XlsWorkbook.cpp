#include "XlsWorkbook.h"

#include "CellText.h"
#include "SheetLimits.h"
#include "store/Database.h"
#include "store/Platform.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <cstring>
#include <vector>

namespace bkd::assessors::xls {

namespace {

Result invalid(const QString& why) {
    return Result::with(Result::Status::Invalid, why);
}

const QString kNotXls = QStringLiteral("bukan file .xls yang dapat dibaca");

quint16 le16(const char* p) {
    return quint16(quint8(p[0]) | quint8(p[1]) << 8);
}

quint32 le32(const char* p) {
    return quint32(le16(p)) | quint32(le16(p + 2)) << 16;
}

// --- the compound file around the workbook -----------------------------------------------------

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr qsizetype kHeaderSize = 512;

// A file of sectors, each stream a chain of them through the allocation table. Every sector
// number and chain is checked against the file: a loop or a number past its end ends the chain.
class CompoundFile {
public:
    explicit CompoundFile(const QByteArray& file) : m_file(file) {}

    // A stream read was cut short by a broken chain.
    bool broken() const { return m_broken; }

    // The workbook stream ("Workbook", or "Book" of Excel 5/95), as far as its chain goes.
    ResultOf<QByteArray> workbookStream() {
        static const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (m_file.size() < kHeaderSize || std::memcmp(m_file.constData(), kSignature, 8) != 0)
            return invalid(kNotXls);
        const char* header = m_file.constData();
        const int shift = le16(header + 0x1E);
        if ((shift != 9 && shift != 12) || le16(header + 0x20) != 6)
            return invalid(kNotXls);
        m_sectorSize = qsizetype(1) << shift;
        m_sectors = (m_file.size() - 1) / m_sectorSize; // the header takes the first sector's room
        m_miniCutoff = le32(header + 0x38);
        if (!readAllocationTable())
            return invalid(kNotXls);

        const QByteArray directory = chainBytes(m_fat, le32(header + 0x30), -1, false);
        int root = -1, workbook = -1, book = -1;
        for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
            const char* entry = directory.constData() + at;
            const int type = quint8(entry[66]);
            const int nameBytes = std::min<int>(le16(entry + 64), 64);
            const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(entry),
                                                    std::max(0, nameBytes / 2 - 1));
            if (type == 5 && root < 0)
                root = int(at / 128);
            else if (type == 2 && workbook < 0 && name.compare(QLatin1String("Workbook"),
                                                               Qt::CaseInsensitive) == 0)
                workbook = int(at / 128);
            else if (type == 2 && book < 0 &&
                     name.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0)
                book = int(at / 128);
        }
        const int chosen = workbook >= 0 ? workbook : book;
        if (chosen < 0)
            return invalid(QStringLiteral("file .xls tanpa buku kerja di dalamnya"));
        const char* entry = directory.constData() + chosen * 128;
        const quint32 size = le32(entry + 120);
        if (size >= m_miniCutoff || root < 0)
            return chainBytes(m_fat, le32(entry + 116), size, false);
        // A small stream lies in the mini stream, itself a chain that starts at the root entry.
        const char* rootEntry = directory.constData() + root * 128;
        m_miniStream = chainBytes(m_fat, le32(rootEntry + 116), le32(rootEntry + 120), false);
        const QByteArray miniTable = chainBytes(m_fat, le32(header + 0x3C), -1, false);
        QList<quint32> miniFat;
        for (qsizetype i = 0; i + 4 <= miniTable.size(); i += 4)
            miniFat.append(le32(miniTable.constData() + i));
        return chainBytes(miniFat, le32(entry + 116), size, true);
    }

private:
    // The allocation table: the sectors that hold it are listed in the header and in a chain of
    // sectors of their own (the DIFAT). It can never have more sectors than the file, and a
    // sector named twice, in that chain or as a sector of the table, is damage: refused.
    bool readAllocationTable() {
        const char* header = m_file.constData();
        std::vector<bool> named(m_sectors, false);
        QList<quint32> tableSectors;
        for (int i = 0; i < 109; ++i)
            tableSectors.append(le32(header + 0x4C + 4 * i));
        quint32 next = le32(header + 0x44);
        const quint32 chained = le32(header + 0x48);
        for (quint32 n = 0; n < chained && next < m_sectors; ++n) {
            if (named[next])
                return false; // the chain comes back on itself
            named[next] = true;
            const QByteArrayView sector = sectorAt(next);
            if (sector.size() < m_sectorSize)
                return false;
            for (qsizetype i = 0; i + 4 < m_sectorSize; i += 4)
                tableSectors.append(le32(sector.data() + i));
            next = le32(sector.data() + m_sectorSize - 4);
        }
        const quint32 declared = std::min(le32(header + 0x2C), m_sectors);
        for (quint32 n = 0; n < declared && n < quint32(tableSectors.size()); ++n) {
            const quint32 s = tableSectors[n];
            if (s >= m_sectors)
                break;
            if (named[s])
                return false;
            named[s] = true;
            const QByteArrayView sector = sectorAt(s);
            for (qsizetype i = 0; i + 4 <= sector.size(); i += 4)
                m_fat.append(le32(sector.data() + i));
        }
        return !m_fat.isEmpty();
    }

    QByteArrayView sectorAt(quint32 sector) const {
        const qsizetype at = (qsizetype(sector) + 1) * m_sectorSize;
        if (at >= m_file.size())
            return {};
        return QByteArrayView(m_file.constData() + at, std::min(m_sectorSize, m_file.size() - at));
    }

    QByteArrayView miniSectorAt(quint32 sector) const {
        const qsizetype at = qsizetype(sector) * 64;
        if (at >= m_miniStream.size())
            return {};
        return QByteArrayView(m_miniStream.constData() + at, std::min<qsizetype>(64, m_miniStream.size() - at));
    }

    // The bytes of a chain, up to `size` when that is not negative. A chain that comes back to
    // a sector it has passed, or ends before `size`, is broken: it ends there and says so.
    QByteArray chainBytes(const QList<quint32>& table, quint32 start, qint64 size,
                          bool mini) {
        const qint64 unit = mini ? 64 : m_sectorSize;
        const qint64 units = mini ? (m_miniStream.size() + 63) / 64 : m_sectors;
        const qint64 limit = size < 0 ? units * unit : std::min<qint64>(size, units * unit);
        std::vector<bool> passed(size_t(std::max<qint64>(units, 0)), false);
        QByteArray out;
        quint32 sector = start;
        while (out.size() < limit && sector < quint32(table.size()) && sector < units &&
               !passed[sector]) {
            passed[sector] = true;
            out.append(mini ? miniSectorAt(sector) : sectorAt(sector));
            sector = table[sector];
        }
        if (out.size() > limit)
            out.truncate(limit);
        m_broken = m_broken || (size >= 0 && out.size() < size);
        return out;
    }

    const QByteArray& m_file;
    qsizetype m_sectorSize = 512;
    quint32 m_sectors = 0;
    quint32 m_miniCutoff = 4096;
    QList<quint32> m_fat;
    QByteArray m_miniStream;
    bool m_broken = false;
};

// --- records --------------------------------------------------------------------------------

constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kDateMode = 0x0022;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kFormat = 0x041E;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kDimensions = 0x0200;
constexpr quint16 kRow = 0x0208;
constexpr quint16 kBlank = 0x0201;
constexpr quint16 kMulBlank = 0x00BE;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kLabel = 0x0204;
constexpr quint16 kRString = 0x00D6;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kRk = 0x027E;
constexpr quint16 kMulRk = 0x00BD;
constexpr quint16 kBoolErr = 0x0205;
constexpr quint16 kFormula = 0x0006;
constexpr quint16 kString = 0x0207;
constexpr quint16 kCodePage = 0x0042;
// Records that may stand between a formula and the record with its text result.
constexpr quint16 kSharedFormula = 0x04BC;
constexpr quint16 kArray = 0x0221;
constexpr quint16 kTable = 0x0236;

// One record with the records that continue it, and where each continuation begins.
struct Record {
    quint16 type = 0;
    QByteArray data;
    QList<qsizetype> breaks;
};

// Walks the records of the workbook stream from an offset.
class Records {
public:
    Records(const QByteArray& stream, qsizetype from) : m_stream(stream), m_at(from) {}

    // The next record; false at the stream's end, or when the record runs past it (damage).
    bool next(Record& record) {
        if (m_at + 4 > m_stream.size()) {
            m_damaged = m_at < m_stream.size();
            return false;
        }
        if (!take(record.type, record.data))
            return false;
        record.breaks.clear();
        while (m_at + 4 <= m_stream.size() && le16(m_stream.constData() + m_at) == kContinue) {
            quint16 ignored = 0;
            record.breaks.append(record.data.size());
            QByteArray more;
            if (!take(ignored, more))
                return false;
            record.data += more;
        }
        return true;
    }

    bool damaged() const { return m_damaged; }

private:
    bool take(quint16& type, QByteArray& data) {
        const char* at = m_stream.constData() + m_at;
        type = le16(at);
        const quint16 length = le16(at + 2);
        if (m_at + 4 + length > m_stream.size()) {
            m_damaged = true;
            return false;
        }
        data.resize(length);
        std::memcpy(data.data(), at + 4, length);
        m_at += 4 + length;
        return true;
    }

    const QByteArray& m_stream;
    qsizetype m_at;
    bool m_damaged = false;
};

// Reads the fields of a record; a read past its end sets `bad` and gives zeros.
class Fields {
public:
    explicit Fields(const Record& record) : m_data(record.data), m_breaks(record.breaks) {}

    bool bad() const { return m_bad; }
    qsizetype left() const { return m_data.size() - m_at; }

    quint8 u8() { return have(1) ? quint8(m_data[m_at++]) : 0; }
    quint16 u16() {
        if (!have(2))
            return 0;
        m_at += 2;
        return le16(m_data.constData() + m_at - 2);
    }
    quint32 u32() {
        if (!have(4))
            return 0;
        m_at += 4;
        return le32(m_data.constData() + m_at - 4);
    }
    double f64() {
        double value = 0;
        if (have(8)) {
            const quint64 bits = quint64(le32(m_data.constData() + m_at)) |
                                 quint64(le32(m_data.constData() + m_at + 4)) << 32;
            std::memcpy(&value, &bits, 8);
            m_at += 8;
        }
        return value;
    }
    void skip(qint64 n) {
        if (n < 0 || !have(n))
            return;
        m_at += n;
    }

    // A text of Excel 97 and later: its length (one or two bytes), its flags, and its
    // characters, one or two bytes each; where a continuation begins inside the characters,
    // a new flag byte says their width from there on. Formatting runs and phonetic data after
    // the characters are passed over.
    QString unicodeText(bool longLength) {
        const quint32 count = longLength ? u16() : u8();
        const quint8 flags = u8();
        const quint16 runs = flags & 0x08 ? u16() : 0;
        const quint32 extra = flags & 0x04 ? u32() : 0;
        bool wide = flags & 0x01;
        QString text;
        text.reserve(qsizetype(std::min<qint64>(count, left())));
        quint32 done = 0;
        while (done < count && !m_bad) {
            if (atBreak())
                wide = u8() & 0x01;
            const qsizetype room = (nextBreak() - m_at) / (wide ? 2 : 1);
            const quint32 n = quint32(std::min<qint64>(count - done, room));
            if (n == 0) {
                m_bad = true;
                break;
            }
            const char* p = m_data.constData() + m_at;
            if (wide) {
                for (quint32 i = 0; i < n; ++i)
                    text.append(QChar(le16(p + 2 * i)));
            } else {
                text.append(QString::fromLatin1(p, n));
            }
            m_at += qsizetype(n) * (wide ? 2 : 1);
            done += n;
        }
        skip(qint64(runs) * 4 + extra);
        return text;
    }

    // A text of Excel 5/95: its length and its bytes in the workbook's code page.
    QByteArray byteText(bool longLength) {
        const quint32 count = longLength ? u16() : u8();
        if (!have(count))
            return {};
        m_at += count;
        return QByteArray(m_data.constData() + m_at - count, qsizetype(count));
    }

private:
    bool have(qint64 n) {
        if (m_at + n > m_data.size())
            m_bad = true;
        return !m_bad;
    }
    bool atBreak() const { return std::binary_search(m_breaks.begin(), m_breaks.end(), m_at); }
    qsizetype nextBreak() const {
        const auto it = std::upper_bound(m_breaks.begin(), m_breaks.end(), m_at);
        return it == m_breaks.end() ? m_data.size() : *it;
    }

    const QByteArray& m_data;
    const QList<qsizetype>& m_breaks;
    qsizetype m_at = 0;
    bool m_bad = false;
};

// An RK number: 30 bits of an integer or of a double's top, perhaps a hundredth of it.
double rkNumber(quint32 rk) {
    double value = 0;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, 8);
    }
    return rk & 0x01 ? value / 100 : value;
}

class WorkbookReader {
public:
    WorkbookReader(const QByteArray& stream, const std::function<bool(const Cell&)>& cell)
        : m_stream(stream), m_cell(cell) {}

    ResultOf<Outcome> read() {
        Records records(m_stream, 0);
        Record record;
        if (!records.next(record) || record.type != kBof || record.data.size() < 4)
            return invalid(kNotXls);
        const quint16 version = le16(record.data.constData());
        if (version != 0x0600 && version != 0x0500)
            return invalid(QStringLiteral("versi file .xls ini tidak dikenal; simpan ulang "
                                          "sebagai .xlsx lalu coba lagi"));
        m_biff8 = version == 0x0600;
        qint64 firstSheet = -1;
        while (records.next(record) && record.type != kEof) {
            Fields f(record);
            switch (record.type) {
            case kDateMode:
                m_dates1904 = f.u16() != 0;
                break;
            case kCodePage:
                m_codePage = f.u16();
                break;
            case kXf:
                f.u16();
                m_xfFormats.append(f.u16());
                break;
            case kFormat: {
                const quint16 id = f.u16();
                m_formats.insert(id, m_biff8 ? f.unicodeText(true) : decoded(f.byteText(false)));
                break;
            }
            case kBoundSheet: {
                const quint32 at = f.u32();
                f.u8();
                const quint8 kind = f.u8();
                if (firstSheet < 0 && kind == 0 && !f.bad())
                    firstSheet = at;
                break;
            }
            case kSst:
                if (Result r = readSharedStrings(f); !r)
                    return r;
                break;
            default:
                break;
            }
        }
        if (firstSheet < 0)
            return invalid(QStringLiteral("buku kerja tanpa lembar kerja"));
        if (firstSheet >= m_stream.size())
            return invalid(QStringLiteral("file .xls rusak: lembar kerja pertama tidak ada"));
        return readSheet(firstSheet);
    }

private:
    // The text of a cell or of a formula's result.
    QString text(Fields& f) { return m_biff8 ? f.unicodeText(true) : decoded(f.byteText(true)); }
    // 8-bit texts (Excel 5/95) in the workbook's code page, 1252 when it names none.
    QString decoded(const QByteArray& bytes) const {
        if (m_codePage == 0 || m_codePage == 1252 || m_codePage == 32769 || m_codePage == 1200)
            return store::decodeStoredText(bytes.constData(), int(bytes.size()));
        return platform::decodeCodePage(m_codePage, bytes);
    }

    Result readSharedStrings(Fields& f) {
        f.u32();
        const quint32 unique = f.u32();
        qint64 characters = 0;
        for (quint32 i = 0; i < unique && f.left() > 0; ++i) {
            QString s = f.unicodeText(true);
            if (f.bad()) {
                m_damage = true;
                break;
            }
            characters += s.size();
            if (characters > kMaxSheetText)
                return invalid(tooMuchSheetText());
            m_strings.append(std::move(s));
        }
        return Result::success();
    }

    ResultOf<Outcome> readSheet(qint64 from) {
        Records records(m_stream, from);
        Record record;
        if (!records.next(record) || record.type != kBof)
            return invalid(QStringLiteral("file .xls rusak: lembar kerja pertama tidak dapat "
                                          "dibaca"));
        int depth = 1; // charts embedded in the sheet bring their own beginning and end
        bool ended = false;
        bool formulaText = false;
        Cell pending;
        while (!ended && records.next(record)) {
            Fields f(record);
            Cell cell;
            bool have = false;
            switch (record.type) {
            case kBof:
                ++depth;
                continue;
            case kEof:
                ended = --depth == 0;
                continue;
            default:
                break;
            }
            if (depth != 1)
                continue;
            // A formula's text result comes in the next STRING record, after the records of a
            // shared, array or table formula that may stand between.
            if (record.type != kString && record.type != kSharedFormula &&
                record.type != kArray && record.type != kTable)
                formulaText = false;
            switch (record.type) {
            case kDimensions:
                if (m_biff8) {
                    f.u32();
                    m_outcome.declaredRows = f.u32();
                } else {
                    f.u16();
                    m_outcome.declaredRows = f.u16();
                }
                break;
            case kRow: {
                // A row that says it holds cells: they must come.
                const quint16 row = f.u16();
                const quint16 first = f.u16();
                if (f.u16() > first)
                    m_rows[row] |= kAnnounced;
                break;
            }
            case kBlank:
            case kMulBlank: // formatted but empty: the row is in the used range all the same
                m_rows[f.u16()] |= kCame;
                break;
            case kLabelSst: {
                cell = position(f);
                const quint32 index = f.u32();
                if (index < quint32(m_strings.size()))
                    cell.text = m_strings[index];
                else
                    m_damage = true;
                have = true;
                break;
            }
            case kLabel:
            case kRString:
                cell = position(f);
                cell.text = text(f);
                have = true;
                break;
            case kNumber:
                cell = position(f);
                cell.kind = Cell::Kind::Number;
                cell.number = f.f64();
                have = true;
                break;
            case kRk:
                cell = position(f);
                cell.kind = Cell::Kind::Number;
                cell.number = rkNumber(f.u32());
                have = true;
                break;
            case kMulRk: {
                const quint16 row = f.u16();
                quint16 column = f.u16();
                while (f.left() >= 8 && !f.bad()) {
                    Cell each;
                    each.row = row;
                    each.column = column++;
                    dateFormat(each, f.u16());
                    each.kind = Cell::Kind::Number;
                    each.number = rkNumber(f.u32());
                    if (!hand(each))
                        return stopped();
                }
                break;
            }
            case kBoolErr: {
                cell = position(f);
                m_rows[quint16(cell.row)] |= kCame; // an error value is a cell too
                const quint8 value = f.u8();
                if (f.u8() == 0) { // a boolean; an error value stays empty
                    cell.kind = Cell::Kind::Boolean;
                    cell.number = value != 0;
                    have = true;
                }
                break;
            }
            case kFormula: {
                cell = position(f);
                if (f.left() < 8) {
                    m_damage = true;
                    break;
                }
                // A formula is a cell of its row, whatever its result (an empty text, an error).
                m_rows[quint16(cell.row)] |= kCame;
                const char* value = record.data.constData() + 6;
                if (quint8(value[6]) == 0xFF && quint8(value[7]) == 0xFF) {
                    switch (quint8(value[0])) {
                    case 0: // the text follows in a record of its own
                        pending = cell;
                        formulaText = true;
                        break;
                    case 1:
                        cell.kind = Cell::Kind::Boolean;
                        cell.number = quint8(value[2]) != 0;
                        have = true;
                        break;
                    default:
                        break;
                    }
                } else {
                    cell.kind = Cell::Kind::Number;
                    cell.number = f.f64();
                    have = true;
                }
                break;
            }
            case kString:
                if (formulaText) {
                    cell = pending;
                    cell.text = text(f);
                    have = true;
                    formulaText = false;
                }
                break;
            default:
                break;
            }
            if (f.bad()) {
                m_damage = true;
                continue;
            }
            if (have && !hand(cell))
                return stopped();
        }
        // Lost cells show as a row announced that got none, or as a used range whose last row
        // got nothing.
        const quint32 last = m_outcome.declaredRows;
        if (records.damaged() || !ended ||
            std::any_of(m_rows.cbegin(), m_rows.cend(),
                        [](quint8 r) { return r == kAnnounced; }) ||
            (last > 0 && last <= m_rows.size() && !(m_rows[last - 1] & kCame)))
            m_damage = true;
        m_outcome.damaged = m_damage;
        return m_outcome;
    }

    Cell position(Fields& f) {
        Cell cell;
        cell.row = f.u16();
        cell.column = f.u16();
        dateFormat(cell, f.u16());
        return cell;
    }

    void dateFormat(Cell& cell, quint16 xf) {
        if (m_xfDates.size() != m_xfFormats.size())
            for (qsizetype i = m_xfDates.size(); i < m_xfFormats.size(); ++i)
                m_xfDates.append(isDateFormat(m_xfFormats[i], m_formats.value(m_xfFormats[i])));
        cell.dateFormat = xf < m_xfDates.size() && m_xfDates[xf];
    }

    bool hand(Cell cell) {
        cell.dates1904 = m_dates1904;
        m_rows[quint16(cell.row)] |= kCame;
        return m_cell(cell);
    }
    static Result stopped() { return Result::with(Result::Status::Unchanged); }

    const QByteArray& m_stream;
    const std::function<bool(const Cell&)>& m_cell;
    bool m_biff8 = true;
    bool m_damage = false;
    bool m_dates1904 = false;
    quint16 m_codePage = 0;
    Outcome m_outcome;
    QList<quint16> m_xfFormats; // the number format of each cell format
    QList<bool> m_xfDates;      // whether it shows a date, worked out once
    QHash<quint16, QString> m_formats;
    QList<QString> m_strings;
    // Of each row: announced by its row record as holding cells, and whether any came.
    static constexpr quint8 kAnnounced = 1, kCame = 2;
    std::vector<quint8> m_rows = std::vector<quint8>(65536, 0);
};

} // namespace

ResultOf<Outcome> readFirstWorksheet(const QByteArray& file,
                                     const std::function<bool(const Cell&)>& cell) {
    CompoundFile compound(file);
    const ResultOf<QByteArray> stream = compound.workbookStream();
    if (!stream)
        return Result(stream);
    ResultOf<Outcome> read = WorkbookReader(stream.value(), cell).read();
    if (!read || !compound.broken())
        return read;
    Outcome outcome = std::move(read).value();
    outcome.damaged = true;
    return outcome;
}

} // namespace bkd::assessors::xls
