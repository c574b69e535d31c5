#include "assessors/Spreadsheet.h"
#include "support/Fixtures.h"

#include <QtEndian>
#include <gtest/gtest.h>
#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

using namespace bkd;
using assessors::Sheet;

namespace {

QByteArray u16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray u32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray f64(double v) {
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray record(quint16 type, const QByteArray& data) {
    return u16(type) + u16(quint16(data.size())) + data;
}

// A text as Excel 97 writes it: length, flags, characters of one byte (Latin-1) or two.
QByteArray text(const QString& s, bool wide) {
    QByteArray out = u16(quint16(s.size())) + char(wide ? 1 : 0);
    for (QChar c : s)
        out += wide ? u16(c.unicode()) : QByteArray(1, char(c.unicode()));
    return out;
}

QByteArray cell(quint16 row, quint16 column, quint16 xf = 0) {
    return u16(row) + u16(column) + u16(xf);
}

// How a compound file lays out its sectors: of 512 bytes (version 3) or 4,096 (version 4); handed
// out in order, or from the file's end backwards, so that every chain runs from a sector to the
// one before it and the mini stream's units lie backwards over 128 of them; and the directory slot
// of the stream's entry.
struct Layout {
    int shift = 9;
    bool backwards = false;
    int slot = 1;
};

// A compound file around one stream named `name`: in sectors, or in the mini stream when it is
// small.
QByteArray compoundFile(QByteArray stream, const QString& name = QStringLiteral("Workbook"),
                        const Layout& layout = {}) {
    const quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD;
    const qsizetype sectorSize = qsizetype(1) << layout.shift;
    const bool mini = stream.size() < 4096;
    const qsizetype size = stream.size();
    const auto sectorsOf = [&](qsizetype bytes) {
        return std::max<qsizetype>(1, (bytes + sectorSize - 1) / sectorSize);
    };
    // The chains before the table, and their first mini sector for a small stream.
    QList<QByteArray> chains;
    quint32 miniStart = 0;
    if (mini) {
        const qsizetype units = (size + 63) / 64;
        const qsizetype room = layout.backwards ? std::max<qsizetype>(units, 128) : units;
        const auto unitAt = [&](qsizetype i) {
            return quint32(layout.backwards ? room - 1 - i : i);
        };
        QByteArray miniStream(room * 64, '\0');
        QList<quint32> miniFat(room, kFree);
        for (qsizetype i = 0; i < units; ++i) {
            miniStream.replace(unitAt(i) * 64, std::min<qsizetype>(64, size - i * 64),
                               stream.mid(i * 64, 64));
            miniFat[unitAt(i)] = i + 1 < units ? unitAt(i + 1) : kEnd;
        }
        miniStart = unitAt(0);
        QByteArray table;
        for (quint32 e : miniFat)
            table += u32(e);
        chains = {miniStream, table};
    } else {
        chains = {stream};
    }
    qsizetype dataSectors = sectorsOf(qsizetype(layout.slot + 1) * 128);
    for (const QByteArray& chain : chains)
        dataSectors += sectorsOf(chain.size());
    qsizetype fatSectors = 1;
    while (dataSectors + fatSectors > fatSectors * (sectorSize / 4))
        ++fatSectors;
    const qsizetype total = dataSectors + fatSectors;
    QList<quint32> fat(fatSectors * (sectorSize / 4), kFree);
    QList<QByteArray> contents(total);
    qsizetype handed = 0;
    const auto nextSector = [&] {
        const qsizetype k = handed++;
        return quint32(layout.backwards ? total - 1 - k : k);
    };
    // A chain of sectors for `bytes`: its first sector.
    const auto addChain = [&](const QByteArray& bytes) {
        const qsizetype count = sectorsOf(bytes.size());
        quint32 first = 0, previous = 0;
        for (qsizetype i = 0; i < count; ++i) {
            const quint32 sector = nextSector();
            QByteArray content = bytes.mid(i * sectorSize, sectorSize);
            content.resize(sectorSize, '\0');
            contents[sector] = content;
            if (i == 0)
                first = sector;
            else
                fat[previous] = sector;
            previous = sector;
        }
        fat[previous] = kEnd;
        return first;
    };
    QList<quint32> starts;
    for (const QByteArray& chain : chains)
        starts << addChain(chain);
    QList<quint32> tableSectors;
    for (qsizetype i = 0; i < fatSectors; ++i) {
        tableSectors << nextSector();
        fat[tableSectors.last()] = kFatSector;
    }
    auto entry = [](const QString& entryName, int type, quint32 child, quint32 start,
                    qsizetype bytes) {
        QByteArray e(128, '\0');
        for (int i = 0; i < entryName.size(); ++i)
            qToLittleEndian(entryName[i].unicode(), e.data() + 2 * i);
        qToLittleEndian(quint16((entryName.size() + 1) * 2), e.data() + 64);
        e[66] = char(type);
        e[67] = 1;
        qToLittleEndian(quint32(0xFFFFFFFF), e.data() + 68);
        qToLittleEndian(quint32(0xFFFFFFFF), e.data() + 72);
        qToLittleEndian(child, e.data() + 76);
        qToLittleEndian(start, e.data() + 116);
        qToLittleEndian(quint32(bytes), e.data() + 120);
        return e;
    };
    QByteArray directory = entry(QStringLiteral("Root Entry"), 5, quint32(layout.slot),
                                 mini ? starts[0] : kEnd, mini ? chains[0].size() : 0);
    directory.resize(layout.slot * 128, '\0');
    directory += entry(name, 2, 0xFFFFFFFF, mini ? miniStart : starts[0], size);
    const quint32 directoryStart = addChain(directory);
    for (qsizetype i = 0; i < fatSectors; ++i) {
        QByteArray table;
        for (qsizetype e = 0; e < sectorSize / 4; ++e)
            table += u32(fat[i * (sectorSize / 4) + e]);
        contents[tableSectors[i]] = table;
    }

    QByteArray header(sectorSize, '\0');
    header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    qToLittleEndian(quint16(0x3E), header.data() + 0x18);
    qToLittleEndian(quint16(layout.shift == 12 ? 4 : 3), header.data() + 0x1A);
    qToLittleEndian(quint16(0xFFFE), header.data() + 0x1C);
    qToLittleEndian(quint16(layout.shift), header.data() + 0x1E);
    qToLittleEndian(quint16(6), header.data() + 0x20);
    qToLittleEndian(quint32(fatSectors), header.data() + 0x2C);
    qToLittleEndian(directoryStart, header.data() + 0x30);
    qToLittleEndian(quint32(4096), header.data() + 0x38);
    qToLittleEndian(mini ? starts[1] : kEnd, header.data() + 0x3C);
    qToLittleEndian(quint32(mini ? sectorsOf(chains[1].size()) : 0), header.data() + 0x40);
    qToLittleEndian(kEnd, header.data() + 0x44);
    for (int i = 0; i < 109; ++i)
        qToLittleEndian(i < fatSectors ? tableSectors[i] : kFree, header.data() + 0x4C + 4 * i);
    return header + contents.join();
}

// A workbook stream: the globals (cell formats, texts, the sheets) and then the sheet's records.
struct Book {
    QByteArray globals;
    QByteArray sheet;
    quint16 version = 0x0600;

    QByteArray stream() const {
        const QByteArray bof = record(0x0809, u16(version) + u16(0x0005) + QByteArray(12, '\0'));
        // A chart sheet first: the first worksheet is the one read.
        const auto boundSheets = [&](quint32 at) {
            return record(0x0085, u32(0) + char(0) + char(2) + QByteArray("\x01\x00C", 3)) +
                   record(0x0085, u32(at) + char(0) + char(0) + QByteArray("\x01\x00S", 3));
        };
        const qsizetype before = bof.size() + globals.size() + boundSheets(0).size() + 4;
        return bof + globals + boundSheets(quint32(before)) + record(0x000A, {}) + sheet;
    }
};

QByteArray sheetBof() {
    return record(0x0809, u16(0x0600) + u16(0x0010) + QByteArray(12, '\0'));
}

QByteArray dimensions(quint32 rows, quint16 columns) {
    return record(0x0200, u32(0) + u32(rows) + u16(0) + u16(columns) + u16(0));
}

// Three cell formats: general, a date of its own format (164), the built-in date 14.
QByteArray formats() {
    QByteArray xf(16, '\0');
    QByteArray out = record(0x041E, u16(164) + text(QStringLiteral("dd/mm/yyyy"), false));
    for (quint16 f : {quint16(0), quint16(164), quint16(14)}) {
        QByteArray x = xf;
        qToLittleEndian(f, x.data() + 2);
        out += record(0x00E0, x);
    }
    return out;
}

QString write(test::TempWorkspace& tmp, const char* name, const QByteArray& bytes) {
    const QString path = tmp.path(QLatin1String(name));
    EXPECT_TRUE(test::writeFile(path, bytes));
    return path;
}

const QString kLatin = QString(5000, QLatin1Char('a'));
const QString kWide = QString(4000, QChar(0x0101)); // ā

// The shared texts: a name, then one of 9,000 characters whose first half is written a byte a
// character and whose second half, in the record that continues it, two bytes a character; then
// a text with formatting runs that cross into a third record, and one after those runs.
QByteArray sharedTexts() {
    QByteArray first = u32(4) + u32(4) + text(QStringLiteral("Nama"), false) +
                       u16(9000) + char(0) + kLatin.toLatin1();
    QByteArray second = QByteArray(1, char(1));
    for (QChar c : kWide)
        second += u16(c.unicode());
    // Rich text: flags 0x08, two runs of 4 bytes after the characters.
    second += u16(5) + char(0x08) + u16(2) + QByteArray("Dr. B") + QByteArray(4, 'r');
    const QByteArray third = QByteArray(4, 'r') + text(QStringLiteral("sesudah"), false);
    return record(0x00FC, first) + record(0x003C, second) + record(0x003C, third);
}

} // namespace

// A workbook with what Excel writes: shared texts continued over records with a change of width
// inside a text, every kind of number cell, formulas with their results, dates of a built-in
// and of an own format, a chart inside the sheet whose cells are not the sheet's.
TEST(XlsWorkbookTest, CellsOfEveryKindAndTextsAcrossRecords) {
    Book book;
    book.globals = formats() + sharedTexts();
    book.sheet = sheetBof() + dimensions(4, 7) +
                 record(0x00FD, cell(0, 0) + u32(0)) +                       // Nama
                 record(0x00FD, cell(0, 1) + u32(1)) +                       // 9,000 characters
                 record(0x00FD, cell(0, 2) + u32(2)) +                       // rich text
                 record(0x00FD, cell(0, 4) + u32(3)) +                       // after its runs
                 record(0x0204, cell(0, 3) + text(QStringLiteral("Ünï"), true)) +
                 record(0x0203, cell(1, 0) + f64(12.5)) +
                 record(0x027E, cell(1, 1) + u32((197u << 2) | 0x02)) +      // integer
                 record(0x027E, cell(1, 2) + u32((1234u << 2) | 0x03)) +     // 12.34
                 record(0x00BD, u16(1) + u16(3) + u16(0) + u32((7u << 2) | 2) + u16(0) +
                                    u32((8u << 2) | 2) + u16(4)) +           // D2, E2
                 record(0x0006, cell(2, 0) + f64(197001010000001.0) + QByteArray(6, '\0')) +
                 record(0x0006, cell(2, 1) + QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8) +
                                    QByteArray(6, '\0')) +
                 record(0x0207, text(QStringLiteral("hasil"), false)) +
                 record(0x0006, cell(2, 2) + QByteArray("\x01\x00\x01\x00\x00\x00\xFF\xFF", 8) +
                                    QByteArray(6, '\0')) +
                 record(0x0205, cell(2, 3) + char(0) + char(0)) +           // FALSE
                 record(0x0205, cell(2, 4) + char(0x07) + char(1)) +        // #DIV/0!: empty
                 record(0x0203, cell(3, 0, 1) + f64(43968)) +                // own format
                 record(0x0203, cell(3, 1, 2) + f64(43968.75)) +             // built-in 14
                 sheetBof() + record(0x0204, cell(3, 6) + text(QStringLiteral("grafik"), false)) +
                 record(0x000A, {}) + record(0x000A, {});
    test::TempWorkspace tmp;
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small ? "in the mini stream" : "in sectors");
        QByteArray stream = book.stream();
        if (small) { // the same cells, the long text left out: a stream under 4,096 bytes
            Book shortBook = book;
            shortBook.globals = formats() + record(0x00FC, u32(1) + u32(1) +
                                                               text(QStringLiteral("Nama"), false));
            shortBook.sheet.replace(record(0x00FD, cell(0, 1) + u32(1)), {});
            shortBook.sheet.replace(record(0x00FD, cell(0, 2) + u32(2)), {});
            shortBook.sheet.replace(record(0x00FD, cell(0, 4) + u32(3)), {});
            stream = shortBook.stream();
            ASSERT_LT(stream.size(), 4096);
        }
        const ResultOf<Sheet> read =
            assessors::readSpreadsheet(write(tmp, "book.xls", compoundFile(stream)));
        ASSERT_TRUE(read) << read.error().toStdString();
        const Sheet& sheet = read.value();
        EXPECT_TRUE(sheet.damage.isEmpty()) << sheet.damage.toStdString();
        ASSERT_EQ(sheet.rows.size(), 4);
        EXPECT_EQ(sheet.columns, 5) << "the chart's cell in column G is not the sheet's";
        EXPECT_EQ(sheet.rows[0][0], "Nama");
        EXPECT_TRUE(sheet.rows[0][1] == (small ? QString() : kLatin + kWide))
            << "a text of " << sheet.rows[0][1].size() << " characters";
        EXPECT_EQ(sheet.rows[0][2], small ? QString() : QStringLiteral("Dr. B"));
        EXPECT_EQ(sheet.rows[0][3], QStringLiteral("Ünï"));
        EXPECT_EQ(sheet.rows[0].value(4), small ? QString() : QStringLiteral("sesudah"));
        EXPECT_EQ(sheet.rows[1], (QStringList{"12.5", "197", "12.34", "7", "8"}));
        EXPECT_EQ(sheet.rows[2], (QStringList{"197001010000001", "hasil", "TRUE", "FALSE", ""}));
        EXPECT_EQ(sheet.rows[3], (QStringList{"2020-05-17", "2020-05-17 18:00:00", "", "", ""}));
    }

    // The 1904 system counts its days from 1904-01-01.
    Book dated;
    dated.globals = record(0x0022, u16(1)) + formats();
    dated.sheet = sheetBof() + record(0x0203, cell(0, 0, 2) + f64(42506)) + record(0x000A, {});
    const ResultOf<Sheet> read1904 =
        assessors::readSpreadsheet(write(tmp, "1904.xls", compoundFile(dated.stream())));
    ASSERT_TRUE(read1904) << read1904.error().toStdString();
    EXPECT_EQ(read1904.value().rows, (QList<QStringList>{{"2020-05-17"}}));

    // Excel 5/95: a stream named Book, texts in the code page.
    Book old;
    old.version = 0x0500;
    old.sheet = sheetBof() + record(0x0204, cell(0, 0) + u16(4) + QByteArray("Jos\xE9")) +
                record(0x000A, {});
    const ResultOf<Sheet> read95 = assessors::readSpreadsheet(
        write(tmp, "95.xls", compoundFile(old.stream(), QStringLiteral("Book"))));
    ASSERT_TRUE(read95) << read95.error().toStdString();
    EXPECT_EQ(read95.value().rows, (QList<QStringList>{{QStringLiteral("José")}}));
}

// Compound files as other writers lay them out: sectors of 4,096 bytes, chains that run backwards
// through the file (the mini stream's units too, over 128 of them), the workbook's entry last in
// its directory sector, a stream long enough to run through a second sector of the allocation
// table. Each is read as the plain one is, small or large.
TEST(XlsWorkbookTest, CompoundFilesAreReadHoweverTheirSectorsLie) {
    test::TempWorkspace tmp;
    const auto bookOf = [](quint16 rows) {
        Book book;
        book.sheet = sheetBof() + dimensions(rows, 1);
        for (quint16 r = 0; r < rows; ++r)
            book.sheet +=
                record(0x0204, cell(r, 0) + text(QStringLiteral("baris %1").arg(r), false));
        book.sheet += record(0x000A, {});
        return book.stream();
    };
    const QByteArray small = bookOf(3), large = bookOf(4000);
    ASSERT_LT(small.size(), 4096);
    ASSERT_GT(large.size(), 128 * 512) << "more sectors than one sector of the table lists";
    const struct {
        const char* name;
        Layout layout;
    } layouts[] = {
        {"in order", {}},
        {"backwards", {9, true, 1}},
        {"its entry last in the directory's sector", {9, true, 3}},
        {"sectors of 4096 bytes", {12, false, 1}},
        {"sectors of 4096 bytes, backwards, the entry last", {12, true, 31}},
    };
    for (const auto& l : layouts) {
        for (const QByteArray& stream : {small, large}) {
            const int rows = stream == small ? 3 : 4000;
            SCOPED_TRACE(std::string(l.name) + ", rows " + std::to_string(rows));
            const ResultOf<Sheet> read = assessors::readSpreadsheet(
                write(tmp, "laid.xls", compoundFile(stream, QStringLiteral("Workbook"), l.layout)));
            ASSERT_TRUE(read) << read.error().toStdString();
            EXPECT_TRUE(read.value().damage.isEmpty()) << read.value().damage.toStdString();
            ASSERT_EQ(read.value().rows.size(), rows);
            EXPECT_EQ(read.value().rows.first().value(0), "baris 0");
            EXPECT_EQ(read.value().rows.last().value(0), QStringLiteral("baris %1").arg(rows - 1));
        }
    }
}

// A damaged file says so with the rows it could read; a file whose structure points in circles
// or past its end is read within the file's own size, quickly.
// What writers of templates leave: formulas filled down below the data whose results are an empty
// text or an error (rows of nothing, not damage); a text result after the record of a shared,
// array or table formula; Excel 5/95 texts in the workbook's own code page.
TEST(XlsWorkbookTest, FormulaResultsAndCodePagesAsWrittenByOthers) {
    test::TempWorkspace tmp;
    const QByteArray emptyText("\x03\x00\x00\x00\x00\x00\xFF\xFF", 8);
    const QByteArray error("\x02\x00\x07\x00\x00\x00\xFF\xFF", 8);
    const QByteArray textFollows("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8);
    const auto formula = [](quint16 row, quint16 column, const QByteArray& result) {
        return record(0x0006, cell(row, column) + result + QByteArray(6, '\0'));
    };
    const auto rowRecord = [](quint16 row, quint16 columns) {
        return record(0x0208, u16(row) + u16(0) + u16(columns) + QByteArray(10, '\0'));
    };
    QByteArray filledDown;
    for (quint16 r = 2; r < 21; ++r)
        filledDown += rowRecord(r, 2) + formula(r, 0, emptyText) + formula(r, 1, error);
    Book book;
    // A row of its own height without cells (its first and last column the same), and a formula
    // whose number result has a seventh byte of 0xFF (126,976) but not an eighth.
    book.sheet = sheetBof() + dimensions(21, 3) + rowRecord(0, 3) + rowRecord(1, 2) +
                 record(0x0208, u16(25) + u16(0) + u16(0) + QByteArray(10, '\0')) +
                 formula(0, 2, f64(126976)) +
                 record(0x0204, cell(0, 0) + text(QStringLiteral("No"), false)) +
                 formula(1, 0, textFollows) + record(0x04BC, QByteArray(10, '\0')) +
                 record(0x0207, text(QStringLiteral("dibagi"), false)) +
                 formula(1, 1, textFollows) + record(0x0221, QByteArray(14, '\0')) +
                 record(0x0207, text(QStringLiteral("larik"), false)) + filledDown +
                 record(0x000A, {});
    const ResultOf<Sheet> read =
        assessors::readSpreadsheet(write(tmp, "template.xls", compoundFile(book.stream())));
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_TRUE(read.value().damage.isEmpty()) << read.value().damage.toStdString();
    ASSERT_GE(read.value().rows.size(), 2);
    EXPECT_EQ(read.value().rows[0], (QStringList{"No", "", "126976"}));
    EXPECT_EQ(read.value().rows[1], (QStringList{"dibagi", "larik", ""}));

    const struct {
        quint16 codePage;
        QByteArray bytes;
        QString text;
    } pages[] = {
        {1251, QByteArray::fromHex("cceef1eaeee2f1eae8e920f3ede8e2e5f0f1e8f2e5f2"),
         QStringLiteral("Московский университет")},
        {874, QByteArray::fromHex("c1cbd2c7d4b7c2d2c5d1c2"), QStringLiteral("มหาวิทยาลัย")},
        {1252, QByteArray("Jos\xE9"), QStringLiteral("José")},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.codePage);
        Book old;
        old.version = 0x0500;
        old.globals = record(0x0042, u16(page.codePage));
        old.sheet = sheetBof() +
                    record(0x0204, cell(0, 0) + u16(quint16(page.bytes.size())) + page.bytes) +
                    record(0x000A, {});
        const ResultOf<Sheet> read95 = assessors::readSpreadsheet(
            write(tmp, "95.xls", compoundFile(old.stream(), QStringLiteral("Book"))));
        ASSERT_TRUE(read95) << read95.error().toStdString();
        EXPECT_EQ(read95.value().rows, (QList<QStringList>{{page.text}}));
    }
}

TEST(XlsWorkbookTest, DamageIsSaidAndHostileStructureIsBounded) {
    test::TempWorkspace tmp;
    QByteArray rows;
    for (quint16 r = 0; r < 10; ++r)
        rows += record(0x0204, cell(r, 0) + text(QStringLiteral("baris %1").arg(r), false));
    Book book;
    book.globals = record(0x00FC, u32(1) + u32(1) + text(QStringLiteral("satu"), false));

    // Cut after six rows: the records stop in the middle of one.
    book.sheet = sheetBof() + dimensions(10, 1) + rows;
    QByteArray cut = book.stream();
    cut.chop(rows.size() - 6 * (rows.size() / 10) - 3);
    const ResultOf<Sheet> truncated =
        assessors::readSpreadsheet(write(tmp, "cut.xls", compoundFile(cut)));
    ASSERT_TRUE(truncated) << truncated.error().toStdString();
    EXPECT_EQ(truncated.value().rows.size(), 6);
    EXPECT_EQ(truncated.value().damage, "file .xls rusak: hanya 6 dari 10 baris yang terbaca");

    // Cut at a record's end before the sheet's end: the rows are read, the damage said.
    book.sheet = sheetBof() + dimensions(10, 1) + rows;
    const ResultOf<Sheet> unended =
        assessors::readSpreadsheet(write(tmp, "unended.xls", compoundFile(book.stream())));
    ASSERT_TRUE(unended) << unended.error().toStdString();
    EXPECT_EQ(unended.value().rows.size(), 10);
    EXPECT_FALSE(unended.value().damage.isEmpty());

    // A shared text that does not exist: the other rows are read, the damage said.
    book.sheet = sheetBof() + rows + record(0x00FD, cell(10, 0) + u32(99)) + record(0x000A, {});
    const ResultOf<Sheet> missing =
        assessors::readSpreadsheet(write(tmp, "missing.xls", compoundFile(book.stream())));
    ASSERT_TRUE(missing) << missing.error().toStdString();
    EXPECT_EQ(missing.value().rows.size(), 10);
    EXPECT_EQ(missing.value().damage,
              "file .xls rusak: sebagian isinya tidak terbaca (10 baris terbaca)");

    // A shared text whose formatting runs would go on past its record: the rows are read, the
    // damage said.
    Book runsPast = book;
    runsPast.globals = record(0x00FC, u32(2) + u32(2) + text(QStringLiteral("satu"), false) +
                                          u16(3) + char(0x08) + u16(100) + QByteArray("dua") +
                                          QByteArray(4, 'r'));
    runsPast.sheet = sheetBof() + rows + record(0x000A, {});
    const ResultOf<Sheet> past =
        assessors::readSpreadsheet(write(tmp, "runs.xls", compoundFile(runsPast.stream())));
    ASSERT_TRUE(past) << past.error().toStdString();
    EXPECT_EQ(past.value().rows.size(), 10);
    EXPECT_FALSE(past.value().damage.isEmpty());

    // The last record's body, or the record that continues it, cut short by one to three bytes
    // at the stream's end: that record is not read (nothing past the stream is), the rows before
    // it are.
    for (int cutBy = 1; cutBy <= 6; ++cutBy) {
        const bool continued = cutBy > 3;
        SCOPED_TRACE(std::to_string(cutBy) + (continued ? " of its continuation" : ""));
        book.sheet = sheetBof() + dimensions(11, 1) + rows +
                     record(0x0204, cell(10, 0) + text(QStringLiteral("terakhir"), false)) +
                     (continued ? record(0x003C, "lanjutan") : QByteArray());
        QByteArray shortened = book.stream();
        shortened.chop(continued ? cutBy - 3 : cutBy);
        const ResultOf<Sheet> cutShort =
            assessors::readSpreadsheet(write(tmp, "short.xls", compoundFile(shortened)));
        ASSERT_TRUE(cutShort) << cutShort.error().toStdString();
        EXPECT_EQ(cutShort.value().rows.size(), 10);
        EXPECT_EQ(cutShort.value().damage, "file .xls rusak: hanya 10 dari 11 baris yang terbaca");
    }

    // Rows whose cells were lost: one that its row record says holds cells, or the last row of
    // the used range, gets none.
    const QByteArray rowRecord = record(0x0208, u16(10) + u16(0) + u16(2) + QByteArray(10, '\0'));
    for (const QByteArray& sheet :
         {sheetBof() + rows + rowRecord + record(0x000A, {}),
          sheetBof() + dimensions(12, 1) + rows + record(0x000A, {})}) {
        book.sheet = sheet;
        const ResultOf<Sheet> lost =
            assessors::readSpreadsheet(write(tmp, "lost.xls", compoundFile(book.stream())));
        ASSERT_TRUE(lost) << lost.error().toStdString();
        EXPECT_EQ(lost.value().rows.size(), 10);
        EXPECT_FALSE(lost.value().damage.isEmpty());
    }
    // ... but a formatted empty cell in the last row is a row the sheet holds.
    book.sheet = sheetBof() + dimensions(12, 1) + rows + record(0x0201, cell(11, 0)) +
                 record(0x000A, {});
    const ResultOf<Sheet> blankEnd =
        assessors::readSpreadsheet(write(tmp, "blank.xls", compoundFile(book.stream())));
    ASSERT_TRUE(blankEnd) << blankEnd.error().toStdString();
    EXPECT_TRUE(blankEnd.value().damage.isEmpty()) << blankEnd.value().damage.toStdString();

    // Counts far beyond the file: a hundred million shared texts, a text of 65,535 characters
    // with four of them there, a sheet that begins past the stream's end.
    Book hostile;
    hostile.globals = record(0x00FC, u32(100000000) + u32(100000000) + u16(65535) + char(0) +
                                         QByteArray("abcd"));
    hostile.sheet = sheetBof() + record(0x00FD, cell(0, 0) + u32(0)) + record(0x000A, {});
    QByteArray bytes = compoundFile(hostile.stream());
    const ResultOf<Sheet> counts = assessors::readSpreadsheet(write(tmp, "counts.xls", bytes));
    ASSERT_TRUE(counts) << counts.error().toStdString();
    EXPECT_FALSE(counts.value().damage.isEmpty());

    // The workbook's chain of sectors comes back to its second sector: read once, and the
    // stream said to be cut short.
    book.sheet = sheetBof() + rows + record(0x0099, QByteArray(5000, '\0')) + record(0x000A, {});
    ASSERT_GE(book.stream().size(), 4096);
    bytes = compoundFile(book.stream());
    const qsizetype fatAt = 512 + 512 * ((book.stream().size() + 511) / 512);
    qToLittleEndian(quint32(1), bytes.data() + fatAt + 4); // sector 1 goes on to sector 1
    const ResultOf<Sheet> loop = assessors::readSpreadsheet(write(tmp, "loop.xls", bytes));
    ASSERT_TRUE(loop) << loop.error().toStdString();
    EXPECT_EQ(loop.value().rows.size(), 10);
    EXPECT_FALSE(loop.value().damage.isEmpty());

    // The stream is cut where its chain comes back. Sector 1 of the stream holds whole records
    // only, rows 0 to 23 and the sheet's end, from byte 512 to 1,024: followed round its loop,
    // the chain would give a stream of the declared size that reads cleanly; cut at the loop, it
    // is shorter than declared, and said to be damaged, its rows kept.
    const auto rowRecordOf = [](quint16 r) {
        return record(0x0204, cell(r, 0) + text(QStringLiteral("baris %1").arg(r, 2, 10,
                                                                            QLatin1Char('0')),
                                                 false));
    };
    Book looped;
    looped.sheet = sheetBof() + dimensions(24, 1);
    const qsizetype head = looped.stream().size();
    ASSERT_LT(head + 4, 512);
    looped.sheet += record(0x0099, QByteArray(512 - head - 4, '\0'));
    QStringList inSector1;
    QByteArray sector1;
    for (quint16 r = 0; r < 24; ++r) {
        sector1 += rowRecordOf(r);
        inSector1 << QStringLiteral("baris %1").arg(r, 2, 10, QLatin1Char('0'));
    }
    ASSERT_LE(sector1.size() + 8, 512);
    sector1 += record(0x0099, QByteArray(512 - sector1.size() - 8, '\0')) + record(0x000A, {});
    looped.sheet += sector1 + record(0x0099, QByteArray(4000, '\0'));
    const QByteArray loopedStream = looped.stream();
    ASSERT_EQ(loopedStream.indexOf(rowRecordOf(0)), 512);
    ASSERT_GE(loopedStream.size(), 4096);
    QByteArray cutAtLoop = compoundFile(loopedStream);
    const qsizetype tableAt = 512 + 512 * ((loopedStream.size() + 511) / 512);
    qToLittleEndian(quint32(1), cutAtLoop.data() + tableAt + 4);
    const ResultOf<Sheet> atLoop =
        assessors::readSpreadsheet(write(tmp, "atloop.xls", cutAtLoop));
    ASSERT_TRUE(atLoop) << atLoop.error().toStdString();
    QStringList read;
    for (const QStringList& row : atLoop.value().rows)
        read << row.value(0);
    EXPECT_EQ(read, inSector1);
    EXPECT_EQ(atLoop.value().damage,
              "file .xls rusak: sebagian isinya tidak terbaca (24 baris terbaca)");

    // A header that names sizes no compound file has.
    const auto withHeader = [&](int at, quint16 value) {
        QByteArray patched = compoundFile(book.stream());
        qToLittleEndian(value, patched.data() + at);
        return patched;
    };
    const QString notReadable = QStringLiteral("bukan file .xls yang dapat dibaca");
    const struct {
        const char* name;
        QByteArray bytes;
        QString error;
    } refusals[] = {
        {"the signature and nothing",
         QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\xFF'), notReadable},
        {"no signature", QByteArray(2048, 'x'),
         QStringLiteral("bukan file spreadsheet yang dapat dibaca")},
        {"sectors of 1024 bytes", withHeader(0x1E, 10), notReadable},
        {"mini sectors of 128 bytes", withHeader(0x20, 7), notReadable},
        {"no workbook in it", compoundFile(book.stream(), QStringLiteral("Lain")),
         QStringLiteral("file .xls tanpa buku kerja di dalamnya")},
        {"a workbook that does not begin with its beginning",
         compoundFile(record(0x0099, QByteArray(16, '\0')) + book.stream()), notReadable},
        {"a sheet that begins where the stream ends", compoundFile(Book{}.stream()),
         QStringLiteral("file .xls rusak: lembar kerja pertama tidak ada")},
        {"a sheet that begins with another record",
         compoundFile(Book{{}, record(0x0099, QByteArray(16, '\0')) + book.sheet}.stream()),
         QStringLiteral("file .xls rusak: lembar kerja pertama tidak dapat dibaca")},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        const ResultOf<Sheet> refused = assessors::readSpreadsheet(write(tmp, "not.xls", r.bytes));
        EXPECT_EQ(refused.status(), Result::Status::Invalid);
        EXPECT_EQ(refused.error(), r.error);
    }
}

namespace {
#ifdef Q_OS_LINUX
// The data the process may map from now on, beyond what it has: what a reader of hostile input
// may take. Restored when it goes.
class DataLimit {
public:
    explicit DataLimit(qint64 more) {
        getrlimit(RLIMIT_DATA, &m_old);
        QFile status(QStringLiteral("/proc/self/status"));
        qint64 now = 0;
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmData:"))
                    now = line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        const rlimit limit{rlim_t(now + more), m_old.rlim_max};
        m_set = now > 0 && setrlimit(RLIMIT_DATA, &limit) == 0;
    }
    ~DataLimit() { setrlimit(RLIMIT_DATA, &m_old); }
    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
};
#endif
} // namespace

// The allocation table of a hostile compound file: its sectors listed in a chain that names
// itself forever and asks for four billion of them. The table can hold no more sectors than the
// file has, and a sector named twice is damage: refused at once, within a small multiple of the
// file (once 2.1 GB and 5 s for 2 MiB).
TEST(XlsWorkbookTest, AllocationTableIsBoundedByTheFile) {
    test::TempWorkspace tmp;
    const qsizetype sector = 4096, size = 2 << 20;
    QByteArray file(size, '\0');
    file.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    qToLittleEndian(quint16(0x3E), file.data() + 0x18);
    qToLittleEndian(quint16(4), file.data() + 0x1A);
    qToLittleEndian(quint16(0xFFFE), file.data() + 0x1C);
    qToLittleEndian(quint16(12), file.data() + 0x1E);
    qToLittleEndian(quint16(6), file.data() + 0x20);
    qToLittleEndian(quint32(0xFFFFFFFF), file.data() + 0x2C); // sectors of the table
    qToLittleEndian(quint32(0xFFFFFFFE), file.data() + 0x3C);
    qToLittleEndian(quint32(1), file.data() + 0x44);          // its chain starts at sector 1
    qToLittleEndian(quint32(0xFFFFFFFF), file.data() + 0x48); // and is four billion long
    qToLittleEndian(quint32(1), file.data() + 2 * sector + sector - 4); // sector 1 goes on to 1
    const QString difat = write(tmp, "difat.xls", file);
    {
#ifdef Q_OS_LINUX
        DataLimit limit((64 << 20) + 4 * size);
        ASSERT_TRUE(limit.isSet());
#endif
        const ResultOf<Sheet> refused = assessors::readSpreadsheet(difat);
        EXPECT_EQ(refused.status(), Result::Status::Invalid);
        EXPECT_EQ(refused.error(), "bukan file .xls yang dapat dibaca");
    }

    // A sheet one cell wide at its far end (column 256) and 15,000 rows long, read row by row
    // into a sink: the rows keep the cells they have, within the same limit (padded to the
    // sheet's width they took 92 MB).
    Book wide;
    wide.sheet = sheetBof() + record(0x0204, cell(0, 255) + text(QStringLiteral("ujung"), false)) +
                 record(0x0204, cell(15000, 0) + text(QStringLiteral("akhir"), false)) +
                 record(0x000A, {});
    const QString widePath = write(tmp, "wide.xls", compoundFile(wide.stream()));
    {
#ifdef Q_OS_LINUX
        DataLimit limit((64 << 20) + 4 * size);
        ASSERT_TRUE(limit.isSet());
#endif
        qint64 handed = 0;
        QString last;
        const ResultOf<Sheet> streamed =
            assessors::streamSpreadsheet(widePath, [&](const QStringList& row) {
                ++handed;
                last = row.value(0);
                return true;
            });
        ASSERT_TRUE(streamed) << streamed.error().toStdString();
        EXPECT_EQ(streamed.value().columns, 256);
        EXPECT_EQ(handed, 15001);
        EXPECT_EQ(last, "akhir");
    }

    // A well-formed chain whose table names one sector twice.
    Book book;
    book.sheet = sheetBof() + record(0x0204, cell(0, 0) + text(QStringLiteral("x"), false)) +
                 record(0x0099, QByteArray(5000, '\0')) + record(0x000A, {});
    QByteArray twice = compoundFile(book.stream());
    ASSERT_TRUE(assessors::readSpreadsheet(write(tmp, "good.xls", twice)));
    const quint32 fatSector = qFromLittleEndian<quint32>(twice.constData() + 0x4C);
    qToLittleEndian(quint32(2), twice.data() + 0x2C);
    qToLittleEndian(fatSector, twice.data() + 0x4C + 4);
    EXPECT_EQ(assessors::readSpreadsheet(write(tmp, "twice.xls", twice)).status(),
              Result::Status::Invalid);
}
