/*
 * Tests the obligations register and its conclusions against a temporary dossier database. The
 * kind catalogue and the period helpers are checked as free functions first. A fixture then seeds
 * an identity row and two PDF files of the same name, and drives ObligationRegister through
 * adding, updating, checking and removing works and moving documents in and out by slot.
 * ObligationConclusions reads the same rows to sum accepted weights per year of a period, and
 * saves its result into a period record and the identity record. Works are addressed by a
 * title-and-year key throughout.
 */
#include "obligations/ObligationRegister.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <tuple>

using namespace bkd;
using namespace bkd::obligations;
using test::countRows;
using test::readFile;
using test::valueOf;
using test::writeFile;

namespace {

TEST(WorkKindsTest, KindsOfferedPerPositionWithTheirCodesWeightsAndCaptions) {
    // The lists are compared in order. Profesor is offered six kinds and Lektor Kepala eight, the
    // extra two being the national journal kinds.
    EXPECT_EQ(
        offeredKinds("Profesor"),
        (QStringList{"Jurnal Internasional Bereputasi", "Jurnal Internasional",
                     "Seminar Internasional Terindeks", "Paten", "Buku", "Karya Monumental"}));
    EXPECT_EQ(offeredKinds("Lektor Kepala"),
              (QStringList{"Jurnal Internasional Bereputasi", "Jurnal Internasional",
                           "Seminar Internasional Terindeks", "Jurnal Nasional Terakreditasi",
                           "Jurnal Nasional", "Paten", "Buku", "Karya Monumental"}));
    // A position with no offered kinds gets an empty list, not an error.
    EXPECT_TRUE(offeredKinds("Lektor").isEmpty());
    // Each row is what workKind must return for that kind; an empty string means the kind has no
    // code or weight, or no caption at that index.
    const struct {
        const char* kind;
        const char* code;
        const char* weight;
        bool scope;
        const char* row3;
        const char* slot4;
    } table[] = {
        {"Jurnal Internasional Bereputasi", "M3", "3", false, "Impact Factor", "Lain-Lain"},
        {"Jurnal Internasional", "M1", "1", false, "Impact Factor", "Lain-Lain"},
        {"Jurnal Nasional", "M6", "1", false, "Akreditasi", "Lain-Lain"},
        {"Jurnal Nasional Terakreditasi", "M5", "3", false, "Akreditasi", "Lain-Lain"},
        {"Seminar Internasional Terindeks", "M4", "1", false, "Penyelenggara", "Lain-Lain"},
        {"Paten", "P", "1", true, "Alamat URL", ""},
        {"Buku", "B", "1", true, "Alamat", "Lain-Lain"},
        {"Karya Monumental", "M2", "1", true, "", ""},
        {"Menyebarluaskan Gagasan", "", "", true, "", ""},
    };
    for (const auto& row : table) {
        // Labels any failure with the kind's name, so a failing row can be told from the others.
        SCOPED_TRACE(row.kind);
        const WorkKind* k = workKind(row.kind);
        // ASSERT_NE returns from the whole test on a null kind, so the dereferences below never
        // touch null.
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->code, row.code);
        EXPECT_EQ(k->weight, row.weight);
        EXPECT_EQ(k->scopeChooser, row.scope);
        // Indexes are zero-based: forum[2] is the third forum caption and documentSlots[3] is the
        // caption of slot 4, the last slot.
        EXPECT_EQ(k->forum[2], row.row3);
        EXPECT_EQ(k->documentSlots[3], row.slot4);
    }
    EXPECT_EQ(workKind("Buku")->forum[0], "Publikasi");
    EXPECT_EQ(workKind("Paten")->documentSlots[0], "Sertifikat");
    // A name outside the catalogue yields nullptr rather than a default kind.
    EXPECT_EQ(workKind("lain"), nullptr);
}

TEST(PeriodTest, ThreeYearsFromTheStartYear) {
    const std::optional<Period> p = periodStarting("2030");
    ASSERT_TRUE(p);
    // Worked case: start 2030 gives last 2030 + 2 = 2032, so the period spans 2030-01-01 to
    // 2032-12-31.
    EXPECT_EQ(p->last(), 2032) << "although 2032 is not a start year";
    EXPECT_EQ(p->from(), "2030-01-01");
    EXPECT_EQ(p->to(), "2032-12-31");
    // Empty or non-numeric text gives no period at all.
    EXPECT_FALSE(periodStarting(""));
    EXPECT_FALSE(periodStarting("dua ribu"));
    // Four-digit years whose end year has four digits too: the dates compare as text.
    for (const auto& [text, first] :
         {std::pair{"999", 0}, std::pair{"1000", 1000}, std::pair{" 2015 ", 2015},
          std::pair{"9997", 9997}, std::pair{"9998", 0}, std::pair{"-2015", 0}}) {
        // Traced: "999" has three digits and is refused; " 2015 " is accepted once trimmed; 9997
        // ends at 9999 and is kept; 9998 would end at 10000 and is refused; a sign is refused.
        const std::optional<Period> started = periodStarting(text);
        EXPECT_EQ(started ? started->first : 0, first) << text;
    }
    // The offered start years number 19 and end with 2030.
    EXPECT_EQ(startYears().size(), 19);
    EXPECT_EQ(startYears().last(), "2030");
}

// Each test gets a fresh fixture, so SetUp builds a new database file and rows never leak between
// tests.
class ObligationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeds one identity row; its "c" value 0011 is the same string passed later to add,
        // update and save.
        ASSERT_TRUE(test::makeDossierDatabase(tmp.path("ds.dat"), {{{"user", "BUDI"},
                                                                    {"a", "IDENTITAS DOSEN"},
                                                                    {"jpt", "UNIVERSITAS"},
                                                                    {"c", "0011"},
                                                                    {"ag", "123"}}}));
        // db is declared before reg and conclusions, so it exists when they are built; its path is
        // set here, before any test body calls them.
        db.setPath(tmp.path("ds.dat"));
        // Two files share the name artikel.pdf but not their bytes, so a download shows which
        // work's document came back.
        ASSERT_TRUE(writeFile(tmp.path("artikel.pdf"), "article of the new work"));
        ASSERT_TRUE(QDir().mkpath(tmp.path("other")));
        ASSERT_TRUE(writeFile(tmp.path("other/artikel.pdf"), "article of another work"));
    }
    // Takes code, weight and forum captions from the catalogue and dereferences workKind(kind), so
    // kind must be catalogued; tests that need an empty kind overwrite w.kind afterwards.
    static Work work(const QString& title, const QString& year, const QString& kind) {
        Work w;
        w.title = title;
        w.year = year;
        w.kind = kind;
        w.code = workKind(kind)->code;
        w.weight = workKind(kind)->weight;
        w.forum = {"Forum", "Vol 1", "", ""};
        w.forumCaptions = workKind(kind)->forum;
        return w;
    }
    // Lists each work of the period as "year title"; value() assumes works succeeded.
    QStringList titles(const Period& p) {
        QStringList out;
        for (const Work& w : reg.works(p).value())
            out << w.year + ' ' + w.title;
        return out;
    }
    test::TempWorkspace tmp;
    store::Database db;
    ObligationRegister reg{db};
    ObligationConclusions conclusions{db};
    // Covers 2015 through 2017, the span most tests check against.
    const Period period{2015};
};

TEST_F(ObligationsTest, WorksAreAddedUpdatedCheckedAndDeletedByTitleAndYear) {
    // An empty title is refused as Incomplete before anything is written.
    EXPECT_EQ(reg.add(work("", "2015", "Buku"), "0011", {}).status(), Result::Status::Incomplete);
    // Double and single quotes in a title must survive both storing and lookup by key.
    ASSERT_TRUE(reg.add(work("Buku \"Kami\" d'Indonesia", "2016", "Buku"), "0011", {}));
    ASSERT_TRUE(reg.add(work("Jurnal A", "2015", "Jurnal Internasional Bereputasi"), "0011", {}));
    ASSERT_TRUE(reg.add(work("Paten B", "2017", "Paten"), "0011", {}));
    // 2018 and 2014 lie just outside the period and must not be listed.
    ASSERT_TRUE(reg.add(work("Di luar", "2018", "Buku"), "0011", {}));
    ASSERT_TRUE(reg.add(work("Sebelum", "2014", "Buku"), "0011", {}));
    EXPECT_EQ(titles(period),
              (QStringList{"2015 Jurnal A", "2016 Buku \"Kami\" d'Indonesia", "2017 Paten B"}))
        << "ordered by year, the period's bounds included";
    // The 2015 work is stored with the start date 2015-05-01.
    EXPECT_EQ(valueOf(db, "mulai", "b = 'Jurnal A'"), "2015-05-01");
    // The weight of M3 lands in the row as "3".
    EXPECT_EQ(valueOf(db, "h", "b = 'Jurnal A'"), "3");
    EXPECT_EQ(valueOf(db, "ab", "b = 'Paten B'"), "Alamat URL");

    // The work is found by its old key; the new title and year then form its key.
    ASSERT_TRUE(reg.update({"Paten B", "2017"}, work("Paten C", "2016", "Paten"), "0011"));
    EXPECT_EQ(countRows(db, "b = 'Paten C' AND e = '2016'"), 1);
    ASSERT_TRUE(reg.setCheck({"Jurnal A", "2015"}, "Memenuhi"));
    EXPECT_EQ(valueOf(db, "u", "b = 'Jurnal A'"), "Memenuhi");
    ASSERT_TRUE(reg.remove({"Buku \"Kami\" d'Indonesia", "2016"}));
    // After the update, Paten C is listed under 2016, its new year.
    EXPECT_EQ(titles(period), (QStringList{"2015 Jurnal A", "2016 Paten C"}));

    // Writes the period's start year, end year and end date into the identity record;
    // storedStartYear reads the start year back.
    ASSERT_TRUE(reg.storePeriod(period));
    EXPECT_EQ(valueOf(db, "tahun", "a = 'IDENTITAS DOSEN'"), "2015");
    EXPECT_EQ(valueOf(db, "semester", "a = 'IDENTITAS DOSEN'"), "2017");
    EXPECT_EQ(valueOf(db, "akhir", "a = 'IDENTITAS DOSEN'"), "2017-12-31");
    EXPECT_EQ(reg.storedStartYear().value(), "2015");
}

// A work is written only with its title, year and kind; an upload for a work in hand needs its
// title and year. Nothing is stored otherwise.
TEST_F(ObligationsTest, AWorkWithoutTitleYearOrKindIsNotWritten) {
    ASSERT_TRUE(reg.add(work("Buku A", "2015", "Buku"), "0011", {}));
    for (const auto& [title, year, kind] :
         {std::tuple{"", "2016", "Buku"}, std::tuple{"Buku B", "", "Buku"},
          std::tuple{"Buku B", "2016", ""}}) {
        // work() needs a catalogued kind, so the case's kind, possibly empty, is set after it.
        Work w = work(title, year, "Buku");
        w.kind = kind;
        const std::string at = std::string(title) + '/' + year + '/' + kind;
        EXPECT_EQ(reg.add(w, "0011", {}).status(), Result::Status::Incomplete) << at;
        EXPECT_EQ(reg.update({"Buku A", "2015"}, w, "0011").status(), Result::Status::Incomplete)
            << at;
        const ResultOf<qint64> uploaded = reg.uploadNew(w, 1, tmp.path("artikel.pdf"), "Buku");
        // Only the case with an empty kind uploads, since an upload checks the title and the year
        // alone.
        EXPECT_EQ(uploaded.status(), *kind ? Result::Status::Incomplete : Result::Status::Ok)
            << at << ": an upload needs the title and the year only";
        // Removing the uploaded row keeps the count below at one, Buku A's own row.
        if (uploaded) {
            ASSERT_TRUE(reg.remove({title, year}));
        }
    }
    EXPECT_EQ(countRows(db, "a = 'KEWAJIBAN KHUSUS PROFESOR'"), 1);
    EXPECT_EQ(countRows(db, "b = 'Buku A' AND e = '2015' AND f = 'Buku'"), 1) << "unchanged";
}

// The four document slots are 1 to 4.
TEST_F(ObligationsTest, DocumentSlotsAreOneToFour) {
    ASSERT_TRUE(reg.add(work("Jurnal A", "2015", "Jurnal Internasional"), "0011", {}));
    const WorkKey key{"Jurnal A", "2015"};
    QDir().mkpath(tmp.path("out"));
    // Slot 4 stores both the file name and its caption.
    ASSERT_TRUE(reg.upload(key, 4, tmp.path("artikel.pdf"), "Lain-Lain"));
    EXPECT_EQ(countRows(db, "ah = 'artikel.pdf' AND aj = 'Lain-Lain'"), 1);
    ASSERT_TRUE(reg.download(key, 4, "artikel.pdf", tmp.path("out")));
    EXPECT_EQ(readFile(tmp.path("out/artikel.pdf")), "article of the new work");
    // With a key and no row ids, the slot's name and caption become empty strings, which the next
    // count matches.
    ASSERT_TRUE(reg.removeDocument(key, {}, 4));
    EXPECT_EQ(countRows(db, "ah = '' AND aj = ''"), 1);
    // uploadNew returns the id of a row made for a work not yet added; that id is used below as a
    // valid id.
    const ResultOf<qint64> fourth =
        reg.uploadNew(work("Jurnal B", "2016", "Jurnal Internasional"), 4,
                      tmp.path("artikel.pdf"), "Lain-Lain");
    ASSERT_TRUE(fourth);
    // 0 and 5 sit just outside 1 to 4; every entry point must refuse them as Invalid.
    for (int slot : {0, 5}) {
        EXPECT_EQ(reg.upload(key, slot, tmp.path("artikel.pdf"), "").status(),
                  Result::Status::Invalid)
            << slot;
        EXPECT_EQ(reg.uploadNew(work("Jurnal C", "2016", "Buku"), slot, tmp.path("artikel.pdf"),
                                "")
                      .status(),
                  Result::Status::Invalid)
            << slot;
        EXPECT_EQ(reg.download(key, slot, "artikel.pdf", tmp.path("out")).status(),
                  Result::Status::Invalid)
            << slot;
        // A valid row id does not rescue an out-of-range slot.
        EXPECT_EQ(reg.removeDocument(key, {fourth.value()}, slot).status(),
                  Result::Status::Invalid)
            << slot;
    }
    // A refused uploadNew leaves no row behind.
    EXPECT_EQ(countRows(db, "b = 'Jurnal C'"), 0);
}

// Uploads before "Simpan" make rows of their own; "Simpan" and a removal touch only those rows,
// never another work that keeps a file of the same name in the same slot.
TEST_F(ObligationsTest, UploadsOfAWorkInHandLeaveAnotherWorksEqualFileAlone) {
    ASSERT_TRUE(reg.add(work("Karya Lain", "2015", "Jurnal Internasional"), "0011", {}));
    // The other work keeps artikel.pdf in slot 1, the same name and slot the new work uses.
    ASSERT_TRUE(reg.upload({"Karya Lain", "2015"}, 1, tmp.path("other/artikel.pdf"), "Artikel"));

    Work fresh = work("Karya Baru", "2016", "Jurnal Internasional Bereputasi");
    // Two uploads for one unsaved work make two separate rows, one per call.
    const ResultOf<qint64> first = reg.uploadNew(fresh, 1, tmp.path("artikel.pdf"), "Artikel");
    const ResultOf<qint64> second = reg.uploadNew(fresh, 2, tmp.path("artikel.pdf"), "Cover Depan");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(countRows(db, "b = 'Karya Baru' AND i IS NULL"), 2)
        << "rows of their own, not complete";
    // With no key, only the row of the given id has its slot 2 fields cleared.
    ASSERT_TRUE(reg.removeDocument({}, {second.value()}, 2));
    EXPECT_EQ(countRows(db, "b = 'Karya Baru' AND p = '' AND q = '' AND ae = ''"), 1);
    // Given the ids, add completes the upload rows rather than inserting new ones, so both rows
    // carry M3 and the forum value.
    ASSERT_TRUE(reg.add(fresh, "0011", {first.value(), second.value()}));
    EXPECT_EQ(countRows(db, "b = 'Karya Baru' AND g = 'M3' AND i = 'Forum'"), 2);
    EXPECT_EQ(countRows(db, "b = 'Karya Lain' AND g = 'M1' AND m = 'artikel.pdf'"), 1)
        << "the other work keeps its values";

    // Removal by key reaches only Karya Baru's rows, not the same-named file of Karya Lain.
    ASSERT_TRUE(reg.removeDocument({"Karya Baru", "2016"}, {}, 1));
    EXPECT_EQ(countRows(db, "m = 'artikel.pdf'"), 1) << "only the other work's file is left";
    QDir().mkpath(tmp.path("out"));
    ASSERT_TRUE(reg.download({"Karya Lain", "2015"}, 1, "artikel.pdf", tmp.path("out")));
    EXPECT_EQ(readFile(tmp.path("out/artikel.pdf")), "article of another work");
    EXPECT_EQ(valueOf(db, "ad", "b = 'Karya Lain'"), "Artikel") << "the slot's caption is kept";
    EXPECT_EQ(reg.upload({"Karya Lain", "2015"}, 5, tmp.path("artikel.pdf"), "").status(),
              Result::Status::Invalid);
    // A source file that cannot be read is refused before any row changes.
    EXPECT_EQ(reg.upload({"Karya Lain", "2015"}, 1, tmp.path("missing.pdf"), "").status(),
              Result::Status::Invalid)
        << "an unreadable file stores nothing";
}

// A work of several rows: each slot downloads from the row that holds its document; a name
// whose bytes are missing downloads nothing.
TEST_F(ObligationsTest, DownloadTakesTheRowThatHoldsTheDocument) {
    Work w = work("Buku A", "2016", "Buku");
    const ResultOf<qint64> first = reg.uploadNew(w, 1, tmp.path("artikel.pdf"), "Buku");
    const ResultOf<qint64> second = reg.uploadNew(w, 2, tmp.path("other/artikel.pdf"), "cover");
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(reg.add(w, "0011", {first.value(), second.value()}));
    // The two rows share one key and are merged into a single Work, each slot taken from the row
    // holding it.
    const QList<Work> listed = reg.works(period).value();
    ASSERT_EQ(listed.size(), 1) << "one work, two rows";
    EXPECT_EQ(listed[0].documents[0], "artikel.pdf");
    EXPECT_EQ(listed[0].documents[1], "artikel.pdf");
    EXPECT_EQ(listed[0].documentCaptions[1], "cover");
    QDir().mkpath(tmp.path("out"));
    ASSERT_TRUE(reg.download({"Buku A", "2016"}, 1, "artikel.pdf", tmp.path("out")));
    EXPECT_EQ(readFile(tmp.path("out/artikel.pdf")), "article of the new work");
    // Slot 2 gives the other bytes though its name equals slot 1's, proving the lookup follows the
    // slot.
    ASSERT_TRUE(reg.download({"Buku A", "2016"}, 2, "artikel.pdf", tmp.path("out")));
    EXPECT_EQ(readFile(tmp.path("out/artikel.pdf")), "article of another work");

    // The name stays while q is cleared, so the listing still shows a document the download cannot
    // supply.
    ASSERT_TRUE(db.execute("UPDATE xy SET q = NULL WHERE b = 'Buku A'"));
    // Deleting the earlier output first lets the check below prove the failed download wrote
    // nothing.
    QFile::remove(tmp.path("out/artikel.pdf"));
    EXPECT_EQ(reg.download({"Buku A", "2016"}, 2, "artikel.pdf", tmp.path("out")).status(),
              Result::Status::NothingMatched);
    EXPECT_FALSE(QFileInfo::exists(tmp.path("out/artikel.pdf"))) << "nothing written";
}

// The conclusion sums as a table: works by year, kind and check.
TEST_F(ObligationsTest, ConclusionCountsTheWeightsOfAcceptedWorksOfThePeriod) {
    struct Accepted {
        const char* year;
        const char* kind;
        const char* check;
    };
    const struct {
        const char* name;
        QList<Accepted> works;
        const char* total;
        bool met;
    } cases[] = {
        {"none", {}, "0", false},
        {"one M3", {{"2015", "Jurnal Internasional Bereputasi", "Memenuhi"}}, "3", true},
        {"one M5", {{"2017", "Jurnal Nasional Terakreditasi", "Memenuhi"}}, "3", true},
        {"two of weight 1",
         {{"2015", "Buku", "Memenuhi"}, {"2016", "Paten", "Memenuhi"}},
         "2",
         false},
        {"three of weight 1",
         {{"2015", "Buku", "Memenuhi"},
          {"2016", "Paten", "Memenuhi"},
          {"2017", "Buku", "Memenuhi"}},
         "3",
         true},
        {"not accepted or unchecked",
         {{"2015", "Jurnal Internasional Bereputasi", "Tidak memenuhi"},
          {"2016", "Jurnal Internasional Bereputasi", ""}},
         "0",
         false},
        {"outside the period",
         {{"2014", "Jurnal Internasional Bereputasi", "Memenuhi"},
          {"2018", "Jurnal Internasional Bereputasi", "Memenuhi"}},
         "0",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears every obligation row so each case starts from none.
        ASSERT_TRUE(db.execute("DELETE FROM xy WHERE a = 'KEWAJIBAN KHUSUS PROFESOR'"));
        int n = 0;
        for (const Accepted& a : c.works) {
            const QString title = QStringLiteral("Karya %1").arg(++n);
            ASSERT_TRUE(reg.add(work(title, a.year, a.kind), "0011", {}));
            ASSERT_TRUE(reg.setCheck({title, a.year}, a.check));
        }
        // Counts only works checked "Memenuhi" within 2015 to 2017; met follows the total: 2 is
        // not met, 3 is.
        const ResultOf<ObligationConclusion> result = conclusions.evaluate(period);
        ASSERT_TRUE(result);
        EXPECT_EQ(result.value().total.toString(), c.total);
        EXPECT_EQ(result.value().met, c.met);
    }
    // A work is its title and its year: the same title in two years is two works.
    ASSERT_TRUE(db.execute("DELETE FROM xy WHERE a = 'KEWAJIBAN KHUSUS PROFESOR'"));
    // Same title in 2015 and 2016 makes two works, each with its own check.
    for (const char* year : {"2015", "2016"}) {
        ASSERT_TRUE(reg.add(work("Buku Ajar", year, "Buku"), "0011", {}));
        ASSERT_TRUE(reg.setCheck({"Buku Ajar", year}, "Memenuhi"));
    }
    const ResultOf<ObligationConclusion> twice = conclusions.evaluate(period);
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice.value().total.toString(), "2");
    // codes are indexed by year within the period: [0] is 2015, [1] is 2016.
    EXPECT_EQ(twice.value().codes[0], QStringList{"B"});
    EXPECT_EQ(twice.value().codes[1], QStringList{"B"});
    ASSERT_TRUE(reg.setCheck({"Buku Ajar", "2016"}, "Tidak memenuhi"));
    const ResultOf<ObligationConclusion> once = conclusions.evaluate(period);
    ASSERT_TRUE(once);
    EXPECT_EQ(once.value().total.toString(), "1") << "the 2015 work keeps its own check";
    EXPECT_EQ(once.value().codes[0], QStringList{"B"});
    EXPECT_TRUE(once.value().codes[1].isEmpty());
    // A weight that does not parse as a number is skipped, so the total falls to 0.
    ASSERT_TRUE(db.execute("UPDATE xy SET h = 'tiga' WHERE a = 'KEWAJIBAN KHUSUS PROFESOR'"));
    EXPECT_EQ(conclusions.evaluate(period).value().total.toString(), "0")
        << "a weight that is not a number adds nothing";
}

// Weights near the limit of the sums: what would carry a year's sum or the total out of range
// is not counted, never dropped without a word (the conclusion's note line says how many).
TEST_F(ObligationsTest, WeightsThatCarryTheSumOutOfRangeAreSaid) {
    const struct {
        const char* year;
        const char* weight;
    } works[] = {{"2015", "999999999999"}, {"2015", "1"},   {"2016", "999999999999"},
                 {"2017", "0.5"},          {"2017", ""},    {"2017", "1e3"}};
    int n = 0;
    for (const auto& w : works) {
        const QString title = QStringLiteral("Karya %1").arg(++n);
        ASSERT_TRUE(reg.add(work(title, w.year, "Buku"), "0011", {}));
        ASSERT_TRUE(reg.setCheck({title, w.year}, "Memenuhi"));
        // Writes the weight straight into the row, past the catalogue, to reach values no kind
        // offers.
        ASSERT_TRUE(db.execute(qPrintable(QStringLiteral("UPDATE xy SET h = '%1' WHERE b = '%2'")
                                              .arg(QLatin1String(w.weight), title))));
    }
    const ResultOf<ObligationConclusion> c = conclusions.evaluate(period);
    ASSERT_TRUE(c);
    // Traced: 2015 keeps 999999999999; adding 1 would carry it, so that work is left uncounted.
    EXPECT_EQ(c.value().sums[0].toString(), "999999999999") << "the second one would carry it";
    // The 2016 work fits its own year, but with 2015's sum the total would leave the range, so
    // 2016 sums 0.
    EXPECT_EQ(c.value().sums[1].toString(), "0") << "the total would leave the range";
    EXPECT_EQ(c.value().sums[2].toString(), "0.5");
    EXPECT_EQ(c.value().total.toString(), "999999999999.5");
    // 2017 counts 0.5, refuses "1e3" and skips the empty weight without counting it as uncounted.
    EXPECT_EQ(c.value().uncounted, 3) << "1 in 2015, the one of 2016, \"1e3\"; not the empty one";
}

TEST_F(ObligationsTest, ConclusionIsStoredInThePeriodsRecordAndTheIdentityRecord) {
    ASSERT_TRUE(reg.add(work("Jurnal A", "2015", "Jurnal Internasional Bereputasi"), "0011", {}));
    ASSERT_TRUE(reg.add(work("Buku B", "2016", "Buku"), "0011", {}));
    // Checks are set directly in the database rather than through setCheck.
    for (const char* t : {"Jurnal A", "Buku B"})
        ASSERT_TRUE(db.execute(qPrintable(
            QStringLiteral("UPDATE xy SET u = 'Memenuhi' WHERE b = '%1'").arg(QLatin1String(t)))));
    const ObligationConclusion c = conclusions.evaluate(period).value();
    EXPECT_EQ(c.codes[0], QStringList{"M3"});
    EXPECT_EQ(c.codes[1], QStringList{"B"});
    EXPECT_EQ(c.text(), "Kesimpulan: Memenuhi syarat UU");
    // Saves into a record keyed by start year 2015 and end year 2017; each year's codes end in
    // ';'.
    ASSERT_TRUE(conclusions.save(period, c, "Profesor", "0011/123", "DR. BUDI", "0011"));
    const char* record = "a = 'wajibsimpulan' AND tahun = '2015' AND semester = '2017'";
    EXPECT_EQ(countRows(db, record), 1) << "created on the first conclusion of the period";
    EXPECT_EQ(valueOf(db, "a1", record), "M3;");
    EXPECT_EQ(valueOf(db, "a2", record), "B;");
    EXPECT_EQ(valueOf(db, "b1", record), "M");
    EXPECT_EQ(valueOf(db, "c1", record), "Profesor");
    EXPECT_EQ(valueOf(db, "c1", "a = 'IDENTITAS DOSEN'"), "Kesimpulan: Memenuhi syarat UU");
    // A second save rewrites the same record instead of adding one.
    ASSERT_TRUE(conclusions.save(period, c, "Profesor", "0011/123", "DR. BUDI", "0011"));
    EXPECT_EQ(countRows(db, record), 1);

    ASSERT_TRUE(writeFile(tmp.path("ttd.pdf"), "signed"));
    // The scan is stored with the period; scanName and downloadScan read it back.
    ASSERT_TRUE(conclusions.uploadScan(period, tmp.path("ttd.pdf"), "0011"));
    EXPECT_EQ(conclusions.scanName(period).value(), "ttd.pdf");
    QDir().mkpath(tmp.path("out"));
    ASSERT_TRUE(conclusions.downloadScan(period, "ttd.pdf", tmp.path("out")));
    EXPECT_EQ(readFile(tmp.path("out/ttd.pdf")), "signed");
}

} // namespace
