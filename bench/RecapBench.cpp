// `bkd-dossier recap` over folders of 200 and 2,000 packages (identity and 40 items, with a
// document of 16 KiB each, a small dossier like most of a faculty's, or of 64 KiB, 2.5 MB a
// package; BKD_BENCH_RECAP_PACKAGES changes the larger count), with the peak resident memory of the
// command. Peer in the same run: `unzip -p` of the same packages to /dev/null, two at a time as the
// recap reads them (the floor: the inflate alone).
#include "BenchSupport.h"
#include "dossier/Package.h"

#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace bkd;

namespace {

constexpr int kItems = 40;

// Runs the command and reports its exit code and peak resident memory in bytes.
std::pair<int, qint64> runMeasured(const QStringList& command) {
    std::vector<QByteArray> bytes;
    for (const QString& a : command)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (FILE* quiet = std::freopen("/dev/null", "w", stdout); !quiet)
            _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return {-1, 0};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, qint64(usage.ru_maxrss) * 1024};
}

// A folder of `count` packages with documents of `kib` KiB, made once and kept for later runs.
QString packages(int count, int kib) {
    const QString folder = bench::benchFolder() + QStringLiteral("/recap-%1-%2k").arg(count).arg(kib);
    if (QDir(folder).entryList({QStringLiteral("*.ext")}, QDir::Files).size() == count)
        return folder;
    const QString model = bench::benchFolder() + QStringLiteral("/recap-model-%1k.ext").arg(kib);
    if (!QFileInfo::exists(model)) {
        const QString database = bench::benchFolder() + QStringLiteral("/recap-model.dat");
        if (!bench::makeLargeDossier(database, kItems, qint64(kib) * 1024) ||
            !dossier::packDatabase(database, model))
            return QString();
        QFile::remove(database);
    }
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QString file =
            folder + QStringLiteral("/dosen-%1.ext").arg(i, 4, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(file) && !QFile::copy(model, file))
            return QString();
    }
    return folder;
}

void BM_Recap(benchmark::State& state) {
    const QString folder = packages(int(state.range(0)), int(state.range(1)));
    if (folder.isEmpty()) {
        state.SkipWithError("the packages could not be made");
        return;
    }
    const QString out = bench::benchFolder() + QStringLiteral("/recap.csv");
    qint64 peak = 0;
    for (auto _ : state) {
        const auto [code, rss] =
            runMeasured({QStringLiteral(BKD_DOSSIER), QStringLiteral("recap"), out, folder});
        if (code != 0)
            state.SkipWithError("recap failed");
        peak = std::max(peak, rss);
    }
    state.counters["peak_MB"] = double(peak) / (1 << 20);
}

void BM_Recap_UnzipFloor(benchmark::State& state) {
    const QString folder = packages(int(state.range(0)), int(state.range(1)));
    if (folder.isEmpty()) {
        state.SkipWithError("the packages could not be made");
        return;
    }
    const QString script =
        QStringLiteral("cd '%1' && ls | xargs -P2 -n1 unzip -qq -p >/dev/null").arg(folder);
    for (auto _ : state)
        if (runMeasured({QStringLiteral("sh"), QStringLiteral("-c"), script}).first != 0)
            state.SkipWithError("unzip failed");
}

} // namespace

int main(int argc, char** argv) {
    const int many = qEnvironmentVariableIsSet("BKD_BENCH_RECAP_PACKAGES")
                         ? qEnvironmentVariableIntValue("BKD_BENCH_RECAP_PACKAGES")
                         : 2000;
    for (const int kib : {16, 64})
        for (const int count : {200, many})
            for (auto* b : {benchmark::RegisterBenchmark("BM_Recap", BM_Recap),
                            benchmark::RegisterBenchmark("BM_Recap_UnzipFloor", BM_Recap_UnzipFloor)})
                b->Args({count, kib})->Apply(bench::inMilliseconds<3>)->Iterations(1);
    return bkd::bench::runBenchmarks(argc, argv);
}
