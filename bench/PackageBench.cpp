// Packing and unpacking a dossier of about 300 MB of incompressible documents, each beside the
// standard tools on the same file, and the start-up to a usable login panel on that dossier.
//
//   ./bench_package [--benchmark_repetitions=3]
//   BKD_BENCH_ROWS / BKD_BENCH_DOC_KB change the size (default 1000 rows x 300 KB).
#include "BenchSupport.h"
#include "app/AppRoot.h"
#include "dossier/Package.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

using namespace bkd;

namespace {

struct Data {
    QString folder;
    QString db;
    QString package;
    qint64 size = 0;
};

const Data& data() {
    static Data d = [] {
        Data made;
        made.folder = bench::benchFolder();
        made.db = made.folder + QStringLiteral("/ds.dat");
        made.package = made.folder + QStringLiteral("/dosen.ext");
        const int rows = qEnvironmentVariableIntValue("BKD_BENCH_ROWS") > 0
                             ? qEnvironmentVariableIntValue("BKD_BENCH_ROWS")
                             : 1000;
        const qint64 kb = qEnvironmentVariableIntValue("BKD_BENCH_DOC_KB") > 0
                              ? qEnvironmentVariableIntValue("BKD_BENCH_DOC_KB")
                              : 300;
        if (!bench::makeLargeDossier(made.db, rows, kb * 1024))
            qFatal("cannot make the benchmark dossier");
        made.size = QFileInfo(made.db).size();
        if (!dossier::packDatabase(made.db, made.package).ok())
            qFatal("cannot pack the benchmark dossier");
        return made;
    }();
    return d;
}

void setBytes(benchmark::State& state) {
    state.SetBytesProcessed(qint64(state.iterations()) * data().size);
    state.counters["dossier_MB"] = double(data().size) / (1 << 20);
}

void BM_Pack_Program(benchmark::State& state) {
    const QString target = data().folder + QStringLiteral("/out.ext");
    qint64 growth = 0;
    for (auto _ : state) {
        const qint64 before = bench::residentBytes();
        bench::resetPeakResident();
        if (!dossier::packDatabase(data().db, target).ok())
            state.SkipWithError("pack failed");
        growth = std::max(growth, bench::peakResidentBytes() - before);
    }
    state.counters["peak_growth_MB"] = double(growth) / (1 << 20);
    setBytes(state);
}

void BM_Pack_Zip6(benchmark::State& state) {
    const QString target = data().folder + QStringLiteral("/out.zip");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        if (bench::runCommand(QStringLiteral("zip"), {"-6", "-q", "-j", target, data().db}) != 0)
            state.SkipWithError("zip failed (is it installed?)");
    }
    setBytes(state);
}

void BM_Unpack_Program(benchmark::State& state) {
    const QString target = data().folder + QStringLiteral("/unpacked.dat");
    qint64 growth = 0;
    for (auto _ : state) {
        const qint64 before = bench::residentBytes();
        bench::resetPeakResident();
        if (!dossier::unpackDatabase(data().package, target).ok())
            state.SkipWithError("unpack failed");
        growth = std::max(growth, bench::peakResidentBytes() - before);
    }
    state.counters["peak_growth_MB"] = double(growth) / (1 << 20);
    setBytes(state);
}

void BM_Unpack_Unzip(benchmark::State& state) {
    const QString folder = data().folder + QStringLiteral("/unzip");
    QDir().mkpath(folder);
    for (auto _ : state) {
        if (bench::runCommand(QStringLiteral("unzip"),
                              {"-o", "-q", data().package, "-d", folder}) != 0)
            state.SkipWithError("unzip failed (is it installed?)");
    }
    setBytes(state);
}

// From the start of the program to the login panel holding the user list.
void BM_StartupToLogin(benchmark::State& state) {
    const QString program = data().folder + QStringLiteral("/program");
    const QString work = data().folder + QStringLiteral("/windata");
    QDir().mkpath(program);
    QFile::remove(program + QStringLiteral("/dosen.ext"));
    QFile::copy(data().package, program + QStringLiteral("/dosen.ext"));
    bench::SilentDialogs dialogs;
    for (auto _ : state) {
        app::AppOptions options;
        options.timerDelayMs = 0;
        app::AppRoot root(dossier::Workspace(work, program), dialogs, options);
        root.start();
        while (root.mainWindow().userListTimer().isActive())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        state.PauseTiming();
        root.mainWindow().exitWithoutPacking();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_Pack_Program)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Pack_Zip6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Unpack_Program)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Unpack_Unzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_StartupToLogin)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return bkd::bench::runBenchmarks(argc, argv);
}
