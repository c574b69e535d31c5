#include "AssessorRegister.h"

#include "store/Statement.h"

namespace bkd::assessors {

bool searchRegister(store::Database& db, const QString& keyword, QVector<Assessor>& result) {
    result.clear();
    store::Statement st(db, "SELECT DISTINCT i, b, c, d, g FROM cek WHERE i IS NULL AND "
                            "(b LIKE :pattern OR c LIKE :pattern OR d LIKE :pattern)");
    st.bind("pattern", QLatin1Char('%') + keyword + QLatin1Char('%'));
    while (st.next())
        result.append({st.textAt(1), st.textAt(2), st.textAt(3), st.textAt(4)});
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
