#include "AppRoot.h"

#include "ui/StartupTiming.h"

#include "dossier/Scratch.h"
#include "workload/Catalogues.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

#include <QFileInfo>

namespace bkd::app {

AppRoot::AppRoot(dossier::Workspace workspace, ui::Dialogs& dialogs, AppOptions options)
    : m_session(std::move(workspace)), m_dialogs(dialogs), m_options(std::move(options)),
      m_settings(m_session.workspace().settingsFile()),
      m_accounts(m_session.database(), m_settings), m_institution(m_session.database()),
      m_maintenance(m_session.database(), m_accounts), m_identity(m_session.database(), m_context),
      m_workloadItems(m_session.database()),
      m_printService(m_session.database(), m_session.workspace(),
                     obligations::printedSources(m_session.database())),
      m_conclusions(m_session.database()), m_obligationRegister(m_session.database()),
      m_obligationConclusions(m_session.database()), m_packer(m_session, m_progress, m_dialogs),
      m_main(MainWindowServices{m_session, m_context, m_accounts, m_institution, m_settings,
                                m_dialogs, m_packer},
             m_options.timerDelayMs),
      m_packageChooser(m_dialogs, m_session.workspace().dossiersDir()),
      m_settingsWindow(m_session, m_context, m_accounts, m_maintenance, m_dialogs, m_packer),
      m_versionWindow(m_session, m_dialogs, m_packer), m_assessorInput(m_session, m_dialogs),
      m_picker(m_session.database(), m_accounts, m_dialogs),
      m_identityForm(m_identity, m_context, m_dialogs, m_picker),
      m_workloadEditor(m_workloadItems, m_dialogs), m_preview(m_dialogs),
      m_printForm(m_printService, m_context, m_dialogs, m_preview),
      m_chooser(m_context, m_printService, m_dialogs),
      m_conclusionForm(m_conclusions, m_printService, m_preview, m_context, m_dialogs,
                       m_options.saveDelayMs),
      m_assessorList(m_session),
      m_obligations(m_obligationRegister, m_context, m_printService, m_dialogs),
      m_obligationConclusion(m_obligationConclusions, m_printService, m_preview, m_context,
                             m_dialogs, m_options.saveDelayMs),
      m_completeness(m_session.database(), m_context, m_dialogs) {
    // Enter presses the focused button everywhere, as on Windows.
    ui::pressFocusedButtonsOnEnter(&m_main);
    // The windows that no menu entry opens; those of the table below join them there.
    m_windows = {&m_main,          &m_packageChooser, &m_settingsWindow, &m_versionWindow,
                 &m_assessorInput,
                 &m_progress,      &m_picker,         &m_preview,       &m_conclusionForm,
                 &m_assessorList,  &m_obligationConclusion, &m_completeness,
                 &m_settingsWindow.versionsWindow()};

    QObject::connect(&m_main, &MainWindow::ended, [this] {
        for (QWidget* w : m_windows)
            if (w != &m_main)
                w->hide();
        if (m_options.quit)
            m_options.quit();
    });
    // No package at start: the user makes, opens or picks one; the one that opens is remembered
    // for the next start, one that does not is offered again.
    QObject::connect(&m_main, &MainWindow::packageNeeded, &m_packageChooser,
                     [this](const QStringList& found, const QString& missing) {
                         m_offered = found;
                         m_missing = missing;
                         m_packageChooser.offer(found, missing);
                     });
    QObject::connect(&m_packageChooser, &PackageChooser::chosen, &m_main,
                     [this](const QString& package) {
                         if (m_main.openChosenPackage(package))
                             warnUnsavedSettings(m_settings.rememberPackage(package));
                         else
                             m_packageChooser.offer(m_offered, m_missing);
                     });
    QObject::connect(&m_packageChooser, &PackageChooser::exitRequested, &m_main,
                     &MainWindow::exitWithoutPacking);
    QObject::connect(&m_settingsWindow, &SettingsWindow::restored, &m_main,
                     &MainWindow::returnToLogin);
    QObject::connect(&m_settingsWindow, &SettingsWindow::institutionChangeRequested, &m_main,
                     &MainWindow::loadInstitutionForChange);
    QObject::connect(&m_settingsWindow, &SettingsWindow::importDone, &m_main,
                     &MainWindow::exitWithoutPacking);
    QObject::connect(&m_main, &MainWindow::administratorRequested, &m_assessorInput,
                     [this] { m_assessorInput.open(); });
    QObject::connect(&m_assessorInput, &assessors::AssessorInputWindow::listRequested,
                     &m_assessorList, [this] {
                         m_assessorList.open();
                         m_assessorInput.hide();
                     });
    QObject::connect(&m_assessorList, &assessors::AssessorListWindow::closed, &m_assessorInput,
                     [this] { m_assessorInput.show(); });
    QObject::connect(&m_assessorInput, &assessors::AssessorInputWindow::backRequested, &m_main,
                     &MainWindow::returnToLogin);
    QObject::connect(&m_assessorInput, &assessors::AssessorInputWindow::versionRequested,
                     &m_versionWindow, &VersionWindow::open);

    const QList<MenuItem> menu = menuItems();
    for (const MenuItem& item : menu)
        if (item.window && !m_windows.contains(item.window))
            m_windows.append(item.window);
    m_main.setMenu(menu);
    wireCompleteness();
    // Every window fits the screen and opens centred on the one it came from (the progress
    // places itself); a window of the menu brings the menu back when it is finished.
    auto* placer = new ui::WindowPlacer(&m_main);
    for (QWidget* window : m_windows) {
        if (window != &m_main && window != &m_progress)
            placer->watch(window);
        if (auto* menuWindow = qobject_cast<ui::MenuWindow*>(window))
            QObject::connect(menuWindow, &ui::MenuWindow::finished, &m_main, [this] {
                if (const auto comeBack = std::exchange(m_comeBack, {}))
                    comeBack();
                else
                    m_main.show();
            });
    }

    // The windows that one of them opens in its place.
    QObject::connect(&m_chooser, &app::ConclusionChooser::workloadConclusionRequested,
                     &m_conclusionForm, [this] {
                         m_conclusionForm.open();
                         // The record of the year and semester exists before the delayed save.
                         (void)m_conclusions.ensureRecord(m_context.academicYear(),
                                                          m_context.semester());
                     });
    QObject::connect(&m_chooser, &app::ConclusionChooser::obligationConclusionRequested,
                     &m_obligations, [this] {
                         m_chooser.hide();
                         m_obligations.open(obligations::ObligationWindow::Mode::Conclusion);
                     });
    QObject::connect(&m_obligations, &obligations::ObligationWindow::conclusionRequested,
                     &m_obligationConclusion, [this](const obligations::Period& period) {
                         m_obligationConclusion.open(period);
                         m_obligations.hide();
                         // The period's record exists before the delayed save.
                         (void)m_obligationConclusions.ensureRecord(period, m_context.lecturerId());
                     });
    QObject::connect(&m_obligationConclusion, &obligations::ObligationConclusionForm::backRequested,
                     &m_obligations, [this] { m_obligations.show(); });
}

AppRoot::~AppRoot() = default;

void AppRoot::start() {
    // One program per working directory: a second one would unpack over the first one's work.
    Result claimed = m_session.claimWorkspace();
    if (claimed.status() == Result::Status::HeldElsewhere &&
        m_dialogs.ask(nullptr, QStringLiteral("Konfirmasi"),
                      QStringLiteral("%1.\n\nJika program BKD di komputer itu sudah tidak "
                                     "berjalan, folder kerja dapat diambil alih. Lanjutkan?")
                          .arg(claimed.error()),
                      ui::Dialogs::Icon::Question))
        claimed = m_session.claimWorkspace(true);
    if (claimed.status() == Result::Status::InUse ||
        claimed.status() == Result::Status::HeldElsewhere) {
        m_dialogs.message(nullptr, QStringLiteral("Informasi"),
                          QStringLiteral("Program BKD sudah berjalan"),
                          ui::Dialogs::Icon::Information, claimed.error());
        m_refused = true;
        return;
    }
    // What killed commands or runs left behind: scratch copies in the temporary folder and
    // unpacking or import folders in the working directory, which is this program's now.
    ui::startupMark("run lock");
    dossier::ScratchFolder::removeStale();
    m_session.removeLeftovers();
    ui::startupMark("leftovers swept");
    // The package chosen last is among the settings. Unwritten, they hold for this run.
    warnUnsavedSettings(m_settings.load());
    ui::startupMark("settings");
    m_main.show();
    const bool opened = m_main.start(m_options.package);
    // A package opened from Explorer is the one the next start opens, as one chosen is.
    if (opened && !m_options.package.isEmpty() &&
        m_session.packagePath() == QFileInfo(m_options.package).absoluteFilePath())
        warnUnsavedSettings(m_settings.rememberPackage(m_session.packagePath()));
    ui::startupMark("start-up done");
}

QList<MenuItem> AppRoot::menuItems() {
    // The main menu: each entry's number, caption, who may open it and what it opens. A window of
    // the menu shows in place of the main window, which comes back when the window is finished;
    // the settings show beside it.
    const auto openField = [this](const QString& kind) {
        m_workloadEditor.open(
            {kind, m_context.academicYear(), m_context.semester(), m_context.lecturerId()});
    };
    const QString information = QStringLiteral("Information");
    const QString informasi = QStringLiteral("Informasi");
    // clang-format off
    return {
        {1, QStringLiteral("IDENTITAS"), false, false, {}, &m_identityForm,
         [this] { m_identityForm.open(); }},
        {2, QStringLiteral("KINERJA BIDANG PENDIDIKAN"), false, false, information,
         &m_workloadEditor, [=] { openField(workload::kEducation); }},
        {3, QStringLiteral("KINERJA BIDANG PENELITIAN"), false, false, information,
         &m_workloadEditor, [=] { openField(workload::kResearch); }},
        {4, QStringLiteral("KINERJA BIDANG PENGABDIAN MASYARAKAT"), false, false, informasi,
         &m_workloadEditor, [=] { openField(workload::kCommunityService); }},
        {6, QStringLiteral("KINERJA PENUNJANG LAINNYA"), false, false, information,
         &m_workloadEditor, [=] { openField(workload::kSupporting); }},
        {7, QStringLiteral("KEWAJIBAN KHUSUS"), false, true, informasi, &m_obligations,
         [this] { m_obligations.open(obligations::ObligationWindow::Mode::Entry); }},
        {8, QStringLiteral("CETAK RENCANA DAN LAPORAN BKD"), true, false, informasi, &m_printForm,
         [this] { m_printForm.open(); }},
        {9, QStringLiteral("KESIMPULAN DAN CETAK LAPORAN WAJIB KHUSUS"), true, false, information,
         &m_chooser, [this] { m_chooser.open(); }},
        {10, QStringLiteral("SETTING DATA"), true, false, {}, nullptr,
         [this] { m_settingsWindow.open(); }},
        {11, QStringLiteral("KELUAR"), true, false, {}, nullptr, [this] { m_main.exitWithPacking(); }},
    };
    // clang-format on
}

void AppRoot::wireCompleteness() {
    // What the dossier lacks: counted above the reports, listed on "Lihat", and each entry opens
    // the window where it is mended.
    m_printForm.setGapCounter([this]() -> ResultOf<int> {
        const ResultOf<QList<completeness::Gap>> gaps =
            completeness::CompletenessCheck(m_session.database())
                .gaps(m_context.academicYear(), m_context.semester());
        if (!gaps)
            return Result(gaps);
        return int(gaps.value().size());
    });
    QObject::connect(&m_printForm, &reports::PrintForm::completenessRequested, &m_completeness,
                     &completeness::CompletenessWindow::open);
    QObject::connect(&m_completeness, &completeness::CompletenessWindow::mendRequested, &m_main,
                     [this](const completeness::Gap& gap) { mend(gap); });
}

void AppRoot::mend(const completeness::Gap& gap) {
    using completeness::Place;
    m_comeBack = [this] {
        m_printForm.open();
        m_completeness.open();
    };
    m_completeness.hide();
    m_printForm.hide();
    const auto openField = [this](const QString& kind, int item) {
        m_workloadEditor.open(
            {kind, m_context.academicYear(), m_context.semester(), m_context.lecturerId()});
        m_workloadEditor.showItem(item);
    };
    switch (gap.place) {
    case Place::Identity:
        m_identityForm.open();
        break;
    case Place::Education:
        openField(workload::kEducation, gap.item);
        break;
    case Place::Research:
        openField(workload::kResearch, gap.item);
        break;
    case Place::CommunityService:
        openField(workload::kCommunityService, gap.item);
        break;
    case Place::Supporting:
        openField(workload::kSupporting, gap.item);
        break;
    case Place::SpecialObligations:
        m_obligations.open(obligations::ObligationWindow::Mode::Entry);
        break;
    case Place::Conclusions:
        m_chooser.open();
        break;
    }
}

void AppRoot::warnUnsavedSettings(const Result& saved) {
    if (!saved)
        m_dialogs.message(nullptr, QStringLiteral("Peringatan"),
                          QStringLiteral("Setelan program tidak dapat disimpan"),
                          ui::Dialogs::Icon::Warning, saved.error());
}

} // namespace bkd::app
