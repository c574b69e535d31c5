/*
 * Drives the workload conclusion form through the app harness. SetUp builds a packaged dossier
 * holding a lecturer identity and items of four kinds, logs in, and sets the identity row's
 * pictures. The tests then open the chooser from the menu, move on to the form, and read its table
 * cells, labels, queued dialog texts and the stored record. The form saves on a delay, so each
 * check of stored values first waits for its timer to stop. File dialogs are answered in advance
 * with openNext or saveNext, before the button that asks for them is clicked.
 */
#include "evaluation/ConclusionForm.h"
#include "app/ConclusionChooser.h"
#include "dossier/Passwords.h"
#include "evaluation/WorkloadConclusion.h"
#include "reports/ReportPreview.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "support/AppHarness.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace bkd;
using test::AppHarness;
using test::countRows;
using test::readFile;
using test::valueOf;
using test::writeFile;

namespace {

// The lecturer's walk of the issue: 4/5/1/2 in the current semester, items of another one.
class ConclusionFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The identity row carries the targets b1 to b6 (1, 1, 1, 9, 3, 12) that the six rules are
        // judged against. The requirement texts checked in the first test, such as the one for row
        // 5, come from these values.
        QList<test::Row> rows = {test::lecturerIdentity({{"pt", "UNIVERSITAS UJI"},
                                                         {"c", "0011"},
                                                         {"ag", "123"},
                                                         {"aj", "DR. BUDI, M.T."},
                                                         {"u", "DOSEN BIASA"},
                                                         {"x", "2016/2017"},
                                                         {"y", "Ganjil"},
                                                         {"id", "0011"},
                                                         {"b1", "1"},
                                                         {"b2", "1"},
                                                         {"b3", "1"},
                                                         {"b4", "9"},
                                                         {"b5", "3"},
                                                         {"b6", "12"}})};
        // Hours per kind in the Ganjil semester. The sums 4, 5, 1, 2 give 4+5 = 9, 1+2 = 3 and 12
        // in all, exactly the targets b4, b5 and b6, so every rule is met.
        const QList<QPair<const char*, const char*>> items = {
            {"KINERJA BIDANG PENDIDIKAN", "4"},
            {"KINERJA BIDANG PENELITIAN", "5"},
            {"KINERJA BIDANG PENGABDIAN MASYARAKAT", "1"},
            {"KINERJA PENUNJANG LAINNYA", "2"}};
        // Each kind also gets a Genap row of 7 hours. Had those rows been summed, the expected
        // cells would not match, so the checks prove that only the identity's own semester counts.
        for (const auto& [kind, h] : items) {
            rows << test::Row{
                {"a", kind}, {"no", "1"}, {"tahun", "2016/2017"}, {"semester", "Ganjil"}, {"h", h}};
            rows << test::Row{{"a", kind},
                              {"no", "1"},
                              {"tahun", "2016/2017"},
                              {"semester", "Genap"},
                              {"h", "7"}};
        }
        // The package has to exist before start, so that logging in can open it and reach the
        // menu.
        ASSERT_TRUE(test::makeDossierPackage(h.packagePath(), rows));
        h.start();
        h.login("BUDI", "RAHASIA");
        ASSERT_EQ(h.main().currentLayout(), app::MainWindow::Layout::Menu);
        // The same named parameter fills both picture columns with a small JPEG. The first test
        // compares the written photo file with these same bytes.
        store::Statement pictures(h.root->session().database(),
                                  "UPDATE xy SET logo = :p, ak = :p WHERE a = 'IDENTITAS DOSEN'");
        ASSERT_TRUE(pictures.bindBlob("p", test::jpegBytes(30, 30)).run());
    }

    // Follows the user's path from the menu button through the chooser to the workload button.
    // Asserting visibility at each step stops a test before it reads cells of a form that never
    // opened.
    void openForm() {
        h.click("menuButton9");
        ASSERT_TRUE(h.window<app::ConclusionChooser>().isVisible());
        h.click("workloadConclusionButton");
        ASSERT_TRUE(h.window<evaluation::ConclusionForm>().isVisible());
    }

    // Column 2 holds the requirement, 3 the summed value and 4 the verdict, as the tests read
    // them.
    QString cell(int row, int column) {
        return h.find<QTableWidget>("conclusionTable")->item(row, column)->text();
    }

    AppHarness h;
};

TEST_F(ConclusionFormTest, RulesAreJudgedSavedOnceAndPrinted) {
    h.click("menuButton9");
    auto& chooser = h.window<app::ConclusionChooser>();
    ASSERT_TRUE(chooser.isVisible());
    // The chooser takes the main window's place rather than opening over it.
    EXPECT_FALSE(h.main().isVisible());
    // Opening the chooser writes the logo and photo files that the printed sheet uses.
    EXPECT_TRUE(QFileInfo::exists(h.ws.logoPicture()));
    EXPECT_EQ(readFile(h.ws.photoPicture()), test::jpegBytes(30, 30)) << "ft.jpg for the sheet";
    EXPECT_TRUE(h.visible("workloadConclusionButton"));
    EXPECT_FALSE(h.visible("obligationConclusionButton"));
    h.click("workloadConclusionButton");
    auto& form = h.window<evaluation::ConclusionForm>();
    ASSERT_TRUE(form.isVisible());
    EXPECT_FALSE(chooser.isVisible());
    store::Database& db = h.root->session().database();
    // Counted before the delayed save fires, so the record for the period must already be made
    // when the form opens.
    EXPECT_EQ(countRows(db, "a = 'kesimpulan' AND tahun = '2016/2017' AND semester = 'Ganjil'"), 1)
        << "the record exists before the delayed save";

    const QStringList values = {"4 SKS", "5 SKS", "1 SKS", "9 SKS", "3 SKS", "12 SKS"};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(cell(r, 3), values[r]);
        EXPECT_EQ(cell(r, 4), "Memenuhi");
        EXPECT_EQ(h.find<QTableWidget>("conclusionTable")->item(r, 4)->foreground().color(),
                  Qt::black);
    }
    EXPECT_EQ(cell(0, 2), "Tidak boleh kosong");
    EXPECT_EQ(cell(5, 2), "Min.12 SKS,Mak. 16 SKS");
    EXPECT_EQ(h.text("conclusionText"), "Kesimpulan: Memenuhi syarat UU");
    EXPECT_EQ(h.text("headerPeriod"), "Ganjil-2016/2017");
    EXPECT_EQ(h.text("headerCertificate"), "0011/123");

    // Waits until the delayed save has run. The checks after it rely on that save having happened,
    // and an automatic save reports only through the status line, never through a dialog.
    ASSERT_TRUE(AppHarness::waitFor([&] { return !form.saveTimer().isActive(); }));
    EXPECT_TRUE(h.dialogs.takeTexts().isEmpty()) << "the automatic save says nothing";
    EXPECT_TRUE(h.text("saveStatus").startsWith("Kesimpulan tersimpan pukul "));
    // b1 holds M when every rule is met, a5 the type code taken from the identity's status, p the
    // total and b the overall sentence.
    EXPECT_EQ(valueOf(db, "b1", "a = 'kesimpulan'"), "M");
    EXPECT_EQ(valueOf(db, "a5", "a = 'kesimpulan'"), "DS");
    EXPECT_EQ(valueOf(db, "p", "a = 'kesimpulan'"), "12");
    EXPECT_EQ(valueOf(db, "a4", "a = 'kesimpulan'"), "2");
    EXPECT_EQ(valueOf(db, "b", "a = 'kesimpulan'"), "Kesimpulan: Memenuhi syarat UU");
    EXPECT_EQ(valueOf(db, "w", "a = 'kesimpulan'"), "DR. BUDI, M.T.");

    // "Simpan dan Laporkan" saves again: one message per save.
    h.click("saveConclusionButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data sudah disimpan"});

    // find counts occurrences, so each text appears exactly once on the sheet.
    h.click("printConclusionButton");
    auto& preview = h.window<reports::ReportPreview>();
    ASSERT_TRUE(preview.isVisible());
    EXPECT_EQ(preview.find("4 SKS"), 1);
    EXPECT_EQ(preview.find("Kesimpulan: Memenuhi syarat UU"), 1);

    // The signed scan goes in and comes out again into another folder; a cancelled choice says
    // nothing.
    h.dialogs.openNext(QString());
    h.click("uploadScanButton");
    EXPECT_TRUE(h.dialogs.takeTexts().isEmpty());
    ASSERT_TRUE(writeFile(h.tmp.path("ttd.pdf"), "signed sheet"));
    h.dialogs.openNext(h.tmp.path("ttd.pdf"));
    h.click("uploadScanButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Upload berhasil"});
    EXPECT_EQ(h.text("scanName"), "ttd.pdf");
    QDir().mkpath(h.tmp.path("unduh"));
    // The chosen file is lain.pdf, but the check reads ttd.pdf, so the download keeps the stored
    // scan's name and uses only the chosen folder.
    h.dialogs.saveNext(h.tmp.path("unduh/lain.pdf"));
    h.click("downloadScanButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Download file berhasil"});
    EXPECT_EQ(readFile(h.tmp.path("unduh/ttd.pdf")), "signed sheet");

    // Leaving through the back button removes both picture files.
    h.click("conclusionBackButton");
    EXPECT_TRUE(h.main().isVisible());
    EXPECT_FALSE(QFileInfo::exists(h.ws.logoPicture()));
    EXPECT_FALSE(QFileInfo::exists(h.ws.photoPicture()));

    // Opened again: the stored scan's name shows, everything is recomputed and saved once more.
    openForm();
    EXPECT_EQ(h.text("scanName"), "ttd.pdf");
    EXPECT_FALSE(h.find<QPushButton>("workloadConclusionButton")->isHidden())
        << "the chooser kept its entry";
    ASSERT_TRUE(AppHarness::waitFor([&] { return !form.saveTimer().isActive(); }));
    EXPECT_TRUE(h.dialogs.takeTexts().isEmpty()) << "the automatic save says nothing";
    EXPECT_TRUE(h.text("saveStatus").startsWith("Kesimpulan tersimpan pukul "));
    // The system's close removes only the photo.
    form.close();
    EXPECT_TRUE(h.main().isVisible());
    EXPECT_TRUE(QFileInfo::exists(h.ws.logoPicture()));
    EXPECT_FALSE(QFileInfo::exists(h.ws.photoPicture()));
}

TEST_F(ConclusionFormTest, FailingRuleIsRedAndAFailedSaveIsSaid) {
    // Raising the support hours to 9 makes 4+5+1+9 = 19, above the maximum of 16. Only row 5 turns
    // red, the overall conclusion fails, and the saved code becomes TM.
    ASSERT_TRUE(h.root->session().database().execute(
        "UPDATE xy SET h = '9' WHERE a = 'KINERJA PENUNJANG LAINNYA'")); // total 19
    openForm();
    EXPECT_EQ(cell(5, 3), "19 SKS");
    EXPECT_EQ(cell(5, 4), "Tidak memenuhi");
    EXPECT_EQ(h.find<QTableWidget>("conclusionTable")->item(5, 4)->foreground().color(), Qt::red);
    EXPECT_EQ(h.text("conclusionText"), "Kesimpulan: Tidak memenuhi syarat UU");
    auto& form = h.window<evaluation::ConclusionForm>();
    ASSERT_TRUE(AppHarness::waitFor([&] { return !form.saveTimer().isActive(); }));
    EXPECT_TRUE(h.dialogs.takeTexts().isEmpty()) << "the automatic save says nothing";
    EXPECT_TRUE(h.text("saveStatus").startsWith("Kesimpulan tersimpan pukul "));
    EXPECT_EQ(valueOf(h.root->session().database(), "b1", "a = 'kesimpulan'"), "TM");

    // Once the disk is full, a manual save reports the failure in a dialog instead of passing
    // silently.
    ASSERT_TRUE(test::fillTheDisk(h.root->session().database()));
    h.click("saveConclusionButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Penyimpanan gagal, silahkan coba lagi"});
    h.click("conclusionBackButton");
}

// Sums that cannot be read are not judged as zeros: the stored conclusion stays and the form
// says so; "Simpan dan Laporkan" reads again.
TEST_F(ConclusionFormTest, AFailedReadJudgesAndSavesNothing) {
    openForm();
    auto& form = h.window<evaluation::ConclusionForm>();
    ASSERT_TRUE(AppHarness::waitFor([&] { return !form.saveTimer().isActive(); }));
    // Clears the texts left from the first opening, so later checks see only the failed read.
    h.dialogs.takeTexts();
    h.click("conclusionBackButton");
    store::Database& db = h.root->session().database();
    ASSERT_EQ(valueOf(db, "b1", "a = 'kesimpulan'"), "M");
    // With column h renamed the sums cannot be read. The form then shows the failure in place of a
    // conclusion, leaves the verdicts empty and never starts the save timer.
    ASSERT_TRUE(db.execute("ALTER TABLE xy RENAME COLUMN h TO h_gone"));
    openForm();
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Kinerja tidak dapat dihitung"});
    EXPECT_EQ(h.text("conclusionText"), "Kinerja tidak dapat dihitung");
    EXPECT_EQ(cell(5, 4), "");
    EXPECT_FALSE(form.saveTimer().isActive());
    // The manual save reads again, fails again and leaves the stored conclusion untouched.
    h.click("saveConclusionButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Kinerja tidak dapat dihitung"});
    EXPECT_EQ(valueOf(db, "b1", "a = 'kesimpulan'"), "M") << "the stored conclusion stays";
    ASSERT_TRUE(db.execute("ALTER TABLE xy RENAME COLUMN h_gone TO h"));
    // Once the column is back, the same button reads, judges and saves in one step.
    h.click("saveConclusionButton");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data sudah disimpan"});
    EXPECT_EQ(h.text("conclusionText"), "Kesimpulan: Memenuhi syarat UU");
    h.click("conclusionBackButton");
}

TEST_F(ConclusionFormTest, ChooserWithoutAnObligationPeriodSaysSo) {
    h.click("menuButton9");
    // Row 1 of the list is the obligation conclusion, which hides the workload button.
    h.find<QListWidget>("conclusionList")->setCurrentRow(1);
    EXPECT_FALSE(h.visible("workloadConclusionButton"));
    h.click("obligationConclusionButton");
    // With no obligation period stored, the chooser only reports it and stays open; the trailing
    // space is part of the expected text.
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"Data kewajiban khusus masih kosong "});
    EXPECT_TRUE(h.window<app::ConclusionChooser>().isVisible());
    h.click("chooserBackButton");
    EXPECT_TRUE(h.main().isVisible());
    EXPECT_FALSE(QFileInfo::exists(h.ws.photoPicture()));
}

} // namespace
