/*
 * Drives the settings, version and versions windows through a test harness over a real dossier
 * package, and checks the dialogs they show and what lands in the working database and the
 * package. Each test builds a package with the lecturer's identity, two assessor rows and one
 * activity row, four rows in all, then starts the program; most tests then log in and open
 * settings from the menu. Scripted dialogs are primed with answerNext, saveNext or openNext before
 * a click and drained with takeTexts, takeMessages or takeQuestions after it, so each check sees
 * only what that click showed. Kept versions live in a riwayat folder beside the package and are
 * read back through PackageVersions.
 */
#include "app/SettingsWindow.h"
#include "app/VersionsWindow.h"
#include "assessors/AssessorInputWindow.h"
#include "dossier/Package.h"
#include "dossier/Versions.h"
#include "dossier/Passwords.h"
#include "store/Statement.h"
#include "support/AppHarness.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace bkd;
using app::MainWindow;
using test::AppHarness;
using test::countRows;
using test::readFile;
using test::valueOf;
using test::writeFile;
using Shown = test::ScriptedDialogs::Shown;
using Icon = ui::Dialogs::Icon;

namespace {

class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The identity row stores role names in a1 to a5, which the institution screen later turns
        // into captions. The two assessor rows store hashed passwords.
        ASSERT_TRUE(test::makeDossierPackage(
            h.packagePath(),
            {test::lecturerIdentity({{"jpt", "POLITEKNIK"},
                                     {"pt", "POLITEKNIK CONTOH"},
                                     {"rektor", "IR. DIREKTUR"},
                                     {"fakultas", "PRODI X"},
                                     {"dekan", "KAPRODI"},
                                     {"jurusan", "JUR"},
                                     {"kajur", "KAJUR"},
                                     {"a1", "Direktur"},
                                     {"a2", "Ketua Prodi"},
                                     {"a3", "PRODI"},
                                     {"a4", "JURUSAN"},
                                     {"a5", "Ketua Jurusan"},
                                     {"x", "2016/2017"},
                                     {"y", "Genap"},
                                     {"id", "99"},
                                     {"b1", "1"}}),
             {{"user", "DR. SITI"}, {"passdb", dossier::hashPassword("60947")}, {"a", "1"}},
             {{"user", "asesor2"}, {"passdb", dossier::hashPassword("60947")}, {"a", "2"}},
             {{"a", "KINERJA BIDANG PENDIDIKAN"}, {"no", "1"}, {"tahun", "2016/2017"}}}));
        ASSERT_TRUE(writeFile(h.tmp.path("logo.jpg"), test::jpegBytes()));
        h.start();
    }

    // The register's version text as the package beside the program holds it.
    QString packagedVersion() {
        // Locals are destroyed in reverse order, so the statement and database close before the
        // scratch folder is deleted. A missing package or version row gives a marker text that no
        // expectation matches.
        QTemporaryDir scratch;
        if (!dossier::unpackDatabase(h.packagePath(), scratch.filePath("ds.dat")))
            return QStringLiteral("(no package)");
        store::Database packed(scratch.filePath("ds.dat"));
        // Only the row whose i is not null is read, and only its h is taken.
        store::Statement st(packed, "SELECT h FROM cek WHERE i NOT NULL");
        return test::firstText(st, "h", QStringLiteral("(no version row)"));
    }

    void loginAndOpenSettings(const QString& name, const QString& password) {
        h.login(name, password);
        // An ASSERT inside a void helper returns from the helper alone. The failure is still
        // recorded, but the calling test keeps running.
        ASSERT_EQ(h.main().currentLayout(), MainWindow::Layout::Menu);
        h.click("menuButton10");
        ASSERT_TRUE(h.window<app::SettingsWindow>().isVisible());
    }

    // Versions up to one less than kept at most: the oldest a dossier of its own (a research
    // item), the others copies of the package. Its path.
    QString fillVersionsUpToAnOldestOfItsOwn() {
        const QFileInfo package(h.packagePath());
        // Version files are named base-timestamp.suffix inside riwayat beside the package. The
        // timestamp orders them, so the file with the earliest day is the oldest.
        const QString kept = package.absolutePath() + "/riwayat/" + package.completeBaseName();
        EXPECT_TRUE(QDir().mkpath(package.absolutePath() + "/riwayat"));
        const QString oldest = kept + "-20261201-080000." + package.suffix();
        EXPECT_TRUE(test::makeDossierPackage(
            oldest, {test::lecturerIdentity(),
                     {{"a", "KINERJA BIDANG PENELITIAN"}, {"no", "1"}, {"tahun", "2016/2017"}}}));
        // Days 2 up to kMaxVersions-1 add kMaxVersions-2 copies; with the oldest that makes
        // kMaxVersions-1 versions. With a limit of 10, the oldest plus days 2 to 9 make 9, so
        // keeping one more version reaches the limit.
        for (int day = 2; day < dossier::kMaxVersions; ++day)
            EXPECT_TRUE(QFile::copy(h.packagePath(),
                                    kept +
                                        QStringLiteral("-202612%1-080000.")
                                            .arg(day, 2, 10, QLatin1Char('0')) +
                                        package.suffix()));
        return oldest;
    }

    // Owns the temp folder, the scripted dialogs, the windows and the program root that every test
    // here uses.
    AppHarness h;
};

TEST_F(SettingsWindowTest, ClearAsksAndKeepsTheIdentityRecord) {
    loginAndOpenSettings("BUDI", "RAHASIA");
    // Declined: only the warning question is shown, and all four rows stay.
    h.dialogs.answerNext(false);
    h.click("clearButton");
    EXPECT_EQ(h.dialogs.takeQuestions(),
              (QList<Shown>{{"Peringatan", "Yakin akan malakukan clear data?", Icon::Warning}}));
    EXPECT_EQ(countRows(h.root->session().database(), "1"), 4);

    h.dialogs.answerNext(true);
    h.click("clearButton");
    h.dialogs.takeQuestions();
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data berhasil dihapus"});
    store::Database& db = h.root->session().database();
    // Four rows become three. The identity row stays and the two assessor rows are asesor1 and
    // asesor2, so DR. SITI's account is replaced.
    EXPECT_EQ(countRows(db, "1"), 3);
    EXPECT_EQ(countRows(db, "user = 'BUDI' AND a = 'IDENTITAS DOSEN'"), 1);
    EXPECT_EQ(countRows(db, "user IN ('asesor1', 'asesor2')"), 2);
}

TEST_F(SettingsWindowTest, AssessorMayNeitherClearNorChangeTheInstitution) {
    loginAndOpenSettings("DR. SITI", "60947");
    // For an assessor, both buttons refuse with the same message. The streamed button name tells
    // which one failed.
    for (const char* button : {"clearButton", "changeInstitutionButton"}) {
        h.click(button);
        EXPECT_EQ(h.dialogs.takeTexts(),
                  QStringList{"Hanya dosen pemilik data yang dapat melakukan proses ini"})
            << button;
    }
    // Neither refused click changed a row or left the menu layout.
    EXPECT_EQ(countRows(h.root->session().database(), "1"), 4);
    EXPECT_EQ(h.main().currentLayout(), MainWindow::Layout::Menu);
}

TEST_F(SettingsWindowTest, PasswordChangeChecksTheOldPassword) {
    loginAndOpenSettings("BUDI", "RAHASIA");
    const Shown wrong{"Peringatan", "Cek kembali data yang anda masukkan", Icon::Warning};
    h.type("oldPassword", "salah");
    h.type("newPassword", "baru");
    h.click("changePasswordButton");
    EXPECT_EQ(h.dialogs.takeMessages(), QList<Shown>{wrong});
    // The correct old password typed in lower case, with an empty new one, gives the same warning.
    // So an empty new password is refused, not just a wrong old one.
    h.setText("oldPassword", "rahasia");
    h.setText("newPassword", "");
    h.click("changePasswordButton");
    EXPECT_EQ(h.dialogs.takeMessages(), QList<Shown>{wrong});

    // Typed as a user does: Enter in the old password goes on to the new one, and there changes
    // the password.
    auto* oldField = h.find<QLineEdit>("oldPassword");
    auto* newField = h.find<QLineEdit>("newPassword");
    h.setText("oldPassword", "");
    oldField->setFocus();
    // Real key events, unlike setText, run the Return handlers. Return in the old field moves
    // focus to the new field, and Return there submits.
    QTest::keyClicks(oldField, "rahasia");
    QTest::keyClick(oldField, Qt::Key_Return);
    ASSERT_EQ(newField->window()->focusWidget(), newField);
    QTest::keyClicks(newField, "baru");
    QTest::keyClick(newField, Qt::Key_Return);
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Password berhasil diubah"});
    EXPECT_TRUE(h.text("oldPassword").isEmpty());
    // The new password was typed in lower case and verifies against its upper-case form. The old
    // field is cleared after success.
    EXPECT_TRUE(dossier::verifyPassword(
        valueOf(h.root->session().database(), "passdb", "user = 'BUDI'"), "BARU"));
}

TEST_F(SettingsWindowTest, ExportWritesThePackageNameIntoTheChosenFolder) {
    loginAndOpenSettings("BUDI", "RAHASIA");
    ASSERT_TRUE(QDir().mkpath(h.tmp.path("usb")));
    // The save dialog returns a name the user typed, but only its folder is used. Both the
    // proposed name and the written file take the package's own name.
    h.dialogs.saveNext(h.tmp.path("usb/another-name.zip"));
    h.click("exportButton");
    EXPECT_EQ(h.dialogs.lastProposedName(), "dosen.ext");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Ekspor database berhasil"});
    EXPECT_EQ(QDir(h.tmp.path("usb")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"dosen.ext"});
    EXPECT_TRUE(dossier::inspectPackage(h.tmp.path("usb/dosen.ext")).ok());
    // Exported again: the package it replaces is kept beside it.
    const QByteArray exported = readFile(h.tmp.path("usb/dosen.ext"));
    // Exporting onto an existing package first keeps the old file as a version beside it. So
    // exactly one kept version holds the previous export's bytes.
    h.dialogs.saveNext(h.tmp.path("usb/dosen.ext"));
    h.click("exportButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Ekspor database berhasil"});
    const QList<dossier::KeptVersion> kept =
        dossier::PackageVersions(h.tmp.path("usb/dosen.ext")).list();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readFile(kept[0].path), exported);

    // A folder that does not exist makes the write fail. The message detail names the path, and
    // the session database still answers queries afterwards.
    h.dialogs.saveNext(h.tmp.path("missing-folder/x.ext"));
    h.click("exportButton");
    const QList<Shown> shown = h.dialogs.takeMessages();
    ASSERT_EQ(shown.size(), 1);
    // shown[0].detail is copied into the expected value, so this equality checks only caption,
    // text and icon. The detail is checked on the next line.
    EXPECT_EQ(shown[0], (Shown{"Kesalahan", "penyimpanan gagal, silahkan ulangi", Icon::Error,
                               shown[0].detail}));
    EXPECT_TRUE(shown[0].detail.contains("missing-folder")) << "what failed is said";
    EXPECT_EQ(valueOf(h.root->session().database(), "user", "a = 'IDENTITAS DOSEN'"), "BUDI")
        << "the program goes on with the working database";

    // Leftover messages are drained so that nothing carries over.
    h.dialogs.saveNext(QString()); // cancelled
    h.click("exportButton");
    EXPECT_TRUE(h.dialogs.takeTexts().isEmpty());
    h.dialogs.takeMessages();
}

TEST_F(SettingsWindowTest, ImportChecksTheFileAndEndsTheProgram) {
    loginAndOpenSettings("BUDI", "RAHASIA");
    const QByteArray current = readFile(h.packagePath());
    h.dialogs.openNext(QString()); // cancelled: nothing
    h.click("importButton");
    EXPECT_TRUE(h.dialogs.takeMessages().isEmpty());

    // Choosing the package itself is refused with a single message, and a file that is not a
    // package gets an error caption.
    h.dialogs.openNext(h.packagePath());
    h.click("importButton");
    EXPECT_EQ(h.dialogs.takeMessages().size(), 1);
    ASSERT_TRUE(writeFile(h.tmp.path("bad.ext"), "rubbish"));
    h.dialogs.openNext(h.tmp.path("bad.ext"));
    h.click("importButton");
    EXPECT_EQ(h.dialogs.takeMessages().value(0).caption, "Kesalahan");
    // Neither refusal changed the package or ended the program.
    EXPECT_EQ(readFile(h.packagePath()), current);
    EXPECT_FALSE(h.root->hasEnded());

    ASSERT_TRUE(test::makeDossierPackage(h.tmp.path("backup.ext"), {{{"user", "CADANGAN"}}}));
    h.dialogs.openNext(h.tmp.path("backup.ext"));
    h.click("importButton");
    // A good import replaces the package byte for byte, hides settings and ends the program. After
    // a restart the login list shows the imported user.
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Impor database berhasil, program akan ditutup"});
    EXPECT_TRUE(h.root->hasEnded());
    EXPECT_FALSE(h.window<app::SettingsWindow>().isVisible());
    EXPECT_EQ(readFile(h.packagePath()), readFile(h.tmp.path("backup.ext")));

    h.restart();
    EXPECT_EQ(h.text("userList"), "CADANGAN");
}

TEST_F(SettingsWindowTest, InstitutionChangeShowsTheStoredValuesAndRoleCaptions) {
    // Gives the identity row a stored logo before login, so the later save can keep it without a
    // new logo being chosen.
    store::Statement logo(h.root->session().database(),
                          "UPDATE xy SET logo = :logo WHERE user = 'BUDI'");
    ASSERT_TRUE(logo.bindBlob("logo", test::jpegBytes()).run());
    loginAndOpenSettings("BUDI", "RAHASIA");
    h.click("changeInstitutionButton");
    EXPECT_FALSE(h.window<app::SettingsWindow>().isVisible());
    ASSERT_EQ(h.main().currentLayout(), MainWindow::Layout::Institution);
    EXPECT_EQ(h.text("institutionType"), "POLITEKNIK");
    EXPECT_EQ(h.text("institutionName"), "POLITEKNIK CONTOH");
    // Each caption is "Nama " followed by a stored role field: caption 1 from a1, caption 2 from
    // a3, caption 3 from a2.
    EXPECT_EQ(h.find<QLabel>("institutionCaption1")->text(), "Nama Direktur");
    EXPECT_EQ(h.find<QLabel>("institutionCaption2")->text(), "Nama PRODI");
    EXPECT_EQ(h.find<QLabel>("institutionCaption3")->text(), "Nama Ketua Prodi");

    // A typed type that is not the selected entry falls back to UNIVERSITAS on leaving.
    h.setText("institutionType", "AKADEMI");
    // Moving focus away runs the check: free text that is not a list entry resets to UNIVERSITAS.
    h.moveFocus("institutionType", "institutionName");
    EXPECT_EQ(h.text("institutionType"), "UNIVERSITAS");

    // Choosing SEKOLAH TINGGI from the list changes captions and roles; the stored logo counts.
    auto* type = h.find<QComboBox>("institutionType");
    // In Qt, activated is emitted only on user interaction, not by setCurrentIndex. So it is
    // emitted here by hand to run the handler that changes the captions and roles.
    type->setCurrentIndex(2);
    emit type->activated(2);
    EXPECT_EQ(h.find<QLabel>("institutionCaption1")->text(), "Nama Ketua");
    h.setText("institutionName", "sekolah tinggi baru");
    // The name is saved in upper case, a1 becomes Ketua while a3 stays PRODI, and length(logo) >
    // 100 shows that the logo stored earlier survived the save. The main window then returns to
    // the menu.
    h.click("saveInstitutionButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data berhasil tersimpan"});
    store::Database& db = h.root->session().database();
    EXPECT_EQ(countRows(db,
                        "pt = 'SEKOLAH TINGGI BARU' AND jpt = 'SEKOLAH TINGGI' AND a1 = 'Ketua' "
                        "AND a3 = 'PRODI' AND length(logo) > 100"),
              1);
    EXPECT_EQ(h.main().currentLayout(), MainWindow::Layout::Menu);
}

TEST_F(SettingsWindowTest, FailedClearAndPasswordChangeAreSaid) {
    loginAndOpenSettings("BUDI", "RAHASIA");
    store::Database& db = h.root->session().database();
    // With the disk full, both the clear and the password change fail, and each says so in its own
    // message.
    ASSERT_TRUE(test::fillTheDisk(db));
    h.dialogs.answerNext(true);
    h.click("clearButton");
    h.dialogs.takeQuestions();
    h.type("oldPassword", "rahasia");
    h.type("newPassword", "baru");
    h.click("changePasswordButton");
    const QList<Shown> shown = h.dialogs.takeMessages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, "Clear data gagal, silahkan coba lagi");
    EXPECT_EQ(shown[0].detail, "database or disk is full");
    EXPECT_EQ(shown[1].text, "Password gagal diubah, silahkan coba lagi");
    // All four rows remain, so the clear's deletes and inserts take effect together or not at all.
    // The old password still verifies.
    EXPECT_EQ(countRows(db, "1"), 4) << "nothing of the clear was applied";
    EXPECT_TRUE(dossier::verifyPassword(valueOf(db, "passdb", "user = 'BUDI'"), "RAHASIA"));
}

// The administrator reaches the version window before anybody has logged in: the text goes into
// the register of the dossier that is then written into the package.
TEST_F(SettingsWindowTest, AdministratorsVersionTextLandsInThePackage) {
    // The admin login from the login screen, before any lecturer has logged in, leads to the
    // assessor input window. Its version button opens the version window.
    h.setText("userList", "admin");
    h.setText("password", "392614");
    h.click("adminLoginButton");
    ASSERT_TRUE(h.window<assessors::AssessorInputWindow>().isVisible());
    h.click("versionButton");
    ASSERT_TRUE(h.window<app::VersionWindow>().isVisible());
    // The fixture's register version is shown first.
    EXPECT_EQ(h.text("versionText"), "V-UJI");
    h.setText("versionText", "VERSI 12 DESEMBER 2026");
    h.click("saveVersionButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data Sudah Disimpan"});
    EXPECT_FALSE(h.window<app::VersionWindow>().isVisible());
    // Saving writes the register into the package at once, as a fresh unpack shows, and the text
    // is not cut short.
    EXPECT_EQ(packagedVersion(), "VERSI 12 DESEMBER 2026") << "longer than ten characters, kept";

    // The lecturer who logs in next sees it in the header.
    h.click("backButton");
    h.restart();
    h.login("BUDI", "RAHASIA");
    // After a restart and a lecturer login, the header shows the saved text followed by one space.
    EXPECT_EQ(h.find<QLabel>("headerVersion")->text(), "VERSI 12 DESEMBER 2026 ");
}

TEST_F(SettingsWindowTest, VersionSaveUpdatesTheRegisterAndWritesThePackage) {
    h.login("BUDI", "RAHASIA"); // points the register connection at the dossier
    h.window<app::VersionWindow>().open();
    EXPECT_EQ(h.text("versionText"), "V-UJI");
    h.setText("versionText", "V-2026");
    QTest::keyClick(h.find<QLineEdit>("versionText"), Qt::Key_Return); // Enter saves
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data Sudah Disimpan"});
    EXPECT_FALSE(h.window<app::VersionWindow>().isVisible());
    // The new text reaches the package, not only the working database.
    EXPECT_EQ(packagedVersion(), "V-2026");
}

} // namespace

namespace {


// Lists kept versions in the order PackageVersions gives, newest first. Each version is shown by
// its mark, or by "(save)" when it has none, as with the one kept on leaving through menuButton11.
QStringList versionMarks(const QString& package) {
    QStringList marks;
    for (const dossier::KeptVersion& v : dossier::PackageVersions(package).list())
        marks << (v.mark.isEmpty() ? QStringLiteral("(save)") : v.mark);
    return marks;
}

// What the user may do by mistake can be taken back: Clear Data and an import keep the dossier as
// it was, "Keluar" keeps the package it replaces, and "Riwayat Dossier" puts one back.
TEST_F(SettingsWindowTest, VersionsAreKeptAndOneIsRestoredThroughTheWindow) {
    loginAndOpenSettings("BUDI", "RAHASIA");
    const QByteArray started = readFile(h.packagePath());
    h.dialogs.answerNext(true);
    h.click("clearButton");
    h.dialogs.takeQuestions();
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data berhasil dihapus"});
    // The clear kept exactly one version, marked sebelum-clear, before it changed anything.
    EXPECT_EQ(versionMarks(h.packagePath()), QStringList{"sebelum-clear"});
    // The version holds the dossier before the clear: four rows.
    const QString beforeClear = dossier::PackageVersions(h.packagePath()).list().value(0).path;
    {
        QTemporaryDir scratch;
        ASSERT_TRUE(dossier::unpackDatabase(beforeClear, scratch.filePath("ds.dat")));
        store::Database db(scratch.filePath("ds.dat"));
        EXPECT_EQ(countRows(db, "1"), 4);
    }

    // Restored through the window: the question names the version; the dossier as it is now is
    // kept first, and the program is back at the login with the dossier of the version.
    h.click("versionsButton");
    auto& versions = h.window<app::VersionsWindow>();
    ASSERT_TRUE(versions.isVisible());
    auto* list = h.find<QTreeWidget>("versionList");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // Column 3 gives the reason in words. Column 2 describes the dossier: a name not yet filled
    // in, one activity, then year and semester.
    EXPECT_EQ(list->topLevelItem(0)->text(3), "sebelum clear data");
    EXPECT_TRUE(list->topLevelItem(0)->text(2).startsWith(
        "(nama belum diisi), 1 kegiatan, 2016/2017 Genap"))
        << list->topLevelItem(0)->text(2).toStdString();
    h.dialogs.answerNext(true);
    h.click("restoreVersionButton");
    const QList<Shown> asked = h.dialogs.takeQuestions();
    ASSERT_EQ(asked.size(), 1);
    // The confirmation question names the version file being restored.
    EXPECT_TRUE(asked[0].text.contains(QFileInfo(beforeClear).fileName()));
    EXPECT_EQ(h.dialogs.takeTexts(),
              QStringList{"Dossier berhasil dipulihkan, silahkan login kembali"});
    EXPECT_EQ(readFile(h.packagePath()), readFile(beforeClear));
    // The restore first kept the current dossier as sebelum-pulih, now the newest version, then
    // put the chosen version in place. It closed the window and returned to the login, with the
    // working database reloaded at four rows.
    EXPECT_EQ(versionMarks(h.packagePath()), (QStringList{"sebelum-pulih", "sebelum-clear"}));
    EXPECT_FALSE(versions.isVisible());
    EXPECT_EQ(h.main().currentLayout(), MainWindow::Layout::Login);
    EXPECT_EQ(countRows(h.root->session().database(), "1"), 4) << "the working dossier too";

    // "Keluar" keeps the package it replaces.
    h.login("BUDI", "RAHASIA");
    const QByteArray restored = readFile(h.packagePath());
    // menuButton11 ends the program and keeps the package it replaces as an unmarked version. That
    // version is now the newest and holds the restored package's bytes.
    h.click("menuButton11");
    ASSERT_TRUE(h.root->hasEnded());
    EXPECT_EQ(versionMarks(h.packagePath()), (QStringList{"(save)", "sebelum-pulih", "sebelum-clear"}));
    EXPECT_EQ(readFile(dossier::PackageVersions(h.packagePath()).list().value(0).path), restored);
    EXPECT_NE(started, QByteArray());
}

// Keeping the dossier before a restore takes the versions past their limits, and the oldest go:
// never the one being restored, which is then put in place and stays among the versions.
TEST_F(SettingsWindowTest, TheOldestVersionIsRestoredThoughKeepingTheDossierMakesTooMany) {
    loginAndOpenSettings("BUDI", "RAHASIA");
    // Leaves kMaxVersions-1 versions; the oldest holds a research activity that the package lacks.
    const QString oldest = fillVersionsUpToAnOldestOfItsOwn();
    const QByteArray wanted = readFile(oldest);
    h.click("versionsButton");
    auto* list = h.find<QTreeWidget>("versionList");
    ASSERT_EQ(list->topLevelItemCount(), dossier::kMaxVersions - 1);
    // The list is newest first, so its last item is the oldest version.
    list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
    h.dialogs.answerNext(true);
    h.click("restoreVersionButton");
    EXPECT_TRUE(h.dialogs.takeQuestions().value(0).text.contains(QFileInfo(oldest).fileName()));
    EXPECT_EQ(h.dialogs.takeTexts(),
              QStringList{"Dossier berhasil dipulihkan, silahkan login kembali"});
    EXPECT_TRUE(readFile(h.packagePath()) == wanted) << "the package is the oldest version";
    // Keeping the current dossier reaches the limit and rotation deletes old versions. The
    // restored oldest file still exists, and its content is now the package.
    EXPECT_TRUE(QFileInfo::exists(oldest));
    const QStringList marks = versionMarks(h.packagePath());
    EXPECT_EQ(marks.value(0), "sebelum-pulih");
    EXPECT_LT(marks.size(), dossier::kMaxVersions) << "the others were rotated as ever";
    // The working database was reopened on the restored dossier, so it now has that dossier's
    // research row.
    EXPECT_EQ(countRows(h.root->session().database(), "a = 'KINERJA BIDANG PENELITIAN'"), 1);
}

// The same for a version chosen by "Impor Data" from the versions' folder.
TEST_F(SettingsWindowTest, TheOldestVersionIsImportedThoughKeepingTheDossierMakesTooMany) {
    loginAndOpenSettings("BUDI", "RAHASIA");
    const QString oldest = fillVersionsUpToAnOldestOfItsOwn();
    const QByteArray wanted = readFile(oldest);
    // Importing a file taken from the versions folder itself: sebelum-impor is kept first, and
    // rotation spares the chosen file.
    h.dialogs.openNext(oldest);
    h.click("importButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Impor database berhasil, program akan ditutup"});
    EXPECT_TRUE(readFile(h.packagePath()) == wanted) << "the package is the oldest version";
    EXPECT_TRUE(QFileInfo::exists(oldest));
    const QStringList marks = versionMarks(h.packagePath());
    EXPECT_EQ(marks.value(0), "sebelum-impor");
    EXPECT_LT(marks.size(), dossier::kMaxVersions) << "the others were rotated as ever";
}

// Each kept version says why it was kept, in words, newest first.
TEST_F(SettingsWindowTest, TheVersionsListSaysWhyEachWasKept) {
    loginAndOpenSettings("BUDI", "RAHASIA");
    const QFileInfo package(h.packagePath());
    const QString kept = package.absolutePath() + "/riwayat/" + package.completeBaseName();
    ASSERT_TRUE(QDir().mkpath(package.absolutePath() + "/riwayat"));
    // Four copies of the package with later and later timestamps; three of them carry a reason
    // mark after the timestamp.
    for (const char* tail : {"-20261210-080000", "-20261211-080000-sebelum-clear",
                             "-20261212-080000-sebelum-impor", "-20261213-080000-sebelum-pulih"})
        ASSERT_TRUE(QFile::copy(h.packagePath(), kept + tail + "." + package.suffix()));
    h.click("versionsButton");
    auto* list = h.find<QTreeWidget>("versionList");
    QStringList why;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        why << list->topLevelItem(i)->text(3);
    // Newest first: each mark becomes its phrase, and the unmarked file reads disimpan.
    EXPECT_EQ(why, (QStringList{"sebelum dipulihkan", "sebelum impor", "sebelum clear data",
                                "disimpan"}));
}

// A version that is no longer a package (damaged on the disk) is listed as unreadable and never
// takes the package's place: nothing is replaced, kept or reopened.
TEST_F(SettingsWindowTest, AVersionThatHoldsNoDossierIsNotRestored) {
    loginAndOpenSettings("BUDI", "RAHASIA");
    const QFileInfo package(h.packagePath());
    ASSERT_TRUE(QDir().mkpath(package.absolutePath() + "/riwayat"));
    // A plain text file, named like a version, placed in the versions folder.
    ASSERT_TRUE(writeFile(package.absolutePath() + "/riwayat/" + package.completeBaseName() +
                              "-20261213-110000." + package.suffix(),
                          "no package"));
    const QByteArray before = readFile(h.packagePath());
    h.click("versionsButton");
    auto& versions = h.window<app::VersionsWindow>();
    auto* list = h.find<QTreeWidget>("versionList");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // Column 2 starts with the unreadable prefix, followed by what went wrong.
    EXPECT_TRUE(list->topLevelItem(0)->text(2).startsWith("tidak terbaca: "))
        << list->topLevelItem(0)->text(2).toStdString();
    h.dialogs.answerNext(true);
    h.click("restoreVersionButton");
    // The question is still asked, and the failure shows only on restoring. No version is kept,
    // and nothing is replaced or reopened.
    EXPECT_EQ(h.dialogs.takeQuestions().size(), 1);
    const QList<Shown> said = h.dialogs.takeMessages();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].text, "Pemulihan gagal, dossier tidak diubah");
    EXPECT_FALSE(said[0].detail.isEmpty());
    EXPECT_EQ(readFile(h.packagePath()), before);
    EXPECT_EQ(versionMarks(h.packagePath()), QStringList{"(save)"}) << "no version kept for it";
    // The versions window stays open, and the main window stays on the menu.
    EXPECT_TRUE(versions.isVisible());
    EXPECT_EQ(h.main().currentLayout(), MainWindow::Layout::Menu);
}

TEST_F(SettingsWindowTest, AnImportKeepsTheDossierItReplaces) {
    loginAndOpenSettings("BUDI", "RAHASIA");
    // A package holding only another user's row.
    ASSERT_TRUE(test::makeDossierPackage(h.tmp.path("backup.ext"), {{{"user", "CADANGAN"}}}));
    h.dialogs.openNext(h.tmp.path("backup.ext"));
    h.click("importButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Impor database berhasil, program akan ditutup"});
    // The import kept exactly one version, marked sebelum-impor, and it still holds BUDI's row
    // from before the import.
    EXPECT_EQ(versionMarks(h.packagePath()), QStringList{"sebelum-impor"});
    QTemporaryDir scratch;
    ASSERT_TRUE(dossier::unpackDatabase(dossier::PackageVersions(h.packagePath()).list()[0].path,
                                        scratch.filePath("ds.dat")));
    store::Database db(scratch.filePath("ds.dat"));
    EXPECT_EQ(countRows(db, "user = 'BUDI'"), 1);
}

} // namespace
