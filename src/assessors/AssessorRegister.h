#pragma once

#include "store/Result.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>
#include <initializer_list>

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

// What a search found, kept as stored (UTF-8, or the old code page) and decoded only when a row is
// shown or chosen: a short keyword matches thousands of assessors, of which the grid shows a
// screenful, and decoding them all took nearly as long as the query itself.
class AssessorList {
public:
    enum Column { Name, Institution, Field, Number };

    AssessorList() = default;
    AssessorList(std::initializer_list<Assessor> rows);

    int size() const { return int(m_starts.size()); }
    bool isEmpty() const { return m_starts.isEmpty(); }
    QString value(int row, Column column) const;
    Assessor at(int row) const;

    // A stored value: its SQLite type and its bytes.
    struct Stored {
        int type;
        QByteArrayView bytes;
    };
    void append(const std::array<Stored, 4>& values);
    void removeLast();
    // Two rows are equal, as SQL's DISTINCT sees them, when these bytes are.
    QByteArrayView rowBytes(int row) const;

private:
    QByteArray m_bytes;
    QVector<qsizetype> m_starts;
};

// Searches the register table `cek`: assessors whose name, institution or field contains the
// keyword ("%" and "_" keep their LIKE meaning); equal rows once, in register order; never the
// version row.
Result searchRegister(store::Database& db, const QString& keyword, AssessorList& result);

// The register's version text: `h` of the first version row (the row whose `i` is set); empty
// when there is none.
ResultOf<QString> registerVersion(store::Database& db);
// Writes the version text into every version row.
Result setRegisterVersion(store::Database& db, const QString& text);

// The grid of the picker and the list window: "No.", "Nama Asesor", "Institusi", "Bidang Ilmu".
class AssessorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setAssessors(AssessorList assessors);
    const AssessorList& assessors() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    AssessorList m_rows;
};

} // namespace bkd::assessors
