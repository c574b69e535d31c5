/*
 * Reads and writes a lecturer's workload conclusion in table xy. sums adds the achieved SKS of the
 * four workload kinds of a year and semester, and judge turns those sums into six values checked
 * against the credit targets. save writes the result into that period's record of kind kesimpulan
 * inside one transaction. storedAgrees compares a fresh judgement with what that record holds,
 * periods lists every stored period, and the scan functions pass the same record filter to the
 * store's document helpers.
 */
#include "WorkloadConclusion.h"

#include "dossier/LecturerRecord.h"
#include "store/Database.h"
#include "store/Documents.h"
#include "store/Schema.h"
#include "store/Statement.h"
#include "store/Transaction.h"
#include "workload/Catalogues.h"

#include <QFileInfo>

namespace bkd::evaluation {

using store::Statement;

namespace {
// Where the record keeps each rule's value.
const char* const kValueColumns[Conclusion::kRules] = {"j", "k", "l", "m", "o", "p"};

// The four kinds are bound in the order of kWorkloadKinds, the same order sums uses to pick a
// row's field from its kind.
Statement& bindWorkloadKinds(Statement& st) {
    return st.bind("k1", workload::kWorkloadKinds[0])
        .bind("k2", workload::kWorkloadKinds[1])
        .bind("k3", workload::kWorkloadKinds[2])
        .bind("k4", workload::kWorkloadKinds[3]);
}

// Requirement texts written with each rule; judge takes this list unless the first target is "3".
const std::array<QString, Conclusion::kRules> kStatus1 = {
    QStringLiteral("Tidak boleh kosong"), QStringLiteral("Tidak boleh kosong"),
    QStringLiteral("Tidak boleh kosong"), QStringLiteral("Minimal 9 SKS"),
    QStringLiteral("Minimal 3 SKS"),      QStringLiteral("Min.12 SKS,Mak. 16 SKS")};
const std::array<QString, Conclusion::kRules> kStatus3 = {
    QStringLiteral("Minimal 3 SKS"), QStringLiteral("Boleh kosong"),
    QStringLiteral("Boleh kosong"),  QStringLiteral("Minimal 3 SKS"),
    QStringLiteral("Boleh kosong"),  QStringLiteral("Min.3 SKS,Mak. 16 SKS")};

// The record of one year and semester.
constexpr const char* kRecord = "a = 'kesimpulan' AND tahun = :tahun AND semester = :semester";

// The parameter names match the placeholders of kRecord.
store::RowFilter recordOf(const QString& year, const QString& semester) {
    return {kRecord, {{"tahun", year}, {"semester", semester}}};
}

constexpr store::DocumentSlot kScanSlot{"ae", "af"};
} // namespace

QString Conclusion::verdict(int rule) const {
    return met[size_t(rule)] ? QStringLiteral("Memenuhi") : QStringLiteral("Tidak memenuhi");
}

QString Conclusion::overall() const {
    return allMet ? QStringLiteral("Kesimpulan: Memenuhi syarat UU")
                  : QStringLiteral("Kesimpulan: Tidak memenuhi syarat UU");
}

// Rules 0 to 2 are the first three field sums; rule 3 is education plus research, rule 4 community
// service plus supporting, and rule 5 the total. Sums 4, 2.5, 1 and 3 give 4, 2.5, 1, 6.5, 4 and
// 10.5.
Conclusion judge(const FieldSums& fields, const dossier::Targets& targets) {
    Conclusion c;
    c.fields = fields;
    const auto& s = fields.sums;
    const Decimal teachingAndResearch = s[0] + s[1];
    const Decimal serviceAndSupport = s[2] + s[3];
    c.values = {s[0],
                s[1],
                s[2],
                teachingAndResearch,
                serviceAndSupport,
                teachingAndResearch + serviceAndSupport};
    c.allMet = true;
    for (int i = 0; i < Conclusion::kRules; ++i) {
        const std::optional<Decimal> target = Decimal::parse(targets[size_t(i)]);
        // A target that does not parse, an empty one included, leaves the rule unmet.
        bool met = target && c.values[size_t(i)] >= *target;
        if (i == Conclusion::kRules - 1)
            met = met && c.values[size_t(i)] <= kMaximumTotal;
        c.met[size_t(i)] = met;
        c.allMet = c.allMet && met;
    }
    // Trimmed, so " 3 " also selects the second list.
    c.requirements = targets[0].trimmed() == QLatin1String("3") ? kStatus3 : kStatus1;
    return c;
}

// An exact, case-sensitive match against the four type texts.
QString typeCode(const QString& lecturerType) {
    if (lecturerType == QLatin1String("DOSEN BIASA"))
        return QStringLiteral("DS");
    if (lecturerType == QLatin1String("PROFESOR"))
        return QStringLiteral("PR");
    if (lecturerType == QLatin1String("DOSEN DENGAN TUGAS TAMBAHAN"))
        return QStringLiteral("DT");
    if (lecturerType == QLatin1String("PROFESOR DENGAN TUGAS TAMBAHAN"))
        return QStringLiteral("PT");
    return QString();
}

// Adds each row's achieved SKS into the field its kind maps to. Rows "2,5" and "1" of one field
// give 3.5; a row "abc" adds nothing and raises uncounted to 1, while an empty value is skipped
// without being counted. A failed read returns the failure instead of partial sums.
ResultOf<FieldSums> ConclusionService::sums(const QString& academicYear, const QString& semester) {
    FieldSums out;
    // The item index holds a, tahun, semester and h: the rows and their documents stay unread.
    Statement st(m_db, "SELECT a, h FROM xy WHERE a IN (:k1, :k2, :k3, :k4) AND tahun = :t AND "
                       "semester = :s");
    bindWorkloadKinds(st).bind("t", academicYear).bind("s", semester);
    const Result read = st.forEach([&] {
        const qsizetype field = workload::kWorkloadKinds.indexOf(st.text("a"));
        const QString achieved = st.text("h").trimmed();
        if (field < 0 || achieved.isEmpty())
            return;
        // A value out of range, or one that would carry the sum out of it, is not a number.
        const std::optional<Decimal> value = Decimal::parse(achieved);
        const std::optional<Decimal> sum =
            value ? Decimal::sum(out.sums[size_t(field)], *value) : std::nullopt;
        if (sum)
            out.sums[size_t(field)] = *sum;
        else
            ++out.uncounted;
    });
    if (!read)
        return read;
    return out;
}

// One row per year and semester that holds an item of the four kinds or a conclusion record; rows
// with an empty year are left out. bare counts, per group, the items other than the conclusion
// record whose five document-name columns are all empty or NULL, each true condition adding one. A
// period with only a conclusion record therefore lists 0.
ResultOf<QList<StoredPeriod>> ConclusionService::periods() {
    // Document names only (m, p, ae, ah, aj): the documents themselves stay unread.
    Statement st(m_db, "SELECT tahun, semester, sum(a <> 'kesimpulan' AND coalesce(m, '') = '' AND "
                       "coalesce(p, '') = '' AND coalesce(ae, '') = '' AND coalesce(ah, '') = '' "
                       "AND coalesce(aj, '') = '') AS bare FROM xy WHERE (a IN (:k1, :k2, :k3, "
                       ":k4) OR a = 'kesimpulan') AND tahun <> '' GROUP BY tahun, semester "
                       "ORDER BY tahun, semester");
    bindWorkloadKinds(st);
    QList<StoredPeriod> out;
    const Result read = st.forEach(
        [&] { out.append({st.text("tahun"), st.text("semester"), int(st.integer("bare"))}); });
    if (!read)
        return read;
    return out;
}

// Reads the period's first conclusion record. No record, or an empty b1, leaves the answer empty;
// otherwise it is true only when b1 equals the code and all six stored values parse and equal the
// fresh ones. parse accepts a comma, so values saved with either separator compare, and a stored
// 7.50 equals 7.5.
ResultOf<std::optional<bool>> ConclusionService::storedAgrees(const QString& academicYear,
                                                              const QString& semester,
                                                              const Conclusion& conclusion) {
    Statement st(m_db, "SELECT b1, j, k, l, m, o, p FROM xy WHERE a = 'kesimpulan' AND tahun = :t "
                       "AND semester = :s ORDER BY rowid LIMIT 1");
    st.bind("t", academicYear).bind("s", semester);
    std::optional<bool> agrees;
    const Result read = st.forEach([&] {
        // A record made for a save that has not come holds no conclusion yet.
        if (st.text("b1").isEmpty())
            return;
        agrees = st.text("b1") == conclusion.code();
        for (int r = 0; r < Conclusion::kRules; ++r) {
            const std::optional<Decimal> stored = Decimal::parse(st.text(kValueColumns[r]));
            // Once false it stays false; a stored value that does not parse makes it false.
            agrees = *agrees && stored && *stored == conclusion.values[size_t(r)];
        }
    });
    if (!read)
        return read;
    return agrees;
}

ResultOf<ConclusionHeader> ConclusionService::header() {
    const ResultOf<dossier::IdentityRecord> record = dossier::LecturerRecord(m_db).read();
    // A missing identity record is not a failure: the header is then all empty.
    if (record.status() == Result::Status::NothingMatched)
        return ConclusionHeader();
    if (!record)
        return Result(record);
    const dossier::LecturerData& l = record.value().lecturer;
    return ConclusionHeader{l.nidn,         l.certificateNumber, record.value().fullName,
                            l.lecturerType, l.academicYear,      l.semester};
}

ResultOf<QList<store::TextRow>> ConclusionService::printedRecord(const QString& academicYear,
                                                                const QString& semester) {
    Statement st(m_db, QStringLiteral("SELECT %1 FROM xy WHERE %2 ORDER BY rowid LIMIT 1")
                           .arg(store::textColumnList(), QLatin1String(kRecord)));
    st.bind("tahun", academicYear).bind("semester", semester);
    return store::readTextRows(st);
}

// Looks before inserting, so a second call for the same period adds no second record; the value
// says whether this call created the record.
ResultOf<bool> ConclusionService::ensureRecord(const QString& academicYear,
                                               const QString& semester) {
    {
        Statement st(
            m_db, QStringLiteral("SELECT 1 FROM xy WHERE %1 LIMIT 1").arg(QLatin1String(kRecord)));
        st.bind("tahun", academicYear).bind("semester", semester);
        bool found = false;
        if (Result r = st.forEach([&] { found = true; }); !r)
            return r;
        if (found)
            return false;
    }
    Statement insert(m_db, "INSERT INTO xy (a, tahun, semester) VALUES ('kesimpulan', :t, :s)");
    if (Result r = insert.bind("t", academicYear).bind("s", semester).run(); !r)
        return r;
    return true;
}

Result ConclusionService::save(const QString& academicYear, const QString& semester,
                               const Conclusion& c, const ConclusionHeader& header,
                               const QString& fullName, const QString& lecturerId,
                               QChar decimalPoint) {
    // The record's creation and the update share this transaction, and any failure returns before
    // the commit.
    store::Transaction tx(m_db);
    if (!tx.begun())
        return tx.begun();
    if (ResultOf<bool> made = ensureRecord(academicYear, semester); !made)
        return made;
    Statement st(
        m_db, QStringLiteral("UPDATE xy SET b=:b, c=:c, d=:d, e=:e, f=:f, g=:g, i=:i, j=:j, k=:k, "
                             "l=:l, m=:m, o=:o, p=:p, id=:id, a1=:a1, a2=:a2, a3=:a3, a4=:a4, "
                             "a5=:a5, b1=:b1, c2=:c2, w=:w, z=:z, aa=:aa, r=:r, s=:s, u=:u, v=:v "
                             "WHERE %1")
                  .arg(QLatin1String(kRecord)));
    // Column lists parallel to the rule index: rule i's verdict, value and requirement go to
    // verdicts[i], kValueColumns[i] and requirements[i].
    const char* verdicts[] = {"c", "d", "e", "f", "g", "i"};
    const char* requirements[] = {"z", "aa", "r", "s", "u", "v"};
    const char* sums[] = {"a1", "a2", "a3", "a4"};
    for (int i = 0; i < Conclusion::kRules; ++i) {
        st.bind(verdicts[i], c.verdict(i))
            .bind(kValueColumns[i], c.values[size_t(i)].toString(decimalPoint))
            .bind(requirements[i], c.requirements[size_t(i)]);
    }
    // The four raw field sums, written with the same separator as the values.
    for (int i = 0; i < 4; ++i)
        st.bind(sums[i], c.fields.sums[size_t(i)].toString(decimalPoint));
    // Besides the overall text, the code, the type code, the joined numbers and the name, this
    // binds tahun and semester for the WHERE clause taken from kRecord.
    st.bind("b", c.overall())
        .bind("id", lecturerId)
        .bind("a5", typeCode(header.lecturerType))
        .bind("b1", c.code())
        .bind("c2", dossier::joinedNumbers(header.nidn, header.certificate))
        .bind("w", fullName)
        .bind("tahun", academicYear)
        .bind("semester", semester);
    if (Result r = st.run(); !r)
        return r;
    return tx.commit();
}

// The scan functions address the period's conclusion record through the same filter that save
// uses.
ResultOf<QString> ConclusionService::scanName(const QString& academicYear,
                                              const QString& semester) {
    return store::documentName(m_db, kScanSlot, recordOf(academicYear, semester));
}

Result ConclusionService::uploadScan(const QString& academicYear, const QString& semester,
                                     const QString& file) {
    return store::storeDocument(m_db, kScanSlot, QFileInfo(file).fileName(), file,
                                recordOf(academicYear, semester));
}

Result ConclusionService::downloadScan(const QString& academicYear, const QString& semester,
                                       const QString& storedName, const QString& folder) {
    return store::fetchDocumentInto(m_db, kScanSlot, recordOf(academicYear, semester), storedName,
                                    folder);
}

} // namespace bkd::evaluation
