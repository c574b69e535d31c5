/*
 * Lists what a dossier still lacks for one academic year and semester. `gaps` reads the identity
 * first, because its targets are needed when the current conclusion is judged. `readFacts` then
 * gathers everything else into one `Facts`: the four fields' existing workload items, whether the
 * stored conclusion agrees with one judged now, and, for a position that keeps special
 * obligations, the chosen period, its works and their conclusion. A fixed rule table is run over
 * those facts. Identity and dossier rules are asked once and item rules once per existing item.
 * The gaps come out in the order of `Place`, and within a place in table order.
 */
#include "Completeness.h"

#include "dossier/LecturerRecord.h"
#include "evaluation/Decimal.h"
#include "evaluation/WorkloadConclusion.h"
#include "obligations/ObligationRegister.h"
#include "obligations/SpecialObligations.h"
#include "workload/Catalogues.h"
#include "workload/WorkloadItems.h"

#include <functional>

namespace bkd::completeness {

namespace {

using dossier::LecturerData;
using workload::WorkloadItem;

// What the rules look at, read once.
struct Facts {
    // Read before `readFacts`, since `evaluation::judge` there takes its targets.
    dossier::IdentityRecord identity; // empty without an identity record
    // The four fields' items of the year and semester (only those with a row).
    std::array<QList<std::pair<int, WorkloadItem>>, 4> items;
    // False means a conclusion was saved but differs from the one judged from the current sums.
    std::optional<bool> conclusionAgrees; // none: never saved
    // Decided by the functional position. When false, `periodChosen` and the obligation facts keep
    // their defaults.
    bool keepsObligations = false;
    bool periodChosen = false;
    // Filled only when a period is chosen. A work whose documents list is empty counts too, since
    // `std::all_of` of nothing is true.
    QList<obligations::Work> worksWithoutDocument;
    // Stays empty when there are no obligations or no period. The conclusion rules test both flags
    // first, so an empty value then gives no gap.
    std::optional<bool> obligationConclusionAgrees;
};

// Whitespace alone counts as blank, so a field holding only spaces is still a gap.
bool blank(const QString& text) {
    return text.trimmed().isEmpty();
}

// True for a blank text or one that `Decimal::parse` rejects after trimming, so surrounding spaces
// never make a number fail.
bool noNumber(const QString& text) {
    return blank(text) || !evaluation::Decimal::parse(text.trimmed());
}

// Slots are numbered from 1 and stored from index 0. For example, `(3, 5)` reads `documents[2]`,
// `[3]` and `[4]`, and the first non-blank one ends the check with false. The rules use slots 1 to
// 2 for assignment proofs and 3 to 5 for performance proofs.
bool noDocumentIn(const WorkloadItem& item, int from, int to) {
    for (int slot = from; slot <= to; ++slot)
        if (!blank(item.documents[size_t(slot - 1)]))
            return false;
    return true;
}

// The rules, in the order their gaps are listed within a place. A rule of an item is asked of
// every item that exists; the others once.
struct Rule {
    // Decides which loop of `gaps` asks the rule, and whether `lacks` gets an item (Item) or
    // nullptr (Identity, Dossier).
    enum class Of { Identity, Item, Dossier } of;
    Place place; // for an item rule: Education, the four fields share it
    const char* missing;
    // True when the gap exists. Only item rules may dereference the item pointer.
    std::function<bool(const Facts&, const WorkloadItem*)> lacks;
};

// A pointer to member lets one helper serve every text field of the lecturer.
bool lacksField(const Facts& f, QString LecturerData::*field) {
    return blank(f.identity.lecturer.*field);
}

// Built once on first use. Reordering entries reorders the gaps listed within a place.
const QList<Rule>& rules() {
    using O = Rule::Of;
    // Turns a member pointer into a rule predicate that ignores the item.
    const auto field = [](QString LecturerData::*member) {
        return [member](const Facts& f, const WorkloadItem*) { return lacksField(f, member); };
    };
    static const QList<Rule> kRules = {
        // Identity: what the printed sheets print of the lecturer, and the assessors.
        {O::Identity, Place::Identity, "nama belum diisi", field(&LecturerData::name)},
        {O::Identity, Place::Identity, "NIDN belum diisi", field(&LecturerData::nidn)},
        {O::Identity, Place::Identity, "NIP/No. Kepeg belum diisi",
         field(&LecturerData::employeeNumber)},
        {O::Identity, Place::Identity, "No. Sertifikat belum diisi",
         field(&LecturerData::certificateNumber)},
        {O::Identity, Place::Identity, "jabatan fungsional belum diisi",
         field(&LecturerData::functionalPosition)},
        {O::Identity, Place::Identity, "golongan belum diisi", field(&LecturerData::rank)},
        {O::Identity, Place::Identity, "jenis dosen belum dipilih",
         field(&LecturerData::lecturerType)},
        {O::Identity, Place::Identity, "tahun akademik belum dipilih",
         field(&LecturerData::academicYear)},
        {O::Identity, Place::Identity, "semester belum dipilih", field(&LecturerData::semester)},
        {O::Identity, Place::Identity, "target SKS belum ada (pilih jenis dosen lalu simpan)",
         [](const Facts& f, const WorkloadItem*) {
             // Any one blank target gives a single gap, not one per target.
             return std::any_of(f.identity.targets.cbegin(), f.identity.targets.cend(), blank);
         }},
        {O::Identity, Place::Identity, "foto belum diunggah",
         [](const Facts& f, const WorkloadItem*) { return blank(f.identity.lecturer.photoName); }},
        {O::Identity, Place::Identity, "nama asesor 1 belum diisi",
         field(&LecturerData::assessor1Name)},
        {O::Identity, Place::Identity, "no. registrasi asesor 1 belum diisi",
         field(&LecturerData::assessor1Number)},
        {O::Identity, Place::Identity, "nama asesor 2 belum diisi",
         field(&LecturerData::assessor2Name)},
        {O::Identity, Place::Identity, "no. registrasi asesor 2 belum diisi",
         field(&LecturerData::assessor2Number)},
        // Each workload item: what its row of the plan and the report prints, and its proofs.
        {O::Item, Place::Education, "jenis kegiatan belum diisi",
         [](const Facts&, const WorkloadItem* i) { return blank(i->activity); }},
        {O::Item, Place::Education, "bukti penugasan belum diisi",
         [](const Facts&, const WorkloadItem* i) { return blank(i->assignmentProof); }},
        {O::Item, Place::Education, "belum ada dokumen bukti penugasan",
         [](const Facts&, const WorkloadItem* i) { return noDocumentIn(*i, 1, 2); }},
        {O::Item, Place::Education, "SKS beban kerja kosong atau bukan angka",
         [](const Facts&, const WorkloadItem* i) { return noNumber(i->workloadSks); }},
        {O::Item, Place::Education, "masa pelaksanaan tugas belum diisi",
         [](const Facts&, const WorkloadItem* i) { return blank(i->period); }},
        {O::Item, Place::Education, "bukti kinerja belum diisi",
         [](const Facts&, const WorkloadItem* i) { return blank(i->performanceProof); }},
        {O::Item, Place::Education, "belum ada dokumen bukti kinerja",
         [](const Facts&, const WorkloadItem* i) { return noDocumentIn(*i, 3, 5); }},
        {O::Item, Place::Education, "SKS kinerja kosong atau bukan angka",
         [](const Facts&, const WorkloadItem* i) { return noNumber(i->performanceSks); }},
        {O::Item, Place::Education, "belum ada rekomendasi asesor",
         [](const Facts&, const WorkloadItem* i) { return blank(i->recommendation); }},
        // Special obligations, for a "Lektor Kepala" or "Profesor".
        {O::Dossier, Place::SpecialObligations,
         "Kewajiban khusus: periode tiga tahun belum dipilih",
         [](const Facts& f, const WorkloadItem*) { return f.keepsObligations && !f.periodChosen; }},
        // The conclusions, against what the items and works give now.
        {O::Dossier, Place::Conclusions, "Kesimpulan kinerja belum disimpan",
         [](const Facts& f, const WorkloadItem*) { return !f.conclusionAgrees.has_value(); }},
        {O::Dossier, Place::Conclusions,
         "Kesimpulan kinerja belum diperbarui sejak kegiatan diubah",
         [](const Facts& f, const WorkloadItem*) {
             // Kept apart from the "never saved" rule so that only one of the two can fire.
             return f.conclusionAgrees.has_value() && !*f.conclusionAgrees;
         }},
        {O::Dossier, Place::Conclusions, "Kesimpulan kewajiban khusus belum disimpan",
         [](const Facts& f, const WorkloadItem*) {
             // Only once a period is chosen. Without one, the period rule already reports the gap
             // and no conclusion can exist.
             return f.keepsObligations && f.periodChosen &&
                    !f.obligationConclusionAgrees.has_value();
         }},
        {O::Dossier, Place::Conclusions,
         "Kesimpulan kewajiban khusus belum diperbarui sejak karya diubah",
         [](const Facts& f, const WorkloadItem*) {
             // Fires when a conclusion was saved but differs from the one evaluated from the
             // current works.
             return f.keepsObligations && f.periodChosen &&
                    f.obligationConclusionAgrees.has_value() && !*f.obligationConclusionAgrees;
         }},
    };
    return kRules;
}

// The fields as the lecturer names them, in the menu's order.
const std::array<Place, 4> kFieldPlaces = {Place::Education, Place::Research,
                                           Place::CommunityService, Place::Supporting};
// Same index order as `kFieldPlaces` and `workload::kWorkloadKinds`. Names start item gaps, and
// the lower-case words go inside "Belum ada kegiatan bidang".
const std::array<const char*, 4> kFieldNames = {"Pendidikan", "Penelitian",
                                                "Pengabdian Masyarakat", "Penunjang"};
const std::array<const char*, 4> kFieldWords = {"pendidikan", "penelitian",
                                                "pengabdian masyarakat", "penunjang"};

// Everything but the identity, which `f` holds already.
Result readFacts(store::Database& db, const QString& year, const QString& semester, Facts& f) {
    workload::WorkloadItems items(db);
    for (size_t k = 0; k < 4; ++k) {
        // One slot per possible item. Item number n lives at index n − 1, so item 1 is `all[0]`,
        // and only slots whose `exists()` holds are kept with their number.
        std::array<WorkloadItem, workload::kMaxItems> all;
        if (Result r = items.loadAll({workload::kWorkloadKinds[qsizetype(k)], year, semester, {}},
                                     all);
            !r)
            return r;
        for (int n = 1; n <= workload::kMaxItems; ++n)
            if (all[size_t(n - 1)].exists())
                f.items[k].append({n, all[size_t(n - 1)]});
    }

    evaluation::ConclusionService conclusions(db);
    const ResultOf<evaluation::FieldSums> sums = conclusions.sums(year, semester);
    if (!sums)
        return sums;
    // The conclusion as the current sums and targets would give it, which `storedAgrees` compares
    // with the saved one (empty when none was saved).
    const evaluation::Conclusion now = evaluation::judge(sums.value(), f.identity.targets);
    const ResultOf<std::optional<bool>> agrees = conclusions.storedAgrees(year, semester, now);
    if (!agrees)
        return agrees;
    f.conclusionAgrees = agrees.value();

    f.keepsObligations =
        obligations::keepsSpecialObligations(f.identity.lecturer.functionalPosition);
    // Returning here leaves `periodChosen` false and the obligation facts empty, which the dossier
    // rules read as "nothing to report".
    if (!f.keepsObligations)
        return Result::success();
    // Empty when the identity holds no usable first year, which the period rule then reports.
    const std::optional<obligations::Period> period =
        obligations::periodStarting(f.identity.periodFirst);
    f.periodChosen = period.has_value();
    if (!period)
        return Result::success();
    const ResultOf<QList<obligations::Work>> works =
        obligations::ObligationRegister(db).works(*period);
    if (!works)
        return works;
    // A work is listed only when every one of its document slots is blank.
    for (const obligations::Work& w : works.value())
        if (std::all_of(w.documents.cbegin(), w.documents.cend(), blank))
            f.worksWithoutDocument << w;
    obligations::ObligationConclusions obligationConclusions(db);
    const ResultOf<obligations::ObligationConclusion> evaluated =
        obligationConclusions.evaluate(*period);
    if (!evaluated)
        return evaluated;
    const ResultOf<std::optional<bool>> obligationAgrees =
        obligationConclusions.storedAgrees(*period, evaluated.value());
    if (!obligationAgrees)
        return obligationAgrees;
    f.obligationConclusionAgrees = obligationAgrees.value();
    return Result::success();
}

} // namespace

// A missing identity record (`NothingMatched`) is not an error: the facts keep an empty identity,
// and every identity rule then reports its gap.
ResultOf<QList<Gap>> CompletenessCheck::gaps(const QString& academicYear,
                                             const QString& semester) {
    // The year and semester: given, or the identity's.
    Facts facts;
    {
        ResultOf<dossier::IdentityRecord> identity = dossier::LecturerRecord(m_db).read();
        if (!identity && identity.status() != Result::Status::NothingMatched)
            return Result(identity);
        if (identity)
            facts.identity = std::move(identity).value();
        const LecturerData& lecturer = facts.identity.lecturer;
        // An empty argument falls back to the identity's value. If both are empty, the facts are
        // read for an empty year or semester.
        const QString year = academicYear.isEmpty() ? lecturer.academicYear : academicYear;
        const QString term = semester.isEmpty() ? lecturer.semester : semester;
        if (Result r = readFacts(m_db, year, term, facts); !r)
            return r;
    }
    QList<Gap> gaps;
    const QList<Rule>& all = rules();
    for (const Rule& rule : all)
        if (rule.of == Rule::Of::Identity && rule.lacks(facts, nullptr))
            gaps << Gap{Place::Identity, 0,
                        QStringLiteral("Identitas: ") + QLatin1String(rule.missing)};
    for (size_t k = 0; k < 4; ++k) {
        // A field with no items gives one gap with item number 0, and its item rules are skipped.
        if (facts.items[k].isEmpty()) {
            gaps << Gap{kFieldPlaces[k], 0,
                        QStringLiteral("Belum ada kegiatan bidang %1")
                            .arg(QLatin1String(kFieldWords[k]))};
            continue;
        }
        // For example, Education item 3 with both assignment slots blank gives `Gap{Education, 3,
        // "Pendidikan no. 3: belum ada dokumen bukti penugasan"}`.
        for (const auto& [number, item] : facts.items[k])
            for (const Rule& rule : all)
                if (rule.of == Rule::Of::Item && rule.lacks(facts, &item))
                    gaps << Gap{kFieldPlaces[k], number,
                                QStringLiteral("%1 no. %2: %3")
                                    .arg(QLatin1String(kFieldNames[k]))
                                    .arg(number)
                                    .arg(QLatin1String(rule.missing))};
    }
    // Special obligation rules come first, then works without documents, then conclusions, keeping
    // the order of `Place`.
    for (const Rule& rule : all)
        if (rule.of == Rule::Of::Dossier && rule.place == Place::SpecialObligations &&
            rule.lacks(facts, nullptr))
            gaps << Gap{rule.place, 0, QLatin1String(rule.missing)};
    for (const obligations::Work& w : std::as_const(facts.worksWithoutDocument))
        gaps << Gap{Place::SpecialObligations, 0,
                    QStringLiteral("Kewajiban khusus: karya \"%1\" (%2) belum ada dokumen")
                        .arg(w.title, w.year)};
    for (const Rule& rule : all)
        if (rule.of == Rule::Of::Dossier && rule.place == Place::Conclusions &&
            rule.lacks(facts, nullptr))
            gaps << Gap{rule.place, 0, QLatin1String(rule.missing)};
    return gaps;
}

// An empty list still yields one line, so callers always have something to show.
QStringList gapLines(const QList<Gap>& gaps) {
    if (gaps.isEmpty())
        return {QStringLiteral("Data lengkap")};
    QStringList lines;
    for (const Gap& gap : gaps)
        lines << gap.text;
    return lines;
}

} // namespace bkd::completeness
