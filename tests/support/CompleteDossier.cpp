/*
 * Builds a dossier database with nothing missing for one period and saves its workload conclusion.
 * The database gets one identity row carrying six targets, plus four item rows that share every
 * column except the kind and the achieved value. A ConclusionService on a fresh connection to the
 * same file then reads the sums and the header. It judges the sums against the same targets and
 * saves the verdict.
 */
#include "CompleteDossier.h"

#include "evaluation/WorkloadConclusion.h"
#include "store/Database.h"

namespace bkd::test {

namespace {
// The kind goes in column a and the achieved value in h. Every other column, and the period from
// the constants, is the same for each item.
Row item(const char* kind, const char* achieved) {
    return {{"a", kind},
            {"no", "1"},
            {"tahun", kCompleteYear},
            {"semester", kCompleteSemester},
            {"b", "Mengajar"},
            {"c", "Kuliah"},
            {"d", "SK Dekan"},
            {"e", "2"},
            {"f", "1 semester"},
            {"g", "Laporan"},
            {"h", achieved},
            {"i", "Selesai"},
            {"j", "2"},
            {"m", "sk.pdf"},
            {"ae", "laporan.pdf"}};
}
} // namespace

bool makeCompleteDossier(const QString& file) {
    // The same six targets are written into the identity row and passed to judge(), so the saved
    // verdict matches what the dossier declares.
    const dossier::Targets targets = {"1", "1", "1", "2", "1", "4"};
    Row identity = lecturerIdentity({{"c", "0011"},
                                     {"id", "0011"},
                                     {"d", "ANI"},
                                     {"aj", "DR. ANI"},
                                     {"b", "1970"},
                                     {"ag", "SER-1"},
                                     {"no", "Lektor"},
                                     {"i", "III/c"},
                                     {"u", "DOSEN BIASA"},
                                     {"x", kCompleteYear},
                                     {"y", kCompleteSemester},
                                     {"set1", "foto.jpg"},
                                     {"z", "Prof. Asesor Satu"},
                                     {"aa", "111"},
                                     {"ab", "Prof. Asesor Dua"},
                                     {"ac", "222"}});
    // Index i is stored under key i + 1: i = 0 gives "b1" = "1", and i = 3 gives "b4" = "2".
    for (size_t i = 0; i < targets.size(); ++i)
        identity.insert(QStringLiteral("b%1").arg(i + 1), targets[i]);
    if (!makeDossierDatabase(file, {identity, item("KINERJA BIDANG PENDIDIKAN", "2"),
                                    item("KINERJA BIDANG PENELITIAN", "2"),
                                    item("KINERJA BIDANG PENGABDIAN MASYARAKAT", "2"),
                                    item("KINERJA PENUNJANG LAINNYA", "0")}))
        return false;
    // A new connection on the file just written.
    store::Database db(file);
    evaluation::ConclusionService service(db);
    const ResultOf<evaluation::FieldSums> sums = service.sums(kCompleteYear, kCompleteSemester);
    const ResultOf<evaluation::ConclusionHeader> header = service.header();
    // The && chain stops at the first failed read, so save runs only with both a sum and a header.
    // The name and number passed match the identity's aj and c.
    return sums && header &&
           service.save(kCompleteYear, kCompleteSemester, evaluation::judge(sums.value(), targets),
                        header.value(), "DR. ANI", "0011", QLatin1Char('.'));
}

} // namespace bkd::test
