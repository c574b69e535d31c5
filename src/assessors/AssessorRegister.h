#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

namespace bkd::store {
class Database;
}

namespace bkd::assessors {

struct Assessor {
    QString name;        // b
    QString institution; // c
    QString field;       // d
    QString number;      // g
};

// Searches the register table `cek`: assessors whose name, institution or field contains the
// keyword ("%" and "_" keep their LIKE meaning); equal rows once; never the version row.
bool searchRegister(store::Database& db, const QString& keyword, QVector<Assessor>& result);

// The grid of the picker and the list window: "No.", "Nama Asesor", "Institusi", "Bidang Ilmu".
class AssessorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setAssessors(QVector<Assessor> assessors);
    const QVector<Assessor>& assessors() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QVector<Assessor> m_rows;
};

} // namespace bkd::assessors
