#pragma once

#include "support/Fixtures.h"

namespace bkd::test {

// The academic year and semester of the complete dossier.
inline const QString kCompleteYear = QStringLiteral("2016/2017");
inline const QString kCompleteSemester = QStringLiteral("Ganjil");

// A dossier in which nothing is missing for 2016/2017 Ganjil: the identity the sheets print
// (the lecturer ANI, a "Lektor"), one item of each field with its proofs (the supporting one
// adds nothing to the sums), and the workload conclusion saved from them.
bool makeCompleteDossier(const QString& file);

} // namespace bkd::test
