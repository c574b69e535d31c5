#pragma once

#include "store/Result.h"

#include <QList>
#include <QString>

namespace bkd::store {
class Database;
}

namespace bkd::completeness {

// Where a gap is mended, in the order the lecturer meets them in the menu.
enum class Place {
    Identity,
    Education,
    Research,
    CommunityService,
    Supporting,
    SpecialObligations,
    Conclusions,
};

// One thing missing before the dossier is handed in.
struct Gap {
    Place place = Place::Identity;
    int item = 0; // the workload item's number; 0 for a gap that is not an item's
    QString text; // "Pendidikan no. 3: belum ada dokumen bukti penugasan"
    bool operator==(const Gap&) const = default;
};

// What is missing from the dossier for one academic year and semester: the identity fields and
// pictures the printed sheets need, each workload item's texts, credits, documents and
// recommendation, the conclusions saved and up to date, and, for a lecturer with special
// obligations, their period, documents and conclusion. Documents are never read: only whether
// a slot holds one.
class CompletenessCheck {
public:
    explicit CompletenessCheck(store::Database& db) : m_db(db) {}

    // The gaps in menu order; none for a complete dossier. The academic year and semester are
    // the identity's unless given.
    ResultOf<QList<Gap>> gaps(const QString& academicYear = {}, const QString& semester = {});

private:
    store::Database& m_db;
};

// The list as the lecturer reads it, one line each: "Data lengkap" when there is no gap.
QStringList gapLines(const QList<Gap>& gaps);

} // namespace bkd::completeness
