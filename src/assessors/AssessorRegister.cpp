/*
 * Reads and writes the assessor register table. searchRegister fills an AssessorList, which packs
 * every row into one byte array with per-row start offsets. That layout lets rows be hashed and
 * compared as raw bytes to drop duplicates. AssessorModel shows such a list with a running-number
 * column. registerVersion and setRegisterVersion read and write column h of the rows where i is
 * not NULL.
 */
#include "AssessorRegister.h"

#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <cstring>
#include <sqlite3.h>
#include <unordered_set>

namespace bkd::assessors {

// Each row is four values laid out as: type (1 byte), size (qsizetype), bytes.
AssessorList::AssessorList(std::initializer_list<Assessor> rows) {
    for (const Assessor& a : rows) {
        const QByteArray name = a.name.toUtf8(), institution = a.institution.toUtf8(),
                         field = a.field.toUtf8(), number = a.number.toUtf8();
        append({Stored{SQLITE_TEXT, name}, Stored{SQLITE_TEXT, institution},
                Stored{SQLITE_TEXT, field}, Stored{SQLITE_TEXT, number}});
    }
}

void AssessorList::append(const std::array<Stored, 4>& values) {
    // Rows are stored back to back, so a row ends where the next one starts, or at the end of the
    // array.
    m_starts.append(m_bytes.size());
    for (const Stored& v : values) {
        const qsizetype size = v.bytes.size();
        m_bytes.append(char(v.type));
        // The size is copied as raw host-order bytes; value() reads it back with memcpy because
        // the position may be unaligned.
        m_bytes.append(reinterpret_cast<const char*>(&size), sizeof size);
        m_bytes.append(v.bytes);
    }
}

void AssessorList::removeLast() {
    // takeLast both drops the last start offset and gives the length to cut back to, undoing
    // exactly one append.
    m_bytes.truncate(m_starts.takeLast());
}

QByteArrayView AssessorList::rowBytes(int row) const {
    // For example, starts {0, 40, 95} over 130 bytes make row 1 bytes 40 to 94 and row 2 bytes 95
    // to 129.
    const qsizetype end = row + 1 < m_starts.size() ? m_starts[row + 1] : m_bytes.size();
    return QByteArrayView(m_bytes).sliced(m_starts[row], end - m_starts[row]);
}

QString AssessorList::value(int row, Column column) const {
    const char* p = m_bytes.constData() + m_starts[row];
    // Each field is skipped as type byte, size and bytes until the wanted one is reached. The loop
    // has no other exit, so column must be below four.
    for (int c = 0;; ++c) {
        const int type = *p;
        qsizetype size;
        std::memcpy(&size, p + 1, sizeof size);
        const char* bytes = p + 1 + sizeof size;
        if (c == column)
            return type == SQLITE_NULL ? QString() : store::decodeStoredText(bytes, int(size));
        p = bytes + size;
    }
}

Assessor AssessorList::at(int row) const {
    return {value(row, Name), value(row, Institution), value(row, Field), value(row, Number)};
}

Result searchRegister(store::Database& db, const QString& keyword, AssessorList& result) {
    // The list is cleared first, so no hits, or a failure, leaves it empty.
    result = {};
    // Equal rows are listed once, in register order. That is decided here on the stored values
    // rather than with DISTINCT, for which SQLite builds a temporary index of every hit: a third of
    // the query's time, in a search that runs on every pause in typing.
    store::Statement st(db, "SELECT b, c, d, g FROM cek WHERE i IS NULL AND "
                            "(b LIKE :pattern OR c LIKE :pattern OR d LIKE :pattern)");
    // The keyword is matched as a substring. An empty keyword becomes %%, which matches every row
    // where b, c or d is not NULL.
    st.bind("pattern", QLatin1Char('%') + keyword + QLatin1Char('%'));
    const auto hash = [&](int row) { return qHash(result.rowBytes(row)); };
    const auto equal = [&](int a, int b) { return result.rowBytes(a) == result.rowBytes(b); };
    // The set holds row indices, and its hash and equality read those rows' bytes from result, so
    // no row is copied to compare it.
    std::unordered_set<int, decltype(hash), decltype(equal)> seen(1024, hash, equal);
    const Result read = st.forEach([&] {
        std::array<AssessorList::Stored, 4> values;
        for (int i = 0; i < 4; ++i) {
            const int type = st.typeAt(i); // before rawAt, which may convert a number
            values[size_t(i)] = {type, st.rawAt(i)};
        }
        result.append(values);
        // The row is appended first so its bytes exist to be compared. If an equal earlier row is
        // already in the set, this one is removed, so the first occurrence keeps its place.
        if (!seen.insert(result.size() - 1).second)
            result.removeLast();
    });
    if (!read)
        result = {};
    return read;
}

ResultOf<QString> registerVersion(store::Database& db) {
    // Only the first version row by rowid is read. With no such row, an empty string is returned
    // as a success.
    store::Statement st(db, "SELECT h FROM cek WHERE i NOT NULL ORDER BY rowid LIMIT 1");
    QString version;
    if (Result r = st.forEach([&] { version = st.text("h"); }); !r)
        return r;
    return version;
}

Result setRegisterVersion(store::Database& db, const QString& text) {
    store::Transaction tx(db);
    if (!tx.begun())
        return tx.begun();
    {
        store::Statement st(db, "UPDATE cek SET h = :h WHERE i NOT NULL");
        if (Result r = st.bind("h", text).run(); !r)
            return r;
    }
    // changes() counts the rows the UPDATE touched. The insert runs in the same transaction, so
    // the update and insert commit together.
    if (db.changes() == 0) {
        // A register without a version row (the carried one has none) gets one, or the text
        // would be lost while the window says it was saved.
        store::Statement st(db, "INSERT INTO cek (h, i) VALUES (:h, '1')");
        if (Result r = st.bind("h", text).run(); !r)
            return r;
    }
    return tx.commit();
}

void AssessorModel::setAssessors(AssessorList assessors) {
    beginResetModel();
    m_rows = std::move(assessors);
    endResetModel();
}

int AssessorModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AssessorModel::columnCount(const QModelIndex& parent) const {
    // Four columns: a running number, then three list columns.
    return parent.isValid() ? 0 : 4;
}

QVariant AssessorModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    // Column 0 is the 1-based row number. Columns 1 to 3 map to list columns 0 to 2 by subtracting
    // one.
    if (index.column() == 0)
        return index.row() + 1;
    return m_rows.value(index.row(), AssessorList::Column(index.column() - 1));
}

QVariant AssessorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const char* titles[4] = {"No.", "Nama Asesor", "Institusi", "Bidang Ilmu"};
    return section >= 0 && section < 4 ? QVariant(QString::fromLatin1(titles[section]))
                                       : QVariant();
}

} // namespace bkd::assessors
