#pragma once

#include "store/Result.h"

#include <QString>

namespace bkd::workload {

// What a package holds, read as a check reads it (in memory where it fits, never changed): its
// lecturer, the workload items of every year and semester, and the identity's year and semester.
struct PackageSummary {
    bool hasIdentity = false;
    QString lecturer; // the full name
    int items = 0;
    QString academicYear;
    QString semester;
    // "DR. ANI, 12 kegiatan, 2016/2017 Ganjil"
    QString text() const;
};

ResultOf<PackageSummary> summarizePackage(const QString& package);

} // namespace bkd::workload
