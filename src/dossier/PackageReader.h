#pragma once

#include "BlockIndex.h"
#include "Package.h"

#include <QIODevice>

struct zip;

namespace bkd::dossier {

// Reads the member "ds.dat" of a package: found by its whole name among the archive's members,
// inflated with ISA-L straight from its raw bytes (faster than libzip's inflate; on all cores
// where the archive records where its blocks start) or read as
// stored through libzip, and checked against the size and CRC of the archive's directory. A
// member that inflates past its declared size is refused as soon as it does, before any of the
// surplus is written.
class PackageReader {
public:
    PackageReader() = default;
    PackageReader(const PackageReader&) = delete;
    PackageReader& operator=(const PackageReader&) = delete;
    ~PackageReader();

    // Opens the archive and finds its one member "ds.dat" (any letter case; "sub/ds.dat" is not
    // it, and two of them are refused).
    Result open(const QString& package);

    // What the archive's directory says of the member.
    ContentSum member() const { return {m_size, m_crc}; }
    qint64 compressedSize() const { return m_compressedSize; }
    QString memberName() const { return m_name; }
    qint64 memberCount() const;
    // Where the member's blocks start, when the archive records it and the record agrees with
    // the member.
    const std::optional<BlockIndex>& blockIndex() const { return m_blocks; }
    // Whether the last extract inflated the blocks side by side by that record.
    bool inflatedByBlocks() const { return m_inflatedByBlocks; }

    // The member written to `out`, reporting 0..100 percent.
    Result extract(QIODevice& out, const Progress& progress = {});
    // The member inflated into memory, without a buffer between.
    ResultOf<QByteArray> extractToMemory();

private:
    Result readStored(QIODevice& out, const Progress& progress);
    // Inflated into `out`, or straight into `memory` (which holds the size and one byte more).
    Result inflate(QIODevice* out, char* memory, const Progress& progress);
    // Inflated block by block on all cores, by the record of their starts.
    Result inflateBlocks(QIODevice& out, const Progress& progress);
    Result zipError() const;

    struct zip* m_zip = nullptr;
    qint64 m_index = -1;
    qint64 m_size = 0;
    qint64 m_compressedSize = 0;
    quint32 m_crc = 0;
    bool m_deflated = false;
    QString m_name;
    std::optional<BlockIndex> m_blocks;
    bool m_inflatedByBlocks = false;
};

} // namespace bkd::dossier
