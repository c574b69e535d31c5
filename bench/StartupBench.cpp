// The program started on a blank dossier package, as a process of its own, until the first frame
// any of its windows draws (its own marks, BKD_TIMING), and until the start-up is done (the
// package unpacked and opened, the login panel waiting). No peer draws this dossier's window; the
// figure stands against the goal of 300 ms.
#include "BenchSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The milliseconds of the mark named `what` in the program's marks; -1 when it did not say it.
double markOf(const QByteArray& marks, const char* what) {
    const QRegularExpression line(
        QStringLiteral("bkd start:\\s+([0-9.]+) ms  %1").arg(QLatin1String(what)));
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(marks));
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("program"));
    QDir().mkpath(folder);
    QFile::copy(QStringLiteral(BKD_PROGRAM), folder + QStringLiteral("/bkd"));
    QFile::setPermissions(folder + QStringLiteral("/bkd"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (bkd::bench::runCommand(QStringLiteral(BKD_DOSSIER),
                               {QStringLiteral("new"), folder + QStringLiteral("/dosen.ext")}) != 0) {
        state.SkipWithError("no blank package");
        return;
    }
    double firstFrame = 0, done = 0;
    for (auto _ : state) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BKD_TIMING"), QStringLiteral("1"));
        env.insert(QStringLiteral("HOME"), home.path()); // a working folder of its own
        if (!env.contains(QStringLiteral("DISPLAY")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(folder);
        program.start(folder + QStringLiteral("/bkd"), {});
        QByteArray marks;
        QElapsedTimer waited;
        waited.start();
        while (!marks.contains("start-up done") && waited.elapsed() < 20000 &&
               program.state() != QProcess::NotRunning) {
            program.waitForReadyRead(100);
            marks += program.readAllStandardError();
        }
        state.PauseTiming();
        program.kill();
        program.waitForFinished();
        QDir(home.filePath(QStringLiteral("windata"))).removeRecursively();
        state.ResumeTiming();
        const double frame = markOf(marks, "first drawn frame");
        const double finished = markOf(marks, "start-up done");
        if (frame < 0 || finished < 0) {
            state.SkipWithError("the program did not say its marks");
            return;
        }
        state.SetIterationTime(frame / 1000.0);
        firstFrame = std::max(firstFrame, frame);
        done = std::max(done, finished);
    }
    state.counters["first_frame_ms_max"] = firstFrame;
    state.counters["start_done_ms_max"] = done;
}

BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return bkd::bench::runBenchmarks(argc, argv);
}
