/*
 * Exercises Accounts and Settings against a fresh dossier database and a settings file in a
 * temporary workspace. Loading the settings writes its defaults, which the first test reads back
 * from the INI file. The other tests cover atomic registration of three account rows, login
 * checks, password changes, the reset of assessor slots and the hashing of clear-text passwords.
 * countRows and valueOf query conditions on table xy, where the account rows live.
 */
#include "dossier/Accounts.h"
#include "dossier/Passwords.h"
#include "dossier/Settings.h"
#include "store/Statement.h"
#include "support/Fixtures.h"

#include <QSettings>
#include <gtest/gtest.h>

using namespace bkd;
using test::countRows;
using test::valueOf;

namespace {

class AccountsTest : public ::testing::Test {
protected:
    // The work folder is made and the settings loaded before any test runs. The settings test
    // reads the defaults that this load leaves in the file.
    void SetUp() override {
        QDir().mkpath(ws.workDir());
        ASSERT_TRUE(settings.load());
        ASSERT_TRUE(test::makeDossierDatabase(dbFile));
        db.setPath(dbFile);
    }
    test::TempWorkspace ws;
    QString dbFile = ws.path(QStringLiteral("ds.dat"));
    dossier::Settings settings{ws.workspace().settingsFile()};
    store::Database db;
    // accounts keeps db and settings, which are declared, and therefore constructed, before it.
    dossier::Accounts accounts{db, settings};
};

// The default assessor password is kept as written, but the administrator code is stored only as a
// hash. The check accepts the right code and rejects a near miss and an empty string.
TEST_F(AccountsTest, SettingsFileHoldsTheDefaultsWithTheAdministratorCodeHashed) {
    QSettings ini(ws.workspace().settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(ini.value("accounts/default_assessor_password").toString(), "60947");
    const QString stored = ini.value("accounts/administrator_code_hash").toString();
    EXPECT_TRUE(dossier::isPasswordHash(stored));
    EXPECT_FALSE(stored.contains("392614"));
    EXPECT_TRUE(settings.checkAdministratorCode("392614"));
    EXPECT_FALSE(settings.checkAdministratorCode("392615"));
    EXPECT_FALSE(settings.checkAdministratorCode(""));
}

TEST_F(AccountsTest, RegistrationMakesThreeAccountsWithHashedPasswords) {
    // An empty name or an empty password gives Incomplete and writes no row.
    EXPECT_EQ(accounts.registerLecturer("", "X").status(), Result::Status::Incomplete);
    EXPECT_EQ(accounts.registerLecturer("BUDI", "").status(), Result::Status::Incomplete);
    EXPECT_EQ(countRows(db, "1"), 0);

    ASSERT_TRUE(accounts.registerLecturer("BUDI", "RAHASIA"));
    EXPECT_EQ(countRows(db, "1"), 3);
    EXPECT_EQ(countRows(db, "user = 'BUDI' AND a IS NULL"), 1);
    EXPECT_EQ(countRows(db, "user = 'asesor1' AND a = '1'"), 1);
    EXPECT_EQ(countRows(db, "user = 'asesor2' AND a = '2'"), 1);
    // All three stored passwords are Argon2 hashes. The two assessor rows get different hashes
    // even though both hold the same default password, which shows that each hash is salted on its
    // own.
    EXPECT_EQ(countRows(db, "passdb LIKE '$argon2%'"), 3) << "no password stored in the clear";
    EXPECT_NE(valueOf(db, "passdb", "a = '1'"), valueOf(db, "passdb", "a = '2'"))
        << "equal passwords must not show as equal hashes";

    // Only the lecturer is listed; the two assessor rows under their default names are not.
    const ResultOf<QStringList> users = accounts.listUsers();
    ASSERT_TRUE(users);
    EXPECT_EQ(users.value(), QStringList{"BUDI"});
}

TEST_F(AccountsTest, RegistrationThatFailsHalfwayLeavesNoAccount) {
    // The temporary trigger aborts only the third insert. Zero rows afterwards shows that
    // registration runs as one transaction.
    ASSERT_TRUE(db.execute("CREATE TEMP TRIGGER full BEFORE INSERT ON xy WHEN NEW.user = 'asesor2' "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    const Result registered = accounts.registerLecturer("BUDI", "RAHASIA");
    EXPECT_EQ(registered.status(), Result::Status::Failed);
    EXPECT_EQ(registered.error(), "disk full") << "SQLite's own words travel with the result";
    EXPECT_EQ(countRows(db, "1"), 0) << "the lecturer and asesor1 rows are rolled back";
}

TEST_F(AccountsTest, LoginChecks) {
    ASSERT_TRUE(accounts.registerLecturer("BUDI", "RAHASIA"));
    ASSERT_TRUE(test::insertRow(db, {{"user", "EMPTY"}, {"passdb", ""}}));
    // The cases show that names and passwords are compared case-sensitively. Unknown names are
    // refused, the default-named assessor accounts are refused even with the default password, and
    // an empty stored password does not match an empty input.
    struct Case {
        const char* name;
        const char* password;
        bool ok;
    } cases[] = {
        {"BUDI", "RAHASIA", true},   {"BUDI", "rahasia", false}, {"BUDI", "", false},
        {"budi", "RAHASIA", false},  {"NOBODY", "X", false},     {"asesor1", "60947", false},
        {"asesor2", "60947", false}, {"EMPTY", "", false},       {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accounts.checkLogin(c.name, c.password).ok(), c.ok) << c.name << "/" << c.password;
}

// A wrong password gives Invalid. A table that cannot be read gives Failed, with an error that
// names the table, so the caller can tell the two apart.
TEST_F(AccountsTest, LoginTellsAnUnreadableDossierFromAWrongPassword) {
    ASSERT_TRUE(accounts.registerLecturer("BUDI", "RAHASIA"));
    EXPECT_EQ(accounts.checkLogin("BUDI", "SALAH").status(), Result::Status::Invalid);
    ASSERT_TRUE(db.execute("ALTER TABLE xy RENAME TO gone"));
    const Result unreadable = accounts.checkLogin("BUDI", "RAHASIA");
    EXPECT_EQ(unreadable.status(), Result::Status::Failed);
    EXPECT_TRUE(unreadable.error().contains("xy")) << unreadable.error().toStdString();
}

TEST_F(AccountsTest, NamedAssessorLogsInWithTheDefaultPassword) {
    ASSERT_TRUE(accounts.registerLecturer("BUDI", "RAHASIA"));
    // Once assessor slot 1 carries a real name, it logs in with the default password and appears
    // in listUsers.
    ASSERT_TRUE(db.execute("UPDATE xy SET user = 'DR. SITI' WHERE a = '1'"));
    EXPECT_TRUE(accounts.checkLogin("DR. SITI", "60947"));
    EXPECT_EQ(accounts.listUsers().value(), (QStringList{"BUDI", "DR. SITI"}));

    ASSERT_TRUE(accounts.changePassword("DR. SITI", "60947", "BARU"));
    EXPECT_FALSE(accounts.checkLogin("DR. SITI", "60947"));
    // The reset brings back the default password for slot 1. Slots outside 1 and 2 are rejected as
    // Invalid.
    ASSERT_TRUE(accounts.resetAssessorPassword(1));
    EXPECT_TRUE(accounts.checkLogin("DR. SITI", "60947"));
    EXPECT_TRUE(accounts.checkLogin("BUDI", "RAHASIA")) << "the reset touches slot 1 only";
    for (const int none : {0, 3}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(accounts.resetAssessorPassword(none).status(), Result::Status::Invalid);
    }
}

TEST_F(AccountsTest, ClearTextPasswordsOfAnOlderDossierAreHashedEachOnItsOwn) {
    // Accounts that never log in (the assessors' default password) are hashed too.
    for (const char* user : {"LAMA", "LAMA", "asesor1", "asesor2"})
        ASSERT_TRUE(test::insertRow(
            db,
            {{"user", user}, {"passdb", QString(user).startsWith("asesor") ? "60947" : "SANDI"}}));
    // Before migration, a clear-text password still passes the login check.
    EXPECT_TRUE(accounts.checkLogin("LAMA", "SANDI")) << "clear text is still accepted";
    ASSERT_TRUE(accounts.hashClearTextPasswords());
    EXPECT_EQ(countRows(db, "passdb LIKE '$argon2id$%'"), 4);
    EXPECT_EQ(countRows(db, "passdb IN ('SANDI', '60947')"), 0);
    EXPECT_NE(valueOf(db, "passdb", "user = 'asesor1'"), valueOf(db, "passdb", "user = 'asesor2'"));
    EXPECT_TRUE(accounts.checkLogin("LAMA", "SANDI"));
    EXPECT_FALSE(accounts.checkLogin("LAMA", "SALAH"));
}

TEST_F(AccountsTest, PasswordChangeChecksTheOldPasswordAndUpdatesEveryRowOfThatName) {
    // Two rows share one name but hold different passwords.
    ASSERT_TRUE(test::insertRow(db, {{"user", "KEMBAR"}, {"passdb", "SATU"}}));
    ASSERT_TRUE(test::insertRow(db, {{"user", "KEMBAR"}, {"passdb", "DUA"}}));
    EXPECT_FALSE(accounts.checkLogin("KEMBAR", "DUA")) << "login reads the first row";
    EXPECT_EQ(accounts.changePassword("KEMBAR", "DUA", "TIGA").status(), Result::Status::Invalid);
    EXPECT_EQ(accounts.changePassword("KEMBAR", "SATU", "").status(), Result::Status::Invalid);
    EXPECT_EQ(valueOf(db, "passdb", "user = 'KEMBAR'"), "SATU");
    ASSERT_TRUE(accounts.changePassword("KEMBAR", "SATU", "TIGA"));
    EXPECT_TRUE(accounts.checkLogin("KEMBAR", "TIGA"));
    // A successful change hashes the new password into every row of that name.
    EXPECT_EQ(countRows(db, "user = 'KEMBAR' AND passdb LIKE '$argon2id$%'"), 2);
}

} // namespace
