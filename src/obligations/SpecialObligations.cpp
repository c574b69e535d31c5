#include "SpecialObligations.h"

namespace bkd::obligations {

bool keepsSpecialObligations(const QString& functionalPosition) {
    return functionalPosition == QLatin1String("Lektor Kepala") ||
           functionalPosition == QLatin1String("Profesor");
}

QString obligationKind(const QString& functionalPosition) {
    return QStringLiteral("KEWAJIBAN KHUSUS ") + functionalPosition.toUpper();
}

} // namespace bkd::obligations
