#pragma once

#include "SheetReader.h"

namespace bkd::assessors {

// Excel 97-2003 workbooks (.xls, also Excel 5/95), read by the project's own BIFF reader. A damaged
// file gives the rows that could be read, with the damage said in the sheet.
class XlsReader final : public SheetReader {
public:
    bool takes(const FileHead& head) const override;
    ResultOf<Sheet> read(const QString& file, const RowSink& sink,
                         const Cancelled& cancelled) const override;
};

} // namespace bkd::assessors
