// Packing and unpacking a dossier of about 300 MB of incompressible documents, and one of text
// (argument 1), each beside the standard tools on the same file (zip -6, unzip, cp with and
// without sync), the pack with and without keeping the package it replaces as a version, the
// start-up to a usable login panel on that dossier and the exit's packing, each with the time to
// the first drawn frame of its progress window.
//
//   ./bench_package [--benchmark_repetitions=3]
//   BKD_BENCH_ROWS / BKD_BENCH_DOC_KB change the size (default 1000 rows x 300 KB).
#include "BenchSupport.h"
#include "app/AppRoot.h"
#include "dossier/Package.h"
#include "dossier/Versions.h"
#include "ui/Dialogs.h"
#include "ui/DossierPacker.h"
#include "ui/ProgressWindow.h"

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

Data makeData(const QString& name, bench::Content content) {
    Data made;
    made.folder = bench::benchFolder();
    made.db = made.folder + QStringLiteral("/%1.dat").arg(name);
    made.package = made.folder + QStringLiteral("/%1.ext").arg(name);
    const int rows = qEnvironmentVariableIntValue("BKD_BENCH_ROWS") > 0
                         ? qEnvironmentVariableIntValue("BKD_BENCH_ROWS")
                         : 1000;
    const qint64 kb = qEnvironmentVariableIntValue("BKD_BENCH_DOC_KB") > 0
                          ? qEnvironmentVariableIntValue("BKD_BENCH_DOC_KB")
                          : 300;
    if (!bench::makeLargeDossier(made.db, rows, kb * 1024, content))
        qFatal("cannot make the benchmark dossier");
    made.size = QFileInfo(made.db).size();
    if (!dossier::packDatabase(made.db, made.package).ok())
        qFatal("cannot pack the benchmark dossier");
    return made;
}

// The dossier of scans (random bytes, which do not deflate), the one most measured here.
const Data& data() {
    static const Data d = makeData(QStringLiteral("ds"), bench::Content::Scans);
    return d;
}

// A dossier of the same size whose documents are text.
const Data& textData() {
    static const Data d = makeData(QStringLiteral("text"), bench::Content::Text);
    return d;
}

const Data& dataOf(const benchmark::State& state) {
    return state.range(0) ? textData() : data();
}

void setBytes(benchmark::State& state, const Data& d = data()) {
    state.SetBytesProcessed(qint64(state.iterations()) * d.size);
    state.counters["dossier_MB"] = double(d.size) / (1 << 20);
}

// Files written here are removed before each run, by the program and by its peers alike: on a
// virtual machine that hands the memory of freed pages back to its host, writing into pages
// just freed is several times faster than into pages the host must give again, and a figure
// that depends on which of the two a run got measures the machine, not the program.
void removeUntimed(benchmark::State& state, const QString& file) {
    state.PauseTiming();
    QFile::remove(file);
    state.ResumeTiming();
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

// The same pack without keeping the package it replaces (range 1: the text dossier, with the
// package's size): the difference to the one above is what keeping a version costs (a hard link,
// and the rotation of the versions' folder).
void BM_Pack_Program_NoVersion(benchmark::State& state) {
    const Data& d = dataOf(state);
    const QString target = d.folder + QStringLiteral("/out-noversion.ext");
    dossier::PackOptions options;
    options.keepVersion = false;
    double cpu = 0;
    for (auto _ : state) {
        removeUntimed(state, target);
        const double before = bench::processCpuSeconds();
        if (!dossier::packDatabase(d.db, target, {}, options).ok())
            state.SkipWithError("pack failed");
        cpu += bench::processCpuSeconds() - before;
    }
    // The processor time of every thread: beside the time taken, how much of both cores it used.
    state.counters["process_cpu_ms"] = cpu * 1000 / double(state.iterations());
    state.counters["package_MB"] = double(QFileInfo(target).size()) / (1 << 20);
    setBytes(state, d);
}

// Keeping the 300 MB package as a version alone: a second name for the file.
void BM_KeepVersion(benchmark::State& state) {
    const dossier::PackageVersions versions(data().package);
    for (auto _ : state) {
        const ResultOf<QString> kept = versions.keepCurrent();
        if (!kept)
            state.SkipWithError("no version kept");
        state.PauseTiming();
        QFile::remove(kept.value());
        state.ResumeTiming();
    }
}

void BM_Pack_Zip6(benchmark::State& state) {
    const Data& d = dataOf(state);
    const QString target = d.folder + QStringLiteral("/out.zip");
    for (auto _ : state) {
        removeUntimed(state, target);
        if (bench::runCommand(QStringLiteral("zip"), {"-6", "-q", "-j", target, d.db}) != 0)
            state.SkipWithError("zip failed (is it installed?)");
    }
    state.counters["package_MB"] = double(QFileInfo(target).size()) / (1 << 20);
    setBytes(state, d);
}

// The floor of packing: the same bytes copied and made durable.
void BM_Copy_Fsync(benchmark::State& state) {
    const QString target = data().folder + QStringLiteral("/copy.dat");
    for (auto _ : state) {
        removeUntimed(state, target);
        if (bench::runCommand(QStringLiteral("sh"),
                              {"-c", QStringLiteral("cp '%1' '%2' && sync '%2'").arg(data().db, target)}) != 0)
            state.SkipWithError("cp failed");
    }
    setBytes(state);
}

// The peer of the pack that keeps versions, which writes beside the package it replaces: a copy
// made durable beside the file it then replaces.
void BM_Copy_Fsync_Replace(benchmark::State& state) {
    const QString target = data().folder + QStringLiteral("/copy-replaced.dat");
    const QString beside = target + QStringLiteral(".new");
    for (auto _ : state) {
        if (bench::runCommand(QStringLiteral("sh"),
                              {"-c", QStringLiteral("cp '%1' '%2' && sync '%2' && mv '%2' '%3'")
                                         .arg(data().db, beside, target)}) != 0)
            state.SkipWithError("cp failed");
    }
    setBytes(state);
}

// The floor of unpacking: the same bytes copied.
void BM_Copy(benchmark::State& state) {
    const QString target = data().folder + QStringLiteral("/copy.dat");
    for (auto _ : state) {
        removeUntimed(state, target);
        if (bench::runCommand(QStringLiteral("cp"), {data().db, target}) != 0)
            state.SkipWithError("cp failed");
    }
    setBytes(state);
}

// Unpacking as the program opens a package: written, synced and put in place (range 1: the text
// dossier).
void BM_Unpack_Program(benchmark::State& state) {
    const Data& d = dataOf(state);
    const QString target = d.folder + QStringLiteral("/unpacked.dat");
    qint64 growth = 0;
    for (auto _ : state) {
        removeUntimed(state, target);
        const qint64 before = bench::residentBytes();
        bench::resetPeakResident();
        if (!dossier::unpackDatabase(d.package, target).ok())
            state.SkipWithError("unpack failed");
        growth = std::max(growth, bench::peakResidentBytes() - before);
    }
    state.counters["peak_growth_MB"] = double(growth) / (1 << 20);
    setBytes(state, d);
}

void BM_Unpack_Unzip(benchmark::State& state) {
    const Data& d = dataOf(state);
    const QString folder = d.folder + QStringLiteral("/unzip");
    QDir().mkpath(folder);
    for (auto _ : state) {
        removeUntimed(state, folder + QStringLiteral("/ds.dat"));
        if (bench::runCommand(QStringLiteral("unzip"),
                              {"-o", "-q", d.package, "-d", folder}) != 0)
            state.SkipWithError("unzip failed (is it installed?)");
    }
    setBytes(state, d);
}

// A program folder holding the benchmark's package, and its working directory.
dossier::Workspace programWithPackage() {
    const QString program = data().folder + QStringLiteral("/program");
    QDir().mkpath(program);
    QFile::remove(program + QStringLiteral("/dosen.ext"));
    QFile::copy(data().package, program + QStringLiteral("/dosen.ext"));
    return dossier::Workspace(data().folder + QStringLiteral("/windata"), program);
}

ui::ProgressWindow* progressOf(const app::AppRoot& root) {
    for (QWidget* w : root.windows())
        if (auto* progress = qobject_cast<ui::ProgressWindow*>(w))
            return progress;
    qFatal("no progress window");
}

// Records when a widget is first drawn.
class FirstFrame : public QObject {
public:
    explicit FirstFrame(QWidget* watched) { watched->installEventFilter(this); }
    void restart() {
        m_clock.start();
        m_ms = -1;
    }
    double ms() const { return m_ms; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_ms < 0)
            m_ms = double(m_clock.nsecsElapsed()) / 1e6;
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer m_clock;
    double m_ms = -1;
};

// From the start of the program to the login panel holding the user list, and from the start to
// the first drawn frame of the progress window of the unpacking.
void BM_StartupToLogin(benchmark::State& state) {
    const dossier::Workspace workspace = programWithPackage();
    bench::SilentDialogs dialogs;
    double firstFrame = 0;
    for (auto _ : state) {
        app::AppOptions options;
        options.timerDelayMs = 0;
        app::AppRoot root(workspace, dialogs, options);
        FirstFrame progress(progressOf(root));
        progress.restart();
        root.start();
        firstFrame = std::max(firstFrame, progress.ms());
        while (root.mainWindow().userListTimer().isActive())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        state.PauseTiming();
        root.mainWindow().exitWithoutPacking();
        state.ResumeTiming();
    }
    state.counters["first_progress_frame_ms"] = firstFrame;
}

// The exit's packing as the program runs it, behind its progress window, with the time to that
// window's first drawn frame.
void BM_ExitPacking(benchmark::State& state) {
    const dossier::Workspace workspace = programWithPackage();
    bench::SilentDialogs dialogs;
    app::AppOptions options;
    options.timerDelayMs = 0;
    app::AppRoot root(workspace, dialogs, options);
    root.start();
    while (root.mainWindow().userListTimer().isActive())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    ui::DossierPacker packer(root.session(), *progressOf(root), dialogs);
    FirstFrame progress(progressOf(root));
    double firstFrame = 0;
    for (auto _ : state) {
        progress.restart();
        if (!packer.save(nullptr, root.session().packagePath()))
            state.SkipWithError("pack failed");
        firstFrame = std::max(firstFrame, progress.ms());
    }
    state.counters["first_progress_frame_ms"] = firstFrame;
    setBytes(state);
    root.mainWindow().exitWithoutPacking();
}

BENCHMARK(BM_Pack_Program)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Copy_Fsync_Replace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Pack_Program_NoVersion)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Copy_Fsync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_KeepVersion)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_Pack_Zip6)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Unpack_Program)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Unpack_Unzip)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// The dossier of text: its package's size and time beside zip -6's, its unpacking beside unzip's.
BENCHMARK(BM_Pack_Program_NoVersion)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Pack_Zip6)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Unpack_Program)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Unpack_Unzip)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_StartupToLogin)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExitPacking)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return bkd::bench::runBenchmarks(argc, argv);
}
