#pragma once

#include "ui/Dialogs.h"

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace bkd::bench {

// Resident memory now and its peak since the last reset, in bytes (Linux /proc).
qint64 residentBytes();
qint64 peakResidentBytes();
void resetPeakResident();

// Processor time of the whole process so far, every thread's, in seconds (Linux).
double processCpuSeconds();

// Runs a command, returns its exit code (-1 when it could not start).
int runCommand(const QString& program, const QStringList& args);

// A dossier database of `rows` workload items, each with one document of `documentBytes` random
// bytes (scans, which do not deflate) or of text, written with streaming so that making it does
// not raise the memory peak.
enum class Content { Scans, Text };
bool makeLargeDossier(const QString& file, int rows, qint64 documentBytes,
                      Content content = Content::Scans);

// A file of `size` random bytes (kept when it already has that size).
bool writeRandomFile(const QString& path, qint64 size, quint32 seed);

// Dialogs that answer nothing: benchmarks never wait for a user.
class SilentDialogs : public ui::Dialogs {
public:
    void message(QWidget*, const QString&, const QString&, Icon, const QString& = {}) override {}
    bool ask(QWidget*, const QString&, const QString&, Icon, bool = false) override {
        return false;
    }
    QString openFile(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    bool choosePrinter(QWidget*, QPrinter&) override { return false; }
    bool setUpPage(QWidget*, QPrinter&) override { return false; }
};

// The main of every benchmark program: a Qt application (windows offscreen) around Google
// Benchmark's run.
int runBenchmarks(int argc, char** argv);

// How the comparisons here are reported: wall time in milliseconds, the aggregates of
// `repetitions` runs. Use as BENCHMARK(f)->Apply(bench::inMilliseconds<5>).
template <int repetitions> void inMilliseconds(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true);
}

// A folder for the run's files: $BKD_BENCH_DIR or a folder under /var/tmp (not a RAM disk).
QString benchFolder();

} // namespace bkd::bench
