#pragma once

#include "Accounts.h"
#include "Context.h"
#include "DossierFiles.h"
#include "Institution.h"
#include "MainWindow.h"
#include "Maintenance.h"
#include "ProgressWindow.h"
#include "Settings.h"
#include "SettingsWindow.h"
#include "VersionWindow.h"
#include "Workspace.h"
#include "assessors/AssessorInputWindow.h"
#include "assessors/AssessorPicker.h"
#include "identity/IdentityForm.h"
#include "identity/IdentityService.h"
#include "store/Database.h"
#include "workload/WorkloadEditor.h"
#include "workload/WorkloadItems.h"

#include <functional>

namespace bkd::app {

class Dialogs;

struct AppOptions {
    int timerDelayMs = 1000;    // the user-list and institution-check timers
    std::function<void()> quit; // called once the program has ended
};

// Builds every service and every window once, wires them, and starts the program.
class AppRoot {
public:
    AppRoot(Workspace workspace, Dialogs& dialogs, AppOptions options = {});
    ~AppRoot();

    void start();

    const Workspace& workspace() const { return m_ws; }
    Context& context() { return m_context; }
    store::Database& dossier() { return m_dossier; }
    store::Database& registerDb() { return m_registerDb; }
    MainWindow& mainWindow() { return m_main; }
    SettingsWindow& settingsWindow() { return m_settingsWindow; }
    VersionWindow& versionWindow() { return m_versionWindow; }
    ProgressWindow& progressWindow() { return m_progress; }
    assessors::AssessorInputWindow& assessorInputWindow() { return m_assessorInput; }
    assessors::AssessorPicker& assessorPicker() { return m_picker; }
    identity::IdentityForm& identityForm() { return m_identityForm; }
    workload::WorkloadEditor& workloadEditor() { return m_workloadEditor; }
    bool hasEnded() const { return m_main.hasEnded(); }

private:
    Workspace m_ws;
    Dialogs& m_dialogs;
    AppOptions m_options;
    Settings m_settings;
    store::Database m_dossier;
    store::Database m_registerDb;
    Context m_context;
    DossierFiles m_files;
    Accounts m_accounts;
    InstitutionService m_institution;
    Maintenance m_maintenance;
    ProgressWindow m_progress;
    MainWindow m_main;
    SettingsWindow m_settingsWindow;
    VersionWindow m_versionWindow;
    assessors::AssessorInputWindow m_assessorInput;
    identity::IdentityService m_identity;
    assessors::AssessorPicker m_picker;
    identity::IdentityForm m_identityForm;
    workload::WorkloadItems m_workloadItems;
    workload::WorkloadEditor m_workloadEditor;
};

} // namespace bkd::app
