/*
 * Tests app::Accounts and app::Settings against a fresh dossier database in a temporary workspace.
 * The cases cover the settings file's defaults, registration of the lecturer and assessor
 * accounts, case-sensitive login, renamed assessors, rehashing of plain passwords kept from older
 * dossiers, and password changes across rows that share a name.
 */
#include "app/Accounts.h"
#include "app/Passwords.h"
#include "app/Settings.h"
#include "store/Statement.h"
#include "support/Fixtures.h"

#include <QSettings>
#include <gtest/gtest.h>

using namespace bkd;
using test::countRows;
using test::valueOf;

namespace {

// Members initialise in declaration order: the workspace before the paths that use it, and db and
// settings before accounts, which holds both.
class AccountsTest : public ::testing::Test {
protected:
    // Settings are loaded before the database is created, so the settings file exists with its
    // defaults for every test.
    void SetUp() override {
        QDir().mkpath(ws.workDir());
        ASSERT_TRUE(settings.load());
        ASSERT_TRUE(test::makeDossierDatabase(dbFile));
        db.setPath(dbFile);
    }
    test::TempWorkspace ws;
    QString dbFile = ws.path(QStringLiteral("ds.dat"));
    app::Settings settings{ws.workspace().settingsFile()};
    store::Database db;
    app::Accounts accounts{db, settings};
};

// The administrator code is kept only as a hash: the plain digits never appear in the file, and
// only the exact code passes the check.
TEST_F(AccountsTest, SettingsFileHoldsTheDefaultsWithTheAdministratorCodeHashed) {
    QSettings ini(ws.workspace().settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(ini.value("accounts/default_assessor_password").toString(), "60947");
    const QString stored = ini.value("accounts/administrator_code_hash").toString();
    EXPECT_TRUE(app::isPasswordHash(stored));
    EXPECT_FALSE(stored.contains("392614"));
    EXPECT_TRUE(settings.checkAdministratorCode("392614"));
    EXPECT_FALSE(settings.checkAdministratorCode("392615"));
    EXPECT_FALSE(settings.checkAdministratorCode(""));
}

// An empty name or password is Incomplete and writes nothing (condition "1" counts every row). A
// full registration writes three rows, all with hashed passwords: the lecturer with a NULL a, and
// two assessors with a = '1' and '2'. listUsers lists only the lecturer.
TEST_F(AccountsTest, RegistrationMakesThreeAccountsWithHashedPasswords) {
    EXPECT_EQ(accounts.registerLecturer("", "X"), app::Accounts::Registration::Incomplete);
    EXPECT_EQ(accounts.registerLecturer("BUDI", ""), app::Accounts::Registration::Incomplete);
    EXPECT_EQ(countRows(db, "1"), 0);

    ASSERT_EQ(accounts.registerLecturer("BUDI", "RAHASIA"), app::Accounts::Registration::Saved);
    EXPECT_EQ(countRows(db, "1"), 3);
    EXPECT_EQ(countRows(db, "user = 'BUDI' AND a IS NULL"), 1);
    EXPECT_EQ(countRows(db, "user = 'asesor1' AND a = '1'"), 1);
    EXPECT_EQ(countRows(db, "user = 'asesor2' AND a = '2'"), 1);
    EXPECT_EQ(countRows(db, "passdb LIKE '$argon2%'"), 3) << "no password stored in the clear";

    QStringList users;
    ASSERT_TRUE(accounts.listUsers(users));
    EXPECT_EQ(users, QStringList{"BUDI"});
}

// The row with an empty stored password never logs in, even with an empty password. The assessors
// cannot log in under their default user names.
TEST_F(AccountsTest, LoginChecks) {
    ASSERT_EQ(accounts.registerLecturer("BUDI", "RAHASIA"), app::Accounts::Registration::Saved);
    ASSERT_TRUE(test::insertRow(db, {{"user", "EMPTY"}, {"passdb", ""}}));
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
        EXPECT_EQ(accounts.checkLogin(c.name, c.password), c.ok) << c.name << "/" << c.password;
}

// Renaming assessor slot 1 lets it log in with the default password and adds it to listUsers.
// After a password change, resetting slot 1 restores the default and leaves the lecturer's
// password alone.
TEST_F(AccountsTest, NamedAssessorLogsInWithTheDefaultPassword) {
    ASSERT_EQ(accounts.registerLecturer("BUDI", "RAHASIA"), app::Accounts::Registration::Saved);
    ASSERT_TRUE(db.execute("UPDATE xy SET user = 'DR. SITI' WHERE a = '1'"));
    EXPECT_TRUE(accounts.checkLogin("DR. SITI", "60947"));
    QStringList users;
    ASSERT_TRUE(accounts.listUsers(users));
    EXPECT_EQ(users, (QStringList{"BUDI", "DR. SITI"}));

    ASSERT_TRUE(accounts.changePassword("DR. SITI", "BARU"));
    EXPECT_FALSE(accounts.checkLogin("DR. SITI", "60947"));
    ASSERT_TRUE(accounts.resetAssessorPassword(1));
    EXPECT_TRUE(accounts.checkLogin("DR. SITI", "60947"));
    EXPECT_TRUE(accounts.checkLogin("BUDI", "RAHASIA")) << "the reset touches slot 1 only";
}

// A wrong password leaves the plain text untouched. A correct one rewrites both rows of the name
// as hashes, and the next login still succeeds against the hash.
TEST_F(AccountsTest, PlainPasswordOfAnOlderDossierIsHashedAfterLogin) {
    ASSERT_TRUE(test::insertRow(db, {{"user", "LAMA"}, {"passdb", "SANDI"}}));
    ASSERT_TRUE(test::insertRow(db, {{"user", "LAMA"}, {"passdb", "SANDI"}}));
    EXPECT_FALSE(accounts.checkLogin("LAMA", "SALAH"));
    EXPECT_EQ(valueOf(db, "passdb", "user = 'LAMA'"), "SANDI");
    EXPECT_TRUE(accounts.checkLogin("LAMA", "SANDI"));
    EXPECT_EQ(countRows(db, "user = 'LAMA' AND passdb LIKE '$argon2id$%'"), 2);
    EXPECT_TRUE(accounts.checkLogin("LAMA", "SANDI"));
}

// Login checks only the first row of the name, so the second row's password fails; a change then
// writes a hash into both rows.
TEST_F(AccountsTest, PasswordChangeUpdatesEveryRowOfThatName) {
    ASSERT_TRUE(test::insertRow(db, {{"user", "KEMBAR"}, {"passdb", "SATU"}}));
    ASSERT_TRUE(test::insertRow(db, {{"user", "KEMBAR"}, {"passdb", "DUA"}}));
    EXPECT_FALSE(accounts.checkLogin("KEMBAR", "DUA")) << "login reads the first row";
    ASSERT_TRUE(accounts.changePassword("KEMBAR", "TIGA"));
    EXPECT_TRUE(accounts.checkLogin("KEMBAR", "TIGA"));
    EXPECT_EQ(countRows(db, "user = 'KEMBAR' AND passdb LIKE '$argon2id$%'"), 2);
}

} // namespace
