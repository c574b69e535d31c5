#include "BlockDeflate.h"

#include <algorithm>
#include <cstring>
#include <isa-l/crc.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <isa-l/igzip_lib.h>

namespace bkd::dossier {

namespace {

// The bytes as stored blocks of at most 65,535 bytes, the last of them ending the stream when
// `end` says so.
std::size_t storeBytes(const uint8_t* in, std::size_t size, bool end, uint8_t* out) {
    std::size_t at = 0;
    std::size_t from = 0;
    do {
        const std::size_t n = std::min<std::size_t>(65535, size - from);
        const bool final = end && from + n == size;
        out[at++] = final ? 1 : 0;
        out[at++] = uint8_t(n & 0xff);
        out[at++] = uint8_t(n >> 8);
        out[at++] = uint8_t(~n & 0xff);
        out[at++] = uint8_t((~n >> 8) & 0xff);
        if (n)
            std::memcpy(out + at, in + from, n);
        at += n;
        from += n;
    } while (from < size);
    return at;
}

// A deflater at the fastest level, writing a bare deflate stream.
void startDeflater(isal_zstream& stream, std::vector<uint8_t>& levelBuffer, int level = 1) {
    levelBuffer.resize(level >= 3 ? ISAL_DEF_LVL3_DEFAULT : ISAL_DEF_LVL1_DEFAULT);
    isal_deflate_init(&stream);
    stream.level = uint32_t(level);
    stream.level_buf = levelBuffer.data();
    stream.level_buf_size = uint32_t(levelBuffer.size());
    stream.gzip_flag = IGZIP_DEFLATE;
}

// Deflates `size` bytes into `out` (of `room` bytes) as a stream of their own; the bytes
// written, or 0 when they did not fit or the deflater failed. A stream that does not end ends
// on a byte boundary.
std::size_t deflateInto(const uint8_t* in, std::size_t size, bool end, uint8_t* out,
                        std::size_t room, std::vector<uint8_t>& levelBuffer) {
    isal_zstream stream;
    startDeflater(stream, levelBuffer);
    stream.flush = end ? NO_FLUSH : SYNC_FLUSH;
    stream.end_of_stream = end ? 1 : 0;
    stream.next_in = const_cast<uint8_t*>(in);
    stream.avail_in = uint32_t(size);
    stream.next_out = out;
    stream.avail_out = uint32_t(room);
    const bool whole = isal_deflate(&stream) == COMP_OK && stream.avail_in == 0 &&
                       stream.avail_out > 0 &&
                       (!end || stream.internal_state.state == ZSTATE_END);
    return whole ? room - stream.avail_out : 0;
}

// How a block is deflated: at which level (0: not at all), and in pieces of how many bytes.
struct DeflatePlan {
    int level = 1;
    std::size_t piece = 32 << 10;
};

// The plan for a block, judged from four samples of 32 KiB spread over it, each deflated on its own
// at the fastest level: not deflated at all when together they shrink by less than a tenth (scans
// and PDFs, which deflating cannot shrink; trying them whole would cost the most of the packing's
// time), at ISA-L's most thorough level (3) where they shrink to less than 70 % (text: a
// text-heavy dossier's package travels by e-mail), else at the fastest (1). Where every sample
// shrinks to less than 60 %, the block is text throughout but for what lies between them, and is
// deflated in pieces of 128 KiB: each piece ends a deflate block of its own, with Huffman tables
// to find and to write, and text in pieces of 32 KiB took a seventh more time to deflate. A scan
// among such text is stored all the same but for its ends.
DeflatePlan planDeflate(DeflateBlock& block) {
    constexpr std::size_t kSample = 32 << 10;
    constexpr int kSamples = 4;
    if (block.inSize < kSample * kSamples * 2)
        return {};
    std::size_t deflated = 0;
    bool everyOneShrinks = true;
    for (int i = 0; i < kSamples; ++i) {
        const std::size_t at = (block.inSize - kSample) * std::size_t(i) / (kSamples - 1);
        const std::size_t n = deflateInto(block.in.data() + at, kSample, true, block.out.data(),
                                          block.out.size(), block.levelBuffer);
        deflated += n ? n : kSample;
        everyOneShrinks = everyOneShrinks && n && n * 10 < kSample * 6;
    }
    if (deflated * 10 >= kSample * kSamples * 9)
        return {0};
    if (deflated * 10 >= kSample * kSamples * 7)
        return {1};
    return {3, everyOneShrinks ? std::size_t(128 << 10) : std::size_t(32 << 10)};
}

// Whether a piece that deflated to `deflated` bytes mixes bytes that deflate with bytes that do
// not: an eighth of it or more zeros (the empty rest of a database page), and its other bytes
// shrinking by less than two fifths (the end of a scan beside it). Text beside a page's empty rest
// shrinks to about a third and is left whole.
bool mixesEmptyWithUndeflatable(const uint8_t* bytes, std::size_t n, std::size_t deflated) {
    if (deflated * 8 < n)
        return false;
    const std::size_t zeros = countZeros(bytes, n);
    return zeros * 8 >= n && deflated * 10 > (n - zeros) * 6;
}

// The block deflated as one stream in pieces (of 32 KiB but in text), each ending on a byte
// boundary; a piece that deflating does not shrink by a tenth is written stored in its place. The
// stream stays whole, as later pieces refer back only to bytes that inflate the same either way,
// and inflating a stored piece is a copy: the random bytes of a scan beside a database's own pages
// would otherwise be coded one by one and take most of the time of every later unpacking. A piece
// that looks like such bytes is stored without deflating it, and the stream goes on from a fresh
// start (one that refers back to nothing before it: the deflater has not seen the piece that the
// inflater will have behind it). A piece that mixes such bytes with a page's empty rest is
// written again in pieces of 8 KiB from a fresh start, so that the scan's bytes are stored there
// too. The bytes written, or 0 when the deflater failed.
std::size_t deflatePieces(DeflateBlock& block, std::size_t room, const DeflatePlan& plan) {
    constexpr std::size_t kSmallPiece = 8 << 10;
    const int level = plan.level;
    isal_zstream stream;
    startDeflater(stream, block.levelBuffer, level);
    bool passedBy = false; // a piece was stored that the deflater has not seen
    // Bytes [from, from + n) through the stream, written at `at`: the bytes written (0 when the
    // deflater failed), and whether they were stored.
    const auto put = [&](std::size_t from, std::size_t n, std::size_t at, bool& stored) {
        const bool end = block.last && from + n == block.inSize;
        stream.flush = end ? NO_FLUSH : SYNC_FLUSH;
        stream.end_of_stream = end ? 1 : 0;
        stream.next_in = block.in.data() + from;
        stream.avail_in = uint32_t(n);
        stream.next_out = block.out.data() + at;
        stream.avail_out = uint32_t(room - at);
        const uint32_t before = stream.avail_out;
        if (isal_deflate(&stream) != COMP_OK || stream.avail_in != 0 || stream.avail_out == 0 ||
            (end && stream.internal_state.state != ZSTATE_END))
            return std::size_t(0);
        const std::size_t written = before - stream.avail_out;
        stored = written * 10 >= n * 9;
        return stored ? storeBytes(block.in.data() + from, n, end, block.out.data() + at) : written;
    };
    std::size_t at = 0;
    std::size_t from = 0;
    do {
        const std::size_t n = std::min(plan.piece, block.inSize - from);
        if (looksUndeflatable(block.in.data() + from, n)) {
            at += storeBytes(block.in.data() + from, n, block.last && from + n == block.inSize,
                             block.out.data() + at);
            from += n;
            passedBy = true;
            continue;
        }
        if (passedBy)
            startDeflater(stream, block.levelBuffer, level);
        passedBy = false;
        bool stored = false;
        std::size_t written = put(from, n, at, stored);
        if (written == 0)
            return 0;
        if (!stored && mixesEmptyWithUndeflatable(block.in.data() + from, n, written)) {
            startDeflater(stream, block.levelBuffer, level);
            written = 0;
            for (std::size_t small = from; small < from + n; small += kSmallPiece) {
                const std::size_t w =
                    put(small, std::min(kSmallPiece, from + n - small), at + written, stored);
                if (w == 0)
                    return 0;
                written += w;
            }
        }
        at += written;
        from += n;
    } while (from < block.inSize);
    return at;
}

} // namespace

// Sixteen bytes at a time: each byte lane of `count` counts the zeros it has seen (a byte equal to
// 0 compares as 0xff, that is -1, and is subtracted), for at most 255 rounds before a lane could
// wrap; then the lanes are added up. A text dossier's packing looks at every byte here, and a
// popcount instruction is not there on every processor a Windows build runs on (the compiler's
// stand-in for it is a call of a function that counts bit by bit).
std::size_t countZeros(const uint8_t* bytes, std::size_t n) {
    std::size_t zeros = 0;
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i none = _mm_setzero_si128();
    while (n - i >= 16) {
        const std::size_t rounds = std::min<std::size_t>((n - i) / 16, 255);
        __m128i count = none;
        for (std::size_t r = 0; r < rounds; ++r, i += 16) {
            const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            count = _mm_sub_epi8(count, _mm_cmpeq_epi8(sixteen, none));
        }
        // The lanes of each half added into that half's low 16 bits.
        const __m128i halves = _mm_sad_epu8(count, none);
        zeros += std::size_t(_mm_cvtsi128_si32(halves)) + std::size_t(_mm_extract_epi16(halves, 4));
    }
#endif
    for (; i < n; ++i)
        zeros += bytes[i] == 0;
    return zeros;
}

// Whether a piece looks like bytes that deflating cannot shrink (a scan's, a PDF's): three slices
// of 1 KiB, at its start, in its middle and at its end, each spread evenly over the byte values, at
// least 240 of them seen and none more than 16 times (random bytes give about 251 and 12; text
// about 40 values, some a hundred times; a page's empty rest one value). A page's empty rest
// reaches to the end of a piece, where the last slice finds it. Where a block's samples fall on
// such empty rests among scans, the block is deflated, and deflating each of its scan's pieces
// only to store it cost a scans dossier's packing a sixth of its processor time. Bytes that only
// look random here (every value in turn, over and over) are stored rather than shrunk: a larger
// package, never a wrong one.
bool looksUndeflatable(const uint8_t* bytes, std::size_t n) {
    constexpr std::size_t kSlice = 1 << 10;
    if (n < 4 * kSlice)
        return false;
    for (const std::size_t at : {std::size_t(0), n / 2, n - kSlice}) {
        uint16_t seen[256] = {};
        int values = 0;
        for (std::size_t i = at; i < at + kSlice; ++i) {
            const uint16_t times = ++seen[bytes[i]];
            if (times > 16)
                return false;
            values += times == 1;
        }
        if (values < 240)
            return false;
    }
    return true;
}

void deflateBlock(DeflateBlock& block) {
    block.crc = crc32_gzip_refl(0, block.in.data(), block.inSize);
    // Room for the deflated stream at its worst, and for the stored form.
    const std::size_t room = block.inSize + block.inSize / 8 + 65536;
    if (block.out.size() < room)
        block.out.resize(room);
    // A block that is not the last ends on a byte boundary, the stream left open.
    const DeflatePlan plan = planDeflate(block);
    const std::size_t deflated = plan.level ? deflatePieces(block, room, plan) : 0;
    block.stored = deflated == 0 || deflated * 10 >= block.inSize * 9;
    block.outSize = block.stored
                        ? storeBytes(block.in.data(), block.inSize, block.last, block.out.data())
                        : deflated;
}

ResultOf<uint32_t> inflateBlock(const uint8_t* data, std::size_t size, bool last, uint8_t* out,
                                std::size_t outSize) {
    const auto differs = [](const char* what) {
        return Result::with(Result::Status::Invalid, QString::fromLatin1(what));
    };
    inflate_state state;
    isal_inflate_init(&state);
    state.next_in = const_cast<uint8_t*>(data);
    state.avail_in = uint32_t(size);
    state.next_out = out;
    state.avail_out = uint32_t(outSize);
    if (isal_inflate(&state) != ISAL_DECOMP_OK)
        return differs("bukan data deflate yang utuh");
    const std::size_t produced = outSize - state.avail_out;
    // With the room filled, what the inflater still reads must give nothing more.
    while (state.block_state != ISAL_BLOCK_FINISH) {
        const uint32_t unread = state.avail_in;
        uint8_t spare = 0;
        state.next_out = &spare;
        state.avail_out = 1;
        if (isal_inflate(&state) != ISAL_DECOMP_OK)
            return differs("bukan data deflate yang utuh");
        if (state.avail_out == 0)
            return differs("lebih besar dari ukurannya");
        if (state.avail_in == unread)
            break;
    }
    // A block that is not the last leaves the inflater between two blocks, nothing of a next
    // one read.
    const bool ended = state.block_state == ISAL_BLOCK_FINISH;
    const bool between = (state.block_state == ISAL_BLOCK_NEW_HDR ||
                          state.block_state == ISAL_BLOCK_HDR) &&
                         state.read_in_length == 0 && state.tmp_in_size == 0;
    if (ended != last || !(last || between))
        return differs(last ? "data deflate tidak berakhir"
                            : "data deflate berakhir atau terpotong di tengah blok");
    // The inflater reads ahead into its bit buffer: past the stream's end, no more than the last
    // byte's padding may be left there.
    if (state.avail_in != 0 || (ended && state.read_in_length >= 8))
        return differs("ada sisa byte setelah data deflate");
    if (produced != outSize)
        return differs("lebih kecil dari ukurannya");
    return crc32_gzip_refl(0, out, outSize);
}

Result checkDeflated(DeflateBlock& block) {
    if (block.in.empty())
        block.in.resize(1); // an empty dossier's one block inflates into no bytes, but somewhere
    const ResultOf<uint32_t> crc =
        inflateBlock(block.out.data(), block.outSize, block.last, block.in.data(), block.inSize);
    if (!crc)
        return crc;
    return crc.value() == block.crc
               ? Result::success()
               : Result::with(Result::Status::Invalid, QStringLiteral("CRC berbeda"));
}

} // namespace bkd::dossier
