#include "Database.h"
#include "Platform.h"
#include "VectorState.h"

#include <QFile>
#include <QStringDecoder>
#include <sqlite3.h>

namespace bkd::store {

Database::Database(QString path) : m_path(std::move(path)) {}

Database::~Database() {
    close();
}

void Database::setPath(const QString& path) {
    if (path == m_path && m_image.isNull())
        return;
    close();
    m_path = path;
    m_image = QByteArray();
}

void Database::setImage(QByteArray image) {
    close();
    m_path.clear();
    m_image = std::move(image);
    m_image.detach(); // its bytes are SQLite's to read for as long as the connection lives
}

Result Database::open(bool mustExist) {
    if (m_db)
        return Result::success();
    if (!m_image.isNull())
        return openImage();
    if (m_path.isEmpty()) {
        m_error = QStringLiteral("no database file");
        return Result::failure(m_error);
    }
    // Each connection is used from one thread only.
    int flags = m_readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX
                           : SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                                 (mustExist ? 0 : SQLITE_OPEN_CREATE);
    sqlite3* db = nullptr;
    configureLibrary();
    const int rc = sqlite3_open_v2(platform::nativePath(m_path).constData(), &db, flags, nullptr);
    return take(db, rc);
}

Result Database::openImage() {
    sqlite3* db = nullptr;
    configureLibrary();
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char*>(m_image.data()),
                                 m_image.size(), m_image.size(), SQLITE_DESERIALIZE_READONLY);
    return take(db, rc);
}

// Once, before the first connection: SQLite counts every allocation under a lock that all
// threads share unless told not to, and the recap reads dossiers on every core. Nothing here reads
// the counts.
void Database::configureLibrary() {
    static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(configured);
}

Result Database::setCacheBound(int kib) {
    m_cacheKiB = kib;
    return execute(("PRAGMA cache_size = " + QByteArray::number(-kib)).constData());
}

Result Database::setPageSize(int bytes) {
    if (Result r = execute(("PRAGMA page_size = " + QByteArray::number(bytes)).constData()); !r)
        return r;
    return setCacheBound(m_cacheKiB);
}

Result Database::take(sqlite3* db, int rc) {
    if (rc != SQLITE_OK) {
        m_error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        return Result::failure(m_error);
    }
    // "x" must never silently become a column reference or a literal depending on the schema.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(db, 2000);
    m_db = db;
    (void)setCacheBound(m_cacheKiB);
    m_error.clear();
    return Result::success();
}

void Database::close() {
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

sqlite3* Database::handle() {
    clearUpperVectorState();
    if (!m_db)
        (void)open();
    return m_db;
}

Result Database::execute(const char* sql) {
    sqlite3* db = handle();
    if (!db)
        return Result::failure(m_error);
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        m_error = QString::fromUtf8(msg ? msg : "error");
        sqlite3_free(msg);
        return (rc & 0xff) == SQLITE_FULL ? Result::with(Result::Status::NoSpace, m_error)
                                          : Result::failure(m_error);
    }
    return Result::success();
}

bool Database::inTransaction() const {
    return m_db && !sqlite3_get_autocommit(m_db);
}

int Database::changes() const {
    return m_db ? sqlite3_changes(m_db) : 0;
}

qint64 Database::lastInsertRowId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
} // namespace

QString decodeStoredText(const char* data, int size) {
    if (!data || size <= 0)
        return QString();
    // Most stored text is plain ASCII: no decoder needed.
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i)
        ascii = static_cast<unsigned char>(data[i]) < 0x80;
    if (ascii)
        return QString::fromLatin1(data, size);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(data, size));
    if (!utf8.hasError())
        return text;
    QString out;
    out.reserve(size);
    for (int i = 0; i < size; ++i) {
        auto c = static_cast<unsigned char>(data[i]);
        out.append(c >= 0x80 && c < 0xA0 ? QChar(kCp1252High[c - 0x80]) : QChar(c));
    }
    return out;
}

} // namespace bkd::store
