#pragma once

#include <QGroupBox>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bkd::dossier {
class Accounts;
class Context;
class Settings;
} // namespace bkd::dossier
namespace bkd::ui {
class Dialogs;
}

namespace bkd::app {

// "Login": the accounts of the dossier, the lecturer's registration while there is none, and the
// administrator's code.
class LoginPanel : public QGroupBox {
    Q_OBJECT
public:
    LoginPanel(dossier::Accounts& accounts, dossier::Context& context,
               const dossier::Settings& settings, ui::Dialogs& dialogs, QWidget* parent = nullptr);

    // The account names of the dossier: "Login" with the first one, "Simpan" when there is none.
    void showUsers(const QStringList& users);
    // The dossier could not be read: no login at all.
    void showUnreadable();
    // A package was found: no "Database tidak ditemukan".
    void hideNotFound();
    void enableControls();
    // Back from the administrator's window: empty fields, "Login" and "Keluar".
    void clear();

signals:
    // The user logged in; the context knows who. Either the institution is saved already or it
    // is still to be entered.
    void loggedIn();
    void institutionNeeded();
    // The lecturer's account was made.
    void registered();
    void administratorAccepted();
    void exitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void login();
    void registerAccount();
    void administratorLogin();
    void reactToListText(const QString& text);

    dossier::Accounts& m_accounts;
    dossier::Context& m_ctx;
    const dossier::Settings& m_settings;
    ui::Dialogs& m_dialogs;
    QComboBox* m_userList = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_nameCaption = nullptr;
    QLabel* m_passwordCaption = nullptr;
    QPushButton* m_loginButton = nullptr;
    QPushButton* m_registerButton = nullptr;
    QPushButton* m_adminButton = nullptr;
    QPushButton* m_exitButton = nullptr;
    QLabel* m_notFound = nullptr;
    QLabel* m_registerHint = nullptr; // what "Simpan" does, while there is no account
};

} // namespace bkd::app
