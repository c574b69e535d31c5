#include "ZipWriter.h"

#include "BlockDeflate.h"
#include "WorkerPool.h"

#include "store/Platform.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <zlib.h>

namespace bkd::dossier {

namespace {

void le(QByteArray& out, quint64 value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

constexpr quint32 kMax32 = 0xffffffffu;
// The member is deflated in blocks of this size, on all cores (the index of their starts says
// it, and bounds it).
constexpr qint64 kBlock = 4 << 20;
static_assert(kBlock <= BlockIndex::kLargestBlock);

// A block in the making: deflated by a core, written by the thread that writes the archive, then
// read back by a core.
struct Slot {
    enum class Work { Deflate, ReadBack };
    DeflateBlock block;
    Work work = Work::Deflate;
    qint64 writtenAt = 0; // where its deflated bytes start in the archive
    Result checked = Result::success(); // of reading back
};

// Whether the archive at `path` holds at `at` deflate data that inflates back to the block's
// bytes, as the system gives the file back to a reader of its own: read over the block's deflated
// bytes, and inflated over its own (neither is needed once written). The standard library reads:
// a Qt object on a thread that Qt did not start makes Qt watch it.
Result readsBack(const std::filesystem::path& path, qint64 at, DeflateBlock& block) {
    std::ifstream back(path, std::ios::binary);
    back.seekg(std::streamoff(at));
    back.read(reinterpret_cast<char*>(block.out.data()), std::streamsize(block.outSize));
    if (!back)
        return Result::with(Result::Status::Invalid, QStringLiteral("tidak terbaca"));
    return checkDeflated(block);
}

} // namespace

// What the local header and the central directory both say of the member, from the version
// needed to the length of the extra field.
void ZipWriter::memberFields(QByteArray& out, int extraLength) const {
    le(out, m_zip64 ? 45 : 20, 2); // version needed
    le(out, 0, 2);                 // flags
    le(out, 8, 2);                 // deflate
    le(out, m_dosTime, 2);
    le(out, m_dosDate, 2);
    le(out, m_crc, 4);
    le(out, m_zip64 ? kMax32 : quint32(m_compressed), 4);
    le(out, m_zip64 ? kMax32 : quint32(m_size), 4);
    le(out, QByteArray(kPackageMember).size(), 2);
    le(out, quint64(extraLength), 2);
}

QByteArray ZipWriter::localHeader() const {
    const QByteArray name(kPackageMember);
    QByteArray h;
    le(h, 0x04034b50, 4);
    memberFields(h, m_zip64 ? 20 : 0);
    h += name;
    if (m_zip64) {
        le(h, 0x0001, 2);
        le(h, 16, 2);
        le(h, quint64(m_size), 8);
        le(h, quint64(m_compressed), 8);
    }
    return h;
}

QByteArray ZipWriter::blockIndexField() const {
    BlockIndex index;
    index.blockBytes = uint32_t(kBlock);
    index.deflatedSizes = m_blockSizes;
    return index.field();
}

std::optional<BlockIndex> ZipWriter::blockIndex() const {
    const QByteArray field = blockIndexField();
    if (field.size() <= 4)
        return std::nullopt;
    return BlockIndex::parse(reinterpret_cast<const uint8_t*>(field.constData()) + 4,
                             std::size_t(field.size() - 4), m_size, m_compressed);
}

QByteArray ZipWriter::centralDirectory(qint64 offset) const {
    const QByteArray name(kPackageMember);
    const QByteArray blockStarts = blockIndexField();
    QByteArray cd;
    le(cd, 0x02014b50, 4);
    le(cd, (3 << 8) | (m_zip64 ? 45 : 20), 2); // made by: Unix
    memberFields(cd, (m_zip64 ? 28 : 0) + int(blockStarts.size()));
    le(cd, 0, 2);                   // comment
    le(cd, 0, 2);                   // disk
    le(cd, 0, 2);                   // internal attributes
    le(cd, quint64(0100644) << 16, 4); // a regular file, rw-r--r--
    le(cd, m_zip64 ? kMax32 : 0, 4);   // the local header is at 0
    cd += name;
    if (m_zip64) {
        le(cd, 0x0001, 2);
        le(cd, 24, 2);
        le(cd, quint64(m_size), 8);
        le(cd, quint64(m_compressed), 8);
        le(cd, 0, 8);
    }
    cd += blockStarts;
    const qint64 cdSize = cd.size();
    if (m_zip64) {
        const qint64 zip64End = offset + cdSize;
        le(cd, 0x06064b50, 4);
        le(cd, 44, 8);
        le(cd, (3 << 8) | 45, 2);
        le(cd, 45, 2);
        le(cd, 0, 4);
        le(cd, 0, 4);
        le(cd, 1, 8);
        le(cd, 1, 8);
        le(cd, quint64(cdSize), 8);
        le(cd, quint64(offset), 8);
        le(cd, 0x07064b50, 4); // locator
        le(cd, 0, 4);
        le(cd, quint64(zip64End), 8);
        le(cd, 1, 4);
    }
    le(cd, 0x06054b50, 4);
    le(cd, 0, 2);
    le(cd, 0, 2);
    le(cd, 1, 2);
    le(cd, 1, 2);
    le(cd, quint32(cdSize), 4);
    le(cd, m_zip64 ? kMax32 : quint32(offset), 4);
    le(cd, 0, 2);
    return cd;
}

Result ZipWriter::put(const QByteArray& bytes) {
    return m_out.write(bytes) == bytes.size() ? Result::success() : failedWrite();
}

// A write of the package that failed: a full disk is said as such.
Result ZipWriter::failedWrite() const {
    return platform::lastWriteWasOutOfSpace()
               ? Result::with(Result::Status::NoSpace, QStringLiteral("ruang disk tidak cukup"))
               : Result::failure(m_out.errorString());
}

Result ZipWriter::write(const QString& source, const Progress& progress, int from, int to) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Result::failure(in.errorString());
    const qint64 total = in.size();
    // ZIP64 only where a 32-bit size may not hold the member (deflate adds a little to data that
    // does not compress).
    m_zip64 = total >= m_options.zip64From;
    // The member's time: local time, as zip tools write it.
    const std::tm now = platform::localTime(std::time(nullptr));
    m_dosTime = quint16((now.tm_hour << 11) | (now.tm_min << 5) | (now.tm_sec / 2));
    m_dosDate = quint16(((std::max(now.tm_year + 1900, 1980) - 1980) << 9) |
                        ((now.tm_mon + 1) << 5) | now.tm_mday);
    if (Result r = put(localHeader()); !r)
        return r;

    // Blocks are read, and written in order, on this thread while the cores deflate the ones in
    // between and read back the ones written; a block's slot is used again once it has read back.
    // One slot more than the blocks in flight, so that a block written is read back while the
    // next is waited for.
    const qint64 count = std::max<qint64>(1, (total + kBlock - 1) / kBlock);
    const std::size_t slotCount = std::size_t(WorkerPool::threads()) + 3;
    const qint64 inFlight = qint64(slotCount) - 1;
    const qint64 dataStart = m_out.pos();
    const std::filesystem::path path = platform::fsPath(m_out.fileName());
    std::vector<Slot> ring(slotCount);
    WorkerPool pool(slotCount, [&](std::size_t i) {
        Slot& slot = ring[i];
        if (slot.work == Slot::Work::ReadBack) {
            slot.checked = readsBack(path, slot.writtenAt, slot.block);
            return;
        }
        deflateBlock(slot.block);
        if (m_options.faults.deflated)
            m_options.faults.deflated(slot.block.out.data(), slot.block.outSize);
    });
    // The block that did not check, which and why.
    const auto failedBlock = [&](qint64 index, const Result& why) {
        return Result::with(Result::Status::Invalid, QStringLiteral("blok %1 dari %2: %3")
                                                         .arg(index + 1)
                                                         .arg(count)
                                                         .arg(why.error()));
    };
    m_blockSizes.clear();
    uint32_t crc = 0;
    qint64 done = 0;
    qint64 offset = 0;
    int lastPercent = -1;
    for (qint64 next = 0, written = 0; written < count; ++written) {
        for (; next < count && next - written < inFlight; ++next) {
            const std::size_t i = std::size_t(next % qint64(slotCount));
            Slot& slot = ring[i];
            if (next >= qint64(slotCount)) {
                // The block the slot held before, written two turns ago, read back by now.
                pool.wait(i);
                if (!slot.checked)
                    return failedBlock(next - qint64(slotCount), slot.checked);
            }
            DeflateBlock& block = slot.block;
            const qint64 want = std::min(kBlock, total - done);
            // As large as the blocks it holds: a small dossier costs little memory to pack.
            if (block.in.size() < std::size_t(want))
                block.in.resize(std::size_t(want));
            if (want > 0 && in.read(reinterpret_cast<char*>(block.in.data()), want) != want)
                return Result::failure(in.error() != QFileDevice::NoError
                                           ? in.errorString()
                                           : QStringLiteral("ds.dat berubah selama dikemas"));
            block.inSize = std::size_t(want);
            block.last = next + 1 == count;
            done += want;
            slot.work = Slot::Work::Deflate;
            pool.submit(i);
        }
        const std::size_t i = std::size_t(written % qint64(slotCount));
        Slot& slot = ring[i];
        pool.wait(i);
        const DeflateBlock& block = slot.block;
        slot.writtenAt = dataStart + offset;
        // Flushed from Qt's buffer at once: the block is read back through a file of its own.
        if (m_out.write(reinterpret_cast<const char*>(block.out.data()), qint64(block.outSize)) !=
                qint64(block.outSize) ||
            !m_out.flush())
            return failedWrite();
        // The system writes each block to the disk while the next are deflated, rather than
        // all of them at the sync.
        platform::startWriteback(m_out, slot.writtenAt, qint64(block.outSize));
        if (m_options.faults.written)
            m_options.faults.written(m_out.fileName(), m_out.pos(), false);
        slot.work = Slot::Work::ReadBack;
        pool.submitFirst(i);
        m_blockSizes.push_back(uint32_t(block.outSize));
        crc = uint32_t(crc32_combine(crc, block.crc, z_off_t(block.inSize)));
        offset += qint64(block.outSize);
        const int percent = from + int((to - from) * (written + 1) / count);
        if (percent != lastPercent && progress) {
            progress(percent);
            lastPercent = percent;
        }
    }
    // The last blocks' reading back.
    for (qint64 b = std::max<qint64>(0, count - qint64(slotCount)); b < count; ++b) {
        const Slot& slot = ring[std::size_t(b % qint64(slotCount))];
        pool.wait(std::size_t(b % qint64(slotCount)));
        if (!slot.checked)
            return failedBlock(b, slot.checked);
    }
    m_crc = crc;
    m_size = done;
    m_compressed = offset;
    if (!m_zip64 && (m_size >= qint64(kMax32) || m_compressed >= qint64(kMax32)))
        return Result::failure(QStringLiteral("ds.dat terlalu besar untuk paket tanpa ZIP64"));
    if (Result r = put(centralDirectory(m_out.pos())); !r)
        return r;
    // The header written first, now with the CRC and sizes.
    if (!m_out.seek(0))
        return failedWrite();
    if (Result r = put(localHeader()); !r)
        return r;
    return m_out.flush() ? Result::success() : failedWrite();
}

} // namespace bkd::dossier
