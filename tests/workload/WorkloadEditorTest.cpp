/*
 * Tests the workload editor by driving the whole program. Each test writes a dossier package,
 * starts the program, logs in and opens one field's editor from the menu. The fixture finds
 * widgets by object names built from a field name and a block number. It types into them with
 * focus, as a user would, and stores rows straight into the session's database, which the editor
 * loads when it opens. Dialog answers and file names are queued before a click; the shown texts
 * and questions are taken afterwards, and the rows are counted in the database to check what a
 * save or a delete wrote.
 */
#include "dossier/Passwords.h"
#include "store/Statement.h"
#include "support/AppHarness.h"
#include "workload/Catalogues.h"
#include "workload/WorkItemBlock.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace bkd;
using app::MainWindow;
using test::AppHarness;
using test::countRows;
using test::readFile;
using test::valueOf;
using test::writeFile;

namespace {

// Each test gets a fresh harness and package, so rows stored by one test never reach another.
class WorkloadEditorTest : public ::testing::Test {
protected:
    // The package has to exist before h.start(), and the login must land on the menu, because
    // openField clicks that menu's buttons.
    void SetUp() override {
        // The year and semester given here are the ones the editor's title and its saved rows
        // carry, "(2016/2017, Ganjil)" and id '0011', as
        // FirstItemIsEnteredSavedAndTheNextBlockAppears checks.
        QList<test::Row> rows = {test::lecturerIdentity(
            {{"x", "2016/2017"}, {"y", "Ganjil"}, {"id", "0011"}, {"b1", "1"}})};
        // Each number in storedItems becomes a stored education item with the activity "kegiatan
        // n"; with storedItems left empty, only the identity row is written.
        for (int n : storedItems)
            rows.append({{"a", workload::kEducation},
                         {"no", QString::number(n)},
                         {"tahun", "2016/2017"},
                         {"semester", "Ganjil"},
                         {"b", QStringLiteral("kegiatan %1").arg(n)}});
        // An ASSERT in SetUp ends the test before the program starts if the package cannot be
        // written.
        ASSERT_TRUE(test::makeDossierPackage(h.packagePath(), rows));
        h.start();
        h.login("BUDI", "RAHASIA");
        ASSERT_EQ(h.main().currentLayout(), MainWindow::Layout::Menu);
    }

    // Clicks menuButton<entry>. The editor takes the main window's place, so both checks confirm
    // the switch. The tests use 2 for education, 3 for research, 4 for community service, 6 for
    // other support, and 11 ends the session.
    void openField(int entry) {
        h.click(qPrintable(QStringLiteral("menuButton%1").arg(entry)));
        ASSERT_TRUE(editor().isVisible());
        ASSERT_FALSE(h.main().isVisible());
    }

    // Looked up on each call, so it stays valid across a restart of the harness.
    workload::WorkloadEditor& editor() { return h.window<workload::WorkloadEditor>(); }
    // Checks blocks 1 to 10 in order, the ten the editor has, and returns the visible ones, for
    // example {1, 2} after the first save.
    QList<int> shownBlocks() {
        QList<int> shown;
        for (int k = 1; k <= 10; ++k)
            if (editor().block(k)->isVisible())
                shown << k;
        return shown;
    }
    // Builds the name "what_k", so in<QLineEdit>(3, "number") looks up "number_3". The result may
    // be null, which typeInto asserts against.
    template <class T> T* in(int k, const char* what) {
        return h.find<T>(qPrintable(QStringLiteral("%1_%2").arg(QLatin1String(what)).arg(k)));
    }
    // For an editable combo box the keys go to its line edit, so the completer sees them as it
    // would for a user.
    void typeInto(int k, const char* what, const QString& text) {
        QWidget* w = in<QWidget>(k, what);
        ASSERT_NE(w, nullptr) << what;
        if (auto* combo = qobject_cast<QComboBox*>(w))
            w = combo->lineEdit();
        // Completion works on the focused box, as for a user typing.
        QApplication::setActiveWindow(&editor());
        // Focus only counts in the active window, which is why the active window is set first.
        w->setFocus();
        // Each character arrives as a key event, so validators drop what they refuse: "1a2.5x"
        // becomes "12.5" in the SKS box.
        QTest::keyClicks(w, text);
    }
    // Education items 1 to `last` of the semester, stored beside the program.
    void storeItems(int last) {
        for (int n = 1; n <= last; ++n)
            ASSERT_TRUE(test::insertRow(h.root->session().database(),
                                        {{"a", workload::kEducation},
                                         {"no", QString::number(n)},
                                         {"tahun", "2016/2017"},
                                         {"semester", "Ganjil"}}));
    }
    // The same "what_k" name as in(), but pressed through the harness, which runs the button's
    // handler.
    void clickIn(int k, const char* what) {
        h.click(qPrintable(QStringLiteral("%1_%2").arg(QLatin1String(what)).arg(k)));
    }

    // Read only by SetUp; an empty list stores no items.
    QList<int> storedItems;
    // Holds the running program, its temporary folder, the scripted dialogs and the session whose
    // database the tests query.
    AppHarness h;
};

class WithItems : public WorkloadEditorTest {};

// Tab goes through a row's fields first: from "Bukti Penugasan" straight to "SKS", the icons of
// the documents last; a long document name shows whole in its tooltip.
TEST_F(WorkloadEditorTest, TabGoesThroughTheFieldsBeforeTheIcons) {
    // Entry 2 opens the education field.
    openField(2);
    QApplication::setActiveWindow(&editor());
    // Tab from "Bukti Penugasan" must skip the document icons between it and "SKS".
    in<QWidget>(1, "assignmentProof")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), in<QWidget>(1, "workloadSks"));
    in<QWidget>(1, "recommendation")->setFocus();
    QStringList after;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        after << QApplication::focusWidget()->objectName();
    }
    // After the recommendation come the block's delete and save buttons, then slot 1's upload and
    // download icons.
    EXPECT_EQ(after, (QStringList{"delete_1", "save_1", "upload_1_1", "download_1_1"}));
    // From "Kembali" on to the first field: no stop on the scrolling areas, which show no focus.
    h.find<QWidget>("workloadBackButton")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), in<QWidget>(1, "number"));
    // The name is set directly, without an upload, to check only how the label shows it.
    editor().block(1)->setDocumentName(1, "surat_tugas_mengajar_kalkulus_semester_ganjil.pdf");
    EXPECT_EQ(h.find<QLabel>("slotName_1_1")->toolTip(),
              "surat_tugas_mengajar_kalkulus_semester_ganjil.pdf");
    // A name an older dossier kept with folders shows as a download writes it.
    for (const char* stored : {"../../tugas.pdf", "C:\\Dokumen\\tugas.pdf"}) {
        editor().block(1)->setDocumentName(1, stored);
        EXPECT_EQ(h.find<QLabel>("slotName_1_1")->text(), "tugas.pdf") << stored;
        EXPECT_EQ(h.find<QLabel>("slotName_1_1")->toolTip(), "tugas.pdf") << stored;
    }
    auto* category = in<QComboBox>(1, "category");
    ASSERT_GT(category->count(), 0);
    // Entry 0's tooltip has to equal its text, because the closed box is only 40 pixels wide.
    EXPECT_EQ(category->itemData(0, Qt::ToolTipRole).toString(), category->itemText(0))
        << "a catalogue entry shows whole on hover";
    h.click("workloadBackButton");
}

// Under Windows' larger fonts the longest entry of a catalogue needs more than the list's 700
// pixels; on a screen that has the room the list opens wide enough to show every entry whole.
TEST_F(WorkloadEditorTest, TheCategoryListOpensWideEnoughForItsLongestEntry) {
    // The destructor restores the application font when the test ends, also after a skip or a
    // failed ASSERT.
    struct FontBack {
        QFont font = QApplication::font();
        ~FontBack() { QApplication::setFont(font); }
    } before;
    auto* category = in<QComboBox>(1, "category");
    // The screen's available width, which the opened list must not exceed.
    const int room = category->screen()->availableGeometry().width();
    QFont larger = before.font;
    const QString longest = workload::activityCatalogue(workload::kEducation).first();
    // The largest font with which the entry still fits on the screen, spaced out to need more than
    // the 700 pixels if it does not.
    int needed = 0;
    // Tries pixel sizes from 40 down to 9 and stops at the first one where the entry plus 60
    // pixels fits the room; on a 1366-pixel room that means at most 1306 pixels.
    for (int pixels = 40; pixels > 8 && (needed == 0 || needed + 60 > room); --pixels) {
        larger.setPixelSize(pixels);
        needed = QFontMetrics(larger).horizontalAdvance(longest);
    }
    // If the entry still needs 710 pixels or fewer, letter spacing grows by 0.1 until it needs
    // more or reaches 5.
    for (qreal spacing = 0.1; spacing < 5 && needed <= 710; spacing += 0.1) {
        larger.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        needed = QFontMetrics(larger).horizontalAdvance(longest);
    }
    // The check only means something when the entry is wider than the list's 700 pixels yet fits
    // the screen with 60 to spare.
    if (needed <= 710 || needed + 60 > room)
        GTEST_SKIP() << "no font size here makes the entry need between 710 and " << room - 60;
    // The font is set before the editor opens, so the editor is laid out with it.
    QApplication::setFont(larger);
    openField(2);
    category->showPopup();
    QAbstractItemView* list = category->view();
    ASSERT_TRUE(list->isVisible());
    // The viewport, not the frame, must hold the entry's full width.
    EXPECT_GE(list->viewport()->width(), needed) << "the entry's " << needed << " pixels";
    EXPECT_LE(list->window()->width(), room);
    // Only the popup widens; the combo box itself stays at 40 pixels.
    EXPECT_EQ(category->width(), 40) << "closed, the box is narrow again";
    category->hidePopup();
    h.click("workloadBackButton");
}

// Escape leaves at once while nothing typed would be lost. Typing the start of a recommendation,
// which the box completes, and pressing Escape to undo the suggestion must not drop the rest of
// the work: Escape then asks first, and "Tidak" keeps the window as it was.
TEST_F(WorkloadEditorTest, EscapeAsksBeforeDroppingWhatWasTyped) {
    // The key goes to the focused widget, so a combo box's completion gets the Escape first; the
    // window is the fallback when nothing has focus.
    const auto escape = [this] {
        QApplication::setActiveWindow(&editor());
        QWidget* focus = editor().focusWidget();
        QTest::keyClick(focus ? focus : &editor(), Qt::Key_Escape);
    };
    // A stored item with its activity and recommendation. Opening it and leaving at once has
    // nothing to lose.
    ASSERT_TRUE(test::insertRow(h.root->session().database(),
                                {{"a", workload::kEducation},
                                 {"no", "1"},
                                 {"tahun", "2016/2017"},
                                 {"semester", "Ganjil"},
                                 {"b", "Mengajar Kalkulus"},
                                 {"i", "Selesai"}}));
    openField(2);
    escape(); // the stored item as loaded: nothing to lose
    EXPECT_FALSE(editor().isVisible());
    EXPECT_TRUE(h.dialogs.takeQuestions().isEmpty());

    openField(2);
    in<QPlainTextEdit>(1, "activity")->clear();
    typeInto(1, "activity", "Membimbing skripsi");
    in<QComboBox>(1, "recommendation")->clearEditText();
    // "La" is completed by the box, which leaves the suggested rest selected for the Escape to
    // undo.
    typeInto(1, "recommendation", "La");
    ASSERT_TRUE(in<QComboBox>(1, "recommendation")->lineEdit()->hasSelectedText())
        << "the box completed the letters";
    // Queues "Tidak" as the answer to the next question.
    h.dialogs.answerNext(false);
    escape();
    const auto asked = h.dialogs.takeQuestions();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].caption, "Konfirmasi");
    EXPECT_EQ(asked[0].text, "Ada isian yang belum disimpan. Kembali ke menu tanpa menyimpan?");
    // The default answer keeps the work.
    EXPECT_FALSE(asked[0].yesByDefault);
    EXPECT_TRUE(editor().isVisible());
    EXPECT_EQ(in<QPlainTextEdit>(1, "activity")->toPlainText(), "Membimbing skripsi");

    // After a save the form matches the stored row again, so Escape leaves without asking.
    clickIn(1, "save"); // saved, nothing is lost any more
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data telah tersimpan"});
    escape();
    EXPECT_FALSE(editor().isVisible());
    EXPECT_TRUE(h.dialogs.takeQuestions().isEmpty());

    // The SKS box is changed but never saved.
    openField(2);
    typeInto(1, "workloadSks", "2");
    h.dialogs.answerNext(true);
    escape();
    EXPECT_EQ(h.dialogs.takeQuestions().size(), 1);
    EXPECT_FALSE(editor().isVisible()) << "\"Ya\" goes back without saving";
    // Column e holds the SKS, as the row check in the first-item test shows; no row has '2', so
    // "Ya" wrote nothing.
    EXPECT_EQ(countRows(h.root->session().database(), "e = '2'"), 0);
}

TEST_F(WorkloadEditorTest, FirstItemIsEnteredSavedAndTheNextBlockAppears) {
    // A field with no stored items shows only block 1, numbered 1.
    openField(2);
    EXPECT_EQ(h.find<QLabel>("workloadTitle")->text(),
              "KINERJA BIDANG PENDIDIKAN (2016/2017, Ganjil)");
    EXPECT_EQ(shownBlocks(), QList<int>{1});
    EXPECT_EQ(in<QLineEdit>(1, "number")->text(), "1");

    typeInto(1, "activity", "Mengajar Kalkulus");
    auto* category = in<QComboBox>(1, "category");
    // The education catalogue has 12 entries; the research field has 5 and the other-support field
    // 11.
    EXPECT_EQ(category->count(), 12);
    EXPECT_EQ(category->width(), 40);
    EXPECT_GE(category->view()->minimumWidth(), 700);
    // Only block 1's category box has no completer; block 2's has one.
    EXPECT_EQ(category->completer(), nullptr) << "no completion in block 1";
    EXPECT_NE(in<QComboBox>(2, "category")->completer(), nullptr);
    category->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only on user choice, so the signal
    // is emitted here to run the editor's handler.
    emit category->activated(0);
    EXPECT_EQ(category->lineEdit()->cursorPosition(), 0) << "closed, the code letter shows";
    typeInto(1, "workloadSks", "1a2.5x");
    EXPECT_EQ(in<QLineEdit>(1, "workloadSks")->text(), "12.5") << "letters never appear";
    in<QLineEdit>(1, "workloadSks")->clear();
    // The validator refuses digits past four before the point, so the 5 and the 6 are dropped:
    // "123456.25" ends as "1234.25".
    typeInto(1, "workloadSks", "123456.25");
    EXPECT_EQ(in<QLineEdit>(1, "workloadSks")->text(), "1234.25")
        << "at most four digits before the point";
    in<QLineEdit>(1, "workloadSks")->clear();
    typeInto(1, "workloadSks", "12.5");
    typeInto(1, "performanceSks", "3");
    typeInto(1, "recommendation", "Ga"); // completed to "Gagal"
    EXPECT_EQ(in<QComboBox>(1, "recommendation")->currentText(), "Gagal");
    // Choosing "Gagal" sets the performance SKS to 0 at once.
    EXPECT_EQ(in<QLineEdit>(1, "performanceSks")->text(), "0");

    clickIn(1, "save");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data telah tersimpan"});
    EXPECT_EQ(shownBlocks(), (QList<int>{1, 2}));
    store::Database& db = h.root->session().database();
    // Checks one row with every key and value, including the category saved as its code letter A
    // followed by the entry text.
    EXPECT_EQ(countRows(db, "a = 'KINERJA BIDANG PENDIDIKAN' AND no = '1' AND tahun = '2016/2017' "
                            "AND semester = 'Ganjil' AND id = '0011' AND b = 'Mengajar Kalkulus' "
                            "AND e = '12.5' AND j = '0' AND h = '0' AND i = 'Gagal' AND "
                            "c LIKE 'A   Melaksanakan%'"),
              1);

    // Beban Lebih keeps the performance and credits nothing; Selesai credits it.
    auto* recommendation = in<QComboBox>(1, "recommendation");
    // Index 4 is "Beban Lebih" and index 0 is "Selesai", as the comment above says; the achieved
    // SKS follows each change.
    recommendation->setCurrentIndex(4);
    in<QLineEdit>(1, "performanceSks")->setText("2.5");
    EXPECT_EQ(editor().block(1)->achievedSks(), "0");
    recommendation->setCurrentIndex(0);
    EXPECT_EQ(editor().block(1)->achievedSks(), "2.5");
    in<QComboBox>(1, "recommendation")->setEditText("Tidak tahu");
    in<QLineEdit>(1, "performanceSks")->setText("4");
    // Text outside the list leaves the achieved SKS at its last value, 2.5.
    EXPECT_EQ(editor().block(1)->achievedSks(), "2.5") << "unknown text runs nothing";

    clickIn(1, "save");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data telah tersimpan"});
    // The second save overwrites the row for item 1 instead of adding one.
    EXPECT_EQ(countRows(db, "a = 'KINERJA BIDANG PENDIDIKAN'"), 1) << "saved again: same row";

    h.click("workloadBackButton");
    EXPECT_TRUE(h.main().isVisible());
    EXPECT_FALSE(editor().isVisible());
}

// Traced for {1, 2, 5}: block 3 appears after block 2 and is hidden again at its own turn because
// it has no row, so only blocks 1, 2 and 5 stay.
TEST_F(WorkloadEditorTest, VisibilityFollowsTheStoredItems) {
    // Stored items -> shown blocks: block 1 and every stored block; the block after a stored one
    // is shown and then hidden again when its own turn comes.
    const QList<QList<int>> stored = {{}, {1}, {1, 2}, {1, 2, 5}, {2}, {10}};
    const QList<QList<int>> expected = {{1}, {1}, {1, 2}, {1, 2, 5}, {1, 2}, {1, 10}};
    store::Database& db = h.root->session().database();
    for (int i = 0; i < stored.size(); ++i) {
        // Clears the education rows between cases, since each opening loads whatever is stored.
        ASSERT_TRUE(db.execute("DELETE FROM xy WHERE a = 'KINERJA BIDANG PENDIDIKAN'"));
        for (int n : stored[i])
            ASSERT_TRUE(test::insertRow(db, {{"a", workload::kEducation},
                                             {"no", QString::number(n)},
                                             {"tahun", "2016/2017"},
                                             {"semester", "Ganjil"}}));
        openField(2);
        EXPECT_EQ(shownBlocks(), expected[i]) << i;
        h.click("workloadBackButton");
    }
}

// A block shows what is stored, even where the recommendation's rule would give other values
// (an item written elsewhere): the rule runs when the lecturer changes a value, not on loading.
TEST_F(WorkloadEditorTest, LoadingShowsTheStoredValuesAsTheyAre) {
    store::Database& db = h.root->session().database();
    // Stores "Gagal" with both j and h at 3, values the rule for "Gagal" would not give.
    ASSERT_TRUE(test::insertRow(db, {{"a", workload::kEducation},
                                     {"no", "1"},
                                     {"tahun", "2016/2017"},
                                     {"semester", "Ganjil"},
                                     {"b", "Mengajar"},
                                     {"i", "Gagal"},
                                     {"j", "3"},
                                     {"h", "3"}}));
    openField(2);
    EXPECT_EQ(in<QLineEdit>(1, "performanceSks")->text(), "3");
    EXPECT_EQ(in<QComboBox>(1, "recommendation")->currentText(), "Gagal");
    clickIn(1, "save");
    h.dialogs.takeTexts();
    EXPECT_EQ(countRows(db, "b = 'Mengajar' AND i = 'Gagal' AND j = '3' AND h = '3'"), 1)
        << "saved as it was shown";
    // Changed by the lecturer, the value runs the rule.
    typeInto(1, "performanceSks", "4");
    EXPECT_EQ(in<QLineEdit>(1, "performanceSks")->text(), "0") << "a failed item counts nothing";
}

TEST_F(WorkloadEditorTest, DeleteHidesTheBlockAndRenumbersNothing) {
    for (int n : {1, 2, 3})
        ASSERT_TRUE(test::insertRow(h.root->session().database(),
                                    {{"a", workload::kEducation},
                                     {"no", QString::number(n)},
                                     {"tahun", "2016/2017"},
                                     {"semester", "Ganjil"},
                                     {"b", QStringLiteral("kegiatan %1").arg(n)}}));
    openField(2);
    EXPECT_EQ(shownBlocks(), (QList<int>{1, 2, 3}));
    // Deleting block 2 hides it; block 3 keeps its number and activity.
    clickIn(2, "delete");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data telah terhapus"});
    EXPECT_EQ(shownBlocks(), (QList<int>{1, 3}));
    EXPECT_EQ(in<QLineEdit>(3, "number")->text(), "3");
    EXPECT_EQ(in<QPlainTextEdit>(3, "activity")->toPlainText(), "kegiatan 3");

    clickIn(1, "delete");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data telah terhapus"});
    // Block 1 stays visible even after its delete, now empty, and only item 3's row is left.
    EXPECT_TRUE(editor().block(1)->isVisible());
    EXPECT_TRUE(in<QPlainTextEdit>(1, "activity")->toPlainText().isEmpty());
    EXPECT_EQ(countRows(h.root->session().database(), "a = 'KINERJA BIDANG PENDIDIKAN'"), 1);

    // The item-number box always saves k.
    in<QLineEdit>(3, "number")->setText("7");
    clickIn(3, "save");
    h.dialogs.takeTexts();
    EXPECT_EQ(
        countRows(h.root->session().database(), "a = 'KINERJA BIDANG PENDIDIKAN' AND no = '3'"), 1);
    EXPECT_EQ(countRows(h.root->session().database(), "no = '7'"), 0);
    in<QLineEdit>(3, "number")->clear();
    // A cleared number box shows its block's number again.
    EXPECT_EQ(in<QLineEdit>(3, "number")->text(), "3");
}

TEST_F(WorkloadEditorTest, TenthItemIsTheLast) {
    // Nine stored items show blocks 1 to 9, and block 10 stays hidden.
    storeItems(9);
    openField(2);
    EXPECT_EQ(shownBlocks().size(), 9);
    // Saving item 9 again is what shows block 10.
    clickIn(9, "save"); // saving item 9 again shows block 10
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data telah tersimpan"});
    EXPECT_EQ(shownBlocks().size(), 10);
    clickIn(10, "save");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data telah tersimpan"});
    EXPECT_EQ(countRows(h.root->session().database(), "no = '10'"), 1);
}

// Opened at an item (from the completeness list), the editor has the focus in that item's block,
// the first and the tenth alike; a number that is no item changes nothing.
TEST_F(WorkloadEditorTest, OpenedAtAnItemTheFocusIsInItsBlock) {
    storeItems(10);
    openField(2);
    for (int k : {10, 1, 5}) {
        // Each call moves the focus into that item's block.
        editor().showItem(k);
        EXPECT_TRUE(editor().block(k)->isAncestorOf(editor().focusWidget())) << k;
    }
    for (int k : {0, 11}) {
        // Numbers outside 1 to 10 leave the focus in block 5, the last valid item shown.
        editor().showItem(k);
        EXPECT_TRUE(editor().block(5)->isAncestorOf(editor().focusWidget())) << k;
    }
}

TEST_F(WorkloadEditorTest, DocumentsOfAnItemWithoutARowAndAfterRestart) {
    // Entry 6 opens the other-support field, saved under "KINERJA PENUNJANG LAINNYA".
    openField(6);
    EXPECT_EQ(in<QComboBox>(1, "category")->count(), 11);
    ASSERT_TRUE(writeFile(h.tmp.path("surat tugas.pdf"), "assignment letter"));
    h.dialogs.openNext(h.tmp.path("surat tugas.pdf"));
    // With no row yet, the upload creates one for item 1 that holds only the file name in column
    // m.
    h.click("upload_1_1"); // object names: upload_<item>_<slot>
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Upload berhasil"});
    EXPECT_EQ(h.find<QLabel>("slotName_1_1")->text(), "surat tugas.pdf");
    EXPECT_EQ(shownBlocks(), QList<int>{1}) << "an upload never shows a block";
    store::Database& db = h.root->session().database();
    EXPECT_EQ(
        countRows(db, "a = 'KINERJA PENUNJANG LAINNYA' AND no = '1' AND m = 'surat tugas.pdf'"), 1);

    h.dialogs.openNext(h.tmp.path("surat tugas.pdf"));
    // Slot 5's name is kept in column aj.
    h.click("upload_1_5"); // the last slot, a proof of performance
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Upload berhasil"});
    typeInto(1, "activity", "Panitia");
    clickIn(1, "save");
    h.dialogs.takeTexts();
    // Saving the activity fills the row the upload made instead of adding a second one.
    EXPECT_EQ(countRows(db, "a = 'KINERJA PENUNJANG LAINNYA'"), 1);
    EXPECT_EQ(countRows(db, "aj = 'surat tugas.pdf'"), 1);
    EXPECT_EQ(countRows(db, "b = 'Panitia' AND m = 'surat tugas.pdf'"), 1);

    QDir().mkpath(h.tmp.path("unduh"));
    // The save dialog returns "lain.doc", but the file is written in that folder under its stored
    // name.
    h.dialogs.saveNext(h.tmp.path("unduh/lain.doc"));
    h.click("download_1_1");
    EXPECT_EQ(h.dialogs.lastProposedName(), "surat tugas.pdf");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Download file berhasil"});
    EXPECT_EQ(readFile(h.tmp.path("unduh/surat tugas.pdf")), "assignment letter");

    h.click("clear_1_2"); // an empty slot: nothing happens
    EXPECT_TRUE(h.dialogs.takeTexts().isEmpty());
    // An empty name stands for a cancelled open dialog, which gives "Upload gagal".
    h.dialogs.openNext(QString());
    h.click("upload_1_3");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Upload gagal"});

    h.click("workloadBackButton");
    // Entry 11 ends the session; restarting and logging in again reads everything back from the
    // package.
    h.click("menuButton11");
    ASSERT_TRUE(h.root->hasEnded());
    h.restart();
    h.login("BUDI", "RAHASIA");
    openField(6);
    EXPECT_EQ(in<QPlainTextEdit>(1, "activity")->toPlainText(), "Panitia");
    EXPECT_EQ(h.find<QLabel>("slotName_1_1")->text(), "surat tugas.pdf");
    EXPECT_EQ(h.find<QLabel>("slotName_1_5")->text(), "surat tugas.pdf");
    h.click("clear_1_1");
    // Clearing a slot only removes its file: the row and its activity stay.
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"File terhapus"});
    EXPECT_TRUE(h.find<QLabel>("slotName_1_1")->text().isEmpty());
    EXPECT_EQ(valueOf(h.root->session().database(), "b", "a = 'KINERJA PENUNJANG LAINNYA'"),
              "Panitia");
}

TEST_F(WorkloadEditorTest, SwitchingFieldsLeavesNothingBehind) {
    openField(2);
    typeInto(1, "activity", "Mengajar");
    typeInto(1, "period", "1 semester");
    clickIn(1, "save");
    h.dialogs.takeTexts();
    // Typed in block 2 and never saved.
    typeInto(2, "activity", "belum disimpan");
    h.click("workloadBackButton");

    openField(3);
    EXPECT_EQ(h.find<QLabel>("workloadTitle")->text(),
              "KINERJA BIDANG PENELITIAN (2016/2017, Ganjil)");
    // The research field shows only its own items; nothing from the education field carries over.
    EXPECT_EQ(shownBlocks(), QList<int>{1});
    EXPECT_TRUE(in<QPlainTextEdit>(1, "activity")->toPlainText().isEmpty());
    EXPECT_TRUE(in<QLineEdit>(1, "period")->text().isEmpty());
    EXPECT_EQ(in<QComboBox>(1, "category")->count(), 5);
    h.click("workloadBackButton");

    openField(2);
    EXPECT_EQ(in<QPlainTextEdit>(1, "activity")->toPlainText(), "Mengajar");
    // Leaving the editor drops unsaved text; reopening loads only what was saved.
    EXPECT_TRUE(in<QPlainTextEdit>(2, "activity")->toPlainText().isEmpty()) << "unsaved is gone";
    h.click("workloadBackButton");
    openField(4);
    EXPECT_EQ(editor().scope().kind, "KINERJA BIDANG PENGABDIAN MASYARAKAT");
}

TEST_F(WorkloadEditorTest, FailedSaveAndDeleteAreSaidWithTheirCause) {
    openField(2);
    typeInto(1, "activity", "Mengajar");
    clickIn(1, "save");
    ASSERT_EQ(h.dialogs.takeTexts(), QStringList{"Data telah tersimpan"});
    // The disk fills up: every write to the dossier fails from now on.
    ASSERT_TRUE(test::fillTheDisk(h.root->session().database()));
    typeInto(1, "activity", " Kalkulus");
    clickIn(1, "save");
    clickIn(1, "delete");
    // The failed save and the failed delete each show one message, in the order clicked.
    const QList<test::ScriptedDialogs::Shown> shown = h.dialogs.takeMessages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, "Penyimpanan gagal, silahkan coba lagi");
    // The database's own error is passed on as the message's detail.
    EXPECT_EQ(shown[0].detail, "database or disk is full");
    EXPECT_EQ(shown[1].text, "Penghapusan gagal, silahkan coba lagi");
    EXPECT_EQ(in<QPlainTextEdit>(1, "activity")->toPlainText(), "Mengajar Kalkulus")
        << "what was typed stays for another try";
    // The stored activity is still the one saved before the disk filled.
    EXPECT_EQ(valueOf(h.root->session().database(), "b", "a = 'KINERJA BIDANG PENDIDIKAN'"),
              "Mengajar");
}

} // namespace
