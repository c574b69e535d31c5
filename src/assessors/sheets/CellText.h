#pragma once

#include <QString>

// How the readers write a cell's value as text, the same for every format.
namespace bkd::assessors {

// The digits of a number as a spreadsheet writes it ("1.2345E+14", "12.50", "7.0"), written out:
// "123450000000000", "12.5", "7".
QString numberText(const QString& raw);

// A number held as a double, written as numberText writes it: integral values in full (15
// significant digits beyond 2^53), others with up to 15 significant digits.
QString doubleText(double value);

// Whether a number format, built in (by its number) or written out (its code), shows a date or a
// time.
bool isDateFormat(int id, const QString& code);

// A serial day number as the date it stands for ("2020-05-17", with the time of day when it has
// one), counted as spreadsheet programs do from 1899-12-30 or, in the 1904 system, from
// 1904-01-01. A number no date can stand for comes back as a number.
QString serialDate(double serial, bool from1904 = false);

} // namespace bkd::assessors
