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
class ZipWriter {
public:
    ZipWriter(QFile& out, qint64 zip64From) : m_out(out), m_zip64From(zip64From) {}

    // The whole archive from `source`, reporting `from`..`to` percent. A full disk is NoSpace.
    Result write(const QString& source, const Progress& progress, int from, int to);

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
    qint64 m_zip64From;
    bool m_zip64 = false;
    quint16 m_dosTime = 0;
    quint16 m_dosDate = 0;
    quint32 m_crc = 0;
    qint64 m_size = 0;
    qint64 m_compressed = 0;
    std::vector<Written> m_blocks;
};

} // namespace bkd::dossier
