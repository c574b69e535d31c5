#include "dossier/BlockIndex.h"

#include <gtest/gtest.h>

using namespace bkd::dossier;

namespace {

constexpr uint32_t kMiB = 1 << 20;

void le(QByteArray& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// The field's content: version, block bytes, count, deflated sizes.
QByteArray record(uint8_t version, uint32_t blockBytes, const std::vector<uint32_t>& sizes,
                  uint32_t count) {
    QByteArray out;
    le(out, version, 1);
    le(out, blockBytes, 4);
    le(out, count, 4);
    for (const uint32_t size : sizes)
        le(out, size, 4);
    return out;
}

QByteArray record(uint32_t blockBytes, const std::vector<uint32_t>& sizes) {
    return record(1, blockBytes, sizes, uint32_t(sizes.size()));
}

std::optional<BlockIndex> parse(const QByteArray& bytes, int64_t size, int64_t compressed) {
    return BlockIndex::parse(reinterpret_cast<const uint8_t*>(bytes.constData()),
                             std::size_t(bytes.size()), size, compressed);
}

} // namespace

// The record comes with a package from anywhere: it is used only when it agrees with the member it
// describes (here 10 MiB in blocks of 4 MiB: 4, 4 and 2), else the member is read from start to
// end as one without it.
TEST(BlockIndexTest, ARecordIsUsedOnlyWhenItAgreesWithItsMember) {
    const int64_t size = 10 * kMiB;
    // A stored block of 4 MiB: its bytes and 5 for each of its 65 stored blocks.
    const uint32_t stored = 4 * kMiB + 65 * 5;
    struct Case {
        const char* name;
        QByteArray bytes;
        int64_t compressed;
        bool used;
    };
    const Case cases[] = {
        {"as written", record(4 * kMiB, {1000, stored, 500}), 1500 + stored, true},
        {"another version", record(2, 4 * kMiB, {1000, 2000, 500}, 3), 3500, false},
        {"cut short", record(4 * kMiB, {1000, 2000, 500}).chopped(1), 3500, false},
        {"more blocks counted than listed", record(1, 4 * kMiB, {1000, 2000, 500}, 4), 3500, false},
        {"no blocks", record(4 * kMiB, {}), 0, false},
        {"blocks of no bytes", record(0, {1000, 2000, 500}), 3500, false},
        {"blocks covering less than the member", record(4 * kMiB, {1000, 2000}), 3000, false},
        {"blocks covering more", record(4 * kMiB, {1000, 2000, 500, 1}), 3501, false},
        {"blocks larger than a core's buffer", record(17 * kMiB, {1000}), 1000, false},
        {"deflated sizes adding up to another", record(4 * kMiB, {1000, 2000, 500}), 3501, false},
        {"a block deflated to nothing", record(4 * kMiB, {1000, 0, 2500}), 3500, false},
        {"a block deflated larger than stored", record(4 * kMiB, {1000, stored + 1, 500}),
         1501 + stored, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<BlockIndex> index = parse(c.bytes, size, c.compressed);
        ASSERT_EQ(index.has_value(), c.used);
        if (c.used) {
            EXPECT_EQ(*index, (BlockIndex{4 * kMiB, {1000, stored, 500}}));
        }
    }
    EXPECT_TRUE(parse(record(16 * kMiB, {1000}), size, 1000)) << "blocks as large as a buffer";
    EXPECT_FALSE(parse(record(4 * kMiB, {5}), 0, 5)) << "an empty member";
    EXPECT_FALSE(BlockIndex::parse(nullptr, 0, size, 3500)) << "no record";
}

TEST(BlockIndexTest, TheFieldHoldsItsHeaderAndIsLeftOutWhenTooManyBlocks) {
    const BlockIndex index{4 * kMiB, {1000, 2000, 500}};
    QByteArray header;
    le(header, BlockIndex::kFieldId, 2);
    le(header, 9 + 3 * 4, 2);
    EXPECT_EQ(index.field(), header + record(4 * kMiB, {1000, 2000, 500}));
    // An extra field's 16-bit length, the ZIP64 field beside it, holds no more than this many.
    const std::vector<uint32_t> most((65535 - 28 - 4 - 9) / 4, 1000);
    const BlockIndex full{4 * kMiB, most};
    EXPECT_EQ(full.field().size(), 4 + 9 + 4 * qsizetype(most.size()));
    BlockIndex tooMany = full;
    tooMany.deflatedSizes.push_back(1000);
    EXPECT_TRUE(tooMany.field().isEmpty());
}
