#include "MainWindow.h"

#include "assessors/AssessorRegister.h"
#include "dossier/Accounts.h"
#include "dossier/Context.h"
#include "dossier/Session.h"
#include "dossier/Settings.h"
#include "obligations/SpecialObligations.h"
#include "store/Schema.h"
#include "ui/Dialogs.h"
#include "ui/DossierSaver.h"
#include "ui/Widgets.h"
#include "workload/Catalogues.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace bkd::app {

using dossier::InstitutionData;
using dossier::InstitutionRoles;
using dossier::kInstitutionTypes;
using dossier::rolesForType;
using ui::Dialogs;
using ui::forceCapitals;
using ui::makePasswordField;
using ui::removeTitleBarButtons;
using ui::showPicture;

namespace {
struct MenuEntry {
    int number;
    const char* caption;
};
constexpr MenuEntry kMenu[] = {{1, "IDENTITAS"},
                               {2, "KINERJA BIDANG PENDIDIKAN"},
                               {3, "KINERJA BIDANG PENELITIAN"},
                               {4, "KINERJA BIDANG PENGABDIAN MASYARAKAT"},
                               {6, "KINERJA PENUNJANG LAINNYA"},
                               {7, "KEWAJIBAN KHUSUS"},
                               {8, "CETAK RENCANA DAN LAPORAN BKD"},
                               {9, "KESIMPULAN DAN CETAK LAPORAN WAJIB KHUSUS"},
                               {10, "SETTING DATA"},
                               {11, "KELUAR"}};

QLabel* boldLabel(const QString& text, QWidget* parent, int pointSize = 0) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    if (pointSize)
        font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}

const QString kLecturerOnly =
    QStringLiteral("Hanya dosen pemilik data yang dapat melakukan proses ini");
} // namespace

MainWindow::MainWindow(const MainWindowServices& services, int timerDelayMs, QWidget* parent)
    : QWidget(parent), m_s(services) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("BKD"));
    removeTitleBarButtons(this);

    m_userListTimer.setSingleShot(true);
    m_userListTimer.setInterval(timerDelayMs);
    m_institutionTimer.setSingleShot(true);
    m_institutionTimer.setInterval(timerDelayMs);
    connect(&m_userListTimer, &QTimer::timeout, this, &MainWindow::fillUserList);
    connect(&m_institutionTimer, &QTimer::timeout, this, &MainWindow::checkInstitution);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    buildHeader();
    buildMenu();
    buildLogin();
    buildInstitution();
    layout->addWidget(m_header);
    layout->addWidget(m_menuPanel, 1);
    layout->addWidget(m_loginPanel, 1);
    layout->addWidget(m_institutionPanel, 1);

    connect(&m_s.context, &dossier::Context::changed, this, &MainWindow::refreshContextDisplay);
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
    m_versionLine = new QLabel(QStringLiteral("UPDATE 25 APRIL 2017  "), m_header);
    m_versionLine->setObjectName(QStringLiteral("headerVersion"));
    titles->addWidget(title);
    titles->addWidget(m_institutionName);
    titles->addWidget(m_versionLine);
    row->addWidget(m_logo);
    row->addLayout(titles, 1);
}

void MainWindow::buildMenu() {
    m_menuPanel = new QGroupBox(QStringLiteral("UTAMA"), this);
    m_menuPanel->setObjectName(QStringLiteral("menuPanel"));
    auto* outer = new QHBoxLayout(m_menuPanel);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    int row = 0;
    for (const MenuEntry& entry : kMenu) {
        auto* button = new QPushButton(QString::number(entry.number), m_menuPanel);
        button->setObjectName(QStringLiteral("menuButton%1").arg(entry.number));
        button->setFixedSize(60, 30);
        auto* icon = new QLabel(QStringLiteral("\u25B8"), m_menuPanel);
        auto* caption = new QLabel(QString::fromLatin1(entry.caption), m_menuPanel);
        caption->setObjectName(QStringLiteral("menuCaption%1").arg(entry.number));
        grid->addWidget(button, row, 0);
        grid->addWidget(icon, row, 1);
        grid->addWidget(caption, row, 2);
        const int number = entry.number;
        connect(button, &QPushButton::clicked, this, [this, number] { menuEntry(number); });
        m_menuButtons.insert(number, button);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    outer->addLayout(grid, 3);

    auto* context = new QGridLayout;
    auto addLine = [&](int r, const QString& caption, QLabel*& value, const char* name) {
        context->addWidget(new QLabel(caption, m_menuPanel), r, 0);
        context->addWidget(new QLabel(QStringLiteral(":"), m_menuPanel), r, 1);
        value = boldLabel(QString(), m_menuPanel);
        value->setObjectName(QLatin1String(name));
        context->addWidget(value, r, 2);
    };
    addLine(0, QStringLiteral("Nama"), m_contextName, "contextName");
    addLine(1, QStringLiteral("Tahun Akademik"), m_contextYear, "contextYear");
    addLine(2, QStringLiteral("Semester"), m_contextSemester, "contextSemester");
    context->setRowStretch(3, 1);
    outer->addLayout(context, 2);
}

void MainWindow::buildLogin() {
    m_loginPanel = new QGroupBox(QStringLiteral("Login"), this);
    m_loginPanel->setObjectName(QStringLiteral("loginPanel"));
    auto* grid = new QGridLayout(m_loginPanel);
    m_nameCaption = new QLabel(QStringLiteral("Nama"), m_loginPanel);
    m_passwordCaption = new QLabel(QStringLiteral("Password"), m_loginPanel);
    m_userList = new QComboBox(m_loginPanel);
    m_userList->setObjectName(QStringLiteral("userList"));
    m_userList->setEditable(true);
    m_userList->setInsertPolicy(QComboBox::NoInsert);
    m_password = new QLineEdit(m_loginPanel);
    m_password->setObjectName(QStringLiteral("password"));
    makePasswordField(m_password);
    m_loginButton = new QPushButton(QStringLiteral("Login"), m_loginPanel);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->setDefault(true);
    m_registerButton = new QPushButton(QStringLiteral("Simpan"), m_loginPanel);
    m_registerButton->setObjectName(QStringLiteral("registerButton"));
    m_adminButton = new QPushButton(QStringLiteral("Login Admin"), m_loginPanel);
    m_adminButton->setObjectName(QStringLiteral("adminLoginButton"));
    m_exitButton = new QPushButton(QStringLiteral("Keluar"), m_loginPanel);
    m_exitButton->setObjectName(QStringLiteral("exitButton"));
    m_notFound = new QLabel(QStringLiteral("Database tidak ditemukan   "), m_loginPanel);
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
                                m_loginPanel);
    m_registerHint->setObjectName(QStringLiteral("registerHint"));
    m_registerHint->setWordWrap(true);
    m_registerHint->hide();
    grid->addWidget(m_registerHint, 4, 0, 1, 2);
    m_loginButton->hide();
    m_registerButton->hide();
    m_adminButton->hide();

    connect(m_loginButton, &QPushButton::clicked, this, &MainWindow::login);
    connect(m_registerButton, &QPushButton::clicked, this, &MainWindow::registerAccount);
    connect(m_adminButton, &QPushButton::clicked, this, &MainWindow::administratorLogin);
    connect(m_exitButton, &QPushButton::clicked, this, &MainWindow::exitWithoutPacking);
    // Enter in either field presses the panel's main button: "Login", or "Simpan" of a dossier
    // without an account.
    auto pressLogin = [this] {
        if (m_loginButton->isVisible())
            login();
        else if (m_registerButton->isVisible())
            registerAccount();
    };
    // A blank dossier says what "Simpan" does, for as long as it is shown.
    m_registerButton->installEventFilter(this);
    connect(m_password, &QLineEdit::returnPressed, this, pressLogin);
    connect(m_userList->lineEdit(), &QLineEdit::returnPressed, this, pressLogin);
    connect(m_userList, &QComboBox::editTextChanged, this, &MainWindow::reactToListText);
}

void MainWindow::buildInstitution() {
    m_institutionPanel = new QGroupBox(QStringLiteral(" IDENTITAS PERGURUAN TINGGI "), this);
    m_institutionPanel->setObjectName(QStringLiteral("institutionPanel"));
    auto* grid = new QGridLayout(m_institutionPanel);
    m_type = new QComboBox(m_institutionPanel);
    m_type->setObjectName(QStringLiteral("institutionType"));
    m_type->setEditable(true);
    m_type->setInsertPolicy(QComboBox::NoInsert);
    m_type->addItems(kInstitutionTypes);
    m_type->installEventFilter(this); // the box, not its line edit, loses the focus
    grid->addWidget(new QLabel(QStringLiteral("Jenis Perguruan Tinggi"), m_institutionPanel), 0, 0);
    grid->addWidget(m_type, 0, 1);

    const char* names[6] = {"institutionName",       "institutionHead",
                            "institutionFaculty",    "institutionDean",
                            "institutionDepartment", "institutionDepartmentHead"};
    InstitutionRoles roles = rolesForType(kInstitutionTypes.first());
    int row = 1;
    for (int i = 0; i < 6; ++i) {
        auto* edit = new QLineEdit(m_institutionPanel);
        edit->setObjectName(QLatin1String(names[i]));
        edit->setMaxLength(50);
        forceCapitals(edit);
        m_fields[size_t(i)] = edit;
        auto* caption = new QLabel(i == 0 ? QStringLiteral("Nama Perguruan Tinggi")
                                          : roles.rowCaptions[size_t(i - 1)],
                                   m_institutionPanel);
        if (i > 0) {
            caption->setObjectName(QStringLiteral("institutionCaption%1").arg(i));
            m_rowCaptions[size_t(i - 1)] = caption;
        }
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
        if (i == 0) {
            auto* hint = new QLabel(QStringLiteral("* Contoh : UNIVERSITAS NEGERI WIRODA"),
                                    m_institutionPanel);
            QFont small = hint->font();
            small.setItalic(true);
            hint->setFont(small);
            grid->addWidget(hint, row++, 1);
        }
    }
    m_roles = roles.roles;
    m_logoPreview = new QLabel(m_institutionPanel);
    m_logoPreview->setObjectName(QStringLiteral("logoPreview"));
    m_logoPreview->setFixedSize(137, 121);
    m_logoPreview->setFrameShape(QFrame::Box);
    m_logoPreview->setAlignment(Qt::AlignCenter);
    auto* insert = new QPushButton(QStringLiteral("Insert Logo"), m_institutionPanel);
    insert->setObjectName(QStringLiteral("insertLogoButton"));
    auto* save = new QPushButton(QStringLiteral("Simpan Data"), m_institutionPanel);
    save->setObjectName(QStringLiteral("saveInstitutionButton"));
    grid->addWidget(m_logoPreview, row, 1, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(insert);
    buttons->addStretch();
    buttons->addWidget(save);
    grid->addLayout(buttons, row + 1, 0, 1, 2);

    connect(m_type, &QComboBox::activated, this, &MainWindow::chooseInstitutionType);
    connect(insert, &QPushButton::clicked, this, &MainWindow::insertLogo);
    connect(save, &QPushButton::clicked, this, &MainWindow::saveInstitution);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A typed type that is not the entry selected in the list falls back to "UNIVERSITAS".
    if (ui::isFocusLeaving(watched, m_type, event) &&
        m_type->currentText() != m_type->itemText(m_selectedType))
        m_type->setEditText(kInstitutionTypes.first());
    if (watched == m_registerButton &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        m_registerHint->setVisible(event->type() == QEvent::ShowToParent);
    return QWidget::eventFilter(watched, event);
}

void MainWindow::setLayoutSize(int w, int h) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedSize(w, h);
    ui::fitAndCentre(this, nullptr); // each panel centred on the screen, not grown from a corner
}

void MainWindow::showLoginLayout() {
    m_layout = Layout::Login;
    m_header->hide();
    m_menuPanel->hide();
    m_institutionPanel->hide();
    m_loginPanel->show();
    setLayoutSize(400, 200);
}

void MainWindow::showInstitutionLayout() {
    m_layout = Layout::Institution;
    m_header->hide();
    m_menuPanel->hide();
    m_loginPanel->hide();
    m_institutionPanel->show();
    setLayoutSize(450, 420);
}

void MainWindow::showMenuLayout() {
    m_layout = Layout::Menu;
    m_loginPanel->hide();
    m_institutionPanel->hide();
    m_header->show();
    m_menuPanel->show();
    setLayoutSize(820, 550);
}

void MainWindow::enableLoginControls() {
    for (QWidget* w :
         {static_cast<QWidget*>(m_userList), static_cast<QWidget*>(m_password),
          static_cast<QWidget*>(m_loginButton), static_cast<QWidget*>(m_registerButton)})
        w->setEnabled(true);
}

void MainWindow::start() {
    enableLoginControls();
    showLoginLayout();
    const dossier::Session::Found found = m_s.session.prepare();
    for (const QString& error : found.carriedErrors)
        m_s.dialogs.message(this, QString(), error, Dialogs::Icon::None);
    if (found.packageName.isEmpty())
        return; // "Database tidak ditemukan" stays; a rescued copy waits in the recovery folder
    m_notFound->hide();

    bool useRescued = false;
    if (!found.rescued.isEmpty())
        useRescued = m_s.dialogs.ask(
            this, QStringLiteral("Konfirmasi"),
            QStringLiteral("Program tidak ditutup dengan benar pada sesi sebelumnya. Data sesi "
                           "tersebut yang belum tersimpan ke paket database telah diamankan "
                           "sebagai %1.\n\nLanjutkan dengan data sesi sebelumnya yang belum "
                           "tersimpan?")
                .arg(QFileInfo(found.rescued).fileName()),
            Dialogs::Icon::Question, true);
    if (Result opened = m_s.session.open(useRescued ? found.rescued : QString()); !opened) {
        m_s.dialogs.failure(
            this,
            opened.status() == Result::Status::NoSpace
                ? QStringLiteral("Database tidak dapat dimuat: ruang disk tidak cukup")
                : QStringLiteral("Database tidak dapat dimuat"),
            opened);
        return;
    }
    m_userListTimer.start();
}

void MainWindow::fillUserList() {
    m_userListTimer.stop();
    enableLoginControls();
    showLoginLayout();
    store::Database& db = m_s.session.database();
    Result read = m_s.context.load(db);
    QStringList users;
    if (read) {
        ResultOf<QStringList> listed = m_s.accounts.listUsers();
        users = listed.value();
        read = listed;
    }
    if (read) {
        // Once per dossier; both are kept in its package.
        store::ensureItemIndex(db);
        (void)m_s.accounts.hashClearTextPasswords();
    }
    m_userList->clear();
    m_userList->addItems(users);
    m_userList->setEditText(users.value(0));
    const bool empty = m_userList->currentText().isEmpty();
    m_loginButton->setVisible(!empty);
    m_registerButton->setVisible(empty);
    if (!read) {
        m_s.dialogs.failure(this, QStringLiteral("Database error, silahkan coba lagi"), read);
        m_loginPanel->setTitle(QStringLiteral("Database error"));
        m_nameCaption->hide();
        m_passwordCaption->hide();
        m_password->hide();
        exitWithoutPacking();
    }
}

void MainWindow::reactToListText(const QString& text) {
    if (text == QLatin1String("admin")) {
        m_adminButton->show();
        m_exitButton->show();
        m_loginButton->hide();
        m_registerButton->hide();
    } else {
        m_adminButton->hide();
        m_exitButton->show();
    }
}

void MainWindow::registerAccount() {
    ui::busyUntilIdle(); // the password is hashed
    const QString name = m_userList->currentText();
    const QString password = m_password->text();
    const Result registered = m_s.accounts.registerLecturer(name, password);
    if (registered.status() == Result::Status::Incomplete) {
        m_s.dialogs.info(this, QStringLiteral("Silahkan lengkapi data"));
        return;
    }
    if (!registered) {
        m_s.dialogs.failure(this, QStringLiteral("Silahkan coba lagi"), registered);
        return;
    }
    m_s.dialogs.info(this, QStringLiteral("Data login berhasil disimpan"));
    m_s.context.setLogin(name, name);
    m_institutionTimer.start();
}

void MainWindow::checkInstitution() {
    m_institutionTimer.stop();
    const ResultOf<InstitutionData> stored = m_s.institution.load();
    if (stored && !stored.value().type.isEmpty()) {
        showPicture(m_logo, stored.value().logo);
        showMenuLayout();
        return;
    }
    showInstitutionLayout();
    m_s.dialogs.info(this, QStringLiteral("Silahkan input data lembaga"));
}

void MainWindow::login() {
    ui::busyUntilIdle(); // the password is checked against its hash
    const QString name = m_userList->currentText();
    const QString password = m_password->text();
    if (Result checked = m_s.accounts.checkLogin(name, password); !checked) {
        if (checked.status() == Result::Status::Invalid)
            m_s.dialogs.info(this, QStringLiteral("Login gagal, silahkan coba lagi"),
                             QStringLiteral("Information"));
        else
            m_s.dialogs.failure(this, QStringLiteral("Database error, silahkan coba lagi"),
                                checked);
        return;
    }
    dossier::Context& ctx = m_s.context;
    if (!ctx.institutionType().isEmpty()) {
        ctx.setLogin(name, ctx.accountName());
        completeLogin();
        return;
    }
    ctx.setLogin(name, name);
    showInstitutionLayout();
    m_s.dialogs.info(this, QStringLiteral("Silahkan input data lembaga"));
}

void MainWindow::completeLogin() {
    dossier::Context& ctx = m_s.context;
    store::Database& db = m_s.session.database();
    if (!ctx.load(db))
        return;
    m_institutionName->setText(ctx.institutionName());
    showPicture(m_logo, m_s.institution.storedLogo());
    m_s.session.useDossierRegister();
    refreshVersionLine();
    showMenuLayout();
    const bool assessor = ctx.isAssessor();
    for (int n : {1, 2, 3, 4, 6, 7})
        m_menuButtons[n]->setEnabled(!assessor);
}

void MainWindow::refreshVersionLine() {
    // The register's version text followed by one blank, empty when it has no version row.
    const ResultOf<QString> version = assessors::registerVersion(m_s.session.database());
    if (version)
        m_versionLine->setText(version.value() + QLatin1Char(' '));
}

void MainWindow::administratorLogin() {
    if (!m_s.settings.checkAdministratorCode(m_password->text())) {
        m_s.dialogs.info(this, QStringLiteral("Silahkan coba lagi"));
        return;
    }
    emit administratorRequested();
    hide();
}

void MainWindow::returnToLogin() {
    m_userList->setEditText(QString());
    m_password->clear();
    m_adminButton->hide();
    m_registerButton->hide();
    m_exitButton->show();
    m_loginButton->show();
    showLoginLayout();
    show();
}

void MainWindow::chooseInstitutionType(int index) {
    m_selectedType = index;
    InstitutionRoles roles = rolesForType(m_type->itemText(index));
    for (int i = 0; i < 5; ++i)
        m_rowCaptions[size_t(i)]->setText(roles.rowCaptions[size_t(i)]);
    m_roles = roles.roles;
}

void MainWindow::insertLogo() {
    const QString file =
        m_s.dialogs.openFile(this, QString(), QStringLiteral("All Files (*.jpg*)"));
    if (file.isEmpty())
        return;
    QFile in(file);
    QByteArray bytes = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    if (QImage::fromData(bytes).isNull()) {
        m_s.dialogs.info(this, QStringLiteral("File gambar tidak dapat dibaca"));
        return;
    }
    m_logoBytes = bytes;
    m_logoName = QFileInfo(file).fileName();
    showPicture(m_logoPreview, m_logoBytes);
}

void MainWindow::saveInstitution() {
    dossier::Context& ctx = m_s.context;
    if (!ctx.accountName().isEmpty() && ctx.isAssessor()) {
        m_s.dialogs.info(this, kLecturerOnly);
        return;
    }
    InstitutionData data;
    data.type = m_type->currentText();
    data.name = m_fields[0]->text();
    data.head = m_fields[1]->text();
    data.faculty = m_fields[2]->text();
    data.dean = m_fields[3]->text();
    data.department = m_fields[4]->text();
    data.departmentHead = m_fields[5]->text();
    data.logo = m_logoName.isEmpty() ? QByteArray() : m_logoBytes;
    data.roles = m_roles;
    if (!data.complete()) {
        m_s.dialogs.info(this, QStringLiteral("Silahkan lengkapi semua data"));
        return;
    }
    Result saved = m_s.institution.save(data, ctx.user());
    if (saved.status() == Result::Status::NothingMatched) {
        m_s.dialogs.info(this, QStringLiteral("Penyimpanan gagal, akun pengguna tidak ditemukan"));
        return;
    }
    if (saved)
        saved = ctx.load(m_s.session.database());
    if (!saved) {
        m_s.dialogs.failure(this, QStringLiteral("Penyimpanan gagal, silahkan coba lagi"), saved);
        return;
    }
    m_institutionName->setText(ctx.institutionName());
    showPicture(m_logo, m_s.institution.storedLogo());
    m_s.session.useDossierRegister();
    refreshVersionLine();
    showMenuLayout();
    m_s.dialogs.info(this, QStringLiteral("Data berhasil tersimpan"));
}

void MainWindow::loadInstitutionForChange() {
    const ResultOf<InstitutionData> stored = m_s.institution.load();
    if (stored)
        applyInstitution(stored.value());
    showInstitutionLayout();
    show();
}

void MainWindow::applyInstitution(const InstitutionData& data) {
    m_type->setEditText(data.type);
    int index = m_type->findText(data.type);
    if (index >= 0) {
        m_type->setCurrentIndex(index);
        m_selectedType = index;
    }
    const QString values[6] = {data.name, data.head,       data.faculty,
                               data.dean, data.department, data.departmentHead};
    for (int i = 0; i < 6; ++i)
        m_fields[size_t(i)]->setText(values[i]);
    m_roles = data.roles;
    // Rows rektor, fakultas, dekan, jurusan, kajur take roles a1, a3, a2, a4, a5.
    const int roleOfRow[5] = {0, 2, 1, 3, 4};
    for (int i = 0; i < 5; ++i)
        m_rowCaptions[size_t(i)]->setText(QStringLiteral("Nama ") +
                                          data.roles[size_t(roleOfRow[i])]);
    m_logoName = QStringLiteral("ok");
    m_logoBytes = data.logo;
    showPicture(m_logoPreview, data.logo);
}

void MainWindow::refreshContextDisplay() {
    const dossier::Context& ctx = m_s.context;
    m_contextName->setText(ctx.fullName());
    m_contextName->setToolTip(ctx.fullName()); // a long name with titles is cut
    m_contextYear->setText(ctx.academicYear());
    m_contextSemester->setText(ctx.semester());
    if (!ctx.institutionName().isEmpty())
        m_institutionName->setText(ctx.institutionName());
}

bool MainWindow::requireIdentity(const QString& caption) {
    if (m_s.context.identityComplete())
        return true;
    m_s.dialogs.info(this, QStringLiteral("Silahkan lengkapi data identitas"), caption);
    return false;
}

void MainWindow::menuEntry(int number) {
    const dossier::Context& ctx = m_s.context;
    const QString information = QStringLiteral("Information");
    const QString informasi = QStringLiteral("Informasi");
    switch (number) {
    case 1:
        emit identityRequested();
        return;
    case 2:
    case 3:
    case 4:
    case 6:
        if (!requireIdentity(number == 4 ? informasi : information))
            return;
        emit workloadRequested(workload::kindOfMenuEntry(number));
        return;
    case 7:
        if (!obligations::keepsSpecialObligations(ctx.functionalPosition())) {
            m_s.dialogs.info(this, QStringLiteral("Hanya \"Lektor Kepala\" atau \"Profesor\" yang "
                                                  "bisa mengakses"));
            return;
        }
        if (!requireIdentity(informasi))
            return;
        emit obligationsRequested();
        return;
    case 8:
        if (requireIdentity(informasi))
            emit printRequested();
        return;
    case 9:
        if (requireIdentity(information))
            emit conclusionsRequested();
        return;
    case 10:
        emit settingsRequested();
        return;
    case 11:
        exitWithPacking();
        return;
    default:
        return;
    }
}

void MainWindow::exitWithPacking() {
    if (!m_s.saver.save(this, m_s.session.packagePath()))
        return;
    m_s.session.close();
    endProgram();
}

void MainWindow::exitWithoutPacking() {
    m_s.session.close();
    endProgram();
}

void MainWindow::endProgram() {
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
