#pragma once

#include "ConclusionChooser.h"
#include "MainWindow.h"
#include "PackageChooser.h"
#include "SettingsWindow.h"
#include "VersionWindow.h"
#include "assessors/AssessorInputWindow.h"
#include "assessors/AssessorPicker.h"
#include "completeness/CompletenessWindow.h"
#include "dossier/Accounts.h"
#include "dossier/Context.h"
#include "dossier/Institution.h"
#include "dossier/Maintenance.h"
#include "dossier/Session.h"
#include "dossier/Settings.h"
#include "evaluation/ConclusionForm.h"
#include "evaluation/WorkloadConclusion.h"
#include "identity/IdentityForm.h"
#include "identity/IdentityService.h"
#include "obligations/ObligationConclusionForm.h"
#include "obligations/ObligationRegister.h"
#include "obligations/ObligationWindow.h"
#include "reports/PrintForm.h"
#include "reports/PrintService.h"
#include "reports/ReportPreview.h"
#include "ui/DossierPacker.h"
#include "ui/ProgressWindow.h"
#include "workload/WorkloadEditor.h"
#include "workload/WorkloadItems.h"

#include <QHash>
#include <QList>
#include <functional>

namespace bkd::ui {
class Dialogs;
}

namespace bkd::app {

struct AppOptions {
    int timerDelayMs = 1000;    // the user-list and institution-check timers
    int saveDelayMs = 500;      // the conclusion form's delayed save
    std::function<void()> quit; // called once the program has ended
    QString package; // the package the program was started with (one opened from Explorer)
};

// Builds every service and every window once, wires them, and starts the program.
class AppRoot {
public:
    AppRoot(dossier::Workspace workspace, ui::Dialogs& dialogs, AppOptions options = {});
    ~AppRoot();

    void start();

    // Every window of the program, the main window first.
    const QList<QWidget*>& windows() const { return m_windows; }

    const dossier::Workspace& workspace() const { return m_session.workspace(); }
    dossier::Session& session() { return m_session; }
    dossier::Context& context() { return m_context; }
    MainWindow& mainWindow() { return m_main; }
    // True once the program has ended, or when it never started because another one runs.
    bool hasEnded() const { return m_refused || m_main.hasEnded(); }

private:
    // The main menu: each entry's number, caption, who may open it and what it opens.
    QList<MenuItem> menuItems();
    // The completeness line of the print form, its list, and where each entry is mended.
    void wireCompleteness();
    // Opens the window where a gap is mended in place of the print form and the list.
    void mend(const completeness::Gap& gap);
    // Says that the settings could not be written (they hold for this run).
    void warnUnsavedSettings(const Result& saved);

    dossier::Session m_session;
    ui::Dialogs& m_dialogs;
    AppOptions m_options;
    bool m_refused = false;
    dossier::Settings m_settings;
    dossier::Context m_context;
    dossier::Accounts m_accounts;
    dossier::InstitutionService m_institution;
    dossier::Maintenance m_maintenance;
    identity::IdentityService m_identity;
    workload::WorkloadItems m_workloadItems;
    reports::PrintService m_printService;
    evaluation::ConclusionService m_conclusions;
    obligations::ObligationRegister m_obligationRegister;
    obligations::ObligationConclusions m_obligationConclusions;

    ui::ProgressWindow m_progress;
    ui::DossierPacker m_packer;
    MainWindow m_main;
    PackageChooser m_packageChooser;
    SettingsWindow m_settingsWindow;
    VersionWindow m_versionWindow;
    assessors::AssessorInputWindow m_assessorInput;
    assessors::AssessorPicker m_picker;
    identity::IdentityForm m_identityForm;
    workload::WorkloadEditor m_workloadEditor;
    reports::ReportPreview m_preview;
    reports::PrintForm m_printForm;
    app::ConclusionChooser m_chooser;
    evaluation::ConclusionForm m_conclusionForm;
    assessors::AssessorListWindow m_assessorList;
    obligations::ObligationWindow m_obligations;
    obligations::ObligationConclusionForm m_obligationConclusion;
    completeness::CompletenessWindow m_completeness;
    QList<QWidget*> m_windows;
    // Where a window of the menu returns when it was opened to mend what the list of gaps named:
    // the print form and the list, read again. Empty: the menu.
    std::function<void()> m_comeBack;
    QStringList m_offered; // the packages the chooser offered at start
    QString m_missing;     // and the package opened last, when it was gone
};

} // namespace bkd::app
