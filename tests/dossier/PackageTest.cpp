#include "dossier/BlockDeflate.h"
#include "dossier/Package.h"
#include "dossier/PackageReader.h"
#include "dossier/WorkerPool.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <signal.h>
#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <algorithm>
#include <vector>
#include <zip.h>
#include <zlib.h>

using namespace bkd;
using test::readFile;
using test::writeFile;

namespace {

// Whether zlib inflates `data`, a bare deflate stream, to exactly `bytes`.
bool zlibInflates(const QByteArray& data, const QByteArray& bytes) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        return false;
    QByteArray out(bytes.size() + 1, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int status = inflate(&z, Z_FINISH);
    const bool whole = status == Z_STREAM_END && z.total_out == uLong(bytes.size());
    inflateEnd(&z);
    return whole && out.left(bytes.size()) == bytes;
}

QByteArray randomBytes(qsizetype n, quint32 seed) {
    QByteArray bytes(n, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (char& c : bytes)
        c = char(gen.bounded(256));
    return bytes;
}

// Prose of `n` bytes: words of two to ten letters from a vocabulary of 400, as a report's text
// deflates (to about a third).
QByteArray words(qsizetype n, quint32 seed) {
    QRandomGenerator pick(seed);
    QList<QByteArray> vocabulary;
    for (int i = 0; i < 400; ++i) {
        QByteArray word;
        for (int letters = 2 + int(pick.bounded(9)); letters > 0; --letters)
            word += char('a' + pick.bounded(26));
        vocabulary << word + ' ';
    }
    QByteArray text;
    while (text.size() < n)
        text += vocabulary[int(pick.bounded(qsizetype(vocabulary.size())))];
    return text.left(n);
}

QStringList members(const QString& path) {
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    QStringList names;
    if (!za)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        names << QString::fromUtf8(st.name) + QLatin1Char(':') +
                     QString::number(st.comp_method == ZIP_CM_DEFLATE);
    }
    zip_discard(za);
    return names;
}

// The size of the package's member as written (deflated or stored).
qint64 compressedSize(const QString& path) {
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!za)
        return -1;
    zip_stat_t st;
    const qint64 size = zip_stat_index(za, 0, 0, &st) == 0 ? qint64(st.comp_size) : -1;
    zip_discard(za);
    return size;
}

class PackageTest : public ::testing::Test {
protected:
    test::TempWorkspace ws;
    QString file(const QString& name) { return ws.path(name); }
};

TEST_F(PackageTest, RoundTripGivesOneDeflatedMemberAndTheSameBytes) {
    for (qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(5 * 1024 * 1024 + 3)}) {
        SCOPED_TRACE(size);
        QByteArray data = randomBytes(size, 3) + QByteArray(size, 'x'); // half compressible
        ASSERT_TRUE(writeFile(file("in.dat"), data));
        QList<int> seen;
        Result packed =
            dossier::packDatabase(file("in.dat"), file("p.ext"), [&](int p) { seen << p; });
        ASSERT_TRUE(packed.ok()) << packed.error().toStdString();
        EXPECT_EQ(members(file("p.ext")), QStringList{"ds.dat:1"});
        EXPECT_EQ(seen.value(seen.size() - 1), 100);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

        const ResultOf<dossier::ContentSum> info = dossier::inspectPackage(file("p.ext"));
        ASSERT_TRUE(info);
        EXPECT_EQ(info.value().size, data.size());
        EXPECT_EQ(info.value(), dossier::fileSum(file("in.dat")).value());

        ASSERT_TRUE(dossier::unpackDatabase(file("p.ext"), file("out.dat")).ok());
        EXPECT_EQ(readFile(file("out.dat")), data);
    }
}

// Where the record of a package's block starts sits in its file: after the name of the member's
// entry in the central directory, behind its ID "BK" and length.
qsizetype blockRecordAt(const QByteArray& zip) {
    const qsizetype entry = zip.lastIndexOf(QByteArray("PK\x01\x02", 4));
    const qsizetype field = zip.indexOf(QByteArray("ds.datBK", 8), entry);
    return entry < 0 || field < 0 ? -1 : field + 6 + 4;
}

// The record of where each block starts lets the blocks inflate on all cores. One that does not
// fit its stream (another writer's, or damaged) leaves the member to be read from start to end;
// a damaged block is refused either way.
TEST_F(PackageTest, BlocksInflateByTheirRecordAndABadRecordIsPassedBy) {
    // Blocks of 4 MiB: scans (stored), text, and the rest of the text.
    const QByteArray data = randomBytes(4 << 20, 21) +
                            QByteArray("BIDANG PENELITIAN; ").repeated(300000).left(6 << 20);
    ASSERT_TRUE(writeFile(file("in.dat"), data));
    ASSERT_TRUE(dossier::packDatabase(file("in.dat"), file("p.ext")).ok());
    const QByteArray zip = readFile(file("p.ext"));
    dossier::PackageReader reader;
    ASSERT_TRUE(reader.open(file("p.ext")));
    ASSERT_TRUE(reader.blockIndex().has_value());
    const dossier::BlockIndex index = *reader.blockIndex();
    EXPECT_EQ(index.blockBytes, 4u << 20);
    ASSERT_EQ(index.deflatedSizes.size(), 3u);
    EXPECT_EQ(index.deflatedSizes[0], (4u << 20) + 65 * 5) << "the scans stored";
    const qsizetype at = blockRecordAt(zip);
    ASSERT_GT(at, 0);

    // The first two blocks said to part a byte earlier: the sizes still add up.
    QByteArray shifted = zip;
    const auto put = [&](qsizetype where, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            shifted[where + i] = char((value >> (8 * i)) & 0xff);
    };
    put(at + 9, index.deflatedSizes[0] - 1);
    put(at + 13, index.deflatedSizes[1] + 1);
    // The text block damaged: no record helps.
    QByteArray damaged = zip;
    const qsizetype text = 36 + qsizetype(index.deflatedSizes[0]) + 100;
    damaged[text] = char(damaged[text] ^ 0x55);
    // Every block inflates, but not to the bytes the directory's CRC says.
    QByteArray otherCrc = zip;
    const qsizetype crcAt = zip.lastIndexOf(QByteArray("PK\x01\x02", 4)) + 16;
    otherCrc[crcAt] = char(otherCrc[crcAt] ^ 0x01);
    const struct {
        const char* name;
        QByteArray zip;
        bool ok;
    } cases[] = {{"as written", zip, true},
                 {"a record that does not fit", shifted, true},
                 {"a damaged block", damaged, false},
                 {"another CRC", otherCrc, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(file("c.ext"), c.zip));
        ASSERT_TRUE(writeFile(file("out.dat"), "previous"));
        const Result unpacked = dossier::unpackDatabase(file("c.ext"), file("out.dat"));
        EXPECT_EQ(unpacked.ok(), c.ok) << qPrintable(unpacked.error());
        EXPECT_TRUE(readFile(file("out.dat")) == (c.ok ? data : QByteArray("previous")));
        if (!c.ok) {
            EXPECT_EQ(unpacked.error(), "ds.dat di dalam paket rusak");
        }
    }
    // Side by side by the record as written, from start to end past one that does not fit.
    for (const bool fits : {true, false}) {
        SCOPED_TRACE(fits);
        ASSERT_TRUE(writeFile(file("c.ext"), fits ? zip : shifted));
        dossier::PackageReader again;
        ASSERT_TRUE(again.open(file("c.ext")));
        QFile out(file("out.dat"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QList<int> percents;
        ASSERT_TRUE(again.extract(out, [&](int percent) { percents << percent; }));
        out.close();
        EXPECT_EQ(again.inflatedByBlocks(), fits && dossier::WorkerPool::threads() > 1);
        EXPECT_TRUE(readFile(file("out.dat")) == data);
        // Inflated once: the progress runs up to 100 and never back.
        ASSERT_FALSE(percents.isEmpty());
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        EXPECT_EQ(percents.back(), 100);
    }
    // More blocks than the cores inflate at once, each unlike the others: every slot is used
    // again, and the blocks still come out in their order.
    QByteArray many;
    for (int i = 0; i < 11; ++i)
        many += i % 3 ? QByteArray::number(i * 7919).repeated(4 << 20).left(4 << 20)
                      : randomBytes(4 << 20, 40 + i);
    ASSERT_TRUE(writeFile(file("in.dat"), many));
    ASSERT_TRUE(dossier::packDatabase(file("in.dat"), file("many.ext")).ok());
    dossier::PackageReader manyBlocks;
    ASSERT_TRUE(manyBlocks.open(file("many.ext")));
    QFile out(file("out.dat"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(manyBlocks.extract(out));
    out.close();
    EXPECT_EQ(manyBlocks.inflatedByBlocks(), dossier::WorkerPool::threads() > 1);
    EXPECT_TRUE(readFile(file("out.dat")) == many);
}

// Written with 32-bit sizes and, for a member of 4 GiB or more, with ZIP64 ones (forced here on a
// small one): both read back by the program and by the standard tool. The member is deflated in
// blocks of 4 MiB, those that do not compress stored: one stream all the same.
TEST_F(PackageTest, StandardToolsAcceptThePackage) {
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    const QByteArray data =
        randomBytes(5 << 20, 9) + QByteArray(5 << 20, 'x') + randomBytes(1000, 10);
    ASSERT_TRUE(writeFile(file("in.dat"), data));
    // ZIP64 from a size on: a member of that size has it, one a byte smaller not.
    for (const bool zip64 : {false, true}) {
        const QByteArray input = zip64 ? data : data.chopped(1);
        ASSERT_TRUE(writeFile(file("in.dat"), input));
        dossier::PackOptions options;
        options.zip64From = data.size();
        const Result packed = dossier::packDatabase(file("in.dat"), file("p.ext"), {}, options);
        ASSERT_TRUE(packed.ok()) << packed.error().toStdString();
        const QByteArray written = readFile(file("p.ext"));
        EXPECT_EQ(written.mid(28, 2), zip64 ? QByteArray("\x14\x00", 2) : QByteArray(2, '\0'))
            << "the local header's extra field: ZIP64 sizes or none";
        ASSERT_TRUE(dossier::unpackDatabase(file("p.ext"), file("out.dat")).ok());
        EXPECT_EQ(readFile(file("out.dat")), input);
        EXPECT_EQ(dossier::inspectPackage(file("p.ext")).value(),
                  dossier::fileSum(file("in.dat")).value());
        if (unzip.isEmpty())
            continue;
        const test::ProgramRun tested = test::runProgram(unzip, {QStringLiteral("-t"), file("p.ext")});
        const QByteArray said = tested.out;
        EXPECT_EQ(tested.code, 0) << said.toStdString();
        EXPECT_TRUE(said.contains("testing: ds.dat")) << said.toStdString();
    }
}

// Text deflates; what deflating cannot shrink by a tenth (scans, PDFs) is stored, not grown.
TEST_F(PackageTest, TextShrinksAndDocumentsKeepTheirSize) {
    const QByteArray text = QByteArray("BIDANG PENDIDIKAN; mengajar 2 SKS; ").repeated(300000);
    const struct {
        QByteArray data;
        double atMost;
    } cases[] = {{text, 0.05}, {randomBytes(9 << 20, 4), 1.001}};
    for (const auto& c : cases) {
        ASSERT_TRUE(writeFile(file("in.dat"), c.data));
        ASSERT_TRUE(dossier::packDatabase(file("in.dat"), file("p.ext")).ok());
        EXPECT_LE(QFileInfo(file("p.ext")).size(), qint64(double(c.data.size()) * c.atMost))
            << c.data.size();
        ASSERT_TRUE(dossier::unpackDatabase(file("p.ext"), file("out.dat")).ok());
        EXPECT_TRUE(readFile(file("out.dat")) == c.data);
    }
}

// A text-heavy dossier's package travels by e-mail: blocks whose samples shrink well are deflated
// at the thorough level, near the size zlib's level 6 (zip -6) makes of the same bytes.
TEST_F(PackageTest, TextPacksNearlyAsSmallAsZipSix) {
    const QByteArray text = words(12 << 20, 5);
    ASSERT_TRUE(writeFile(file("in.dat"), text));
    ASSERT_TRUE(dossier::packDatabase(file("in.dat"), file("p.ext")));
    uLongf zippedSize = compressBound(uLong(text.size()));
    std::vector<Bytef> zipped(zippedSize);
    ASSERT_EQ(compress2(zipped.data(), &zippedSize, reinterpret_cast<const Bytef*>(text.constData()),
                        uLong(text.size()), 6),
              Z_OK);
    // These bytes come within 1 % of zlib's at the thorough level, 5 % beyond at the fastest.
    EXPECT_LE(double(compressedSize(file("p.ext"))), 1.02 * double(zippedSize))
        << compressedSize(file("p.ext")) << " against zlib's " << zippedSize;
    // Text throughout is deflated in pieces of 128 KiB, each ending in the empty stored block of a
    // sync flush (00 00 FF FF): three blocks of 32 pieces, not of 128.
    EXPECT_LE(readFile(file("p.ext")).count(QByteArray("\x00\x00\xFF\xFF", 4)), 3 * 32 + 2);
}

// Zeros counted sixteen bytes at a time are the zeros there are: every byte value beside zeros,
// at every length and start (the rounds of sixteen and the bytes after them), and runs of zeros
// long enough to fill every count before it is added up.
TEST(BlockDeflateTest, ZerosAreCountedExactly) {
    std::vector<uint8_t> bytes(4096);
    QRandomGenerator random(34);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = i % 3 == 0 ? 0 : uint8_t(i < 512 ? i / 2 : random.bounded(256));
    for (const std::size_t start : {0, 1, 7})
        for (std::size_t n = 0; n < 600; n += n < 40 ? 1 : 37) {
            const uint8_t* from = bytes.data() + start;
            EXPECT_EQ(dossier::countZeros(from, n),
                      std::size_t(std::count(from, from + n, uint8_t(0))))
                << start << " " << n;
        }
    EXPECT_EQ(dossier::countZeros(bytes.data(), bytes.size()),
              std::size_t(std::count(bytes.begin(), bytes.end(), uint8_t(0))));
    const std::vector<uint8_t> empty(70001, 0); // a page's empty rest, and more
    for (const std::size_t n : {std::size_t(4080), std::size_t(4096), empty.size()})
        EXPECT_EQ(dossier::countZeros(empty.data() + 1, n - 1), n - 1);
}

// Within a block, pieces of 32 KiB that deflating cannot shrink by a tenth are stored: half text
// and half random bytes, the random half costs no more than itself. And a block whose samples
// shrink but whose pieces together do not is stored whole, as random bytes of its size are.
// A block's deflate data is accepted only as exactly the block: every byte of it used, the bytes
// filling the block's size, and ending between two deflate blocks (one in the middle of a package)
// or ending the stream (the last), as the next block and the unzip tools need it.
TEST(BlockDeflateTest, ABlockInflatesOnlyWhenItEndsWhereItMust) {
    const QByteArray text = QByteArray("LAPORAN KINERJA DOSEN 2016/2017; ").repeated(4000);
    const auto deflated = [](const QByteArray& bytes, bool last) {
        dossier::DeflateBlock b;
        b.in.assign(bytes.begin(), bytes.end());
        b.inSize = b.in.size();
        b.last = last;
        dossier::deflateBlock(b);
        EXPECT_FALSE(b.stored);
        return QByteArray(reinterpret_cast<const char*>(b.out.data()), qsizetype(b.outSize));
    };
    // The CRC of the bytes, or what differs.
    const auto inflated = [](const QByteArray& data, bool last, qsizetype size) {
        std::vector<uint8_t> out(std::size_t(size) + 1);
        return dossier::inflateBlock(reinterpret_cast<const uint8_t*>(data.constData()),
                                     std::size_t(data.size()), last, out.data(), std::size_t(size));
    };
    const QByteArray open = deflated(text, false), ended = deflated(text, true);
    ASSERT_TRUE(open.endsWith(QByteArray("\x00\x00\xFF\xFF", 4))) << "a sync flush";
    const uint32_t crc =
        uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text.constData()), uInt(text.size())));
    const char* const cut = "data deflate berakhir atau terpotong di tengah blok";
    const char* const rest = "ada sisa byte setelah data deflate";
    const struct {
        const char* name;
        QByteArray data;
        bool last;
        qsizetype size;
        const char* error; // none: inflates
    } cases[] = {
        {"a middle block", open, false, text.size(), nullptr},
        {"the last block", ended, true, text.size(), nullptr},
        {"a middle block taken for the last", open, true, text.size(),
         "data deflate tidak berakhir"},
        {"the last block taken for a middle one", ended, false, text.size(), cut},
        {"a byte after a middle block", open + '\0', false, text.size(), cut},
        {"more bytes than the block's size", open, false, text.size() - 1,
         "lebih besar dari ukurannya"},
        {"fewer bytes than the block's size", open, false, text.size() + 1,
         "lebih kecil dari ukurannya"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ResultOf<uint32_t> got = inflated(c.data, c.last, c.size);
        if (!c.error) {
            ASSERT_TRUE(got.ok()) << got.error().toStdString();
            EXPECT_EQ(got.value(), crc);
        } else {
            EXPECT_EQ(got.status(), Result::Status::Invalid);
            EXPECT_EQ(got.error().toStdString(), c.error);
        }
    }
    // Cut short by a byte or more, or followed by bytes, at every position of the stream's last
    // bits in their byte (the inflater reads bytes ahead of the bits it decodes): blocks of 32
    // lengths. A middle block cut short is accepted exactly when zlib inflates it and a last
    // block after it as one stream (the empty stored block of the flush is not needed where the
    // data before it ends on a byte boundary).
    const QByteArray next = QByteArray("BIDANG PENGABDIAN; ").repeated(50);
    const QByteArray after = deflated(next, true);
    for (qsizetype less = 0; less < 32 * 7; less += 7) {
        const QByteArray bytes = text.chopped(less);
        const QByteArray middle = deflated(bytes, false), last = deflated(bytes, true);
        ASSERT_TRUE(inflated(middle, false, bytes.size()).ok());
        ASSERT_TRUE(inflated(last, true, bytes.size()).ok());
        for (qsizetype n = 1; n <= 8; ++n) {
            SCOPED_TRACE(std::to_string(less) + " bytes less, " + std::to_string(n));
            const QByteArray shortened = middle.chopped(n);
            const ResultOf<uint32_t> got = inflated(shortened, false, bytes.size());
            EXPECT_EQ(got.ok(), zlibInflates(shortened + after, bytes + next));
            if (!got.ok()) {
                EXPECT_EQ(got.error().toStdString(), cut);
            }
            EXPECT_FALSE(inflated(last.chopped(n), true, bytes.size()).ok());
            EXPECT_EQ(inflated(last + QByteArray(n, 'Z'), true, bytes.size()).error().toStdString(),
                      rest);
        }
    }
}

TEST_F(PackageTest, PiecesAndBlocksThatDoNotShrinkAreStored) {
    constexpr qsizetype kPiece = 32 << 10, kBlock = 4 << 20;
    const QByteArray text = QByteArray("BIDANG PENDIDIKAN; mengajar 2 SKS; ").repeated(1000);
    QByteArray alternating;
    for (int p = 0; alternating.size() < kBlock; ++p)
        alternating += p % 2 ? randomBytes(kPiece, quint32(p)) : text.left(kPiece);
    ASSERT_TRUE(writeFile(file("half.dat"), alternating));
    ASSERT_TRUE(dossier::packDatabase(file("half.dat"), file("half.ext")).ok());
    const qint64 pieces = kBlock / kPiece;
    EXPECT_LE(compressedSize(file("half.ext")), pieces / 2 * (kPiece + 5) + pieces / 2 * 400)
        << "the random pieces stored, the text pieces deflated";
    // A deflated piece ends with the empty stored block of a sync flush (00 00 FF FF); a piece
    // written stored needs none. The deflater would store random bytes too, but behind such a
    // block each: only the text pieces may have one.
    EXPECT_LE(readFile(file("half.ext")).count(QByteArray("\x00\x00\xFF\xFF", 4)), pieces / 2 + 2);
    // A random piece written stored begins 00 00 80 FF 7F (32,768 bytes; the last one, which ends
    // the stream, 01): in pieces of 128 KiB, as text throughout is deflated, it would be coded
    // among the text beside it.
    EXPECT_EQ(readFile(file("half.ext")).count(QByteArray("\x00\x00\x80\xFF\x7F", 5)),
              pieces / 2 - 1)
        << "every random piece stored";

    // Text only where the block's four samples are taken, random bytes between.
    QByteArray sampled = randomBytes(kBlock, 77);
    for (int i = 0; i < 4; ++i) {
        const qsizetype at = (kBlock - kPiece) * i / 3;
        sampled.replace(at, kPiece, text.left(kPiece));
    }
    ASSERT_TRUE(writeFile(file("sampled.dat"), sampled));
    ASSERT_TRUE(writeFile(file("random.dat"), randomBytes(kBlock, 78)));
    ASSERT_TRUE(dossier::packDatabase(file("sampled.dat"), file("sampled.ext")).ok());
    ASSERT_TRUE(dossier::packDatabase(file("random.dat"), file("random.ext")).ok());
    EXPECT_EQ(compressedSize(file("sampled.ext")), compressedSize(file("random.ext")))
        << "stored whole, as the random block is";
    ASSERT_TRUE(dossier::unpackDatabase(file("sampled.ext"), file("out.dat")).ok());
    EXPECT_TRUE(readFile(file("out.dat")) == sampled);

    // Small scans in database pages: in each piece 12 KiB of random bytes, then the page's empty
    // rest. Written again in pieces of 8 KiB, the random ones are stored (a stored block of 8,192
    // bytes begins 00 00 20 FF DF), and the stream inflates to the same bytes. Text beside a
    // page's empty rest is deflated, none of it stored.
    QByteArray pages, textPages;
    for (int p = 0; pages.size() < kBlock; ++p) {
        pages += randomBytes(12 << 10, quint32(100 + p)) + QByteArray(kPiece - (12 << 10), '\0');
        textPages += words(12 << 10, quint32(p)) + QByteArray(kPiece - (12 << 10), '\0');
    }
    for (const auto& [bytes, smallStored] :
         {std::pair{pages, pieces}, std::pair{textPages, qint64(0)}}) {
        ASSERT_TRUE(writeFile(file("pages.dat"), bytes));
        ASSERT_TRUE(dossier::packDatabase(file("pages.dat"), file("pages.ext")).ok());
        EXPECT_EQ(readFile(file("pages.ext")).count(QByteArray("\x00\x00\x20\xFF\xDF", 5)),
                  smallStored)
            << "the first 8 KiB of each scan stored whole";
        ASSERT_TRUE(dossier::unpackDatabase(file("pages.ext"), file("out.dat")).ok());
        EXPECT_TRUE(readFile(file("out.dat")) == bytes);
    }
    EXPECT_LE(compressedSize(file("pages.ext")), textPages.size() / 5) << "the text deflated";
}

// A piece whose every slice spreads evenly over the byte values is stored without deflating it;
// what only looks so in part is deflated. A scan ending before its page does: its first 24 KiB
// are stored in pieces of 8 KiB (00 00 20 FF DF), as a piece mixing a scan and a page's empty
// rest is. Every byte value but one of them three times in four, or 64 values as often each: each
// deflates, not stored.
TEST_F(PackageTest, OnlyPiecesThatLookRandomThroughoutAreStoredUndeflated) {
    constexpr qsizetype kPiece = 32 << 10, kBlock = 4 << 20;
    // The judgement of a piece by its start, middle and end.
    const QByteArray random = randomBytes(kPiece, 50);
    const QByteArray text = QByteArray("RENCANA KINERJA DOSEN; ").repeated(2000).left(kPiece);
    const struct {
        const char* name;
        QByteArray piece;
        bool undeflatable;
    } judged[] = {
        {"random throughout", random, true},
        {"text", text, false},
        {"a page's empty rest at its end", random.left(kPiece - 600) + QByteArray(600, '\0'),
         false},
        {"text in its middle",
         random.left(kPiece / 2 - 100) + text.left(1200) + random.left(kPiece / 2 - 1100), false},
        {"text at its start", text.left(700) + random.mid(700), false},
        {"too short to judge", random.left(3 << 10), false},
    };
    for (const auto& j : judged) {
        SCOPED_TRACE(j.name);
        EXPECT_EQ(dossier::looksUndeflatable(reinterpret_cast<const uint8_t*>(j.piece.constData()),
                                             std::size_t(j.piece.size())),
                  j.undeflatable);
    }

    QRandomGenerator shuffle(5);
    // Kilobytes of `values`, each shuffled on its own.
    const auto kilobytes = [&](const QByteArray& values) {
        QByteArray bytes;
        while (bytes.size() < kBlock) {
            QByteArray k = values;
            std::shuffle(k.begin(), k.end(), shuffle);
            bytes += k;
        }
        return bytes;
    };
    QByteArray pageEnds, skewed(768, 'a'), sixtyFour;
    for (int p = 0; pageEnds.size() < kBlock; ++p)
        pageEnds += randomBytes(26 << 10, quint32(200 + p)) + QByteArray(6 << 10, '\0');
    for (int v = 0; v < 256; ++v)
        skewed += char(v);
    for (int v = 0; v < 64; ++v)
        sixtyFour += QByteArray(16, char(v * 4));
    const struct {
        QByteArray bytes;
        double atMost;     // of the bytes, the package's member
        qint64 smallStored; // stored pieces of 8 KiB
    } cases[] = {{pageEnds, 0.83, 3 * kBlock / kPiece},
                 {kilobytes(skewed), 0.5, 0},
                 {kilobytes(sixtyFour), 0.8, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(writeFile(file("in.dat"), c.bytes));
        ASSERT_TRUE(dossier::packDatabase(file("in.dat"), file("p.ext")).ok());
        EXPECT_LE(compressedSize(file("p.ext")), qint64(double(c.bytes.size()) * c.atMost));
        EXPECT_EQ(readFile(file("p.ext")).count(QByteArray("\x00\x00\x20\xFF\xDF", 5)),
                  c.smallStored);
        ASSERT_TRUE(dossier::unpackDatabase(file("p.ext"), file("out.dat")).ok());
        EXPECT_TRUE(readFile(file("out.dat")) == c.bytes);
    }
}

TEST_F(PackageTest, TheSqliteToolReadsTheDatabaseOfAPackage) {
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (unzip.isEmpty() || sqlite.isEmpty())
        GTEST_SKIP() << "unzip or sqlite3 is not installed";
    ASSERT_TRUE(test::makeDossierPackage(file("d.ext"), {{{"user", "BUDI"}, {"a", "X \"Y\""}}}));
    QDir().mkpath(file("out"));
    ASSERT_EQ(test::runProgram(unzip, {QStringLiteral("-q"), file("d.ext"), QStringLiteral("-d"),
                                       file("out")})
                  .code,
              0);
    const test::ProgramRun query = test::runProgram(
        sqlite, {file("out/ds.dat"), QStringLiteral("SELECT user, a FROM xy; PRAGMA integrity_check;")});
    EXPECT_EQ(query.out, "BUDI|X \"Y\"\nok\n");
}

TEST_F(PackageTest, FailedPackLeavesTheOldPackage) {
    ASSERT_TRUE(writeFile(file("old.ext"), "old package"));
    // Source missing.
    EXPECT_FALSE(dossier::packDatabase(file("missing.dat"), file("old.ext")).ok());
    EXPECT_EQ(readFile(file("old.ext")), "old package");
    // Target folder missing.
    ASSERT_TRUE(writeFile(file("in.dat"), "data"));
    const Result noFolder = dossier::packDatabase(file("in.dat"), file("nofolder/p.ext"));
    EXPECT_FALSE(noFolder.ok());
    // The folder as the user's system writes it (a flash disk taken out: "E:\dossier").
    EXPECT_EQ(noFolder.error(), QStringLiteral("folder %1 tidak ada")
                                    .arg(QDir::toNativeSeparators(file("nofolder"))));
    // Target is a folder that cannot be replaced by a file.
    QDir().mkpath(file("busy.ext/inside"));
    EXPECT_FALSE(dossier::packDatabase(file("in.dat"), file("busy.ext")).ok());
    EXPECT_TRUE(QFileInfo(file("busy.ext/inside")).isDir());
    // No temporary files are left behind.
    QStringList left = QDir(ws.path(QString())).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{"in.dat", "old.ext"}));
}

// A disk that fills up while the package is written: said as such (once "Unknown error"), the old
// package kept whole and nothing left beside it. On a file system of 1 MiB of its own (Linux, as
// root: CI runs so).
TEST_F(PackageTest, AFullDiskIsSaidAndTheOldPackageKept) {
    const test::SmallDisk small(file("kecil"), 1 << 20);
    if (!small.isMounted())
        GTEST_SKIP() << small.why().toStdString();
    const QString disk = small.path();
    ASSERT_TRUE(writeFile(disk + "/dosen.ext", "old package"));
    ASSERT_TRUE(writeFile(file("big.dat"), randomBytes(3 << 20, 7)));
    const Result packed = dossier::packDatabase(file("big.dat"), disk + "/dosen.ext");
    EXPECT_EQ(packed.status(), Result::Status::NoSpace);
    EXPECT_EQ(packed.error(), "ruang disk tidak cukup");
    EXPECT_EQ(readFile(disk + "/dosen.ext"), "old package");
    EXPECT_EQ(QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"dosen.ext"});
}

TEST_F(PackageTest, UnpackTakesOnlyTheMemberNamedDsDatAndRefusesBadInput) {
    using test::ZipMember;
    const QByteArray good = "good";
    struct Case {
        const char* name;
        QList<ZipMember> members;
        bool ok;
    };
    const QList<Case> cases = {
        {"no ds.dat", {{"other.txt", "x"}}, false},
        {"extra members", {{"lib.so", "evil"}, {"../escape", "evil"}, {"ds.dat", good}}, true},
        {"letter case as on Windows", {{"DS.DAT", good}}, true},
        {"member in a folder", {{"backup/ds.dat", "junk"}}, false},
        {"junk in a folder before the real one", {{"sub/ds.dat", "junk"}, {"ds.dat", good}}, true},
        {"parent folder", {{"../ds.dat", "junk"}}, false},
        {"absolute path", {{"/tmp/ds.dat", "junk"}}, false},
        {"two of them", {{"ds.dat", good}, {"Ds.dat", "other"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(file("target.dat"), "previous"));
        ASSERT_TRUE(writeFile(file("z.ext"), test::forgeZip(c.members)));
        const Result unpacked = dossier::unpackDatabase(file("z.ext"), file("target.dat"));
        EXPECT_EQ(unpacked.ok(), c.ok) << unpacked.error().toStdString();
        EXPECT_EQ(readFile(file("target.dat")), c.ok ? good : QByteArray("previous"));
    }
    EXPECT_FALSE(QFileInfo::exists(file("lib.so")));
    EXPECT_FALSE(QFileInfo::exists(ws.path(QStringLiteral("../escape"))));

    ASSERT_TRUE(writeFile(file("notzip.ext"), "this is not a zip archive"));
    Result bad = dossier::unpackDatabase(file("notzip.ext"), file("target.dat"));
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(bad.error().isEmpty());
    EXPECT_EQ(readFile(file("target.dat")), "previous");
}

TEST_F(PackageTest, MemberThatInflatesPastItsDeclaredSizeStopsAtOnce) {
    // 16 MB of zeros deflate to about 16 KB; the archive says 256 KB.
    const QByteArray zeros(16 << 20, '\0');
    ASSERT_TRUE(writeFile(file("bomb.ext"), test::forgeZip({{"ds.dat", zeros, true, 256 << 10}})));
    ASSERT_LT(QFileInfo(file("bomb.ext")).size(), 1 << 20);
    ASSERT_TRUE(writeFile(file("target.dat"), "previous"));
    qint64 largest = 0;
    const Result unpacked = dossier::unpackDatabase(file("bomb.ext"), file("target.dat"), [&](int) {
        for (const QFileInfo& f :
             QDir(ws.path(QString())).entryInfoList(QDir::Files | QDir::Hidden))
            largest = std::max(largest, f.size());
    });
    EXPECT_FALSE(unpacked.ok());
    EXPECT_TRUE(unpacked.error().contains("lebih besar")) << unpacked.error().toStdString();
    EXPECT_LE(largest, 256 << 10) << "nothing past the declared size was written";
    EXPECT_EQ(readFile(file("target.dat")), "previous");

    // Inflated into memory, the same: refused, and never more than the declared size held.
    const ResultOf<QByteArray> inMemory = dossier::unpackToMemory(file("bomb.ext"));
    EXPECT_FALSE(inMemory.ok());
    EXPECT_TRUE(inMemory.error().contains("lebih besar")) << inMemory.error().toStdString();
    // ... and one shorter than declared is refused too.
    ASSERT_TRUE(writeFile(file("short.ext"),
                          test::forgeZip({{"ds.dat", QByteArray(1000, 'z'), true, 2000}})));
    EXPECT_FALSE(dossier::unpackToMemory(file("short.ext")).ok());
    ASSERT_TRUE(writeFile(file("right.ext"),
                          test::forgeZip({{"ds.dat", QByteArray(1000, 'z'), true, 1000}})));
    EXPECT_EQ(dossier::unpackToMemory(file("right.ext")).value(), QByteArray(1000, 'z'));
}

// The deflate data ends before its stream does (a package cut short by a copy): said as such, on
// the disk and in memory, and nothing replaced.
TEST_F(PackageTest, DeflateStreamCutShortIsSaidIncomplete) {
    const QByteArray data = randomBytes(200 << 10, 5).toHex();
    const QByteArray deflated = qCompress(data, 9).mid(6).chopped(4);
    ASSERT_TRUE(writeFile(file("cut.ext"),
                          test::forgeZip({{"ds.dat", data, true, -1, -1,
                                           deflated.left(deflated.size() / 2)}})));
    ASSERT_TRUE(writeFile(file("target.dat"), "previous"));
    const Result unpacked = dossier::unpackDatabase(file("cut.ext"), file("target.dat"));
    EXPECT_EQ(unpacked.error(), "ds.dat di dalam paket tidak lengkap");
    EXPECT_EQ(readFile(file("target.dat")), "previous");
    const ResultOf<QByteArray> inMemory = dossier::unpackToMemory(file("cut.ext"));
    EXPECT_EQ(inMemory.error(), "ds.dat di dalam paket tidak lengkap");
}

TEST_F(PackageTest, StoredMemberLongerThanItsDeclaredSizeStopsAtOnce) {
    // Stored, not deflated: 4 MB of bytes where the archive says 256 KB.
    ASSERT_TRUE(writeFile(file("long.ext"),
                          test::forgeZip({{"ds.dat", randomBytes(4 << 20, 3), false, 256 << 10}})));
    ASSERT_TRUE(writeFile(file("target.dat"), "previous"));
    qint64 largest = 0;
    const Result unpacked = dossier::unpackDatabase(file("long.ext"), file("target.dat"), [&](int) {
        for (const QFileInfo& f :
             QDir(ws.path(QString())).entryInfoList(QDir::Files | QDir::Hidden))
            if (f.fileName() != "long.ext")
                largest = std::max(largest, f.size());
    });
    EXPECT_FALSE(unpacked.ok());
    EXPECT_TRUE(unpacked.error().contains("lebih besar")) << unpacked.error().toStdString();
    EXPECT_LE(largest, 256 << 10) << "nothing past the declared size was written";
    EXPECT_EQ(readFile(file("target.dat")), "previous");

    // Read into memory (a dossier only looked at), the same; one of the right size comes whole.
    const ResultOf<QByteArray> inMemory = dossier::unpackToMemory(file("long.ext"));
    EXPECT_FALSE(inMemory.ok());
    EXPECT_TRUE(inMemory.error().contains("lebih besar")) << inMemory.error().toStdString();
    const QByteArray bytes = randomBytes(300 << 10, 4);
    ASSERT_TRUE(writeFile(file("right.ext"), test::forgeZip({{"ds.dat", bytes, false}})));
    const ResultOf<QByteArray> whole = dossier::unpackToMemory(file("right.ext"));
    ASSERT_TRUE(whole.ok()) << whole.error().toStdString();
    EXPECT_EQ(whole.value(), bytes);
}

TEST_F(PackageTest, MemberLargerThanTheFreeSpaceIsRefusedBeforeWriting) {
    // Declared as a petabyte (zip64): no disk here holds that.
    ASSERT_TRUE(
        writeFile(file("huge.ext"), test::forgeZip({{"ds.dat", "small", true, qint64(1) << 50}})));
    const Result unpacked = dossier::unpackDatabase(file("huge.ext"), file("target.dat"));
    EXPECT_EQ(unpacked.status(), Result::Status::NoSpace) << unpacked.error().toStdString();
    EXPECT_EQ(QDir(ws.path(QString())).entryList(QDir::Files | QDir::Hidden),
              QStringList{"huge.ext"});
}

// The disk gives back other bytes than were written: in the header, in a block kept stored, in
// the middle of a deflated one, in the last one, in the record of the blocks' starts. Or the
// deflater got a block wrong. Each is caught before the package is put in place, saying where;
// the blocks are more than the packer holds at once, so that the first are checked while later
// ones are deflated.
TEST_F(PackageTest, NewPackageThatDoesNotReadBackIsRefusedAndTheOldOneKept) {
    ASSERT_TRUE(writeFile(file("in.dat"), randomBytes(4 << 20, 7) + QByteArray(32 << 20, 'x')));
    // The local header (30 bytes and the name), then the random block stored, then the deflated
    // ones, nine blocks in all.
    const qint64 header = 36;
    enum Where { Header, Stored, Deflated, Last, Record, Deflater };
    const struct {
        Where where;
        const char* said;
    } cases[] = {{Header, "kepala arsip"},
                 {Stored, "blok 1 dari 9: CRC berbeda"},
                 {Deflated, "blok 2 dari 9: "},
                 {Last, "blok 9 dari 9: "},
                 {Record, "isi direktori arsip"},
                 {Deflater, "blok 2 dari 9: "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.where));
        ASSERT_TRUE(writeFile(file("p.ext"), "old package"));
        dossier::PackOptions damage;
        bool damaged = false;
        int blocksWritten = 0;
        qint64 blockStart = header, blockEnd = header; // the last block written
        damage.faults.written = [&](const QString& written, qint64 end, bool whole) {
            if (!whole) {
                ++blocksWritten;
                blockStart = blockEnd;
                blockEnd = end;
            }
            const bool atTheEnd = c.where == Header || c.where == Record;
            if (damaged || c.where == Deflater || atTheEnd != whole ||
                (c.where == Deflated && blocksWritten != 2) ||
                (c.where == Last && blocksWritten != 9))
                return;
            damaged = true;
            QFile f(written);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            const qint64 at = c.where == Header   ? 14 // the CRC
                              : c.where == Stored ? header + (1 << 20)
                              : c.where == Record ? blockRecordAt(f.readAll()) + 9
                                                  : (blockStart + blockEnd) / 2;
            ASSERT_TRUE(f.seek(at));
            const char byte = f.read(1).at(0);
            ASSERT_TRUE(f.seek(at));
            f.write(QByteArray(1, char(byte ^ 0x55)));
        };
        // The deflated block, on its worker: a byte in its middle.
        damage.faults.deflated = [&](uint8_t* deflated, std::size_t size) {
            if (c.where == Deflater && size < (1 << 20))
                deflated[size / 2] ^= 0x55;
        };
        const Result packed = dossier::packDatabase(file("in.dat"), file("p.ext"), {}, damage);
        EXPECT_FALSE(packed.ok());
        EXPECT_TRUE(packed.error().startsWith("paket baru tidak lolos pemeriksaan ("))
            << qPrintable(packed.error());
        EXPECT_TRUE(packed.error().contains(c.said)) << qPrintable(packed.error());
        EXPECT_EQ(readFile(file("p.ext")), "old package");
        EXPECT_EQ(QDir(ws.path(QString())).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"in.dat", "p.ext"}));
    }
}

TEST_F(PackageTest, LeftoversOfAKilledPackAreRemovedByTheNextPack) {
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "the pack is killed in a forked child";
#else
    ASSERT_TRUE(writeFile(file("in.dat"), randomBytes(4 << 20, 11)));
    ASSERT_TRUE(writeFile(file("dosen.ext"), "old package"));
    // A child process packs and is killed while libzip writes the archive.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        (void)dossier::packDatabase(file("in.dat"), file("dosen.ext"), [](int percent) {
            if (percent >= 70)
                ::kill(::getpid(), SIGKILL);
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const auto hidden = [&] {
        return QDir(ws.path(QString())).entryList({".*"}, QDir::Files | QDir::Hidden);
    };
    ASSERT_FALSE(hidden().isEmpty()) << "the killed pack left its temporary files";
    EXPECT_EQ(readFile(file("dosen.ext")), "old package");
    // Files that only look alike are not the packer's and stay.
    for (const char* other : {".dosen.ext.notes", ".other.ext.new-abc-def", ".dosen.ext.new-x"})
        ASSERT_TRUE(writeFile(file(other), "keep"));

    dossier::removePackLeftovers(file("dosen.ext")); // as the program's start does
    EXPECT_EQ(hidden(),
              (QStringList{".dosen.ext.new-x", ".dosen.ext.notes", ".other.ext.new-abc-def"}));
    ASSERT_TRUE(dossier::packDatabase(file("in.dat"), file("dosen.ext")).ok());
    EXPECT_EQ(hidden().size(), 3);
#endif
}

// The names the packer gives its temporary files, and nothing else: "new-" and two parts of
// lowercase letters and digits (with libzip's ".XXXXXX" of letters and digits), or "deflate-" and
// six letters and digits; each at the edges of its characters.
TEST_F(PackageTest, OnlyThePackersOwnTemporaryNamesAreRemoved) {
    const QStringList packers = {".dosen.ext.new-09az-z90a", ".dosen.ext.new-k1-m2.09azAZ",
                                 ".dosen.ext.deflate-09azAZ"};
    const QStringList others = {
        ".dosen.ext.new-abc-",          ".dosen.ext.new--abc",         ".dosen.ext.new-ab{-cd",
        ".dosen.ext.new-ab`-cd",        ".dosen.ext.new-abc-d{",       ".dosen.ext.new-Abc-def",
        ".dosen.ext.new-abc-def.ab{cd1", ".dosen.ext.new-abc-def.abcd", ".dosen.ext.deflate-abc@12",
        ".dosen.ext.deflate-abc[12",    ".dosen.ext.deflate-ab`c12",   ".dosen.ext.deflate-ab{c12",
        ".dosen.ext.deflate-abc12",     ".lain.ext.new-abc-def",
    };
    for (const QString& name : packers + others)
        ASSERT_TRUE(writeFile(file(name), "x")) << name.toStdString();
    dossier::removePackLeftovers(file("dosen.ext"));
    QStringList kept = QDir(ws.path(QString())).entryList(QDir::Files | QDir::Hidden);
    QStringList expected = others;
    kept.sort();
    expected.sort();
    EXPECT_EQ(kept, expected);
}

TEST_F(PackageTest, CorruptMemberIsRefusedAndNothingIsReplaced) {
    ASSERT_TRUE(writeFile(file("in.dat"), randomBytes(300000, 5)));
    ASSERT_TRUE(dossier::packDatabase(file("in.dat"), file("p.ext")).ok());
    QByteArray zip = readFile(file("p.ext"));
    zip[zip.size() / 2] = char(zip[zip.size() / 2] ^ 0x55); // damage the compressed data
    ASSERT_TRUE(writeFile(file("p.ext"), zip));
    ASSERT_TRUE(writeFile(file("target.dat"), "previous"));
    EXPECT_FALSE(dossier::unpackDatabase(file("p.ext"), file("target.dat")).ok());
    EXPECT_EQ(readFile(file("target.dat")), "previous");
}

} // namespace
