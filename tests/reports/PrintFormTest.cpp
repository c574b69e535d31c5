/*
 * Drives the application through an AppHarness: each fixture builds a dossier package, starts the
 * app, logs in and clicks named widgets to reach the print form. PrintFormTest checks the report
 * list and the ReportPreview. That covers search highlighting, paging and scrolling, zoom, outline
 * jumps, PDF saving and printing through scripted dialogs, and the removal of the sheets' picture
 * files on leaving. It also checks that an unreadable template is reported and an edited one is
 * used on the next print. CompletenessWindowTest starts from a complete dossier and removes proofs
 * by SQL on the session database. It then checks the completeness line, the gap list, the jump
 * into the WorkloadEditor and where the list's selection stands on return.
 */
#include "completeness/CompletenessWindow.h"
#include "dossier/Package.h"
#include "dossier/Passwords.h"
#include "reports/PrintForm.h"
#include "reports/ReportPreview.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "workload/WorkItemBlock.h"
#include "workload/WorkloadEditor.h"
#include "support/AppHarness.h"
#include "support/CompleteDossier.h"
#include "support/ReportChecks.h"

#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace bkd;
using test::AppHarness;
using test::readFile;
using test::writeFile;

namespace {

// The print form as a lecturer uses it.
class PrintFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The identity row carries the hash of the password used at login, so the login below
        // succeeds; the second row is the one teaching item, whose title the plan search later
        // finds once.
        test::Row identity = test::sheetIdentityRow();
        identity.insert("passdb", dossier::hashPassword("RAHASIA"));
        ASSERT_TRUE(test::makeDossierPackage(h.packagePath(), {identity,
                                                               {{"a", "KINERJA BIDANG PENDIDIKAN"},
                                                                {"no", "1"},
                                                                {"tahun", "2016/2017"},
                                                                {"semester", "Ganjil"},
                                                                {"b", "Mengajar Kalkulus"}}}));
        h.start();
        h.login("BUDI", "RAHASIA");
        // The logo is written only after the menu is reached, straight into the session database
        // rather than into the package.
        ASSERT_EQ(h.main().currentLayout(), app::MainWindow::Layout::Menu);
        store::Statement logo(h.root->session().database(),
                              "UPDATE xy SET logo = :l WHERE a = 'IDENTITAS DOSEN'");
        // The print form must hand these exact 40 by 40 JPEG bytes back out as the logo picture
        // file.
        ASSERT_TRUE(logo.bindBlob("l", test::jpegBytes(40, 40)).run());
    }
    AppHarness h;
};

TEST_F(PrintFormTest, PlanAndReportArePreviewedPrintedAndSaved) {
    h.click("menuButton8");
    auto& form = h.window<reports::PrintForm>();
    ASSERT_TRUE(form.isVisible());
    EXPECT_FALSE(h.main().isVisible());
    // The logo file exists as soon as the form opens, byte for byte the blob stored in SetUp.
    EXPECT_EQ(readFile(h.ws.logoPicture()), test::jpegBytes(40, 40)) << "pt.jpg for the sheets";
    auto* list = h.find<QListWidget>("reportList");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "Laporan Rencana Beban Kerja Dosen");
    EXPECT_EQ(list->item(1)->text(), "Laporan Kinerja Dosen");
    EXPECT_TRUE(h.visible("printPlanButton"));
    EXPECT_FALSE(h.visible("printReportButton"));
    // Moving to the second row and back checks that the visible print button follows the current
    // row rather than piling up.
    list->setCurrentRow(1);
    list->setCurrentRow(0);
    EXPECT_TRUE(h.visible("printPlanButton")) << "one Cetak, the plan's";
    EXPECT_FALSE(h.visible("printReportButton"));

    h.click("printPlanButton");
    auto& preview = h.window<reports::ReportPreview>();
    ASSERT_TRUE(preview.isVisible());
    EXPECT_EQ(preview.windowTitle(), "Laporan Rencana Beban Kerja Dosen");
    EXPECT_EQ(preview.document().pages.size(), 2u);
    // Marked in yellow where it stands, and no more once the search is emptied.
    auto yellowDots = [&] {
        const QImage page = h.find<QLabel>("previewPage")->pixmap().toImage();
        int n = 0;
        for (int y = 0; y < page.height(); y += 2)
            for (int x = 0; x < page.width(); x += 2) {
                const QColor c = page.pixelColor(x, y);
                n += c.red() > 200 && c.green() > 180 && c.blue() < 80;
            }
        return n;
    };
    // find returns the number of hits and shows the page of the first; an empty search returns 0,
    // empties the count label and removes every highlight.
    EXPECT_EQ(preview.find("kalkulus"), 1);
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_EQ(h.text("previewFound"), "1 ditemukan");
    EXPECT_GT(yellowDots(), 20);
    EXPECT_EQ(preview.find(""), 0);
    EXPECT_EQ(yellowDots(), 0);
    EXPECT_EQ(h.text("previewFound"), "");

    // The report reuses the same preview window object, so only its title and contents change.
    list->setCurrentRow(1);
    h.click("printReportButton");
    EXPECT_EQ(preview.windowTitle(), "Laporan Kinerja Dosen");
    EXPECT_GE(preview.document().outline.size(), 5u);
    h.click("previewNext");
    EXPECT_EQ(preview.currentPage(), 1);
    // cachedPages counts rendered page images; after going back to page 0 and forward again the
    // count stays the same, so page 1 comes from the cache.
    const int cached = preview.cachedPages();
    h.click("previewFirst");
    h.click("previewNext");
    EXPECT_EQ(preview.cachedPages(), cached) << "a page seen before is not drawn again";
    preview.setZoom(reports::ReportPreview::Fit::Percent, 150);
    // At a percentage, scale is the logical DPI divided by 25.4 (pixels per millimetre) times the
    // factor, e.g. 96 dpi at 150% gives 96 / 25.4 * 1.5, about 5.67.
    EXPECT_NEAR(preview.scale(), preview.logicalDpiX() / 25.4 * 1.5, 0.01);

    // Going to a page shows its top; PageDown and PageUp go on through the pages, Home and End
    // to the ends of the document.
    preview.setZoom(reports::ReportPreview::Fit::Percent, 150);
    auto* bar = h.find<QScrollArea>("previewScroll")->verticalScrollBar();
    // Scrolling to the bottom first makes the next check meaningful: previewFirst must reset to
    // the top, not just keep the old position.
    bar->setValue(bar->maximum());
    h.click("previewFirst");
    EXPECT_EQ(bar->value(), 0) << "the first page opens at its top";
    auto press = [&](Qt::Key key) { QTest::keyClick(h.find<QScrollArea>("previewScroll"), key); };
    // At most 40 presses, so if PageDown never crosses into the next page the loop ends and the
    // expectations fail instead of looping on.
    for (int i = 0; i < 40 && preview.currentPage() == 0; ++i)
        press(Qt::Key_PageDown);
    EXPECT_EQ(preview.currentPage(), 1) << "PageDown goes on into the next page";
    EXPECT_EQ(bar->value(), 0) << "at its top";
    press(Qt::Key_PageUp);
    EXPECT_EQ(preview.currentPage(), 0);
    // PageUp from the top of page 1 lands at the foot of page 0, the bar's maximum.
    EXPECT_EQ(bar->value(), bar->maximum()) << "the foot of the page before";
    press(Qt::Key_End);
    EXPECT_EQ(preview.currentPage(), int(preview.document().pages.size()) - 1);
    press(Qt::Key_Home);
    EXPECT_EQ(preview.currentPage(), 0);

    // A search goes to the first line found from the page shown on, else to the first of all.
    const reports::Document& doc = preview.document();
    // Returns the top, in document units, of each text line on the page that contains the word
    // ignoring case, in textOf order.
    auto linesWith = [&](int page, const QString& word) {
        QList<double> tops;
        for (const reports::TextLine* line : doc.textOf(page))
            if (line->text.contains(word, Qt::CaseInsensitive))
                tops << line->box().top();
        return tops;
    };
    QString onBoth, onFirstOnly;
    // Picks, from page 0's words of four or more letters, the first word also on page 1 and the
    // first word absent from page 1. Each must have its first line lower than 60 units, so the
    // expected scroll value is well above zero: at scale 5.67, 60 * 5.67 - 40 is about 300 pixels.
    for (const reports::TextLine* line : doc.textOf(0))
        for (const QString& word : line->text.split(' ', Qt::SkipEmptyParts)) {
            if (word.size() < 4)
                continue;
            const bool onSecond = !linesWith(1, word).isEmpty();
            if (onSecond && onBoth.isEmpty() && linesWith(1, word).first() > 60)
                onBoth = word;
            if (!onSecond && onFirstOnly.isEmpty() && linesWith(0, word).first() > 60)
                onFirstOnly = word;
        }
    ASSERT_FALSE(onBoth.isEmpty() || onFirstOnly.isEmpty());
    const struct {
        int from;
        QString word;
        int page;
    } searches[] = {{1, onBoth, 1}, {0, onBoth, 0}, {1, onFirstOnly, 0}};
    for (const auto& c : searches) {
        preview.goToPage(c.from);
        EXPECT_GE(preview.find(c.word), 1);
        EXPECT_EQ(preview.currentPage(), c.page) << c.word.toStdString() << " from " << c.from;
        const double top = linesWith(c.page, c.word).first();
        EXPECT_NEAR(bar->value(), qMin(bar->maximum(), qRound(top * preview.scale()) - 40), 1)
            << c.word.toStdString() << ": its first line on that page";
    }
    // The empty search clears the highlight before the button checks.
    preview.find("");

    // The bar's buttons and page box.
    const int lastPage = int(preview.document().pages.size()) - 1;
    auto* pageBox = h.find<QSpinBox>("previewPageBox");
    h.click("previewLast");
    EXPECT_EQ(preview.currentPage(), lastPage);
    // The page box counts from 1 while currentPage counts from 0, hence lastPage + 1.
    EXPECT_EQ(pageBox->value(), lastPage + 1);
    h.click("previewPrevious");
    EXPECT_EQ(preview.currentPage(), lastPage - 1);
    h.click("previewPrevious");
    EXPECT_EQ(preview.currentPage(), 0) << "not before the first";
    pageBox->setValue(2);
    EXPECT_EQ(preview.currentPage(), 1);
    pageBox->setValue(1);
    EXPECT_EQ(preview.currentPage(), 0);
    EXPECT_EQ(h.text("previewPageCount"), QStringLiteral("dari %1").arg(lastPage + 1));

    // The zoom list: the page's width, the whole page, then percentages.
    auto* zoom = h.find<QComboBox>("previewZoom");
    // room is the viewport less 24 pixels each way. The width fit divides its width by the page
    // width; the whole-page fit takes the smaller of the width and height ratios, so the full page
    // shows.
    const QSize room = h.find<QScrollArea>("previewScroll")->viewport()->size() - QSize(24, 24);
    const double width = room.width() / preview.document().pageWidth;
    const double whole = qMin(width, room.height() / preview.document().pageHeight);
    // Index 2 and index 7 are expected to be 50% and 200%; qMax sets a floor of 0.5 on the
    // expected scale.
    for (const auto& [index, expected] :
         {std::pair{0, width}, std::pair{1, whole},
          std::pair{2, preview.logicalDpiX() / 25.4 * 0.5},
          std::pair{7, preview.logicalDpiX() / 25.4 * 2.0}}) {
        zoom->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // test emits it to run the preview's handler.
        emit zoom->activated(index);
        EXPECT_NEAR(preview.scale(), qMax(0.5, expected), 0.01)
            << zoom->itemText(index).toStdString();
    }

    // Ctrl and the wheel zoom by a tenth; the wheel alone scrolls. Fitted to the width, the page
    // follows the window's width.
    preview.setZoom(reports::ReportPreview::Fit::Percent, 100);
    QWidget* view = h.find<QScrollArea>("previewScroll")->viewport();
    // Sends a vertical wheel event of dy at the viewport centre; 120 is one notch. With Ctrl, one
    // notch up takes 100% to 110%, and two down take 110% to 90%.
    auto wheel = [&](int dy, Qt::KeyboardModifiers modifiers) {
        const QPointF at(view->width() / 2.0, view->height() / 2.0);
        QWheelEvent turned(at, view->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton,
                           modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &turned);
    };
    // The scale that 1% stands for, so the checks read as percentages.
    const double onePercent = preview.logicalDpiX() / 25.4 / 100;
    wheel(120, Qt::ControlModifier);
    EXPECT_NEAR(preview.scale(), onePercent * 110, 0.01);
    // The bar is put at 0 before zooming out, so a scroll caused by the zoom would show as a
    // nonzero value.
    bar->setValue(0);
    wheel(-120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    EXPECT_NEAR(preview.scale(), onePercent * 90, 0.01);
    EXPECT_EQ(bar->value(), 0) << "zooming does not scroll as well";
    bar->setValue(0);
    // Without Ctrl a notch down scrolls, raising the bar from 0 while the scale stays at 90%.
    wheel(-120, Qt::NoModifier);
    EXPECT_NEAR(preview.scale(), onePercent * 90, 0.01);
    EXPECT_GT(bar->value(), 0) << "the wheel alone scrolls";
    preview.setZoom(reports::ReportPreview::Fit::Width);
    auto pageWidth = [&] { return h.find<QLabel>("previewPage")->pixmap().width(); };
    const int narrow = pageWidth();
    // processEvents lets the resize reach the preview before the width is measured; the page must
    // grow by more than half of the 200 added pixels.
    preview.resize(preview.width() + 200, preview.height());
    QApplication::processEvents();
    EXPECT_GT(pageWidth(), narrow + 100);

    // An entry of the outline shows its section where it begins on its page.
    preview.setZoom(reports::ReportPreview::Fit::Percent, 150);
    auto* outline = h.find<QTreeWidget>("previewOutline");
    const std::vector<reports::OutlineEntry>& entries = preview.document().outline;
    // Finds the outline entry lowest on its page, the largest y; with a strict comparison, ties
    // keep the earlier entry.
    int deepest = 0;
    for (int i = 1; i < int(entries.size()); ++i)
        if (entries[size_t(i)].y > entries[size_t(deepest)].y)
            deepest = i;
    const reports::OutlineEntry& section = entries[size_t(deepest)];
    // A section lower than 100 units makes landing at the page's top distinguishable from landing
    // at the section.
    ASSERT_GT(section.y, 100) << "a section lower down its page";
    h.click("previewFirst");
    // The outline tree's top-level items are taken to follow document().outline in order, so index
    // deepest is that entry.
    emit outline->itemClicked(outline->topLevelItem(deepest), 0);
    EXPECT_EQ(preview.currentPage(), section.page);
    EXPECT_NEAR(bar->value(), qMin(bar->maximum(), qRound(section.y * preview.scale()) - 40), 1)
        << "at its section, not at the page's top";

    // saveNext answers the next save dialog. The proposed name is the report title, the year with
    // its slash turned into a hyphen ("2016/2017" becomes "2016-2017") and the semester.
    h.dialogs.saveNext(h.tmp.path("laporan.pdf"));
    h.click("previewSavePdf");
    EXPECT_EQ(h.dialogs.lastProposedName(), "Laporan Kinerja Dosen 2016-2017 Ganjil.pdf")
        << "a name: the dialog layer places it";
    const QList<test::ScriptedDialogs::Shown> saved = h.dialogs.takeMessages();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].text, "PDF berhasil disimpan");
    EXPECT_EQ(saved[0].detail, QDir::toNativeSeparators(h.tmp.path("laporan.pdf")))
        << "the file it wrote is named";
    EXPECT_TRUE(readFile(h.tmp.path("laporan.pdf")).startsWith("%PDF"));
    // The folder does not exist, so the write fails and a single failure text is shown.
    h.dialogs.saveNext(h.tmp.path("no-folder/laporan.pdf"));
    h.click("previewSavePdf");
    EXPECT_EQ(h.dialogs.takeTexts(), QStringList{"PDF gagal disimpan, silahkan coba lagi"});

    // The scripted print dialog sends the printout into this PDF file; an empty path cancels, and
    // nothing is then expected.
    h.dialogs.printNext(h.tmp.path("printed.pdf"));
    h.click("previewPrint");
    EXPECT_TRUE(readFile(h.tmp.path("printed.pdf")).startsWith("%PDF")) << "sent to the printer";
    h.dialogs.printNext(QString()); // cancelled
    h.click("previewPrint");

    // A photo picture is written just before leaving, to check that going back removes both
    // picture files, not only the logo the form wrote.
    ASSERT_TRUE(writeFile(h.ws.photoPicture(), test::jpegBytes()));
    h.click("printBackButton");
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(preview.isVisible());
    EXPECT_TRUE(h.main().isVisible());
    EXPECT_FALSE(QFileInfo::exists(h.ws.logoPicture()));
    EXPECT_FALSE(QFileInfo::exists(h.ws.photoPicture()));
}

TEST_F(PrintFormTest, TemplateThatCannotBeReadIsSaid) {
    h.click("menuButton8");
    // The plan button reads template 2, named 2.fr3 in the message. Broken JSON gives one message
    // with a non-empty detail, and no preview opens.
    ASSERT_TRUE(writeFile(h.ws.templateFile(2), "{ not a template"));
    h.click("printPlanButton");
    const QList<test::ScriptedDialogs::Shown> shown = h.dialogs.takeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, "Template laporan tidak dapat dibaca: 2.fr3");
    EXPECT_FALSE(shown[0].detail.isEmpty());
    EXPECT_FALSE(h.window<reports::ReportPreview>().isVisible());

    // A changed template prints changed.
    ASSERT_TRUE(writeFile(h.ws.templateFile(2),
                          R"({"bands": [{"type": "block", "dataset": "identity", "height": 10,
                              "items": [{"type": "text", "x": 0, "y": 0, "w": 190, "h": 8,
                                         "text": "DIUBAH {aj}"}]}]})"));
    // The new template has a single block band over the identity dataset with one text item, whose
    // {aj} is filled from the identity row, so the filled text is found exactly once.
    h.click("printPlanButton");
    auto& preview = h.window<reports::ReportPreview>();
    ASSERT_TRUE(preview.isVisible());
    EXPECT_EQ(preview.find("DIUBAH DR. BUDI"), 1);
    h.click("printBackButton");
}

} // namespace

namespace {

// What the dossier lacks, counted above the reports and listed on "Lihat"; an entry opens the
// window where it is mended, and coming back reads the list again.
class CompletenessWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Complete dossier with the identity row's pt, fakultas and jurusan set. The Database
        // lives only inside its block, so it is destroyed before the file is packed.
        const QString file = h.tmp.path(QStringLiteral("lengkap.dat"));
        ASSERT_TRUE(test::makeCompleteDossier(file));
        {
            store::Database db(file);
            ASSERT_TRUE(store::Statement(db, "UPDATE xy SET pt = 'UNIVERSITAS UJI', fakultas = "
                                             "'TEKNIK', jurusan = 'SIPIL' WHERE a = "
                                             "'IDENTITAS DOSEN'")
                            .run());
        }
        ASSERT_TRUE(dossier::packDatabase(file, h.packagePath()));
        h.start();
        h.login("BUDI", "RAHASIA");
        ASSERT_EQ(h.main().currentLayout(), app::MainWindow::Layout::Menu);
    }
    // Looked up on each call rather than kept.
    QListWidget* gapList() { return h.find<QListWidget>("gapList"); }
    // The research item's proof of assignment given meanwhile, as in its window, and back from
    // the workload editor to the list.
    void mendResearchAndGoBack() {
        // The update goes through the session database while the editor is open, so the list read
        // on return shows a change the editor itself never made.
        ASSERT_TRUE(store::Statement(h.root->session().database(),
                                     "UPDATE xy SET m = 'sk.pdf' WHERE a = "
                                     "'KINERJA BIDANG PENELITIAN'")
                        .run());
        goBack();
    }
    void goBack() {
        h.click("workloadBackButton");
        auto& list = h.window<completeness::CompletenessWindow>();
        // waitFor polls until the list shows, as the switch back is not assumed to finish within
        // the click.
        ASSERT_TRUE(h.waitFor([&] { return list.isVisible(); }));
    }
    AppHarness h;
};

TEST_F(CompletenessWindowTest, TheLineCountsAndAnEntryLeadsToItsItem) {
    h.click("menuButton8");
    // With nothing missing, the line says so and the button to show the gaps stays hidden.
    EXPECT_EQ(h.text("completenessLine"), "Kelengkapan: data lengkap");
    EXPECT_FALSE(h.visible("showGapsButton"));
    h.click("printBackButton");

    // Research item 1 becomes item 3 and loses its proof of assignment.
    ASSERT_TRUE(store::Statement(h.root->session().database(),
                                 "UPDATE xy SET no = '3', m = '' WHERE a = "
                                 "'KINERJA BIDANG PENELITIAN'")
                    .run());
    // Renumbering to 3 and clearing m leave one gap, which names the new number; the line turns
    // red (#c62828).
    h.click("menuButton8");
    EXPECT_EQ(h.text("completenessLine"), "Kelengkapan: 1 kekurangan");
    EXPECT_TRUE(h.find<QLabel>("completenessLine")->styleSheet().contains("#c62828"));
    ASSERT_TRUE(h.visible("showGapsButton"));
    h.click("showGapsButton");
    auto& list = h.window<completeness::CompletenessWindow>();
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.windowTitle(), "Kelengkapan Data");
    ASSERT_EQ(gapList()->count(), 1);
    EXPECT_EQ(gapList()->item(0)->text(), "Penelitian no. 3: belum ada dokumen bukti penugasan");

    // Enter on the entry: the research field at its item, in place of the list and the form.
    QTest::keyClick(gapList(), Qt::Key_Return);
    // Return on the entry opens the editor scoped to research, with focus inside block 3, the item
    // number rather than a row position.
    auto& editor = h.window<workload::WorkloadEditor>();
    ASSERT_TRUE(h.waitFor([&] { return editor.isVisible(); }));
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(h.window<reports::PrintForm>().isVisible());
    EXPECT_FALSE(h.main().isVisible());
    EXPECT_EQ(editor.scope().kind, "KINERJA BIDANG PENELITIAN");
    ASSERT_NE(editor.focusWidget(), nullptr);
    EXPECT_TRUE(editor.block(3)->isAncestorOf(editor.focusWidget()));

    // Mended elsewhere meanwhile, and back: the form and the list, read again.
    mendResearchAndGoBack();
    // On return the print form is shown again and both the line and the list are read anew; with
    // no gaps the list keeps a single entry saying so.
    EXPECT_TRUE(h.window<reports::PrintForm>().isVisible());
    EXPECT_FALSE(h.main().isVisible());
    EXPECT_EQ(h.text("completenessLine"), "Kelengkapan: data lengkap");
    ASSERT_EQ(gapList()->count(), 1);
    EXPECT_EQ(gapList()->item(0)->text(), "Data lengkap");

    // The list is copied and saved as text; Escape closes it.
    h.click("copyGapsButton");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Data lengkap");
    h.dialogs.saveNext(h.tmp.path("kelengkapan.txt"));
    h.click("saveGapsButton");
    // The saved text uses CRLF endings, with a blank line between whatever heads the file and the
    // entry.
    EXPECT_TRUE(readFile(h.tmp.path("kelengkapan.txt")).endsWith("\r\n\r\nData lengkap\r\n"));
    // Escape goes to the list only after it is made the active window; it closes the list alone,
    // leaving the print form shown.
    QApplication::setActiveWindow(&list);
    QTest::keyClick(gapList(), Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(h.window<reports::PrintForm>().isVisible());
}

// Working down the list: back from an entry, the list stands where it was left, which after a
// mend is the next entry.
TEST_F(CompletenessWindowTest, BackFromAnEntryTheListGoesOnWhereItWasLeft) {
    // Clearing m on three kinds gives three gaps, with community service third and the selection
    // starting at row 0.
    ASSERT_TRUE(store::Statement(h.root->session().database(),
                                 "UPDATE xy SET m = '' WHERE a IN ('KINERJA BIDANG PENDIDIKAN', "
                                 "'KINERJA BIDANG PENELITIAN', "
                                 "'KINERJA BIDANG PENGABDIAN MASYARAKAT')")
                    .run());
    h.click("menuButton8");
    h.click("showGapsButton");
    ASSERT_TRUE(h.window<completeness::CompletenessWindow>().isVisible());
    ASSERT_EQ(gapList()->count(), 3);
    EXPECT_EQ(gapList()->currentRow(), 0);
    const QString third = gapList()->item(2)->text();
    EXPECT_TRUE(third.startsWith("Pengabdian")) << third.toStdString();

    gapList()->setCurrentRow(1);
    QTest::keyClick(gapList(), Qt::Key_Return);
    auto& editor = h.window<workload::WorkloadEditor>();
    ASSERT_TRUE(h.waitFor([&] { return editor.isVisible(); }));
    EXPECT_EQ(editor.scope().kind, "KINERJA BIDANG PENELITIAN");
    mendResearchAndGoBack();
    // Mending row 1 removes it, so the former third entry, now at row 1, becomes current.
    ASSERT_EQ(gapList()->count(), 2);
    EXPECT_EQ(gapList()->currentItem()->text(), third) << "the entry after the one mended";

    // Back from the last entry without mending it: still there.
    QTest::keyClick(gapList(), Qt::Key_Return);
    // Return opens the current entry, row 1; going back without a change leaves it there.
    ASSERT_TRUE(h.waitFor([&] { return editor.isVisible(); }));
    goBack();
    EXPECT_EQ(gapList()->currentRow(), 1);

    // Opened afresh from the print form, it starts at the top.
    h.click("closeGapsButton");
    // Closing the list and opening it again from the form resets the selection to row 0.
    h.click("showGapsButton");
    EXPECT_EQ(gapList()->currentRow(), 0);
}

} // namespace
