#pragma once

#include "AssessorRegister.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace bkd::store {
class Database;
}
namespace bkd::dossier {
class Accounts;
}
namespace bkd::ui {
class Dialogs;
}

namespace bkd::assessors {

// "IDENTITAS ASESOR": searches the dossier's register and returns the chosen assessor for slot 1
// or 2, on the dossier's connection.
class AssessorPicker : public QWidget {
    Q_OBJECT
public:
    AssessorPicker(store::Database& dossier, dossier::Accounts& accounts, ui::Dialogs& dialogs,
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

    store::Database& m_db;
    dossier::Accounts& m_accounts;
    ui::Dialogs& m_dialogs;
    AssessorModel m_model;
    QTimer m_typingPause;
    QLabel* m_title;
    QLineEdit* m_keyword;
    QTableView* m_grid;
    QPushButton* m_choose[2];
};

} // namespace bkd::assessors
