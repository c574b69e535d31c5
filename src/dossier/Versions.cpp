/*
 * Keeps earlier copies of a package in a folder beside it, named
 * "<base>-yyyyMMdd-HHmmss[-n][-mark].<suffix>". newPath() picks an unused name, and keepCurrent()
 * links or copies the package under that name. restore() copies a version back over the package,
 * keeping the current one first when asked. list() parses the folder's names, newest first, and
 * rotate() deletes from the oldest end of that list. Copies are written to a side file and put in
 * place by platform::replaceFile only once complete.
 */
#include "Versions.h"

#include "store/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace bkd::dossier {

PackageVersions::PackageVersions(QString package) : m_package(std::move(package)) {}

QString PackageVersions::folder() const {
    return QFileInfo(m_package).absolutePath() + QLatin1Char('/') + kVersionsFolder;
}

namespace {
// True only for exactly `count` characters, all digits as QChar::isDigit sees them.
bool digits(QStringView text, qsizetype count) {
    if (text.size() != count)
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}
} // namespace

// Names are taken apart by hand: the list is read on the progress window's worker, where a
// regular expression's per-thread state keeps the process from ending under Wine.
QList<KeptVersion> PackageVersions::list() const {
    const QFileInfo package(m_package);
    const QString prefix = package.completeBaseName() + QLatin1Char('-');
    const QString suffix = QLatin1Char('.') + package.suffix();
    // Key: the 15-character stamp plus the count padded to six digits, so text order is time
    // order; "20261213-110512-000002" sorts after "20261213-110512-000000".
    QList<std::pair<QString, KeptVersion>> found; // ordered by time, then by the second's count
    const QFileInfoList entries = QDir(folder()).entryInfoList(QDir::Files);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (!name.startsWith(prefix, Qt::CaseInsensitive) ||
            !name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        // "20261213-110512", then "-2" for a second one in that second, then "-sebelum-clear".
        QStringView rest = QStringView(name).mid(prefix.size());
        // With prefix and suffix gone, "Dos-20261213-110512-2-sebelum-clear.pak" of package
        // "Dos.pak" leaves "20261213-110512-2-sebelum-clear".
        rest.chop(suffix.size());
        // Anything without an 8-digit date, a dash and a 6-digit time at its start is not a
        // version and is skipped.
        if (rest.size() < 15 || !digits(rest.left(8), 8) || rest[8] != u'-' ||
            !digits(rest.mid(9, 6), 6))
            continue;
        const QString stamp = rest.left(15).toString();
        rest = rest.mid(15);
        int count = 0;
        // A count is taken only when the dash is followed by a digit: "-2-sebelum-clear" gives 2
        // and leaves "-sebelum-clear". The first version of a second has no count and sorts as 0.
        if (rest.startsWith(u'-') && rest.size() > 1 && rest[1].isDigit()) {
            qsizetype end = 1;
            while (end < rest.size() && rest[end].isDigit())
                ++end;
            count = rest.mid(1, end - 1).toInt();
            rest = rest.mid(end);
        }
        QString mark;
        for (const QString& known : {kBeforeClear, kBeforeImport, kBeforeRestore})
            if (rest.compare(QString(QLatin1Char('-') + known), Qt::CaseInsensitive) == 0)
                mark = known;
        // The rest must be empty or exactly one known mark; an unknown tail skips the file.
        if (!rest.isEmpty() && mark.isEmpty())
            continue;
        KeptVersion v;
        v.path = entry.absoluteFilePath();
        v.replaced = QDateTime::fromString(stamp, QStringLiteral("yyyyMMdd-HHmmss"));
        v.size = entry.size();
        v.mark = mark;
        found.append({stamp + QStringLiteral("-%1").arg(count, 6, 10, QLatin1Char('0')), v});
    }
    // Descending keys put the newest first, so rotate()'s takeLast() always takes the oldest.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<KeptVersion> versions;
    for (const auto& [key, v] : found)
        versions << v;
    return versions;
}

ResultOf<QString> PackageVersions::newPath(const QString& mark) const {
    if (!QDir().mkpath(folder()))
        return Result::failure(
            QStringLiteral("folder %1 tidak dapat dibuat").arg(QDir::toNativeSeparators(folder())));
    const QFileInfo package(m_package);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString tail = (mark.isEmpty() ? QString() : QLatin1Char('-') + mark) +
                         QLatin1Char('.') + package.suffix();
    // A second version in one second, whatever its mark, counts on: the order stays the order
    // in which they were kept.
    const QString base = package.completeBaseName() + QLatin1Char('-') + stamp;
    // Counts files already starting with this second's name. With none, no count is added; with
    // one, the new name ends in "-2". The loop's ++n is never zero, so it counts on while the name
    // exists.
    qsizetype n = 0;
    for (const QString& entry : QDir(folder()).entryList(QDir::Files))
        n += entry.startsWith(base) ? 1 : 0;
    QString path;
    do // never the name of a version already there
        path = folder() + QLatin1Char('/') + base +
               (n ? QLatin1Char('-') + QString::number(n + 1) : QString()) + tail;
    while (QFileInfo::exists(path) && ++n);
    return path;
}

ResultOf<QString> PackageVersions::keepCurrent(const QString& mark) const {
    // With no package there is nothing to keep: success with an empty path.
    if (!QFileInfo(m_package).isFile())
        return QString();
    const ResultOf<QString> path = newPath(mark);
    if (!path)
        return path;
    // A hard link gives the version without copying bytes; only when linking fails is the package
    // copied.
    if (platform::hardLink(m_package, path.value()))
        return path;
    // No links here (FAT32): a copy, complete before it takes the version's name.
    const QString partial = path.value() + QStringLiteral(".part");
    // Clears a side file left by an earlier failed attempt.
    QFile::remove(partial);
    if (Result copied = platform::copyFile(m_package, partial); !copied) {
        QFile::remove(partial);
        return Result::failure(QStringLiteral("%1: %2").arg(
            QDir::toNativeSeparators(path.value()), copied.error()));
    }
    if (Result moved = platform::replaceFile(partial, path.value()); !moved) {
        QFile::remove(partial);
        return moved;
    }
    return path;
}

ResultOf<QString> PackageVersions::restore(const QString& version, bool keepCurrent) const {
    if (!QFileInfo(version).isFile())
        return Result::with(
            Result::Status::Invalid,
            QStringLiteral("%1: file tidak ditemukan").arg(QDir::toNativeSeparators(version)));
    // Without keeping, `kept` is a success holding an empty path, which is also what the end
    // returns.
    const ResultOf<QString> kept = keepCurrent ? this->keepCurrent(kBeforeRestore) : QString();
    if (!kept)
        return Result::failure(QStringLiteral("paket sekarang tidak dapat disimpan sebagai versi "
                                              "(%1); tidak ada yang dipulihkan")
                                   .arg(kept.error()));
    // A copy beside the package, swapped in whole; the version itself stays as it is.
    const QFileInfo package(m_package);
    // The side file is ".<name>.restore" in the package's own folder.
    const QString partial = package.absolutePath() + QStringLiteral("/.") + package.fileName() +
                            QStringLiteral(".restore");
    QFile::remove(partial);
    if (Result copied = platform::copyFile(version, partial); !copied) {
        QFile::remove(partial);
        return Result::with(copied.status(),
                            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(version),
                                                         copied.error()));
    }
    // Owner read/write and read for group and others, whatever the version file's own permissions
    // were.
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                       QFile::ReadOther);
    if (Result replaced = platform::replaceFile(partial, m_package); !replaced) {
        QFile::remove(partial);
        return replaced;
    }
    return kept;
}

void PackageVersions::rotate(qint64 packageSize, const std::function<qint64()>& freeBytes,
                             const QString& spared) const {
    // The caller may supply free space. Otherwise the folder's disk is asked, and an unknown disk
    // counts as unlimited, so it never forces a removal.
    const auto free = [&] {
        if (freeBytes)
            return freeBytes();
        const QStorageInfo disk(folder());
        return disk.isValid() ? disk.bytesAvailable() : std::numeric_limits<qint64>::max();
    };
    QList<KeptVersion> versions = list();
    // The spared version leaves the list, so it is neither removed nor counted.
    if (!spared.isEmpty())
        versions.removeIf(
            [&](const KeptVersion& v) { return QFileInfo(v.path) == QFileInfo(spared); });
    // The size of every version but the newest.
    qint64 beyondNewest = 0;
    for (qsizetype i = 1; i < versions.size(); ++i)
        beyondNewest += versions[i].size;
    // From the oldest on.
    while (!versions.isEmpty()) {
        // Removal goes on while there are more than kMaxVersions, the older ones exceed twice the
        // package (a 10 MB package with 25 MB of older versions), or free space is under twice the
        // package.
        const bool tooMany = versions.size() > kMaxVersions;
        const bool tooLarge = versions.size() > 1 && beyondNewest > 2 * packageSize;
        const bool diskTooFull = free() < 2 * packageSize;
        if (!tooMany && !tooLarge && !diskTooFull)
            break;
        const KeptVersion oldest = versions.takeLast();
        // Stops at the first file that cannot be removed instead of looping over it.
        if (!QFile::remove(oldest.path))
            break;
        // The last version left is the newest, which beyondNewest never counted.
        if (!versions.isEmpty())
            beyondNewest -= oldest.size;
    }
}

} // namespace bkd::dossier
