#pragma once

#include "store/Result.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace bkd::dossier {

// The dossier package: a standard zip holding one deflated member "ds.dat".
inline constexpr const char* kPackageMember = "ds.dat";

using Progress = std::function<void(int percent)>;

// The size and CRC-32 (the zip one) of some content.
struct ContentSum {
    qint64 size = 0;
    quint32 crc = 0;
    bool operator==(const ContentSum&) const = default;
};

// Members from this size on carry ZIP64 sizes (a member of 4 GiB or more needs them; deflate adds a
// little to data that does not compress).
inline constexpr qint64 kZip64From = 0xF0000000LL;

// Faults that a test makes for a pack's checks to catch; none by default.
struct PackFaults {
    // A deflater that got a block wrong: changes the block's deflated bytes before they are
    // checked (on a worker thread).
    std::function<void(uint8_t* deflated, std::size_t size)> deflated;
    // A disk that gives back other bytes than were written: changes the new archive once its
    // first `end` bytes are written, before they are read back (`whole` once it is complete).
    std::function<void(const QString& archive, qint64 end, bool whole)> written;
};

struct PackOptions {
    PackFaults faults;
    qint64 zip64From = kZip64From;
    // The package replaced is kept as a version beside it (see Versions.h).
    bool keepVersion = true;
    // The disk's free space for the versions' rotation (tests); the disk is asked by default.
    std::function<qint64()> freeBytes;
};

// What a pack did besides writing the package.
struct Packed {
    QString version;        // the version kept of the package replaced; empty when none was
    QString versionFailure; // why it could not be kept (the pack went on regardless)
};

// "Versi sebelumnya tidak dapat disimpan: ..." for a pack that could not keep its version; empty
// otherwise.
QString versionWarning(const Packed& packed);

// Writes `database` into a new package at `target`. The archive is written under a temporary name
// in the target's folder, read back and checked, and only then renamed over the target: a failure
// at any point leaves an existing target as it was. A full disk is NoSpace. The target replaced is
// first kept as a version (a version that cannot be kept never stops the pack).
ResultOf<Packed> packDatabase(const QString& database, const QString& target, const Progress& progress = {},
                    const PackOptions& options = {});

// Extracts only the member "ds.dat" of `package` into `target` (written beside it and renamed into
// place when complete). Nothing else in the archive is ever written anywhere; a member that would
// not fit on the target's disk is refused before anything is written (NoSpace), and one that
// inflates past its declared size as soon as it does.
// `synced`: the file is on the disk before it takes the target's name (a scratch copy that is
// only read and then thrown away needs not be).
Result unpackDatabase(const QString& package, const QString& target, const Progress& progress = {},
                      bool synced = true);

// The member "ds.dat" inflated into memory, with the same checks as unpacking it; for a member
// whose size (inspectPackage) fits in memory.
ResultOf<QByteArray> unpackToMemory(const QString& package);

// Removes what a pack of `target` that was killed before its rename left beside it (temporary
// files of the packer's own naming, never anything else).
void removePackLeftovers(const QString& target);

// Size and CRC of the member "ds.dat", from the archive's directory.
ResultOf<ContentSum> inspectPackage(const QString& package);

// Size and CRC of a whole file.
ResultOf<ContentSum> fileSum(const QString& file);

} // namespace bkd::dossier
