#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bkd::store {
class Database;
}

namespace bkd::app {

class Accounts;
class Context;
class Dialogs;
class Maintenance;
class ProgressWindow;
class Workspace;

// "Setting Data": clear, import, export, password, institution.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    SettingsWindow(const Workspace& workspace, Context& context, Accounts& accounts,
                   Maintenance& maintenance, store::Database& registerDb, Dialogs& dialogs,
                   ProgressWindow& progress, QWidget* parent = nullptr);

    // Opened from the menu: the user's name, empty password fields.
    void open();

signals:
    void institutionChangeRequested();
    void importDone();

private:
    void clearDossier();
    void importPackage();
    void exportPackage();
    void changePassword();
    void changeInstitution();
    bool refuseAssessor();

    const Workspace& m_ws;
    Context& m_ctx;
    Accounts& m_accounts;
    Maintenance& m_maintenance;
    store::Database& m_registerDb;
    Dialogs& m_dialogs;
    ProgressWindow& m_progress;
    QLabel* m_userCaption;
    QLineEdit* m_oldPassword;
    QLineEdit* m_newPassword;
};

} // namespace bkd::app
