/*
 * Tells from a functional position's exact text whether special obligations apply: true for
 * exactly two positions.
 */
#include "SpecialObligations.h"

namespace bkd::obligations {

bool keepsSpecialObligations(const QString& functionalPosition) {
    return functionalPosition == QLatin1String("Lektor Kepala") ||
           functionalPosition == QLatin1String("Profesor");
}

} // namespace bkd::obligations
