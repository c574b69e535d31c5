#pragma once

#include "Decimal.h"
#include "dossier/Context.h"
#include "store/Result.h"
#include "store/Statement.h"

#include <QString>
#include <array>
#include <optional>

namespace bkd::store {
class Database;
}

namespace bkd::evaluation {

// The achieved SKS of the four fields of one academic year and semester.
struct FieldSums {
    std::array<Decimal, 4> sums; // education, research, community service, supporting
    int uncounted = 0;           // items whose achieved SKS is not a number
};

// The six credit rules judged.
struct Conclusion {
    static constexpr int kRules = 6;
    FieldSums fields;
    std::array<Decimal, kRules> values;
    std::array<bool, kRules> met{};
    std::array<QString, kRules> requirements;
    bool allMet = false;

    QString verdict(int rule) const;
    QString overall() const; // "Kesimpulan: Memenuhi syarat UU" or "... Tidak memenuhi ..."
    QString code() const { return allMet ? QStringLiteral("M") : QStringLiteral("TM"); }
};

inline const std::array<QString, Conclusion::kRules> kRuleCaptions = {
    QStringLiteral("Pendidikan"),
    QStringLiteral("Penelitian"),
    QStringLiteral("Pengabdian"),
    QStringLiteral("Pendidikan + Penelitian"),
    QStringLiteral("Pengabdian + Penunjang"),
    QStringLiteral("Total Kinerja")};

// The total may not pass this, whatever the targets.
inline const Decimal kMaximumTotal = Decimal::fromInt(16);

// The rules against the credit targets; the requirement texts follow the status (target 1).
// A target that is not a number is never met.
Conclusion judge(const FieldSums& fields, const dossier::Targets& targets);

// "DS", "PR", "DT", "PT" for the four lecturer types; empty for another text.
QString typeCode(const QString& lecturerType);

// The header of the form and the record: from the identity record (the first stored).
struct ConclusionHeader {
    QString nidn, certificate, fullName, lecturerType, academicYear, semester;
};

// An academic year and semester that holds workload items or a conclusion record, with the
// number of its items that keep no document at all.
struct StoredPeriod {
    QString academicYear, semester;
    int itemsWithoutDocuments = 0;
};

// The workload conclusion of one academic year and semester, kept in its conclusion record
// (kind "kesimpulan"). Sums read the items' achieved SKS only, never their documents.
class ConclusionService {
public:
    explicit ConclusionService(store::Database& db) : m_db(db) {}

    // NULL and empty achieved SKS add nothing; a text that is not a number adds nothing and is
    // counted in `uncounted`.
    ResultOf<FieldSums> sums(const QString& academicYear, const QString& semester);
    ResultOf<ConclusionHeader> header();
    // The stored conclusion record of a year and semester with every text column by name, as the
    // sheets print it; no row when there is none.
    ResultOf<QList<store::TextRow>> printedRecord(const QString& academicYear,
                                                  const QString& semester);
    // Every period of the dossier, in order of year and semester.
    ResultOf<QList<StoredPeriod>> periods();
    // Whether the stored record says what `conclusion` says (code and six values); none when the
    // period has no saved conclusion (no record, or one made for a save that has not come).
    ResultOf<std::optional<bool>> storedAgrees(const QString& academicYear, const QString& semester,
                                               const Conclusion& conclusion);

    // Creates the record when the year and semester have none; true in value when it did.
    ResultOf<bool> ensureRecord(const QString& academicYear, const QString& semester);

    // Writes the conclusion into the record of that year and semester (created when missing).
    // The stored scan is left as it is.
    Result save(const QString& academicYear, const QString& semester, const Conclusion& conclusion,
                const ConclusionHeader& header, const QString& fullName, const QString& lecturerId,
                QChar decimalPoint);

    // The signed print kept with the record (slot ae/af).
    ResultOf<QString> scanName(const QString& academicYear, const QString& semester);
    Result uploadScan(const QString& academicYear, const QString& semester, const QString& file);
    Result downloadScan(const QString& academicYear, const QString& semester,
                        const QString& storedName, const QString& folder);

private:
    store::Database& m_db;
};

} // namespace bkd::evaluation
