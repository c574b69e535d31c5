#pragma once

#include "store/Result.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bkd::dossier {

// Deflate streams made of blocks deflated each on its own: no match reaches into the block
// before, and every block but the last ends on a byte boundary without ending the stream, so the
// blocks written one after another are one deflate stream that any inflater reads, and each can
// be deflated and checked on a core of its own.
struct DeflateBlock {
    std::vector<uint8_t> in;
    std::size_t inSize = 0;
    bool last = false;
    std::vector<uint8_t> out;
    std::size_t outSize = 0;
    uint32_t crc = 0; // of the block's bytes
    bool stored = false;
    std::vector<uint8_t> levelBuffer; // the deflater's work space
};

// Deflates the block's bytes, at a level chosen from samples of them (ISA-L's most thorough for
// text); where that saves less than a tenth (scans and documents that are compressed already),
// they are kept as stored blocks instead, which take no time to inflate.
void deflateBlock(DeflateBlock& block);

// Inflates a block's `size` bytes of deflate data into `out`, which they must fill exactly
// (`outSize` bytes, nothing beyond), using all of them and ending the stream exactly when `last`
// says so: the CRC of the bytes, or Invalid with what differs.
ResultOf<uint32_t> inflateBlock(const uint8_t* data, std::size_t size, bool last, uint8_t* out,
                                std::size_t outSize);

// Whether the block's deflated bytes (as read back once written) inflate back to the bytes it was
// given (to their CRC), using all of them and ending the stream exactly where the block must;
// Invalid with what differs otherwise. They are inflated over the block's own bytes, which are
// not needed once deflated.
Result checkDeflated(DeflateBlock& block);

// How many of `n` bytes are 0 (a piece's share of empty page space decides how it is deflated).
std::size_t countZeros(const uint8_t* bytes, std::size_t n);

// Whether `n` bytes look like bytes that deflating cannot shrink (a scan's, a PDF's), judged from
// three slices of them: such a piece is stored without deflating it.
bool looksUndeflatable(const uint8_t* bytes, std::size_t n);

} // namespace bkd::dossier
