#pragma once

#include "VersionsWindow.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bkd::dossier {
class Accounts;
class Context;
class Maintenance;
class Session;
} // namespace bkd::dossier
namespace bkd::ui {
class Dialogs;
class DossierPacker;
} // namespace bkd::ui

namespace bkd::app {

// "Setting Data": clear, import, export, password, institution.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    SettingsWindow(dossier::Session& session, dossier::Context& context,
                   dossier::Accounts& accounts, dossier::Maintenance& maintenance,
                   ui::Dialogs& dialogs, ui::DossierPacker& packer, QWidget* parent = nullptr);

    // Opened from the menu: the user's name, empty password fields.
    void open();

    VersionsWindow& versionsWindow() { return m_versions; }

signals:
    void institutionChangeRequested();
    void importDone();
    // A version was put back and opened: the program starts over at the login.
    void restored();

private:
    void clearDossier();
    void importPackage();
    void exportPackage();
    void changePassword();
    void changeInstitution();
    void restoreVersion(const QString& version);
    bool refuseAssessor();

    dossier::Session& m_session;
    dossier::Context& m_ctx;
    dossier::Accounts& m_accounts;
    dossier::Maintenance& m_maintenance;
    ui::Dialogs& m_dialogs;
    ui::DossierPacker& m_packer;
    QLabel* m_userCaption;
    QLineEdit* m_oldPassword;
    QLineEdit* m_newPassword;
    VersionsWindow m_versions;
};

} // namespace bkd::app
