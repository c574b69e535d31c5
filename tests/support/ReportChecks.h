#pragma once

#include "reports/Layout.h"

namespace bkd::test {

// Every line of every text of a laid report stays inside its box and inside 10 mm margins of an
// A4 page.
void expectTextInsideBoxes(const reports::Document& doc);

} // namespace bkd::test
