// The identity record is the first stored row of its kind, for every part of the program that reads
// it; a second row of that kind (an older program could leave one) is never read nor written.
#include "dossier/Context.h"
#include "dossier/Institution.h"
#include "dossier/LecturerRecord.h"
#include "evaluation/WorkloadConclusion.h"
#include "identity/IdentityService.h"
#include "obligations/ObligationRegister.h"
#include "reports/ReportData.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

using namespace bkd;

namespace {

// Every value of a row, type and bytes, to tell whether anything wrote it.
QByteArray rowBytes(store::Database& db, qint64 rowid) {
    // The rowid is formatted into the SQL text, so the query reads exactly the one row with that
    // rowid, or nothing when there is none.
    store::Statement st(db, QStringLiteral("SELECT * FROM xy WHERE rowid = %1").arg(rowid));
    QByteArray all;
    (void)st.forEach([&] {
        // Each column adds its storage type code, its raw bytes and a bar. A value rewritten with
        // the same bytes but another type, or shifted into a neighbouring column, therefore still
        // changes the string.
        for (int i = 0; i < st.columnCount(); ++i)
            all += QByteArray::number(st.typeAt(i)) + ':' + st.rawAt(i).toByteArray() + '|';
    });
    // A rowid with no row leaves the array empty.
    return all;
}

// Each test gets a fresh temporary workspace and the five-row dossier that SetUp builds. The
// record under test is rowid 3, and the row of the same kind after it is rowid 4.
class IdentityRecordTest : public ::testing::Test {
protected:
    // The UPDATEs below and every "rowid = 3" or "rowid = 4" check in the tests rely on the five
    // rows getting rowids 1 to 5 in list order. That puts the record at 3, the stray at 4 and the
    // conclusion row at 5.
    void SetUp() override {
        // The assessor accounts come first, so that "the first account row" is not the record;
        // the stray row after it holds other values in every column.
        const test::Row record = {{"user", "BUDI"},       {"a", "IDENTITAS DOSEN"},
                                  {"jpt", "UNIVERSITAS"}, {"pt", "UNIVERSITAS SATU"},
                                  {"rektor", "REKTOR SATU"}, {"d", "BUDI"},
                                  {"c", "0011"},          {"ag", "SERT-1"},
                                  {"aj", "DR. BUDI, M.T."}, {"u", "DOSEN BIASA"},
                                  {"no", "Profesor"},     {"x", "2016/2017"},
                                  {"y", "Ganjil"},        {"id", "0011"},
                                  {"b1", "1"},            {"tahun", "2015"},
                                  {"semester", "2017"},   {"set1", "foto.jpg"}};
        // The stray begins as a copy of the record, so every column is filled and its a holds the
        // same kind. Every value except a and set1 gets the LAIN- prefix, so a reader that picked
        // the stray returns visibly different text.
        test::Row stray = record;
        for (auto it = stray.begin(); it != stray.end(); ++it)
            if (it.key() != "a" && it.key() != "set1")
                it.value() = "LAIN-" + it.value();
        // The prefixed type is replaced by another plain type name, so the stray keeps a non-empty
        // type of its own.
        stray["jpt"] = "INSTITUT";
        // An ASSERT inside SetUp only returns from SetUp; gtest then marks the test failed and
        // does not run its body.
        ASSERT_TRUE(test::makeDossierDatabase(file, {{{"user", "asesor1"}, {"a", "1"}},
                                                     {{"user", "asesor2"}, {"a", "2"}},
                                                     record,
                                                     stray,
                                                     {{"a", "kesimpulan"},
                                                      {"tahun", "2016/2017"},
                                                      {"semester", "Ganjil"}}}));
        // The connection is opened only after the helper has written the file.
        db.setPath(file);
        // The photo (ak) and logo blobs differ between the record and the stray, so the byte
        // checks in the first test show which row a reader took.
        ASSERT_TRUE(db.execute("UPDATE xy SET ak = x'FFD8', logo = x'01' WHERE rowid = 3"));
        ASSERT_TRUE(db.execute("UPDATE xy SET ak = x'AAAA', logo = x'02' WHERE rowid = 4"));
        // The snapshot is taken after the blob updates, so it covers every column a writer could
        // touch.
        strayBefore = rowBytes(db, 4);
    }

    // tmp is declared before file, whose initialiser calls tmp.path. Members are built in
    // declaration order, so swapping the two would use tmp before it exists.
    test::TempWorkspace tmp;
    QString file = tmp.path("ds.dat");
    store::Database db;
    QByteArray strayBefore;
};

// Each expected value comes from rowid 3. The stray would give LAIN- prefixed text or other blobs,
// so a reader that takes the wrong row fails its own line.
TEST_F(IdentityRecordTest, EveryReaderTakesTheFirstStoredRecord) {
    dossier::Context context;
    ASSERT_TRUE(context.load(db));
    EXPECT_EQ(context.institutionName(), "UNIVERSITAS SATU");
    EXPECT_EQ(context.accountName(), "BUDI");
    EXPECT_EQ(context.fullName(), "DR. BUDI, M.T.");
    EXPECT_EQ(context.targets()[0], "1");
    EXPECT_EQ(context.periodFirst(), "2015");

    EXPECT_EQ(dossier::InstitutionService(db).load().value().head, "REKTOR SATU");
    EXPECT_EQ(dossier::InstitutionService(db).storedLogo(), QByteArray("\x01"));
    identity::IdentityService identity(db, context);
    EXPECT_EQ(identity.load().value().name, "BUDI");
    EXPECT_EQ(identity.load().value().photo, QByteArray("\xFF\xD8"));
    EXPECT_EQ(evaluation::ConclusionService(db).header().value().certificate, "SERT-1");
    obligations::ObligationConclusions conclusions(db);
    // The record's number and certificate are joined with a slash; the stray would give both with
    // the LAIN- prefix.
    EXPECT_EQ(conclusions.identity().value().first, "0011/SERT-1");
    EXPECT_EQ(obligations::ObligationRegister(db).storedStartYear().value(), "2015");
    const ResultOf<reports::Datasets> printed =
        reports::workloadReportData(db, "2016/2017", "Ganjil");
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed.value().value(reports::kIdentity).value(0).value("pt"), "UNIVERSITAS SATU");
    // The report's identity rows leave out the stored password column.
    EXPECT_FALSE(printed.value().value(reports::kIdentity).value(0).contains("passdb"));

    // The record with an empty type: the forms see no record, and still never the other row.
    ASSERT_TRUE(db.execute("UPDATE xy SET jpt = '' WHERE rowid = 3"));
    // With the type emptied, the identity and institution loaders report NothingMatched rather
    // than falling back to rowid 4. The context still loads and keeps the record's institution
    // name.
    EXPECT_EQ(identity.load().status(), Result::Status::NothingMatched);
    EXPECT_EQ(dossier::InstitutionService(db).load().status(), Result::Status::NothingMatched);
    ASSERT_TRUE(context.load(db));
    EXPECT_EQ(context.institutionName(), "UNIVERSITAS SATU");
}

TEST_F(IdentityRecordTest, EveryWriterLeavesTheOtherRowOfItsKindAlone) {
    dossier::Context context;
    identity::IdentityService identity(db, context);
    identity::IdentityRecord lecturer = identity.load().value();
    lecturer.name = "BUDI BARU";
    lecturer.nidn = "0099";
    // Both save modes run on the same edited record, so each save path is checked against the
    // stray. The six-string list is passed as it stands.
    for (auto mode : {identity::IdentityService::SaveMode::Button,
                      identity::IdentityService::SaveMode::Close})
        ASSERT_TRUE(identity.save(lecturer, {"3", "0", "0", "3", "0", "3"}, mode));
    ASSERT_TRUE(identity.uploadPhoto(test::jpegBytes(), "baru.jpg"));
    ASSERT_TRUE(test::writeFile(tmp.path("ijazah.pdf"), "S1"));
    ASSERT_TRUE(identity.uploadDocument(identity::IdentityDocument::Bachelor,
                                        tmp.path("ijazah.pdf"), "BUDI BARU", "0099"));
    dossier::InstitutionData institution = dossier::InstitutionService(db).load().value();
    institution.name = "UNIVERSITAS BARU";
    ASSERT_TRUE(dossier::InstitutionService(db).save(institution, "BUDI"));
    obligations::ObligationRegister reg(db);
    ASSERT_TRUE(reg.storePeriod(*obligations::periodStarting("2018")));
    ASSERT_TRUE(dossier::LecturerRecord(db).storeObligationConclusion("Kesimpulan: X"));

    // After every writer above has run, the stray's full snapshot, types and blobs included, must
    // be byte-for-byte unchanged.
    EXPECT_EQ(rowBytes(db, 4), strayBefore);
    EXPECT_EQ(test::valueOf(db, "d", "rowid = 3"), "BUDI BARU");
    EXPECT_EQ(test::valueOf(db, "pt", "rowid = 3"), "UNIVERSITAS BARU");
    EXPECT_EQ(test::valueOf(db, "m", "rowid = 3"), "ijazah.pdf");
    EXPECT_EQ(test::valueOf(db, "tahun", "rowid = 3"), "2018");
    EXPECT_EQ(test::valueOf(db, "c1", "rowid = 3"), "Kesimpulan: X");
    // Of the five rows, the two assessor rows, the record and the conclusion row carry the new
    // number and the stray does not, giving 4.
    EXPECT_EQ(test::countRows(db, "id = '0099'"), 4) << "every row but the stray carries the NIDN";
}

} // namespace
