#pragma once

#include "AssessorRegister.h"
#include "store/Database.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace bkd::app {
class Accounts;
class Workspace;
} // namespace bkd::app

namespace bkd::assessors {

// "IDENTITAS ASESOR": searches the dossier's register and returns the chosen assessor for slot 1
// or 2. It has a connection of its own to the working database.
class AssessorPicker : public QWidget {
    Q_OBJECT
public:
    AssessorPicker(const app::Workspace& workspace, app::Accounts& accounts,
                   QWidget* parent = nullptr);

    // Shows the picker for a slot: its title, an empty keyword, that slot's choose button.
    void openFor(int slot);
    void search();
    const AssessorModel& model() const { return m_model; }

signals:
    void chosen(int slot, const QString& name, const QString& number);
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void choose(int slot);

    const app::Workspace& m_ws;
    app::Accounts& m_accounts;
    store::Database m_db;
    AssessorModel m_model;
    QTimer m_typingPause;
    QLabel* m_title;
    QLineEdit* m_keyword;
    QTableView* m_grid;
    QPushButton* m_choose[2];
};

} // namespace bkd::assessors
