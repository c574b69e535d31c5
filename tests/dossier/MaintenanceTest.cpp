#include "dossier/Maintenance.h"
#include "dossier/Accounts.h"
#include "dossier/Settings.h"
#include "store/Statement.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

using namespace bkd;
using test::countRows;

namespace {

class MaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ws.ensureFolders());
        ASSERT_TRUE(settings.load());
        ASSERT_TRUE(test::makeDossierDatabase(
            ws.workingDatabase(),
            {{{"user", "BUDI"}, {"passdb", "X"}, {"a", "IDENTITAS DOSEN"}, {"jpt", "UNIVERSITAS"}},
             {{"user", "DR. SITI"}, {"passdb", "Y"}, {"a", "1"}},
             {{"user", "asesor2"}, {"passdb", "Y"}, {"a", "2"}},
             {{"a", "KINERJA BIDANG PENDIDIKAN"}, {"no", "1"}},
             {{"a", "kesimpulan"}, {"tahun", "2016/2017"}},
             {{"user", "LAIN"}, {"a", "IDENTITAS DOSEN"}}}));
        db.setPath(ws.workingDatabase());
    }
    test::TempWorkspace tmp;
    dossier::Workspace ws = tmp.workspace();
    dossier::Settings settings{ws.settingsFile()};
    store::Database db;
    dossier::Accounts accounts{db, settings};
    dossier::Maintenance maintenance{db, accounts};
};

TEST_F(MaintenanceTest, ClearKeepsOnlyTheIdentityRecordAndFreshAssessorAccounts) {
    ASSERT_TRUE(maintenance.clear("BUDI"));
    EXPECT_EQ(countRows(db, "1"), 3);
    EXPECT_EQ(countRows(db, "user = 'BUDI' AND a = 'IDENTITAS DOSEN' AND jpt = 'UNIVERSITAS'"), 1);
    EXPECT_EQ(countRows(db, "user = 'asesor1' AND a = '1' AND passdb LIKE '$argon2id$%'"), 1);
    EXPECT_EQ(countRows(db, "user = 'asesor2' AND a = '2'"), 1);
}

TEST_F(MaintenanceTest, ClearThatFailsHalfwayLeavesTheDossierAsItWas) {
    ASSERT_TRUE(db.execute("CREATE TEMP TRIGGER full BEFORE INSERT ON xy WHEN NEW.user = 'asesor2' "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    const Result cleared = maintenance.clear("BUDI");
    EXPECT_EQ(cleared.error(), "disk full");
    EXPECT_EQ(countRows(db, "1"), 6) << "both deletes are rolled back";
    EXPECT_EQ(countRows(db, "a = 'KINERJA BIDANG PENDIDIKAN'"), 1);
}

} // namespace
