#include "ReportChecks.h"

#include <gtest/gtest.h>

namespace bkd::test {

void expectTextInsideBoxes(const reports::Document& doc) {
    for (size_t p = 0; p < doc.pages.size(); ++p)
        for (const reports::Op& op : doc.pages[p].ops)
            for (const reports::TextLine& line : op.lines) {
                const std::string text = line.text.toStdString();
                EXPECT_GE(line.baseline.x(), op.rect.left() - 0.01) << text;
                EXPECT_LE(line.baseline.x() + line.width, op.rect.right() + 0.01)
                    << "page " << p << ": " << text << " crosses its box";
                EXPECT_GE(line.box().left(), 10 - 0.01) << text;
                EXPECT_LE(line.box().right(), 200 + 0.01) << text;
                EXPECT_LE(line.box().bottom(), 287 + 0.01) << text;
            }
}

} // namespace bkd::test
