// libFuzzer target: the xls reader.
#include "FuzzEntries.h"
#include "FuzzMain.h"
#include "assessors/Spreadsheet.h"

// The .xls reader runs in a child: this target started again with the reader's argument.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (const int read = bkd::assessors::runXlsReaderChild(*argc, *argv); read >= 0)
        std::exit(read);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bkd::fuzz::ensureApplication();
    return bkd::fuzz::xls(data, size);
}
