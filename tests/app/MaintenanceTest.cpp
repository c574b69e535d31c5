/*
 * Checks the maintenance operations on a working dossier database that is built fresh for each
 * test. Clearing keeps the owner's identity row and recreates the assessor accounts. Importing
 * checks a package before it replaces the current one whole. The register version is read from and
 * written to the cek table. The fixture prepares the workspace folders and settings before it
 * builds the database and points db at it, and Accounts and Maintenance both work on that one db.
 */
#include "app/Maintenance.h"
#include "app/Accounts.h"
#include "app/Settings.h"
#include "store/Statement.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

using namespace bkd;
using test::countRows;
using test::readFile;
using test::writeFile;

namespace {

class MaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ws.ensureFolders());
        ASSERT_TRUE(settings.load());
        // Six rows: the owner's identity row, two assessor rows, an activity row, a conclusion row
        // and a second identity row under another user, so that a clear has rows of every kind to
        // drop.
        ASSERT_TRUE(test::makeDossierDatabase(
            ws.workingDatabase(),
            {{{"user", "BUDI"}, {"passdb", "X"}, {"a", "IDENTITAS DOSEN"}, {"jpt", "UNIVERSITAS"}},
             {{"user", "DR. SITI"}, {"passdb", "Y"}, {"a", "1"}},
             {{"user", "asesor2"}, {"passdb", "Y"}, {"a", "2"}},
             {{"a", "KINERJA BIDANG PENDIDIKAN"}, {"no", "1"}},
             {{"a", "kesimpulan"}, {"tahun", "2016/2017"}},
             {{"user", "LAIN"}, {"a", "IDENTITAS DOSEN"}}}));
        // Members are built in declaration order, so accounts and maintenance are given db before
        // it has a path; it is pointed at the file only after the file exists.
        db.setPath(ws.workingDatabase());
    }
    test::TempWorkspace tmp;
    app::Workspace ws = tmp.workspace();
    app::Settings settings{ws.settingsFile()};
    store::Database db;
    app::Accounts accounts{db, settings};
    app::Maintenance maintenance{db, accounts, ws};
};

TEST_F(MaintenanceTest, ClearKeepsOnlyTheIdentityRecordAndFreshAssessorAccounts) {
    ASSERT_TRUE(maintenance.clear("BUDI"));
    // Three of the six rows remain. DR. SITI's row, LAIN's identity row and the activity and
    // conclusion rows are gone. asesor1 appears with an argon2id hash, and the identity row keeps
    // its jpt value.
    EXPECT_EQ(countRows(db, "1"), 3);
    EXPECT_EQ(countRows(db, "user = 'BUDI' AND a = 'IDENTITAS DOSEN' AND jpt = 'UNIVERSITAS'"), 1);
    EXPECT_EQ(countRows(db, "user = 'asesor1' AND a = '1' AND passdb LIKE '$argon2id$%'"), 1);
    EXPECT_EQ(countRows(db, "user = 'asesor2' AND a = '2'"), 1);
}

TEST_F(MaintenanceTest, ImportAcceptsOnlyADossierAndReplacesThePackageWhole) {
    const QString current = ws.programFile("mine.ext");
    ASSERT_TRUE(writeFile(current, "current package"));

    // Importing the current package onto itself is refused before any content is looked at.
    EXPECT_EQ(maintenance.importPackage(current, current), app::Maintenance::Import::SameFile);

    ASSERT_TRUE(writeFile(tmp.path("text.ext"), "not a zip"));
    EXPECT_EQ(maintenance.importPackage(tmp.path("text.ext"), current),
              app::Maintenance::Import::NotADossier);
    // A zip whose ds.dat is not a database.
    ASSERT_TRUE(writeFile(tmp.path("junk.dat"), QByteArray(5000, 'j')));
    // A valid zip is not enough: its ds.dat must also open as a database. Every rejected import
    // leaves the current package's bytes as they were.
    ASSERT_TRUE(app::packDatabase(tmp.path("junk.dat"), tmp.path("junk.ext")).ok);
    EXPECT_EQ(maintenance.importPackage(tmp.path("junk.ext"), current),
              app::Maintenance::Import::NotADossier);
    EXPECT_EQ(readFile(current), "current package");

    ASSERT_TRUE(test::makeDossierPackage(tmp.path("other.ext"), {{{"user", "LAIN"}}}));
    EXPECT_EQ(maintenance.importPackage(tmp.path("other.ext"), current),
              app::Maintenance::Import::Done);
    EXPECT_EQ(readFile(current), readFile(tmp.path("other.ext")));
    // Only mine.ext remains, hidden files included, so the replacement leaves no temporary or
    // backup file in the program folder.
    EXPECT_EQ(QDir(ws.programDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"mine.ext"});
}

TEST_F(MaintenanceTest, RegisterVersionIsReadAndWrittenOnEveryVersionRow) {
    // A second cek row with a non-null i and a different h. Reading still returns the fixture's
    // version text, and the write must change both rows.
    ASSERT_TRUE(db.execute("INSERT INTO cek (h, i) VALUES ('OLD2', '')"));
    EXPECT_EQ(app::Maintenance::registerVersion(db), "V-UJI");
    ASSERT_TRUE(app::Maintenance::setRegisterVersion(db, "2026\"A'"));
    store::Statement st(db, "SELECT count(*) AS n FROM cek WHERE h = :h");
    // The value is bound rather than spliced into SQL. It carries both quote kinds, so a count of
    // 2 shows it was stored verbatim on both rows.
    ASSERT_TRUE(st.bind("h", "2026\"A'").next());
    EXPECT_EQ(st.integer("n"), 2);
    EXPECT_EQ(app::Maintenance::registerVersion(db), "2026\"A'");
}

} // namespace
