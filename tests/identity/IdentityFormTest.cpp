/*
 * Drives the lecturer identity form through the whole application with the app harness. A dossier
 * package is built with one identity row and two assessor account rows, the app is started and
 * logged into, and each test opens the form from the first menu button. Tests check what the user
 * sees (dialog texts, labels, visibility, focus) and what lands in the database, read back with
 * countRows and valueOf. Dialog answers are queued before the click that opens the dialog. Shown
 * texts are taken afterwards, so each check starts from an empty queue.
 */
#include "dossier/Passwords.h"
#include "store/Statement.h"
#include "support/AppHarness.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace bkd;
using app::MainWindow;
using test::AppHarness;
using test::countRows;
using test::readFile;
using test::valueOf;
using test::writeFile;

namespace {

class IdentityFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two account rows carry a = '1' and a = '2', the slot numbers the assessor tests look
        // up. Their passdb values are only checked for being left alone or replaced.
        ASSERT_TRUE(test::makeDossierPackage(
            h.packagePath(), {test::lecturerIdentity({{"pt", "UNIV"}}),
                              {{"user", "asesor1"}, {"passdb", "USED"}, {"a", "1"}},
                              {{"user", "asesor2"}, {"passdb", "USED"}, {"a", "2"}}}));
        h.start();
        h.login("BUDI", "RAHASIA");
        // Every test assumes it starts from the menu. If the login failed, every click below would
        // miss its widget.
        ASSERT_EQ(h.main().currentLayout(), MainWindow::Layout::Menu);
    }

    // Opening the form hides the main window, so main().isVisible() later tells whether the form
    // has handed control back.
    void openForm() {
        h.click("menuButton1");
        ASSERT_TRUE(h.window<identity::IdentityForm>().isVisible());
        ASSERT_FALSE(h.main().isVisible());
    }

    void fillIdentity() {
        h.setText("field_c", "0011223344");
        h.setText("field_d", "BUDI SANTOSO");
        h.setText("field_e", "DR.");
        h.setText("field_f", "M.T.");
        h.setText("field_no", "Lektor Kepala");
        h.setText("field_x", "2016/2017");
        h.setText("field_y", "Ganjil");
        // In Qt, setCurrentIndex does not emit activated, so the signal is emitted by hand, as a
        // user's choice would emit it. The form derives the credit targets from that choice.
        auto* type = h.find<QComboBox>("field_u");
        type->setCurrentIndex(0);
        emit type->activated(0); // "DOSEN BIASA" chosen from the list
    }

    // One harness per test: a fresh package, a fresh app and empty dialog queues each time.
    AppHarness h;
};

// Before the identity is saved, the second menu button only asks for the identity and opens
// nothing. After a save, it opens the workload editor.
TEST_F(IdentityFormTest, LecturerFillsSavesAndTheWorkloadEntriesOpenUp) {
    h.click("menuButton2");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Silahkan lengkapi data identitas"});
    openForm();
    fillIdentity();
    // Index 5 is the sixth target. For DOSEN BIASA the rule table in IdentityServiceTest gives 1,
    // 1, 1, 9, 3, 12, so the sixth target is "12".
    EXPECT_EQ(h.window<identity::IdentityForm>().workingTargets()[5], "12");
    // type sends single keystrokes through the field's filter. "19a8-0 1" loses the letter, the
    // dash and the space, which leaves "19801".
    h.type("field_b", "19a8-0 1");
    EXPECT_EQ(h.text("field_b"), "19801") << "NIP takes digits only";

    h.click("saveIdentityButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data telah disimpan"});
    EXPECT_TRUE(h.main().isVisible());
    EXPECT_FALSE(h.window<identity::IdentityForm>().isVisible());
    // The context name is the front title, the name and the back title joined as fullName joins
    // them: a space after the front title and a comma before the back one.
    EXPECT_EQ(h.find<QLabel>("contextName")->text(), "DR. BUDI SANTOSO, M.T.");
    EXPECT_EQ(h.find<QLabel>("contextYear")->text(), "2016/2017");
    EXPECT_EQ(h.find<QLabel>("contextSemester")->text(), "Ganjil");
    store::Database& db = h.root->session().database();
    // b1 and b6 are the first and sixth targets. One matching row proves that the type, the NIP
    // and the position were written to the identity row together.
    EXPECT_EQ(countRows(db, "a = 'IDENTITAS DOSEN' AND b = '19801' AND u = 'DOSEN BIASA' AND "
                            "b1 = '1' AND b6 = '12' AND no = 'Lektor Kepala'"),
              1);
    EXPECT_TRUE(h.root->context().identityComplete());

    // The same button that refused at the start now opens the workload editor.
    h.click("menuButton2");
    EXPECT_TRUE(h.window<workload::WorkloadEditor>().isVisible());
    EXPECT_FALSE(h.main().isVisible());
}

// A type typed by hand that is not in the list is dropped when focus leaves the box. The birth
// date is written from the calendar as dd/MM/yyyy, so 7 March 1980 becomes "07/03/1980".
TEST_F(IdentityFormTest, TypeTypedByHandFallsBackAndBirthDateComesFromThePicker) {
    openForm();
    fillIdentity();
    h.setText("field_u", "DOSEN LUAR BIASA");
    h.moveFocus("field_u", "field_v");
    EXPECT_EQ(h.text("field_u"), "DOSEN BIASA") << "the box itself shows the last type chosen";

    h.find<QCalendarWidget>("birthDateCalendar")->setSelectedDate(QDate(1980, 3, 7));
    EXPECT_EQ(h.text("field_j"), "07/03/1980");
    h.click("saveIdentityButton");
    // This only empties the message queue; the stored value is checked below instead.
    h.dialogs.takeTexts();
    EXPECT_EQ(valueOf(h.root->session().database(), "j", "a = 'IDENTITAS DOSEN'"), "07/03/1980");
}

// Tab from "Simpan" comes round to the first field, with no stop on the scrolling entry area,
// which shows no focus.
TEST_F(IdentityFormTest, TabComesRoundToTheFirstField) {
    openForm();
    // QApplication::focusWidget answers for the active window, so the form is made active before
    // focus is set and Tab is sent.
    QApplication::setActiveWindow(&h.window<identity::IdentityForm>());
    h.find<QWidget>("saveIdentityButton")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), h.find<QWidget>("field_ag"));
}

// Choosing an assessor fills the slot's fields and resets that slot's password at once, before any
// save. The save then renames the slot's account row to the chosen name. Unless a name was chosen,
// the slot's account keeps its old name.
TEST_F(IdentityFormTest, AssessorsArePickedAndBecomeLoginNames) {
    openForm();
    fillIdentity();
    // Slot 2's stored password is taken before any choice, so it can be shown unchanged after slot
    // 1 is chosen.
    const QString slot2Password = valueOf(h.root->session().database(), "passdb", "a = '2'");
    h.click("chooseAssessorSlot1");
    auto& picker = h.window<assessors::AssessorPicker>();
    ASSERT_TRUE(picker.isVisible());
    EXPECT_EQ(h.find<QLabel>("pickerTitle")->text(), "IDENTITAS ASESOR 1");
    EXPECT_TRUE(h.visible("chooseAssessor1"));
    EXPECT_FALSE(h.visible("chooseAssessor2"));
    EXPECT_EQ(picker.focusWidget(), h.find<QLineEdit>("keyword")) << "ready for typing";

    h.type("keyword", "uji"); // searches after a short pause
    // The search runs after a delay, so waitFor polls until the model holds the single match.
    ASSERT_TRUE(AppHarness::waitFor([&] { return picker.model().rowCount() == 1; }));
    h.click("chooseAssessor1");
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(h.text("field_z"), "Dr. Uji");
    EXPECT_TRUE(h.text("field_r").isEmpty());
    EXPECT_EQ(h.text("field_aa"), "123456789012345");
    store::Database& db = h.root->session().database();
    EXPECT_TRUE(dossier::verifyPassword(valueOf(db, "passdb", "a = '1'"), "60947"));
    EXPECT_EQ(valueOf(db, "passdb", "a = '2'"), slot2Password) << "slot 2 untouched";

    // Slot 2 chosen before any search: empty fields, password reset all the same.
    h.click("chooseAssessorSlot2");
    // The picker's model is empty until a search has run, so the choice below fills slot 2 with
    // empty values.
    EXPECT_EQ(picker.model().rowCount(), 0);
    h.click("chooseAssessor2");
    EXPECT_EQ(h.text("field_ab"), "");
    EXPECT_TRUE(dossier::verifyPassword(valueOf(db, "passdb", "a = '2'"), "60947"));

    h.click("saveIdentityButton");
    h.dialogs.takeTexts();
    EXPECT_EQ(countRows(db, "user = 'Dr. Uji' AND a = '1'"), 1);
    // The slot 2 choice had no row, so no name came with it and the account keeps "asesor2".
    EXPECT_EQ(countRows(db, "user = 'asesor2' AND a = '2'"), 1);

    // menuButton11 leaves the session. A restart is needed to show the login list read again from
    // the saved accounts.
    h.click("menuButton11");
    h.restart();
    EXPECT_EQ(h.find<QComboBox>("userList")->count(), 2);
    h.login("Dr. Uji", "60947");
    ASSERT_EQ(h.main().currentLayout(), MainWindow::Layout::Menu);
    // An assessor logged in this way cannot open the identity form.
    EXPECT_FALSE(h.find<QPushButton>("menuButton1")->isEnabled());
}

TEST_F(IdentityFormTest, EmptyKeywordListsTheWholeRegisterByCari) {
    openForm();
    h.click("chooseAssessorSlot2");
    h.click("searchButton");
    // With an empty keyword, "Cari" lists the whole register, which holds one entry here.
    EXPECT_EQ(h.window<assessors::AssessorPicker>().model().rowCount(), 1);
    h.window<assessors::AssessorPicker>().close(); // closed without a choice
    EXPECT_TRUE(h.window<identity::IdentityForm>().isVisible());
    EXPECT_EQ(h.text("field_ab"), "");

    // Escape closes it without a choice too; Enter on a found row chooses that row.
    auto& picker = h.window<assessors::AssessorPicker>();
    // The picker window is reused for every opening, so the grid is found once outside the loop.
    auto* grid = picker.findChild<QTableView*>("assessorGrid");
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        h.click("chooseAssessorSlot2");
        h.click("searchButton");
        ASSERT_EQ(picker.model().rowCount(), 1);
        // Key events go to the active window's focus, so the picker is made active before Escape
        // or Return reaches the grid.
        QApplication::setActiveWindow(&picker);
        grid->setFocus();
        QTest::keyClick(grid, key);
        EXPECT_FALSE(picker.isVisible());
        EXPECT_TRUE(h.window<identity::IdentityForm>().isVisible());
        EXPECT_EQ(h.text("field_ab"), QString(key == Qt::Key_Escape ? "" : "Dr. Uji"));
    }
}

// A document is stored against the identity row that matches the saved name. A download proposes
// the stored file name and writes under that name whatever name was typed in the save dialog.
TEST_F(IdentityFormTest, DocumentsUploadDownloadAndTheirIcons) {
    openForm();
    fillIdentity();
    h.click("saveIdentityButton");
    h.dialogs.takeTexts();
    // The save closed the form, so it is opened again to reach the document buttons.
    h.click("menuButton1");

    EXPECT_FALSE(h.visible("downloadDocument2"));
    ASSERT_TRUE(writeFile(h.tmp.path("ijazah s1.pdf"), "diploma"));
    h.dialogs.openNext(h.tmp.path("ijazah s1.pdf"));
    h.click("uploadDocument2");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Upload berhasil"});
    EXPECT_TRUE(h.visible("downloadDocument2"));
    EXPECT_EQ(valueOf(h.root->session().database(), "m", "a = 'IDENTITAS DOSEN'"), "ijazah s1.pdf");

    QDir().mkpath(h.tmp.path("unduh"));
    h.dialogs.saveNext(h.tmp.path("unduh/nama lain.txt"));
    h.click("downloadDocument2");
    EXPECT_EQ(h.dialogs.lastProposedName(), "ijazah s1.pdf");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Download file berhasil"});
    // Only the stored name is in the folder; the "nama lain.txt" typed in the dialog was not used.
    EXPECT_EQ(QDir(h.tmp.path("unduh")).entryList(QDir::Files), QStringList{"ijazah s1.pdf"});
    EXPECT_EQ(readFile(h.tmp.path("unduh/ijazah s1.pdf")), "diploma");

    // Nama changed but not saved: nothing matches, and the user is told what to do.
    h.setText("field_d", "ORANG LAIN");
    h.dialogs.openNext(h.tmp.path("ijazah s1.pdf"));
    h.click("uploadDocument5");
    EXPECT_EQ(h.dialogs.takeTexts(),
              QStringList{"Upload gagal, simpan data identitas terlebih dahulu"});
    EXPECT_FALSE(h.visible("downloadDocument5"));
    // An empty path scripts a cancelled file dialog, which gets the plain failure text.
    h.dialogs.openNext(QString());
    h.click("uploadDocument1");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Upload gagal"});
}

// The uploaded photo shows at once, and only its name is checked in set1. Closing the window saves
// the typed fields, but no assessor account is renamed and no position is set in the context. Once
// set1 is emptied, the photo no longer shows.
TEST_F(IdentityFormTest, PhotoShowsOnlyWithItsNameAndCloseSavesWithoutAccounts) {
    openForm();
    fillIdentity();
    ASSERT_TRUE(writeFile(h.tmp.path("foto.jpg"), test::jpegBytes(60, 80)));
    h.dialogs.openNext(h.tmp.path("foto.jpg"));
    h.click("uploadPhotoButton");
    EXPECT_TRUE(h.dialogs.takeMessages().isEmpty());
    EXPECT_FALSE(h.find<QLabel>("photo")->pixmap().isNull());
    EXPECT_EQ(valueOf(h.root->session().database(), "set1", "a = 'IDENTITAS DOSEN'"), "foto.jpg");

    h.setText("field_z", "DIKETIK SENDIRI");
    h.window<identity::IdentityForm>().close(); // the system's close command saves too
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data telah disimpan"});
    EXPECT_TRUE(h.main().isVisible());
    EXPECT_EQ(valueOf(h.root->session().database(), "z", "a = 'IDENTITAS DOSEN'"),
              "DIKETIK SENDIRI");
    // Slot 1 still carries its old account name, so the close renamed no one.
    EXPECT_EQ(countRows(h.root->session().database(), "user = 'asesor1'"), 1)
        << "close names no account";
    EXPECT_TRUE(h.root->context().functionalPosition().isEmpty());

    openForm();
    EXPECT_FALSE(h.find<QLabel>("photo")->pixmap().isNull()) << "the stored photo comes back";
    h.window<identity::IdentityForm>().close();
    h.dialogs.takeTexts();
    // Only the name column is cleared; the form must then show no photo.
    ASSERT_TRUE(h.root->session().database().execute(
        "UPDATE xy SET set1 = '' WHERE a = 'IDENTITAS DOSEN'"));
    openForm();
    EXPECT_TRUE(h.find<QLabel>("photo")->pixmap().isNull());
}

TEST_F(IdentityFormTest, FailedSaveIsSaidAndTheFormStaysOpenUntilItSaves) {
    openForm();
    fillIdentity();
    store::Database& db = h.root->session().database();
    // fillTheDisk makes every write fail with "database or disk is full"; the triggers dropped
    // further down are what it installs.
    ASSERT_TRUE(test::fillTheDisk(db));
    h.click("saveIdentityButton");
    auto& form = h.window<identity::IdentityForm>();
    form.close(); // the system's close command saves too, and is refused while that fails
    const QList<test::ScriptedDialogs::Shown> shown = h.dialogs.takeMessages();
    // Two failures, one from the button and one from the window's close. Each shows the same text
    // with SQLite's error as the detail.
    ASSERT_EQ(shown.size(), 2);
    for (const auto& message : shown) {
        EXPECT_EQ(message.text, "Penyimpanan gagal, silahkan coba lagi");
        EXPECT_EQ(message.detail, "database or disk is full");
    }
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(h.main().isVisible());
    EXPECT_EQ(h.text("field_d"), "BUDI SANTOSO") << "nothing typed is lost";

    // Once the three triggers are dropped, writes go through again and the same close saves and
    // hides the form.
    for (const char* trigger : {"full_INSERT", "full_UPDATE", "full_DELETE"})
        ASSERT_TRUE(db.execute(QByteArray("DROP TRIGGER ") + trigger));
    form.close();
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data telah disimpan"});
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(valueOf(db, "d", "a = 'IDENTITAS DOSEN'"), "BUDI SANTOSO");
}

} // namespace
