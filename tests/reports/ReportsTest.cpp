#include "dossier/Passwords.h"
#include "obligations/ObligationRegister.h"
#include "reports/Render.h"
#include "reports/ReportData.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "support/Fixtures.h"
#include "support/ReportChecks.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bkd;
using test::readFile;
using test::writeFile;

namespace {

// A word of a PDF page with its box in mm, as pdftotext -bbox reads it.
struct Word {
    QString text;
    int page;
    double left, top, right, bottom;
    double middle() const { return (left + right) / 2; }
};

QList<Word> pdfWords(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression pageOrWord(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Word> words;
    int page = -1;
    constexpr double mm = 25.4 / 72;
    for (auto it = pageOrWord.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        words << Word{text,
                      page,
                      m.captured(1).toDouble() * mm,
                      m.captured(2).toDouble() * mm,
                      m.captured(3).toDouble() * mm,
                      m.captured(4).toDouble() * mm};
    }
    return words;
}

const Word* findWord(const QList<Word>& words, const QString& text, int page = -1) {
    for (const Word& w : words)
        if (w.text == text && (page < 0 || w.page == page))
            return &w;
    return nullptr;
}

// The page's words as printed lines, top to bottom, each left to right.
QString pageText(const QList<Word>& words, int page) {
    QList<Word> on;
    for (const Word& w : words)
        if (w.page == page)
            on << w;
    std::stable_sort(on.begin(), on.end(), [](const Word& a, const Word& b) {
        return std::abs(a.bottom - b.bottom) > 1 ? a.bottom < b.bottom : a.left < b.left;
    });
    QString out;
    double line = -100;
    for (const Word& w : on) {
        if (std::abs(w.bottom - line) > 1) {
            out += QLatin1Char('\n');
            line = w.bottom;
        } else {
            out += QLatin1Char(' ');
        }
        out += w.text;
    }
    return out;
}

bool havePoppler() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty();
}

// Template 1 to 4 laid with the dossier's data of 2016/2017 Ganjil, a square logo and photo.
reports::Document laidSheet(store::Database& db, int number) {
    const ResultOf<reports::Template> t =
        reports::loadTemplate(QStringLiteral(":/carried/%1.fr3").arg(number));
    EXPECT_TRUE(t) << t.error().toStdString();
    const ResultOf<reports::Datasets> data =
        reports::reportData(db, "2016/2017", "Ganjil", obligations::printedSources(db));
    EXPECT_TRUE(data) << data.error().toStdString();
    QImage logo(200, 200, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    return reports::layoutReport(t.value(), data.value(), {{"pt.jpg", logo}, {"ft.jpg", logo}});
}

class ReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QList<test::Row> rows = {test::sheetIdentityRow()};
        const QStringList kinds = {"KINERJA BIDANG PENDIDIKAN", "KINERJA BIDANG PENELITIAN",
                                   "KINERJA BIDANG PENGABDIAN MASYARAKAT",
                                   "KINERJA PENUNJANG LAINNYA"};
        for (const QString& kind : kinds)
            for (const char* no : {"2", "10", "1"})
                rows << test::Row{{"a", kind},
                                  {"no", no},
                                  {"tahun", "2016/2017"},
                                  {"semester", "Ganjil"},
                                  {"b", QStringLiteral("item%1").arg(no)},
                                  {"d", "SK"},
                                  {"e", "2"},
                                  {"h", "2"}};
        rows << test::Row{{"a", "KINERJA BIDANG PENDIDIKAN"},
                          {"no", "1"},
                          {"tahun", "2015/2016"},
                          {"semester", "Ganjil"},
                          {"b", "tahunlain"}};
        rows << test::Row{{"a", "KINERJA BIDANG PENDIDIKAN"},
                          {"no", "3"},
                          {"tahun", "2016/2017"},
                          {"semester", "ganjil"},
                          {"b", "hurufkecil"}};
        rows << test::Row{{"a", "kesimpulan"},
                          {"tahun", "2016/2017"},
                          {"semester", "Ganjil"},
                          {"b", "Kesimpulan: Memenuhi syarat UU"},
                          {"j", "4"},
                          {"c", "Memenuhi"},
                          {"z", "Min 1 SKS"},
                          {"p", "12"}};
        rows << test::Row{{"a", "KEWAJIBAN KHUSUS PROFESOR"},
                          {"e", "2016"},
                          {"b", "BukuKu"},
                          {"f", "Buku"},
                          {"mulai", "2016-03-01"},
                          {"u", "Memenuhi"}};
        rows << test::Row{{"a", "KEWAJIBAN KHUSUS PROFESOR"},
                          {"e", "2017"},
                          {"b", "PatenAkhir"},
                          {"f", "Paten"},
                          {"mulai", "2017-05-01"}};
        rows << test::Row{{"a", "KEWAJIBAN KHUSUS PROFESOR"},
                          {"e", "2018"},
                          {"b", "DiLuarPeriode"},
                          {"mulai", "2018-03-01"}};
        ASSERT_TRUE(test::makeDossierDatabase(tmp.path("ds.dat"), rows));
        db.setPath(tmp.path("ds.dat"));
    }

    QString renderToPdf(int number) {
        const reports::Document doc = laidSheet(db, number);
        const QString pdf = tmp.path(QStringLiteral("t%1.pdf").arg(number));
        const Result written = reports::writePdf(doc, pdf, QStringLiteral("uji"));
        EXPECT_TRUE(written) << written.error().toStdString();
        return pdf;
    }

    test::TempWorkspace tmp;
    store::Database db;
};

TEST_F(ReportsTest, OnlyTheYearAndSemesterPrintAndItemsComeInTheirOrder) {
    const ResultOf<reports::Datasets> data =
        reports::reportData(db, "2016/2017", "Ganjil", obligations::printedSources(db));
    ASSERT_TRUE(data);
    QStringList education;
    for (const reports::Row& row : data.value().value(reports::kEducation))
        education << row.value("b");
    EXPECT_EQ(education, (QStringList{"item1", "item2", "item10"}));
    EXPECT_EQ(data.value().value(reports::kConclusion).value(0).value("j"), "4");
    QStringList works;
    for (const reports::Row& row : data.value().value(reports::kObligations))
        works << row.value("e") + ' ' + row.value("b");
    EXPECT_EQ(works, (QStringList{"2016 BukuKu", "2017 PatenAkhir"}))
        << "the works of the period, its third year included";
    EXPECT_EQ(data.value().value(reports::kIdentity).value(0).value("aj"), "DR. BUDI, M.T.");
}

// A lecturer without titles or certificate number (a name an older save stored as " BUDI,"):
// the sheets print the name and the NIDN alone.
TEST_F(ReportsTest, NameAndNumbersPrintOnlyWhatIsGiven) {
    const QString file = tmp.path("bare.dat");
    ASSERT_TRUE(test::makeDossierDatabase(
        file, {test::lecturerIdentity({{"aj", " BUDI,"}, {"ag", ""}, {"c", "0098765432"}})}));
    store::Database bare(file);
    const ResultOf<reports::Datasets> data =
        reports::reportData(bare, "2016/2017", "Ganjil", obligations::printedSources(bare));
    ASSERT_TRUE(data);
    const reports::Row identity = data.value().value(reports::kIdentity).value(0);
    EXPECT_EQ(identity.value("aj"), "BUDI");
    EXPECT_EQ(identity.value("sertifikat_nidn"), "0098765432");
}

TEST_F(ReportsTest, WorkloadReportPrintsItsCoverIdentityAndSections) {
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    const QList<Word> words = pdfWords(renderToPdf(1));
    ASSERT_FALSE(words.isEmpty());
    // Cover: the title centred on the page, the label lines, the foot lines.
    const Word* title = findWord(words, "KINERJA", 0);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(pageText(words, 0).contains("LAPORAN KINERJA DOSEN"));
    EXPECT_NEAR(title->middle(), 105, 8);
    EXPECT_TRUE(pageText(words, 0).contains("NO.SERTIFIKAT/NIDN : 111222/0011"));
    EXPECT_TRUE(pageText(words, 0).contains("JURUSAN/PRODI : INFORMATIKA")) << "label from a4";
    EXPECT_TRUE(pageText(words, 0).contains("SEMESTER-TAHUN LAPORAN : Ganjil - 2016/2017"));
    double lowest = 0;
    for (const Word& w : words)
        if (w.page == 0 && w.text == "WIRODA")
            lowest = std::max(lowest, w.top);
    EXPECT_GT(lowest, 255) << "the institution stands near the page foot too";

    // Page 2: identity, head, four sections numbered from 1, rows of other years left out.
    const QString page2 = pageText(words, 1);
    EXPECT_TRUE(page2.contains("I. IDENTITAS"));
    EXPECT_TRUE(page2.contains("No.Sertifikat/NIDN : 111222/0011"));
    for (const char* heading :
         {"II. BIDANG PENDIDIKAN", "III. BIDANG PENELITIAN DAN PENGEMBANGAN ILMU",
          "IV. BIDANG PENGABDIAN KEPADA MASYARAKAT", "V. PENUNJANG LAINNYA"})
        EXPECT_TRUE(page2.contains(QLatin1String(heading))) << heading;
    EXPECT_TRUE(page2.contains("1 item1 SK 2 2\n2 item2 SK 2 2\n3 item10 SK 2 2"))
        << page2.toStdString();
    EXPECT_FALSE(page2.contains("tahunlain"));
    EXPECT_FALSE(page2.contains("hurufkecil"));
    // Columns where the head puts them: "Kegiatan" from 17 mm, "Bukti Penugasan" from 67 mm.
    const Word* activity = findWord(words, "item1", 1);
    const Word* proof = findWord(words, "SK", 1);
    ASSERT_TRUE(activity && proof);
    EXPECT_NEAR(activity->left, 10 + 7 + 1, 0.6);
    EXPECT_NEAR(proof->left, 10 + 57 + 1, 0.6);
    QString all;
    for (int p = 1; p <= words.last().page; ++p)
        all += pageText(words, p) + ' ';
    EXPECT_TRUE(all.contains("PERNYATAAN DOSEN"));
    EXPECT_TRUE(all.contains("PERNYATAAN ASESOR"));
    EXPECT_TRUE(all.contains("PROF. SATU"));
    EXPECT_TRUE(all.contains("NIDN 0011"));

    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {tmp.path("t1.pdf")});
    fonts.waitForFinished();
    const QString table = QString::fromUtf8(fonts.readAllStandardOutput());
    EXPECT_TRUE(
        table.contains(QRegularExpression("LiberationSerif\\S*\\s+CID TrueType\\s+\\S+\\s+yes")))
        << table.toStdString() << "Times New Roman is Liberation Serif, embedded";
}

TEST_F(ReportsTest, PlanHasItsOwnColumnsAndNoStatements) {
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    const QList<Word> words = pdfWords(renderToPdf(2));
    EXPECT_TRUE(pageText(words, 0).contains("RENCANA BEBAN KERJA DOSEN"));
    const QString page2 = pageText(words, 1);
    EXPECT_TRUE(page2.contains("1 item1 SK 2"));
    const Word* proof = findWord(words, "SK", 1);
    ASSERT_NE(proof, nullptr);
    EXPECT_NEAR(proof->left, 10 + 71 + 1, 0.6) << "Kegiatan is 64 mm wide in the plan";
    EXPECT_FALSE(page2.contains("PERNYATAAN"));
    EXPECT_TRUE(page2.contains("Menyetujui"));
    EXPECT_TRUE(page2.contains("DR. KAJUR"));
}

TEST_F(ReportsTest, ConclusionSheetsShowTheirTables) {
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    const QList<Word> sheet = pdfWords(renderToPdf(3));
    const QString page = pageText(sheet, 0);
    EXPECT_EQ(sheet.last().page, 0) << "one page";
    EXPECT_TRUE(page.contains("LEMBAR KOREKSI ASESOR DAN PENGESAHAN PIMPINAN"));
    EXPECT_TRUE(page.contains("1 Pendidikan Min 1 SKS 4 SKS Memenuhi"));
    EXPECT_TRUE(page.contains("Kesimpulan: Memenuhi syarat UU"));
    EXPECT_TRUE(page.contains("Mengetahui,\nINFORMATIKA\nDR. KAJUR"));

    const QList<Word> obligations = pdfWords(renderToPdf(4));
    const QString first = pageText(obligations, 0);
    EXPECT_TRUE(first.contains("PERIODE TAHUN : 2015-2017"));
    EXPECT_TRUE(first.contains("Kesimpulan Wajib Khusus"));
    EXPECT_TRUE(first.contains("1 2016 BukuKu Buku"));
    EXPECT_TRUE(first.contains("2 2017 PatenAkhir Paten")) << "the period's third year prints";
    EXPECT_FALSE(first.contains("DiLuarPeriode"));
}

// A dossier of the size most lecturers have: two items per field, three works.
QList<test::Row> smallDossier(const QString& activity, const QString& name) {
    test::Row identity = test::sheetIdentityRow();
    identity.insert("aj", name);
    QList<test::Row> rows = {identity};
    for (const char* kind : {"KINERJA BIDANG PENDIDIKAN", "KINERJA BIDANG PENELITIAN",
                             "KINERJA BIDANG PENGABDIAN MASYARAKAT", "KINERJA PENUNJANG LAINNYA"})
        for (const char* no : {"1", "2"})
            rows << test::Row{{"a", kind},
                              {"no", no},
                              {"tahun", "2016/2017"},
                              {"semester", "Ganjil"},
                              {"b", activity},
                              {"d", "SK Dekan No. 12/2016"},
                              {"e", "1.2.3"},
                              {"f", "1 semester"},
                              {"g", "Daftar hadir"},
                              {"h", "12.25"},
                              {"i", "Selesai"}};
    for (const auto& [year, title, kind] :
         {std::tuple{"2015", "Artikel Jurnal", "Jurnal Internasional Bereputasi"},
          std::tuple{"2016", "Buku Ajar", "Buku"}, std::tuple{"2017", "Paten Alat", "Paten"}})
        rows << test::Row{{"a", "KEWAJIBAN KHUSUS PROFESOR"},
                          {"e", year},
                          {"b", title},
                          {"f", kind},
                          {"mulai", QString(year) + "-05-01"},
                          {"u", "Memenuhi"},
                          {"z", "Nama Jurnal"},
                          {"i", "Jurnal Uji"}};
    rows << test::Row{{"a", "kesimpulan"},
                      {"tahun", "2016/2017"},
                      {"semester", "Ganjil"},
                      {"b", "Kesimpulan: Memenuhi syarat UU"}};
    return rows;
}

class SheetsTest : public ::testing::Test {
protected:
    reports::Document layout(int number) { return laidSheet(db, number); }
    QList<Word> printed(int number) {
        const QString pdf = tmp.path(QStringLiteral("s%1.pdf").arg(number));
        EXPECT_TRUE(reports::writePdf(layout(number), pdf, QStringLiteral("uji")));
        return pdfWords(pdf);
    }
    void make(const QList<test::Row>& rows) {
        ASSERT_TRUE(test::makeDossierDatabase(tmp.path("ds.dat"), rows));
        db.setPath(tmp.path("ds.dat"));
    }
    test::TempWorkspace tmp;
    store::Database db;
};

// A small dossier prints on the pages the sheets are made for: the closing blocks follow the
// table on its page, whole.
TEST_F(SheetsTest, ASmallDossierPrintsOnItsPages) {
    make(smallDossier("Mengajar mata kuliah Kalkulus kelas A", "DR. BUDI, M.T."));
    const int pages[4] = {2, 2, 1, 1};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(layout(n).pages.size(), size_t(pages[n - 1])) << "template " << n;
        // The PDF (and a printer) gets those pages, not one more nor one less: its page objects.
        const QString pdf = tmp.path(QStringLiteral("p%1.pdf").arg(n));
        ASSERT_TRUE(reports::writePdf(layout(n), pdf, QStringLiteral("uji")));
        static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
        EXPECT_EQ(QString::fromLatin1(readFile(pdf)).count(pageObject), pages[n - 1])
            << "template " << n;
    }
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    // The lecturer's statement: the three lines as they are given, inside the table's width.
    const QList<Word> report = printed(1);
    const QString page2 = pageText(report, 1);
    EXPECT_TRUE(page2.contains("adalah benar\naktivitas saya dan saya sanggup") &&
                page2.contains("mengembalikan\nyang sudah saya terima"))
        << page2.toStdString();
    for (const Word& w : report)
        EXPECT_LE(w.right, 197.3) << w.text.toStdString() << " beyond the table's right edge";
    // The plan's closing block stands under its 166 mm table: the two columns centred on its
    // halves.
    const QList<Word> plan = printed(2);
    const Word* agreed = findWord(plan, "Menyetujui", 1);
    const Word* maker = findWord(plan, "Membuat", 1);
    ASSERT_TRUE(agreed && maker);
    EXPECT_NEAR(agreed->middle(), 10 + 166.0 / 4, 2);
    EXPECT_NEAR(maker->right, 10 + 166 * 3.0 / 4 + 17, 8);
}

// Long texts stay inside their cells and the margins: values wrap, numbers shrink, a row taller
// than a page goes on over the next one, and no word is lost.
TEST_F(SheetsTest, LongTextsStayInsideTheirCellsAndEveryWordPrints) {
    QStringList words;
    for (int i = 1; i <= 1200; ++i)
        words << QStringLiteral("kata%1").arg(i);
    QList<test::Row> rows =
        smallDossier(words.join(' '), "Prof. Dr. Ir. Dewi Kartika Sari Rahmawati, S.Kom., M.Kom.");
    rows[0].insert("pt", "UNIVERSITAS ISLAM NEGERI SUNAN KALIJAGA YOGYAKARTA DAN SEKITARNYA DI "
                         "INDONESIA");
    rows[0].insert("jurusan", "PENDIDIKAN BAHASA DAN SASTRA INDONESIA SERTA DAERAH");
    make(rows);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        test::expectTextInsideBoxes(layout(n));
    }
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    for (int n = 1; n <= 4; ++n) {
        const QList<Word> sheet = printed(n);
        for (const Word& w : sheet) {
            EXPECT_GE(w.left, 9.7) << "template " << n << ": " << w.text.toStdString();
            EXPECT_LE(w.right, 200.3) << "template " << n << ": " << w.text.toStdString();
        }
        if (n != 1)
            continue;
        int counted = 0;
        for (const Word& w : sheet)
            counted += w.text.startsWith("kata");
        EXPECT_EQ(counted, 8 * 1200) << "every word of every row";
        EXPECT_NE(findWord(sheet, "1.2.3"), nullptr) << "the number whole";
    }
}

// A block value longer than a page (a university's name of 2,500 words): the block goes on over
// the next pages as a row does, inside the margins, a foot block too, and every word prints.
TEST_F(SheetsTest, ABlockTallerThanAPageGoesOnOverTheNextPages) {
    QStringList words;
    for (int i = 0; i < 2500; ++i)
        words << QStringLiteral("kampus%1").arg(i, 4, 10, QLatin1Char('0'));
    QList<test::Row> rows = smallDossier("mengajar", "Dewi");
    rows[0].insert("pt", words.join(' '));
    make(rows);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const reports::Document doc = layout(n);
        test::expectTextInsideBoxes(doc);
        QSet<QString> laid;
        for (const reports::Page& page : doc.pages)
            for (const reports::Op& op : page.ops)
                for (const reports::TextLine& line : op.lines)
                    for (const QString& w : line.text.split(' '))
                        if (w.startsWith("kampus"))
                            laid.insert(w);
        EXPECT_EQ(laid.size(), 2500) << "every word of the name";
    }
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    const QList<Word> sheet = printed(3);
    QSet<QString> seen;
    for (const Word& w : sheet) {
        EXPECT_GE(w.top, 9.7) << w.text.toStdString();
        EXPECT_LE(w.bottom, 287.3) << w.text.toStdString();
        if (w.text.startsWith("kampus"))
            seen.insert(w.text);
    }
    EXPECT_EQ(seen.size(), 2500);
}

} // namespace
