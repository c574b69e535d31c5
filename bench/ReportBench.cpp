// Template 1 with 40 items in each of the four fields, long texts that wrap, rendered to PDF: the
// layout alone and the whole sheet (layout and PDF), beside pdftoppm reading the same PDF and
// qpdf --check where it is installed, for a sense of scale.
#include "BenchSupport.h"
#include "reports/Layout.h"
#include "reports/Render.h"
#include "reports/ReportData.h"

#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

using namespace bkd;

namespace {

// Loaded from the resource on the first call and kept in a function-local static, so only the
// first caller pays for the load; a template that cannot be read stops the whole run through
// qFatal rather than letting a benchmark time an empty layout.
const reports::Template& layout() {
    static const reports::Template t = [] {
        const ResultOf<reports::Template> loaded =
            reports::loadTemplate(QStringLiteral(":/carried/1.fr3"));
        if (!loaded)
            qFatal("cannot read template 1");
        return loaded.value();
    }();
    return t;
}

// Built once on first use: one identity row, then 40 rows for each of the four fields, each row
// numbered by k so no two rows carry the same texts.
const reports::Datasets& data() {
    static const reports::Datasets d = [] {
        reports::Datasets out;
        out.insert(reports::kIdentity, {reports::Row{{"aj", "DR. BUDI SANTOSO, M.T."},
                                                     {"ag", "111222333"},
                                                     {"c", "0011223344"},
                                                     {"pt", "UNIVERSITAS NEGERI WIRODA"},
                                                     {"jurusan", "TEKNIK INFORMATIKA"},
                                                     {"fakultas", "TEKNIK"},
                                                     {"a3", "FAKULTAS"},
                                                     {"a4", "JURUSAN/PRODI"},
                                                     {"x", "2016/2017"},
                                                     {"y", "Ganjil"}}});
        // The same 40 rows go under each of the four dataset keys, giving 160 item rows in all for
        // the layout to place.
        for (const QString& field : {reports::kEducation, reports::kResearch,
                                     reports::kCommunityService, reports::kSupporting}) {
            reports::Dataset rows;
            for (int k = 1; k <= 40; ++k)
                rows << reports::Row{
                    {"b",
                     QStringLiteral("Kegiatan %1: mengajar mata kuliah dengan judul yang cukup "
                                    "panjang sehingga baris ini terbungkus dua atau tiga kali")
                         .arg(k)},
                    {"d", QStringLiteral("SK Dekan Nomor %1/UN/2016 tentang penugasan").arg(k)},
                    {"e", "2"},
                    {"f", "1 semester"},
                    {"g", "Daftar hadir, nilai dan berita acara perkuliahan"},
                    {"h", "2"},
                    {"i", "Selesai"}};
            out.insert(field, rows);
        }
        return out;
    }();
    return d;
}

// A solid 400×400 image under the name the template asks for; each benchmark makes it once,
// outside its timed loop.
reports::Pictures pictures() {
    QImage logo(400, 400, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    return {{"pt.jpg", logo}};
}

// The one PDF path shared by the benchmarks: BM_Report1_Pdf writes it, while pdftoppm and qpdf
// only read it, so they see whatever that benchmark last wrote into the folder.
QString pdfPath() {
    return bench::benchFolder() + QStringLiteral("/report-1.pdf");
}

void BM_Report1_Layout(benchmark::State& state) {
    const reports::Pictures pics = pictures();
    int pages = 0;
    for (auto _ : state)
        pages = int(reports::layoutReport(layout(), data(), pics).pages.size());
    state.counters["pages"] = pages;
}

// Times layout plus PDF writing together and records how far resident memory rose above its level
// at the start of each iteration.
void BM_Report1_Pdf(benchmark::State& state) {
    const reports::Pictures pics = pictures();
    qint64 growth = 0;
    for (auto _ : state) {
        const qint64 before = bench::residentBytes();
        // The peak is reset after `before` is read, so the difference below counts only what this
        // layout and write added; the counter keeps the largest such rise over all iterations.
        bench::resetPeakResident();
        const reports::Document doc = reports::layoutReport(layout(), data(), pics);
        if (!reports::writePdf(doc, pdfPath(), QStringLiteral("bench")))
            state.SkipWithError("pdf failed");
        growth = std::max(growth, bench::peakResidentBytes() - before);
    }
    state.counters["peak_growth_MB"] = double(growth) / (1 << 20);
    // Read once after the loop, so this is the size of the file the last iteration wrote.
    state.counters["pdf_KB"] = double(QFileInfo(pdfPath()).size()) / 1024;
}

// Peer: poppler turning the same PDF into pages of 100 dpi.
void BM_Report1_Pdftoppm(benchmark::State& state) {
    // Looked up on PATH; when it is absent the benchmark reports an error and times nothing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        state.SkipWithError("pdftoppm is not installed");
        return;
    }
    // pdftoppm writes one page image per PDF page into the bench folder, named with the
    // report-page prefix.
    for (auto _ : state)
        if (bench::runCommand(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QStringLiteral("100"), pdfPath(),
                               bench::benchFolder() + QStringLiteral("/report-page")}) != 0)
            state.SkipWithError("pdftoppm failed");
}

// Peer: qpdf checking the same PDF's structure.
void BM_Report1_QpdfCheck(benchmark::State& state) {
    if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty()) {
        state.SkipWithError("qpdf is not installed");
        return;
    }
    for (auto _ : state)
        if (bench::runCommand(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdfPath()}) != 0)
            state.SkipWithError("qpdf failed");
}

// One table cell 50 mm wide holding 100,000 characters: an unbroken word, beside a text of
// ordinary words of the same length. Breaking the word must cost no more than breaking the text.
const reports::Template& oneCellTable() {
    // A rows band over the "items" dataset with two cells, 7 and 50 wide; the second holds the
    // row's `b` text, so all wrapping happens in that single cell.
    static const reports::Template t = [] {
        const ResultOf<reports::Template> parsed = reports::parseTemplate(
            R"({"fonts": {"row": {"size": 10}}, "bands": [{"type": "rows", "dataset": "items",
               "font": "row", "cells": [{"w": 7, "text": "{row}"}, {"w": 50, "text": "{b}"}]}]})");
        if (!parsed)
            qFatal("cannot read the one-cell template");
        return parsed.value();
    }();
    return t;
}

// One row with an empty picture set, so the cost measured is breaking the one text and paginating
// it.
void layOutOneCell(benchmark::State& state, const QString& text) {
    const reports::Datasets rows{{"items", {reports::Row{{"b", text}}}}};
    int pages = 0;
    for (auto _ : state)
        pages = int(reports::layoutReport(oneCellTable(), rows, {}).pages.size());
    state.counters["pages"] = pages;
}

void BM_LongWord_Unbroken(benchmark::State& state) {
    // N copies of 'k' with no space, so the breaker finds no word boundary anywhere in the text.
    layOutOneCell(state, QString(int(state.range(0)), QLatin1Char('k')));
}

void BM_LongWord_OrdinaryWords(benchmark::State& state) {
    // "kata " is five characters, so N/5 repeats give a text of the same length: 100,000 / 5 =
    // 20,000 words.
    layOutOneCell(state, QStringLiteral("kata ").repeated(int(state.range(0)) / 5));
}

BENCHMARK(BM_LongWord_Unbroken)->Arg(20000)->Arg(100000)->Apply(bench::inMilliseconds<3>);
BENCHMARK(BM_LongWord_OrdinaryWords)->Arg(20000)->Arg(100000)->Apply(bench::inMilliseconds<3>);
BENCHMARK(BM_Report1_Layout)->Apply(bench::inMilliseconds<5>);
BENCHMARK(BM_Report1_Pdf)->Apply(bench::inMilliseconds<5>);
BENCHMARK(BM_Report1_Pdftoppm)->Apply(bench::inMilliseconds<5>);
BENCHMARK(BM_Report1_QpdfCheck)->Apply(bench::inMilliseconds<5>);

} // namespace

int main(int argc, char** argv) {
    return bkd::bench::runBenchmarks(argc, argv);
}
