#pragma once

#include <QString>
#include <QStringList>

namespace bkd::workload {

// The four workload kinds, one per field of the scheme.
inline const QString kEducation = QStringLiteral("KINERJA BIDANG PENDIDIKAN");
inline const QString kResearch = QStringLiteral("KINERJA BIDANG PENELITIAN");
inline const QString kCommunityService = QStringLiteral("KINERJA BIDANG PENGABDIAN MASYARAKAT");
inline const QString kSupporting = QStringLiteral("KINERJA PENUNJANG LAINNYA");
inline const QStringList kWorkloadKinds = {kEducation, kResearch, kCommunityService, kSupporting};


// The activity catalogue of a kind: each entry is a code letter, a separator and a title.
QStringList activityCatalogue(const QString& kind);

inline const QStringList kRecommendations = {"Selesai", "Lanjutkan", "Gagal", "Lainnya",
                                             "Beban Lebih"};

// The achieved SKS of an item from its recommendation and performance SKS. Either may change.
struct Sks {
    QString achieved;    // h
    QString performance; // j
};
Sks applyAchievedSksRule(const QString& recommendation, const Sks& current);

// The characters that may be typed into an SKS box: digits, the point, backspace and delete.
bool isSksCharacter(QChar c);

} // namespace bkd::workload
