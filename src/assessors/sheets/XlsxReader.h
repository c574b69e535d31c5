#pragma once

#include "SheetReader.h"

namespace bkd::assessors {

// Office Open XML workbooks (.xlsx), whoever wrote them: the first sheet is found through the
// relationships (relative or absolute targets), with shared and inline strings, numbers,
// booleans, and dates by their cell styles.
class XlsxReader final : public SheetReader {
public:
    bool takes(const FileHead& head) const override;
    ResultOf<Sheet> read(const QString& file, const RowSink& sink,
                         const Cancelled& cancelled) const override;
};

} // namespace bkd::assessors
