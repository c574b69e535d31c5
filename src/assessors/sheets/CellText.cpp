#include "CellText.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace bkd::assessors {

QString numberText(const QString& raw) {
    // The common case, a whole number without a leading zero, is the text itself.
    if (!raw.isEmpty() && (raw.size() == 1 || raw.front() != u'0') &&
        std::all_of(raw.begin(), raw.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return raw;
    QString t = raw.trimmed();
    if (t.isEmpty())
        return t;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    qint64 exponent = 0;
    const qsizetype e = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e >= 0) {
        bool ok = false;
        exponent = t.mid(e + 1).toLongLong(&ok);
        if (!ok || exponent > 400 || exponent < -400)
            return raw.trimmed();
        t.truncate(e);
    }
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    QString digits = point < 0 ? t : t.left(point) + t.mid(point + 1);
    qint64 integerDigits = (point < 0 ? t.size() : point) + exponent;
    for (QChar c : digits)
        if (!c.isDigit())
            return raw.trimmed();
    if (integerDigits > digits.size())
        digits += QString(integerDigits - digits.size(), QLatin1Char('0'));
    if (integerDigits < 0) {
        digits = QString(-integerDigits, QLatin1Char('0')) + digits;
        integerDigits = 0;
    }
    QString whole = digits.left(integerDigits);
    QString fraction = digits.mid(integerDigits);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString out = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    if (negative && out != QLatin1String("0"))
        out.prepend(QLatin1Char('-'));
    return out;
}

QString doubleText(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e21) {
        // Integral: written out in full. Beyond 2^53 a double holds 15 significant digits.
        if (std::fabs(v) < 9007199254740992.0)
            return QString::number(qint64(v));
        return numberText(QString::number(v, 'e', 14));
    }
    return numberText(QString::number(v, 'g', 15));
}

// Built-in number formats that show dates and times; a format of the workbook's own shows one when,
// its quoted texts, bracketed parts ([Red], [$-421]) and escaped characters set aside, it has a day,
// a year or an hour, or a minute followed by seconds. (By hand rather than with a regular
// expression: workbooks are read on a worker thread.)
bool isDateFormat(int id, const QString& code) {
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    bool minute = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        const QChar closing = c == u'"' ? u'"' : c == u'[' ? u']' : QChar();
        if (!closing.isNull()) {
            // An opening mark without its closing one stands for itself.
            if (const qsizetype end = code.indexOf(closing, i + 1); end > i) {
                i = end;
                continue;
            }
        } else if (c == u'\\' && i + 1 < code.size() && code[i + 1] != u'\n') {
            ++i;
            continue;
        }
        const char16_t lower = c.toLower().unicode();
        if (lower == u'd' || lower == u'y' || lower == u'h' || (minute && lower == u's'))
            return true;
        if (lower == u'm')
            minute = true;
        else if (c == u'\n')
            minute = false;
    }
    return false;
}

QString serialDate(double serial, bool from1904) {
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465) // past 9999-12-31
        return doubleText(serial);
    const qint64 days = qint64(std::floor(serial));
    const QDate date = from1904 ? QDate(1904, 1, 1).addDays(days) : QDate(1899, 12, 30).addDays(days);
    const int seconds = int(std::lround((serial - double(days)) * 86400.0));
    if (seconds == 0 || seconds == 86400)
        return date.toString(Qt::ISODate);
    return date.toString(Qt::ISODate) + QLatin1Char(' ') +
           QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
}

} // namespace bkd::assessors
