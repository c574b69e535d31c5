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

} // namespace
