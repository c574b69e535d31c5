#include "AssessorRegister.h"

#include "store/Statement.h"

#include <string>
#include <unordered_set>

namespace bkd::assessors {

bool searchRegister(store::Database& db, const QString& keyword, QVector<Assessor>& result) {
    result.clear();
    // Equal rows are listed once, in register order. That is decided here on the stored values
    // rather than with DISTINCT, for which SQLite builds a temporary index of every hit: a third of
    // the time of a search that runs on every pause in typing.
    store::Statement st(db, "SELECT b, c, d, g FROM cek WHERE i IS NULL AND "
                            "(b LIKE :pattern OR c LIKE :pattern OR d LIKE :pattern)");
    st.bind("pattern", QLatin1Char('%') + keyword + QLatin1Char('%'));
    std::unordered_set<std::string> seen;
    std::string key;
    while (st.next()) {
        key.clear();
        for (int i = 0; i < 4; ++i) {
            key += char(st.typeAt(i)); // before rawAt, which may convert a number
            const QByteArrayView value = st.rawAt(i);
            const qsizetype size = value.size();
            key.append(reinterpret_cast<const char*>(&size), sizeof size);
            key.append(value.data(), size_t(size));
        }
        if (!seen.insert(key).second)
            continue;
        result.append({st.textAt(0), st.textAt(1), st.textAt(2), st.textAt(3)});
    }
    if (!st.ok()) {
        result.clear();
        return false;
    }
    return true;
}

void AssessorModel::setAssessors(QVector<Assessor> assessors) {
    beginResetModel();
    m_rows = std::move(assessors);
    endResetModel();
}

int AssessorModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AssessorModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant AssessorModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    const Assessor& a = m_rows[index.row()];
    switch (index.column()) {
    case 0:
        return index.row() + 1;
    case 1:
        return a.name;
    case 2:
        return a.institution;
    default:
        return a.field;
    }
}

QVariant AssessorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const char* titles[4] = {"No.", "Nama Asesor", "Institusi", "Bidang Ilmu"};
    return section >= 0 && section < 4 ? QVariant(QString::fromLatin1(titles[section]))
                                       : QVariant();
}

} // namespace bkd::assessors
