#pragma once

#include "SheetReader.h"

namespace bkd::assessors {

// Comma or semicolon separated values (.csv, .txt), in UTF-8 or the Windows code page older tools
// write; the separator is the one the first line uses more.
class CsvReader final : public SheetReader {
public:
    bool takes(const FileHead& head) const override;
    ResultOf<Sheet> read(const QString& file, const RowSink& sink,
                         const Cancelled& cancelled) const override;
};

} // namespace bkd::assessors
