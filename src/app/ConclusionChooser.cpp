/*
 * Offers the two conclusions as a list with one "Cetak" button for each, placed side by side so
 * only the current row's is visible. Opening it writes the logo and photo for the sheets; cleanUp
 * removes them when the window ends. The workload button emits workloadConclusionRequested, and
 * the obligation button emits obligationConclusionRequested only when the context already holds an
 * obligation period.
 */
#include "ConclusionChooser.h"

#include "dossier/Context.h"
#include "reports/PrintService.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace bkd::app {

ConclusionChooser::ConclusionChooser(const dossier::Context& context,
                                     reports::PrintService& printing, ui::Dialogs& dialogs,
                                     QWidget* parent)
    : MenuWindow(parent), m_ctx(context), m_printing(printing), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("conclusionChooser"));
    setWindowTitle(QStringLiteral("Kesimpulan dan Cetak Laporan"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Pilih jenis kesimpulan dan laporan"), this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("conclusionList"));
    m_list->addItems({QStringLiteral("Kesimpulan Kinerja Dosen"),
                      QStringLiteral("Kesimpulan Kewajiban Khusus")});
    m_list->setCurrentRow(0);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("Kembali"), this);
    back->setObjectName(QStringLiteral("chooserBackButton"));
    // Two "Cetak" at one place: only the chosen entry's shows.
    m_workloadPrint = new QPushButton(QStringLiteral("Cetak"), this);
    m_workloadPrint->setObjectName(QStringLiteral("workloadConclusionButton"));
    m_obligationsPrint = new QPushButton(QStringLiteral("Cetak"), this);
    m_obligationsPrint->setObjectName(QStringLiteral("obligationConclusionButton"));
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(m_workloadPrint);
    buttons->addWidget(m_obligationsPrint);
    layout->addLayout(buttons);
    resize(360, 220);

    // The row was set to 0 before this connection, so no signal fired for it and choose(0) is
    // called below.
    connect(m_list, &QListWidget::currentRowChanged, this, &ConclusionChooser::choose);
    connect(m_workloadPrint, &QPushButton::clicked, this, [this] {
        handOver();
        emit workloadConclusionRequested();
    });
    connect(m_obligationsPrint, &QPushButton::clicked, this, &ConclusionChooser::openObligations);
    connect(back, &QPushButton::clicked, this, &ConclusionChooser::leave);
    ui::bindWindowKeys(this, {m_workloadPrint, m_obligationsPrint}, back);
    // Gives the buttons the visibility that matches the row selected above.
    choose(0);
}

void ConclusionChooser::open() {
    // Both writes run while the list is built, before the loop; only the first failure is
    // reported, and the window opens either way.
    for (Result written : {m_printing.writeLogo(), m_printing.writePhoto()})
        if (!written) {
            m_dialogs.failure(this, QStringLiteral("Gambar tidak dapat disiapkan untuk laporan"),
                              written);
            break;
        }
    show();
    raise();
}

void ConclusionChooser::choose(int row) {
    // Any row but 1 shows the workload button, so with no current row (-1) the workload "Cetak" is
    // the one visible.
    m_workloadPrint->setVisible(row != 1);
    m_obligationsPrint->setVisible(row == 1);
}

void ConclusionChooser::openObligations() {
    // An empty period start means no obligation data was loaded, so the user is told and no window
    // is requested.
    if (m_ctx.periodFirst().isEmpty()) {
        m_dialogs.info(this, QStringLiteral("Data kewajiban khusus masih kosong "));
        return;
    }
    emit obligationConclusionRequested();
}

// The ending kind is not used: the pictures are removed however the window ends.
void ConclusionChooser::cleanUp(Ending) {
    // Back to the menu: the pictures written for the sheets go with the window.
    m_printing.removePictures();
}

} // namespace bkd::app
