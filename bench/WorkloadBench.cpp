// Opening a field whose ten items each hold five documents of 50 MB: the item query alone and the
// whole editor load, beside a query that reads only the item numbers. Then saving the text of one
// of those items: SQLite rewrites the whole row, documents included.
//   BKD_BENCH_DOC_MB changes the document size (default 50).
#include "BenchSupport.h"
#include "store/Database.h"
#include "store/Documents.h"
#include "store/Schema.h"
#include "store/Statement.h"
#include "ui/Dialogs.h"
#include "workload/Catalogues.h"
#include "workload/WorkloadEditor.h"
#include "workload/WorkloadItems.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace bkd;

namespace {

// One static scope shared by every benchmark, so all of them read and write the same field rows.
const workload::WorkloadScope& scope() {
    static const workload::WorkloadScope field{workload::kEducation, QStringLiteral("2016/2017"),
                                               QStringLiteral("Ganjil"), QStringLiteral("1")};
    return field;
}

// Built on the first call and reused for the rest of the process. The dossier is deleted and
// rebuilt on each run, and any failure stops the run through qFatal.
QString fieldDossier() {
    static const QString file = [] {
        const QString folder = bench::benchFolder();
        const QString path = folder + QStringLiteral("/field.dat");
        // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so a
        // zero, negative or unreadable value falls back to 50.
        const qint64 mb = qEnvironmentVariableIntValue("BKD_BENCH_DOC_MB") > 0
                              ? qEnvironmentVariableIntValue("BKD_BENCH_DOC_MB")
                              : 50;
        const QString document = folder + QStringLiteral("/doc-%1mb.bin").arg(mb);
        // For 50, mb << 20 = 52,428,800 bytes.
        if (!bench::writeRandomFile(document, mb << 20, 5))
            qFatal("cannot write the document");
        QFile::remove(path);
        store::Database db(path);
        if (!db.open() || !store::createDossierSchema(db))
            qFatal("cannot make the field dossier");
        workload::WorkloadItems items(db);
        // Each item is saved first, then receives kSlots uploads of the same document, which fills
        // every slot of every item.
        for (int k = 1; k <= workload::kMaxItems; ++k) {
            workload::WorkloadItem item;
            item.activity = QStringLiteral("Kegiatan %1").arg(k);
            if (!items.save(scope(), k, item, false))
                qFatal("save failed");
            for (int s = 1; s <= workload::kSlots; ++s)
                if (!items.upload(scope(), k, s, document, true))
                    qFatal("upload failed");
        }
        return path;
    }();
    return file;
}

void BM_FieldLoad_Items(benchmark::State& state) {
    store::Database db(fieldDossier());
    (void)db.open(true);
    workload::WorkloadItems items(db);
    for (auto _ : state) {
        std::array<workload::WorkloadItem, workload::kMaxItems> all;
        // Checks that the tenth item really came back with stored number "10", so a load that
        // returns empty items does not count as a fast success.
        if (!items.loadAll(scope(), all) || all[9].storedNumber != QLatin1String("10"))
            state.SkipWithError("load failed");
    }
    // Read after the loop, so the reported size comes from the file the loads actually read.
    state.counters["dossier_MB"] = double(QFileInfo(fieldDossier()).size()) / (1 << 20);
}

// Peer: the cheapest query over the same rows, reading nothing but the key.
void BM_FieldLoad_KeysOnly(benchmark::State& state) {
    store::Database db(fieldDossier());
    (void)db.open(true);
    for (auto _ : state) {
        // The statement is prepared inside the loop, so each iteration pays for preparing it as
        // well as running it.
        store::Statement st(db, "SELECT no FROM xy WHERE a = :a AND tahun = :t AND semester = :s");
        st.bind("a", scope().kind).bind("t", scope().academicYear).bind("s", scope().semester);
        int n = 0;
        (void)st.forEach([&] { ++n; });
        benchmark::DoNotOptimize(n);
    }
}

void BM_FieldLoad_Editor(benchmark::State& state) {
    store::Database db(fieldDossier());
    (void)db.open(true);
    workload::WorkloadItems items(db);
    bench::SilentDialogs dialogs;
    workload::WorkloadEditor editor(items, dialogs);
    for (auto _ : state) {
        // Only open is timed; hiding the editor runs with the clock paused.
        editor.open(scope());
        state.PauseTiming();
        editor.hide();
        state.ResumeTiming();
    }
}

void BM_ItemSave(benchmark::State& state) {
    store::Database db(fieldDossier());
    (void)db.open(true);
    workload::WorkloadItems items(db);
    qint64 growth = 0;
    int round = 0;
    for (auto _ : state) {
        workload::WorkloadItem item;
        // The counter makes each saved text differ from the one before it.
        item.activity = QStringLiteral("Kegiatan 1, disimpan %1").arg(++round);
        const qint64 before = bench::residentBytes();
        // Resetting the peak after reading `before` limits the growth to this one save; the
        // largest rise over all iterations is kept.
        bench::resetPeakResident();
        if (!items.save(scope(), 1, item, true))
            state.SkipWithError("save failed");
        growth = std::max(growth, bench::peakResidentBytes() - before);
    }
    state.counters["peak_growth_MB"] = double(growth) / (1 << 20);
}

BENCHMARK(BM_FieldLoad_Items)->Apply(bench::inMilliseconds<5>);
BENCHMARK(BM_FieldLoad_KeysOnly)->Apply(bench::inMilliseconds<5>);
BENCHMARK(BM_FieldLoad_Editor)->Apply(bench::inMilliseconds<5>);

// Three iterations in wall-clock time, because each save rewrites a row that holds the documents.
BENCHMARK(BM_ItemSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return bkd::bench::runBenchmarks(argc, argv);
}
