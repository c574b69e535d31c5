#include "BlobIo.h"

#include "Database.h"

#include <QIODevice>
#include <sqlite3.h>
#include <vector>

namespace bkd::store {

namespace {
constexpr qint64 kChunk = 4 << 20;

Result failed(sqlite3* h, const char* what) {
    if (!h || sqlite3_errcode(h) == SQLITE_OK)
        return Result::failure(QString::fromLatin1(what));
    const QString error = QString::fromUtf8(sqlite3_errmsg(h));
    return (sqlite3_errcode(h) & 0xff) == SQLITE_FULL ? Result::with(Result::Status::NoSpace, error)
                                                      : Result::failure(error);
}

Result notOpen(Database& db) {
    return Result::failure(db.lastError().isEmpty() ? QStringLiteral("basis data tidak terbuka")
                                                    : db.lastError());
}

struct BlobHandle {
    sqlite3_blob* blob = nullptr;
    ~BlobHandle() { sqlite3_blob_close(blob); }
};
} // namespace

Result writeBlob(Database& db, const char* table, const char* column, qint64 rowid, QIODevice& in,
                 qint64 size) {
    sqlite3* h = db.handle();
    if (!h)
        return notOpen(db);
    if (size == 0)
        return Result::success();
    BlobHandle handle;
    if (sqlite3_blob_open(h, "main", table, column, rowid, 1, &handle.blob) != SQLITE_OK)
        return failed(h, "the document cannot be opened");
    if (sqlite3_blob_bytes(handle.blob) != size)
        return failed(nullptr, "the document has the wrong size");
    std::vector<char> buffer(size_t(std::min(size, kChunk)));
    qint64 offset = 0;
    while (offset < size) {
        qint64 want = std::min<qint64>(qint64(buffer.size()), size - offset);
        qint64 got = in.read(buffer.data(), want);
        if (got <= 0)
            return failed(nullptr, "the file could not be read to its end");
        if (sqlite3_blob_write(handle.blob, buffer.data(), int(got), int(offset)) != SQLITE_OK)
            return failed(h, "the document could not be written");
        offset += got;
    }
    return Result::success();
}

Result readBlob(Database& db, const char* table, const char* column, qint64 rowid, QIODevice& out) {
    sqlite3* h = db.handle();
    if (!h)
        return notOpen(db);
    BlobHandle handle;
    int rc = sqlite3_blob_open(h, "main", table, column, rowid, 0, &handle.blob);
    if (rc != SQLITE_OK) {
        // A NULL or text value cannot be opened as a blob: it holds no document bytes.
        return sqlite3_errcode(h) == SQLITE_ERROR ? Result::success()
                                                  : failed(h, "the document cannot be opened");
    }
    qint64 size = sqlite3_blob_bytes(handle.blob);
    std::vector<char> buffer(size_t(std::min(std::max<qint64>(size, 1), kChunk)));
    qint64 offset = 0;
    while (offset < size) {
        int n = int(std::min<qint64>(qint64(buffer.size()), size - offset));
        if (sqlite3_blob_read(handle.blob, buffer.data(), n, int(offset)) != SQLITE_OK)
            return failed(h, "the document could not be read");
        if (out.write(buffer.data(), n) != n)
            return Result::failure(out.errorString());
        offset += n;
    }
    return Result::success();
}

} // namespace bkd::store
