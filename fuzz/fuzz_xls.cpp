// libFuzzer target: the xls reader.
#include "FuzzEntries.h"
#include "FuzzMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bkd::fuzz::ensureApplication();
    return bkd::fuzz::xls(data, size);
}
