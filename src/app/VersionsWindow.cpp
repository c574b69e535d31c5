/*
 * Lists the kept versions of a dossier package and turns the user's confirmed choice into a
 * restoreRequested signal carrying that version's path. open reads the versions into m_versions
 * and builds one tree row per entry, in the same order. Because of that, a row's index is also its
 * index into m_versions, which askToRestore relies on. The placeholder row shown for an empty list
 * has no matching entry and is turned away by askToRestore's bounds check.
 */
#include "VersionsWindow.h"

#include "ui/Dialogs.h"
#include "ui/Widgets.h"
#include "workload/PackageSummary.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace bkd::app {

namespace {
// Any mark other than the three named ones is shown as a plain save.
QString markInWords(const QString& mark) {
    if (mark == dossier::kBeforeClear)
        return QStringLiteral("sebelum clear data");
    if (mark == dossier::kBeforeImport)
        return QStringLiteral("sebelum impor");
    if (mark == dossier::kBeforeRestore)
        return QStringLiteral("sebelum dipulihkan");
    return QStringLiteral("disimpan");
}

// The list and the confirmation question both use this one format, so the user sees the same time
// text in each.
QString when(const dossier::KeptVersion& v) {
    return v.replaced.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
}
} // namespace

VersionsWindow::VersionsWindow(ui::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("versionsWindow"));
    setWindowTitle(QStringLiteral("Riwayat Dossier"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* about = new QLabel(QStringLiteral("Setiap kali paket diganti, paket lama disimpan di folder "
                                            "riwayat di sampingnya. Pilih versi lalu Pulihkan."),
                             this);
    about->setWordWrap(true);
    layout->addWidget(about);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("versionList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Waktu"), QStringLiteral("Besar"),
                             QStringLiteral("Isi"), QStringLiteral("Keterangan")});
    // Only the content column stretches; the other columns are sized to their contents on each
    // open.
    m_list->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    auto* restore = new QPushButton(QStringLiteral("Pulihkan"), this);
    restore->setObjectName(QStringLiteral("restoreVersionButton"));
    auto* close = new QPushButton(QStringLiteral("Tutup"), this);
    close->setObjectName(QStringLiteral("closeVersionsButton"));
    buttons->addWidget(restore);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(780, 360);

    connect(restore, &QPushButton::clicked, this, &VersionsWindow::askToRestore);
    // A double click or Enter on a row goes through the same confirmation as the button.
    connect(m_list, &QTreeWidget::itemActivated, this, &VersionsWindow::askToRestore);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    ui::bindWindowKeys(this, {}, close);
}

void VersionsWindow::open(const QString& package) {
    m_versions = dossier::PackageVersions(package).list();
    m_list->clear();
    const QLocale indonesian(QLocale::Indonesian);
    for (const dossier::KeptVersion& v : std::as_const(m_versions)) {
        // An unreadable package still gets its row, showing the error instead of a summary. This
        // keeps rows aligned one-to-one with m_versions.
        const ResultOf<workload::PackageSummary> summary = workload::summarizePackage(v.path);
        auto* row = new QTreeWidgetItem(
            m_list, {when(v), indonesian.formattedDataSize(v.size, 1, QLocale::DataSizeSIFormat),
                     summary ? summary.value().text()
                             : QStringLiteral("tidak terbaca: %1").arg(summary.error()),
                     markInWords(v.mark)});
        row->setToolTip(2, row->text(2) + QLatin1Char('\n') + QFileInfo(v.path).fileName());
    }
    // The placeholder becomes top-level item 0 and is selected below. askToRestore ignores it,
    // because row 0 is not below a size of 0.
    if (m_versions.isEmpty())
        new QTreeWidgetItem(m_list, {QString(), QString(),
                                     QStringLiteral("Belum ada versi sebelumnya"), QString()});
    for (int c = 0; c < 4; ++c)
        if (c != 2)
            m_list->resizeColumnToContents(c);
    // Preselecting the first row lets Pulihkan work without a click.
    m_list->setCurrentItem(m_list->topLevelItem(0));
    show();
    raise();
    activateWindow();
}

void VersionsWindow::askToRestore() {
    // indexOfTopLevelItem gives -1 when there is no current item, so both checks below are needed.
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (row < 0 || row >= m_versions.size())
        return;
    const dossier::KeptVersion& v = m_versions[row];
    if (!m_dialogs.ask(this, QStringLiteral("Konfirmasi"),
                       QStringLiteral("Pulihkan dossier dari versi %1 (%2)?\n\nDossier yang sekarang "
                                      "disimpan dulu sebagai versi, lalu program kembali ke login.")
                           .arg(when(v), QFileInfo(v.path).fileName()),
                       ui::Dialogs::Icon::Question))
        return;
    // Only the path leaves this window; the restore itself is left to whoever receives the signal.
    emit restoreRequested(v.path);
}

} // namespace bkd::app
