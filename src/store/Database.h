#pragma once

#include <QByteArray>
#include <QString>

#include "Result.h"

struct sqlite3;

namespace bkd::store {

// One SQLite connection to a dossier or register file. The connection opens on first use and can be
// closed and reopened (the package writer closes it before it reads the file).
class Database {
public:
    Database() = default;
    explicit Database(QString path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void setPath(const QString& path);
    // The database held whole in memory (a serialized SQLite file), read-only; nothing of it is
    // ever written to disk. Replaces any path.
    void setImage(QByteArray image);
    const QString& path() const { return m_path; }
    // A read-only connection never writes the file (takes effect at the next open).
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Opens the file if it is not open yet. With mustExist the file is not created.
    Result open(bool mustExist = false);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // The raw handle, opening the connection on demand; nullptr when that fails.
    sqlite3* handle();

    // Runs statements that take no values (schema, pragmas); NoSpace on a full disk.
    Result execute(const char* sql);
    // The page cache's bound in KiB: kCacheKiB (the whole register, searched on every keystroke,
    // and the item index), or less for a while (rows appended in one transaction need no more
    // than the pages being filled).
    static constexpr int kCacheKiB = 8192;
    Result setCacheBound(int kib);
    // The page size of a file that has no tables yet. The page cache keeps its bound in bytes
    // (SQLite would otherwise keep the number of pages the old size gave: 16 times the bytes when
    // the pages grow from 4 KiB to 64 KiB).
    Result setPageSize(int bytes);
    // True while a transaction is open (SQLite may have rolled one back by itself, on a full
    // disk for instance).
    bool inTransaction() const;

    int changes() const;
    qint64 lastInsertRowId() const;
    const QString& lastError() const { return m_error; }
    void setLastError(QString error) { m_error = std::move(error); }

private:
    Result openImage();
    // Keeps a connection just opened (set up for use), or says why it could not open.
    Result take(sqlite3* db, int rc);
    static void configureLibrary();

    QString m_path;
    QByteArray m_image;
    sqlite3* m_db = nullptr;
    bool m_readOnly = false;
    int m_cacheKiB = kCacheKiB;
    QString m_error;
};

// Text as stored: valid UTF-8 is read as such, anything else (older dossiers written in the Windows
// code page) as Windows-1252.
QString decodeStoredText(const char* data, int size);

} // namespace bkd::store
