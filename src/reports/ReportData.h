#pragma once

#include "Layout.h"
#include "store/Result.h"

#include <functional>

namespace bkd::store {
class Database;
}

namespace bkd::reports {

// The datasets the templates name.
inline const QString kIdentity = QStringLiteral("identity");
inline const QString kEducation = QStringLiteral("education");
inline const QString kResearch = QStringLiteral("research");
inline const QString kCommunityService = QStringLiteral("communityService");
inline const QString kSupporting = QStringLiteral("supporting");
inline const QString kConclusion = QStringLiteral("conclusion");
inline const QString kObligations = QStringLiteral("obligations");

// The identity record (the first stored, its text columns) and the items of the four fields of one
// academic year and semester, each in item order. No document is read.
ResultOf<Datasets> workloadReportData(store::Database& db, const QString& academicYear,
                                      const QString& semester);

// What the sheets print of the evaluations, handed in by whoever prints: the stored conclusion
// record of an academic year and semester, and the special-obligation works of the period that
// starts in a year (the identity record's `tahun`), as the services that keep them give them.
struct PrintedSources {
    std::function<ResultOf<Dataset>(const QString& academicYear, const QString& semester)>
        conclusion;
    std::function<ResultOf<Dataset>(const QString& startYear)> works;
};

// Everything the four templates print for one academic year and semester: the workload datasets,
// the conclusion and the works of the identity record's period (none of either without a source).
ResultOf<Datasets> reportData(store::Database& db, const QString& academicYear,
                              const QString& semester, const PrintedSources& sources);

// The logo and the photo of the identity record, as the pictures "pt.jpg" and "ft.jpg".
ResultOf<Pictures> identityPictures(store::Database& db);
// The pictures "pt.jpg" and "ft.jpg" as the program wrote them into a folder; a missing or
// unreadable file is left out (its place prints blank).
Pictures picturesIn(const QString& folder);

} // namespace bkd::reports
