/*
 * Drives the professors' special-obligation register and its conclusion form with the app harness.
 * SetUp builds a package whose identity row holds the position Profesor and the numbers 0011 and
 * 123, then logs in to the menu. menuButton7 opens the register in entry mode. The chooser behind
 * menuButton9 opens it in conclusion mode, where the assessor sets a check for each work and opens
 * ObligationConclusionForm. The helpers pick combo entries as a user would, add works, and click a
 * listed work by its title, mapping titles to rows through the window's works(). Tests check
 * widget state, dialog texts and stored columns, and wait on the form's save timer where the form
 * saves after a delay.
 */
#include "app/ConclusionChooser.h"
#include "dossier/Passwords.h"
#include "obligations/ObligationConclusionForm.h"
#include "obligations/ObligationWindow.h"
#include "reports/ReportPreview.h"
#include "store/Statement.h"
#include "support/AppHarness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace bkd;
using test::AppHarness;
using test::countRows;
using test::valueOf;
using test::writeFile;

namespace {

class ObligationWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            test::makeDossierPackage(h.packagePath(), {test::lecturerIdentity({{"c", "0011"},
                                                                               {"ag", "123"},
                                                                               {"aj", "PROF. BUDI"},
                                                                               {"no", "Profesor"},
                                                                               {"x", "2016/2017"},
                                                                               {"y", "Ganjil"},
                                                                               {"id", "0011"},
                                                                               {"b1", "1"}})}));
        // The article file is written once here for the tests that upload it.
        ASSERT_TRUE(writeFile(h.tmp.path("artikel.pdf"), "the article"));
        h.start();
        h.login("BUDI", "RAHASIA");
        ASSERT_EQ(h.main().currentLayout(), app::MainWindow::Layout::Menu);
    }

    obligations::ObligationWindow& window() { return h.window<obligations::ObligationWindow>(); }
    // Fails the test when the text is not offered. activated is emitted by hand because
    // setCurrentIndex does not emit it, and the window reacts to that signal.
    void choose(const char* box, const QString& text) {
        auto* combo = h.find<QComboBox>(box);
        ASSERT_NE(combo, nullptr) << box;
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // The kind is chosen last because choosing it lays out the forum rows and document slots that
    // the tests then look at.
    void addWork(const QString& year, const QString& title, const QString& kind) {
        h.click("addWorkButton");
        h.setText("workYear", year);
        h.setText("workTitle", title);
        choose("workKind", kind);
    }
    // The register in conclusion mode, through the chooser's second entry.
    // The register of the period from 2015 with one saved journal "Jurnal A"; back at the menu.
    void registerOneJournal() {
        h.click("menuButton7");
        choose("startYear", "2015");
        addWork("2015", "Jurnal A", "Jurnal Internasional Bereputasi");
        h.click("saveWorkButton");
        h.click("obligationBackButton");
        h.dialogs.takeTexts();
    }
    void openConclusionMode() {
        h.click("menuButton9");
        // Row 1 is the chooser's second entry, the one that leads to the register's conclusion
        // mode.
        h.find<QListWidget>("conclusionList")->setCurrentRow(1);
        h.click("obligationConclusionButton");
    }
    // Returns -1 when the title is not listed. Row i of the list is works()[i].
    int rowOf(const QString& title) {
        const QList<obligations::Work>& works = window().works();
        for (int i = 0; i < works.size(); ++i)
            if (works[i].title == title)
                return i;
        return -1;
    }
    void click(const QString& title) {
        const int row = rowOf(title);
        ASSERT_GE(row, 0) << title.toStdString();
        auto* list = h.find<QTableWidget>("workList");
        // Column 2 is used. setCurrentCell and cellClicked are both needed because the window
        // reacts to the signal, not to the selection alone.
        list->setCurrentCell(row, 2); // as a click makes it
        emit list->cellClicked(row, 2);
    }
    AppHarness h;
};

TEST_F(ObligationWindowsTest, ProfessorRecordsWorksAndTheAssessorConcludes) {
    h.click("menuButton7");
    ASSERT_TRUE(window().isVisible());
    EXPECT_EQ(window().windowTitle(), "KEWAJIBAN KHUSUS PROFESOR");
    EXPECT_TRUE(window().works().isEmpty()) << "no period chosen yet";
    // Entry mode: the kinds in the list, the review band, a start year to choose.
    EXPECT_EQ(h.find<QTableWidget>("workList")->horizontalHeaderItem(3)->text(), "JENIS KARYA");
    EXPECT_TRUE(h.visible("reviewBand"));
    EXPECT_FALSE(h.visible("checkBand"));
    EXPECT_TRUE(h.find<QComboBox>("startYear")->isEnabled());
    // Neither year is filled until the user chooses a start year.
    EXPECT_EQ(h.find<QComboBox>("startYear")->currentText(), "") << "no year is suggested";
    EXPECT_EQ(h.text("endYear"), "");
    choose("startYear", "2015");
    // The period covers three years, so a start of 2015 gives 2017. The end year is stored in the
    // identity row's semester column, and the start year goes to the context.
    EXPECT_EQ(h.text("endYear"), "2017");
    store::Database& db = h.root->session().database();
    EXPECT_EQ(valueOf(db, "semester", "a = 'IDENTITAS DOSEN'"), "2017");
    EXPECT_EQ(h.root->context().periodFirst(), "2015");

    // A reputable international journal, its article uploaded before "Simpan".
    addWork("2015", "Artikel Kami", "Jurnal Internasional Bereputasi");
    // A professor is offered six kinds; PositionDecidesWhoEntersAndWhichKinds shows eight for
    // Lektor Kepala.
    EXPECT_EQ(h.find<QComboBox>("workKind")->count(), 6) << "the kinds of a professor";
    EXPECT_EQ(h.text("forumCaption1"), "Nama Jurnal");
    EXPECT_EQ(h.text("slotCaption1"), "Artikel");
    h.setText("forum1", "Journal of Tests");
    // openNext queues the file the next open dialog returns, so it must come before the click.
    h.dialogs.openNext(h.tmp.path("artikel.pdf"));
    h.click("uploadWorkDocument1");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Upload berhasil"});
    h.click("saveWorkButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data berhasil disimpan"});
    // The stored work is shown whole, its kind and forum included; the kind list is empty.
    auto shownWhole = [&](const char* when) {
        EXPECT_TRUE(h.find<QTableWidget>("workList")->isEnabled()) << when;
        QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason); // browsing keeps the kind
        QApplication::sendEvent(h.find<QComboBox>("workKind"), &leaving);
        EXPECT_EQ(h.find<QComboBox>("workKind")->currentText(), "Jurnal Internasional Bereputasi")
            << when;
        EXPECT_EQ(h.find<QComboBox>("workKind")->count(), 0) << when;
        EXPECT_EQ(h.text("forumCaption1"), "Nama Jurnal") << when;
        EXPECT_EQ(h.text("forum1"), "Journal of Tests") << when;
        EXPECT_TRUE(h.visible("slotCaption1")) << when;
        EXPECT_TRUE(h.visible("updateWorkButton")) << when;
        EXPECT_FALSE(h.visible("cancelWorkButton")) << when;
        EXPECT_TRUE(h.visible("slotName1")) << when;
        EXPECT_EQ(h.text("slotName1"), "artikel.pdf") << when;
        auto* list = h.find<QTableWidget>("workList");
        ASSERT_TRUE(list->item(0, 0) && list->item(0, 3)) << when << ": a work is listed";
        EXPECT_EQ(list->item(0, 0)->text(), "1") << when;
        EXPECT_EQ(list->item(0, 3)->text(), "Jurnal Internasional Bereputasi") << when;
        EXPECT_EQ(list->currentRow(), 0) << when << ": the work shown is the one highlighted";
        EXPECT_TRUE(list->selectionModel()->isRowSelected(0, {})) << when;
    };
    shownWhole("after Simpan");
    h.click("obligationBackButton");
    h.click("menuButton7");
    shownWhole("opened again");
    // One row with the title in b, the kind's code M3 in g, the journal in i, the file name in m
    // and the slot caption in ad.
    EXPECT_EQ(countRows(db, "b = 'Artikel Kami' AND g = 'M3' AND i = 'Journal of Tests' AND "
                            "m = 'artikel.pdf' AND ad = 'Artikel'"),
              1);

    // A book shows the scope chooser instead of forum1. Clearing the title hides every forum row
    // and slot caption until a title is back.
    addWork("2016", "Buku Kami", "Buku");
    EXPECT_TRUE(h.visible("forumScope")) << "the scope chooser stands in row 1";
    h.setText("workTitle", "");
    EXPECT_FALSE(h.visible("forumScope")) << "without a title, no forum rows";
    EXPECT_EQ(h.text("slotCaption1"), "");
    h.setText("workTitle", "Buku Kami");
    EXPECT_TRUE(h.visible("forumScope"));
    h.setText("forumScope", "Internasional");
    h.click("saveWorkButton");
    addWork("2016", "Paten Kami", "Paten");
    EXPECT_FALSE(h.visible("slotCaption4")) << "a patent has three document slots";
    h.click("saveWorkButton");
    // 2018 lies outside the 2015–2017 period, so the work is stored but not listed.
    addWork("2018", "Di Luar Periode", "Buku");
    h.click("saveWorkButton");
    addWork("2017", "Hapus Saya", "Buku");
    h.click("saveWorkButton");
    // Four saves, one "Data berhasil disimpan" each.
    EXPECT_EQ(h.dialogs.takeTexts().size(), 4);
    EXPECT_EQ(valueOf(db, "i", "b = 'Buku Kami'"), "Internasional");
    EXPECT_EQ(countRows(db, "b = 'Di Luar Periode'"), 1) << "stored, though not listed";
    QStringList listed;
    for (const obligations::Work& w : window().works())
        listed << w.year + ' ' + w.title;
    EXPECT_EQ(listed, (QStringList{"2015 Artikel Kami", "2016 Buku Kami", "2016 Paten Kami",
                                   "2017 Hapus Saya"}));

    click("Paten Kami");
    h.setText("forum2", "IDP000123");
    // For a patent, forum row 2 is stored in column j.
    h.click("updateWorkButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data berhasil disimpan"});
    EXPECT_EQ(valueOf(db, "j", "b = 'Paten Kami'"), "IDP000123");
    click("Hapus Saya");
    // The next question is answered "Ya", so the delete goes ahead.
    h.dialogs.answerNext(true);
    h.click("deleteWorkButton");
    EXPECT_EQ(h.dialogs.takeQuestions().value(0).text, "Yakin akan menghapus data?");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data berhasil dihapus"});
    EXPECT_EQ(countRows(db, "b = 'Hapus Saya'"), 0);
    // After a delete the list is read again and its first work is shown whole.
    shownWhole("after Hapus Data");
    addWork("2016", "Batal Saja", "Buku");
    h.click("cancelWorkButton");
    shownWhole("after Batal");
    // Left while adding, the register opens again browsing, not adding.
    addWork("2016", "Ditinggal", "Buku");
    h.click("obligationBackButton");
    h.click("menuButton7");
    EXPECT_TRUE(h.visible("updateWorkButton"));
    EXPECT_FALSE(h.visible("saveWorkButton"));
    EXPECT_TRUE(h.find<QTableWidget>("workList")->isEnabled());
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason); // the stored kind is kept
    QApplication::sendEvent(h.find<QComboBox>("workKind"), &left);
    shownWhole("opened after leaving an add");
    // A kind typed by hand that is not in the list is replaced by the stored kind when focus
    // leaves the box.
    h.find<QComboBox>("workKind")->setEditText("bukan jenis"); // and comes back when left
    QApplication::sendEvent(h.find<QComboBox>("workKind"), &left);
    shownWhole("a kind that is none, left");
    h.click("obligationBackButton");
    ASSERT_TRUE(h.main().isVisible());

    // The assessor's check, through the chooser.
    h.click("menuButton9");
    h.find<QListWidget>("conclusionList")->setCurrentRow(1);
    h.click("obligationConclusionButton");
    ASSERT_TRUE(window().isVisible());
    EXPECT_EQ(window().mode(), obligations::ObligationWindow::Mode::Conclusion);
    EXPECT_EQ(h.find<QComboBox>("startYear")->currentText(), "2015") << "the stored period";
    // Conclusion mode: the checks in the list, the check band, the period fixed.
    EXPECT_EQ(h.find<QTableWidget>("workList")->horizontalHeaderItem(3)->text(),
              "CEKLIST ASESOR");
    EXPECT_FALSE(h.visible("reviewBand"));
    EXPECT_TRUE(h.visible("checkBand"));
    EXPECT_FALSE(h.find<QComboBox>("startYear")->isEnabled());
    EXPECT_EQ(h.text("endYear"), "2017");
    EXPECT_TRUE(h.visible("obligationConclusionFormButton"));
    for (const char* hidden :
         {"addWorkButton", "deleteWorkButton", "updateWorkButton", "saveWorkButton"})
        EXPECT_FALSE(h.visible(hidden)) << hidden;
    // Each check is saved as soon as it is chosen, into column u of the work's rows.
    for (const auto& [title, check] :
         {std::pair{"Artikel Kami", "Memenuhi"}, std::pair{"Buku Kami", "Memenuhi"},
          std::pair{"Paten Kami", "Tidak memenuhi"}}) {
        click(title);
        choose("checkChooser", check);
        EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data berhasil disimpan"});
    }
    EXPECT_EQ(valueOf(db, "u", "b = 'Paten Kami'"), "Tidak memenuhi");
    EXPECT_EQ(h.find<QTableWidget>("workList")->item(rowOf("Paten Kami"), 3)->text(),
              "Tidak memenuhi")
        << "the checks in the list";

    h.click("obligationConclusionFormButton");
    auto& form = h.window<obligations::ObligationConclusionForm>();
    ASSERT_TRUE(form.isVisible());
    // The identity joins c and ag with "/", and the period spans from the first year to the last.
    EXPECT_EQ(h.text("obligationIdentity"), "0011/123");
    EXPECT_EQ(h.text("obligationName"), "PROF. BUDI");
    EXPECT_EQ(h.text("obligationPeriod"), "2015 sampai 2017");
    EXPECT_EQ(h.text("obligationPosition"), "Profesor");
    EXPECT_EQ(h.text("yearHead1"), "2015");
    EXPECT_EQ(h.text("yearHead3"), "2017");
    EXPECT_EQ(h.find<QListWidget>("yearCodes1")->item(0)->text(), "M3");
    // yearCodes2 lists 2016's accepted works. The patent was judged "Tidak memenuhi", so only the
    // book's code B remains.
    EXPECT_EQ(h.find<QListWidget>("yearCodes2")->count(), 1) << "the patent is not accepted";
    EXPECT_EQ(h.find<QListWidget>("yearCodes2")->item(0)->text(), "B");
    EXPECT_EQ(h.text("obligationConclusionText"), "Kesimpulan: Memenuhi syarat UU");
    // The form evaluates and then saves after a timer; waitFor polls until the timer stops. That
    // save shows no dialog and writes only a status line.
    ASSERT_TRUE(AppHarness::waitFor([&] { return !form.saveTimer().isActive(); }));
    EXPECT_TRUE(h.dialogs.takeTexts().isEmpty()) << "the automatic save says nothing";
    EXPECT_TRUE(h.text("obligationSaveStatus").startsWith("Kesimpulan tersimpan pukul "));
    // The conclusion record is found by its first year in tahun and its last year in semester. b1
    // holds the verdict and a1 holds the first year's codes; the verdict's text also goes to c1 of
    // the identity row.
    const char* record = "a = 'wajibsimpulan' AND tahun = '2015' AND semester = '2017'";
    EXPECT_EQ(valueOf(db, "b1", record), "M");
    EXPECT_EQ(valueOf(db, "a1", record), "M3;");
    EXPECT_EQ(valueOf(db, "c1", "a = 'IDENTITAS DOSEN'"), "Kesimpulan: Memenuhi syarat UU");

    // The assessor's signed statement: a cancelled choice is said, a chosen file stored with the
    // period's conclusion and taken out again.
    h.dialogs.openNext(QString());
    h.click("uploadObligationScan");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Upload gagal"});
    ASSERT_TRUE(writeFile(h.tmp.path("pernyataan.pdf"), "signed statement"));
    h.dialogs.openNext(h.tmp.path("pernyataan.pdf"));
    h.click("uploadObligationScan");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Upload berhasil"});
    EXPECT_EQ(h.text("obligationScanName"), "pernyataan.pdf");
    // The scan's name is stored in aj of the period's conclusion record.
    EXPECT_EQ(valueOf(db, "aj", record), "pernyataan.pdf");
    ASSERT_TRUE(QDir().mkpath(h.tmp.path("keluar")));
    h.dialogs.saveNext(h.tmp.path("keluar/lain.pdf"));
    h.click("downloadObligationScan");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Download file berhasil"});
    EXPECT_EQ(test::readFile(h.tmp.path("keluar/pernyataan.pdf")), "signed statement");

    h.click("printObligationButton");
    auto& preview = h.window<reports::ReportPreview>();
    ASSERT_TRUE(preview.isVisible());
    // find counts matches in the preview; the conclusion line appears exactly once.
    EXPECT_GE(preview.find("Artikel Kami"), 1);
    EXPECT_EQ(preview.find("Kesimpulan: Memenuhi syarat UU"), 1);
    preview.close();

    // Shown again with the same total: nothing is evaluated or written. (Escape is "Kembali".)
    QApplication::setActiveWindow(&form);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    ASSERT_TRUE(window().isVisible());
    h.click("obligationConclusionFormButton");
    // The total has not changed since the last save, so reopening starts no timer.
    EXPECT_FALSE(form.saveTimer().isActive());
    h.click("saveObligationConclusion"); // but "Simpan dan Laporkan" writes again
    ASSERT_TRUE(AppHarness::waitFor([&] { return !form.saveTimer().isActive(); }));
    // An explicit save writes anyway and, unlike the automatic one, says so.
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data sudah disimpan"});

    // Shown again after a check changed the total: evaluated and saved again by itself.
    h.click("obligationConclusionBack");
    click("Buku Kami");
    // Rejecting the book changes the total, so the next opening evaluates again and starts the
    // timer.
    choose("checkChooser", "Tidak memenuhi");
    h.dialogs.takeTexts();
    h.click("obligationConclusionFormButton");
    EXPECT_TRUE(form.saveTimer().isActive());
    EXPECT_EQ(h.find<QListWidget>("yearCodes2")->count(), 0) << "the book is not accepted now";
    ASSERT_TRUE(AppHarness::waitFor([&] { return !form.saveTimer().isActive(); }));
    // With both 2016 works rejected, the second year's codes are now empty.
    EXPECT_EQ(valueOf(db, "a2", record), "");
    form.close();
    EXPECT_TRUE(h.main().isVisible());
}

// A period without works: browsing shows "Update" (it changes nothing), the assessor only
// "Kesimpulan" and "Kembali".
// Whichever way a row becomes the highlighted one, its work is shown, and "Hapus Data" deletes
// that work, not the one shown before.
TEST_F(ObligationWindowsTest, TheHighlightedWorkIsTheOneShownAndDeleted) {
    h.click("menuButton7");
    choose("startYear", "2015");
    for (const auto& [year, title] : {std::pair{"2015", "Buku A"}, {"2016", "Buku B"},
                                      {"2017", "Buku C"}}) {
        addWork(year, title, "Buku");
        // After "Tambah" the focus is in the year field.
        EXPECT_EQ(window().focusWidget(), h.find<QLineEdit>("workYear")) << "typed first";
        h.click("saveWorkButton");
    }
    h.dialogs.takeTexts();
    auto* list = h.find<QTableWidget>("workList");
    auto shown = [&] { return std::pair{list->currentRow(), h.text("workTitle")}; };
    EXPECT_EQ(shown(), (std::pair{0, QString("Buku A")}));
    // keyClick goes to the table itself, so the arrow keys move its current row as a user's would.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(shown(), (std::pair{1, QString("Buku B")}));
    h.dialogs.answerNext(true);
    h.click("deleteWorkButton");
    store::Database& db = h.root->session().database();
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data berhasil dihapus"});
    // Only the highlighted Buku B is gone; Buku A and Buku C remain.
    EXPECT_EQ(countRows(db, "b = 'Buku B'"), 0);
    EXPECT_EQ(countRows(db, "b IN ('Buku A', 'Buku C')"), 2);
    EXPECT_EQ(shown(), (std::pair{0, QString("Buku A")})) << "the list read again";
    // Ctrl+End goes to the last row, which is now row 1 after the delete.
    QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(shown(), (std::pair{1, QString("Buku C")}));
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(shown(), (std::pair{0, QString("Buku A")}));
    click("Buku C");
    EXPECT_EQ(shown(), (std::pair{1, QString("Buku C")}));
    // A letter, a digit or Enter reads the list again and shows its first work.
    for (Qt::Key key : {Qt::Key_X, Qt::Key_7, Qt::Key_Return}) {
        click("Buku C");
        QTest::keyClick(list, key);
        EXPECT_EQ(shown(), (std::pair{0, QString("Buku A")})) << key;
    }
}

// Escape is "Kembali": at once while nothing typed would be lost, after a question otherwise;
// "Tidak" keeps the window as it was. In conclusion mode nothing typed is ever stored.
TEST_F(ObligationWindowsTest, EscapeAsksBeforeDroppingWhatWasTyped) {
    registerOneJournal();
    store::Database& db = h.root->session().database();
    // Escape goes to the focused widget, or to the window when nothing holds focus, as a real key
    // press would.
    const auto escape = [&] {
        QApplication::setActiveWindow(&window());
        QWidget* focus = window().focusWidget();
        QTest::keyClick(focus ? focus : &window(), Qt::Key_Escape);
    };
    // Reopens the register when an earlier case left it, applies the change and presses Escape. It
    // returns how many questions were asked.
    const auto escapeFrom = [&](const char* menu, auto&& change) {
        if (!window().isVisible())
            h.click(menu);
        change();
        escape();
        return h.dialogs.takeQuestions().size();
    };
    const auto nothing = [] {};
    struct Case {
        const char* what;
        std::function<void()> change;
        qsizetype asked;
    };
    const QList<Case> cases = {
        {"the stored work as loaded", nothing, 0},
        {"its title changed", [&] { h.setText("workTitle", "Jurnal B"); }, 1},
        {"a forum row changed", [&] { h.setText("forum2", "Vol 9"); }, 1},
        {"an add with nothing typed", [&] { h.click("addWorkButton"); }, 0},
        {"an add with a year typed", [&] { h.click("addWorkButton"); h.type("workYear", "2016"); },
         1},
        {"an add with a kind chosen", [&] { h.click("addWorkButton"); choose("workKind", "Buku"); },
         1},
    };
    for (const Case& c : cases) {
        // Only the cases that ask get a scripted "Tidak"; the others must leave without any
        // question.
        if (c.asked)
            h.dialogs.answerNext(false);
        const qsizetype asked = escapeFrom("menuButton7", c.change);
        EXPECT_EQ(asked, c.asked) << c.what;
        // The window stays open exactly when a question was asked and answered "Tidak".
        EXPECT_EQ(window().isVisible(), asked > 0) << c.what << ": \"Tidak\" keeps the window";
        if (asked) {
            // The second Escape is answered "Ya" and must ask the same question before leaving.
            h.dialogs.answerNext(true);
            escape();
            const auto question = h.dialogs.takeQuestions();
            ASSERT_EQ(question.size(), 1) << c.what;
            EXPECT_EQ(question[0].caption, "Konfirmasi");
            EXPECT_EQ(question[0].text,
                      "Ada isian yang belum disimpan. Kembali ke menu tanpa menyimpan?");
            EXPECT_FALSE(window().isVisible()) << c.what << ": \"Ya\" leaves";
        }
        EXPECT_TRUE(h.main().isVisible()) << c.what;
    }
    // None of the changes left behind was stored: the one work keeps its title.
    EXPECT_EQ(countRows(db, "a = 'KEWAJIBAN KHUSUS PROFESOR'"), 1) << "nothing was stored";
    EXPECT_EQ(valueOf(db, "b", "a = 'KEWAJIBAN KHUSUS PROFESOR'"), "Jurnal A");

    // In conclusion mode the text typed is dropped without a question.
    openConclusionMode();
    h.setText("workTitle", "Diketik asesor");
    escape();
    EXPECT_TRUE(h.dialogs.takeQuestions().isEmpty());
    EXPECT_FALSE(window().isVisible());
}

// A period with no works still shows "Update" in entry mode and no forum rows. Conclusion mode
// shows only "Kesimpulan" among the buttons.
TEST_F(ObligationWindowsTest, AnEmptyPeriodShowsTheButtonsOfItsMode) {
    h.click("menuButton7");
    choose("startYear", "2020");
    ASSERT_TRUE(window().works().isEmpty());
    EXPECT_TRUE(h.visible("updateWorkButton"));
    EXPECT_FALSE(h.visible("saveWorkButton"));
    EXPECT_FALSE(h.visible("forum1"));
    h.click("obligationBackButton");
    openConclusionMode();
    ASSERT_TRUE(window().isVisible());
    for (const char* hidden :
         {"addWorkButton", "deleteWorkButton", "updateWorkButton", "saveWorkButton"})
        EXPECT_FALSE(h.visible(hidden)) << hidden;
    EXPECT_TRUE(h.visible("obligationConclusionFormButton"));
}

// Each kind shows its own forum rows: a text field or the scope chooser in row 1, and only the
// rows and document slots that it has.
TEST_F(ObligationWindowsTest, EachKindShowsItsForumRowsAndSlots) {
    // scope means the scope chooser stands in row 1 in place of forum1. rows and documents give
    // how many forum rows and upload slots the kind shows, so Karya Monumental has two rows but
    // three slots.
    h.click("menuButton7");
    choose("startYear", "2015");
    const struct {
        const char* kind;
        bool scope;
        int rows;
        int documents;
    } kinds[] = {{"Jurnal Internasional Bereputasi", false, 4, 4},
                 {"Jurnal Internasional", false, 4, 4},
                 {"Seminar Internasional Terindeks", false, 4, 4},
                 {"Paten", true, 3, 3},
                 {"Buku", true, 4, 4},
                 {"Karya Monumental", true, 2, 3}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        addWork("2016", "Karya", k.kind);
        EXPECT_EQ(h.visible("forum1"), !k.scope);
        EXPECT_EQ(h.visible("forumScope"), k.scope);
        // Rows 2 to 4 show up to the kind's row count.
        for (int r = 2; r <= 4; ++r)
            EXPECT_EQ(h.visible(qPrintable(QStringLiteral("forum%1").arg(r))), r <= k.rows) << r;
        for (int s = 1; s <= 4; ++s)
            EXPECT_EQ(h.visible(qPrintable(QStringLiteral("uploadWorkDocument%1").arg(s))),
                      s <= k.documents)
                << s;
        // Cancelling each add returns to browsing, so the next kind starts a new add.
        h.click("cancelWorkButton");
    }
}

TEST_F(ObligationWindowsTest, SaveNeedsYearTitleAndKindAndUploadNeedsYearAndTitle) {
    h.click("menuButton7");
    choose("startYear", "2020");
    // While adding, "Simpan" and "Batal" show at once, and the list is disabled so no other work
    // can be picked.
    h.click("addWorkButton");
    EXPECT_TRUE(h.visible("saveWorkButton")) << "before a kind is chosen too";
    EXPECT_TRUE(h.visible("cancelWorkButton"));
    EXPECT_FALSE(h.visible("updateWorkButton"));
    EXPECT_FALSE(h.find<QTableWidget>("workList")->isEnabled()) << "no other work while adding";
    // While adding, only a kind of the list survives leaving the chooser.
    h.find<QComboBox>("workKind")->setEditText("bukan jenis");
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(h.find<QComboBox>("workKind"), &left);
    // A kind not in the list is cleared on leaving the box while adding.
    EXPECT_EQ(h.find<QComboBox>("workKind")->currentText(), "");
    h.find<QComboBox>("workKind")->setEditText("Jurnal Internasional Bereputasi"); // the first
    QApplication::sendEvent(h.find<QComboBox>("workKind"), &left);
    EXPECT_EQ(h.find<QComboBox>("workKind")->currentText(), "Jurnal Internasional Bereputasi");
    h.find<QComboBox>("workKind")->setEditText("");
    // With no year, title or kind, the save is refused.
    h.click("saveWorkButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Silahkan lengkapi data"});
    h.setText("workYear", "2020");
    h.setText("workTitle", "Tanpa Jenis");
    // A year and a title without a kind are still refused.
    h.click("saveWorkButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Silahkan lengkapi data"});
    // A document of a new work needs its year and title first; no file is asked for.
    choose("workKind", "Buku");
    h.setText("workYear", "");
    ASSERT_TRUE(h.visible("uploadWorkDocument1"));
    // The upload is refused before any file dialog would open, and nothing is stored.
    h.click("uploadWorkDocument1"); // a file dialog would find no scripted answer
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Upload gagal, silahkan lengkapi data"});
    EXPECT_EQ(countRows(h.root->session().database(), "a = 'KEWAJIBAN KHUSUS PROFESOR'"), 0);
    h.click("cancelWorkButton");
    EXPECT_TRUE(h.visible("updateWorkButton"));
    h.click("obligationBackButton");
}

// A stored work's documents, and the failures a user can meet: nothing half-written, the window
// stays usable.
TEST_F(ObligationWindowsTest, DocumentsOfAStoredWorkAndFailuresThatSpeak) {
    // Failures while browsing a stored work. A missing file stores nothing. Upload, download and
    // removal each show their message. With writes failing, update and delete both report their
    // failure, change no row, and leave the window usable.
    h.click("menuButton7");
    choose("startYear", "2015");
    addWork("2015", "Artikel Kami", "Jurnal Internasional Bereputasi");
    h.click("saveWorkButton");
    h.dialogs.takeTexts();
    store::Database& db = h.root->session().database();
    click("Artikel Kami");

    h.dialogs.openNext(h.tmp.path("tidak-ada.pdf"));
    h.click("uploadWorkDocument1");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Upload gagal"});
    EXPECT_EQ(h.text("slotName1"), "");
    EXPECT_EQ(valueOf(db, "m", "b = 'Artikel Kami'"), "");

    h.dialogs.openNext(h.tmp.path("artikel.pdf"));
    h.click("uploadWorkDocument1");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Upload berhasil"});
    EXPECT_EQ(h.text("slotName1"), "artikel.pdf");
    ASSERT_TRUE(QDir().mkpath(h.tmp.path("unduh")));
    h.dialogs.saveNext(h.tmp.path("unduh/artikel.pdf"));
    h.click("downloadWorkDocument1");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Download file berhasil"});
    EXPECT_EQ(test::readFile(h.tmp.path("unduh/artikel.pdf")), "the article");
    // Removing a document clears the slot and the stored name in m.
    h.click("removeWorkDocument1");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"File terhapus"});
    EXPECT_EQ(h.text("slotName1"), "");
    EXPECT_EQ(valueOf(db, "m", "b = 'Artikel Kami'"), "");

    // From here every write fails, as in the identity form's failed-save test.
    ASSERT_TRUE(test::fillTheDisk(db));
    h.setText("workTitle", "Judul Baru");
    h.click("updateWorkButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Penyimpanan gagal, silahkan coba lagi"});
    EXPECT_EQ(countRows(db, "b = 'Judul Baru'"), 0);
    EXPECT_TRUE(window().isVisible());
    h.dialogs.answerNext(true);
    h.click("deleteWorkButton");
    h.dialogs.takeQuestions();
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Penghapusan gagal, silahkan coba lagi"});
    EXPECT_EQ(countRows(db, "b = 'Artikel Kami'"), 1);
    h.click("obligationBackButton");
    EXPECT_TRUE(h.main().isVisible());
}

// Only a "Lektor Kepala" or a "Profesor" keeps the register; the former has two more kinds.
TEST_F(ObligationWindowsTest, PositionDecidesWhoEntersAndWhichKinds) {
    // -1 marks a position that is refused at the door. The others give the number of kinds
    // offered.
    store::Database& db = h.root->session().database();
    for (const auto& [position, kinds] :
         {std::pair{"Lektor Kepala", 8}, std::pair{"Lektor", -1}, std::pair{"Profesor", 6}}) {
        // The position is set both in the stored row and in the context, so it is the same
        // wherever it is read.
        ASSERT_TRUE(store::Statement(db, "UPDATE xy SET no = :p WHERE a = 'IDENTITAS DOSEN'")
                        .bind("p", QString(position))
                        .run());
        h.root->context().setFunctionalPosition(position);
        h.click("menuButton7");
        if (kinds < 0) {
            EXPECT_EQ(h.dialogs.takeTexts(),
                      QStringList{"Hanya \"Lektor Kepala\" atau \"Profesor\" yang bisa mengakses"});
            EXPECT_TRUE(h.main().isVisible());
            continue;
        }
        ASSERT_TRUE(window().isVisible()) << position;
        choose("startYear", "2015");
        h.click("addWorkButton");
        EXPECT_EQ(h.find<QComboBox>("workKind")->count(), kinds) << position;
        h.click("cancelWorkButton");
        h.click("obligationBackButton");
    }
}

// A work is its title and year: uploads before "Simpan" give it a row per slot, and it is still
// listed, counted, stored and printed once.
TEST_F(ObligationWindowsTest, AWorkWithSeveralRowsCountsOnce) {
    // Three uploads before "Simpan" give the work three rows, one per slot. The list, the count,
    // the stored codes and the print must still treat it as one work.
    ASSERT_TRUE(writeFile(h.tmp.path("cover.pdf"), "the cover"));
    ASSERT_TRUE(writeFile(h.tmp.path("isi.pdf"), "the contents"));
    h.click("menuButton7");
    choose("startYear", "2015");
    addWork("2016", "Buku Tunggal", "Buku");
    const char* files[3] = {"artikel.pdf", "cover.pdf", "isi.pdf"};
    for (int slot = 1; slot <= 3; ++slot) {
        h.dialogs.openNext(h.tmp.path(files[slot - 1]));
        h.click(qPrintable(QStringLiteral("uploadWorkDocument%1").arg(slot)));
    }
    h.click("saveWorkButton");
    h.dialogs.takeTexts();
    store::Database& db = h.root->session().database();
    ASSERT_EQ(countRows(db, "b = 'Buku Tunggal'"), 3) << "the rows stay as stored";
    EXPECT_EQ(window().works().size(), 1);
    EXPECT_EQ(h.find<QTableWidget>("workList")->rowCount(), 1);
    click("Buku Tunggal");
    // Each slot's name is read from whichever of the rows holds it.
    EXPECT_EQ(h.text("slotName2"), "cover.pdf") << "each slot from the row that holds it";
    ASSERT_TRUE(QDir().mkpath(h.tmp.path("unduh")));
    h.dialogs.saveNext(h.tmp.path("unduh/artikel.pdf"));
    h.click("downloadWorkDocument1");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Download file berhasil"});
    EXPECT_EQ(test::readFile(h.tmp.path("unduh/artikel.pdf")), "the article")
        << "the row that holds slot 1, not an empty one";
    h.click("obligationBackButton");

    openConclusionMode();
    click("Buku Tunggal");
    // The book is the only work and is accepted, which gives a total of 1 and the "Tidak memenuhi"
    // verdict.
    choose("checkChooser", "Memenuhi");
    h.dialogs.takeTexts();
    h.click("obligationConclusionFormButton");
    auto& form = h.window<obligations::ObligationConclusionForm>();
    EXPECT_EQ(h.find<QListWidget>("yearCodes2")->count(), 1);
    EXPECT_EQ(form.conclusion().total.toString(), "1");
    EXPECT_EQ(h.text("obligationConclusionText"), "Kesimpulan: Tidak memenuhi syarat UU");
    EXPECT_FALSE(h.visible("obligationUncountedNote")) << "every weight counted";
    ASSERT_TRUE(AppHarness::waitFor([&] { return !form.saveTimer().isActive(); }));
    // The second year's codes hold B once, not once per row.
    EXPECT_EQ(valueOf(db, "a2", "a = 'wajibsimpulan'"), "B;");
    EXPECT_EQ(valueOf(db, "c1", "a = 'IDENTITAS DOSEN'"), "Kesimpulan: Tidak memenuhi syarat UU");
    h.click("printObligationButton");
    auto& preview = h.window<reports::ReportPreview>();
    EXPECT_EQ(preview.find("Buku Tunggal"), 1) << "printed once";
    preview.close();
    h.dialogs.takeTexts();
    form.close();
}

// Browsing a stored work and passing through its kind keeps the kind; "Update" never writes an
// empty one. In conclusion mode the assessor only takes documents out.
TEST_F(ObligationWindowsTest, UpdateKeepsTheKindAndTheAssessorOnlyDownloads) {
    h.click("menuButton7");
    choose("startYear", "2015");
    addWork("2015", "Artikel Kami", "Jurnal Internasional Bereputasi");
    h.dialogs.openNext(h.tmp.path("artikel.pdf"));
    h.click("uploadWorkDocument1");
    h.click("saveWorkButton");
    h.dialogs.takeTexts();
    store::Database& db = h.root->session().database();
    click("Artikel Kami");
    // Focus passes through the kind box while browsing, which must not clear the stored kind
    // before the update.
    h.moveFocus("workTitle", "workKind");
    h.moveFocus("workKind", "forum1");
    h.setText("forum1", "Journal of Tests");
    h.click("updateWorkButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data berhasil disimpan"});
    EXPECT_EQ(valueOf(db, "f", "b = 'Artikel Kami'"), "Jurnal Internasional Bereputasi");
    EXPECT_EQ(valueOf(db, "i", "b = 'Artikel Kami'"), "Journal of Tests");
    click("Artikel Kami");
    EXPECT_EQ(h.text("slotCaption1"), "Artikel") << "the slots are still there after a reload";

    // An update with an empty kind is refused, and the stored kind stays.
    h.setText("workKind", "");
    h.click("updateWorkButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Silahkan lengkapi data"});
    EXPECT_EQ(valueOf(db, "f", "b = 'Artikel Kami'"), "Jurnal Internasional Bereputasi");
    h.click("obligationBackButton");

    openConclusionMode();
    click("Artikel Kami");
    // In conclusion mode, only downloads are enabled for a stored work.
    EXPECT_TRUE(h.find<QAbstractButton>("downloadWorkDocument1")->isEnabled());
    EXPECT_FALSE(h.find<QAbstractButton>("uploadWorkDocument1")->isEnabled());
    EXPECT_FALSE(h.find<QAbstractButton>("removeWorkDocument1")->isEnabled());
    h.click("obligationBackButton");
}

// What is stored is what the form shows: the codes of this evaluation, though the total is the
// same as the last one's.
TEST_F(ObligationWindowsTest, TheCodesSavedAreThoseOfThisEvaluation) {
    h.click("menuButton7");
    choose("startYear", "2015");
    addWork("2015", "Jurnal A", "Jurnal Internasional Bereputasi");
    h.click("saveWorkButton");
    for (const char* title : {"Buku B", "Buku C"}) {
        addWork("2016", title, "Buku");
        h.click("saveWorkButton");
    }
    addWork("2017", "Paten D", "Paten");
    h.click("saveWorkButton");
    h.dialogs.takeTexts();
    h.click("obligationBackButton");
    openConclusionMode();
    // The first evaluation accepts only the journal and is saved by the timer.
    click("Jurnal A");
    choose("checkChooser", "Memenuhi");
    h.click("obligationConclusionFormButton");
    auto& form = h.window<obligations::ObligationConclusionForm>();
    ASSERT_TRUE(AppHarness::waitFor([&] { return !form.saveTimer().isActive(); }));
    h.click("obligationConclusionBack");
    click("Jurnal A");
    // The checks are swapped: the journal is rejected and the two books and the patent are
    // accepted.
    choose("checkChooser", "Tidak memenuhi");
    for (const char* title : {"Buku B", "Buku C", "Paten D"}) {
        click(title);
        choose("checkChooser", "Memenuhi");
    }
    h.click("obligationConclusionFormButton");
    EXPECT_EQ(form.conclusion().total.toString(), "3");
    h.click("saveObligationConclusion");
    ASSERT_TRUE(AppHarness::waitFor([&] { return !form.saveTimer().isActive(); }));
    store::Database& db = h.root->session().database();
    const char* record = "a = 'wajibsimpulan' AND tahun = '2015' AND semester = '2017'";
    // The stored codes are this evaluation's: none for 2015, two books for 2016 and the patent for
    // 2017.
    EXPECT_EQ(valueOf(db, "a1", record), "");
    EXPECT_EQ(valueOf(db, "a2", record), "B;B;");
    EXPECT_EQ(valueOf(db, "a3", record), "P;");
    h.dialogs.takeTexts();
    form.close();
}

// A weight that cannot be added (no number, or too large) is said under the conclusion.
TEST_F(ObligationWindowsTest, AWeightThatCannotBeAddedIsSaid) {
    registerOneJournal();
    store::Database& db = h.root->session().database();
    // The journal's weight in h becomes '1e3', which the form does not add. The note under the
    // conclusion counts that work, and the verdict is "Tidak memenuhi".
    ASSERT_TRUE(db.execute("UPDATE xy SET h = '1e3' WHERE b = 'Jurnal A'"));
    openConclusionMode();
    click("Jurnal A");
    choose("checkChooser", "Memenuhi");
    h.dialogs.takeTexts();
    h.click("obligationConclusionFormButton");
    EXPECT_TRUE(h.visible("obligationUncountedNote"));
    EXPECT_EQ(h.text("obligationUncountedNote"),
              "1 karya tidak dihitung: bobot bukan angka atau terlalu besar");
    EXPECT_EQ(h.text("obligationConclusionText"), "Kesimpulan: Tidak memenuhi syarat UU");
    h.window<obligations::ObligationConclusionForm>().close();
}

// Works that cannot be read are not judged as none: the stored conclusion stays, the form says
// so and goes on once they can be read again.
TEST_F(ObligationWindowsTest, AFailedReadJudgesAndSavesNothing) {
    registerOneJournal();
    store::Database& db = h.root->session().database();
    // A stored conclusion with verdict M for the period, which a failed read must leave untouched.
    ASSERT_TRUE(db.execute("INSERT INTO xy (a, tahun, semester, b, b1) VALUES ('wajibsimpulan', "
                           "'2015', '2017', 'Kesimpulan: Memenuhi syarat UU', 'M')"));
    openConclusionMode();
    // Renaming column u after the register is open makes the works unreadable when the form reads
    // them.
    ASSERT_TRUE(db.execute("ALTER TABLE xy RENAME COLUMN u TO u_gone"));
    h.click("obligationConclusionFormButton");
    auto& form = h.window<obligations::ObligationConclusionForm>();
    // The form shows the failure instead of a verdict and starts no automatic save.
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Kesimpulan tidak dapat dihitung"});
    EXPECT_EQ(h.text("obligationConclusionText"), "Kesimpulan tidak dapat dihitung");
    EXPECT_FALSE(form.saveTimer().isActive());
    h.click("saveObligationConclusion");
    // An explicit save is refused as well, so b1 keeps M.
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Kesimpulan tidak dapat dihitung"});
    EXPECT_FALSE(form.saveTimer().isActive());
    const char* record = "a = 'wajibsimpulan' AND tahun = '2015' AND semester = '2017'";
    EXPECT_EQ(valueOf(db, "b1", record), "M") << "the stored conclusion stays";

    ASSERT_TRUE(db.execute("ALTER TABLE xy RENAME COLUMN u_gone TO u"));
    h.click("saveObligationConclusion");
    ASSERT_TRUE(AppHarness::waitFor([&] { return !form.saveTimer().isActive(); }));
    // No check was chosen for the journal in this test, and the new evaluation stores TM.
    EXPECT_EQ(valueOf(db, "b1", record), "TM") << "judged again once the works can be read";
    h.dialogs.takeTexts();
    form.close();
}

} // namespace
