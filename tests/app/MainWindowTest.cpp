/*
 * Drives the whole application through AppHarness. Each test builds a package (blank, a ready
 * dossier, or a crafted or damaged file), starts the program on a temporary workspace, then
 * clicks, types and presses keys on widgets found by object name. It then checks layouts, window
 * visibility, files in the workspace and rows in the working database. Dialogs never block:
 * h.dialogs records every message, text and question, answers those queued with answerNext or
 * openNext, and each take call drains what was recorded so a check sees only what the last step
 * showed. h.root->session().database() is the working copy the running program has open, so a test
 * can write to it directly, and h.root.reset() ends a run with no exit handling, standing for a
 * crash. The final namespace checks only window geometry.
 */
#include "app/ConclusionChooser.h"
#include "app/PackageChooser.h"
#include "app/SettingsWindow.h"
#include "dossier/DossierFiles.h"
#include "dossier/Package.h"
#include "dossier/Passwords.h"
#include "dossier/RunLock.h"
#include "evaluation/ConclusionForm.h"
#include "reports/PrintForm.h"
#include "reports/ReportPreview.h"
#include "store/Statement.h"
#include "support/AppHarness.h"
#include "ui/Widgets.h"
#include "workload/WorkloadEditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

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

// Each test owns one harness, and with it the temporary workspace, the scripted dialogs and the
// running program.
class MainWindowTest : public ::testing::Test {
protected:
    AppHarness h;

    // h.window returns the single window of that type, so this reports whether the package chooser
    // is on screen at the moment.
    bool chooserShown() { return h.window<app::PackageChooser>().isVisible(); }

    // A dossier with a lecturer, the institution and (optionally) a complete identity.
    void makeReadyDossier(bool identityComplete, const QString& position = "Lektor") {
        // The identity row gets the institution, the full name, the position and the period. An
        // empty id stands for an incomplete identity, which MenuEntriesNeedACompleteIdentity
        // relies on. The position lands in no, which decides access to the special obligations.
        test::Row identity = test::lecturerIdentity({{"pt", "UNIVERSITAS CONTOH"},
                                                     {"aj", "DR. BUDI, M.T."},
                                                     {"no", position},
                                                     {"x", "2016/2017"},
                                                     {"y", "Ganjil"},
                                                     {"id", identityComplete ? "0011223344" : ""},
                                                     {"b1", "1"}});
        // The two assessor rows differ only in a, 1 or 2. AssessorSeesTheReducedMenu expects the
        // one with a = '2' to be left out of the login list, and LoginIsRefusedForWrongCredentials
        // expects it to be refused.
        ASSERT_TRUE(test::makeDossierPackage(
            h.packagePath(),
            {identity,
             {{"user", "DR. SITI"}, {"passdb", dossier::hashPassword("60947")}, {"a", "1"}},
             {{"user", "asesor2"}, {"passdb", dossier::hashPassword("60947")}, {"a", "2"}}}));
    }
};

TEST_F(MainWindowTest, NewLecturerRegistersEntersInstitutionAndFindsItAfterRestart) {
    // A blank package has no account row, so the login panel offers registration rather than
    // login.
    ASSERT_TRUE(dossier::createBlankPackage(h.packagePath()).ok());
    h.start();
    EXPECT_EQ(h.main().currentLayout(), MainWindow::Layout::Login);
    // Each layout has its own window size: 400x200 for login here, 450x420 for the institution and
    // 820x550 for the menu further on.
    EXPECT_EQ(h.main().size(), QSize(400, 200));
    EXPECT_TRUE(h.visible("registerButton"));
    EXPECT_FALSE(h.visible("loginButton"));
    EXPECT_FALSE(h.visible("notFoundNotice"));
    EXPECT_TRUE(h.text("userList").isEmpty());
    EXPECT_EQ(h.main().focusWidget(), h.find<QComboBox>("userList"))
        << "a blank dossier asks for a name first";

    EXPECT_TRUE(h.visible("registerHint")) << "a blank dossier says what Simpan does";
    h.type("userList", "BUDI");
    h.type("password", "rahasia");
    // Letters are upper-cased as they are typed, so the password stored at registration is the
    // capitalised one. The restart below logs in with that form.
    EXPECT_EQ(h.text("password"), "RAHASIA") << "typed letters become capitals";
    QTest::keyClick(h.find<QLineEdit>("password"), Qt::Key_Return); // Enter presses "Simpan"
    EXPECT_EQ(h.dialogs.takeMessages(),
              (QList<Shown>{{"Informasi", "Data login berhasil disimpan", Icon::Information}}));
    // The switch to the institution layout is not finished when the key press returns, so the test
    // polls for it.
    ASSERT_TRUE(AppHarness::waitFor(
        [&] { return h.main().currentLayout() == MainWindow::Layout::Institution; }));
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Silahkan input data lembaga"});
    EXPECT_EQ(h.main().size(), QSize(450, 420));
    // Rows 1 to 5 of the institution captions are checked against the university wording, which
    // has a Rektor, a faculty, a dean and a department.
    QStringList captions; // a university's, the type shown first
    for (int row = 1; row <= 5; ++row)
        captions << h.find<QLabel>(qPrintable(QString("institutionCaption%1").arg(row)))->text();
    EXPECT_EQ(captions, (QStringList{"Nama Rektor", "Nama Fakultas", "Nama Dekan",
                                     "Nama Jurusan/Prodi", "Nama Ketua Jurusan/Prodi"}));
    // The condition "1" holds for every row, so this counts all rows in the working database right
    // after registration.
    EXPECT_EQ(countRows(h.root->session().database(), "1"), 3);

    // Nothing saved without a logo.
    h.setText("institutionName", "UNIVERSITAS NEGERI UJI");
    h.click("saveInstitutionButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Silahkan lengkapi semua data"});

    h.enterInstitution();
    // The file dialog used by enterInstitution was opened with the image filter, with an "all
    // files" choice after it.
    EXPECT_EQ(h.dialogs.lastFilter(), "Gambar (*.jpg *.jpeg *.png *.bmp);;Semua file (*)");
    EXPECT_EQ(h.main().currentLayout(), MainWindow::Layout::Menu);
    EXPECT_EQ(h.main().size(), QSize(820, 550));
    EXPECT_EQ(h.main().focusWidget(), h.find<QPushButton>("menuButton1"));
    EXPECT_EQ(h.find<QLabel>("headerInstitutionName")->text(), "UNIVERSITAS NEGERI UJI");
    EXPECT_FALSE(h.find<QLabel>("headerLogo")->pixmap().isNull());
    EXPECT_EQ(h.find<QLabel>("headerVersion")->text(), " ")
        << "the carried register has no version row: an empty version text and its blank";
    store::Database& db = h.root->session().database();
    // Exactly one row must hold the account, the identity kind, the institution type, the head's
    // title, the faculty and a logo longer than 100 bytes. The saved logo is therefore the
    // picture's bytes, not a path.
    EXPECT_EQ(countRows(db, "user = 'BUDI' AND a = 'IDENTITAS DOSEN' AND jpt = 'UNIVERSITAS' AND "
                            "a1 = 'Rektor' AND a3 = 'FAKULTAS' AND length(logo) > 100"),
              1);

    // menuButton11 packs and quits. After it, the working database, the first template and the
    // session marker must all be gone from the workspace.
    h.click("menuButton11");
    EXPECT_TRUE(h.quitCalled);
    EXPECT_FALSE(QFileInfo::exists(h.ws.workingDatabase()));
    EXPECT_FALSE(QFileInfo::exists(h.ws.templateFile(1)));
    EXPECT_FALSE(QFileInfo::exists(h.ws.sessionMarker()));

    // On restart the package is unpacked again, and the list is pre-filled with the account saved
    // before.
    h.restart();
    EXPECT_EQ(h.text("userList"), "BUDI");
    EXPECT_TRUE(h.visible("loginButton"));
    EXPECT_FALSE(h.visible("registerButton"));
    EXPECT_FALSE(h.visible("registerHint")) << "an account exists now";
    h.login("BUDI", "RAHASIA");
    EXPECT_EQ(h.main().currentLayout(), MainWindow::Layout::Menu);
    EXPECT_EQ(h.main().focusWidget(), h.find<QPushButton>("menuButton1"));
    EXPECT_EQ(h.find<QLabel>("headerInstitutionName")->text(), "UNIVERSITAS NEGERI UJI");
    EXPECT_TRUE(h.dialogs.takeMessages().isEmpty());
}

TEST_F(MainWindowTest, TheStartUpUnpacksBehindItsProgressWindow) {
    makeReadyDossier(true);
    h.start();
    // trail is the list of percentages the progress window showed; the last must be 100, and the
    // window must be hidden once the login panel is up.
    const auto& progress = h.window<ui::ProgressWindow>();
    EXPECT_EQ(progress.findChild<QLabel*>("progressText")->text(), "PROSES MEMBUKA DATABASE");
    ASSERT_FALSE(progress.trail().isEmpty());
    EXPECT_EQ(progress.trail().last(), 100);
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(h.visible("loginButton"));
}

// Settings that cannot be written (here a folder stands where the file would be) hold for the run,
// and the start says why they are not kept.
TEST_F(MainWindowTest, UnwritableSettingsAreSaidAndTheRunGoesOn) {
    makeReadyDossier(true);
    // A directory made at the settings file's path makes writing that file fail, while everything
    // else in the workspace stays writable.
    ASSERT_TRUE(QDir().mkpath(h.ws.settingsFile()));
    h.start();
    const QList<Shown> shown = h.dialogs.takeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].caption, "Peringatan");
    EXPECT_EQ(shown[0].text, "Setelan program tidak dapat disimpan");
    // The detail names the path in the platform's own separators.
    EXPECT_EQ(shown[0].detail,
              QDir::toNativeSeparators(h.ws.settingsFile()) + " tidak dapat ditulis");
    EXPECT_TRUE(h.visible("loginButton"));
}

TEST_F(MainWindowTest, AnOlderDossierGetsTheItemIndexAtStart) {
    makeReadyDossier(true);
    QTemporaryDir scratch;
    // The package is unpacked to a scratch file, the item index is dropped, and it is packed back.
    // The block closes the connection before packDatabase reads the file.
    ASSERT_TRUE(dossier::unpackDatabase(h.packagePath(), scratch.filePath("ds.dat")).ok());
    {
        store::Database old(scratch.filePath("ds.dat"));
        ASSERT_TRUE(old.execute("DROP INDEX xy_items"));
    }
    ASSERT_TRUE(dossier::packDatabase(scratch.filePath("ds.dat"), h.packagePath()).ok());
    h.start();
    store::Statement st(h.root->session().database(),
                        "SELECT count(*) AS n FROM sqlite_master WHERE name = 'xy_items'");
    // The count of schema entries named xy_items is 1 after the start, so start-up recreated the
    // missing index.
    EXPECT_EQ(store::readTextRows(st).value(), (QList<store::TextRow>{{{"n", "1"}}}));
}

TEST_F(MainWindowTest, LoginIsRefusedForWrongCredentials) {
    makeReadyDossier(true);
    h.start();
    // Three cases: a wrong password, the second assessor (a = '2') with a correct password, and a
    // name that has no row. Each must give the same refusal and leave the login layout.
    for (auto [name, password] :
         {std::pair{"BUDI", "SALAH"}, {"asesor2", "60947"}, {"NOBODY", "X"}}) {
        h.login(name, password);
        EXPECT_EQ(
            h.dialogs.takeMessages(),
            (QList<Shown>{{"Information", "Login gagal, silahkan coba lagi", Icon::Information}}))
            << name;
        EXPECT_EQ(h.main().currentLayout(), MainWindow::Layout::Login);
    }
}

TEST_F(MainWindowTest, AssessorSeesTheReducedMenu) {
    makeReadyDossier(true);
    h.start();
    // Only the lecturer and the first assessor are listed.
    EXPECT_EQ(h.find<QComboBox>("userList")->count(), 2) << "BUDI and DR. SITI, not asesor2";
    EXPECT_EQ(h.main().focusWidget(), h.find<QLineEdit>("password"))
        << "the first name is there: the password is typed next";
    h.setText("userList", "DR. SITI");
    h.setText("password", "60947");
    QTest::keyClick(h.find<QLineEdit>("password"), Qt::Key_Return); // Enter presses "Login"
    ASSERT_EQ(h.main().currentLayout(), MainWindow::Layout::Menu);
    EXPECT_EQ(h.main().focusWidget(), h.find<QPushButton>("menuButton8"))
        << "the first entry an assessor may choose, never KELUAR";
    // Entries 1 to 4, 6 and 7 must be disabled and 8 to 11 enabled for an assessor; n >= 8 gives
    // false for 7 and true for 8. Entry 5 is not checked here.
    for (int n : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11})
        EXPECT_EQ(h.find<QPushButton>(qPrintable(QString("menuButton%1").arg(n)))->isEnabled(),
                  n >= 8)
            << n;
    EXPECT_EQ(h.find<QLabel>("contextName")->text(), "DR. BUDI, M.T.");
    EXPECT_EQ(h.find<QLabel>("contextYear")->text(), "2016/2017");
}

// An assessor who logs in before the lecturer has named the institution is told so and stays at
// the login, where "Keluar" is: the assessor may not name it (the save would make the assessor's
// own account a second identity record), and the institution panel has no way out but its save.
TEST_F(MainWindowTest, AnAssessorCannotGoOnBeforeTheInstitutionIsNamed) {
    // The identity row has an empty institution type, which counts as an institution not yet
    // named.
    ASSERT_TRUE(test::makeDossierPackage(
        h.packagePath(),
        {test::lecturerIdentity({{"jpt", ""}}),
         {{"user", "DR. SITI"}, {"passdb", dossier::hashPassword("60947")}, {"a", "1"}}}));
    h.start();
    h.login("DR. SITI", "60947");
    EXPECT_EQ(h.dialogs.takeTexts(),
              QStringList{"Data lembaga belum diisi. Hanya dosen pemilik data yang dapat "
                          "mengisinya."});
    // The predicate never holds, so this only runs the event loop for 1200 ms, letting any timer
    // the panel started fire before the layout is checked.
    AppHarness::waitFor([] { return false; }, 1200); // the panel's timers have had their turn
    EXPECT_EQ(h.main().currentLayout(), MainWindow::Layout::Login);
    EXPECT_TRUE(h.visible("exitButton"));
    EXPECT_TRUE(h.dialogs.takeTexts().isEmpty());

    // The lecturer, at the same login panel, enters it.
    h.login("BUDI", "RAHASIA");
    ASSERT_TRUE(AppHarness::waitFor(
        [&] { return h.main().currentLayout() == MainWindow::Layout::Institution; }));
    h.dialogs.takeTexts();
    h.enterInstitution();
    EXPECT_EQ(h.main().currentLayout(), MainWindow::Layout::Menu);
    // Exactly one identity row, and it belongs to the lecturer. The assessor's earlier login
    // therefore created no second record.
    EXPECT_EQ(countRows(h.root->session().database(),
                        "a = 'IDENTITAS DOSEN' AND user = 'BUDI' AND pt <> ''"),
              1);
    EXPECT_EQ(countRows(h.root->session().database(), "a = 'IDENTITAS DOSEN'"), 1);
}

TEST_F(MainWindowTest, MenuEntriesNeedACompleteIdentity) {
    // The position is high enough for entry 7, so each refusal below comes from the missing id
    // alone.
    makeReadyDossier(false, "Lektor Kepala");
    h.start();
    h.login("BUDI", "RAHASIA");
    ASSERT_EQ(h.main().currentLayout(), MainWindow::Layout::Menu);
    // Each blocked entry has its expected caption: some say Information and others Informasi.
    const QList<QPair<int, QString>> entries = {
        {2, "Information"}, {3, "Information"}, {4, "Informasi"},  {6, "Information"},
        {7, "Informasi"},   {8, "Informasi"},   {9, "Information"}};
    for (const auto& [n, caption] : entries) {
        h.click(qPrintable(QString("menuButton%1").arg(n)));
        EXPECT_EQ(h.dialogs.takeMessages(),
                  (QList<Shown>{{caption, "Silahkan lengkapi data identitas", Icon::Information}}))
            << n;
        EXPECT_TRUE(h.main().isVisible());
    }
    // No refused entry may leave the logo picture file in the workspace.
    EXPECT_FALSE(QFileInfo::exists(h.ws.logoPicture()));

    // Settings open even with an incomplete identity, and the main window stays visible behind
    // them.
    h.click("menuButton10");
    EXPECT_TRUE(h.window<app::SettingsWindow>().isVisible());
    EXPECT_TRUE(h.main().isVisible());
    EXPECT_EQ(h.find<QLabel>("userCaption")->text(), "Nama User : BUDI");
}

TEST_F(MainWindowTest, SpecialObligationsOnlyForSeniorPositions) {
    makeReadyDossier(true, "Lektor");
    h.start();
    h.login("BUDI", "RAHASIA");
    // With the position Lektor, entry 7 is refused with the position text and the main window
    // stays.
    h.click("menuButton7");
    EXPECT_EQ(h.dialogs.takeTexts(),
              QStringList{"Hanya \"Lektor Kepala\" atau \"Profesor\" yang bisa mengakses"});
    EXPECT_TRUE(h.main().isVisible());
    // Every other field of the workload is every lecturer's.
    for (const char* button : {"menuButton2", "menuButton3", "menuButton4", "menuButton6"}) {
        h.click(button);
        EXPECT_TRUE(h.dialogs.takeTexts().isEmpty()) << button;
        EXPECT_TRUE(h.window<workload::WorkloadEditor>().isVisible()) << button;
        h.click("workloadBackButton");
    }
}

// Enter presses a window's main button and Escape its "Kembali" (the preview's "Tutup"), wherever
// the focus is in it.
TEST_F(MainWindowTest, EnterAndEscapeActAsTheWindowsButtons) {
    makeReadyDossier(true);
    h.start();
    h.login("BUDI", "RAHASIA");
    // The window is made active first, then the key goes to its focused widget, or to the window
    // itself when nothing has focus.
    auto key = [](QWidget& window, Qt::Key k) {
        QApplication::setActiveWindow(&window);
        QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, k);
    };
    h.click("menuButton2");
    auto& editor = h.window<workload::WorkloadEditor>();
    ASSERT_TRUE(editor.isVisible());
    // Escape that closes an open list leaves the window and what was typed in it.
    auto* activity = h.find<QPlainTextEdit>("activity_1");
    activity->setPlainText("Mengajar Kalkulus");
    auto* category = h.find<QComboBox>("category_1");
    QApplication::setActiveWindow(&editor);
    // The open combo list takes the Escape, so the editor must stay open and keep the typed
    // activity text.
    category->showPopup();
    ASSERT_TRUE(category->view()->isVisible());
    QTest::keyClick(category->view(), Qt::Key_Escape);
    EXPECT_FALSE(category->view()->isVisible());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(activity->toPlainText(), "Mengajar Kalkulus");
    // The answer is queued before the key, because leaving with typed text asks one question. A
    // yes lets the editor close.
    h.dialogs.answerNext(true); // leaving drops the typed text: asked first
    key(editor, Qt::Key_Escape);
    EXPECT_EQ(h.dialogs.takeQuestions().size(), 1);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(h.main().isVisible());

    h.click("menuButton8");
    auto& printForm = h.window<reports::PrintForm>();
    ASSERT_TRUE(printForm.isVisible());
    // Return on the print form prints the plan only, which the preview's title confirms.
    key(printForm, Qt::Key_Return); // "Cetak" of the plan, and that one alone
    auto& preview = h.window<reports::ReportPreview>();
    ASSERT_TRUE(preview.isVisible());
    EXPECT_EQ(preview.windowTitle(), "Laporan Rencana Beban Kerja Dosen");
    key(preview, Qt::Key_Escape);
    EXPECT_FALSE(preview.isVisible());
    key(printForm, Qt::Key_Escape);
    EXPECT_FALSE(printForm.isVisible());
    EXPECT_TRUE(h.main().isVisible());

    h.click("menuButton10"); // the settings have their title bar's close alone: Escape is it
    auto& settings = h.window<app::SettingsWindow>();
    ASSERT_TRUE(settings.isVisible());
    // Gone behind the main window, which stays shown, entry 10 brings them back to the keys.
    QApplication::setActiveWindow(&h.main());
    h.click("menuButton10");
    EXPECT_TRUE(h.waitFor([&] { return QApplication::activeWindow() == &settings; }, 1000));
    key(settings, Qt::Key_Escape);
    EXPECT_FALSE(settings.isVisible());
    EXPECT_TRUE(h.main().isVisible());

    h.click("menuButton9");
    auto& chooser = h.window<app::ConclusionChooser>();
    ASSERT_TRUE(chooser.isVisible());
    key(chooser, Qt::Key_Escape);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_TRUE(h.main().isVisible());
    h.click("menuButton9");
    // With the second entry chosen its own "Cetak" shows, and Enter presses that one.
    h.find<QListWidget>("conclusionList")->setCurrentRow(1);
    key(chooser, Qt::Key_Enter);
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data kewajiban khusus masih kosong "});
    EXPECT_FALSE(h.window<evaluation::ConclusionForm>().isVisible());
    h.find<QListWidget>("conclusionList")->setCurrentRow(0);
    key(chooser, Qt::Key_Enter); // "Cetak": the workload conclusion
    auto& conclusion = h.window<evaluation::ConclusionForm>();
    EXPECT_TRUE(conclusion.isVisible());
    h.dialogs.takeTexts();
    key(conclusion, Qt::Key_Escape); // its "Kembali"
    EXPECT_FALSE(conclusion.isVisible());
    EXPECT_TRUE(h.main().isVisible());
}

TEST_F(MainWindowTest, MenuEntriesOpenTheirFieldAndWriteNoPictureBeforeTheirWindowExists) {
    makeReadyDossier(true, "Lektor Kepala");
    h.start();
    h.login("BUDI", "RAHASIA");
    // Each workload entry is paired with the kind the editor must be scoped to.
    const struct {
        const char* button;
        const char* kind;
    } fields[] = {{"menuButton2", "KINERJA BIDANG PENDIDIKAN"},
                  {"menuButton3", "KINERJA BIDANG PENELITIAN"},
                  {"menuButton4", "KINERJA BIDANG PENGABDIAN MASYARAKAT"},
                  {"menuButton6", "KINERJA PENUNJANG LAINNYA"}};
    for (const auto& field : fields) {
        h.click(field.button);
        auto& editor = h.window<workload::WorkloadEditor>();
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.scope().kind, field.kind);
        EXPECT_EQ(editor.scope().academicYear, "2016/2017");
        h.click("workloadBackButton");
        EXPECT_TRUE(h.main().isVisible());
    }
    // A photo is written to the lecturer's row before entry 7, so the check at the end shows that
    // the obligations window writes no picture even when there is one to write.
    store::Statement photo(h.root->session().database(),
                           "UPDATE xy SET ak = :ak WHERE user = 'BUDI'");
    ASSERT_TRUE(photo.bindBlob("ak", test::jpegBytes(30, 40)).run());
    // Entry 7 opens the register of special obligations, which writes no picture.
    h.click("menuButton7");
    EXPECT_TRUE(h.window<obligations::ObligationWindow>().isVisible());
    EXPECT_EQ(h.window<obligations::ObligationWindow>().windowTitle(),
              "KEWAJIBAN KHUSUS LEKTOR KEPALA");
    h.click("obligationBackButton");
    EXPECT_TRUE(h.main().isVisible());
    EXPECT_FALSE(QFileInfo::exists(h.ws.logoPicture()));
    EXPECT_FALSE(QFileInfo::exists(h.ws.photoPicture()));
}

TEST_F(MainWindowTest, AdministratorLoginReactsToTheListText) {
    makeReadyDossier(true);
    h.start();
    h.setText("userList", "");
    // Typing the admin name swaps Login for Login Admin. One more letter hides both, and Login
    // does not come back until the panel is reset.
    h.type("userList", "admin");
    EXPECT_TRUE(h.visible("adminLoginButton"));
    EXPECT_FALSE(h.visible("loginButton"));
    EXPECT_TRUE(h.visible("exitButton"));
    h.type("userList", "x");
    EXPECT_FALSE(h.visible("adminLoginButton"));
    EXPECT_FALSE(h.visible("loginButton")) << "typing on does not bring Login back";

    h.setText("userList", "admin");
    // A wrong admin password gives "try again" and stays; the second password is accepted and
    // replaces the main window with the assessor input window.
    h.setText("password", "111111");
    h.click("adminLoginButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Silahkan coba lagi"});
    h.setText("password", "392614");
    QTest::keyClick(h.find<QLineEdit>("password"), Qt::Key_Return); // Enter presses "Login Admin"
    EXPECT_TRUE(h.window<assessors::AssessorInputWindow>().isVisible());
    EXPECT_FALSE(h.main().isVisible());

    // Coming back from the assessor window clears both fields, restores Login and puts focus on
    // the name.
    h.click("backButton");
    EXPECT_TRUE(h.main().isVisible());
    EXPECT_TRUE(h.text("userList").isEmpty());
    EXPECT_TRUE(h.text("password").isEmpty());
    EXPECT_TRUE(h.visible("loginButton"));
    EXPECT_FALSE(h.visible("adminLoginButton"));
    EXPECT_FALSE(h.visible("registerButton"));
    EXPECT_EQ(h.main().focusWidget(), h.find<QComboBox>("userList")) << "the name comes first";
}

// A second program on the same working directory would unpack over the first one's working copy:
// it says so and ends, touching nothing. After the first has ended, the next start works.
TEST_F(MainWindowTest, ASecondProgramFindsTheRunningOneAndTouchesNothing) {
    makeReadyDossier(true);
    h.start();
    h.login("BUDI", "RAHASIA");
    store::Database& db = h.root->session().database();
    // The extra row makes the first program's working copy differ from the package, so the final
    // unpack shows that its work was packed.
    ASSERT_TRUE(db.execute("INSERT INTO xy (a, no) VALUES ('KINERJA BIDANG PENELITIAN', '1')"));
    // Each entry of the working directory is listed by name with its modification time in
    // milliseconds and its size, sorted by name. Any file created, removed or rewritten by the
    // second program changes the list.
    auto listing = [&] {
        QStringList files;
        for (const QFileInfo& f :
             QDir(h.ws.workDir())
                 .entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                QDir::Name))
            files << f.fileName() + ' ' + f.lastModified().toString(Qt::ISODateWithMs) + ' ' +
                         QString::number(f.size());
        return files;
    };
    const QStringList before = listing();
    const QByteArray package = readFile(h.packagePath());

    test::ScriptedDialogs otherDialogs;
    // A second root on the same workspace with its own dialogs. It must find the first one
    // running, say so once, and end without showing its main window.
    app::AppRoot second(h.ws, otherDialogs, {});
    second.start();
    EXPECT_TRUE(second.hasEnded());
    const QList<Shown> said = otherDialogs.takeMessages();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].caption, "Informasi");
    EXPECT_EQ(said[0].text, "Program BKD sudah berjalan");
    EXPECT_FALSE(second.mainWindow().isVisible());
    EXPECT_EQ(listing(), before) << "the working directory is as the first program left it";
    EXPECT_EQ(readFile(h.packagePath()), package);

    // The first program's work reaches the package.
    h.click("menuButton11");
    EXPECT_TRUE(h.quitCalled);
    const QString unpacked = h.tmp.path("check.dat");
    ASSERT_TRUE(dossier::unpackDatabase(h.packagePath(), unpacked));
    store::Database check(unpacked);
    EXPECT_EQ(countRows(check, "a = 'KINERJA BIDANG PENELITIAN'"), 1);
    h.restart();
    EXPECT_TRUE(h.visible("loginButton"));
}

// On Windows Enter presses the focused button in every window: "Simpan" reached with Tab, a menu
// button, and "Kembali" of a window whose own Enter prints (the focused button wins).
TEST_F(MainWindowTest, EnterPressesTheFocusedButtonInEveryWindow) {
    ASSERT_TRUE(dossier::createBlankPackage(h.packagePath()).ok());
    h.start();
    h.type("userList", "BUDI");
    h.type("password", "rahasia");
    auto* save = h.find<QPushButton>("registerButton");
    QApplication::setActiveWindow(&h.main());
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Return);
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data login berhasil disimpan"});
    ASSERT_TRUE(AppHarness::waitFor(
        [&] { return h.main().currentLayout() == MainWindow::Layout::Institution; }));
    h.dialogs.takeTexts();
    h.enterInstitution();
    ASSERT_EQ(h.main().currentLayout(), MainWindow::Layout::Menu);

    // The identity fields the print entry needs are filled straight in SQL. The context is then
    // loaded again so the menu sees them.
    ASSERT_TRUE(h.root->session().database().execute(
        "UPDATE xy SET c = '0011', x = '2016/2017', y = 'Ganjil', id = '0011', d = 'BUDI', "
        "b1 = '1' WHERE user = 'BUDI'"));
    ASSERT_TRUE(h.root->context().load(h.root->session().database()));
    auto* printEntry = h.find<QPushButton>("menuButton8");
    printEntry->setFocus();
    // Enter from the keypad carries KeypadModifier; the focused menu button must still take it as
    // a press.
    QTest::keyClick(printEntry, Qt::Key_Enter, Qt::KeypadModifier);
    auto& form = h.window<reports::PrintForm>();
    // If the form is not shown, the dialog texts are printed to show what blocked it.
    ASSERT_TRUE(form.isVisible()) << h.dialogs.takeTexts().join('|').toStdString();
    auto* back = h.find<QPushButton>("printBackButton");
    QApplication::setActiveWindow(&form);
    back->setFocus();
    // Return on the focused Kembali closes the form, even though the form's own Enter would print.
    QTest::keyClick(back, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(h.window<reports::ReportPreview>().isVisible()) << "nothing was printed";
    EXPECT_TRUE(h.main().isVisible());
}

// A lock in the working directory that names no live program (a power cut just after it was
// made) never keeps the lecturer out; one of another computer is asked about.
TEST_F(MainWindowTest, AStaleRunLockIsTakenOverAndAnotherComputersIsAskedAbout) {
    makeReadyDossier(true);
    ASSERT_TRUE(QDir().mkpath(h.ws.workDir()));
    const QString lock = dossier::RunLock::ofWorkspace(h.ws);
    // An empty lock file names no live program, so the start takes it over and the run goes on.
    ASSERT_TRUE(writeFile(lock, ""));
    h.start();
    EXPECT_FALSE(h.root->hasEnded());
    EXPECT_TRUE(h.visible("loginButton"));
    // Ending without packing releases the lock and leaves the package as it was.
    h.main().exitWithoutPacking();

    for (const bool goOn : {false, true}) {
        SCOPED_TRACE(goOn);
        // Dropping the root releases its lock; the file is then rewritten as a lock that names
        // another computer.
        h.root.reset(); // the lock released with its program
        ASSERT_TRUE(writeFile(lock, "31\nbkd\nPC-RUANG-DOSEN\n"));
        // Only the question's wording is checked: it names that computer and ends with
        // "Lanjutkan?". The run ends exactly when the answer is no.
        h.dialogs.answerNext(goOn);
        h.start();
        const QList<Shown> asked = h.dialogs.takeQuestions();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].text.contains("PC-RUANG-DOSEN")) << asked[0].text.toStdString();
        EXPECT_TRUE(asked[0].text.endsWith("Lanjutkan?"));
        EXPECT_EQ(h.root->hasEnded(), !goOn);
        if (!goOn) {
            EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Program BKD sudah berjalan"});
            // On a no, the other computer's lock file is left exactly as it was written.
            EXPECT_EQ(readFile(lock), "31\nbkd\nPC-RUANG-DOSEN\n");
        } else {
            EXPECT_TRUE(h.visible("loginButton"));
        }
    }
}

// With no package anywhere, the program offers to make one, to open one, or to leave; closed
// with Escape, the login panel stays without a dossier, and "Keluar" ends the program.
TEST_F(MainWindowTest, WithoutAPackageTheChooserOffersNewOpenAndExit) {
    h.start();
    EXPECT_TRUE(chooserShown());
    EXPECT_TRUE(h.visible("newDossierButton"));
    EXPECT_TRUE(h.visible("openPackageButton"));
    EXPECT_TRUE(h.visible("chooserExitButton"));
    EXPECT_FALSE(h.visible("packageList"));
    EXPECT_TRUE(h.find<QLabel>("packageChooserText")
                    ->text()
                    .contains(QDir::toNativeSeparators(h.tmp.dossiersDir())));
    // A letter key and Shift+Escape both leave the chooser open; only a bare Escape closes it.
    QTest::keyClick(&h.window<app::PackageChooser>(), Qt::Key_A);
    EXPECT_TRUE(chooserShown()) << "only Escape leaves it";
    QTest::keyClick(&h.window<app::PackageChooser>(), Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(chooserShown()) << "only Escape alone leaves it";
    QTest::keyClick(&h.window<app::PackageChooser>(), Qt::Key_Escape);
    EXPECT_FALSE(chooserShown());
    // Closed without a choice, the login panel shows the not-found notice with no login, no
    // registration and an empty list. The register file is still written.
    EXPECT_TRUE(h.visible("notFoundNotice"));
    EXPECT_FALSE(h.visible("loginButton"));
    EXPECT_FALSE(h.visible("registerButton"));
    EXPECT_EQ(h.find<QComboBox>("userList")->count(), 0);
    EXPECT_TRUE(QFileInfo::exists(h.ws.registerFile()));
    h.click("exitButton");
    EXPECT_TRUE(h.quitCalled);

    // On the next start the chooser comes again, and its own exit ends the program without
    // creating any package.
    h.restart();
    h.click("chooserExitButton");
    EXPECT_TRUE(h.quitCalled);
    EXPECT_TRUE(dossier::DossierFiles::packagesIn(h.tmp.dossiersDir()).isEmpty());
}

// "Buat dossier baru" makes a blank package in the dossiers folder and works with it; the next
// start finds it there without asking.
TEST_F(MainWindowTest, ANewDossierIsMadeInTheDossiersFolderAndFoundAgain) {
    h.start();
    h.click("newDossierButton");
    // The new package is always named dosen.ext inside the dossiers folder.
    const QString made = h.tmp.dossiersDir() + "/dosen.ext";
    ASSERT_TRUE(QFileInfo::exists(made));
    EXPECT_FALSE(chooserShown());
    EXPECT_FALSE(h.visible("notFoundNotice"));
    ASSERT_TRUE(AppHarness::waitFor([&] { return h.visible("registerButton"); }));
    h.registerLecturer("BUDI", "RAHASIA");
    h.enterInstitution();
    h.click("menuButton11");
    ASSERT_TRUE(h.quitCalled);
    // Packing at exit writes back into the dossiers folder, so nothing appears beside the program.
    EXPECT_TRUE(dossier::DossierFiles::packagesIn(h.ws.programDir()).isEmpty());

    h.restart();
    EXPECT_FALSE(chooserShown());
    EXPECT_EQ(h.text("userList"), "BUDI");
    EXPECT_EQ(h.root->session().packagePath(), made);
}

// "Buka paket..." works with a package where it lies (a folder with a blank and a letter beyond
// ASCII), packs back into it, and remembers it for the next start; a file that is no dossier is
// said and the choice comes again.
TEST_F(MainWindowTest, AnOpenedPackageIsWorkedWithInPlaceAndRemembered) {
    // The folder name has a space and letters beyond ASCII, so paths are handled as Unicode
    // throughout.
    const QString elsewhere = h.tmp.path("Dwi Şahin/José/dosen saya.ext");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(elsewhere).path()));
    ASSERT_TRUE(test::makeDossierPackage(elsewhere, {test::lecturerIdentity()}));
    // The file is not a zip; opening it must give the load error, offer the chooser again and
    // leave the file's bytes untouched.
    ASSERT_TRUE(writeFile(h.tmp.path("bukan.ext"), "not a zip"));
    h.start();
    h.dialogs.openNext(h.tmp.path("bukan.ext"));
    h.click("openPackageButton");
    const QList<Shown> refused = h.dialogs.takeMessages();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first().text, "Database tidak dapat dimuat");
    EXPECT_TRUE(chooserShown()) << "offered again";
    EXPECT_EQ(readFile(h.tmp.path("bukan.ext")), "not a zip");

    h.dialogs.openNext(elsewhere);
    h.click("openPackageButton");
    EXPECT_EQ(h.dialogs.lastFilter(), "Paket dossier (*.ext);;Semua file (*)");
    ASSERT_TRUE(AppHarness::waitFor([&] { return h.visible("loginButton"); }));
    h.login("BUDI", "RAHASIA");
    ASSERT_TRUE(test::insertRow(h.root->session().database(),
                                {{"a", "KINERJA BIDANG PENELITIAN"}, {"b", "DI TEMPAT"}}));
    h.click("menuButton11");
    ASSERT_TRUE(h.quitCalled);
    store::Database packed(h.tmp.path("check.dat"));
    // The unpacked copy is read through the connection made on the line above.
    ASSERT_TRUE(dossier::unpackDatabase(elsewhere, h.tmp.path("check.dat")));
    EXPECT_EQ(countRows(packed, "b = 'DI TEMPAT'"), 1);
    // Work is packed into the package where it lies; no copy is made beside the program.
    EXPECT_TRUE(dossier::DossierFiles::packagesIn(h.ws.programDir()).isEmpty());

    h.restart();
    EXPECT_FALSE(chooserShown());
    EXPECT_EQ(h.root->session().packagePath(), elsewhere);
    EXPECT_EQ(h.text("userList"), "BUDI");
}

// A package opened from Explorer (the program started with it) is opened, though the dossiers
// folder has one of its own, and is the one the next start opens.
TEST_F(MainWindowTest, APackageOpenedFromExplorerIsOpenedAndRemembered) {
    const QString stick = h.tmp.path("flashdisk/dosen saya.ext");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(stick).path()));
    ASSERT_TRUE(test::makeDossierPackage(stick, {test::lecturerIdentity()}));
    ASSERT_TRUE(QDir().mkpath(h.tmp.dossiersDir()));
    // The dossiers folder holds a package of its own with another account, so the next check shows
    // that the started-with package wins.
    ASSERT_TRUE(test::makeDossierPackage(h.tmp.dossiersDir() + "/dosen.ext",
                                         {test::lecturerIdentity({{"user", "LAIN"}})}));
    h.start(stick);
    EXPECT_FALSE(chooserShown());
    EXPECT_EQ(h.root->session().packagePath(), stick);
    EXPECT_EQ(h.text("userList"), "BUDI");
    h.click("exitButton");
    ASSERT_TRUE(h.quitCalled);
    h.restart();
    EXPECT_EQ(h.root->session().packagePath(), stick) << "remembered";
}

// The package opened last, gone (a flash disk not put in): the chooser names it, and the dossiers
// folder's own package, maybe an older copy, is offered, not opened unasked. Put back, the
// package is opened again at the next start.
TEST_F(MainWindowTest, ThePackageOpenedLastWhenGoneIsNamedAndNoneOtherTakesItsPlace) {
    const QString stick = h.tmp.path("flashdisk/dosen saya.ext");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(stick).path()));
    ASSERT_TRUE(test::makeDossierPackage(stick, {test::lecturerIdentity()}));
    h.start();
    h.dialogs.openNext(stick);
    h.click("openPackageButton");
    ASSERT_TRUE(AppHarness::waitFor([&] { return h.visible("loginButton"); }));
    h.click("exitButton");
    ASSERT_TRUE(h.quitCalled);
    const QString older = h.tmp.dossiersDir() + "/dosen.ext";
    ASSERT_TRUE(QDir().mkpath(h.tmp.dossiersDir()));
    ASSERT_TRUE(test::makeDossierPackage(older, {test::lecturerIdentity({{"user", "LAMA"}})}));
    // Renaming the folder makes the remembered package disappear, as a removed flash disk would.
    ASSERT_TRUE(QDir().rename(h.tmp.path("flashdisk"), h.tmp.path("dicabut")));

    h.restart();
    ASSERT_TRUE(chooserShown());
    const QString said = h.find<QLabel>("packageChooserText")->text();
    // The chooser text opens by naming the missing package, and the dossiers folder's package is
    // only listed, not opened.
    EXPECT_TRUE(said.startsWith("Paket yang terakhir dibuka tidak ditemukan:\n" +
                                QDir::toNativeSeparators(stick) + "\n"))
        << said.toStdString();
    auto* list = h.find<QListWidget>("packageList");
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->item(0)->text().startsWith("dosen.ext"));
    EXPECT_EQ(h.find<QComboBox>("userList")->count(), 0) << "nothing opened unasked";
    h.click("chooserExitButton");
    ASSERT_TRUE(h.quitCalled);

    // With the folder back, the next start opens the remembered package with no question.
    ASSERT_TRUE(QDir().rename(h.tmp.path("dicabut"), h.tmp.path("flashdisk")));
    h.restart();
    EXPECT_FALSE(chooserShown());
    EXPECT_EQ(h.root->session().packagePath(), stick);
    EXPECT_EQ(h.text("userList"), "BUDI");
}

// Two packages beside the program: the user picks one; only that one is written back.
TEST_F(MainWindowTest, OfTwoPackagesTheOnePickedIsOpened) {
    ASSERT_TRUE(test::makeDossierPackage(h.packagePath("a.ext"), {test::lecturerIdentity()}));
    ASSERT_TRUE(test::makeDossierPackage(
        h.packagePath("b.ext"), {test::lecturerIdentity({{"user", "SITI"}})}));
    const QByteArray first = readFile(h.packagePath("a.ext"));
    h.start();
    auto* list = h.find<QListWidget>("packageList");
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 2);
    // The list is in name order, so a.ext is row 0 and row 1 picks b.ext.
    EXPECT_TRUE(list->item(0)->text().startsWith("a.ext"));
    list->setCurrentRow(1);
    h.click("openSelectedPackageButton");
    ASSERT_TRUE(AppHarness::waitFor([&] { return h.visible("loginButton"); }));
    EXPECT_EQ(h.text("userList"), "SITI");
    h.login("SITI", "RAHASIA");
    h.click("menuButton11");
    // Only the picked package is packed back; a.ext keeps its bytes.
    EXPECT_EQ(readFile(h.packagePath("a.ext")), first);
    h.restart();
    EXPECT_EQ(h.text("userList"), "SITI") << "the one picked is remembered";
}

TEST_F(MainWindowTest, PackageThatCannotBeLoadedIsReportedAndNothingIsOverwritten) {
    ASSERT_TRUE(writeFile(h.packagePath(), "not a zip at all"));
    QDir().mkpath(h.ws.workDir());
    // A working copy left from an earlier run must survive a failed load untouched.
    ASSERT_TRUE(writeFile(h.ws.workingDatabase(), "earlier working copy"));
    h.start();
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Database tidak dapat dimuat"});
    EXPECT_FALSE(h.visible("loginButton"));
    EXPECT_FALSE(h.visible("registerButton"));
    EXPECT_EQ(readFile(h.packagePath()), "not a zip at all");
    EXPECT_EQ(readFile(h.ws.workingDatabase()), "earlier working copy");
}

TEST_F(MainWindowTest, PackageThatHoldsNoDossierIsNotLoaded) {
    // The zip is valid but holds 4096 arbitrary bytes, not a database. The message carries a
    // non-empty cause, and the program stays for Keluar.
    ASSERT_TRUE(writeFile(h.tmp.path("junk.dat"), QByteArray(4096, 'z')));
    ASSERT_TRUE(dossier::packDatabase(h.tmp.path("junk.dat"), h.packagePath()).ok());
    h.start();
    const QList<Shown> shown = h.dialogs.takeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, "Database tidak dapat dimuat");
    EXPECT_FALSE(shown[0].detail.isEmpty()) << "the cause is shown with it";
    EXPECT_FALSE(h.visible("loginButton"));
    EXPECT_FALSE(h.visible("registerButton"));
    EXPECT_FALSE(h.root->hasEnded());
}

// A dossier that lacks columns, or that SQLite finds damaged, is refused at unpacking, in words a
// user reads, and never replaces the working copy; the program stays for "Keluar".
TEST_F(MainWindowTest, DossierThatCheckRefusesIsNotLoaded) {
    ASSERT_TRUE(writeFile(h.tmp.path("thin.dat"), ""));
    {
        store::Database db(h.tmp.path("thin.dat"));
        // The table has only column a, so the check's message names the first missing column it
        // reports, xy.jpt.
        ASSERT_TRUE(db.execute("CREATE TABLE xy (a TEXT)"));
    }
    ASSERT_TRUE(dossier::packDatabase(h.tmp.path("thin.dat"), h.packagePath()).ok());
    h.start();
    QList<Shown> shown = h.dialogs.takeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, "Database tidak dapat dimuat");
    EXPECT_TRUE(shown[0].detail.startsWith("ds.dat tidak lengkap, tidak ada: xy.jpt"))
        << shown[0].detail.toStdString();
    EXPECT_FALSE(h.root->hasEnded());

    // The headers of the table's pages overwritten, the first page left whole.
    ASSERT_TRUE(test::makeDossierDatabase(h.tmp.path("torn.dat"), {{{"user", "BUDI"}}}));
    {
        store::Database db(h.tmp.path("torn.dat"));
        // Three hundred rows with 100-character values spread the table over many 4096-byte pages,
        // enough for the overwrite below to hit table pages.
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(test::insertRow(
                db, {{"a", "KINERJA BIDANG PENELITIAN"}, {"b", QString(100, QLatin1Char('b'))}}));
    }
    {
        QFile torn(h.tmp.path("torn.dat"));
        ASSERT_TRUE(torn.open(QIODevice::ReadWrite));
        // Every whole page from index 3 on gets its first 8 bytes overwritten; pages 0 to 2 and
        // any partial page at the end are left as they were. For a file of 20 pages, pages 3 to 19
        // are hit.
        for (qint64 page = 3; page < torn.size() / 4096; ++page) {
            ASSERT_TRUE(torn.seek(page * 4096));
            torn.write(QByteArray(8, '\xff'));
        }
    }
    ASSERT_TRUE(dossier::packDatabase(h.tmp.path("torn.dat"), h.packagePath()).ok());
    h.restart();
    shown = h.dialogs.takeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, "Database tidak dapat dimuat");
    EXPECT_TRUE(shown[0].detail.startsWith("ds.dat rusak")) << shown[0].detail.toStdString();
}

// An assessor who saved the institution made a second identity record. Every read that expects
// one takes the first stored, whatever order an index would give the rows in.
TEST_F(MainWindowTest, WithSeveralIdentityRecordsTheFirstStoredIsTheLecturers) {
    // The second identity row's first year is empty, absent or earlier, so no order by that column
    // could put it first. The lecturer's row, stored first, must win in all three cases.
    const QList<QPair<const char*, std::optional<QString>>> otherPeriods = {
        {"empty period", QString("")}, {"no period", std::nullopt}, {"earlier", QString("2000")}};
    for (const auto& [name, otherFirstYear] : otherPeriods) {
        SCOPED_TRACE(name);
        test::Row other = {{"user", "DR. SITI"},     {"passdb", dossier::hashPassword("60947")},
                           {"a", "IDENTITAS DOSEN"}, {"jpt", "INSTITUT"},
                           {"pt", "INSTITUT LAIN"},  {"c", "9999"}};
        if (otherFirstYear)
            other.insert("tahun", *otherFirstYear);
        ASSERT_TRUE(test::makeDossierPackage(h.packagePath(),
                                             {test::lecturerIdentity({{"pt", "UNIVERSITAS CONTOH"},
                                                                      {"c", "0011"},
                                                                      {"x", "2016/2017"},
                                                                      {"y", "Ganjil"},
                                                                      {"id", "0011"},
                                                                      {"b1", "1"},
                                                                      {"tahun", "2015"},
                                                                      {"semester", "2017"}}),
                                              other}));
        // Each pass writes a new package and restarts, so no state carries over between cases.
        h.restart();
        h.login("BUDI", "RAHASIA");
        ASSERT_EQ(h.main().currentLayout(), MainWindow::Layout::Menu);
        const dossier::Context& ctx = h.root->context();
        EXPECT_FALSE(ctx.isAssessor());
        EXPECT_EQ(ctx.academicYear(), "2016/2017");
        EXPECT_EQ(ctx.periodFirst(), "2015");
        EXPECT_EQ(h.find<QLabel>("headerInstitutionName")->text(), "UNIVERSITAS CONTOH");
        for (int n : {1, 2, 3, 4, 6, 7})
            EXPECT_TRUE(
                h.find<QPushButton>(qPrintable(QStringLiteral("menuButton%1").arg(n)))->isEnabled())
                << n;
        h.click("menuButton1");
        EXPECT_EQ(h.text("field_c"), "0011");
        // The identity form is hidden and the main window shown by hand, ready for the next pass.
        h.window<identity::IdentityForm>().hide();
        h.main().show();
    }
}

TEST_F(MainWindowTest, LogoThatIsNoPictureAndAnAccountThatIsGoneAreSaid) {
    ASSERT_TRUE(dossier::createBlankPackage(h.packagePath()).ok());
    h.start();
    h.registerLecturer("BUDI", "RAHASIA");
    ASSERT_TRUE(writeFile(h.tmp.path("logo.jpg"), "not a picture at all"));
    h.dialogs.openNext(h.tmp.path("logo.jpg"));
    // The file is not a picture, so the logo is refused with a message and the preview stays
    // empty.
    h.click("insertLogoButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"File gambar tidak dapat dibaca"});
    EXPECT_TRUE(h.find<QLabel>("logoPreview")->pixmap().isNull());

    // The account row disappears behind the program's back: nothing is saved, and that is said.
    ASSERT_TRUE(h.root->session().database().execute("DELETE FROM xy WHERE user = 'BUDI'"));
    ASSERT_TRUE(writeFile(h.tmp.path("logo.jpg"), test::jpegBytes()));
    const QStringList fields = {"institutionName",       "institutionHead",
                                "institutionFaculty",    "institutionDean",
                                "institutionDepartment", "institutionDepartmentHead"};
    for (const QString& field : fields)
        h.setText(qPrintable(field), "X");
    h.dialogs.openNext(h.tmp.path("logo.jpg"));
    h.click("insertLogoButton");
    h.click("saveInstitutionButton");
    EXPECT_EQ(h.dialogs.takeTexts(),
              QStringList{"Penyimpanan gagal, akun pengguna tidak ditemukan"});
    EXPECT_EQ(h.main().currentLayout(), MainWindow::Layout::Institution);
}

TEST_F(MainWindowTest, ClearTextPasswordsOfAnOlderDossierAreHashedWhenItIsOpened) {
    ASSERT_TRUE(test::makeDossierPackage(h.packagePath(),
                                         {{{"user", "BUDI"}, {"passdb", "RAHASIA"}},
                                          {{"user", "asesor1"}, {"passdb", "60947"}, {"a", "1"}},
                                          {{"user", "asesor2"}, {"passdb", "60947"}, {"a", "2"}}}));
    h.start();
    store::Database& db = h.root->session().database();
    // All three clear-text passwords are stored as argon2id hashes after opening.
    EXPECT_EQ(countRows(db, "passdb LIKE '$argon2id$%'"), 3) << "none left in clear";
    // The two assessors had the same clear password, yet their stored values differ, so each hash
    // is salted per row.
    EXPECT_NE(valueOf(db, "passdb", "a = '1'"), valueOf(db, "passdb", "a = '2'"));
    h.login("BUDI", "RAHASIA"); // the same password still opens the dossier
    // Login with the old clear password works, and since there is no institution yet the panel
    // asks for it.
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Silahkan input data lembaga"});
}

// Unsaved work that cannot be moved aside (its recovery folder cannot be made) is never unpacked
// over: the start-up says so and opens nothing; the work waits for the next start.
TEST_F(MainWindowTest, UnsavedWorkThatCannotBeMovedAsideIsNeverOverwritten) {
    makeReadyDossier(true);
    h.start();
    h.login("BUDI", "RAHASIA");
    ASSERT_TRUE(h.root->session().database().execute(
        "UPDATE xy SET pt = 'SESUDAH CRASH' WHERE user = 'BUDI'"));
    h.root.reset(); // the program dies here
    // A file stands where the recovery folder would be made, so the unsaved work cannot be moved
    // aside.
    ASSERT_TRUE(writeFile(h.ws.recoveryDir(), "a file where the folder goes"));
    h.start();
    const QList<Shown> said = h.dialogs.takeMessages();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].text, "Data sesi sebelumnya yang belum tersimpan tidak dapat diamankan; "
                            "database tidak dimuat");
    EXPECT_FALSE(h.visible("loginButton"));
    store::Database working(h.ws.workingDatabase());
    EXPECT_EQ(countRows(working, "pt = 'SESUDAH CRASH'"), 1) << "the unsaved work is still there";
    working.close();
    // Keluar here ends the run, but the working copy and the session marker stay for the next
    // start to offer again.
    h.click("exitButton"); // "Keluar" discards this run, not the last one's work
    EXPECT_TRUE(h.quitCalled);
    EXPECT_TRUE(QFileInfo::exists(h.ws.workingDatabase()));
    EXPECT_TRUE(QFileInfo::exists(h.ws.sessionMarker()));
}

TEST_F(MainWindowTest, UnsavedWorkOfACrashedRunCanBeContinued) {
    makeReadyDossier(true);
    h.start();
    h.login("BUDI", "RAHASIA");
    ASSERT_TRUE(h.root->session().database().execute(
        "UPDATE xy SET pt = 'SESUDAH CRASH' WHERE user = 'BUDI'"));
    // The program dies here: no exit, the mark stays.
    h.root.reset();
    ASSERT_TRUE(QFileInfo::exists(h.ws.sessionMarker()));

    // Pass one answers yes and keeps the rescued work; pass two answers no and gets the package's
    // data. Both end in another crash, which leaves the marker.
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        h.dialogs.answerNext(yes);
        h.start();
        QList<Shown> asked = h.dialogs.takeQuestions();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].text.contains("Lanjutkan dengan data sesi sebelumnya"));
        EXPECT_TRUE(asked[0].yesByDefault) << "Enter keeps the rescued work";
        // The question names the rescued copy's file name, not its full path.
        EXPECT_TRUE(asked[0].text.contains(QRegularExpression(" ds-[0-9-]+\\.dat\\.")))
            << asked[0].text.toStdString();
        EXPECT_FALSE(asked[0].text.contains(h.ws.recoveryDir())) << "the name, not the long path";
        EXPECT_EQ(valueOf(h.root->session().database(), "pt", "user = 'BUDI'"),
                  yes ? "SESUDAH CRASH" : "UNIVERSITAS CONTOH");
        h.root.reset(); // crash again
        ASSERT_TRUE(QFileInfo::exists(h.ws.sessionMarker()));
    }
    // Two copies are kept: one from the first crash, and one from the yes-pass, which still held
    // the changed value. The no-pass matched the package and left none.
    EXPECT_EQ(QDir(h.ws.recoveryDir()).entryList(QDir::Files).size(), 2)
        << "each interrupted run that differed from the package left its copy";
    // The last crash left a working copy equal to the package, so this start asks nothing.
    h.start(); // same as the package: nothing asked
    EXPECT_TRUE(h.dialogs.takeQuestions().isEmpty());
}

// The unsaved work of a run on one package is not taken into another package opened next (one
// double-clicked) unless the user says so: the question names both, and Enter says no. The
// rescued copy stays in the recovery folder.
TEST_F(MainWindowTest, UnsavedWorkOfAnotherPackageIsNotTakenUnasked) {
    makeReadyDossier(true);
    const QString other = h.tmp.path("flashdisk/dosen lain.ext");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(other).path()));
    // A byte-for-byte copy of the package, placed elsewhere, is used as the other package.
    ASSERT_TRUE(QFile::copy(h.packagePath(), other));
    h.start();
    h.login("BUDI", "RAHASIA");
    ASSERT_TRUE(h.root->session().database().execute(
        "UPDATE xy SET pt = 'SESUDAH CRASH' WHERE user = 'BUDI'"));
    h.root.reset(); // the program dies here

    h.dialogs.answerNext(false);
    h.start(other);
    const QList<Shown> asked = h.dialogs.takeQuestions();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.startsWith(
        "Program tidak ditutup dengan benar pada sesi sebelumnya, saat bekerja dengan paket " +
        QDir::toNativeSeparators(h.packagePath()) + ". "))
        << asked[0].text.toStdString();
    EXPECT_TRUE(asked[0].text.endsWith("Paket yang dibuka sekarang adalah " +
                                       QDir::toNativeSeparators(other) +
                                       ". Lanjutkan dengan data sesi sebelumnya di paket ini?"));
    // The default answer is no here, unlike the same-package case, so Enter keeps the other
    // package's data.
    EXPECT_FALSE(asked[0].yesByDefault) << "Enter keeps the two dossiers apart";
    EXPECT_EQ(h.root->session().packagePath(), other);
    EXPECT_EQ(valueOf(h.root->session().database(), "pt", "user = 'BUDI'"), "UNIVERSITAS CONTOH");
    // The rescued copy of the crashed run is kept in the recovery folder even when the user
    // declines it.
    EXPECT_EQ(QDir(h.ws.recoveryDir()).entryList(QDir::Files).size(), 1) << "kept all the same";
    h.click("exitButton");
    ASSERT_TRUE(h.quitCalled);
}

TEST_F(MainWindowTest, FailedPackAtExitKeepsEverythingAndTheProgramOpen) {
    makeReadyDossier(true);
    h.start();
    h.login("BUDI", "RAHASIA");
    const QByteArray before = readFile(h.packagePath());
    // The package cannot be replaced: a folder of that name now stands in its place.
    ASSERT_TRUE(QFile::rename(h.packagePath(), h.tmp.path("saved.ext")));
    // The package is moved away and a non-empty folder is made at its path, so replacing the
    // package fails.
    QDir().mkpath(h.packagePath() + "/inside");
    h.click("menuButton11");
    const QList<Shown> shown = h.dialogs.takeMessages();
    ASSERT_EQ(shown.size(), 1);
    // The detail is compared with itself, so only the caption, text and icon are fixed; the next
    // line requires the detail to be non-empty.
    EXPECT_EQ(shown[0], (Shown{"Kesalahan", "penyimpanan gagal, silahkan ulangi", Icon::Error,
                               shown[0].detail}));
    EXPECT_FALSE(shown[0].detail.isEmpty());
    EXPECT_FALSE(h.root->hasEnded());
    EXPECT_FALSE(h.quitCalled);
    EXPECT_TRUE(QFileInfo::exists(h.ws.workingDatabase()));
    // After the failed pack the working copy is opened again and still answers queries; the
    // progress window is hidden.
    EXPECT_EQ(valueOf(h.root->session().database(), "user", "a = 'IDENTITAS DOSEN'"), "BUDI")
        << "the connection opens again";
    EXPECT_FALSE(h.window<ui::ProgressWindow>().isVisible());

    // With the folder gone the second exit packs, ends the program and writes a non-empty package.
    QDir(h.packagePath()).removeRecursively();
    h.click("menuButton11");
    EXPECT_TRUE(h.root->hasEnded());
    EXPECT_NE(readFile(h.packagePath()), QByteArray());
    Q_UNUSED(before);
}

TEST_F(MainWindowTest, ExitWithoutPackingDiscardsTheRun) {
    makeReadyDossier(true);
    const QByteArray before = readFile(h.packagePath());
    h.start();
    h.login("BUDI", "RAHASIA");
    // All rows are deleted, yet exiting without packing must leave the package's bytes as they
    // were and remove the working copy and the marker.
    ASSERT_TRUE(h.root->session().database().execute("DELETE FROM xy"));
    h.root->mainWindow().exitWithoutPacking();
    EXPECT_TRUE(h.quitCalled);
    EXPECT_EQ(readFile(h.packagePath()), before);
    EXPECT_FALSE(QFileInfo::exists(h.ws.workingDatabase()));
    EXPECT_FALSE(QFileInfo::exists(h.ws.sessionMarker()));
}

TEST_F(MainWindowTest, ProgressBarFollowsThePacking) {
    makeReadyDossier(true);
    h.start();
    h.login("BUDI", "RAHASIA");
    h.click("menuButton11");
    // The trail of the packing at exit has at least four steps, starts at 10, ends at 100 and
    // never goes down.
    const QList<int> trail = h.window<ui::ProgressWindow>().trail();
    ASSERT_GE(trail.size(), 4);
    EXPECT_EQ(trail.first(), 10);
    EXPECT_EQ(trail.last(), 100);
    EXPECT_TRUE(std::is_sorted(trail.begin(), trail.end()));
}

} // namespace

namespace {

// On a 1366x768 laptop, at 100 % and at 125 % scaling (the taskbar taking 40 pixels), every window
// fits whole, its controls reachable (what does not fit scrolls), centred on the main window.
TEST(WindowSizesTest, EveryWindowFitsASmallLaptop) {
    AppHarness h;
    h.start();
    for (const double scaling : {1.0, 1.25}) {
        // The room is the screen less the 40-pixel taskbar, divided by the scaling and cut to
        // whole pixels. At 1.25 that is 1366/1.25 = 1092.8 giving 1092 wide, and 728/1.25 = 582.4
        // giving 582 high; at 1.0 it is 1366 by 728.
        const QRect room(0, 0, int(1366 / scaling), int((768 - 40) / scaling));
        // The main window is fitted first, so that each other window can be centred on it.
        ui::fitAndCentre(&h.main(), nullptr, room);
        for (QWidget* window : h.root->windows()) {
            SCOPED_TRACE(window->objectName().toStdString() + " at " +
                         std::to_string(int(scaling * 100)) + " %");
            ui::fitAndCentre(window, &h.main(), room);
            // The least size is the larger of the layout's minimum hint and any fixed minimum, in
            // each direction; this is what the window cannot shrink below.
            const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
            EXPECT_LE(least.width(), room.width()) << "its controls need more width";
            EXPECT_LE(least.height(), room.height()) << "its controls need more height";
            EXPECT_TRUE(room.contains(window->geometry())) << "placed inside the screen";
        }
    }
}

} // namespace
