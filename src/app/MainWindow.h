#pragma once

#include "MenuPanel.h"
#include "store/Result.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace bkd::dossier {
class Accounts;
class Context;
class InstitutionService;
class Session;
class Settings;
} // namespace bkd::dossier
namespace bkd::ui {
class Dialogs;
class DossierPacker;
} // namespace bkd::ui

namespace bkd::app {

class InstitutionPanel;
class LoginPanel;

struct MainWindowServices {
    dossier::Session& session;
    dossier::Context& context;
    dossier::Accounts& accounts;
    dossier::InstitutionService& institution;
    const dossier::Settings& settings;
    ui::Dialogs& dialogs;
    ui::DossierPacker& packer;
};

// The frame of the program: the header and one of its three panels at a time (login,
// institution, menu); the start-up and the exit.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    enum class Layout { Login, Institution, Menu };

    MainWindow(const MainWindowServices& services, int timerDelayMs = 1000,
               QWidget* parent = nullptr);

    // Runs the start-up: carried files, the package (`asked` first, when it is given and exists),
    // the user-list timer. When no package was taken, packageNeeded() offers the choice, and
    // openChosenPackage() goes on with the one chosen. True when a package was opened.
    bool start(const QString& asked = {});
    // Makes the chosen package the dossier and opens it as the start-up does; true when opened.
    bool openChosenPackage(const QString& package);

    Layout currentLayout() const { return m_layout; }
    void showLoginLayout();
    void showInstitutionLayout();
    void showMenuLayout();

    // The menu's entries, in their order: what each opens and who may open it.
    void setMenu(QList<MenuItem> items);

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
    void administratorRequested();
    void ended();
    // No package was taken at start: these were found (none, or several in one folder).
    void packageNeeded(const QStringList& found, const QString& missing);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildHeader();
    bool openPackage(const ResultOf<QString>& rescued);
    void setLayoutSize(int w, int h);
    void fillUserList();
    void checkInstitution();
    void completeLogin();
    void showInstitutionSaved();
    void refreshVersionLine();
    // Opens the entry once its checks pass.
    void choose(int number);
    bool requireIdentity(const QString& caption);
    void endProgram();

    MainWindowServices m_services;
    Layout m_layout = Layout::Login;
    bool m_ended = false;
    QTimer m_userListTimer;
    QTimer m_institutionTimer;

    QWidget* m_header = nullptr;
    QLabel* m_logo = nullptr;
    QLabel* m_institutionName = nullptr;
    QLabel* m_versionLine = nullptr;
    LoginPanel* m_login = nullptr;
    InstitutionPanel* m_institution = nullptr;
    MenuPanel* m_menu = nullptr;
    QList<MenuItem> m_items;
};

} // namespace bkd::app
