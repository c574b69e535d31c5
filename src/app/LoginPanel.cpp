/*
 * Runs the login group box: an editable list of account names, a password field and four buttons,
 * of which only some are visible at a time. showUsers shows "Login" when there is a name and
 * "Simpan" when there is none, and typing "admin" swaps in "Login Admin". login checks the
 * credentials through Accounts. It then uses the context's institution type and account name to
 * choose between loggedIn, institutionNeeded and a refusal. registerAccount creates the lecturer's
 * account and emits registered, and administratorLogin checks the code through Settings. Each
 * outcome is reported through Dialogs.
 */
#include "LoginPanel.h"

#include "dossier/Accounts.h"
#include "dossier/Context.h"
#include "dossier/Settings.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bkd::app {

LoginPanel::LoginPanel(dossier::Accounts& accounts, dossier::Context& context,
                       const dossier::Settings& settings, ui::Dialogs& dialogs, QWidget* parent)
    : QGroupBox(QStringLiteral("Login"), parent), m_accounts(accounts), m_ctx(context),
      m_settings(settings), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("loginPanel"));
    auto* grid = new QGridLayout(this);
    m_nameCaption = new QLabel(QStringLiteral("Nama"), this);
    m_passwordCaption = new QLabel(QStringLiteral("Password"), this);
    m_userList = new QComboBox(this);
    m_userList->setObjectName(QStringLiteral("userList"));
    m_userList->setEditable(true);
    m_userList->setInsertPolicy(QComboBox::NoInsert);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    ui::makePasswordField(m_password);
    m_loginButton = new QPushButton(QStringLiteral("Login"), this);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->setDefault(true);
    m_registerButton = new QPushButton(QStringLiteral("Simpan"), this);
    m_registerButton->setObjectName(QStringLiteral("registerButton"));
    m_adminButton = new QPushButton(QStringLiteral("Login Admin"), this);
    m_adminButton->setObjectName(QStringLiteral("adminLoginButton"));
    m_exitButton = new QPushButton(QStringLiteral("Keluar"), this);
    m_exitButton->setObjectName(QStringLiteral("exitButton"));
    // Shown from the start and removed only by hideNotFound once a package is opened.
    m_notFound = new QLabel(QStringLiteral("Database tidak ditemukan   "), this);
    m_notFound->setObjectName(QStringLiteral("notFoundNotice"));
    m_notFound->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_loginButton);
    buttons->addWidget(m_registerButton);
    buttons->addWidget(m_adminButton);
    buttons->addWidget(m_exitButton);
    grid->addWidget(m_nameCaption, 0, 0);
    grid->addWidget(m_userList, 0, 1);
    grid->addWidget(m_passwordCaption, 1, 0);
    grid->addWidget(m_password, 1, 1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->addWidget(m_notFound, 3, 0, 1, 2);
    m_registerHint = new QLabel(QStringLiteral("Belum ada akun dosen: isi Nama dan Password, lalu "
                                               "Simpan untuk membuat akun."),
                                this);
    m_registerHint->setObjectName(QStringLiteral("registerHint"));
    m_registerHint->setWordWrap(true);
    m_registerHint->hide();
    grid->addWidget(m_registerHint, 4, 0, 1, 2);
    // The action buttons start hidden; until showUsers or clear picks one, only "Keluar" is
    // visible.
    m_loginButton->hide();
    m_registerButton->hide();
    m_adminButton->hide();

    connect(m_loginButton, &QPushButton::clicked, this, &LoginPanel::login);
    connect(m_registerButton, &QPushButton::clicked, this, &LoginPanel::registerAccount);
    connect(m_adminButton, &QPushButton::clicked, this, &LoginPanel::administratorLogin);
    connect(m_exitButton, &QPushButton::clicked, this, &LoginPanel::exitRequested);
    // Enter in either field presses the panel's main button: "Login", "Simpan" of a dossier
    // without an account, or "Login Admin" once the name is "admin".
    auto pressLogin = [this] {
        // The admin button is checked first because reactToListText hides the other two when the
        // name is "admin".
        if (m_adminButton->isVisible())
            administratorLogin();
        else if (m_loginButton->isVisible())
            login();
        else if (m_registerButton->isVisible())
            registerAccount();
    };
    // A blank dossier says what "Simpan" does, for as long as it is shown.
    m_registerButton->installEventFilter(this);
    // Enter in the password field or in the name's line edit both lead to pressLogin.
    connect(m_password, &QLineEdit::returnPressed, this, pressLogin);
    connect(m_userList->lineEdit(), &QLineEdit::returnPressed, this, pressLogin);
    // editTextChanged is also emitted for setEditText, so showUsers and clear run reactToListText
    // too.
    connect(m_userList, &QComboBox::editTextChanged, this, &LoginPanel::reactToListText);
}

// ShowToParent and HideToParent follow the button's own setVisible calls, so the hint tracks
// "Simpan" even while the panel itself is hidden.
bool LoginPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_registerButton &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        m_registerHint->setVisible(event->type() == QEvent::ShowToParent);
    return QGroupBox::eventFilter(watched, event);
}

// The admin and exit buttons are not part of this set.
void LoginPanel::enableControls() {
    for (QWidget* w :
         {static_cast<QWidget*>(m_userList), static_cast<QWidget*>(m_password),
          static_cast<QWidget*>(m_loginButton), static_cast<QWidget*>(m_registerButton)})
        w->setEnabled(true);
}

void LoginPanel::hideNotFound() {
    m_notFound->hide();
}

// users.value(0) gives an empty string for an empty list. Example: no accounts gives empty text,
// so "Login" is hidden and "Simpan" shown; one account "ANI" gives "ANI" with "Login" shown.
void LoginPanel::showUsers(const QStringList& users) {
    m_userList->clear();
    m_userList->addItems(users);
    m_userList->setEditText(users.value(0));
    const bool empty = m_userList->currentText().isEmpty();
    m_loginButton->setVisible(!empty);
    m_registerButton->setVisible(empty);
    // The lecturer's name is there: what is typed next is the password. A blank dossier asks for
    // a name first.
    if (empty)
        m_userList->setFocus();
    else
        m_password->setFocus();
}

// Only the title and the password row change; the name list and the buttons stay as they were.
void LoginPanel::showUnreadable() {
    setTitle(QStringLiteral("Database error"));
    m_nameCaption->hide();
    m_passwordCaption->hide();
    m_password->hide();
}

// setEditText with empty text first runs reactToListText, which hides the admin button; "Login" is
// then shown whether or not the dossier has accounts.
void LoginPanel::clear() {
    m_userList->setEditText(QString());
    m_password->clear();
    m_adminButton->hide();
    m_registerButton->hide();
    m_exitButton->show();
    m_loginButton->show();
    m_userList->setFocus(); // the name is empty: it is typed first
}

void LoginPanel::reactToListText(const QString& text) {
    // Only the exact, case-sensitive text "admin" matches.
    if (text == QLatin1String("admin")) {
        m_adminButton->show();
        m_exitButton->show();
        m_loginButton->hide();
        m_registerButton->hide();
    } else {
        // Leaving "admin" does not bring back "Login" or "Simpan"; their visibility stays as
        // reactToListText left it.
        m_adminButton->hide();
        m_exitButton->show();
    }
}

void LoginPanel::registerAccount() {
    ui::busyUntilIdle(); // the password is hashed
    const QString name = m_userList->currentText();
    const QString password = m_password->text();
    const Result made = m_accounts.registerLecturer(name, password);
    // Incomplete is tested before the general failure so missing name or password gets its own
    // message.
    if (made.status() == Result::Status::Incomplete) {
        m_dialogs.info(this, QStringLiteral("Silahkan lengkapi data"));
        return;
    }
    if (!made) {
        m_dialogs.failure(this, QStringLiteral("Silahkan coba lagi"), made);
        return;
    }
    m_dialogs.info(this, QStringLiteral("Data login berhasil disimpan"));
    // The new lecturer is both the login and the account owner.
    m_ctx.setLogin(name, name);
    // MainWindow answers by starting its institution timer, which then checks for a stored
    // institution.
    emit registered();
}

void LoginPanel::login() {
    ui::busyUntilIdle(); // the password is checked against its hash
    const QString name = m_userList->currentText();
    const QString password = m_password->text();
    // Invalid means name or password did not match; any other failure is treated as a database
    // error.
    if (Result checked = m_accounts.checkLogin(name, password); !checked) {
        if (checked.status() == Result::Status::Invalid)
            m_dialogs.info(this, QStringLiteral("Login gagal, silahkan coba lagi"),
                           QStringLiteral("Information"));
        else
            m_dialogs.failure(this, QStringLiteral("Database error, silahkan coba lagi"), checked);
        return;
    }
    // The institution is already stored, so the login keeps the context's own account name, which
    // may differ from the name typed.
    if (!m_ctx.institutionType().isEmpty()) {
        m_ctx.setLogin(name, m_ctx.accountName());
        emit loggedIn();
        return;
    }
    // Without the institution the lecturer's own account is still known where the dossier has
    // its identity record. An assessor may not name the institution (the save would make the
    // assessor's account a second identity record) and has nothing to do before it is named:
    // the login panel stays, with "Keluar".
    const QString account = m_ctx.accountName().isEmpty() ? name : m_ctx.accountName();
    // Example: context account "ANI" and login "BUDI" is refused. An empty context account makes
    // account equal the typed name, so the login goes on.
    if (account != name) {
        m_dialogs.info(this, QStringLiteral("Data lembaga belum diisi. Hanya dosen pemilik data "
                                            "yang dapat mengisinya."));
        return;
    }
    m_ctx.setLogin(name, account);
    emit institutionNeeded();
}

// The code is read from the password field; the typed name is not checked here.
void LoginPanel::administratorLogin() {
    if (!m_settings.checkAdministratorCode(m_password->text())) {
        m_dialogs.info(this, QStringLiteral("Silahkan coba lagi"));
        return;
    }
    emit administratorAccepted();
}

} // namespace bkd::app
