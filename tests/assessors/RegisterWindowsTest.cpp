/*
 * Drives the administrator's assessor register windows through AppHarness, with scripted file
 * dialogs and message boxes standing in for the user's answers. SetUp builds a dossier package
 * holding one lecturer identity, starts the program and logs in as admin, so each test begins at
 * the assessor input window. The first test reads a workbook, checks the sheet model it fills,
 * stores it, answers the version window and finds that the list now searches the stored register.
 * The second test checks that a wrong format, a corrupt file, a declined damaged file and a
 * cancelled dialog all leave nothing to store.
 */
#include "app/VersionWindow.h"
#include "assessors/AssessorInputWindow.h"
#include "dossier/Passwords.h"
#include "store/Statement.h"
#include "support/AppHarness.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace bkd;
using test::AppHarness;

namespace {

QString fixture(const char* name) {
    return QStringLiteral(BKD_TEST_DATA "/register/") + QLatin1String(name);
}

class RegisterWindowsTest : public ::testing::Test {
protected:
    // A failed ASSERT here ends the test before its body runs, so every test body can take the
    // input window as shown.
    void SetUp() override {
        ASSERT_TRUE(test::makeDossierPackage(h.packagePath(), {test::lecturerIdentity()}));
        h.start();
        h.setText("userList", "admin");
        h.setText("password", "392614");
        h.click("adminLoginButton");
        ASSERT_TRUE(h.window<assessors::AssessorInputWindow>().isVisible());
    }
    // Counts rows of the dossier's cek table whose column b equals the name, read back through the
    // alias n; 1 means a stored assessor reached the database, 0 that nothing did.
    int inDossierRegister(const char* name) {
        store::Statement st(h.root->session().database(),
                            "SELECT count(*) AS n FROM cek WHERE b = :b");
        return int(test::firstInteger(st.bind("b", QLatin1String(name)), "n"));
    }
    // One harness per test: each test gets a fresh package, session and set of scripted dialogs.
    AppHarness h;
};

TEST_F(RegisterWindowsTest, AdministratorImportsAWorkbookAndFindsTheAssessors) {
    auto& input = h.window<assessors::AssessorInputWindow>();
    EXPECT_FALSE(h.find<QPushButton>("storeButton")->isEnabled()) << "nothing read yet";

    // Before any workbook is read, the list searches the register the program carries.
    h.click("viewButton");
    auto& list = h.window<assessors::AssessorListWindow>();
    ASSERT_TRUE(list.isVisible());
    h.type("keyword", "Contoh");
    h.click("searchButton");
    EXPECT_GE(list.model().rowCount(), 1) << "an assessor of the carried register";
    h.click("listBackButton");
    ASSERT_TRUE(input.isVisible());
    h.click("viewButton"); // and Escape leaves it as "Kembali" does
    // Makes the list the active window, as after a user's click, before Escape is sent to its
    // keyword box.
    QApplication::setActiveWindow(&list);
    QTest::keyClick(list.findChild<QLineEdit*>("keyword"), Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
    ASSERT_TRUE(input.isVisible());

    // While the file dialog shows, the notice stands in the list's place: nothing below moves.
    const int backAt = h.find<QPushButton>("backButton")->y();
    bool looked = false;
    // The callback runs while the scripted open dialog is showing; looked proves it ran at all.
    h.dialogs.whileNextOpenShows([&] {
        looked = true;
        // Flushes pending layout requests so the notice's and button's geometry are current before
        // they are compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(h.visible("readingNotice"));
        EXPECT_FALSE(h.visible("sheetList"));
        EXPECT_EQ(h.find<QPushButton>("backButton")->y(), backAt);
    });
    h.dialogs.openNext(fixture("openpyxl.xlsx"));
    h.click("browseButton");
    EXPECT_TRUE(looked);
    EXPECT_TRUE(h.visible("sheetList"));
    EXPECT_FALSE(h.visible("readingNotice"));
    EXPECT_EQ(h.dialogs.lastFilter().contains("*.ods"), true) << "all four kinds offered";
    EXPECT_EQ(h.text("fileBox"), QDir::toNativeSeparators(fixture("openpyxl.xlsx")));
    // The same model object is checked again after storing, when it must be empty.
    const assessors::SheetModel& rows = input.list();
    EXPECT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.columnCount(), 7);
    // The openpyxl fixture gives 3 rows of 7 columns, column 1 headed Nama; the tooltip repeats
    // the cell's text.
    EXPECT_EQ(rows.headerData(1, Qt::Horizontal).toString(), "Nama");
    EXPECT_EQ(rows.data(rows.index(2, 1)).toString(), "Dr. Cici");
    EXPECT_EQ(rows.data(rows.index(2, 1), Qt::ToolTipRole).toString(), "Dr. Cici");
    ASSERT_TRUE(h.find<QPushButton>("storeButton")->isEnabled());

    h.click("storeButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data Sudah Disimpan"});
    EXPECT_EQ(inDossierRegister("Dr. Cici"), 1);
    EXPECT_EQ(rows.rowCount(), 0) << "the window is emptied";
    EXPECT_TRUE(h.text("fileBox").isEmpty());
    EXPECT_FALSE(h.find<QPushButton>("storeButton")->isEnabled());
    // A successful store opens the version window, which saves with its own confirmation message.
    EXPECT_TRUE(h.window<app::VersionWindow>().isVisible()) << "the new version text is asked";
    h.setText("versionText", "2026-12");
    h.click("saveVersionButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data Sudah Disimpan"});

    // The list now searches the dossier's register.
    h.click("viewButton");
    h.setText("keyword", "Contoh");
    h.click("searchButton");
    EXPECT_EQ(list.model().rowCount(), 0) << "the carried register is no longer searched";
    h.setText("keyword", "Cici");
    h.click("searchButton");
    EXPECT_EQ(list.model().rowCount(), 1);
    list.close();
    EXPECT_TRUE(input.isVisible());
    h.click("backButton");
    EXPECT_TRUE(h.main().isVisible());
    // Back from the input window returns to the main window's login layout, not to a logged-in
    // one.
    EXPECT_EQ(h.main().currentLayout(), app::MainWindow::Layout::Login);
}

TEST_F(RegisterWindowsTest, SheetWithSixColumnsOrAFileThatIsNoWorkbookStoresNothing) {
    h.dialogs.openNext(fixture("six-columns.xlsx"));
    h.click("browseButton");
    h.click("storeButton");
    // A six-column sheet is read without complaint; only storing refuses it, with exactly one
    // message and no row written.
    const QList<test::ScriptedDialogs::Shown> shown = h.dialogs.takeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, "Format excel tidak sesuai");
    EXPECT_EQ(inDossierRegister("Dr. Enam"), 0);
    EXPECT_FALSE(h.window<app::VersionWindow>().isVisible());

    h.dialogs.openNext(fixture("corrupt.xlsx"));
    h.click("browseButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Format excel tidak sesuai"});
    EXPECT_EQ(h.window<assessors::AssessorInputWindow>().list().rowCount(), 0);
    EXPECT_FALSE(h.find<QPushButton>("storeButton")->isEnabled()) << "nothing read to store";

    // A damaged .xls whose reader lost rows: shown only when the administrator says so.
    h.dialogs.openNext(fixture("damaged.xls"));
    // Declining the damage question leaves the list empty; accepting the same file below fills 87
    // rows, while the question names 88 read.
    h.dialogs.answerNext(false);
    h.click("browseButton");
    const auto asked = h.dialogs.takeQuestions();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.startsWith("file .xls rusak: hanya 88 dari 151 baris yang terbaca"))
        << asked[0].text.toStdString();
    EXPECT_EQ(h.window<assessors::AssessorInputWindow>().list().rowCount(), 0);
    h.dialogs.openNext(fixture("damaged.xls"));
    h.dialogs.answerNext(true);
    h.click("browseButton");
    h.dialogs.takeQuestions();
    EXPECT_EQ(h.window<assessors::AssessorInputWindow>().list().rowCount(), 87);

    // An empty path is how the scripted dialog reports a cancel.
    h.dialogs.openNext(QString()); // cancelled: an empty list, nothing said, nothing to store
    h.click("browseButton");
    EXPECT_TRUE(h.text("fileBox").isEmpty());
    EXPECT_FALSE(h.find<QPushButton>("storeButton")->isEnabled());
}

} // namespace
