#include "PrintForm.h"

#include "PrintService.h"
#include "ReportPreview.h"
#include "dossier/Context.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace bkd::reports {

namespace {
const QString kPlan = QStringLiteral("Laporan Rencana Beban Kerja Dosen");
const QString kReport = QStringLiteral("Laporan Kinerja Dosen");
} // namespace

PrintForm::PrintForm(PrintService& service, const dossier::Context& context, ui::Dialogs& dialogs,
                     ReportPreview& preview, QWidget* parent)
    : MenuWindow(parent), m_service(service), m_ctx(context), m_dialogs(dialogs), m_preview(preview) {
    setObjectName(QStringLiteral("printForm"));
    setWindowTitle(QStringLiteral("Cetak Laporan"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Pilih laporan yang akan dicetak"), this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("reportList"));
    m_list->addItems({kPlan, kReport});
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    // The two "Cetak" buttons share one place: only the chosen report's shows.
    m_printPlan = new QPushButton(QStringLiteral("Cetak"), this);
    m_printPlan->setObjectName(QStringLiteral("printPlanButton"));
    m_printReport = new QPushButton(QStringLiteral("Cetak"), this);
    m_printReport->setObjectName(QStringLiteral("printReportButton"));
    auto* back = new QPushButton(QStringLiteral("Kembali"), this);
    back->setObjectName(QStringLiteral("printBackButton"));
    buttons->addWidget(m_printPlan);
    buttons->addWidget(m_printReport);
    buttons->addStretch();
    buttons->addWidget(back);
    layout->addLayout(buttons);
    resize(380, 220);

    connect(m_list, &QListWidget::currentRowChanged, this, &PrintForm::choose);
    connect(m_printPlan, &QPushButton::clicked, this, [this] { print(2, kPlan); });
    connect(m_printReport, &QPushButton::clicked, this, [this] { print(1, kReport); });
    connect(back, &QPushButton::clicked, this, &PrintForm::leave);
    ui::bindWindowKeys(this, {m_printPlan, m_printReport}, back);
    choose(0);
}

void PrintForm::open() {
    m_list->setCurrentRow(0);
    choose(0);
    if (Result written = m_service.writeLogo(); !written)
        m_dialogs.failure(this, QStringLiteral("Logo tidak dapat disiapkan untuk laporan"),
                          written);
    show();
    raise();
}

void PrintForm::choose(int row) {
    m_printPlan->setVisible(row != 1);
    m_printReport->setVisible(row == 1);
}

void PrintForm::print(int templateNumber, const QString& title) {
    const ResultOf<Document> prepared =
        m_service.prepare(templateNumber, m_ctx.academicYear(), m_ctx.semester());
    if (prepared.status() == Result::Status::Invalid) {
        m_dialogs.failure(
            this, QStringLiteral("Template laporan tidak dapat dibaca: %1.fr3").arg(templateNumber),
            prepared);
        return;
    }
    if (!prepared) {
        m_dialogs.failure(this, QStringLiteral("Laporan tidak dapat disiapkan"), prepared);
        return;
    }
    QString period = m_ctx.academicYear() + QLatin1Char(' ') + m_ctx.semester();
    period.replace(QLatin1Char('/'), QLatin1Char('-'));
    m_preview.showDocument(prepared.value(), title,
                           QStringLiteral("%1 %2.pdf").arg(title, period.trimmed()));
}

void PrintForm::cleanUp(Ending) {
    m_service.removePictures();
    m_preview.hide();
}

} // namespace bkd::reports
