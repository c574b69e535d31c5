#include "assessors/sheets/SharedStrings.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using bkd::assessors::SharedStrings;

namespace {

// Strings past the bytes held in memory come back from the temporary file whatever the order
// they are asked in: empty ones, ones across the file's pages, one larger than a page, characters
// of several bytes; the last ones are still waiting to be written when the first is asked for.
TEST(SharedStringsTest, StringsPastTheHeldOnesComeBackFromTheFile) {
    SharedStrings strings(64);
    std::vector<QByteArray> written;
    for (int i = 0; i < 4000; ++i)
        written.push_back(i % 9 == 0 ? QByteArray()
                                     : QByteArray(i % 61, char('a' + i % 26)) +
                                           QByteArray::number(i));
    written.push_back(QByteArray(200 << 10, 'z') + "\xc3\xa9");
    written.push_back("\xc3\xa4\xe2\x82\xac\xf0\x9d\x84\x9e");
    qint64 bytes = 0;
    for (const QByteArray& w : written) {
        ASSERT_TRUE(strings.append(w));
        bytes += w.size();
    }
    EXPECT_TRUE(strings.spilled());
    EXPECT_EQ(strings.size(), qsizetype(written.size()));
    EXPECT_EQ(strings.bytes(), bytes);

    std::vector<qsizetype> order(written.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    std::reverse(order.begin(), order.end());
    std::vector<qsizetype> shuffled = order;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(34));
    order.insert(order.end(), shuffled.begin(), shuffled.end());
    QString text;
    for (const qsizetype i : order) {
        ASSERT_TRUE(strings.at(i, text)) << i;
        ASSERT_EQ(text, QString::fromUtf8(written[std::size_t(i)])) << i;
    }
    for (const qsizetype none : {qsizetype(-1), qsizetype(written.size()),
                                 qsizetype(written.size()) + 1000})
        EXPECT_FALSE(strings.at(none, text)) << none;
}

// Strings asked for while more are added (as the cells of a sheet ask for them while the
// strings are still being read): the page that held the last ones has grown since it was read.
TEST(SharedStringsTest, StringsAskedForBetweenAddingOthersAreWhole) {
    SharedStrings strings(16);
    QString text;
    for (int i = 0; i < 20000; ++i) {
        const QByteArray s = "Dr. Asesor " + QByteArray::number(i);
        ASSERT_TRUE(strings.append(s));
        ASSERT_TRUE(strings.at(i, text)) << i;
        ASSERT_EQ(text, QString::fromUtf8(s)) << i;
        ASSERT_TRUE(strings.at(i / 2, text)) << i;
        ASSERT_EQ(text, "Dr. Asesor " + QString::number(i / 2)) << i;
    }
}

// A workbook's strings that fit stay in memory, and asking past them finds nothing.
TEST(SharedStringsTest, StringsThatFitStayInMemory) {
    SharedStrings strings;
    for (const char* s : {"Dr. Asesor", "", "Universitas"})
        ASSERT_TRUE(strings.append(s));
    EXPECT_FALSE(strings.spilled());
    QString text;
    ASSERT_TRUE(strings.at(2, text));
    EXPECT_EQ(text, "Universitas");
    ASSERT_TRUE(strings.at(1, text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(strings.at(3, text));
    EXPECT_FALSE(strings.at(-1, text));
}

} // namespace
