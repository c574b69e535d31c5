#pragma once

#include "dossier/Institution.h"

#include <QMap>
#include <QTimer>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bkd::dossier {
class Accounts;
class Context;
class InstitutionService;
class Session;
class Settings;
} // namespace bkd::dossier
namespace bkd::ui {
class Dialogs;
class DossierSaver;
} // namespace bkd::ui

namespace bkd::app {

struct MainWindowServices {
    dossier::Session& session;
    dossier::Context& context;
    dossier::Accounts& accounts;
    dossier::InstitutionService& institution;
    const dossier::Settings& settings;
    ui::Dialogs& dialogs;
    ui::DossierSaver& saver;
};

// The hub: login panel, institution panel and main menu, one layout at a time.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    enum class Layout { Login, Institution, Menu };

    MainWindow(const MainWindowServices& services, int timerDelayMs = 1000,
               QWidget* parent = nullptr);

    // Runs the start-up: carried files, the package, the user-list timer.
    void start();

    Layout currentLayout() const { return m_layout; }
    void showLoginLayout();
    void showInstitutionLayout();
    void showMenuLayout();

    // Back from the administrator's window: an empty login panel.
    void returnToLogin();
    // From the settings window: the institution panel filled with the stored identity.
    void loadInstitutionForChange();

    void exitWithPacking();
    void exitWithoutPacking();
    bool hasEnded() const { return m_ended; }

    QTimer& userListTimer() { return m_userListTimer; }
    QTimer& institutionCheckTimer() { return m_institutionTimer; }

signals:
    void identityRequested();
    void workloadRequested(const QString& kind);
    void obligationsRequested();
    void printRequested();
    void conclusionsRequested();
    void settingsRequested();
    void administratorRequested();
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildMenu();
    void buildLogin();
    void buildInstitution();
    void setLayoutSize(int w, int h);
    void enableLoginControls();

    void fillUserList();
    void registerAccount();
    void checkInstitution();
    void login();
    void completeLogin();
    void administratorLogin();
    void reactToListText(const QString& text);
    void insertLogo();
    void saveInstitution();
    void chooseInstitutionType(int index);
    void applyInstitution(const dossier::InstitutionData& data);
    void refreshContextDisplay();
    void refreshVersionLine();
    void menuEntry(int number);
    bool requireIdentity(const QString& caption);
    void endProgram();

    MainWindowServices m_s;
    Layout m_layout = Layout::Login;
    bool m_ended = false;
    QTimer m_userListTimer;
    QTimer m_institutionTimer;

    // header
    QWidget* m_header = nullptr;
    QLabel* m_logo = nullptr;
    QLabel* m_institutionName = nullptr;
    QLabel* m_versionLine = nullptr;
    // menu
    QGroupBox* m_menuPanel = nullptr;
    QMap<int, QPushButton*> m_menuButtons;
    QLabel* m_contextName = nullptr;
    QLabel* m_contextYear = nullptr;
    QLabel* m_contextSemester = nullptr;
    // login
    QGroupBox* m_loginPanel = nullptr;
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
    // institution
    QGroupBox* m_institutionPanel = nullptr;
    QComboBox* m_type = nullptr;
    int m_selectedType = 0;
    std::array<QLineEdit*, 6> m_fields{};
    std::array<QLabel*, 5> m_rowCaptions{};
    std::array<QString, 5> m_roles;
    QLabel* m_logoPreview = nullptr;
    QString m_logoName;
    QByteArray m_logoBytes;
};

} // namespace bkd::app
