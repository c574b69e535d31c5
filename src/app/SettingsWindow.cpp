#include "SettingsWindow.h"

#include "dossier/Accounts.h"
#include "dossier/Context.h"
#include "dossier/Maintenance.h"
#include "dossier/Session.h"
#include "dossier/Versions.h"
#include "ui/Dialogs.h"
#include "ui/DossierPacker.h"
#include "ui/Widgets.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace bkd::app {

using ui::Dialogs;

namespace {
QGroupBox* panel(const QString& title, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    return box;
}

QLabel* note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont plain = label->font();
    plain.setBold(false);
    label->setFont(plain);
    label->setWordWrap(true);
    return label;
}

QLineEdit* passwordField(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    ui::makePasswordField(edit);
    return edit;
}
} // namespace

SettingsWindow::SettingsWindow(dossier::Session& session, dossier::Context& context,
                               dossier::Accounts& accounts, dossier::Maintenance& maintenance,
                               ui::Dialogs& dialogs, ui::DossierPacker& packer, QWidget* parent)
    : QWidget(parent), m_session(session), m_ctx(context), m_accounts(accounts),
      m_maintenance(maintenance), m_dialogs(dialogs), m_packer(packer), m_versions(dialogs) {
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(QStringLiteral("Setting Data"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* clear = panel(QStringLiteral("Clear Data"), this);
    auto* clearLayout = new QHBoxLayout(clear);
    auto* clearNotes = new QVBoxLayout;
    clearNotes->addWidget(note(QStringLiteral("# Clear data digunakan untuk mengkosongkan isi "
                                              "database kecuali data identitas"),
                               clear));
    clearNotes->addWidget(note(QStringLiteral("# Pastikan telah mengekspor isi database "
                                              "sebelumnya sebagai backup data"),
                               clear));
    auto* clearButton = new QPushButton(QStringLiteral("Clear"), clear);
    clearButton->setObjectName(QStringLiteral("clearButton"));
    clearLayout->addLayout(clearNotes, 1);
    clearLayout->addWidget(clearButton);

    auto pictureButton = [this](QWidget* parent, const char* name, QStyle::StandardPixmap icon) {
        auto* button = new QToolButton(parent);
        button->setObjectName(QLatin1String(name));
        button->setIcon(ui::standardIcon(icon));
        button->setIconSize(QSize(40, 40));
        button->setAutoRaise(true);
        return button;
    };
    auto* import = panel(QStringLiteral("Impor Data"), this);
    auto* importLayout = new QHBoxLayout(import);
    auto* importButton = pictureButton(import, "importButton", QStyle::SP_DialogOpenButton);
    importLayout->addWidget(importButton);
    importLayout->addWidget(note(QStringLiteral("# Impor data ditujukan agar pengguna dapat "
                                                "menggunakan backup data yang telah ada"),
                                 import),
                            1);

    auto* exportPanel = panel(QStringLiteral("Ekspor Data"), this);
    auto* exportLayout = new QHBoxLayout(exportPanel);
    auto* exportButton = pictureButton(exportPanel, "exportButton", QStyle::SP_DialogSaveButton);
    auto* exportNotes = new QVBoxLayout;
    exportNotes->addWidget(note(
        QStringLiteral("# Ekspor data ditujukan agar database dapat direkapitulasi"), exportPanel));
    exportNotes->addWidget(
        note(QStringLiteral("# Ekspor data juga dapat digunakan untuk membackup database"),
             exportPanel));
    exportLayout->addWidget(exportButton);
    exportLayout->addLayout(exportNotes, 1);

    auto* history = panel(QStringLiteral("Riwayat Dossier"), this);
    auto* historyLayout = new QHBoxLayout(history);
    historyLayout->addWidget(note(QStringLiteral("# Versi sebelumnya dari paket dossier, untuk "
                                                 "memulihkan data yang terhapus atau tertimpa"),
                                  history),
                             1);
    auto* historyButton = new QPushButton(QStringLiteral("Riwayat Dossier"), history);
    historyButton->setObjectName(QStringLiteral("versionsButton"));
    historyLayout->addWidget(historyButton);

    auto* password = panel(QStringLiteral("Ubah Password Login"), this);
    auto* grid = new QGridLayout(password);
    m_userCaption = note(QStringLiteral("Nama User : "), password);
    m_userCaption->setObjectName(QStringLiteral("userCaption"));
    m_oldPassword = passwordField("oldPassword", password);
    m_newPassword = passwordField("newPassword", password);
    auto* change = new QPushButton(QStringLiteral("Ubah Data"), password);
    change->setObjectName(QStringLiteral("changePasswordButton"));
    grid->addWidget(m_userCaption, 0, 0, 1, 2);
    grid->addWidget(note(QStringLiteral("Password Lama :"), password), 1, 0);
    grid->addWidget(m_oldPassword, 1, 1);
    grid->addWidget(note(QStringLiteral("Password Baru   :"), password), 2, 0);
    grid->addWidget(m_newPassword, 2, 1);
    grid->addWidget(change, 3, 1, Qt::AlignRight);

    auto* institution = panel(QStringLiteral("Ubah Data Perguruan Tinggi"), this);
    auto* institutionLayout = new QHBoxLayout(institution);
    auto* institutionButton = new QPushButton(QStringLiteral("Ubah Data"), institution);
    institutionButton->setObjectName(QStringLiteral("changeInstitutionButton"));
    institutionLayout->addStretch();
    institutionLayout->addWidget(institutionButton);

    // Close together, so that the window fits a laptop screen enlarged to 125 % (1366 by 768
    // pixels: 614 points, less the taskbar) with its title bar.
    layout->setSpacing(2);
    for (QWidget* w : {clear, import, exportPanel, history, password, institution}) {
        layout->addWidget(w);
        QMargins inside = w->layout()->contentsMargins();
        inside.setBottom(inside.bottom() / 2);
        w->layout()->setContentsMargins(inside);
    }
    resize(623, 560);

    connect(clearButton, &QPushButton::clicked, this, &SettingsWindow::clearDossier);
    connect(importButton, &QToolButton::clicked, this, &SettingsWindow::importPackage);
    connect(exportButton, &QToolButton::clicked, this, &SettingsWindow::exportPackage);
    connect(change, &QPushButton::clicked, this, &SettingsWindow::changePassword);
    // Enter goes from the old password to the new one, and there changes it, as at the login.
    connect(m_oldPassword, &QLineEdit::returnPressed, m_newPassword,
            qOverload<>(&QWidget::setFocus));
    connect(m_newPassword, &QLineEdit::returnPressed, change, &QPushButton::click);
    connect(historyButton, &QPushButton::clicked, this, [this] {
        if (!refuseAssessor())
            m_versions.open(m_session.packagePath());
    });
    connect(&m_versions, &VersionsWindow::restoreRequested, this, &SettingsWindow::restoreVersion);
    connect(institutionButton, &QPushButton::clicked, this, &SettingsWindow::changeInstitution);
    ui::closeOnEscape(this);
}

void SettingsWindow::open() {
    m_userCaption->setText(QStringLiteral("Nama User : ") + m_ctx.user());
    m_oldPassword->clear();
    m_newPassword->clear();
    show();
    raise();
    // Also when it was open already behind the main window, which stays shown beside it.
    activateWindow();
}

bool SettingsWindow::refuseAssessor() {
    if (!m_ctx.isAssessor())
        return false;
    m_dialogs.info(this,
                   QStringLiteral("Hanya dosen pemilik data yang dapat melakukan proses ini"));
    return true;
}

void SettingsWindow::clearDossier() {
    if (refuseAssessor())
        return;
    if (!m_dialogs.ask(this, QStringLiteral("Peringatan"),
                       QStringLiteral("Yakin akan malakukan clear data?"), Dialogs::Icon::Warning))
        return;
    // The dossier as it is goes into the versions first: a clear by mistake can be taken back.
    if (const ResultOf<QString> kept = m_session.keepWorkingVersion(dossier::kBeforeClear); !kept)
        m_dialogs.message(this, QStringLiteral("Peringatan"),
                          QStringLiteral("Versi sebelumnya tidak dapat disimpan: %1")
                              .arg(kept.error()),
                          Dialogs::Icon::Warning);
    if (Result cleared = m_maintenance.clear(m_ctx.user()); !cleared) {
        m_dialogs.failure(this, QStringLiteral("Clear data gagal, silahkan coba lagi"), cleared);
        return;
    }
    m_dialogs.info(this, QStringLiteral("Data berhasil dihapus"));
}

void SettingsWindow::importPackage() {
    const QString chosen = m_dialogs.openFile(this, QString(), QStringLiteral("Ext FIle (*.ext*)"));
    if (chosen.isEmpty())
        return;
    const ResultOf<QString> imported = m_session.importPackage(chosen);
    switch (imported.status()) {
    case Result::Status::Ok:
        if (!imported.value().isEmpty())
            m_dialogs.message(this, QStringLiteral("Peringatan"),
                              QStringLiteral("Versi sebelumnya tidak dapat disimpan: %1")
                                  .arg(imported.value()),
                              Dialogs::Icon::Warning);
        m_dialogs.info(this, QStringLiteral("Impor database berhasil, program akan ditutup"));
        hide();
        emit importDone();
        return;
    case Result::Status::Unchanged:
        m_dialogs.info(this, QStringLiteral("File tersebut adalah database yang sedang digunakan, "
                                            "tidak ada yang diubah"));
        return;
    case Result::Status::NoSpace:
        m_dialogs.message(this, QStringLiteral("Kesalahan"),
                          QStringLiteral("Impor database gagal: ruang disk tidak cukup"),
                          Dialogs::Icon::Error, imported.error());
        return;
    case Result::Status::Invalid:
        m_dialogs.message(this, QStringLiteral("Kesalahan"),
                          QStringLiteral("File tersebut bukan database BKD, impor dibatalkan"),
                          Dialogs::Icon::Error, imported.error());
        return;
    default:
        m_dialogs.message(this, QStringLiteral("Kesalahan"),
                          QStringLiteral("Impor database gagal, silahkan ulangi"),
                          Dialogs::Icon::Error, imported.error());
        return;
    }
}

void SettingsWindow::exportPackage() {
    const QString name = m_session.packageName();
    const QString chosen =
        m_dialogs.saveFile(this, QString(), name, QStringLiteral("All file type (*)"));
    if (chosen.isEmpty())
        return;
    // Only the folder of the chosen path is used: the package keeps its own name.
    const QString target = QFileInfo(chosen).absolutePath() + QLatin1Char('/') + name;
    if (m_packer.save(this, target))
        m_dialogs.info(this, QStringLiteral("Ekspor database berhasil"));
}

void SettingsWindow::changePassword() {
    const Result changed =
        m_accounts.changePassword(m_ctx.user(), m_oldPassword->text(), m_newPassword->text());
    if (changed.status() == Result::Status::Invalid) {
        m_dialogs.message(this, QStringLiteral("Peringatan"),
                          QStringLiteral("Cek kembali data yang anda masukkan"),
                          Dialogs::Icon::Warning);
        return;
    }
    if (!changed) {
        m_dialogs.failure(this, QStringLiteral("Password gagal diubah, silahkan coba lagi"),
                          changed);
        return;
    }
    m_oldPassword->clear();
    m_newPassword->clear();
    m_dialogs.info(this, QStringLiteral("Password berhasil diubah"));
}

void SettingsWindow::restoreVersion(const QString& version) {
    // A version that does not unpack into a dossier never takes the package's place.
    if (Result checked = m_session.checkPackage(version); !checked) {
        m_dialogs.failure(&m_versions, QStringLiteral("Pemulihan gagal, dossier tidak diubah"),
                          checked);
        return;
    }
    // The dossier as it is now, unsaved work included, is kept before anything is replaced; a
    // restore that cannot keep it does not go on. The versions made too many by it lose their
    // oldest, but never the one to restore.
    const ResultOf<QString> kept = m_session.keepWorkingVersion(dossier::kBeforeRestore, version);
    if (!kept) {
        m_dialogs.failure(&m_versions,
                          QStringLiteral("Dossier sekarang tidak dapat disimpan sebagai versi, "
                                         "tidak ada yang dipulihkan"),
                          kept);
        return;
    }
    const ResultOf<QString> putBack =
        dossier::PackageVersions(m_session.packagePath()).restore(version, false);
    if (!putBack) {
        m_dialogs.failure(&m_versions, QStringLiteral("Pemulihan gagal, dossier tidak diubah"),
                          putBack);
        return;
    }
    m_versions.hide();
    hide();
    if (Result reopened = m_packer.reload(); !reopened) {
        m_dialogs.failure(nullptr, QStringLiteral("Database tidak dapat dimuat"), reopened);
        return;
    }
    m_dialogs.info(nullptr, QStringLiteral("Dossier berhasil dipulihkan, silahkan login kembali"));
    emit restored();
}

void SettingsWindow::changeInstitution() {
    if (refuseAssessor())
        return;
    hide();
    emit institutionChangeRequested();
}

} // namespace bkd::app
