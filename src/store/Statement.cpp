/*
 * Wraps one prepared SQLite statement tied to a Database: it is prepared in the constructor, bound
 * by parameter name, stepped row by row and finalized in the destructor. A failure is kept as text
 * in the statement and also passed to the database as its last error, and result() turns it into a
 * Result, which is NoSpace when a step failed for a full disk. Column values are read by name
 * through a small cache of indexes, or by index, for the current row. Text passed to bind stays
 * owned here until a reset or a new binding of the same parameter.
 */
#include "Statement.h"

#include "Database.h"

#include <cstring>
#include <limits>
#include <sqlite3.h>

namespace bkd::store {

Statement::Statement(Database& db, const char* sql) : m_db(db) {
    prepare(db, QByteArray(sql));
}

Statement::Statement(Database& db, const QString& sql) : m_db(db) {
    prepare(db, sql.toUtf8());
}

void Statement::prepare(Database& db, const QByteArray& sql) {
    sqlite3* h = db.handle();
    if (!h) {
        // Without a handle, the database's own last error explains why; the fixed message is used
        // only when it has none.
        m_error = db.lastError().isEmpty() ? QStringLiteral("basis data tidak terbuka") : db.lastError();
        return;
    }
    if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(h));
        // Finalizing a null statement is a no-op, so this holds whether or not SQLite left a
        // statement behind.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        db.setLastError(m_error);
    }
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

int Statement::parameter(const char* name) {
    if (!m_stmt)
        return 0;
    // Parameters are few: matched here by name, without building ":name" for SQLite to search.
    const int count = sqlite3_bind_parameter_count(m_stmt);
    // SQLite numbers parameters from 1 and keeps each name with its prefix, so only names written
    // with a colon match; 0 means not found and makes bind and bindBlob do nothing.
    for (int i = 1; i <= count; ++i) {
        const char* own = sqlite3_bind_parameter_name(m_stmt, i);
        if (own && own[0] == ':' && std::strcmp(own + 1, name) == 0)
            return i;
    }
    // Only the first error is kept, so a later missing name does not hide an earlier failure.
    if (m_error.isEmpty())
        m_error = QStringLiteral("no parameter :%1").arg(QString::fromUtf8(name));
    return 0;
}

Statement& Statement::bind(const char* name, const QString& text) {
    if (int i = parameter(name)) {
        // Kept here until the statement is reset or bound again, so that SQLite needs no copy.
        if (m_bound.size() <= std::size_t(i))
            m_bound.resize(std::size_t(i) + 1);
        QByteArray& utf8 = m_bound[std::size_t(i)];
        QByteArray converted = text.toUtf8();
        // SQLITE_STATIC hands SQLite the pointer without a copy; the array is then moved into its
        // slot, which keeps the same buffer alive, and only then is the slot's previous value
        // released.
        sqlite3_bind_text64(m_stmt, i, converted.constData(), sqlite3_uint64(converted.size()),
                            SQLITE_STATIC, SQLITE_UTF8);
        utf8 = std::move(converted); // the bytes bound before are no longer SQLite's
    }
    return *this;
}

Statement& Statement::bindBlob(const char* name, const QByteArray& bytes) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's array need not outlive the
    // call.
    if (int i = parameter(name))
        sqlite3_bind_blob64(m_stmt, i, bytes.constData(), sqlite3_uint64(bytes.size()),
                            SQLITE_TRANSIENT);
    return *this;
}

bool Statement::next() {
    if (!ok())
        return false;
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        // The low byte is the primary result code, so an extended code for a full disk still
        // counts as full.
        m_full = (rc & 0xff) == SQLITE_FULL;
        m_error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt)));
        m_db.setLastError(m_error);
    }
    return false;
}

void Statement::reset() {
    if (!m_stmt)
        return;
    sqlite3_reset(m_stmt);
    // Bindings are cleared before the kept bytes are emptied, so SQLite holds no pointer into
    // released memory; the error and the full flag are cleared so that the statement can run
    // again.
    sqlite3_clear_bindings(m_stmt);
    for (QByteArray& bytes : m_bound)
        bytes.resize(0);
    m_error.clear();
    m_full = false;
}

Result Statement::result() const {
    if (ok())
        return Result::success();
    return m_full ? Result::with(Result::Status::NoSpace, m_error) : Result::failure(m_error);
}

Result Statement::forEach(const std::function<void()>& row) {
    // The callback reads the current row through the accessors; a failed step ends the loop and is
    // reported by result().
    while (next())
        row();
    return result();
}

Result Statement::run() {
    while (next()) {
    }
    return result();
}

int Statement::column(const char* name) const {
    if (!m_stmt)
        return -1;
    // Callers name columns with the same literals row after row: a name asked before is found by
    // where it lies, and checked, without searching or allocating.
    for (const auto& [asked, index] : m_columns)
        if (asked == name && std::strcmp(sqlite3_column_name(m_stmt, index), name) == 0)
            return index;
    // The last of two columns of the same name, as a lookup table of names would give.
    for (int i = sqlite3_column_count(m_stmt) - 1; i >= 0; --i)
        if (std::strcmp(sqlite3_column_name(m_stmt, i), name) == 0) {
            // Cached by the address of the asked name; the same text at another address is
            // searched again and added as a further entry, and each hit is checked with strcmp so
            // that a cached index never returns a column of another name.
            m_columns.push_back({name, i});
            return i;
        }
    return -1;
}

QString Statement::text(const char* name) const {
    int i = column(name);
    return i < 0 ? QString() : textAt(i);
}

QString Statement::textAt(int i) const {
    // A NULL value gives a null QString, not an empty one.
    if (!m_stmt || sqlite3_column_type(m_stmt, i) == SQLITE_NULL)
        return QString();
    auto data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return decodeStoredText(data, sqlite3_column_bytes(m_stmt, i));
}

int Statement::typeAt(int i) const {
    return m_stmt ? sqlite3_column_type(m_stmt, i) : SQLITE_NULL;
}

QByteArrayView Statement::rawAt(int i) const {
    if (!m_stmt)
        return {};
    // The view points into SQLite's memory and stays valid only until the next step, reset or
    // finalize.
    auto data = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
    return QByteArrayView(data, sqlite3_column_bytes(m_stmt, i));
}

QByteArray Statement::bytes(const char* name) const {
    int i = column(name);
    if (i < 0)
        return QByteArray();
    auto data = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
    return QByteArray(data, sqlite3_column_bytes(m_stmt, i));
}

qint64 Statement::integer(const char* name) const {
    int i = column(name);
    // A name not in the result gives 0, just as text and bytes give empty values for it.
    return i < 0 ? 0 : sqlite3_column_int64(m_stmt, i);
}

int Statement::columnCount() const {
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int i) const {
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, i)) : QString();
}

ResultOf<QList<TextRow>> readTextRows(Statement& st) {
    QList<TextRow> rows;
    // Each row becomes a map from column name to text; if a step fails, the rows read so far are
    // dropped and the error is returned.
    const Result read = st.forEach([&] {
        TextRow row;
        for (int i = 0; i < st.columnCount(); ++i)
            row.insert(st.columnName(i), st.textAt(i));
        rows << row;
    });
    if (!read)
        return read;
    return rows;
}

} // namespace bkd::store
