#include "dossier/Institution.h"
#include "dossier/LecturerRecord.h"
#include "store/Database.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

using namespace bkd;
using test::countRows;
using test::valueOf;

namespace {

// The identity record is the first stored row of its kind, whatever comes before it (assessor
// accounts) and after it (a second row of the kind that an old program left): read from it,
// written into it alone, and the NIDN carried into every row but that second one.
TEST(LecturerRecordTest, TheFirstRowOfItsKindIsTheRecordAndTheOnlyOneWritten) {
    test::TempWorkspace tmp;
    ASSERT_TRUE(test::makeDossierDatabase(
        tmp.path("ds.dat"),
        {{{"user", "asesor1"}, {"a", "1"}},
         test::lecturerIdentity({{"d", "BUDI"}, {"c", "0011"}, {"id", "0011"}, {"pt", "SATU"}}),
         test::lecturerIdentity(
             {{"user", "LAMA"}, {"d", "LAMA"}, {"c", "9999"}, {"id", "9999"}, {"pt", "DUA"}}),
         {{"a", "KINERJA BIDANG PENELITIAN"}, {"no", "1"}, {"id", "0011"}}}));
    store::Database db(tmp.path("ds.dat"));
    dossier::LecturerRecord record(db);
    const ResultOf<dossier::IdentityRecord> read = record.read();
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_EQ(read.value().lecturer.name, "BUDI");
    EXPECT_EQ(read.value().account, "BUDI");
    EXPECT_EQ(read.value().institution.name, "SATU");

    dossier::LecturerData data = read.value().lecturer;
    data.nidn = "0022";
    data.name = "BUDI SANTOSO";
    const Result saved =
        record.saveLecturer(data, dossier::Targets{}, dossier::LecturerRecord::SaveMode::Button);
    ASSERT_TRUE(saved) << saved.error().toStdString();
    EXPECT_EQ(valueOf(db, "d", "user = 'BUDI'"), "BUDI SANTOSO");
    EXPECT_EQ(valueOf(db, "c", "user = 'BUDI'"), "0022");
    EXPECT_EQ(countRows(db, "id = '0022'"), 3) << "the record, the account and the item";
    EXPECT_EQ(valueOf(db, "d", "user = 'LAMA'"), "LAMA");
    EXPECT_EQ(valueOf(db, "c", "user = 'LAMA'"), "9999");
    EXPECT_EQ(valueOf(db, "id", "user = 'LAMA'"), "9999") << "the second record is left alone";
    EXPECT_EQ(record.read().value().lecturer.nidn, "0022");
}

// The institution is saved only whole: every name and the logo; the type may be typed freely.
TEST(LecturerRecordTest, AnInstitutionIsCompleteOnlyWithEveryNameAndTheLogo) {
    const dossier::InstitutionData whole = {"", "PT", "REKTOR", "FAKULTAS", "DEKAN",
                                            "JURUSAN", "KAJUR", "logo", {}};
    EXPECT_TRUE(whole.complete()) << "the type is not needed";
    using Field = QString dossier::InstitutionData::*;
    for (Field field : {&dossier::InstitutionData::name, &dossier::InstitutionData::head,
                        &dossier::InstitutionData::faculty, &dossier::InstitutionData::dean,
                        &dossier::InstitutionData::department,
                        &dossier::InstitutionData::departmentHead}) {
        dossier::InstitutionData missing = whole;
        missing.*field = QString();
        EXPECT_FALSE(missing.complete()) << (whole.*field).toStdString();
    }
    dossier::InstitutionData withoutLogo = whole;
    withoutLogo.logo.clear();
    EXPECT_FALSE(withoutLogo.complete());
}

// Saved on closing the form, a record whose institution was left with an empty type is not
// written; from the button it is. A record without any institution is written by neither.
TEST(LecturerRecordTest, OnCloseOnlyARecordWithItsInstitutionTypeIsWritten) {
    using Mode = dossier::LecturerRecord::SaveMode;
    const struct {
        const char* type; // nullptr: never saved
        Mode mode;
        bool written;
    } cases[] = {{"UNIVERSITAS", Mode::Close, true},
                 {"", Mode::Close, false},
                 {"", Mode::Button, true},
                 {nullptr, Mode::Button, false},
                 {nullptr, Mode::Close, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type ? c.type : "NULL") +
                     (c.mode == Mode::Close ? " close" : ""));
        test::TempWorkspace tmp;
        test::Row row = test::lecturerIdentity({{"d", "BUDI"}, {"c", "0011"}});
        row["jpt"] = c.type ? QString::fromUtf8(c.type) : QString();
        ASSERT_TRUE(test::makeDossierDatabase(tmp.path("ds.dat"), {row}));
        store::Database db(tmp.path("ds.dat"));
        if (!c.type) {
            ASSERT_TRUE(db.execute("UPDATE xy SET jpt = NULL"));
        }
        dossier::LecturerData data;
        data.name = "BUDI SANTOSO";
        data.nidn = "0011";
        ASSERT_TRUE(dossier::LecturerRecord(db).saveLecturer(data, dossier::Targets{}, c.mode));
        EXPECT_EQ(valueOf(db, "d", "user = 'BUDI'"), c.written ? "BUDI SANTOSO" : "BUDI");
    }
}

// A dossier without an identity record (its account row gone): the lecturer's save still carries
// the NIDN into every row, the period and the conclusion have nowhere to go and are no failure,
// and the photo and documents, which belong to the record, are said to find nothing.
TEST(LecturerRecordTest, WithoutARecordOnlyTheNidnIsWritten) {
    test::TempWorkspace tmp;
    ASSERT_TRUE(test::makeDossierDatabase(
        tmp.path("ds.dat"),
        {{{"user", "asesor1"}, {"a", "1"}}, {{"a", "KINERJA BIDANG PENELITIAN"}, {"no", "1"}}}));
    ASSERT_TRUE(test::writeFile(tmp.path("sk.pdf"), "sk"));
    store::Database db(tmp.path("ds.dat"));
    dossier::LecturerRecord record(db);
    EXPECT_EQ(record.read().status(), Result::Status::NothingMatched);
    dossier::LecturerData data;
    data.nidn = "0011";
    ASSERT_TRUE(
        record.saveLecturer(data, dossier::Targets{}, dossier::LecturerRecord::SaveMode::Button));
    EXPECT_EQ(countRows(db, "id = '0011'"), 2);
    EXPECT_TRUE(record.storePeriod("2015-01-01", "2017-12-31", "2015", "2017"));
    EXPECT_TRUE(record.storeObligationConclusion("Memenuhi"));
    EXPECT_EQ(record.storePhoto("\xFF\xD8", "foto.jpg").status(), Result::Status::NothingMatched);
    EXPECT_EQ(record.storeDocument(dossier::IdentityDocument::Bachelor, tmp.path("sk.pdf"), "", "")
                  .status(),
              Result::Status::NothingMatched);
    EXPECT_EQ(
        countRows(db, "tahun IS NOT NULL OR c1 IS NOT NULL OR ak IS NOT NULL OR m IS NOT NULL"), 0);
}

} // namespace
