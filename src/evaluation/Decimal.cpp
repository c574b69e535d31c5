/*
 * Parses, adds and prints fixed-point credit values kept as whole millionths in one 64-bit
 * integer; parse and sum refuse any magnitude of a trillion or more.
 */
#include "Decimal.h"

namespace bkd::evaluation {

std::optional<Decimal> Decimal::parse(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    const bool negative = t[0] == QLatin1Char('-');
    if (negative || t[0] == QLatin1Char('+'))
        ++i;
    qint64 whole = 0;
    int digits = 0;
    for (; i < t.size() && t[i].isDigit(); ++i, ++digits) {
        whole = whole * 10 + t[i].digitValue();
        // Checked after each digit, so whole is below a trillion before every multiplication and
        // cannot overflow; the thirteenth digit of 1000000000000 fails.
        if (whole >= kLimitUnits / kScale)
            return std::nullopt; // far beyond any credit count
    }
    qint64 fraction = 0;
    int places = 0;
    if (i < t.size() && (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(','))) {
        for (++i; i < t.size() && t[i].isDigit(); ++i, ++places) {
            if (places == kPlaces)
                return std::nullopt;
            fraction = fraction * 10 + t[i].digitValue();
        }
    }
    // Text after the number, or no digit at all as in "-" or ".", fails; "5." and ".5" pass.
    if (i != t.size() || digits + places == 0)
        return std::nullopt;
    // Pads the fraction to six places: "2.5" gives fraction 5, then 500000, and units 2500000.
    for (int p = places; p < kPlaces; ++p)
        fraction *= 10;
    const qint64 units = whole * kScale + fraction;
    return Decimal(negative ? -units : units);
}

std::optional<Decimal> Decimal::sum(Decimal a, Decimal b) {
    // Both within the range, so the plain sum cannot wrap.
    const qint64 units = a.m_units + b.m_units;
    if (units >= kLimitUnits || units <= -kLimitUnits)
        return std::nullopt;
    return Decimal(units);
}

QString Decimal::toString(QChar decimalPoint) const {
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    QString out = QString::number(magnitude / kScale);
    qint64 fraction = magnitude % kScale;
    if (fraction) {
        QString places = QString::number(fraction).rightJustified(kPlaces, QLatin1Char('0'));
        // 7.5 leaves 500000, trimmed to "5".
        while (places.endsWith(QLatin1Char('0')))
            places.chop(1);
        out += decimalPoint + places;
    }
    return m_units < 0 ? QLatin1Char('-') + out : out;
}

} // namespace bkd::evaluation
