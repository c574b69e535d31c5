// Opening the workload conclusion, and the completeness check, on a dossier whose four fields hold
// 40 items each with a document of 50 MB (BKD_BENCH_DOC_MB to change it): neither reads a
// document. Beside them, the sqlite3 tool running the same queries on the same file.
#include "BenchSupport.h"
#include "completeness/Completeness.h"
#include "evaluation/ConclusionForm.h"
#include "evaluation/WorkloadConclusion.h"
#include "obligations/ObligationRegister.h"
#include "reports/PrintService.h"
#include "reports/ReportPreview.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Statement.h"
#include "workload/Catalogues.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

using namespace bkd;

namespace {

QString conclusionDossier() {
    static const QString file = [] {
        const qint64 mb = qEnvironmentVariableIntValue("BKD_BENCH_DOC_MB") > 0
                              ? qEnvironmentVariableIntValue("BKD_BENCH_DOC_MB")
                              : 50;
        const QString path = bench::benchFolder() + QStringLiteral("/conclusion-%1mb.dat").arg(mb);
        if (QFileInfo(path).size() > 160 * (mb << 20))
            return path; // made by an earlier run
        QFile::remove(path);
        store::Database db(path);
        if (!db.open() || !store::createDossierSchema(db) || !db.execute("BEGIN"))
            qFatal("cannot make the conclusion dossier");
        for (const QString& kind : workload::kWorkloadKinds)
            for (int k = 1; k <= 40; ++k) {
                // The document sits before the item's later columns, as uploads leave it.
                store::Statement st(db, "INSERT INTO xy (a, no, tahun, semester, b, h, ae, af, id) "
                                        "VALUES (:a, :no, '2016/2017', 'Ganjil', 'Kegiatan', :h, "
                                        "'scan.pdf', zeroblob(:size), '1')");
                st.bind("a", kind)
                    .bind("no", QString::number(k))
                    .bind("h", QStringLiteral("0.%1").arg(k % 10))
                    .bind("size", QString::number(mb << 20));
                if (!st.run())
                    qFatal("cannot insert an item");
            }
        if (!db.execute("INSERT INTO xy (a, x, y, c, b1, b2, b3, b4, b5, b6) VALUES "
                        "('IDENTITAS DOSEN', '2016/2017', 'Ganjil', '1', '1', '1', '1', '9', "
                        "'3', '12')") ||
            !db.execute("COMMIT"))
            qFatal("cannot finish the conclusion dossier");
        return path;
    }();
    return file;
}

void BM_ConclusionSums(benchmark::State& state) {
    store::Database db(conclusionDossier());
    evaluation::ConclusionService service(db);
    for (auto _ : state) {
        const ResultOf<evaluation::FieldSums> sums = service.sums("2016/2017", "Ganjil");
        if (!sums)
            state.SkipWithError("sums failed");
        benchmark::DoNotOptimize(evaluation::judge(sums.value(), {"1", "1", "1", "9", "3", "12"}));
    }
    state.counters["dossier_GB"] = double(QFileInfo(conclusionDossier()).size()) / (1 << 30);
}

// The form as the chooser opens it: header, sums, rules, table, shown.
void BM_ConclusionFormOpen(benchmark::State& state) {
    store::Database db(conclusionDossier());
    evaluation::ConclusionService service(db);
    const dossier::Workspace ws(bench::benchFolder(), bench::benchFolder());
    reports::PrintService printing(db, ws, obligations::printedSources(db));
    bench::SilentDialogs dialogs;
    reports::ReportPreview preview(dialogs);
    dossier::Context context;
    context.setIdentity("DR. BUDI", "2016/2017", "Ganjil", "1");
    context.setTargets({"1", "1", "1", "9", "3", "12"});
    evaluation::ConclusionForm form(service, printing, preview, context, dialogs, 1 << 30);
    for (auto _ : state) {
        form.open();
        state.PauseTiming();
        form.saveTimer().stop();
        form.hide();
        state.ResumeTiming();
    }
}

// Peer: the sqlite3 tool summing the four fields of the same file.
void BM_ConclusionSums_Sqlite3(benchmark::State& state) {
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
        state.SkipWithError("sqlite3 is not installed");
        return;
    }
    QString sql;
    for (const QString& kind : workload::kWorkloadKinds)
        sql += QStringLiteral("SELECT total(h) FROM xy WHERE a = '%1' AND tahun = '2016/2017' "
                              "AND semester = 'Ganjil';")
                   .arg(kind);
    for (auto _ : state)
        if (bench::runCommand(QStringLiteral("sqlite3"), {conclusionDossier(), sql}) != 0)
            state.SkipWithError("sqlite3 failed");
}

// What is missing for the year and semester: the identity, every item's texts and document
// names, the sums and the saved conclusion.
void BM_Completeness(benchmark::State& state) {
    store::Database db(conclusionDossier());
    completeness::CompletenessCheck check(db);
    for (auto _ : state) {
        const ResultOf<QList<completeness::Gap>> gaps = check.gaps();
        if (!gaps)
            state.SkipWithError("the check failed");
        benchmark::DoNotOptimize(gaps.value().size());
    }
}

// Peer: the sqlite3 tool reading the same: the identity's text columns, the items' columns of the
// four fields, their sums and the conclusion record.
void BM_Completeness_Sqlite3(benchmark::State& state) {
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
        state.SkipWithError("sqlite3 is not installed");
        return;
    }
    QString sql = QStringLiteral("SELECT %1 FROM xy WHERE a = 'IDENTITAS DOSEN' ORDER BY rowid "
                                 "LIMIT 1;")
                      .arg(store::textColumnList());
    for (const QString& kind : workload::kWorkloadKinds)
        sql += QStringLiteral("SELECT rowid, no, b, c, d, e, f, g, h, i, j, m, p, ae, ah, aj FROM xy "
                              "WHERE a = '%1' AND tahun = '2016/2017' AND semester = 'Ganjil';"
                              "SELECT total(h) FROM xy WHERE a = '%1' AND tahun = '2016/2017' "
                              "AND semester = 'Ganjil';")
                   .arg(kind);
    sql += QStringLiteral("SELECT b1, j, k, l, m, o, p FROM xy WHERE a = 'kesimpulan' AND "
                          "tahun = '2016/2017' AND semester = 'Ganjil' LIMIT 1;");
    for (auto _ : state)
        if (bench::runCommand(QStringLiteral("sqlite3"), {conclusionDossier(), sql}) != 0)
            state.SkipWithError("sqlite3 failed");
}

BENCHMARK(BM_ConclusionSums)->Apply(bench::inMilliseconds<5>);
BENCHMARK(BM_Completeness)->Apply(bench::inMilliseconds<5>);
BENCHMARK(BM_Completeness_Sqlite3)->Apply(bench::inMilliseconds<5>);
BENCHMARK(BM_ConclusionFormOpen)->Apply(bench::inMilliseconds<5>);
BENCHMARK(BM_ConclusionSums_Sqlite3)->Apply(bench::inMilliseconds<5>);

} // namespace

int main(int argc, char** argv) {
    return bkd::bench::runBenchmarks(argc, argv);
}
