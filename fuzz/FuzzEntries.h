#pragma once

#include <cstddef>
#include <cstdint>

// One entry point per reader of outside input. The fuzz targets call them with what the fuzzer
// makes; the test run calls them with every file of the committed corpora. Each must return
// without crashing, hanging or writing outside its scratch folder, whatever the bytes.
namespace bkd::fuzz {

int package(const uint8_t* data, size_t size);
int xlsx(const uint8_t* data, size_t size);
int ods(const uint8_t* data, size_t size);
int xls(const uint8_t* data, size_t size);
int csv(const uint8_t* data, size_t size);
int reportTemplate(const uint8_t* data, size_t size);

} // namespace bkd::fuzz
