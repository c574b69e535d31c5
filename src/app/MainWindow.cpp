/*
 * Provides the top-level window, which shows one of three layouts (login, institution form, menu
 * with header) inside one vertical box. It drives startup: Session finds the package, openPackage
 * opens it through the packer, offering any rescued unsaved work and taking over locks held
 * elsewhere. A single-shot timer then reloads the context and lists the users. The panels' signals
 * lead to completeLogin, the institution layout, administratorRequested or an exit. Menu entries,
 * chosen by number, are checked against special obligations and the identity data before they
 * open. The window closes only after endProgram sets m_ended.
 */
#include "MainWindow.h"

#include "ui/StartupTiming.h"

#include "InstitutionPanel.h"
#include "LoginPanel.h"
#include "assessors/AssessorRegister.h"
#include "dossier/Accounts.h"
#include "dossier/Context.h"
#include "dossier/Institution.h"
#include "dossier/Session.h"
#include "dossier/Settings.h"
#include "obligations/SpecialObligations.h"
#include "ui/Dialogs.h"
#include "ui/DossierPacker.h"
#include "ui/Widgets.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace bkd::app {

using ui::Dialogs;

MainWindow::MainWindow(const MainWindowServices& services, int timerDelayMs, QWidget* parent)
    : QWidget(parent), m_services(services) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("BKD"));
    ui::removeTitleBarButtons(this);

    // Both timers are single-shot, so fillUserList and checkInstitution run later from the event
    // loop, after the slot that started them has returned.
    m_userListTimer.setSingleShot(true);
    m_userListTimer.setInterval(timerDelayMs);
    m_institutionTimer.setSingleShot(true);
    m_institutionTimer.setInterval(timerDelayMs);
    connect(&m_userListTimer, &QTimer::timeout, this, &MainWindow::fillUserList);
    connect(&m_institutionTimer, &QTimer::timeout, this, &MainWindow::checkInstitution);

    buildHeader();
    // All three panels get stretch 1 in the same box; the show*Layout methods keep exactly one of
    // them visible.
    m_menu = new MenuPanel(services.context, this);
    m_login = new LoginPanel(services.accounts, services.context, services.settings,
                             services.dialogs, this);
    m_institution = new InstitutionPanel(services.institution, services.context,
                                         services.session.database(), services.dialogs, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_header);
    layout->addWidget(m_menu, 1);
    layout->addWidget(m_login, 1);
    layout->addWidget(m_institution, 1);

    connect(m_menu, &MenuPanel::chosen, this, &MainWindow::choose);
    connect(m_login, &LoginPanel::loggedIn, this, &MainWindow::completeLogin);
    connect(m_login, &LoginPanel::institutionNeeded, this, [this] {
        showInstitutionLayout();
        m_services.dialogs.info(this, QStringLiteral("Silahkan input data lembaga"));
    });
    // After a registration, checkInstitution runs on the timer rather than at once.
    connect(m_login, &LoginPanel::registered, &m_institutionTimer, qOverload<>(&QTimer::start));
    // The signal goes out before the window hides; returnToLogin shows it again.
    connect(m_login, &LoginPanel::administratorAccepted, this, [this] {
        emit administratorRequested();
        hide();
    });
    connect(m_login, &LoginPanel::exitRequested, this, &MainWindow::exitWithoutPacking);
    connect(m_institution, &InstitutionPanel::saved, this, &MainWindow::showInstitutionSaved);
    // An empty name leaves the header's current text, so the placeholder stays until an
    // institution is known.
    connect(&services.context, &dossier::Context::changed, this, [this] {
        const QString& name = m_services.context.institutionName();
        if (!name.isEmpty())
            m_institutionName->setText(name);
    });
    showLoginLayout();
}

void MainWindow::buildHeader() {
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("header"));
    auto* row = new QHBoxLayout(m_header);
    m_logo = new QLabel(m_header);
    m_logo->setObjectName(QStringLiteral("headerLogo"));
    m_logo->setFixedSize(105, 97);
    m_logo->setAlignment(Qt::AlignCenter);
    auto* titles = new QVBoxLayout;
    auto* title = boldLabel(QStringLiteral("LAPORAN KINERJA DOSEN "), m_header, 16);
    m_institutionName = boldLabel(QStringLiteral("UNIVERSITAS NEGERI"), m_header, 14);
    m_institutionName->setObjectName(QStringLiteral("headerInstitutionName"));
    // Replaced by refreshVersionLine when the register yields a version.
    m_versionLine = new QLabel(QStringLiteral("UPDATE 25 APRIL 2017  "), m_header);
    m_versionLine->setObjectName(QStringLiteral("headerVersion"));
    titles->addWidget(title);
    titles->addWidget(m_institutionName);
    titles->addWidget(m_versionLine);
    row->addWidget(m_logo);
    row->addLayout(titles, 1);
}

void MainWindow::setLayoutSize(int w, int h) {
    // Clears the bounds set by the previous layout's setFixedSize before the new size is fixed.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedSize(w, h);
    ui::fitAndCentre(this, nullptr); // each panel centred on the screen, not grown from a corner
}

void MainWindow::showLoginLayout() {
    m_layout = Layout::Login;
    m_header->hide();
    m_menu->hide();
    m_institution->hide();
    m_login->show();
    setLayoutSize(400, 200);
}

void MainWindow::showInstitutionLayout() {
    m_layout = Layout::Institution;
    m_header->hide();
    m_menu->hide();
    m_login->hide();
    m_institution->show();
    setLayoutSize(450, 420);
}

void MainWindow::showMenuLayout() {
    m_layout = Layout::Menu;
    m_login->hide();
    m_institution->hide();
    m_header->show();
    m_menu->show();
    setLayoutSize(820, 550);
    // The menu gets the keyboard focus once it is visible.
    m_menu->focusFirstEntry();
}

bool MainWindow::start(const QString& asked) {
    m_login->enableControls();
    showLoginLayout();
    dossier::Session& session = m_services.session;
    const dossier::Session::Found found =
        session.prepare(m_services.settings.rememberedPackage(), asked);
    ui::startupMark("carried files and the package found");
    // A failed carry of files is shown as a plain message, but startup goes on.
    if (!found.carried)
        m_services.dialogs.message(this, QString(), found.carried.error(), Dialogs::Icon::None);
    // With no package, the caller is told through packageNeeded and is expected to come back
    // through openChosenPackage.
    if (found.packageName.isEmpty()) {
        // "Database tidak ditemukan" stays until a package is chosen; a rescued copy waits in
        // the recovery folder.
        emit packageNeeded(found.choices, found.missing);
        return false;
    }
    return openPackage(found.rescued);
}

bool MainWindow::openChosenPackage(const QString& package) {
    return openPackage(m_services.session.usePackage(package));
}

bool MainWindow::openPackage(const ResultOf<QString>& rescue) {
    // rescue fails when the unsaved work could not be moved aside.
    if (!rescue) {
        // The unsaved work of the last run stays where it is; nothing is unpacked over it.
        m_services.dialogs.failure(this,
                                   QStringLiteral("Data sesi sebelumnya yang belum tersimpan tidak "
                                                  "dapat diamankan; database tidak dimuat"),
                                   rescue);
        return false;
    }
    const QString& rescued = rescue.value();
    m_login->hideNotFound();
    bool useRescued = false;
    const dossier::Session& session = m_services.session;
    // Two cases: rescued work from a different package is offered with its origin named, and
    // rescued work from this package gets the shorter question with the extra last argument.
    if (!rescued.isEmpty() && session.unsavedWorkOfAnotherPackage())
        // The work of another dossier: not taken into this one unless the user says so.
        useRescued = m_services.dialogs.ask(
            this, QStringLiteral("Konfirmasi"),
            QStringLiteral("Program tidak ditutup dengan benar pada sesi sebelumnya, saat bekerja "
                           "dengan paket %1. Data sesi tersebut yang belum tersimpan telah "
                           "diamankan sebagai %2.\n\nPaket yang dibuka sekarang adalah %3. "
                           "Lanjutkan dengan data sesi sebelumnya di paket ini?")
                .arg(QDir::toNativeSeparators(session.unsavedWorkOf()),
                     QFileInfo(rescued).fileName(),
                     QDir::toNativeSeparators(session.packagePath())),
            Dialogs::Icon::Question);
    else if (!rescued.isEmpty())
        useRescued = m_services.dialogs.ask(
            this, QStringLiteral("Konfirmasi"),
            QStringLiteral("Program tidak ditutup dengan benar pada sesi sebelumnya. Data sesi "
                           "tersebut yang belum tersimpan ke paket database telah diamankan "
                           "sebagai %1.\n\nLanjutkan dengan data sesi sebelumnya yang belum "
                           "tersimpan?")
                .arg(QFileInfo(rescued).fileName()),
            Dialogs::Icon::Question, true);
    // An empty path opens the package itself without the rescued copy.
    Result opened = m_services.packer.open(useRescued ? rescued : QString());
    // Only HeldElsewhere offers a takeover. On yes, the locks are taken over and the open is
    // retried once; a second failure is not asked about again.
    if (opened.status() == Result::Status::HeldElsewhere &&
        m_services.dialogs.ask(this, QStringLiteral("Konfirmasi"),
                               QStringLiteral("%1.\n\nJika program BKD di komputer itu sudah "
                                              "tidak berjalan, paket dapat diambil alih. "
                                              "Lanjutkan?")
                                   .arg(opened.error()),
                               Dialogs::Icon::Question)) {
        m_services.session.takeOverLocksOfOtherComputers();
        opened = m_services.packer.open(useRescued ? rescued : QString());
    }
    if (!opened) {
        m_services.dialogs.failure(
            this,
            opened.status() == Result::Status::NoSpace
                ? QStringLiteral("Database tidak dapat dimuat: ruang disk tidak cukup")
                : QStringLiteral("Database tidak dapat dimuat"),
            opened);
        return false;
    }
    // Success only schedules the user list; the context is read in fillUserList.
    m_userListTimer.start();
    return true;
}

void MainWindow::fillUserList() {
    m_userListTimer.stop();
    m_login->enableControls();
    showLoginLayout();
    // The users are listed only if the context loaded; read then carries the listing's result.
    // showUsers runs either way, with an empty list after a failure.
    Result read = m_services.context.load(m_services.session.database());
    QStringList users;
    if (read) {
        ResultOf<QStringList> listed = m_services.accounts.listUsers();
        users = listed.value();
        read = listed;
    }
    m_login->showUsers(users);
    // An unreadable dossier ends the program without packing, after the panel shows "Database
    // error".
    if (!read) {
        m_services.dialogs.failure(this, QStringLiteral("Database error, silahkan coba lagi"),
                                   read);
        m_login->showUnreadable();
        exitWithoutPacking();
    }
}

void MainWindow::checkInstitution() {
    m_institutionTimer.stop();
    const ResultOf<dossier::InstitutionData> stored = m_services.institution.load();
    // Only a stored record with a non-empty type counts; a failed load also leads to the
    // institution form.
    if (stored && !stored.value().type.isEmpty()) {
        ui::showPicture(m_logo, stored.value().logo);
        showMenuLayout();
        return;
    }
    showInstitutionLayout();
    m_services.dialogs.info(this, QStringLiteral("Silahkan input data lembaga"));
}

void MainWindow::completeLogin() {
    dossier::Context& ctx = m_services.context;
    // A failed reload leaves the window on the login layout without a message.
    if (!ctx.load(m_services.session.database()))
        return;
    m_institutionName->setText(ctx.institutionName());
    ui::showPicture(m_logo, m_services.institution.storedLogo());
    // The dossier's register is put in use before refreshVersionLine reads the version from the
    // database.
    m_services.session.useDossierRegister();
    refreshVersionLine();
    // The menu is adjusted to the assessor role before it is shown.
    m_menu->enableForAssessor(ctx.isAssessor());
    showMenuLayout();
}

void MainWindow::showInstitutionSaved() {
    // Same steps as completeLogin, but without a context reload (InstitutionPanel::save already
    // did it) and without the assessor adjustment.
    m_institutionName->setText(m_services.context.institutionName());
    ui::showPicture(m_logo, m_services.institution.storedLogo());
    m_services.session.useDossierRegister();
    refreshVersionLine();
    showMenuLayout();
}

void MainWindow::refreshVersionLine() {
    // The register's version text followed by one blank, empty when it has no version row.
    const ResultOf<QString> version = assessors::registerVersion(m_services.session.database());
    // A failed read keeps the previous version text.
    if (version)
        m_versionLine->setText(version.value() + QLatin1Char(' '));
}

void MainWindow::returnToLogin() {
    // clear empties the fields and sets the buttons before the layout is resized and shown.
    m_login->clear();
    showLoginLayout();
    show();
}

void MainWindow::loadInstitutionForChange() {
    // The stored record is loaded into the form before it is shown.
    m_institution->loadStored();
    showInstitutionLayout();
    show();
}

bool MainWindow::requireIdentity(const QString& caption) {
    if (m_services.context.identityComplete())
        return true;
    // The item's caption is passed along with the message.
    m_services.dialogs.info(this, QStringLiteral("Silahkan lengkapi data identitas"), caption);
    return false;
}

void MainWindow::setMenu(QList<MenuItem> items) {
    // Kept here because choose looks items up by number.
    m_items = std::move(items);
    m_menu->setEntries(m_items);
}

void MainWindow::choose(int number) {
    // The first item with that number is used; an unknown number does nothing.
    const auto item = std::find_if(m_items.cbegin(), m_items.cend(),
                                   [number](const MenuItem& i) { return i.number == number; });
    if (item == m_items.cend())
        return;
    // Entries marked as special obligations are open only to the functional positions that
    // keepsSpecialObligations accepts.
    if (item->specialObligationsOnly &&
        !obligations::keepsSpecialObligations(m_services.context.functionalPosition())) {
        m_services.dialogs.info(this, QStringLiteral("Hanya \"Lektor Kepala\" atau "
                                                     "\"Profesor\" yang bisa mengakses"));
        return;
    }
    if (!item->identityCaption.isEmpty() && !requireIdentity(item->identityCaption))
        return;
    item->open();
    // The window hides only for items that open their own window.
    if (item->window)
        hide();
}

void MainWindow::exitWithPacking() {
    // If packing fails or is declined, the session stays open and the program keeps running.
    if (!m_services.packer.save(this, m_services.session.packagePath()))
        return;
    m_services.session.close();
    endProgram();
}

void MainWindow::exitWithoutPacking() {
    m_services.session.close();
    endProgram();
}

void MainWindow::endProgram() {
    // m_ended is set before close() so closeEvent accepts. Both timers are stopped so a pending
    // fillUserList or checkInstitution cannot run after the end.
    m_ended = true;
    m_userListTimer.stop();
    m_institutionTimer.stop();
    close();
    emit ended();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // No title-bar close: the program ends through "Keluar" or menu entry 11 only.
    if (m_ended)
        event->accept();
    else
        event->ignore();
}

} // namespace bkd::app
