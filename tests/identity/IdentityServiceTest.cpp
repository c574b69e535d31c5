/*
 * Tests IdentityService and the identity rule functions against a dossier database file, with no
 * window. The fixture writes four rows (the identity row, two assessor slots and one workload
 * row), points a Database at the file, and hands it with a Context to the service. save writes the
 * record and then updates the context. load reads the record back. The document and photo calls
 * store files against the identity row that matches a name and an NIDN. The rule tests need no
 * fixture: credit targets by lecturer type, joining names and numbers, and the list of academic
 * years.
 */
#include "identity/IdentityService.h"
#include "dossier/Context.h"
#include "dossier/LecturerRecord.h"
#include "store/Statement.h"
#include "support/Fixtures.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace bkd;
using identity::IdentityDocument;
using identity::IdentityRecord;
using identity::IdentityService;
using test::countRows;
using test::readFile;
using test::valueOf;
using test::writeFile;

namespace {

class IdentityServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The identity row has jpt set and an empty set1. One test clears jpt to show that load
        // finds nothing without it.
        ASSERT_TRUE(
            test::makeDossierDatabase(file, {{{"user", "BUDI"},
                                              {"a", "IDENTITAS DOSEN"},
                                              {"jpt", "UNIVERSITAS"},
                                              {"d", "BUDI"},
                                              {"c", "0011"},
                                              {"no", "Lektor"},
                                              {"set1", ""}},
                                             {{"user", "asesor1"}, {"a", "1"}},
                                             {{"user", "asesor2"}, {"a", "2"}},
                                             {{"a", "KINERJA BIDANG PENDIDIKAN"}, {"no", "1"}}}));
        // The path is set only after the file exists. db, ctx and service were built before SetUp
        // ran.
        db.setPath(file);
    }

    // Every lecturer field is first given its own value, "VAL-1", "VAL-2" and so on, through the
    // pointer-to-member list, so a field written to the wrong column shows. The fields the tests
    // read are then set by hand.
    IdentityRecord filled(const QString& name, const QString& nidn) {
        IdentityRecord r;
        int n = 0;
        for (QString IdentityRecord::*field : identity::kLecturerFields)
            r.*field = QStringLiteral("VAL-%1").arg(++n);
        r.certificateNumber = "AG-VAL";
        r.name = name;
        r.nidn = nidn;
        r.frontTitle = "DR.";
        r.backTitle = "M.T.";
        r.functionalPosition = "Lektor Kepala";
        r.academicYear = "2016/2017";
        r.semester = "Ganjil";
        // An empty assessor name means slot 1 was not chosen; slot 2 was.
        r.assessor1Name = "";
        r.assessor2Name = "PROF. DUA";
        return r;
    }

    // Members are initialised in declaration order. tmp must come before file, which calls
    // tmp.path. db and ctx must come before service, which takes both.
    test::TempWorkspace tmp;
    QString file = tmp.path("ds.dat");
    store::Database db;
    dossier::Context ctx;
    IdentityService service{db, ctx};
    // These are the DOSEN BIASA targets from the rule table below.
    identity::Targets targets{"1", "1", "1", "9", "3", "12"};
};

// Each known type fills all six targets. Types match exactly, case included. A type not found
// returns false and leaves the targets as they were.
TEST(IdentityRules, CreditTargetsFollowTheLecturerType) {
    const QList<QPair<QString, identity::Targets>> table = {
        {"DOSEN BIASA", {"1", "1", "1", "9", "3", "12"}},
        {"PROFESOR", {"1", "1", "1", "9", "3", "12"}},
        {"DOSEN DENGAN TUGAS TAMBAHAN", {"3", "0", "0", "3", "0", "3"}},
        {"PROFESOR DENGAN TUGAS TAMBAHAN", {"3", "0", "0", "3", "0", "3"}}};
    for (const auto& [type, expected] : table) {
        identity::Targets t;
        ASSERT_TRUE(identity::targetsForType(type, t)) << type.toStdString();
        EXPECT_EQ(t, expected) << type.toStdString();
    }
    identity::Targets unchanged{"x", "x", "x", "x", "x", "x"};
    // The lowercase spelling is not a known type, so unchanged keeps its "x" values.
    EXPECT_FALSE(identity::targetsForType("dosen biasa", unchanged));
    EXPECT_EQ(unchanged[0], "x");
}

// Titles and numbers are joined only where both sides are given: no " BUDI," and no "/0011".
TEST(IdentityRules, FullNameAndNumbersJoinOnlyWhatIsGiven) {
    // fullName trims each part. It adds the space after a front title and the ", " before a back
    // title only when both sides are present, so " BUDI " alone gives "BUDI".
    const struct {
        const char *front, *name, *back, *full;
    } names[] = {{"", "BUDI", "", "BUDI"},
                 {"DR.", "BUDI", "M.T.", "DR. BUDI, M.T."},
                 {"DR.", "BUDI", "", "DR. BUDI"},
                 {"", "BUDI", "M.T.", "BUDI, M.T."},
                 {" ", " BUDI ", " ", "BUDI"},
                 {"", "", "", ""}};
    for (const auto& n : names)
        EXPECT_EQ(identity::fullName(n.front, n.name, n.back), n.full) << n.full;
    // tidyFullName strips the stray comma and spaces left when only a name was stored, and leaves
    // a full name alone.
    for (const char* stored : {" BUDI, ", " BUDI,", "BUDI", "BUDI ,"})
        EXPECT_EQ(dossier::tidyFullName(stored), "BUDI") << stored;
    EXPECT_EQ(dossier::tidyFullName("DR. BUDI, M.T."), "DR. BUDI, M.T.");
    // joinedNumbers puts "/" between the two numbers only when both are present; blanks trim to
    // nothing.
    EXPECT_EQ(dossier::joinedNumbers("", "0098765432"), "0098765432");
    EXPECT_EQ(dossier::joinedNumbers("123", ""), "123");
    EXPECT_EQ(dossier::joinedNumbers("123", "0098765432"), "123/0098765432");
    EXPECT_EQ(dossier::joinedNumbers(" ", " "), "");
    EXPECT_EQ(identity::academicYears().size(), 16);
    EXPECT_EQ(identity::academicYears().last(), "2027/2028");
}

// Quotes in the name and the NIDN check that the values are bound and not pasted into SQL. The
// NIDN goes to every row, the identity row keeps its account name, and only slot 2, which was
// given a name, is renamed.
TEST_F(IdentityServiceTest, SaveWritesTheRecordTheContextAndTheNidnEverywhere) {
    ASSERT_TRUE(service.save(filled("BUDI \"B\" O'NEIL", "00\"11'"), targets,
                             IdentityService::SaveMode::Button));
    EXPECT_EQ(valueOf(db, "d", "a = 'IDENTITAS DOSEN'"), "BUDI \"B\" O'NEIL");
    EXPECT_EQ(valueOf(db, "aj", "a = 'IDENTITAS DOSEN'"), "DR. BUDI \"B\" O'NEIL, M.T.");
    EXPECT_EQ(valueOf(db, "b6", "a = 'IDENTITAS DOSEN'"), "12");
    EXPECT_EQ(valueOf(db, "ag", "a = 'IDENTITAS DOSEN'"), "AG-VAL");
    // The SQL literal doubles the single quote, so this matches the NIDN 00"11'.
    EXPECT_EQ(countRows(db, "id = '00\"11''' "), 4) << "every row carries the NIDN";
    EXPECT_EQ(countRows(db, "user = 'asesor1' AND a = '1'"), 1) << "slot 1 not chosen: unchanged";
    EXPECT_EQ(countRows(db, "user = 'PROF. DUA' AND a = '2'"), 1);
    EXPECT_EQ(valueOf(db, "user", "a = 'IDENTITAS DOSEN'"), "BUDI") << "account name kept";

    EXPECT_EQ(ctx.fullName(), "DR. BUDI \"B\" O'NEIL, M.T.");
    EXPECT_EQ(ctx.academicYear(), "2016/2017");
    EXPECT_EQ(ctx.semester(), "Ganjil");
    EXPECT_EQ(ctx.lecturerId(), "00\"11'");
    EXPECT_EQ(ctx.functionalPosition(), "Lektor Kepala");
    EXPECT_EQ(ctx.targets(), targets);

    const ResultOf<IdentityRecord> back = service.load();
    ASSERT_TRUE(back);
    EXPECT_EQ(back.value().name, "BUDI \"B\" O'NEIL");
    EXPECT_EQ(back.value().assessor2Name, "PROF. DUA");
    EXPECT_EQ(back.value().certificateNumber, "AG-VAL");
}

// Rewriting a row means rewriting the documents it keeps: a save rewrites only the rows whose
// values change.
TEST_F(IdentityServiceTest, SaveRewritesOnlyRowsWhoseValuesChange) {
    ASSERT_TRUE(service.save(filled("BUDI", "0011"), targets, IdentityService::SaveMode::Button));
    // The TEMP table and trigger exist only on this connection. They log the a value of every row
    // that an update touches in main.xy.
    ASSERT_TRUE(db.execute("CREATE TEMP TABLE rewritten (a TEXT)"));
    ASSERT_TRUE(db.execute("CREATE TEMP TRIGGER log AFTER UPDATE ON main.xy BEGIN "
                           "INSERT INTO rewritten VALUES (old.a); END"));
    // Returns the logged rows joined with "|", then empties the log, so each check sees only the
    // saves made since the last one.
    const auto rewritten = [&] {
        store::Statement st(db, "SELECT group_concat(a, '|') AS rows FROM rewritten");
        QString rows;
        (void)st.forEach([&] { rows = st.text("rows"); });
        (void)db.execute("DELETE FROM rewritten");
        return rows;
    };
    ASSERT_TRUE(service.save(filled("BUDI", "0011"), targets, IdentityService::SaveMode::Button));
    // Saving the same values again, by button or by close, rewrites no row.
    ASSERT_TRUE(service.save(filled("BUDI", "0011"), targets, IdentityService::SaveMode::Close));
    EXPECT_EQ(rewritten(), "");
    IdentityRecord moved = filled("BUDI", "0011");
    moved.semester = "Genap";
    ASSERT_TRUE(service.save(moved, targets, IdentityService::SaveMode::Close));
    // A semester change touches only the identity row.
    EXPECT_EQ(rewritten(), "IDENTITAS DOSEN");
    EXPECT_EQ(valueOf(db, "y", "a = 'IDENTITAS DOSEN'"), "Genap");
    ASSERT_TRUE(service.save(filled("BUDI", "0012"), targets, IdentityService::SaveMode::Button));
    EXPECT_EQ(countRows(db, "id = '0012'"), 4);
    // A new NIDN has to reach every row, so all four are rewritten.
    EXPECT_EQ(rewritten(), "IDENTITAS DOSEN|1|2|KINERJA BIDANG PENDIDIKAN");
}

// The trigger aborts the update that renames slot 2's account. Its message comes back as the
// save's error, and the earlier writes are rolled back with it: the NIDN, c and ag keep their old
// values. The context is changed only after the save succeeded.
TEST_F(IdentityServiceTest, SaveThatFailsHalfwayLeavesEveryRowAndTheContextAsTheyWere) {
    // The last statement of a save (naming assessor account 2) fails.
    ASSERT_TRUE(db.execute("CREATE TEMP TRIGGER full BEFORE UPDATE OF user ON xy WHEN "
                           "OLD.a = '2' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    const Result saved =
        service.save(filled("BUDI", "7777"), targets, IdentityService::SaveMode::Button);
    EXPECT_EQ(saved.error(), "disk full");
    EXPECT_EQ(countRows(db, "id = '7777'"), 0) << "the NIDN written before is rolled back";
    EXPECT_EQ(valueOf(db, "c", "a = 'IDENTITAS DOSEN'"), "0011");
    EXPECT_EQ(valueOf(db, "ag", "a = 'IDENTITAS DOSEN'"), "");
    EXPECT_TRUE(ctx.lecturerId().isEmpty()) << "the context follows only a save that happened";
}

// A save on close still writes the position to the row, but leaves the context's position and the
// account names alone, even though assessor2Name is set.
TEST_F(IdentityServiceTest, SaveOnCloseLeavesPositionAndAccountsAlone) {
    ctx.setFunctionalPosition("Lektor");
    ASSERT_TRUE(service.save(filled("BUDI", "0011"), targets, IdentityService::SaveMode::Close));
    EXPECT_EQ(ctx.functionalPosition(), "Lektor");
    EXPECT_EQ(valueOf(db, "no", "a = 'IDENTITAS DOSEN'"), "Lektor Kepala");
    EXPECT_EQ(countRows(db, "user = 'asesor2'"), 1);
}

// With jpt cleared, load matches nothing. A save still writes the NIDN to all four rows and to the
// context.
TEST_F(IdentityServiceTest, BeforeTheInstitutionNothingIsFoundButTheNidnIsStillWritten) {
    ASSERT_TRUE(db.execute("UPDATE xy SET jpt = NULL"));
    EXPECT_EQ(service.load().status(), Result::Status::NothingMatched);
    ASSERT_TRUE(service.save(filled("BUDI", "77"), targets, IdentityService::SaveMode::Button));
    EXPECT_EQ(countRows(db, "id = '77'"), 4);
    EXPECT_EQ(ctx.lecturerId(), "77");
}

// An upload needs both the name and the NIDN to match the stored row. A mismatch gives
// NothingMatched and an unreadable path gives Invalid, and neither stores anything. A download
// keeps only the last part of the stored name, so each of the three names below lands as
// out/ijazah.pdf.
TEST_F(IdentityServiceTest, DocumentsGoOnlyToTheMatchingRecordAndComeBackUnderTheirName) {
    ASSERT_TRUE(writeFile(tmp.path("ijazah.pdf"), "S1 diploma bytes"));
    EXPECT_TRUE(
        service.uploadDocument(IdentityDocument::Bachelor, tmp.path("ijazah.pdf"), "BUDI", "0011"));
    EXPECT_EQ(valueOf(db, "m", "a = 'IDENTITAS DOSEN'"), "ijazah.pdf");

    // Nama changed on screen but not saved: nothing matches, nothing stored.
    EXPECT_EQ(
        service.uploadDocument(IdentityDocument::Master, tmp.path("ijazah.pdf"), "BUDI2", "0011")
            .status(),
        Result::Status::NothingMatched);
    EXPECT_EQ(valueOf(db, "p", "a = 'IDENTITAS DOSEN'"), "");
    // An unreadable file stores nothing.
    EXPECT_EQ(
        service.uploadDocument(IdentityDocument::Master, tmp.path("missing.pdf"), "BUDI", "0011")
            .status(),
        Result::Status::Invalid);
    EXPECT_EQ(valueOf(db, "p", "a = 'IDENTITAS DOSEN'"), "");

    QDir().mkpath(tmp.path("out"));
    // Each stored name, with or without path parts, must give the same file, which is removed
    // before the next turn.
    for (const QString stored : {"ijazah.pdf", "../../ijazah.pdf", "C:\\data\\ijazah.pdf"}) {
        ASSERT_TRUE(service.downloadDocument(IdentityDocument::Bachelor, stored, "BUDI", "0011",
                                             tmp.path("out")))
            << stored.toStdString();
        EXPECT_EQ(readFile(tmp.path("out/ijazah.pdf")), "S1 diploma bytes");
        QFile::remove(tmp.path("out/ijazah.pdf"));
    }
    // ".." has no file name left to write, and "OTHER" matches no row; both fail, and the folder
    // stays empty.
    EXPECT_FALSE(service.downloadDocument(IdentityDocument::Bachelor, "..", "BUDI", "0011",
                                          tmp.path("out")));
    EXPECT_FALSE(service.downloadDocument(IdentityDocument::Bachelor, "x.pdf", "OTHER", "0011",
                                          tmp.path("out")));
    EXPECT_TRUE(QDir(tmp.path("out")).isEmpty());
}

// A photo stored with an empty name does not come back from load. With a name, the bytes and the
// name both come back.
TEST_F(IdentityServiceTest, PhotoIsReadOnlyWhenItsNameIsSet) {
    ASSERT_TRUE(service.uploadPhoto(test::jpegBytes(), ""));
    EXPECT_TRUE(service.load().value().photo.isEmpty());
    ASSERT_TRUE(service.uploadPhoto(test::jpegBytes(), "foto.jpg"));
    const ResultOf<IdentityRecord> r = service.load();
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value().photo, test::jpegBytes());
    EXPECT_EQ(r.value().photoName, "foto.jpg");
}

} // namespace
