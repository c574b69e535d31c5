#pragma once

#include "SheetReader.h"

namespace bkd::assessors {

// OpenDocument spreadsheets (.ods): the first table, with repeated rows and cells written out
// where they hold something, and typed values (numbers, dates) as their value.
class OdsReader final : public SheetReader {
public:
    bool takes(const FileHead& head) const override;
    ResultOf<Sheet> read(const QString& file, const RowSink& sink,
                         const Cancelled& cancelled) const override;
};

} // namespace bkd::assessors
