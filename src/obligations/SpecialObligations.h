#pragma once

#include <QString>

namespace bkd::obligations {

// Only a "Lektor Kepala" or a "Profesor" keeps special obligations.
bool keepsSpecialObligations(const QString& functionalPosition);

// The record kind of the special-obligation register for a position: "KEWAJIBAN KHUSUS " and the
// position in capitals.
QString obligationKind(const QString& functionalPosition);

} // namespace bkd::obligations
