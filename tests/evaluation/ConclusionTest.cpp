/*
 * Tests the conclusion's arithmetic and storage in three layers. Decimal parses text and adds with
 * range checks. judge applies six rules to four field sums against a lecturer's targets.
 * ConclusionService reads sums from a dossier database and saves, scans and prints the conclusion
 * record. The service fixture mixes point and comma numbers, empty and missing hours, a malformed
 * value and another semester's item, so each expected sum shows which rows count.
 */
#include "dossier/Passwords.h"
#include "evaluation/WorkloadConclusion.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Schema.h"
#include "support/Fixtures.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace bkd;
using evaluation::Decimal;
using test::countRows;
using test::readFile;
using test::valueOf;
using test::writeFile;

namespace {

// Dereferences the parse result directly, so it is only given literals that the tests know to be
// valid.
Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

TEST(DecimalTest, ParsesWithPointOrCommaAndAddsExactly) {
    // 0.1 plus 0,2 gives exactly 0.3, and toString prints with whichever separator it is given.
    EXPECT_EQ((dec("0.1") + dec("0,2")).toString(), "0.3");
    EXPECT_EQ((dec("0.1") + dec("0,2")).toString(QLatin1Char(',')), "0,3");
    EXPECT_EQ(dec(" 12 ").toString(), "12");
    EXPECT_EQ(dec("7.50").toString(), "7.5");
    EXPECT_EQ(dec(".5").toString(), "0.5");
    EXPECT_EQ(dec("-1.25").toString(), "-1.25");
    // Rejected: blank text, two separators, exponents, thousands grouping, a lone point or sign,
    // seven decimals, and integer parts of thirteen digits or more in either sign.
    for (const char* bad : {"", " ", "1.2.3", "abc", "1e3", "1,000.5", ".", "-", "1.0000001",
                            "9999999999999", "-1000000000000", "99999999999999999999"})
        EXPECT_FALSE(Decimal::parse(QString::fromLatin1(bad))) << bad;
    // Twelve integer digits with six decimals is the largest value accepted.
    EXPECT_EQ(dec("999999999999.999999").toString(), "999999999999.999999");
    // Sums are checked: one leaving the range is none, never a wrapped number.
    EXPECT_FALSE(Decimal::sum(dec("999999999999"), dec("1")));
    EXPECT_FALSE(Decimal::sum(dec("-999999999999"), dec("-1")));
    EXPECT_EQ(Decimal::sum(dec("500000000000"), dec("499999999999.5"))->toString(),
              "999999999999.5");
}

// The six rules as a table of cases: sums of the four fields against the targets.
TEST(ConclusionRulesTest, SixRulesAndTheOverallConclusion) {
    // Status 1 needs at least 1 in each of the first three fields, while status 3 needs 3 in the
    // first and 0 in the second and third.
    const dossier::Targets status1{"1", "1", "1", "9", "3", "12"};
    const dossier::Targets status3{"3", "0", "0", "3", "0", "3"};
    // values[3] is sums 0+1, values[4] is sums 2+3 and values[5] is the total; for example, 6, 5,
    // 3, 3 give 11, 6 and 17. Minimums are inclusive, and rule six also caps the total at 16: 16
    // passes, while 16.5 and 17 fail.
    struct Case {
        const char* name;
        dossier::Targets targets;
        std::array<const char*, 4> sums;
        std::array<bool, 6> met;
        std::array<const char*, 6> values;
    } cases[] = {
        {"nothing, status 1",
         status1,
         {"0", "0", "0", "0"},
         {0, 0, 0, 0, 0, 0},
         {"0", "0", "0", "0", "0", "0"}},
        {"nothing, status 3",
         status3,
         {"0", "0", "0", "0"},
         {0, 1, 1, 0, 1, 0},
         {"0", "0", "0", "0", "0", "0"}},
        {"4/5/1/2",
         status1,
         {"4", "5", "1", "2"},
         {1, 1, 1, 1, 1, 1},
         {"4", "5", "1", "9", "3", "12"}},
        {"total 17",
         status1,
         {"6", "5", "3", "3"},
         {1, 1, 1, 1, 1, 0},
         {"6", "5", "3", "11", "6", "17"}},
        {"exactly 16",
         status1,
         {"6", "5", "3", "2"},
         {1, 1, 1, 1, 1, 1},
         {"6", "5", "3", "11", "5", "16"}},
        {"16.5",
         status1,
         {"6.5", "5", "3", "2"},
         {1, 1, 1, 1, 1, 0},
         {"6.5", "5", "3", "11.5", "5", "16.5"}},
        {"decimals",
         status1,
         {"4.1", "4.9", "1.5", "1.5"},
         {1, 1, 1, 1, 1, 1},
         {"4.1", "4.9", "1.5", "9", "3", "12"}},
        {"exactly the targets",
         status3,
         {"3", "0", "0", "0"},
         {1, 1, 1, 1, 1, 1},
         {"3", "0", "0", "3", "0", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        evaluation::FieldSums sums;
        for (size_t i = 0; i < 4; ++i)
            sums.sums[i] = dec(c.sums[i]);
        const evaluation::Conclusion result = evaluation::judge(sums, c.targets);
        bool all = true;
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(result.met[i], c.met[i]) << evaluation::kRuleCaptions[i].toStdString();
            EXPECT_EQ(result.values[i].toString(), c.values[i]);
            all = all && c.met[i];
        }
        // allMet must equal the conjunction of the six results, and it alone decides both the code
        // and the sentence.
        EXPECT_EQ(result.allMet, all);
        EXPECT_EQ(result.code(), all ? "M" : "TM");
        EXPECT_EQ(result.overall(),
                  all ? "Kesimpulan: Memenuhi syarat UU" : "Kesimpulan: Tidak memenuhi syarat UU");
    }
    // A target that is not a number is never met, whatever the sums.
    evaluation::FieldSums plenty;
    plenty.sums = {dec("5"), dec("5"), dec("3"), dec("2")};
    // Sums of 5 and 3 still fail against an empty or non-numeric target, while the numeric target
    // 1 is met.
    const evaluation::Conclusion unset = evaluation::judge(plenty, {"1", "", "x", "9", "3", "12"});
    EXPECT_TRUE(unset.met[0]);
    EXPECT_FALSE(unset.met[1]);
    EXPECT_FALSE(unset.met[2]);
    EXPECT_FALSE(unset.allMet);
    // Requirement texts come from the targets alone: a target of 1 reads as not empty, 3 as a
    // minimum, and rule six always states the maximum of 16.
    const evaluation::Conclusion three = evaluation::judge({}, status3);
    EXPECT_EQ(three.requirements[0], "Minimal 3 SKS");
    EXPECT_EQ(three.requirements[5], "Min.3 SKS,Mak. 16 SKS");
    const evaluation::Conclusion one = evaluation::judge({}, status1);
    EXPECT_EQ(one.requirements[1], "Tidak boleh kosong");
    EXPECT_EQ(one.requirements[5], "Min.12 SKS,Mak. 16 SKS");
    EXPECT_EQ(evaluation::typeCode("PROFESOR DENGAN TUGAS TAMBAHAN"), "PT");
    // An unknown status yields an empty type code.
    EXPECT_EQ(evaluation::typeCode("LAIN"), "");
}

class ConclusionServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        QList<test::Row> rows;
        // A null h leaves the column out of the row entirely, which is a different case from an
        // empty string.
        const auto item = [](const char* kind, const char* no, const char* h,
                             const char* semester = "Ganjil") {
            test::Row r{{"a", kind}, {"no", no}, {"tahun", "2016/2017"}, {"semester", semester}};
            if (h)
                r.insert("h", h);
            return r;
        };
        rows << item("KINERJA BIDANG PENDIDIKAN", "1", "0.1")
             << item("KINERJA BIDANG PENDIDIKAN", "2", "0,2")
             << item("KINERJA BIDANG PENDIDIKAN", "3", nullptr)
             << item("KINERJA BIDANG PENDIDIKAN", "4", "")
             << item("KINERJA BIDANG PENDIDIKAN", "5", "1.2.3")
             << item("KINERJA BIDANG PENELITIAN", "1", "5")
             << item("KINERJA BIDANG PENELITIAN", "2", "9", "Genap");
        ASSERT_TRUE(test::makeDossierDatabase(tmp.path("ds.dat"), rows));
        db.setPath(tmp.path("ds.dat"));
    }
    test::TempWorkspace tmp;
    store::Database db;
    evaluation::ConclusionService service{db};
};

TEST_F(ConclusionServiceTest, SumsCountNumbersOnlyAndOnlyTheirSemester) {
    const ResultOf<evaluation::FieldSums> sums = service.sums("2016/2017", "Ganjil");
    ASSERT_TRUE(sums);
    EXPECT_EQ(sums.value().sums[0].toString(), "0.3");
    EXPECT_EQ(sums.value().sums[1].toString(), "5");
    EXPECT_EQ(sums.value().sums[2].toString(), "0");
    // Only the malformed 1.2.3 is counted as uncounted; the empty and the missing hours are
    // skipped without counting.
    EXPECT_EQ(sums.value().uncounted, 1) << "1.2.3 adds nothing and is counted";
}

// Values beyond any credit count, and sums that would leave the range, are not numbers.
TEST_F(ConclusionServiceTest, SumsNeverWrap) {
    // The three thirteen-digit values are rejected. The second 600000000000 would push the sum to
    // 1200000000000, so it is refused too. The 2 still adds, giving 600000000002 with four
    // uncounted.
    ASSERT_TRUE(db.execute("DELETE FROM xy"));
    for (const char* h : {"9999999999999", "5000000000000", "5000000000000", "600000000000",
                          "600000000000", "2"})
        ASSERT_TRUE(test::insertRow(db, {{"a", "KINERJA BIDANG PENDIDIKAN"},
                                         {"no", "1"},
                                         {"tahun", "2016/2017"},
                                         {"semester", "Ganjil"},
                                         {"h", h}}));
    const ResultOf<evaluation::FieldSums> sums = service.sums("2016/2017", "Ganjil");
    ASSERT_TRUE(sums);
    EXPECT_EQ(sums.value().sums[0].toString(), "600000000002");
    EXPECT_EQ(sums.value().uncounted, 4) << "three out of range, one sum that would leave it";
}

TEST_F(ConclusionServiceTest, SaveCreatesTheMissingRecordAndKeepsTheScan) {
    const evaluation::Conclusion c = evaluation::judge(service.sums("2016/2017", "Ganjil").value(),
                                                       {"1", "1", "1", "9", "3", "12"});
    // Saved with a comma, j stores 0,3; the first two identity fields joined by a slash fill c2,
    // and a PROFESOR status gives PR.
    ASSERT_TRUE(service.save("2016/2017", "Ganjil", c, {"0011", "123", "DR. X", "PROFESOR", "", ""},
                             "DR. X, M.T.", "0011", QLatin1Char(',')));
    EXPECT_EQ(countRows(db, "a = 'kesimpulan'"), 1);
    EXPECT_EQ(valueOf(db, "j", "a = 'kesimpulan'"), "0,3");
    EXPECT_EQ(valueOf(db, "a5", "a = 'kesimpulan'"), "PR");
    EXPECT_EQ(valueOf(db, "b1", "a = 'kesimpulan'"), "TM");
    EXPECT_EQ(valueOf(db, "c2", "a = 'kesimpulan'"), "0011/123");
    ASSERT_TRUE(writeFile(tmp.path("scan.pdf"), "signed"));
    ASSERT_TRUE(service.uploadScan("2016/2017", "Ganjil", tmp.path("scan.pdf")));
    // A second save with no identity and a point separator updates the one record, and the
    // uploaded scan's name survives it.
    ASSERT_TRUE(service.save("2016/2017", "Ganjil", c, {}, "", "", QLatin1Char('.')));
    EXPECT_EQ(countRows(db, "a = 'kesimpulan'"), 1) << "saved again, not added";
    EXPECT_EQ(service.scanName("2016/2017", "Ganjil").value(), "scan.pdf");
    // A period without a record stores no scan and reports NothingMatched.
    EXPECT_EQ(service.uploadScan("2015/2016", "Ganjil", tmp.path("scan.pdf")).status(),
              Result::Status::NothingMatched)
        << "no record, nothing stored";

    // What the sheet is printed from: the record's texts, never a password nor a document.
    const ResultOf<QList<store::TextRow>> printed = service.printedRecord("2016/2017", "Ganjil");
    ASSERT_TRUE(printed);
    ASSERT_EQ(printed.value().size(), 1);
    const store::TextRow& row = printed.value()[0];
    // j reads 0.3 here because the last save used a point.
    EXPECT_EQ(row.value("j"), "0.3");
    EXPECT_EQ(row.value("a"), "kesimpulan");
    EXPECT_FALSE(row.contains("passdb"));
    for (const char* document : store::kDocumentColumns)
        EXPECT_FALSE(row.contains(QLatin1String(document))) << document;
}

} // namespace
