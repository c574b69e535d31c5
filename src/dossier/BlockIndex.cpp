#include "BlockIndex.h"

namespace bkd::dossier {

namespace {

constexpr uint8_t kVersion = 1;
constexpr std::size_t kHead = 1 + 4 + 4; // version, block bytes, count
// An extra field's length is 16 bits, shared with the ZIP64 field (28 bytes) in the directory.
constexpr std::size_t kMostBlocks = (65535 - 28 - 4 - kHead) / 4;

void le(QByteArray& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

uint32_t read32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

QByteArray BlockIndex::field() const {
    if (deflatedSizes.size() > kMostBlocks)
        return {};
    QByteArray out;
    le(out, kFieldId, 2);
    le(out, kHead + 4 * deflatedSizes.size(), 2);
    le(out, kVersion, 1);
    le(out, blockBytes, 4);
    le(out, deflatedSizes.size(), 4);
    for (const uint32_t size : deflatedSizes)
        le(out, size, 4);
    return out;
}

std::optional<BlockIndex> BlockIndex::parse(const uint8_t* data, std::size_t length, int64_t size,
                                            int64_t compressedSize) {
    if (!data || length < kHead || data[0] != kVersion)
        return std::nullopt;
    BlockIndex index;
    index.blockBytes = read32(data + 1);
    const uint32_t count = read32(data + 5);
    if (index.blockBytes > kLargestBlock || length != kHead + 4 * std::size_t(count))
        return std::nullopt;
    // The blocks before the last are whole, the last holds at least a byte and at most a block
    // (which leaves out records of no blocks, blocks of no bytes and empty members).
    const int64_t before = (int64_t(count) - 1) * index.blockBytes;
    if (before >= size || size - before > int64_t(index.blockBytes))
        return std::nullopt;
    // This writer deflates a block to less than its size, or stores it whole: its bytes and 5
    // for each stored block of at most 65,535. A record that says more is not of its making.
    const uint64_t mostDeflated =
        uint64_t(index.blockBytes) + 5 * ((uint64_t(index.blockBytes) + 65534) / 65535);
    int64_t total = 0;
    index.deflatedSizes.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t deflated = read32(data + kHead + 4 * std::size_t(i));
        if (deflated == 0 || deflated > mostDeflated)
            return std::nullopt;
        total += deflated;
        index.deflatedSizes.push_back(deflated);
    }
    if (total != compressedSize)
        return std::nullopt;
    return index;
}

} // namespace bkd::dossier
