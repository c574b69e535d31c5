#include "Package.h"

#include "PackageReader.h"
#include "Versions.h"
#include "ZipWriter.h"

#include "store/Platform.h"
#include "store/VectorState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <isa-l/crc.h>
#include <vector>

namespace bkd::dossier {

namespace {

constexpr qint64 kChunk = 1 << 20;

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

// Removes a file of this packing's own when it goes out of scope, unless it was kept.
struct RemoveUnlessKept {
    QString path;
    ~RemoveUnlessKept() {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

// Why a written package is not put in place.
Result failedCheck(const QString& detail) {
    return Result::failure(
        QStringLiteral("paket baru tidak lolos pemeriksaan (%1), paket lama tetap").arg(detail));
}

// Whether the new archive reads back as written: the header written first and rewritten last, and
// one member named as it should be, with the size, CRC, compressed size and blocks written (each
// block was read back and checked as it was written).
Result readsBack(const QString& written, const ZipWriter& writer) {
    {
        QFile back(written);
        if (!back.open(QIODevice::ReadOnly))
            return failedCheck(back.errorString());
        const QByteArray header = writer.localHeader();
        if (back.read(header.size()) != header)
            return failedCheck(QStringLiteral("kepala arsip tidak seperti yang ditulis"));
    }
    PackageReader reader;
    if (Result r = reader.open(written); !r)
        return failedCheck(r.error());
    if (reader.memberCount() != 1 || reader.member() != ContentSum{writer.size(), writer.crc()} ||
        reader.compressedSize() != writer.compressedSize() ||
        reader.memberName() != QLatin1String(kPackageMember) ||
        reader.blockIndex() != writer.blockIndex())
        return failedCheck(QStringLiteral("isi direktori arsip berbeda"));
    return Result::success();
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
    PackageReader reader;
    if (Result r = reader.open(package); !r)
        return r;
    return reader.member();
}

QString versionWarning(const Packed& packed) {
    return packed.versionFailure.isEmpty()
               ? QString()
               : QStringLiteral("Versi sebelumnya tidak dapat disimpan: %1")
                     .arg(packed.versionFailure);
}

ResultOf<Packed> packDatabase(const QString& database, const QString& target,
                              const Progress& progress, const PackOptions& options) {
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isDir())
        return Result::failure(
            QStringLiteral("folder %1 tidak ada").arg(QDir::toNativeSeparators(folder)));

    removePackLeftovers(target);
    RemoveUnlessKept temporary{uniqueSibling(target, "new")};
    QFile out(temporary.path);
    if (!out.open(QIODevice::ReadWrite | QIODevice::NewOnly))
        return Result::failure(QStringLiteral("paket %1 tidak dapat dibuat: %2")
                                   .arg(QDir::toNativeSeparators(target), out.errorString()));
    ZipWriter writer(out, options);
    if (Result r = writer.write(database, progress, 0, 99); !r)
        return r.status() == Result::Status::Invalid ? failedCheck(r.error()) : r;
    if (Result r = platform::syncFile(out); !r)
        return r;
    const qint64 archiveSize = out.size();
    out.close();
    if (options.faults.written)
        options.faults.written(temporary.path, archiveSize, true);
    if (Result r = readsBack(temporary.path, writer); !r)
        return r;
    // The package replaced is kept first, as a second name for it where the disk allows.
    Packed packed;
    const PackageVersions versions(target);
    if (options.keepVersion) {
        const ResultOf<QString> kept = versions.keepCurrent();
        if (kept)
            packed.version = kept.value();
        else
            packed.versionFailure = kept.error();
    }
    if (Result r = platform::replaceFile(temporary.path, target); !r) {
        if (!packed.version.isEmpty())
            QFile::remove(packed.version); // the package is still what it keeps
        return r;
    }
    temporary.path.clear();
    if (options.keepVersion && !packed.version.isEmpty())
        versions.rotate(QFileInfo(target).size(), options.freeBytes);
    if (progress)
        progress(100);
    return packed;
}

ResultOf<QByteArray> unpackToMemory(const QString& package) {
    PackageReader reader;
    if (Result r = reader.open(package); !r)
        return r;
    return reader.extractToMemory();
}

Result unpackDatabase(const QString& package, const QString& target, const Progress& progress,
                      bool synced) {
    PackageReader reader;
    if (Result r = reader.open(package); !r)
        return r;
    const qint64 size = reader.member().size;
    const QString folder = QFileInfo(target).absolutePath();
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() >= 0 && size > disk.bytesAvailable())
        return Result::with(Result::Status::NoSpace,
                            QStringLiteral("ds.dat memerlukan %1 MB, tersedia %2 MB di %3")
                                .arg((size + (1 << 20) - 1) >> 20)
                                .arg(disk.bytesAvailable() >> 20)
                                .arg(QDir::toNativeSeparators(folder)));
    // A file of this unpacking's own (a temporary file of Qt's keeps its handle open until it is
    // destroyed, and Windows renames no open file).
    RemoveUnlessKept unpacked{uniqueSibling(target, "unpack")};
    QFile out(unpacked.path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Result::failure(out.errorString());
    if (Result r = reader.extract(out, progress); !r)
        return r;
    if (synced)
        if (Result r = platform::syncFile(out); !r)
            return r;
    out.close();
    if (Result r = platform::replaceFile(unpacked.path, target); !r)
        return r;
    unpacked.path.clear();
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::ReadOther);
    return Result::success();
}

} // namespace bkd::dossier
