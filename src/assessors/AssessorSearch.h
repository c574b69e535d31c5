#pragma once

#include "AssessorRegister.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QLineEdit;
class QTableView;

namespace bkd::store {
class Database;
}

namespace bkd::assessors {

// The keyword box, "Cari" and the grid of found assessors, shared by the picker and the list
// window. A pause in typing searches too. The register it searches is asked for at each search.
class AssessorSearch : public QWidget {
    Q_OBJECT
public:
    explicit AssessorSearch(std::function<store::Database&()> registerDatabase,
                            QWidget* parent = nullptr);

    // An empty keyword and grid, ready for typing.
    void reset();
    void search();
    const AssessorModel& model() const { return m_model; }
    // The assessor of the grid's current row; empty when there is none.
    Assessor current() const;

signals:
    // A row of the grid double-clicked, or Enter pressed on it.
    void rowActivated();

private:
    std::function<store::Database&()> m_database;
    AssessorModel m_model;
    QTimer m_typingPause;
    QLineEdit* m_keyword;
    QTableView* m_grid;
};

} // namespace bkd::assessors
