#include "AppRoot.h"

#include "Dialogs.h"

namespace bkd::app {

AppRoot::AppRoot(Workspace workspace, Dialogs& dialogs, AppOptions options)
    : m_ws(std::move(workspace)), m_dialogs(dialogs), m_options(std::move(options)),
      m_settings(m_ws.settingsFile()), m_registerDb(m_ws.registerFile()), m_files(m_ws),
      m_accounts(m_dossier, m_settings), m_institution(m_dossier),
      m_maintenance(m_dossier, m_accounts, m_ws),
      m_main(MainWindowServices{m_ws, m_files, m_dossier, m_registerDb, m_context, m_accounts,
                                m_institution, m_maintenance, m_settings, m_dialogs, m_progress},
             m_options.timerDelayMs),
      m_settingsWindow(m_ws, m_context, m_accounts, m_maintenance, m_registerDb, m_dialogs,
                       m_progress),
      m_versionWindow(m_ws, m_context, m_maintenance, m_registerDb, m_dialogs, m_progress),
      m_identity(m_dossier, m_context), m_picker(m_ws, m_accounts),
      m_identityForm(m_identity, m_context, m_dialogs, m_picker),
      m_workloadItems(m_dossier, m_context),
      m_workloadEditor(m_workloadItems, m_context, m_dialogs) {
    QObject::connect(&m_main, &MainWindow::ended, [this] {
        for (QWidget* w :
             {static_cast<QWidget*>(&m_settingsWindow), static_cast<QWidget*>(&m_versionWindow),
              static_cast<QWidget*>(&m_assessorInput), static_cast<QWidget*>(&m_picker),
              static_cast<QWidget*>(&m_identityForm), static_cast<QWidget*>(&m_workloadEditor),
              static_cast<QWidget*>(&m_progress)})
            w->hide();
        if (m_options.quit)
            m_options.quit();
    });
    QObject::connect(&m_main, &MainWindow::settingsRequested, &m_settingsWindow,
                     &SettingsWindow::open);
    QObject::connect(&m_settingsWindow, &SettingsWindow::institutionChangeRequested, &m_main,
                     &MainWindow::loadInstitutionForChange);
    QObject::connect(&m_settingsWindow, &SettingsWindow::importDone, &m_main,
                     &MainWindow::exitWithoutPacking);
    QObject::connect(&m_main, &MainWindow::administratorRequested, &m_assessorInput,
                     [this] { m_assessorInput.show(); });
    QObject::connect(&m_assessorInput, &assessors::AssessorInputWindow::backRequested, &m_main,
                     &MainWindow::returnToLogin);
    QObject::connect(&m_assessorInput, &assessors::AssessorInputWindow::versionRequested,
                     &m_versionWindow, &VersionWindow::open);

    QObject::connect(&m_main, &MainWindow::identityRequested, &m_identityForm, [this] {
        m_identityForm.open();
        m_main.hide();
    });
    QObject::connect(&m_identityForm, &identity::IdentityForm::finished, &m_main,
                     [this] { m_main.show(); });

    QObject::connect(&m_main, &MainWindow::workloadRequested, &m_workloadEditor, [this] {
        m_workloadEditor.open();
        m_main.hide();
    });
    QObject::connect(&m_workloadEditor, &workload::WorkloadEditor::finished, &m_main,
                     [this] { m_main.show(); });

    // Windows that later parts of the program bring; until then the menu says so.
    auto notYet = [this] {
        m_dialogs.info(&m_main, QStringLiteral("Fitur ini belum tersedia pada versi ini"));
    };
    for (auto signal : {&MainWindow::obligationsRequested, &MainWindow::printRequested,
                        &MainWindow::conclusionsRequested})
        QObject::connect(&m_main, signal, &m_main, notYet);
}

AppRoot::~AppRoot() = default;

void AppRoot::start() {
    m_main.show();
    m_main.start();
    m_settings.load();
}

} // namespace bkd::app
