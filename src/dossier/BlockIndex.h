#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

namespace bkd::dossier {

// Where each block of a member's deflate stream starts, kept in an extra field of the member's
// entry in the central directory (ID 0x4B42, "BK"; other zip readers pass it by): a version
// byte, the bytes each block inflates to (all but the last, which holds the rest), the number of
// blocks and each block's deflated size. With it the blocks inflate on all cores.
struct BlockIndex {
    static constexpr uint16_t kFieldId = 0x4b42;
    // Blocks of more than this many bytes are not inflated side by side (their buffers would be
    // too large to hold one a core); a record that says so is passed by.
    static constexpr uint32_t kLargestBlock = 16u << 20;

    uint32_t blockBytes = 0;
    std::vector<uint32_t> deflatedSizes;

    // The whole extra field, header included; empty when the blocks are too many for one field.
    QByteArray field() const;

    // The record in `data` (the field's content, without its header) when it agrees with the
    // member it describes: its blocks cover exactly `size` bytes, their deflated sizes add up to
    // `compressedSize`, and none could inflate to more than its share. Anything else is passed
    // by: the member is then inflated from start to end, as one without the record.
    static std::optional<BlockIndex> parse(const uint8_t* data, std::size_t length, int64_t size,
                                           int64_t compressedSize);

    bool operator==(const BlockIndex&) const = default;
};

} // namespace bkd::dossier
