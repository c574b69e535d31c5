#pragma once

#include <QChar>
#include <QString>
#include <optional>

namespace bkd::evaluation {

// An exact decimal number of credits: SKS are typed with a point (or a comma) and added without
// binary rounding, so that 0.1 + 0.2 is 0.3 and a total of exactly 16 is 16.
class Decimal {
public:
    static constexpr int kPlaces = 6;

    Decimal() = default;
    static Decimal fromInt(qint64 whole) { return Decimal(whole * kScale); }
    // "2", "2.5", "2,5", " 3 ", "-1"; nothing else (no exponent, no grouping, at most six places,
    // less than a trillion in magnitude).
    static std::optional<Decimal> parse(const QString& text);
    // a + b, or none when the sum leaves the range that parse accepts. Sums of credits go through
    // here, so that four of them still add up without wrapping.
    static std::optional<Decimal> sum(Decimal a, Decimal b);

    Decimal operator+(Decimal other) const { return Decimal(m_units + other.m_units); }
    Decimal& operator+=(Decimal other) {
        m_units += other.m_units;
        return *this;
    }
    auto operator<=>(const Decimal&) const = default;

    // The shortest form: "12", "7.5" (or "7,5" with a comma as the separator).
    QString toString(QChar decimalPoint = QLatin1Char('.')) const;

private:
    static constexpr qint64 kScale = 1'000'000;
    static constexpr qint64 kLimitUnits = 1'000'000'000'000LL * kScale; // exclusive
    explicit Decimal(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};

} // namespace bkd::evaluation
