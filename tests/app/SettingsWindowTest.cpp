#include "app/Passwords.h"
#include "store/Statement.h"
#include "support/AppHarness.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <gtest/gtest.h>

using namespace bkd;
using app::MainWindow;
using test::AppHarness;
using test::countRows;
using test::readFile;
using test::valueOf;
using test::writeFile;
using Shown = test::ScriptedDialogs::Shown;
using Icon = app::Dialogs::Icon;

namespace {

class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::makeDossierPackage(
            h.packagePath(),
            {{{"user", "BUDI"},
              {"passdb", app::hashPassword("RAHASIA")},
              {"a", "IDENTITAS DOSEN"},
              {"jpt", "POLITEKNIK"},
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
              {"b1", "1"}},
             {{"user", "DR. SITI"}, {"passdb", app::hashPassword("60947")}, {"a", "1"}},
             {{"user", "asesor2"}, {"passdb", app::hashPassword("60947")}, {"a", "2"}},
             {{"a", "KINERJA BIDANG PENDIDIKAN"}, {"no", "1"}, {"tahun", "2016/2017"}}}));
        ASSERT_TRUE(writeFile(h.tmp.path("logo.jpg"), test::jpegBytes()));
        h.start();
    }

    void loginAndOpenSettings(const QString& name, const QString& password) {
        h.login(name, password);
        ASSERT_EQ(h.main().currentLayout(), MainWindow::Layout::Menu);
        h.click("menuButton10");
        ASSERT_TRUE(h.root->settingsWindow().isVisible());
    }

    AppHarness h;
};

TEST_F(SettingsWindowTest, ClearAsksAndKeepsTheIdentityRecord) {
    loginAndOpenSettings("BUDI", "RAHASIA");
    h.dialogs.answerNext(false);
    h.click("clearButton");
    EXPECT_EQ(h.dialogs.takeQuestions(),
              (QList<Shown>{{"Peringatan", "Yakin akan malakukan clear data?", Icon::Warning}}));
    EXPECT_EQ(countRows(h.root->dossier(), "1"), 4);

    h.dialogs.answerNext(true);
    h.click("clearButton");
    h.dialogs.takeQuestions();
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data berhasil dihapus"});
    store::Database& db = h.root->dossier();
    EXPECT_EQ(countRows(db, "1"), 3);
    EXPECT_EQ(countRows(db, "user = 'BUDI' AND a = 'IDENTITAS DOSEN'"), 1);
    EXPECT_EQ(countRows(db, "user IN ('asesor1', 'asesor2')"), 2);
}

TEST_F(SettingsWindowTest, AssessorMayNeitherClearNorChangeTheInstitution) {
    loginAndOpenSettings("DR. SITI", "60947");
    for (const char* button : {"clearButton", "changeInstitutionButton"}) {
        h.click(button);
        EXPECT_EQ(h.dialogs.takeTexts(),
                  QStringList{"Hanya dosen pemilik data yang dapat melakukan proses ini"})
            << button;
    }
    EXPECT_EQ(countRows(h.root->dossier(), "1"), 4);
    EXPECT_EQ(h.main().currentLayout(), MainWindow::Layout::Menu);
}

TEST_F(SettingsWindowTest, PasswordChangeChecksTheOldPassword) {
    loginAndOpenSettings("BUDI", "RAHASIA");
    const Shown wrong{"Peringatan", "Cek kembali data yang anda masukkan", Icon::Warning};
    h.type("oldPassword", "salah");
    h.type("newPassword", "baru");
    h.click("changePasswordButton");
    EXPECT_EQ(h.dialogs.takeMessages(), QList<Shown>{wrong});
    h.setText("oldPassword", "rahasia");
    h.setText("newPassword", "");
    h.click("changePasswordButton");
    EXPECT_EQ(h.dialogs.takeMessages(), QList<Shown>{wrong});

    h.setText("newPassword", "baru");
    h.click("changePasswordButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Password berhasil diubah"});
    EXPECT_TRUE(h.text("oldPassword").isEmpty());
    EXPECT_TRUE(h.root->context().currentPassword == "BARU");
    EXPECT_TRUE(app::verifyPassword(valueOf(h.root->dossier(), "passdb", "user = 'BUDI'"), "BARU"));
}

TEST_F(SettingsWindowTest, ExportWritesThePackageNameIntoTheChosenFolder) {
    loginAndOpenSettings("BUDI", "RAHASIA");
    ASSERT_TRUE(QDir().mkpath(h.tmp.path("usb")));
    h.dialogs.saveNext(h.tmp.path("usb/another-name.zip"));
    h.click("exportButton");
    EXPECT_EQ(h.dialogs.lastProposedName(), "dosen.ext");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Ekspor database berhasil"});
    EXPECT_EQ(QDir(h.tmp.path("usb")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"dosen.ext"});
    EXPECT_TRUE(app::inspectPackage(h.tmp.path("usb/dosen.ext")).ok);

    h.dialogs.saveNext(h.tmp.path("missing-folder/x.ext"));
    h.click("exportButton");
    EXPECT_EQ(h.dialogs.takeMessages(),
              (QList<Shown>{{"Kesalahan", "penyimpanan gagal, silahkan ulangi", Icon::Error}}));
    EXPECT_EQ(valueOf(h.root->dossier(), "user", "a = 'IDENTITAS DOSEN'"), "BUDI")
        << "the program goes on with the working database";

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

    h.dialogs.openNext(h.packagePath());
    h.click("importButton");
    EXPECT_EQ(h.dialogs.takeMessages().size(), 1);
    ASSERT_TRUE(writeFile(h.tmp.path("bad.ext"), "rubbish"));
    h.dialogs.openNext(h.tmp.path("bad.ext"));
    h.click("importButton");
    EXPECT_EQ(h.dialogs.takeMessages().value(0).caption, "Kesalahan");
    EXPECT_EQ(readFile(h.packagePath()), current);
    EXPECT_FALSE(h.root->hasEnded());

    ASSERT_TRUE(test::makeDossierPackage(h.tmp.path("backup.ext"), {{{"user", "CADANGAN"}}}));
    h.dialogs.openNext(h.tmp.path("backup.ext"));
    h.click("importButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Impor database berhasil, program akan ditutup"});
    EXPECT_TRUE(h.root->hasEnded());
    EXPECT_FALSE(h.root->settingsWindow().isVisible());
    EXPECT_EQ(readFile(h.packagePath()), readFile(h.tmp.path("backup.ext")));

    h.restart();
    EXPECT_EQ(h.text("userList"), "CADANGAN");
}

TEST_F(SettingsWindowTest, InstitutionChangeShowsTheStoredValuesAndRoleCaptions) {
    store::Statement logo(h.root->dossier(), "UPDATE xy SET logo = :logo WHERE user = 'BUDI'");
    ASSERT_TRUE(logo.bindBlob("logo", test::jpegBytes()).exec());
    loginAndOpenSettings("BUDI", "RAHASIA");
    h.click("changeInstitutionButton");
    EXPECT_FALSE(h.root->settingsWindow().isVisible());
    ASSERT_EQ(h.main().currentLayout(), MainWindow::Layout::Institution);
    EXPECT_EQ(h.text("institutionType"), "POLITEKNIK");
    EXPECT_EQ(h.text("institutionName"), "POLITEKNIK CONTOH");
    EXPECT_EQ(h.find<QLabel>("institutionCaption1")->text(), "Nama Direktur");
    EXPECT_EQ(h.find<QLabel>("institutionCaption2")->text(), "Nama PRODI");
    EXPECT_EQ(h.find<QLabel>("institutionCaption3")->text(), "Nama Ketua Prodi");

    // A typed type that is not the selected entry falls back to UNIVERSITAS on leaving.
    h.setText("institutionType", "AKADEMI");
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(h.find<QComboBox>("institutionType")->lineEdit(), &leave);
    EXPECT_EQ(h.text("institutionType"), "UNIVERSITAS");

    // Choosing SEKOLAH TINGGI from the list changes captions and roles; the stored logo counts.
    auto* type = h.find<QComboBox>("institutionType");
    type->setCurrentIndex(2);
    emit type->activated(2);
    EXPECT_EQ(h.find<QLabel>("institutionCaption1")->text(), "Nama Ketua");
    h.setText("institutionName", "sekolah tinggi baru");
    h.click("saveInstitutionButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data berhasil tersimpan"});
    store::Database& db = h.root->dossier();
    EXPECT_EQ(countRows(db,
                        "pt = 'SEKOLAH TINGGI BARU' AND jpt = 'SEKOLAH TINGGI' AND a1 = 'Ketua' "
                        "AND a3 = 'PRODI' AND length(logo) > 100"),
              1);
    EXPECT_EQ(h.main().currentLayout(), MainWindow::Layout::Menu);
}

TEST_F(SettingsWindowTest, VersionSaveUpdatesTheRegisterAndWritesThePackage) {
    h.login("BUDI", "RAHASIA"); // points the register connection at the dossier
    h.root->versionWindow().open();
    EXPECT_EQ(h.text("versionText"), "V-UJI");
    h.setText("versionText", "V-2026");
    h.click("saveVersionButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data Sudah Disimpan"});
    EXPECT_FALSE(h.root->versionWindow().isVisible());
    QTemporaryDir scratch;
    ASSERT_TRUE(app::unpackDatabase(h.packagePath(), scratch.filePath("ds.dat")).ok);
    store::Database packed(scratch.filePath("ds.dat"));
    store::Statement st(packed, "SELECT h FROM cek WHERE i NOT NULL");
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.text("h"), "V-2026");
}

} // namespace
