// A register of 25,245 (and, in .xlsx, 252,450) assessors in .xlsx (written by libxlsxwriter) and
// .xls (python3-xlwt, when installed): read and stored into a dossier's register as the rows are
// read, with peak memory growth. Peers in the
// same run: `unzip -p` of the sheet XML (the floor of reading the .xlsx), Python's openpyxl in
// read-only mode (when installed), and `cat` of the .xls (the floor of reading its bytes).
#include "BenchSupport.h"
#include "assessors/RegisterImport.h"
#include "store/Database.h"
#include "store/Schema.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

using namespace bkd;

namespace {

constexpr int kAssessors = 25245;

// Cell text of assessor i: column 0 the number, 1 a name, 2 one of 400 institutions, 3 one of 120
// fields, any other column empty; row(7, 2) is "Universitas Negeri 7".
QString row(int i, int column) {
    switch (column) {
    case 0:
        return QString::number(i);
    case 1:
        return QStringLiteral("Dr. Asesor Nomor %1, M.Si.").arg(i);
    case 2:
        return QStringLiteral("Universitas Negeri %1").arg(i % 400);
    case 3:
        return QStringLiteral("Bidang Ilmu %1").arg(i % 120);
    default:
        return QString();
    }
}

// A register of `count` assessors, written once.
QString xlsxFile(int count = kAssessors) {
    {
        // Reused whenever a file of that name exists, whatever its content, so each count's
        // workbook is written once for all runs.
        const QString path = bench::benchFolder() + QStringLiteral("/register-%1.xlsx").arg(count);
        if (QFileInfo::exists(path))
            return path;
        lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Asesor");
        const char* head[] = {"No", "Nama", "Institusi", "Bidang", "E", "F", "Registrasi"};
        for (int c = 0; c < 7; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), head[c], nullptr);
        // Each data row i fills columns 0 to 3 and puts 197001010000000 + i in column 6, leaving
        // columns 4 and 5 blank under their headings.
        for (int i = 1; i <= count; ++i) {
            worksheet_write_number(sheet, lxw_row_t(i), 0, i, nullptr);
            for (int c = 1; c <= 3; ++c)
                worksheet_write_string(sheet, lxw_row_t(i), lxw_col_t(c),
                                       row(i, c).toUtf8().constData(), nullptr);
            worksheet_write_number(sheet, lxw_row_t(i), 6, 197001010000000.0 + i, nullptr);
        }
        // The file is only written when the workbook is closed; a failure there aborts the run.
        if (workbook_close(book) != LXW_NO_ERROR)
            qFatal("cannot write the register workbook");
        return path;
    }
}

QString xlsFile() {
    // Made once per process by a python3 xlwt script with the same cells as the .xlsx, always
    // kAssessors rows; an empty path, also kept for the process, tells the benchmarks that the
    // script failed.
    static const QString file = [] {
        const QString path = bench::benchFolder() + QStringLiteral("/register.xls");
        if (QFileInfo::exists(path))
            return path;
        const QString script =
            QStringLiteral(
                "import sys, xlwt\n"
                "b = xlwt.Workbook(); s = b.add_sheet('Asesor')\n"
                "for c, h in enumerate(['No','Nama','Institusi','Bidang','E','F','Registrasi']):\n"
                "    s.write(0, c, h)\n"
                "for i in range(1, %1 + 1):\n"
                "    s.write(i, 0, i); s.write(i, 1, 'Dr. Asesor Nomor %d, M.Si.' % i)\n"
                "    s.write(i, 2, 'Universitas Negeri %d' % (i % 400))\n"
                "    s.write(i, 3, 'Bidang Ilmu %d' % (i % 120)); s.write(i, 6, 197001010000000.0 "
                "+ i)\n"
                "b.save(sys.argv[1])\n")
                .arg(kAssessors);
        if (bench::runCommand(QStringLiteral("/usr/bin/python3"),
                              {QStringLiteral("-c"), script, path}) != 0)
            return QString();
        return path;
    }();
    return file;
}

void readAndStore(benchmark::State& state, const QString& workbook) {
    if (workbook.isEmpty()) {
        state.SkipWithError("the workbook could not be written (python3-xlwt missing?)");
        return;
    }
    const QString dbFile = bench::benchFolder() + QStringLiteral("/import.dat");
    qint64 growth = 0;
    int stored = 0;
    for (auto _ : state) {
        // The database is deleted and its schema made again outside the timed part, so each import
        // starts on an empty register.
        state.PauseTiming();
        QFile::remove(dbFile);
        store::Database db(dbFile);
        if (!db.open() || !store::createDossierSchema(db))
            state.SkipWithError("no database");
        state.ResumeTiming();
        // Growth is the peak since the reset less the resident size just before the import; the
        // largest over the iterations is reported, and stored is the last iteration's count.
        const qint64 before = bench::residentBytes();
        bench::resetPeakResident();
        // As `bkd-dossier register` does: the rows stored as they are read.
        const assessors::ImportOutcome outcome = assessors::importAssessors(db, workbook, false);
        if (!outcome.result)
            state.SkipWithError("import failed");
        stored = outcome.stored;
        growth = std::max(growth, bench::peakResidentBytes() - before);
    }
    state.counters["stored"] = stored;
    state.counters["peak_growth_MB"] = double(growth) / (1 << 20);
}

void BM_ImportXlsx(benchmark::State& state) {
    // range(0) is the assessor count, with one workbook per count.
    readAndStore(state, xlsxFile(int(state.range(0))));
}

void BM_ImportXls(benchmark::State& state) {
    readAndStore(state, xlsFile());
}

void BM_Xlsx_UnzipSheet(benchmark::State& state) {
    for (auto _ : state)
        if (bench::runCommand(QStringLiteral("unzip"), {QStringLiteral("-p"),
                                                        xlsxFile(int(state.range(0))),
                                                        QStringLiteral("xl/worksheets/sheet1.xml"),
                                                        QStringLiteral("xl/sharedStrings.xml")}) !=
            0)
            state.SkipWithError("unzip failed");
}

void BM_Xlsx_OpenpyxlReadOnly(benchmark::State& state) {
    // Counts the rows of the default-sized workbook; any failing exit, not only a missing module,
    // is reported as openpyxl being absent.
    const QString script =
        QStringLiteral("import sys, openpyxl\n"
                       "wb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
                       "n = sum(1 for _ in wb.worksheets[0].iter_rows(values_only=True))\n");
    for (auto _ : state)
        if (bench::runCommand(QStringLiteral("/usr/bin/python3"),
                              {QStringLiteral("-c"), script, xlsxFile()}) != 0)
            state.SkipWithError("openpyxl is not installed");
}

void BM_Xls_Cat(benchmark::State& state) {
    if (xlsFile().isEmpty()) {
        state.SkipWithError("no .xls workbook");
        return;
    }
    for (auto _ : state)
        if (bench::runCommand(QStringLiteral("cat"), {xlsFile()}) != 0)
            state.SkipWithError("cat failed");
}

// With one iteration per repetition, each import is measured five times from a fresh database, at
// 25,245 and at 252,450 rows.
BENCHMARK(BM_ImportXlsx)->Apply(bench::inMilliseconds<5>)->Iterations(1)->Arg(kAssessors)->Arg(10 * kAssessors);
BENCHMARK(BM_Xlsx_UnzipSheet)->Apply(bench::inMilliseconds<5>)->Arg(kAssessors)->Arg(10 * kAssessors);
BENCHMARK(BM_Xlsx_OpenpyxlReadOnly)->Apply(bench::inMilliseconds<5>)->Iterations(1);
BENCHMARK(BM_ImportXls)->Apply(bench::inMilliseconds<5>)->Iterations(1);
BENCHMARK(BM_Xls_Cat)->Apply(bench::inMilliseconds<5>);

} // namespace

// The shared main sets up Qt before the registered benchmarks run.
int main(int argc, char** argv) {
    return bkd::bench::runBenchmarks(argc, argv);
}
