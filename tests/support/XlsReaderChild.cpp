// Linked into the test programs whose code reads .xls files: the reader runs as a child of the
// program itself.
#include "TestMain.h"
#include "assessors/Spreadsheet.h"

namespace {
const bool g_registered = (bkd::test::g_childProcess = &bkd::assessors::runXlsReaderChild, true);
}
