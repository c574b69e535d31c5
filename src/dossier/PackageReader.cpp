/*
 * Opens a zip read-only through libzip, finds its single member "ds.dat", and takes that member's
 * declared size, compressed size, CRC, method and any block record from the central directory;
 * open must succeed before extract or extractToMemory is called. Extraction takes one of three
 * paths: stored members are read through libzip, deflated members are inflated with ISA-L from
 * their raw bytes on this thread, and members with a record of several blocks are inflated on a
 * worker pool when more than one thread is available. Each path stops as soon as the output would
 * pass the declared size, and checks the size and CRC once the member is read.
 */
#include "PackageReader.h"

#include "BlockDeflate.h"
#include "WorkerPool.h"

#include "store/Platform.h"
#include "store/VectorState.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <memory>
#include <vector>
#include <zip.h>
#include <zlib.h>

namespace bkd::dossier {

namespace {

// Read size for compressed and stored input (1 MiB); the streaming inflate output buffer is four
// of these.
constexpr qint64 kChunk = 1 << 20;

Result damaged(const QString& why) {
    return Result::failure(why);
}

const QString kLargerThanDeclared =
    QStringLiteral("ds.dat di dalam paket lebih besar dari ukuran yang tercatat (paket rusak)");
const QString kIncomplete = QStringLiteral("ds.dat di dalam paket tidak lengkap");
const QString kBroken = QStringLiteral("ds.dat di dalam paket rusak");

// Closes the member handle on every early return from the readers below.
struct MemberFile {
    zip_file_t* zf = nullptr;
    ~MemberFile() {
        if (zf)
            zip_fclose(zf);
    }
};

// Reports a percentage when it changes.
class Percent {
public:
    // Only a reference to the callback is kept, so the caller's Progress must outlive this object.
    Percent(const Progress& progress, qint64 expected) : m_progress(progress), m_expected(expected) {}
    void at(qint64 done) {
        // Done is clamped to the expected size, so extra bytes never report more than 100; with
        // expected 200 and done 50 this gives 25, and an expected size of 0 always gives 100.
        const int percent =
            m_expected > 0 ? int(100 * std::min(done, m_expected) / m_expected) : 100;
        // m_last starts at -1, so the first call always reports; after that, repeated values are
        // dropped.
        if (percent != m_last && m_progress)
            m_progress(percent);
        m_last = percent;
    }

private:
    const Progress& m_progress;
    qint64 m_expected;
    int m_last = -1;
};

} // namespace

PackageReader::~PackageReader() {
    // The archive was opened read-only, so discarding it closes it without writing anything.
    if (m_zip)
        zip_discard(m_zip);
}

// Takes the archive-level error, not a member file's error.
Result PackageReader::zipError() const {
    return Result::failure(QString::fromUtf8(zip_strerror(m_zip)));
}

Result PackageReader::open(const QString& package) {
    int code = 0;
    m_zip = zip_open(platform::nativePath(package).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        zip_error_t ze;
        // zip_open only gives back an integer code, so it is wrapped in a zip_error_t to get its
        // text.
        zip_error_init_with_code(&ze, code);
        const QString why = QStringLiteral("paket tidak dapat dibuka sebagai arsip zip (%1)")
                                .arg(QString::fromUtf8(zip_error_strerror(&ze)));
        zip_error_fini(&ze);
        return Result::failure(why);
    }
    // Only a member whose whole name is "ds.dat" (any letter case, as on Windows) is the dossier;
    // "sub/ds.dat" or "../ds.dat" is not, and two of them leave no way to tell which one is meant.
    const zip_int64_t entries = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!name || qstricmp(name, kPackageMember) != 0)
            continue;
        // A second match fails at once, even if an earlier one was valid.
        if (m_index >= 0)
            return Result::failure(QStringLiteral("paket memuat lebih dari satu ds.dat"));
        m_index = i;
    }
    if (m_index < 0)
        return Result::failure(QStringLiteral("paket tidak memuat ds.dat"));
    zip_stat_t st;
    if (zip_stat_index(m_zip, zip_uint64_t(m_index), 0, &st) != 0)
        return zipError();
    m_size = qint64(st.size);
    m_compressedSize = qint64(st.comp_size);
    m_crc = st.crc;
    // Only deflate goes through ISA-L; any other method is left to libzip's own decoding in
    // readStored.
    m_deflated = st.comp_method == ZIP_CM_DEFLATE;
    m_name = QString::fromUtf8(st.name);
    zip_uint16_t length = 0;
    const zip_uint8_t* field = zip_file_extra_field_get_by_id(
        m_zip, zip_uint64_t(m_index), BlockIndex::kFieldId, 0, &length, ZIP_FL_CENTRAL);
    // The block record is looked for in the central directory only, and only for deflated members;
    // parse receives the member's sizes so that a record which does not match them gives nullopt.
    m_blocks = m_deflated ? BlockIndex::parse(field, length, m_size, m_compressedSize)
                          : std::nullopt;
    return Result::success();
}

qint64 PackageReader::memberCount() const {
    // Before a successful open this is 0.
    return m_zip ? qint64(zip_get_num_entries(m_zip, 0)) : 0;
}

Result PackageReader::extract(QIODevice& out, const Progress& progress) {
    if (!m_deflated)
        return readStored(out, progress);
    // The block path needs more than one block and more than one worker thread; otherwise the
    // single-stream inflate below is used.
    if (m_blocks && m_blocks->deflatedSizes.size() > 1 && WorkerPool::threads() > 1) {
        Result r = inflateBlocks(out, progress);
        m_inflatedByBlocks = r.ok();
        // A record that does not fit the stream it describes (damaged, or not of this writer)
        // leaves the member to be read again from its start, as one without it.
        auto* file = qobject_cast<QFile*>(&out);
        // Falls back only when the failure is Invalid and the output is a QFile that can be
        // rewound and emptied; a write failure, a non-file output such as a QBuffer, or success
        // returns as it is. After a fallback m_inflatedByBlocks stays false.
        if (r.status() != Result::Status::Invalid || !file || !file->seek(0) || !file->resize(0))
            return r;
    }
    return inflate(&out, nullptr, progress);
}

ResultOf<QByteArray> PackageReader::extractToMemory() {
    if (m_deflated) {
        // One byte more than the declared size, so that inflate always has room to produce a
        // surplus byte and detect it: with m_size 10, the first room is 11, and an 11th byte fails
        // the larger-than-declared check.
        QByteArray bytes(qsizetype(m_size) + 1, Qt::Uninitialized);
        if (Result r = inflate(nullptr, bytes.data(), {}); !r)
            return r;
        bytes.truncate(qsizetype(m_size));
        return bytes;
    }
    QByteArray bytes;
    // The stored path writes through a QBuffer; reserving the declared size avoids regrowth.
    bytes.reserve(qsizetype(m_size));
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    if (Result r = readStored(out, {}); !r)
        return r;
    out.close();
    return bytes;
}

// Read through libzip, which checks the CRC at the member's end.
Result PackageReader::readStored(QIODevice& out, const Progress& progress) {
    MemberFile file;
    file.zf = zip_fopen_index(m_zip, zip_uint64_t(m_index), 0);
    if (!file.zf)
        return zipError();
    std::vector<char> buffer(kChunk);
    qint64 done = 0;
    Percent percent(progress, m_size);
    for (;;) {
        const zip_int64_t got = zip_fread(file.zf, buffer.data(), zip_uint64_t(buffer.size()));
        if (got < 0)
            return damaged(QString::fromUtf8(zip_file_strerror(file.zf)));
        if (got == 0)
            break;
        // Checked before writing, so no byte past the declared size ever reaches the output.
        if (done + got > m_size)
            return damaged(kLargerThanDeclared);
        if (out.write(buffer.data(), got) != got)
            return Result::failure(out.errorString());
        done += got;
        percent.at(done);
    }
    // A stream that ends early is reported as incomplete; libzip's own CRC check has already run
    // at its end.
    return done == m_size ? Result::success() : damaged(kIncomplete);
}

Result PackageReader::inflate(QIODevice* out, char* memory, const Progress& progress) {
    MemberFile file;
    // ZIP_FL_COMPRESSED gives the raw deflate bytes, so ISA-L decodes them and the CRC is computed
    // here, not by libzip.
    file.zf = zip_fopen_index(m_zip, zip_uint64_t(m_index), ZIP_FL_COMPRESSED);
    if (!file.zf)
        return zipError();
    inflate_state state;
    isal_inflate_init(&state);
    state.crc_flag = ISAL_DEFLATE;
    const std::unique_ptr<uint8_t[]> in(new uint8_t[kChunk]);
    // The staging buffer is allocated only when writing to a device; in memory mode ISA-L writes
    // straight into the caller's array.
    const std::unique_ptr<uint8_t[]> buffer(memory ? nullptr : new uint8_t[4 * kChunk]);
    uint32_t crc = 0;
    qint64 done = 0;
    Percent percent(progress, m_size);
    bool inputEnded = false;
    while (state.block_state != ISAL_BLOCK_FINISH) {
        // Input is refilled only once ISA-L has used up the previous chunk; a read of 0 bytes
        // marks the end of the input.
        if (state.avail_in == 0 && !inputEnded) {
            const zip_int64_t got = zip_fread(file.zf, in.get(), zip_uint64_t(kChunk));
            if (got < 0)
                return damaged(QString::fromUtf8(zip_file_strerror(file.zf)));
            inputEnded = got == 0;
            state.next_in = in.get();
            state.avail_in = uint32_t(got);
        }
        uint8_t* target = memory ? reinterpret_cast<uint8_t*>(memory) + done : buffer.get();
        // In memory mode the room is the remaining bytes plus one, capped at 1 GiB to fit a
        // uint32_t: with m_size 3 GiB and done 0 the room is 1 GiB.
        const uint32_t room =
            memory ? uint32_t(std::min<qint64>(m_size - done + 1, 1 << 30)) : 4 * kChunk;
        state.next_out = target;
        state.avail_out = room;
        store::clearUpperVectorState(); // the progress window may have repainted
        if (isal_inflate(&state) != ISAL_DECOMP_OK)
            return damaged(kBroken);
        const qint64 produced = qint64(room) - state.avail_out;
        // No output, no input left and no final block means the stream was cut short; without this
        // check the loop would never end.
        if (produced == 0 && inputEnded && state.avail_in == 0 &&
            state.block_state != ISAL_BLOCK_FINISH)
            return damaged(kIncomplete);
        // A small package must not fill the disk.
        if (done + produced > m_size)
            return damaged(kLargerThanDeclared);
        // The gzip-reflected CRC-32 is the same CRC that zip records, so it can be compared with
        // m_crc at the end.
        crc = crc32_gzip_refl(crc, target, uint64_t(produced));
        if (produced && out &&
            out->write(reinterpret_cast<const char*>(target), produced) != produced)
            return Result::failure(out->errorString());
        done += produced;
        percent.at(done);
    }
    // Both the byte count and the CRC must match the directory.
    return done == m_size && crc == m_crc ? Result::success() : damaged(kBroken);
}

// The blocks are read, and written in order, on this thread while the cores inflate the ones in
// between, as the writer deflated them; each must give exactly its share of the bytes (nothing
// past the member's size is ever written), and their CRCs together the member's. Invalid where
// the stream does not agree with the record.
Result PackageReader::inflateBlocks(QIODevice& out, const Progress& progress) {
    MemberFile file;
    file.zf = zip_fopen_index(m_zip, zip_uint64_t(m_index), ZIP_FL_COMPRESSED);
    if (!file.zf)
        return zipError();
    // One slot holds one block's compressed input and inflated output; crc holds the block's CRC,
    // or the failure from inflateBlock.
    struct Slot {
        std::unique_ptr<uint8_t[]> in;
        std::unique_ptr<uint8_t[]> out;
        std::size_t inSize = 0;
        std::size_t outSize = 0;
        bool last = false;
        ResultOf<uint32_t> crc = Result::success();
    };
    const std::vector<uint32_t>& sizes = m_blocks->deflatedSizes;
    const std::size_t blockBytes = m_blocks->blockBytes;
    const std::size_t count = sizes.size();
    // Two more slots than threads, so this thread can read ahead and write while every worker is
    // busy.
    const std::size_t slotCount = std::size_t(WorkerPool::threads()) + 2;
    std::vector<Slot> ring(slotCount);
    // Each input buffer is sized for the largest deflated block, so any slot can take any block.
    const std::size_t largestIn = *std::max_element(sizes.begin(), sizes.end());
    for (Slot& slot : ring) {
        slot.in.reset(new uint8_t[largestIn]);
        slot.out.reset(new uint8_t[blockBytes]);
    }
    WorkerPool pool(slotCount, [&](std::size_t i) {
        Slot& slot = ring[i];
        slot.crc = inflateBlock(slot.in.get(), slot.inSize, slot.last, slot.out.get(), slot.outSize);
    });
    Percent percent(progress, m_size);
    uint32_t crc = 0;
    qint64 done = 0;
    for (std::size_t next = 0, written = 0; written < count; ++written) {
        // Keeps at most slotCount blocks in flight; a slot is refilled only after its previous
        // block has been written. The blocks are read one after another from the raw stream, in
        // their order.
        for (; next < count && next - written < slotCount; ++next) {
            Slot& slot = ring[next % slotCount];
            slot.inSize = sizes[next];
            // A short read is Invalid, not a plain failure, so that extract can fall back to a
            // full inflate.
            if (zip_fread(file.zf, slot.in.get(), slot.inSize) != zip_int64_t(slot.inSize))
                return Result::with(Result::Status::Invalid, kIncomplete);
            slot.last = next + 1 == count;
            // The last block takes what remains: with m_size 10 MiB and blockBytes 4 MiB there are
            // 3 blocks, and the last gets 10 − 8 = 2 MiB.
            slot.outSize = slot.last ? std::size_t(m_size - qint64(next * blockBytes)) : blockBytes;
            pool.submit(next % slotCount);
        }
        const Slot& slot = ring[written % slotCount];
        // The slot's result and output are read only after its worker has finished.
        pool.wait(written % slotCount);
        if (!slot.crc)
            return Result::with(Result::Status::Invalid, kBroken);
        if (out.write(reinterpret_cast<const char*>(slot.out.get()), qint64(slot.outSize)) !=
            qint64(slot.outSize))
            return Result::failure(out.errorString());
        // Asks the system to start writing this range to the disk, so that dirty pages do not pile
        // up behind the inflating.
        if (auto* disk = qobject_cast<QFile*>(&out))
            platform::startWriteback(*disk, done, qint64(slot.outSize));
        // crc32_combine joins the running CRC with this block's CRC, given the block's length, so
        // the whole member's CRC comes out without hashing it again.
        crc = uint32_t(crc32_combine(crc, slot.crc.value(), z_off_t(slot.outSize)));
        done += qint64(slot.outSize);
        percent.at(done);
    }
    // A mismatch is Invalid, so extract falls back to reading the stream from its start.
    return crc == m_crc ? Result::success() : Result::with(Result::Status::Invalid, kBroken);
}

} // namespace bkd::dossier
