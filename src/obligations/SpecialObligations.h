#pragma once

#include <QString>

namespace bkd::obligations {

// Only a "Lektor Kepala" or a "Profesor" keeps special obligations.
bool keepsSpecialObligations(const QString& functionalPosition);

} // namespace bkd::obligations
