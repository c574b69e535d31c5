#include "PackageChooser.h"

#include "dossier/Maintenance.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace bkd::app {

PackageChooser::PackageChooser(ui::Dialogs& dialogs, QString dossiersDir, QWidget* parent)
    : QWidget(parent, Qt::Dialog), m_dialogs(dialogs), m_dossiersDir(std::move(dossiersDir)) {
    setObjectName(QStringLiteral("packageChooser"));
    setWindowTitle(QStringLiteral("Dossier BKD"));
    setWindowModality(Qt::ApplicationModal);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("packageChooserText"));
    m_text->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("packageList"));
    m_openSelected = new QPushButton(QStringLiteral("Buka yang dipilih"), this);
    m_openSelected->setObjectName(QStringLiteral("openSelectedPackageButton"));
    auto* makeNewButton = new QPushButton(QStringLiteral("Buat dossier baru"), this);
    makeNewButton->setObjectName(QStringLiteral("newDossierButton"));
    auto* openButton = new QPushButton(QStringLiteral("Buka paket..."), this);
    openButton->setObjectName(QStringLiteral("openPackageButton"));
    auto* exitButton = new QPushButton(QStringLiteral("Keluar"), this);
    exitButton->setObjectName(QStringLiteral("chooserExitButton"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_openSelected);
    buttons->addWidget(makeNewButton);
    buttons->addWidget(openButton);
    buttons->addStretch(1);
    buttons->addWidget(exitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(makeNewButton, &QPushButton::clicked, this, &PackageChooser::makeNew);
    connect(openButton, &QPushButton::clicked, this, &PackageChooser::openOther);
    connect(m_openSelected, &QPushButton::clicked, this, &PackageChooser::takeSelected);
    connect(m_list, &QListWidget::itemActivated, this, &PackageChooser::takeSelected);
    connect(exitButton, &QPushButton::clicked, this, [this] {
        hide();
        emit exitRequested();
    });
}

void PackageChooser::keyPressEvent(QKeyEvent* event) {
    // Escape: back to the login panel as it is, as a dialog is left.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        hide();
    else
        QWidget::keyPressEvent(event);
}

void PackageChooser::offer(const QStringList& packages, const QString& missing) {
    m_list->clear();
    for (const QString& package : packages) {
        const QFileInfo info(package);
        auto* item = new QListWidgetItem(
            QStringLiteral("%1    (%2)").arg(info.fileName(), QDir::toNativeSeparators(info.path())),
            m_list);
        item->setData(Qt::UserRole, package);
    }
    const bool several = !packages.isEmpty();
    if (!missing.isEmpty())
        m_text->setText(
            QStringLiteral("Paket yang terakhir dibuka tidak ditemukan:\n%1\n\nJika paket itu "
                           "ada di flashdisk, pasang flashdisk itu lalu pilih \"Buka paket...\". ")
                .arg(QDir::toNativeSeparators(missing)) +
            (several ? QStringLiteral("Atau pilih paket lain di bawah ini, atau buat dossier "
                                      "baru.")
                     : QStringLiteral("Atau buat dossier baru di %1.")
                           .arg(QDir::toNativeSeparators(m_dossiersDir))));
    else
        m_text->setText(
            several ? QStringLiteral("Ada beberapa paket dossier (*.ext). Pilih paket yang akan "
                                     "dibuka, buat dossier baru, atau buka paket dari folder lain.")
                    : QStringLiteral("Paket dossier (*.ext) tidak ditemukan di folder program "
                                     "maupun di %1.\nBuat dossier baru di folder itu, atau buka "
                                     "paket yang sudah ada.")
                          .arg(QDir::toNativeSeparators(m_dossiersDir)));
    m_list->setVisible(several);
    m_openSelected->setVisible(several);
    if (several)
        m_list->setCurrentRow(0);
    setMinimumWidth(560);
    resize(560, several ? 320 : sizeHint().height());
    show();
    raise();
    activateWindow();
}

void PackageChooser::makeNew() {
    ui::busyUntilIdle();
    const ResultOf<QString> made = dossier::createBlankPackageIn(m_dossiersDir);
    if (!made) {
        m_dialogs.failure(this, QStringLiteral("Dossier baru tidak dapat dibuat"), made);
        return;
    }
    choose(made.value());
}

void PackageChooser::openOther() {
    const QString file = m_dialogs.openFile(this, QStringLiteral("Buka paket dossier"),
                                            QStringLiteral("Paket dossier (*.ext);;Semua file (*)"));
    if (!file.isEmpty())
        choose(file);
}

void PackageChooser::takeSelected() {
    if (const QListWidgetItem* item = m_list->currentItem())
        choose(item->data(Qt::UserRole).toString());
}

void PackageChooser::choose(const QString& package) {
    hide();
    emit chosen(package);
}

} // namespace bkd::app
