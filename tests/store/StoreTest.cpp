#include "store/BlobIo.h"
#include "store/Causes.h"
#include "store/Database.h"
#include "store/Documents.h"
#include "store/Platform.h"
#include "store/Schema.h"
#include "store/Statement.h"
#include "store/Transaction.h"
#include "support/Fixtures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <utility>

using namespace bkd;
using store::Statement;

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(store::createDossierSchema(db));
    }
    test::TempWorkspace ws;
    store::Database db{ws.path(QStringLiteral("ds.dat"))};
};

TEST_F(StoreTest, DossierTableHasItsColumnsInOrderWithBlobColumns) {
    Statement st(db, "PRAGMA table_info(xy)");
    QStringList names, blobs;
    ASSERT_TRUE(st.forEach([&] {
        names << st.text("name");
        if (st.text("type") == QLatin1String("BLOB"))
            blobs << st.text("name");
    }));
    ASSERT_EQ(names.size(), 67);
    EXPECT_EQ(names.mid(0, 12), (QStringList{"jpt", "pt", "rektor", "fakultas", "dekan", "jurusan",
                                             "kajur", "logo", "user", "passdb", "no", "a"}));
    EXPECT_EQ(names[12], "b");
    EXPECT_EQ(names[36], "z");
    EXPECT_EQ(names[37], "aa");
    EXPECT_EQ(names[47], "ak");
    EXPECT_EQ(names.mid(48),
              (QStringList{"id", "tahun", "semester", "set1", "mulai", "akhir", "a1", "a2", "a3",
                           "a4", "a5", "b1", "b2", "b3", "b4", "b5", "b6", "c1", "c2"}));
    EXPECT_EQ(blobs, (QStringList{"logo", "n", "q", "t", "af", "ai", "ak"}));
}

// A new dossier's pages are 64 KiB and its cache still holds no more than its bound in bytes:
// filled in one transaction with three times that, the cache stays within it, as it does once the
// bound is made smaller.
TEST_F(StoreTest, TheCacheKeepsItsBoundInBytesWhateverThePageSize) {
    Statement pageSize(db, "PRAGMA page_size");
    EXPECT_EQ(test::firstInteger(pageSize, "page_size"), 65536);
    const auto cacheUsed = [&] {
        int used = 0, highest = 0;
        sqlite3_db_status(db.handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
        return used;
    };
    const auto fill = [&](int mib) {
        ASSERT_TRUE(db.execute("BEGIN"));
        Statement insert(db, "INSERT INTO filler (x) VALUES (:x)");
        const QByteArray row(60 << 10, 'x');
        for (int i = 0; i < mib * 16; ++i) {
            insert.reset();
            ASSERT_TRUE(insert.bindBlob("x", row).run());
        }
        ASSERT_TRUE(db.execute("COMMIT"));
    };
    ASSERT_TRUE(db.execute("CREATE TABLE filler (x BLOB)"));
    fill(3 * store::Database::kCacheKiB / 1024);
    EXPECT_LE(cacheUsed(), (store::Database::kCacheKiB + 1024) << 10);
    ASSERT_TRUE(db.setCacheBound(1024));
    fill(4);
    EXPECT_LE(cacheUsed(), 2 << 20);
}

TEST_F(StoreTest, RegisterTableHasNineDeclaredColumns) {
    Statement st(db, "PRAGMA table_info(cek)");
    QStringList columns;
    ASSERT_TRUE(
        st.forEach([&] { columns << st.text("name") + QLatin1Char(' ') + st.text("type"); }));
    EXPECT_EQ(columns, (QStringList{"a VARCHAR(5)", "b VARCHAR(200)", "c VARCHAR(150)",
                                    "d VARCHAR(150)", "e VARCHAR(150)", "f VARCHAR(50)",
                                    "g VARCHAR(50)", "h VARCHAR(10)", "i VARCHAR(10)"}));
}

TEST_F(StoreTest, DoubleQuotedStringsAreNotLiterals) {
    // With double-quoted literals allowed, a="zz" would compare against a string; here it must
    // fail as an unknown column instead of silently matching nothing or something else.
    Statement st(db, "SELECT * FROM xy WHERE a = \"zz\"");
    const Result read = st.forEach([] {});
    EXPECT_FALSE(read);
    EXPECT_TRUE(read.error().contains("zz")) << qPrintable(read.error());
}

TEST_F(StoreTest, AwkwardValuesAreStoredAndFoundAsText) {
    const QStringList values = {"\"",     "pt", "b", "50%", "O'Brien", "a_b", "KINERJA \"X\"",
                                "Ünïcödé"};
    for (const QString& v : values) {
        Statement ins(db, "INSERT INTO xy (a, b) VALUES (:a, :b)");
        ASSERT_TRUE(ins.bind("a", v).bind("b", v + QStringLiteral("!")).run()) << v.toStdString();
    }
    for (const QString& v : values) {
        Statement sel(db, "SELECT b FROM xy WHERE a = :a");
        EXPECT_EQ(store::readTextRows(sel.bind("a", v)).value(),
                  (QList<store::TextRow>{{{"b", v + QStringLiteral("!")}}}))
            << "exactly one row for " << v.toStdString();
    }
}

TEST_F(StoreTest, NullReadsAsEmptyAndOldCodePageTextIsDecoded) {
    ASSERT_TRUE(db.execute("INSERT INTO xy (a, b) VALUES (NULL, CAST(x'4a6f73e92093' AS TEXT))"));
    Statement st(db, "SELECT a, b FROM xy");
    int rows = 0;
    ASSERT_TRUE(st.forEach([&] {
        ++rows;
        EXPECT_TRUE(st.text("a").isEmpty());
        EXPECT_EQ(st.text("b"), QString::fromUtf8("Jos\u00e9 \u201c"));
        EXPECT_TRUE(st.text("no_such_column").isEmpty());
    }));
    EXPECT_EQ(rows, 1);

    // The code page's own characters end where Latin-1's begin: 0x80 and 0x9F are its, 0xA0 on
    // is the same in both.
    EXPECT_EQ(store::decodeStoredText("\x80\x9f\xa0\xff", 4),
              QString::fromUtf8("\u20ac\u0178\u00a0\u00ff"));
}

// A database that can grow no more is said as a full disk, by a statement and by a plain
// execution.
TEST_F(StoreTest, AFullDatabaseIsSaidAsAFullDisk) {
    ASSERT_TRUE(db.execute("PRAGMA max_page_count = 4"));
    const QString large(200000, QLatin1Char('x'));
    Statement insert(db, "INSERT INTO xy (a) VALUES (:a)");
    EXPECT_EQ(insert.bind("a", large).run().status(), Result::Status::NoSpace);
    EXPECT_EQ(db.execute("INSERT INTO xy (a) VALUES (zeroblob(300000))").status(),
              Result::Status::NoSpace);
}

TEST_F(StoreTest, BlobsStreamInAndOutUnchanged) {
    QByteArray content(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    QRandomGenerator gen(7);
    for (char& c : content)
        c = char(gen.bounded(256));
    Statement ins(db, "INSERT INTO xy (a, n) VALUES ('doc', zeroblob(:size))");
    ASSERT_TRUE(ins.bind("size", QString::number(content.size())).run());
    qint64 rowid = db.lastInsertRowId();
    QBuffer in(&content);
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(store::writeBlob(db, "xy", "n", rowid, in, content.size()));

    QByteArray back;
    QBuffer out(&back);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(store::readBlob(db, "xy", "n", rowid, out));
    EXPECT_EQ(back, content);

    QByteArray none;
    QBuffer empty(&none);
    empty.open(QIODevice::WriteOnly);
    EXPECT_TRUE(store::readBlob(db, "xy", "q", rowid, empty)) << "a NULL slot reads as no bytes";
    EXPECT_TRUE(none.isEmpty());

    // A file that ends before its size (cut while it was read) is said as such, and a size other
    // than the slot's is refused before anything is written.
    QByteArray shorter = content.left(content.size() - 1);
    QBuffer cut(&shorter);
    cut.open(QIODevice::ReadOnly);
    const Result written = store::writeBlob(db, "xy", "n", rowid, cut, content.size());
    EXPECT_FALSE(written);
    EXPECT_EQ(written.error(), "the file could not be read to its end");
    QBuffer whole(&content);
    whole.open(QIODevice::ReadOnly);
    EXPECT_EQ(store::writeBlob(db, "xy", "n", rowid, whole, content.size() - 1).error(),
              "the document has the wrong size");
}

// A commit the database refuses (another connection still reading, past the wait) is said; what
// the transaction wrote is rolled back rather than taken for saved, and the connection is out of
// the transaction, so that later writes are committed.
TEST_F(StoreTest, ACommitThatIsRefusedIsSaidAndKeepsNothing) {
    ASSERT_TRUE(db.execute("INSERT INTO xy (a) VALUES ('one'), ('two')"));
    store::Database reader(ws.path(QStringLiteral("ds.dat")));
    Statement reading(reader, "SELECT a FROM xy");
    Result committed = Result::success();
    bool once = false;
    ASSERT_TRUE(reading.forEach([&] {
        if (std::exchange(once, true))
            return;
        store::Transaction tx(db);
        ASSERT_TRUE(tx.begun());
        ASSERT_TRUE(db.execute("INSERT INTO xy (a) VALUES ('three')"));
        committed = tx.commit();
    }));
    EXPECT_FALSE(committed);
    EXPECT_TRUE(committed.error().contains("locked")) << committed.error().toStdString();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(test::countRows(db, "a = 'three'"), 0);
    EXPECT_EQ(test::countRows(db, "1"), 2);

    // What is written afterwards is committed on its own, where another connection sees it.
    {
        store::Transaction tx(db);
        ASSERT_TRUE(db.execute("INSERT INTO xy (a) VALUES ('four')"));
        ASSERT_TRUE(tx.commit());
    }
    EXPECT_EQ(test::countRows(reader, "a = 'four'"), 1);
}

// A document goes into the slot of every row found, or into none: a device that streams (no
// size, no end) is refused, and so is a commit the database refuses.
TEST_F(StoreTest, ADocumentIsStoredInEveryRowFoundOrInNone) {
    ASSERT_TRUE(
        db.execute("INSERT INTO xy (a, b) VALUES ('doc', 'x'), ('doc', 'y'), ('lain', 'z')"));
    const store::DocumentSlot slot{"m", "n"};
    const store::RowFilter rows{"a = :a", {{"a", QStringLiteral("doc")}}};
    const QString file = ws.path(QStringLiteral("sk.pdf"));
    ASSERT_TRUE(test::writeFile(file, "%PDF-1.4 sk"));
    const ResultOf<int> stored = store::storeDocument(db, slot, "sk.pdf", file, rows);
    ASSERT_TRUE(stored) << stored.error().toStdString();
    EXPECT_EQ(stored.value(), 2);
    EXPECT_EQ(test::countRows(db, "m = 'sk.pdf' AND n = CAST('%PDF-1.4 sk' AS BLOB)"), 2);
    EXPECT_EQ(test::countRows(db, "a = 'lain' AND n IS NULL"), 1);

#ifndef Q_OS_WIN
    EXPECT_FALSE(store::storeDocument(db, slot, "nol.pdf", "/dev/zero", rows));
    EXPECT_FALSE(store::insertWithDocument(db, {{"a", "doc"}}, slot, "nol.pdf", "/dev/zero"));
    EXPECT_EQ(test::countRows(db, "m = 'nol.pdf'"), 0);
    EXPECT_EQ(test::countRows(db, "a = 'doc'"), 2);
#endif

    store::Database reader(ws.path(QStringLiteral("ds.dat")));
    Statement reading(reader, "SELECT a FROM xy");
    ResultOf<int> refused = 0;
    bool once = false;
    ASSERT_TRUE(reading.forEach([&] {
        if (!std::exchange(once, true))
            refused = store::storeDocument(db, slot, "baru.pdf", file, rows);
    }));
    EXPECT_FALSE(refused);
    EXPECT_EQ(test::countRows(db, "m = 'sk.pdf'"), 2);
}

// A name taken from stored data keeps only its last part, whichever separator it was written with.
TEST(DocumentNameTest, AStoredNameIsReducedToABareName) {
    const struct {
        const char* stored;
        const char* bare;
    } cases[] = {
        {"sk.pdf", "sk.pdf"},       {" C:\\Dokumen\\sk 1.pdf ", "sk 1.pdf"},
        {"../../sk.pdf", "sk.pdf"}, {"a/b\\c.pdf", "c.pdf"},
        {".", ""},                  {"..", ""},
        {"dokumen/..", ""},         {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store::bareFileName(QString::fromUtf8(c.stored)), QString::fromUtf8(c.bare))
            << c.stored;
}

TEST_F(StoreTest, FailedStatementLeavesTableAsItWas) {
    ASSERT_TRUE(db.execute("INSERT INTO xy (a) VALUES ('one')"));
    Statement bad(db, "UPDATE xy SET nosuchcolumn = :v");
    EXPECT_FALSE(bad.bind("v", QStringLiteral("x")).run());
    EXPECT_EQ(test::countRows(db, "a = 'one'"), 1);
}

} // namespace

namespace {

// A file replaced by another in one step, in a folder whose name has letters beyond ASCII, while
// another program holds the target open for a moment; and a database opened there.
TEST(PlatformTest, ReplaceAndOpenUnderANameBeyondAscii) {
    test::TempWorkspace tmp;
    const QString folder = tmp.path(QStringLiteral("Dosén Ünsal"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/paket é.ext");
    const QString source = folder + QStringLiteral("/.paket é.ext.baru");
    ASSERT_TRUE(test::writeFile(target, "old"));
    ASSERT_TRUE(test::writeFile(source, "new"));

    QFile holder(target); // as an indexer would, for a moment
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    QTimer::singleShot(300, [&] { holder.close(); });
    Result replaced = Result::failure(QString());
    QThread* worker = QThread::create([&] { replaced = platform::replaceFile(source, target); });
    worker->start();
    while (!worker->wait(20))
        QCoreApplication::processEvents();
    delete worker;
    ASSERT_TRUE(replaced) << replaced.error().toStdString();
    EXPECT_EQ(test::readFile(target), "new");
    EXPECT_FALSE(QFileInfo::exists(source));

    store::Database db(folder + QStringLiteral("/ds é.dat"));
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(db.execute("CREATE TABLE t (a)"));
    db.close();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/ds é.dat")))
        << "SQLite wrote the file under its own name";

    EXPECT_EQ(platform::replaceFile(folder + QStringLiteral("/tidak ada"), target).status(),
              Result::Status::Failed);
    EXPECT_EQ(test::readFile(target), "new");
}

// The 8-bit text of an old workbook in the code page it names, alike on every system: Windows'
// own tables there, ICU's elsewhere. BIFF names Mac Roman 32768 as well as 10000; a code page no
// system knows reads as Windows-1252.
TEST(PlatformTest, EightBitTextIsReadInItsCodePage) {
    const struct {
        int codePage;
        const char* bytes;
        char16_t expected;
    } cases[] = {
        {1250, "\x8c", u'\u015a'},    {1251, "\xc0", u'\u0410'},     {1252, "\x80", u'\u20ac'},
        {1258, "\xd0", u'\u0110'},    {874, "\xa1", u'\u0e01'},      {932, "\x82\xa0", u'\u3042'},
        {936, "\xc4\xe3", u'\u4f60'}, {949, "\xb0\xa1", u'\uac00'}, {950, "\xa4\x40", u'\u4e00'},
        {10000, "\x80", u'\u00c4'},   {32768, "\x80", u'\u00c4'},    {12345, "\x80", u'\u20ac'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::decodeCodePage(c.codePage, QByteArray(c.bytes)),
                  QString(QChar(c.expected)))
            << "code page " << c.codePage;
    EXPECT_EQ(platform::decodeCodePage(1252, "caf\xe9 "), QStringLiteral("caf\u00e9 "));
}

// A copy made to take a file's place: whole, and writable, of a read-only file too; never over a
// file that is there, and nothing left where it could not be made.
TEST(PlatformTest, ACopyIsWholeAndNeverOverwrites) {
    test::TempWorkspace tmp;
    const QString folder = tmp.path(QStringLiteral("Dosén Ünsal"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString source = folder + QStringLiteral("/paket é.ext");
    QByteArray bytes(3 << 20, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 4096);
    ASSERT_TRUE(test::writeFile(source, bytes));
    ASSERT_TRUE(QFile::setPermissions(source, QFile::ReadOwner));
    const QString copy = folder + QStringLiteral("/.paket é.ext.salin");
    const Result copied = platform::copyFile(source, copy);
    ASSERT_TRUE(copied) << copied.error().toStdString();
    EXPECT_EQ(test::readFile(copy), bytes);
    EXPECT_TRUE(QFileInfo(copy).permissions() & QFile::WriteOwner)
        << "it takes the place of a file the program writes";

    ASSERT_TRUE(test::writeFile(folder + QStringLiteral("/ada"), "there"));
    EXPECT_FALSE(platform::copyFile(source, folder + QStringLiteral("/ada")));
    EXPECT_EQ(test::readFile(folder + QStringLiteral("/ada")), "there");
    EXPECT_FALSE(platform::copyFile(folder + QStringLiteral("/tidak ada"), folder + "/x"));
    EXPECT_FALSE(platform::copyFile(source, folder + QStringLiteral("/tidak ada/x")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList({".paket é.ext.salin", "ada", "paket é.ext"}));
}

} // namespace

namespace {

// What SQLite, libzip and the file system say, said in Indonesian; names and numbers stay.
TEST(CausesTest, CommonCausesInIndonesian) {
    const struct {
        const char* raw;
        const char* readable;
    } cases[] = {
        {"paket tidak dapat dibuka sebagai arsip zip (Not a zip archive)",
         "paket tidak dapat dibuka sebagai arsip zip (bukan arsip zip)"},
        {"database or disk is full", "basis data atau disk penuh"},
        {"no such column: jpt", "kolom tidak ada: jpt"},
        {"C:/windata/ds.dat: Permission denied", "C:/windata/ds.dat: akses ditolak"},
        {"D:/paket/a.ext: No such file or directory", "D:/paket/a.ext: file atau folder tidak ada"},
        {"paket E:\\dosen.ext tidak dapat dibuat: The system cannot find the path specified.",
         "paket E:\\dosen.ext tidak dapat dibuat: folder tidak ditemukan."},
        {"The process cannot access the file because it is being used by another process.",
         "file sedang dipakai program lain."},
        {"There is not enough space on the disk.", "ruang disk tidak cukup."},
        {"The device is not ready.", "perangkat tidak siap."},
        {"paket tidak dapat dibuat: File not found.", "paket tidak dapat dibuat: file tidak ditemukan."},
        {"sesuatu yang lain", "sesuatu yang lain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store::causeInIndonesian(QString::fromUtf8(c.raw)), QString::fromUtf8(c.readable));
}

} // namespace
