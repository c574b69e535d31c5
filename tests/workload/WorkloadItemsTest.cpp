/*
 * Tests the workload rules and the per-item store on a fresh dossier database for each fixture
 * test. The rules cover how a recommendation sets the achieved and performance SKS, the activity
 * catalogues of the four fields and which characters an SKS entry accepts. The store is
 * WorkloadItems: save and upload create or update one row per scope and item number, slots hold
 * documents, and download, clearSlot and remove work on that row. The tests trace stray duplicate
 * rows, bounds of items and slots, counting across kinds and stored numbers that are not plain 1
 * to 10.
 */
#include "workload/WorkloadItems.h"
#include "dossier/Context.h"
#include "store/Statement.h"
#include "support/Fixtures.h"
#include "workload/Catalogues.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace bkd;
using namespace bkd::workload;
using test::countRows;
using test::readFile;
using test::valueOf;
using test::writeFile;

namespace {

// By the table, "Selesai" and "Lanjutkan" copy performance into achieved, "Gagal" sets both to 0,
// "Beban Lebih" zeroes only achieved, and "Lainnya" empties achieved. Any other text keeps the
// earlier achieved value, and that includes the empty string, "Lulus" and lowercase "selesai", so
// the match is case-sensitive.
TEST(WorkloadRules, AchievedSksFollowsTheRecommendation) {
    struct Case {
        const char* recommendation;
        const char* performance;
        const char* achievedBefore;
        const char* achieved;
        const char* performanceAfter;
    } cases[] = {
        {"Selesai", "2.5", "", "2.5", "2.5"}, {"Lanjutkan", "3", "1", "3", "3"},
        {"Lainnya", "", "4", "", ""},         {"Gagal", "3", "3", "0", "0"},
        {"Beban Lebih", "3", "3", "0", "3"},  {"", "3", "1", "1", "3"},
        {"selesai", "3", "", "", "3"},        {"Lulus", "3", "2", "2", "3"},
    };
    for (const Case& c : cases) {
        // The initialiser gives the earlier achieved value first and the performance second.
        Sks out = applyAchievedSksRule(c.recommendation, {c.achievedBefore, c.performance});
        // Streaming the recommendation names the failing row of the table.
        EXPECT_EQ(out.achieved, c.achieved) << c.recommendation;
        EXPECT_EQ(out.performance, c.performanceAfter) << c.recommendation;
    }
}

// The four catalogues must hold 12, 5, 5 and 11 entries, and no entry may start with J. The spot
// checks compare whole strings, so the uneven spacing after the letter, the tab and the spelling
// are part of what is expected.
TEST(WorkloadRules, CataloguesAsTheSchemeWritesThem) {
    const QList<QPair<QString, int>> sizes = {
        {kEducation, 12}, {kResearch, 5}, {kCommunityService, 5}, {kSupporting, 11}};
    for (const auto& [kind, n] : sizes) {
        const QStringList c = activityCatalogue(kind);
        EXPECT_EQ(c.size(), n) << kind.toStdString();
        for (const QString& e : c)
            EXPECT_NE(e[0], u'J') << "the letter J is not used";
    }
    // Index 5 is F because A to E come first. Since J is skipped, index 9 is K and not J.
    EXPECT_EQ(activityCatalogue(kEducation)[5], "F    Membina Kegiatan Mahasiswa");
    EXPECT_EQ(activityCatalogue(kEducation)[9],
              "K   Membimbing Akademik Dosen yang Lebih Rendah Jabatanya");
    EXPECT_EQ(activityCatalogue(kResearch)[2], "C \tMengedit/menyunting karya ilmiah");
    EXPECT_EQ(activityCatalogue(kCommunityService)[1],
              "B   Melaksankan pengembangan hasil pendidikan dan penelitian");
    EXPECT_TRUE(activityCatalogue(kResearch)[4].contains("karyaseni monumental"));
    // A kind outside the four fields has no catalogue at all, not an error.
    EXPECT_TRUE(activityCatalogue("KINERJA LAIN").isEmpty());
}

// Besides digits and the point, the control codes 8 and 127 count as SKS characters. Letters,
// comma, minus, space and slash do not, and neither does the exponent letter e.
TEST(WorkloadRules, SksCharacters) {
    for (QChar c : QStringLiteral("0123456789."))
        EXPECT_TRUE(isSksCharacter(c));
    EXPECT_TRUE(isSksCharacter(QChar(8)));
    EXPECT_TRUE(isSksCharacter(QChar(127)));
    for (QChar c : QStringLiteral("a,- /e"))
        EXPECT_FALSE(isSksCharacter(c)) << QString(c).toStdString();
}

// Each test gets its own temporary workspace and database. Two files share the name scan.pdf but
// differ in contents, so a download can show which slot's bytes it wrote.
class WorkloadItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dossier database must exist before db points at it, or items would work on nothing.
        ASSERT_TRUE(test::makeDossierDatabase(tmp.path("ds.dat")));
        db.setPath(tmp.path("ds.dat"));
        ASSERT_TRUE(writeFile(tmp.path("scan.pdf"), "scan bytes"));
        ASSERT_TRUE(QDir().mkpath(tmp.path("other")));
        ASSERT_TRUE(writeFile(tmp.path("other/scan.pdf"), "other bytes"));
    }
    // The activity has a line break so the tests can check that it is stored with a char(10). The
    // workload SKS "1.2.3" is not a number, and the tests expect it stored exactly as given.
    WorkloadItem sample() {
        WorkloadItem it;
        it.activity = "Penelitian\nbaris dua";
        it.category = activityCatalogue(kResearch)[0];
        it.workloadSks = "1.2.3";
        it.performanceSks = "2";
        it.recommendation = "Selesai";
        it.achievedSks = "2";
        return it;
    }
    test::TempWorkspace tmp;
    store::Database db;
    // A quote in the year must not change which rows a statement finds.
    const WorkloadScope scope{kResearch, "2016/\"2017\"", "Genap", "0011"};
    // This member comes after db, so db is already constructed when items takes it by reference.
    WorkloadItems items{db};
};

// With its last argument false, upload creates the missing row. The row carries the kind in a, the
// id, the semester and the file name in ae for slot 3, while b and m stay NULL.
TEST_F(WorkloadItemsTest, UploadCreatesTheRowAndASaveUpdatesIt) {
    EXPECT_TRUE(items.upload(scope, 3, 3, tmp.path("scan.pdf"), false));
    EXPECT_EQ(countRows(db, "1"), 1);
    EXPECT_EQ(countRows(db, "no = '3' AND a = 'KINERJA BIDANG PENELITIAN' AND id = '0011' AND "
                            "semester = 'Genap' AND ae = 'scan.pdf' AND b IS NULL AND m IS NULL"),
              1);
    const ResultOf<WorkloadItem> loaded = items.load(scope, 3);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.value().storedNumber, "3");
    // documents is zero-based, so slot 3 is index 2.
    EXPECT_EQ(loaded.value().documents[2], "scan.pdf");

    // A save with true updates the existing row and leaves the uploaded document in ae untouched.
    ASSERT_TRUE(items.save(scope, 3, sample(), true));
    EXPECT_EQ(countRows(db, "1"), 1) << "never a second row for the same key";
    EXPECT_EQ(countRows(db, "no = '3' AND b = 'Penelitian' || char(10) || 'baris dua' AND "
                            "e = '1.2.3' AND h = '2' AND ae = 'scan.pdf'"),
              1);

    // Saving what is stored already does not rewrite the row (and its documents); a change does.
    ASSERT_TRUE(db.execute("CREATE TEMP TABLE rewritten (no TEXT)"));
    // The temporary trigger records every UPDATE on the table, so rewrites() counts how often a
    // save really wrote the row.
    ASSERT_TRUE(db.execute("CREATE TEMP TRIGGER log AFTER UPDATE ON main.xy BEGIN "
                           "INSERT INTO rewritten VALUES (old.no); END"));
    const auto rewrites = [&] {
        store::Statement st(db, "SELECT count(*) AS n FROM temp.rewritten");
        return test::firstInteger(st, "n");
    };
    // An identical save must make no UPDATE at all. Changing only the period must make exactly
    // one, and the document must survive it.
    ASSERT_TRUE(items.save(scope, 3, sample(), true));
    EXPECT_EQ(rewrites(), 0);
    WorkloadItem changed = sample();
    changed.period = "2016";
    ASSERT_TRUE(items.save(scope, 3, changed, true));
    EXPECT_EQ(rewrites(), 1);
    EXPECT_EQ(countRows(db, "no = '3' AND f = '2016' AND ae = 'scan.pdf'"), 1);
}

// Saving twice with false leaves two rows with the same key. The inserted rows differ from the
// scope by a year without quotes, by lowercase "genap" or by the number "05", and loadAll must
// leave out every one of them.
TEST_F(WorkloadItemsTest, ItemsLoadByKeyAndFirstRowWins) {
    ASSERT_TRUE(items.save(scope, 1, sample(), false));
    WorkloadItem second = sample();
    second.activity = "duplikat";
    ASSERT_TRUE(items.save(scope, 1, second, false)); // a stray second row of the same key
    ASSERT_TRUE(test::insertRow(
        db, {{"a", kResearch}, {"no", "2"}, {"tahun", "2016/2017"}, {"semester", "Genap"}}));
    ASSERT_TRUE(test::insertRow(
        db, {{"a", kResearch}, {"no", "4"}, {"tahun", "2016/\"2017\""}, {"semester", "genap"}}));
    ASSERT_TRUE(test::insertRow(
        db, {{"a", kResearch}, {"no", "05"}, {"tahun", "2016/\"2017\""}, {"semester", "Genap"}}));
    std::array<WorkloadItem, kMaxItems> all;
    ASSERT_TRUE(items.loadAll(scope, all));
    // The first of the two duplicate rows is the one loaded into item 1.
    EXPECT_EQ(all[0].activity, "Penelitian\nbaris dua");
    for (int k = 2; k <= 10; ++k)
        EXPECT_TRUE(all[size_t(k - 1)].storedNumber.isEmpty()) << k;

    // What is written goes to the row that was read, the first; the stray one is left as it is,
    // its documents too; deleting the item takes both.
    WorkloadItem changed = sample();
    changed.period = "2016";
    // Save and upload both go to the row that was loaded. The stray row keeps its empty f and m.
    ASSERT_TRUE(items.save(scope, 1, changed, true));
    ASSERT_TRUE(items.upload(scope, 1, 1, tmp.path("scan.pdf"), true));
    EXPECT_EQ(countRows(db, "no = '1' AND f = '2016' AND m = 'scan.pdf'"), 1);
    EXPECT_EQ(countRows(db, "no = '1' AND b = 'duplikat' AND coalesce(f, '') = '' AND "
                            "coalesce(m, '') = ''"),
              1);
    // Only the first row has an empty m after the clear, and remove then deletes both rows with
    // number 1.
    ASSERT_TRUE(items.clearSlot(scope, 1, 1));
    EXPECT_EQ(countRows(db, "no = '1' AND m = ''"), 1);
    ASSERT_TRUE(items.remove(scope, 1));
    EXPECT_EQ(countRows(db, "no = '1'"), 0);
}

TEST_F(WorkloadItemsTest, DeleteAndSlotsTouchOnlyTheirItem) {
    ASSERT_TRUE(items.save(scope, 1, sample(), false));
    ASSERT_TRUE(items.save(scope, 2, sample(), false));
    // Item 1 gets both scan.pdf files, in slots 1 and 2.
    ASSERT_TRUE(items.upload(scope, 1, 1, tmp.path("scan.pdf"), true));
    ASSERT_TRUE(items.upload(scope, 1, 2, tmp.path("other/scan.pdf"), true));

    QDir().mkpath(tmp.path("out"));
    ASSERT_TRUE(items.download(scope, 1, 2, "scan.pdf", tmp.path("out")));
    EXPECT_EQ(readFile(tmp.path("out/scan.pdf")), "other bytes") << "same names, own contents";
    ASSERT_TRUE(writeFile(tmp.path("out/scan.pdf"), "older file"));
    // Only the file part of the name counts, so "../scan.pdf" lands inside out. It also replaces
    // the file already there.
    ASSERT_TRUE(items.download(scope, 1, 1, "../scan.pdf", tmp.path("out")));
    EXPECT_EQ(readFile(tmp.path("out/scan.pdf")), "scan bytes") << "replaced, inside the folder";

    // Clearing slot 1 empties its m and n. Slot 2's name in p and the SKS in e stay as they were.
    ASSERT_TRUE(items.clearSlot(scope, 1, 1));
    EXPECT_EQ(countRows(db, "no = '1' AND m = '' AND n = '' AND p = 'scan.pdf' AND "
                            "e = '1.2.3'"),
              1);
    // A cleared slot gives NothingMatched on download and creates no file.
    EXPECT_EQ(items.download(scope, 1, 1, "empty.pdf", tmp.path("out")).status(),
              Result::Status::NothingMatched);
    EXPECT_FALSE(QFileInfo::exists(tmp.path("out/empty.pdf")))
        << "an emptied slot writes nothing, not an empty file";

    ASSERT_TRUE(items.remove(scope, 1));
    EXPECT_EQ(countRows(db, "1"), 1);
    EXPECT_EQ(countRows(db, "no = '2'"), 1);
    // Once the row is removed, an upload with true finds no row to write to. An unreadable file is
    // refused as Invalid before any row is made.
    EXPECT_EQ(items.upload(scope, 1, 1, tmp.path("scan.pdf"), true).status(),
              Result::Status::NothingMatched)
        << "the row is gone";
    EXPECT_EQ(items.upload(scope, 1, 1, tmp.path("missing.pdf"), false).status(),
              Result::Status::Invalid);
    EXPECT_EQ(countRows(db, "1"), 1) << "nothing stored for an unreadable file";
}

// Item numbers outside 1 to 10 and slots outside 1 to 5 are refused as Invalid by upload, download
// and clearSlot. save refuses item 0 the same way, and none of these calls adds a row.
TEST_F(WorkloadItemsTest, ItemNumbersAndSlotsOutsideTheirRangeAreRefused) {
    ASSERT_TRUE(items.save(scope, 1, sample(), false));
    QDir().mkpath(tmp.path("out"));
    const struct {
        int number;
        int slot;
    } outside[] = {{1, 0}, {1, 6}, {1, -1}, {0, 1}, {11, 1}};
    for (const auto& c : outside) {
        const QString at = QStringLiteral("%1/%2").arg(c.number).arg(c.slot);
        EXPECT_EQ(items.upload(scope, c.number, c.slot, tmp.path("scan.pdf"), true).status(),
                  Result::Status::Invalid)
            << at.toStdString();
        EXPECT_EQ(items.download(scope, c.number, c.slot, "scan.pdf", tmp.path("out")).status(),
                  Result::Status::Invalid);
        EXPECT_EQ(items.clearSlot(scope, c.number, c.slot).status(), Result::Status::Invalid);
    }
    EXPECT_EQ(items.save(scope, 0, sample(), false).status(), Result::Status::Invalid);
    EXPECT_EQ(countRows(db, "1"), 1);

    // The bounds themselves are the tenth item and the fifth slot.
    ASSERT_TRUE(items.save(scope, 10, sample(), false));
    EXPECT_TRUE(items.upload(scope, 10, 5, tmp.path("scan.pdf"), true));
    EXPECT_TRUE(items.download(scope, 10, 5, "scan.pdf", tmp.path("out")));
    EXPECT_TRUE(items.clearSlot(scope, 10, 5));
    EXPECT_EQ(countRows(db, "no = '10' AND aj = '' AND e = '1.2.3'"), 1);
}

// The count beside a kept version: the items of all four fields, and nothing else.
TEST_F(WorkloadItemsTest, CountTakesTheItemsOfTheFourFields) {
    // One row goes in for each workload kind. The obligation, conclusion and identity rows that
    // follow must not be counted, so the count is 4.
    for (const QString& kind : kWorkloadKinds)
        ASSERT_TRUE(test::insertRow(db, {{"a", kind}, {"no", "1"}})) << kind.toStdString();
    ASSERT_TRUE(test::insertRow(db, {{"a", "KEWAJIBAN KHUSUS PROFESOR"}, {"b", "Buku"}}));
    ASSERT_TRUE(test::insertRow(db, {{"a", "kesimpulan"}}));
    ASSERT_TRUE(test::insertRow(db, {{"a", "IDENTITAS DOSEN"}}));
    EXPECT_EQ(items.countAll().value(), 4);
}

// A package from elsewhere may hold any text as an item's number: only 1 to 10, written plainly,
// are items.
TEST_F(WorkloadItemsTest, StoredNumbersOutsideTheItemsAreLeftOut) {
    // Rows whose number is "0", "11", "-1", "x", empty, "1e1", " 2" or out of int range are left
    // out by loadAll. Only item 10's own row fills its place.
    ASSERT_TRUE(items.save(scope, 10, sample(), false));
    for (const char* number : {"0", "11", "-1", "x", "", "1e1", " 2", "99999999999"})
        ASSERT_TRUE(test::insertRow(db, {{"a", kResearch},
                                         {"no", number},
                                         {"b", "bukan butir"},
                                         {"tahun", scope.academicYear},
                                         {"semester", scope.semester}}))
            << number;
    std::array<WorkloadItem, kMaxItems> all;
    ASSERT_TRUE(items.loadAll(scope, all));
    for (int k = 1; k <= 9; ++k)
        EXPECT_TRUE(all[size_t(k - 1)].storedNumber.isEmpty()) << k;
    EXPECT_EQ(all[9].storedNumber, "10");
    EXPECT_EQ(all[9].activity, "Penelitian\nbaris dua");
}

} // namespace
