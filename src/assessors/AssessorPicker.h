#pragma once

#include "AssessorSearch.h"

#include <QWidget>

class QLabel;
class QPushButton;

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
    void search() { m_search->search(); }
    const AssessorModel& model() const { return m_search->model(); }

signals:
    void chosen(int slot, const QString& name, const QString& number);
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void choose(int slot);

    dossier::Accounts& m_accounts;
    ui::Dialogs& m_dialogs;
    QLabel* m_title;
    AssessorSearch* m_search;
    QPushButton* m_choose[2];
};

} // namespace bkd::assessors
