#pragma once

#include "BlockIndex.h"
#include "Package.h"

#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <vector>

namespace bkd::dossier {

// Writes a zip of one member, "ds.dat", straight from a file: a local header, the deflated stream
// in large writes, then the central directory; the CRC and sizes are computed while the stream is
// written and patched into the local header at the end. The member is deflated in blocks on all
// cores (blocks that do not compress are stored) that make one stream, and where each starts is
// recorded in the central directory. ZIP64 fields only for a member of `zip64From` bytes or more.
//
// Each block, once written, is read back from the file and inflated back to the bytes it was made
// of: a deflater or a disk that gets a block wrong fails the archive while it is written, the
// cores checking some blocks while they deflate others.
class ZipWriter {
public:
    ZipWriter(QFile& out, const PackOptions& options) : m_out(out), m_options(options) {}

    // The whole archive from `source`, reporting `from`..`to` percent. A full disk is NoSpace; a
    // block that does not check is Invalid, saying which and why.
    Result write(const QString& source, const Progress& progress, int from, int to);

    quint32 crc() const { return m_crc; }
    qint64 size() const { return m_size; }
    qint64 compressedSize() const { return m_compressed; }

    // The local header as it stands at the start of the archive once written.
    QByteArray localHeader() const;
    // Where the blocks start, as a reader of the central directory finds it.
    std::optional<BlockIndex> blockIndex() const;

private:
    Result put(const QByteArray& bytes);
    Result failedWrite() const;
    QByteArray centralDirectory(qint64 offset) const;
    QByteArray blockIndexField() const;
    void memberFields(QByteArray& out, int extraLength) const;

    QFile& m_out;
    const PackOptions& m_options;
    bool m_zip64 = false;
    quint16 m_dosTime = 0;
    quint16 m_dosDate = 0;
    quint32 m_crc = 0;
    qint64 m_size = 0;
    qint64 m_compressed = 0;
    std::vector<uint32_t> m_blockSizes; // deflated, in the order written
};

} // namespace bkd::dossier
