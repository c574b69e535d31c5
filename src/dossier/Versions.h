#pragma once

#include "store/Result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace bkd::dossier {

// Earlier versions of a package, kept in the folder "riwayat" beside it: the package as it was
// each time it was replaced, and the dossier as it was before it was cleared, imported over or
// restored. A version is a package like any other, never replaced or changed in place.
inline const QString kVersionsFolder = QStringLiteral("riwayat");
// What a version kept before a change of the dossier (not a save) is marked with.
inline const QString kBeforeClear = QStringLiteral("sebelum-clear");
inline const QString kBeforeImport = QStringLiteral("sebelum-impor");
inline const QString kBeforeRestore = QStringLiteral("sebelum-pulih");

struct KeptVersion {
    QString path;
    QDateTime replaced; // local time, to the second, from the name
    qint64 size = 0;
    QString mark; // empty, or one of the marks above
};

// How many versions are kept: the newest kMaxVersions, at most twice the package's size in all
// beyond the newest, and never so many that less than twice its size stays free on the disk.
inline constexpr int kMaxVersions = 5;

class PackageVersions {
public:
    explicit PackageVersions(QString package);

    QString folder() const;
    // The versions of this package, newest first ("dosen-20261213-110512.ext", marked
    // "dosen-20261213-110512-sebelum-clear.ext"; a second in one second "...-110512-2.ext").
    QList<KeptVersion> list() const;
    // A free name for a version replaced now (the folder made when missing).
    ResultOf<QString> newPath(const QString& mark = {}) const;

    // Keeps the package as it is now: a hard link where the file system takes one (no copy, no
    // time), else a copy. The version's path; nothing is kept when there is no package.
    ResultOf<QString> keepCurrent(const QString& mark = {}) const;
    // The oldest versions go as the rules above say. `freeBytes` tells the disk's free space
    // (tests); by default the disk is asked. `spared` (a version about to be restored) never goes
    // and is not counted: the next rotation counts it again.
    void rotate(qint64 packageSize, const std::function<qint64()>& freeBytes = {},
                const QString& spared = {}) const;

    // Puts `version` (one of the list, or any package) in place as the package, the package as
    // it is kept as a version first (refused when it cannot be). The kept version's path.
    // `keepCurrent` off: the caller kept the dossier itself already (the working copy, newer
    // than the package); the value is then empty.
    ResultOf<QString> restore(const QString& version, bool keepCurrent = true) const;

private:
    QString m_package;
};

} // namespace bkd::dossier
