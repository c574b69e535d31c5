#include "Package.h"
#include "store/Platform.h"
#include "store/VectorState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <memory>
#include <vector>
#include <zip.h>


namespace bkd::dossier {

namespace {

constexpr qint64 kChunk = 1 << 20;

const QString kLargerThanDeclared =
    QStringLiteral("ds.dat di dalam paket lebih besar dari ukuran yang tercatat (paket rusak)");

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
// apart from everything else in the folder: ".NAME.new-TIME-RANDOM" and ".NAME.deflate-XXXXXX".
QString siblingPrefix(const QString& target, const char* tag) {
    QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
           QLatin1String(tag) + QLatin1Char('-');
}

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

// Raw deflate of the database into a scratch file, with the CRC and sizes that the zip entry needs.
struct Deflated {
    std::unique_ptr<QTemporaryFile> data;
    qint64 size = 0;
    qint64 compressedSize = 0;
    quint32 crc = 0;
    QString error;
};

Deflated deflateFile(const QString& source, const QString& target, const Progress& progress,
                     int from, int to) {
    Deflated out;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        out.error = in.errorString();
        return out;
    }
    const qint64 total = in.size();
    out.data = std::make_unique<QTemporaryFile>(siblingPrefix(target, "deflate") +
                                                QStringLiteral("XXXXXX"));
    if (!out.data->open()) {
        out.error = out.data->errorString();
        return out;
    }

    isal_zstream stream;
    isal_deflate_init(&stream);
    std::vector<uint8_t> levelBuffer(ISAL_DEF_LVL1_DEFAULT);
    stream.level = 1;
    stream.level_buf = levelBuffer.data();
    stream.level_buf_size = uint32_t(levelBuffer.size());
    stream.gzip_flag = IGZIP_DEFLATE;
    stream.flush = NO_FLUSH;

    std::vector<uint8_t> inBuffer(kChunk), outBuffer(kChunk + kChunk / 4);
    uint32_t crc = 0;
    qint64 done = 0;
    int lastPercent = -1;
    bool end = false;
    while (!end) {
        qint64 got = in.read(reinterpret_cast<char*>(inBuffer.data()), kChunk);
        if (got < 0) {
            out.error = in.errorString();
            return out;
        }
        done += got;
        end = got == 0 || done >= total;
        store::clearUpperVectorState(); // the progress window may have repainted
        crc = crc32_gzip_refl(crc, inBuffer.data(), uint64_t(got));
        stream.next_in = inBuffer.data();
        stream.avail_in = uint32_t(got);
        stream.end_of_stream = end ? 1 : 0;
        do {
            stream.next_out = outBuffer.data();
            stream.avail_out = uint32_t(outBuffer.size());
            if (isal_deflate(&stream) != COMP_OK) {
                out.error = QStringLiteral("kompresi ds.dat gagal");
                return out;
            }
            qint64 produced = qint64(outBuffer.size()) - stream.avail_out;
            if (produced &&
                out.data->write(reinterpret_cast<char*>(outBuffer.data()), produced) != produced) {
                out.error = out.data->errorString();
                return out;
            }
        } while (stream.avail_in > 0 || (end && stream.internal_state.state != ZSTATE_END));
        int percent = total ? from + int((to - from) * done / total) : to;
        if (percent != lastPercent) {
            report(progress, percent);
            lastPercent = percent;
        }
    }
    if (!out.data->flush()) {
        out.error = out.data->errorString();
        return out;
    }
    out.size = done;
    out.compressedSize = out.data->size();
    out.crc = crc;
    return out;
}

// A libzip source that hands over the already deflated stream with its CRC and sizes, so that
// libzip copies it into the archive without compressing it again.
zip_int64_t deflatedSource(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* d = static_cast<Deflated*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        return d->data->seek(0) ? 0 : -1;
    case ZIP_SOURCE_READ:
        return d->data->read(static_cast<char*>(data), qint64(len));
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                    ZIP_STAT_MTIME;
        st->size = zip_uint64_t(d->size);
        st->comp_size = zip_uint64_t(d->compressedSize);
        st->comp_method = ZIP_CM_DEFLATE;
        st->crc = d->crc;
        st->mtime = time(nullptr);
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(nullptr, data, len);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        return -1;
    }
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
bool inflateMember(ZipArchive& archive, zip_int64_t index, const zip_stat_t& st, QIODevice* out,
                   const Progress& progress, int from, int to, QString& error) {
    ZipFile file;
    file.zf = zip_fopen_index(archive.za, zip_uint64_t(index), ZIP_FL_COMPRESSED);
    if (!file.zf) {
        error = archive.error();
        return false;
    }
    inflate_state state;
    isal_inflate_init(&state);
    state.crc_flag = ISAL_DEFLATE;
    std::vector<uint8_t> in(kChunk), buffer(4 * kChunk);
    uint32_t crc = 0;
    qint64 done = 0;
    const qint64 expected = qint64(st.size);
    int lastPercent = -1;
    bool inputEnded = false;
    while (state.block_state != ISAL_BLOCK_FINISH) {
        if (state.avail_in == 0 && !inputEnded) {
            zip_int64_t got = zip_fread(file.zf, in.data(), zip_uint64_t(in.size()));
            if (got < 0) {
                error = QString::fromUtf8(zip_file_strerror(file.zf));
                return false;
            }
            inputEnded = got == 0;
            state.next_in = in.data();
            state.avail_in = uint32_t(got);
        }
        state.next_out = buffer.data();
        state.avail_out = uint32_t(buffer.size());
        store::clearUpperVectorState(); // the progress window may have repainted
        if (isal_inflate(&state) != ISAL_DECOMP_OK) {
            error = QStringLiteral("ds.dat di dalam paket rusak");
            return false;
        }
        const qint64 produced = qint64(buffer.size()) - state.avail_out;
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
        crc = crc32_gzip_refl(crc, buffer.data(), uint64_t(produced));
        if (produced && out &&
            out->write(reinterpret_cast<const char*>(buffer.data()), produced) != produced) {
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

void removePackLeftovers(const QString& target) {
    const QFileInfo info(target);
    const QString name = QRegularExpression::escape(info.fileName());
    // libzip writes the archive under a name of its own beside ours (NAME.XXXXXX) and renames it.
    const QRegularExpression own(
        QStringLiteral("^\\.%1\\.(new-[0-9a-z]+-[0-9a-z]+(\\.[0-9A-Za-z]{6})?|"
                       "deflate-[0-9A-Za-z]{6})$")
            .arg(name));
    QDir folder(info.absolutePath());
    const QStringList hidden = folder.entryList(
        {QStringLiteral(".") + info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QString& entry : hidden)
        if (own.match(entry).hasMatch())
            folder.remove(entry);
}

ResultOf<ContentSum> inspectPackage(const QString& package) {
    ZipArchive archive;
    QString error;
    zip_int64_t index = locateMember(archive, package, error);
    if (index < 0)
        return Result::failure(error);
    zip_stat_t st;
    if (zip_stat_index(archive.za, zip_uint64_t(index), 0, &st) != 0)
        return Result::failure(archive.error());
    return ContentSum{qint64(st.size), st.crc};
}

Result packDatabase(const QString& database, const QString& target, const Progress& progress,
                    const std::function<void(const QString&)>& beforeCheck) {
    QFileInfo targetInfo(target);
    QString folder = targetInfo.absolutePath();
    if (!QFileInfo(folder).isDir())
        return fail(QStringLiteral("folder %1 tidak ada").arg(folder));

    removePackLeftovers(target);
    Deflated deflated = deflateFile(database, target, progress, 0, 60);
    if (!deflated.error.isEmpty())
        return fail(deflated.error);

    const QString temporary = uniqueSibling(target, "new");
    struct Cleanup {
        QString path;
        ~Cleanup() {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    } cleanup{temporary};

    {
        ZipArchive archive;
        int code = 0;
        archive.za = zip_open(platform::nativePath(temporary).constData(),
                              ZIP_CREATE | ZIP_EXCL | ZIP_TRUNCATE, &code);
        if (!archive.za)
            return fail(QStringLiteral("paket tidak dapat dibuat (kode zip %1)").arg(code));
        zip_source_t* source = zip_source_function(archive.za, deflatedSource, &deflated);
        if (!source)
            return fail(archive.error());
        if (zip_file_add(archive.za, kPackageMember, source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            return fail(archive.error());
        }
        if (progress) {
            zip_register_progress_callback_with_state(
                archive.za, 0.01,
                [](zip_t*, double share, void* ud) {
                    (*static_cast<const Progress*>(ud))(60 + int(20 * share));
                },
                nullptr, const_cast<Progress*>(&progress));
        }
        if (zip_close(archive.za) != 0)
            return fail(archive.error());
        archive.za = nullptr;
    }
    deflated.data.reset();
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
            qint64(st.size) != deflated.size || st.crc != deflated.crc ||
            QString::fromUtf8(st.name) != QLatin1String(kPackageMember))
            return fail(QStringLiteral("paket baru tidak lolos pemeriksaan, paket lama tetap"));
        if (!inflateMember(archive, index, st, nullptr, progress, 80, 99, error))
            return fail(error);
    }
    {
        QFile written(temporary);
        if (!written.open(QIODevice::ReadWrite) || !platform::syncFile(written))
            return fail(written.errorString());
    }
    QString error;
    if (!replaceFile(temporary, target, error))
        return fail(error);
    cleanup.path.clear();
    report(progress, 100);
    return Result::success();
}

Result unpackDatabase(const QString& package, const QString& target, const Progress& progress) {
    ZipArchive archive;
    QString error;
    zip_int64_t index = locateMember(archive, package, error);
    if (index < 0)
        return fail(error);
    zip_stat_t st;
    if (zip_stat_index(archive.za, zip_uint64_t(index), 0, &st) != 0)
        return fail(archive.error());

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
    const bool inflated =
        st.comp_method == ZIP_CM_DEFLATE
            ? inflateMember(archive, index, st, &out, progress, 0, 100, error)
            : readMember(archive, index, &out, qint64(st.size), progress, 0, 100, error);
    if (!inflated)
        return fail(error);
    if (!platform::syncFile(out))
        return fail(out.errorString());
    out.close();
    if (!replaceFile(out.fileName(), target, error))
        return fail(error);
    cleanup.path.clear();
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::ReadOther);
    return Result::success();
}

} // namespace bkd::dossier
