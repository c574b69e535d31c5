#include "Package.h"
#include "BlockDeflate.h"
#include "store/Platform.h"
#include "store/VectorState.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ctime>
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <memory>
#include <vector>
#include <zip.h>


namespace bkd::dossier {

namespace {

constexpr qint64 kChunk = 1 << 20;
// Members from this size on carry ZIP64 sizes.
qint64 kZip64From = 0xF0000000LL;

const QString kLargerThanDeclared =
    QStringLiteral("ds.dat di dalam paket lebih besar dari ukuran yang tercatat (paket rusak)");

const QString kNoSpace = QStringLiteral("ruang disk tidak cukup");

Result fail(const QString& error) {
    return Result::failure(error);
}

void report(const Progress& progress, int percent) {
    if (progress)
        progress(percent);
}

bool replaceFile(const QString& source, const QString& target, QString& error) {
    const Result replaced = platform::replaceFile(source, target);
    error = replaced.error();
    return replaced.ok();
}

// Temporary files beside a package are named after it, so that what a killed pack left can be told
// apart from everything else in the folder: ".NAME.new-TIME-RANDOM" (and ".NAME.deflate-XXXXXX"
// of earlier versions).
QString uniqueSibling(const QString& target, const char* tag) {
    QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
           QLatin1String(tag) + QLatin1Char('-') +
           QString::number(QDateTime::currentMSecsSinceEpoch(), 36) + QLatin1Char('-') +
           QString::number(QRandomGenerator::global()->generate(), 36);
}

struct ZipArchive {
    zip_t* za = nullptr;
    ~ZipArchive() {
        if (za)
            zip_discard(za);
    }
    QString error() const { return QString::fromUtf8(zip_strerror(za)); }
};

struct ZipFile {
    zip_file_t* zf = nullptr;
    ~ZipFile() {
        if (zf)
            zip_fclose(zf);
    }
};

// The package written straight from the database: a local header, the deflated stream in large
// writes, then the central directory; the CRC and sizes are computed while the stream is written
// and patched into the local header at the end. ZIP64 fields only for a member of 4 GiB or more.
class PackageWriter {
public:
    explicit PackageWriter(QFile& out) : m_out(out) {}

    bool write(const QString& source, bool zip64, const Progress& progress, int from, int to);
    const QString& error() const { return m_error; }
    bool outOfSpace() const { return m_outOfSpace; }
    quint32 crc() const { return m_crc; }
    qint64 size() const { return m_size; }
    qint64 compressedSize() const { return m_compressed; }

    // The blocks of the member's deflated stream as written, for checking each on its own.
    struct Written {
        qint64 offset; // from the start of the member's data
        std::size_t size;
        std::size_t inSize;
        uint32_t crc;
        bool last;
    };
    const std::vector<Written>& blocks() const { return m_blocks; }
    QByteArray localHeader() const;

private:
    bool put(const QByteArray& bytes);
    QByteArray centralDirectory(qint64 offset) const;
    void memberFields(QByteArray& out, int extraLength) const;
    bool fail(const QString& error) {
        m_error = error;
        return false;
    }
    // A write of the package that failed: a full disk is said as such.
    bool failWrite() {
        m_outOfSpace = platform::lastWriteWasOutOfSpace();
        return fail(m_outOfSpace ? kNoSpace : m_out.errorString());
    }

    QFile& m_out;
    QString m_error;
    bool m_outOfSpace = false;
    bool m_zip64 = false;
    quint16 m_dosTime = 0;
    quint16 m_dosDate = 0;
    quint32 m_crc = 0;
    qint64 m_size = 0;
    qint64 m_compressed = 0;
    std::vector<Written> m_blocks;
};

void le(QByteArray& out, quint64 value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

constexpr quint32 kMax32 = 0xffffffffu;
// The member is deflated in blocks of this size, on all cores.
constexpr qint64 kBlock = 4 << 20;

// What the local header and the central directory both say of the member, from the version
// needed to the length of the extra field.
void PackageWriter::memberFields(QByteArray& out, int extraLength) const {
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

QByteArray PackageWriter::localHeader() const {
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

QByteArray PackageWriter::centralDirectory(qint64 offset) const {
    const QByteArray name(kPackageMember);
    QByteArray cd;
    le(cd, 0x02014b50, 4);
    le(cd, (3 << 8) | (m_zip64 ? 45 : 20), 2); // made by: Unix
    memberFields(cd, m_zip64 ? 28 : 0);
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

bool PackageWriter::put(const QByteArray& bytes) {
    return m_out.write(bytes) == bytes.size() ? true : failWrite();
}

bool PackageWriter::write(const QString& source, bool zip64, const Progress& progress, int from,
                          int to) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    const qint64 total = in.size();
    m_zip64 = zip64;
    // The member's time: local time, as zip tools write it.
    const std::tm now = platform::localTime(std::time(nullptr));
    m_dosTime = quint16((now.tm_hour << 11) | (now.tm_min << 5) | (now.tm_sec / 2));
    m_dosDate = quint16(((std::max(now.tm_year + 1900, 1980) - 1980) << 9) |
                        ((now.tm_mon + 1) << 5) | now.tm_mday);
    if (!put(localHeader()))
        return false;

    // Blocks are read, and written in order, on this thread while the cores deflate the ones in
    // between; a block's slot is used again once it is written.
    const qint64 count = std::max<qint64>(1, (total + kBlock - 1) / kBlock);
    const std::size_t slotCount = std::size_t(WorkerPool::threads()) + 2;
    std::vector<DeflateBlock> ring(slotCount);
    WorkerPool pool(slotCount, [&](std::size_t slot) { deflateBlock(ring[slot]); });
    m_blocks.clear();
    uint32_t crc = 0;
    qint64 done = 0;
    qint64 offset = 0;
    int lastPercent = -1;
    for (qint64 next = 0, written = 0; written < count; ++written) {
        for (; next < count && next - written < qint64(slotCount); ++next) {
            DeflateBlock& block = ring[std::size_t(next % qint64(slotCount))];
            const qint64 want = std::min(kBlock, total - done);
            block.in.resize(std::size_t(kBlock));
            if (want > 0 && in.read(reinterpret_cast<char*>(block.in.data()), want) != want)
                return fail(in.error() != QFileDevice::NoError
                                ? in.errorString()
                                : QStringLiteral("ds.dat berubah selama dikemas"));
            block.inSize = std::size_t(want);
            block.last = next + 1 == count;
            store::clearUpperVectorState(); // the progress window may have repainted
            crc = crc32_gzip_refl(crc, block.in.data(), uint64_t(want));
            done += want;
            pool.submit(std::size_t(next % qint64(slotCount)));
        }
        const std::size_t slot = std::size_t(written % qint64(slotCount));
        pool.wait(slot);
        const DeflateBlock& block = ring[slot];
        if (m_out.write(reinterpret_cast<const char*>(block.out.data()), qint64(block.outSize)) !=
            qint64(block.outSize))
            return failWrite();
        m_blocks.push_back({offset, block.outSize, block.inSize, block.crc, block.last});
        offset += qint64(block.outSize);
        const int percent = from + int((to - from) * (written + 1) / count);
        if (percent != lastPercent) {
            report(progress, percent);
            lastPercent = percent;
        }
    }
    m_crc = crc;
    m_size = done;
    m_compressed = offset;
    if (!m_zip64 && (m_size >= qint64(kMax32) || m_compressed >= qint64(kMax32)))
        return fail(QStringLiteral("ds.dat terlalu besar untuk paket tanpa ZIP64"));
    const qint64 directory = m_out.pos();
    if (!put(centralDirectory(directory)))
        return false;
    // The header written first, now with the CRC and sizes.
    if (!m_out.seek(0) || !put(localHeader()) || !m_out.flush())
        return failWrite();
    return true;
}

// Opens the archive and returns the index of its one member "ds.dat", or -1.
zip_int64_t locateMember(ZipArchive& archive, const QString& package, QString& error) {
    int code = 0;
    archive.za = zip_open(platform::nativePath(package).constData(), ZIP_RDONLY, &code);
    if (!archive.za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        error = QStringLiteral("paket tidak dapat dibuka sebagai arsip zip (%1)")
                    .arg(QString::fromUtf8(zip_error_strerror(&ze)));
        zip_error_fini(&ze);
        return -1;
    }
    // Only a member whose whole name is "ds.dat" (any letter case, as on Windows) is the dossier;
    // "sub/ds.dat" or "../ds.dat" is not, and two of them leave no way to tell which one is meant.
    zip_int64_t index = -1;
    const zip_int64_t entries = zip_get_num_entries(archive.za, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive.za, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!name || qstricmp(name, kPackageMember) != 0)
            continue;
        if (index >= 0) {
            error = QStringLiteral("paket memuat lebih dari satu ds.dat");
            return -1;
        }
        index = i;
    }
    if (index < 0)
        error = QStringLiteral("paket tidak memuat ds.dat");
    return index;
}

// Reads the member through libzip, which checks the CRC at its end; optionally writes it out.
bool readMember(ZipArchive& archive, zip_int64_t index, QIODevice* out, qint64 expected,
                const Progress& progress, int from, int to, QString& error) {
    ZipFile file;
    file.zf = zip_fopen_index(archive.za, zip_uint64_t(index), 0);
    if (!file.zf) {
        error = archive.error();
        return false;
    }
    std::vector<char> buffer(kChunk);
    qint64 done = 0;
    int lastPercent = -1;
    for (;;) {
        zip_int64_t got = zip_fread(file.zf, buffer.data(), zip_uint64_t(buffer.size()));
        if (got < 0) {
            error = QString::fromUtf8(zip_file_strerror(file.zf));
            return false;
        }
        if (got == 0)
            break;
        if (done + got > expected) {
            error = kLargerThanDeclared;
            return false;
        }
        if (out && out->write(buffer.data(), got) != got) {
            error = out->errorString();
            return false;
        }
        done += got;
        int percent =
            expected > 0 ? from + int((to - from) * std::min(done, expected) / expected) : to;
        if (percent != lastPercent) {
            report(progress, percent);
            lastPercent = percent;
        }
    }
    if (done != expected) {
        error = QStringLiteral("ds.dat di dalam paket tidak lengkap");
        return false;
    }
    return true;
}

// Inflates a deflated member with ISA-L straight from its raw bytes (faster than libzip's zlib
// inflate), checking size and CRC against the archive's directory.
// The member inflated and checked against its size and CRC: written to `out` when given, or
// straight into `memory` (which must hold its size and one byte more) when given.
bool inflateMember(ZipArchive& archive, zip_int64_t index, const zip_stat_t& st, QIODevice* out,
                   const Progress& progress, int from, int to, QString& error,
                   char* memory = nullptr) {
    ZipFile file;
    file.zf = zip_fopen_index(archive.za, zip_uint64_t(index), ZIP_FL_COMPRESSED);
    if (!file.zf) {
        error = archive.error();
        return false;
    }
    inflate_state state;
    isal_inflate_init(&state);
    state.crc_flag = ISAL_DEFLATE;
    const std::unique_ptr<uint8_t[]> in(new uint8_t[kChunk]);
    const std::unique_ptr<uint8_t[]> buffer(memory ? nullptr : new uint8_t[4 * kChunk]);
    uint32_t crc = 0;
    qint64 done = 0;
    const qint64 expected = qint64(st.size);
    int lastPercent = -1;
    bool inputEnded = false;
    while (state.block_state != ISAL_BLOCK_FINISH) {
        if (state.avail_in == 0 && !inputEnded) {
            zip_int64_t got = zip_fread(file.zf, in.get(), zip_uint64_t(kChunk));
            if (got < 0) {
                error = QString::fromUtf8(zip_file_strerror(file.zf));
                return false;
            }
            inputEnded = got == 0;
            state.next_in = in.get();
            state.avail_in = uint32_t(got);
        }
        uint8_t* target = memory ? reinterpret_cast<uint8_t*>(memory) + done : buffer.get();
        const uint32_t room =
            memory ? uint32_t(std::min<qint64>(expected - done + 1, 1 << 30)) : 4 * kChunk;
        state.next_out = target;
        state.avail_out = room;
        store::clearUpperVectorState(); // the progress window may have repainted
        if (isal_inflate(&state) != ISAL_DECOMP_OK) {
            error = QStringLiteral("ds.dat di dalam paket rusak");
            return false;
        }
        const qint64 produced = qint64(room) - state.avail_out;
        if (produced == 0 && inputEnded && state.avail_in == 0 &&
            state.block_state != ISAL_BLOCK_FINISH) {
            error = QStringLiteral("ds.dat di dalam paket tidak lengkap");
            return false;
        }
        // A member that inflates past its declared size is refused at once, before any of the
        // surplus is written: a small package must not fill the disk.
        if (done + produced > expected) {
            error = kLargerThanDeclared;
            return false;
        }
        crc = crc32_gzip_refl(crc, target, uint64_t(produced));
        if (produced && out &&
            out->write(reinterpret_cast<const char*>(target), produced) != produced) {
            error = out->errorString();
            return false;
        }
        done += produced;
        int percent =
            expected > 0 ? from + int((to - from) * std::min(done, expected) / expected) : to;
        if (percent != lastPercent) {
            report(progress, percent);
            lastPercent = percent;
        }
    }
    if (done != expected || crc != st.crc) {
        error = QStringLiteral("ds.dat di dalam paket rusak");
        return false;
    }
    return true;
}

// Opens the archive and states its member "ds.dat"; its index, or -1.
zip_int64_t openMember(ZipArchive& archive, const QString& package, zip_stat_t& st,
                       QString& error) {
    const zip_int64_t index = locateMember(archive, package, error);
    if (index >= 0 && zip_stat_index(archive.za, zip_uint64_t(index), 0, &st) != 0) {
        error = archive.error();
        return -1;
    }
    return index;
}

// The member written out whole, inflated or as stored.
bool extractMember(ZipArchive& archive, zip_int64_t index, const zip_stat_t& st, QIODevice* out,
                   const Progress& progress, QString& error) {
    return st.comp_method == ZIP_CM_DEFLATE
               ? inflateMember(archive, index, st, out, progress, 0, 100, error)
               : readMember(archive, index, out, qint64(st.size), progress, 0, 100, error);
}

} // namespace

ResultOf<ContentSum> fileSum(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::failure(QStringLiteral("%1: %2").arg(path, file.errorString()));
    std::vector<uint8_t> buffer(kChunk);
    uint32_t value = 0;
    qint64 total = 0;
    store::clearUpperVectorState();
    for (;;) {
        qint64 got = file.read(reinterpret_cast<char*>(buffer.data()), kChunk);
        if (got < 0)
            return Result::failure(QStringLiteral("%1: %2").arg(path, file.errorString()));
        if (got == 0)
            break;
        value = crc32_gzip_refl(value, buffer.data(), uint64_t(got));
        total += got;
    }
    return ContentSum{total, value};
}

namespace {
bool allOf(QStringView text, bool (*accepted)(QChar)) {
    for (QChar c : text)
        if (!accepted(c))
            return false;
    return !text.isEmpty();
}
bool lowerBase36(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z');
}
bool alphanumeric(QChar c) {
    return c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
// "new-TIME-RANDOM", with libzip's ".XXXXXX" of earlier versions, or "deflate-XXXXXX".
bool isPackerTail(QStringView tail) {
    if (tail.startsWith(u"deflate-"))
        return tail.size() == 14 && allOf(tail.mid(8), alphanumeric);
    if (!tail.startsWith(u"new-"))
        return false;
    tail = tail.mid(4);
    const qsizetype dot = tail.indexOf(u'.');
    if (dot >= 0) {
        if (tail.size() - dot - 1 != 6 || !allOf(tail.mid(dot + 1), alphanumeric))
            return false;
        tail = tail.left(dot);
    }
    const qsizetype dash = tail.indexOf(u'-');
    return dash > 0 && allOf(tail.left(dash), lowerBase36) &&
           allOf(tail.mid(dash + 1), lowerBase36);
}
} // namespace

void removePackLeftovers(const QString& target) {
    const QFileInfo info(target);
    const QString prefix = QStringLiteral(".") + info.fileName() + QStringLiteral(".");
    QDir folder(info.absolutePath());
    // Filtered here rather than by a name filter of QDir, which matches with a regular
    // expression: on a worker thread its per-thread state ends badly under Wine.
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.startsWith(prefix) && isPackerTail(QStringView(entry).mid(prefix.size())))
            folder.remove(entry);
}

ResultOf<ContentSum> inspectPackage(const QString& package) {
    ZipArchive archive;
    QString error;
    zip_stat_t st;
    if (openMember(archive, package, st, error) < 0)
        return Result::failure(error);
    return ContentSum{qint64(st.size), st.crc};
}

namespace {

const QString kFailedCheck = QStringLiteral("paket baru tidak lolos pemeriksaan, paket lama tetap");

// Whether the package as written holds the header that was meant and a member that inflates to
// the bytes that were read, block by block on all cores. The workers read with the standard
// library: a Qt object on a thread that Qt did not start makes Qt watch that thread.
bool inflatesBack(const QString& package, const PackageWriter& writer, const Progress& progress) {
    const QByteArray header = writer.localHeader();
    {
        QFile back(package);
        if (!back.open(QIODevice::ReadOnly) || back.read(header.size()) != header ||
            back.size() < header.size() + writer.compressedSize())
            return false;
    }
    const auto& blocks = writer.blocks();
    const std::filesystem::path path = platform::fsPath(package);
    std::vector<char> sound(blocks.size(), 0);
    WorkerPool pool(blocks.size(), [&](std::size_t i) {
        const PackageWriter::Written& b = blocks[i];
        std::ifstream back(path, std::ios::binary);
        std::vector<uint8_t> data(b.size);
        back.seekg(std::streamoff(header.size() + b.offset));
        back.read(reinterpret_cast<char*>(data.data()), std::streamsize(b.size));
        sound[i] = back && inflatesTo(data.data(), b.size, b.last, b.inSize, b.crc);
    });
    for (std::size_t i = 0; i < blocks.size(); ++i)
        pool.submit(i);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        pool.wait(i);
        if (!sound[i])
            return false;
        report(progress, 70 + int(29 * (i + 1) / blocks.size()));
    }
    return true;
}

} // namespace

Result packDatabase(const QString& database, const QString& target, const Progress& progress,
                    const std::function<void(const QString&)>& beforeCheck) {
    QFileInfo targetInfo(target);
    QString folder = targetInfo.absolutePath();
    if (!QFileInfo(folder).isDir())
        return fail(QStringLiteral("folder %1 tidak ada").arg(folder));

    removePackLeftovers(target);
    const QString temporary = uniqueSibling(target, "new");
    struct Cleanup {
        QString path;
        ~Cleanup() {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    } cleanup{temporary};

    QFile out(temporary);
    if (!out.open(QIODevice::ReadWrite | QIODevice::NewOnly))
        return fail(QStringLiteral("paket tidak dapat dibuat: %1").arg(out.errorString()));
    // ZIP64 only where a 32-bit size may not hold the member (deflate adds a little to data that
    // does not compress).
    const qint64 inputSize = QFileInfo(database).size();
    PackageWriter writer(out);
    if (!writer.write(database, inputSize >= kZip64From, progress, 0, 70))
        return writer.outOfSpace() ? Result::with(Result::Status::NoSpace, writer.error())
                                   : fail(writer.error());
    if (!platform::syncFile(out))
        return platform::lastWriteWasOutOfSpace()
                   ? Result::with(Result::Status::NoSpace, kNoSpace)
                   : fail(out.errorString());
    out.close();
    if (beforeCheck)
        beforeCheck(temporary);

    // Read the new archive back: one member, the right size and CRC, and a clean inflate.
    {
        ZipArchive archive;
        QString error;
        zip_int64_t index = locateMember(archive, temporary, error);
        if (index < 0)
            return fail(error);
        zip_stat_t st;
        if (zip_get_num_entries(archive.za, 0) != 1 ||
            zip_stat_index(archive.za, zip_uint64_t(index), 0, &st) != 0 ||
            qint64(st.size) != writer.size() || st.crc != writer.crc() ||
            qint64(st.comp_size) != writer.compressedSize() ||
            QString::fromUtf8(st.name) != QLatin1String(kPackageMember))
            return fail(kFailedCheck);
    }
    if (!inflatesBack(temporary, writer, progress))
        return fail(kFailedCheck);
    QString error;
    if (!replaceFile(temporary, target, error))
        return fail(error);
    cleanup.path.clear();
    report(progress, 100);
    return Result::success();
}

ResultOf<QByteArray> unpackToMemory(const QString& package) {
    ZipArchive archive;
    QString error;
    zip_stat_t st;
    const zip_int64_t index = openMember(archive, package, st, error);
    if (index < 0)
        return fail(error);
    if (st.comp_method == ZIP_CM_DEFLATE) {
        // Inflated where it stays, without a buffer between.
        QByteArray bytes(qsizetype(st.size) + 1, Qt::Uninitialized);
        if (!inflateMember(archive, index, st, nullptr, {}, 0, 100, error, bytes.data()))
            return fail(error);
        bytes.truncate(qsizetype(st.size));
        return bytes;
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(st.size));
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    if (!extractMember(archive, index, st, &out, {}, error))
        return fail(error);
    out.close();
    return bytes;
}

Result unpackDatabase(const QString& package, const QString& target, const Progress& progress,
                      bool synced) {
    ZipArchive archive;
    QString error;
    zip_stat_t st;
    const zip_int64_t index = openMember(archive, package, st, error);
    if (index < 0)
        return fail(error);

    const QString folder = QFileInfo(target).absolutePath();
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() >= 0 && qint64(st.size) > disk.bytesAvailable())
        return Result::with(Result::Status::NoSpace,
                            QStringLiteral("ds.dat memerlukan %1 MB, tersedia %2 MB di %3")
                                .arg((qint64(st.size) + (1 << 20) - 1) >> 20)
                                .arg(disk.bytesAvailable() >> 20)
                                .arg(QDir::toNativeSeparators(folder)));
    // A file of this unpacking's own (a temporary file of Qt's keeps its handle open until it is
    // destroyed, and Windows renames no open file).
    QFile out(uniqueSibling(target, "unpack"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(out.errorString());
    struct RemoveUnlessKept {
        QString path;
        ~RemoveUnlessKept() {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    } cleanup{out.fileName()};
    if (!extractMember(archive, index, st, &out, progress, error))
        return fail(error);
    if (synced && !platform::syncFile(out))
        return fail(out.errorString());
    out.close();
    if (!replaceFile(out.fileName(), target, error))
        return fail(error);
    cleanup.path.clear();
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::ReadOther);
    return Result::success();
}

void writeZip64From(qint64 size) {
    kZip64From = size;
}

} // namespace bkd::dossier
