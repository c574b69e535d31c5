#pragma once

#include "reports/Layout.h"
#include "support/Fixtures.h"

namespace bkd::test {

// Every line of every text of a laid report stays inside its box and inside 10 mm margins of an
// A4 page.
void expectTextInsideBoxes(const reports::Document& doc);

// The identity record of a lecturer whose sheets are printed: institution, lecturer, assessors,
// credit targets and obligation period.
Row sheetIdentityRow();

} // namespace bkd::test
