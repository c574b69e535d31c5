/*
 * Checks that laid-out report text stays on the page and supplies an identity row for sheet tests.
 * expectTextInsideBoxes walks every page, operation and text line of a reports::Document. For each
 * line outside its operation's rectangle or the printable area, it records a non-fatal gtest
 * failure tagged with the line's text. sheetIdentityRow returns a fresh Row each call.
 */
#include "ReportChecks.h"

#include <gtest/gtest.h>

namespace bkd::test {

void expectTextInsideBoxes(const reports::Document& doc) {
    for (size_t p = 0; p < doc.pages.size(); ++p)
        for (const reports::Op& op : doc.pages[p].ops)
            for (const reports::TextLine& line : op.lines) {
                const std::string text = line.text.toStdString();
                // This checks horizontal extent only: the line runs from baseline.x for width
                // units, and each edge may pass the box by 0.01 for rounding.
                EXPECT_GE(line.baseline.x(), op.rect.left() - 0.01) << text;
                EXPECT_LE(line.baseline.x() + line.width, op.rect.right() + 0.01)
                    << "page " << p << ": " << text << " crosses its box";
                // The page limits are 10 to 200 across and 10 to 287 down, which is a 210 by 297
                // A4 sheet less 10 on each side.
                EXPECT_GE(line.box().left(), 10 - 0.01) << text;
                EXPECT_LE(line.box().right(), 200 + 0.01) << text;
                EXPECT_LE(line.box().bottom(), 287 + 0.01) << "page " << p << ": " << text;
                EXPECT_GE(line.box().top(), 10 - 0.01) << "page " << p << ": " << text;
            }
}

Row sheetIdentityRow() {
    return {{"user", "BUDI"},
            {"a", "IDENTITAS DOSEN"},
            {"jpt", "UNIVERSITAS"},
            {"pt", "UNIVERSITAS NEGERI WIRODA"},
            {"fakultas", "TEKNIK"},
            {"jurusan", "INFORMATIKA"},
            {"kajur", "DR. KAJUR"},
            {"a3", "FAKULTAS"},
            {"a4", "JURUSAN/PRODI"},
            {"a5", "Ketua Jurusan/Prodi"},
            {"aj", "DR. BUDI, M.T."},
            {"ag", "111222"},
            {"c", "0011"},
            {"x", "2016/2017"},
            {"y", "Ganjil"},
            {"u", "DOSEN BIASA"},
            {"z", "PROF. SATU"},
            {"aa", "123456789012345"},
            {"ab", "DR. DUA"},
            {"ac", "987654321098765"},
            {"b1", "1"},
            {"id", "0011"},
            {"tahun", "2015"},
            {"semester", "2017"},
            {"c1", "Kesimpulan: Memenuhi syarat UU"}};
}

} // namespace bkd::test
