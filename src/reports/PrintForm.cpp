/*
 * Shows a window where the user picks one of two reports, with a completeness line above the list
 * and print and back buttons below it. Choosing a row swaps which of the two "Cetak" buttons is
 * visible. Clicking one asks PrintService to prepare a Document for the context's academic year
 * and semester, then hands it to ReportPreview along with a suggested PDF file name. open() resets
 * the choice to the first row, writes the logo and recounts the gaps through the counter set from
 * outside; cleanUp() removes the pictures and hides the preview.
 */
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
// Each title is both the list entry's text and the prefix of the PDF name offered by the preview.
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
    auto* completeness = new QHBoxLayout;
    m_completeness = new QLabel(this);
    m_completeness->setObjectName(QStringLiteral("completenessLine"));
    m_showGaps = new QPushButton(QStringLiteral("Lihat"), this);
    m_showGaps->setObjectName(QStringLiteral("showGapsButton"));
    completeness->addWidget(m_completeness, 1);
    completeness->addWidget(m_showGaps);
    layout->addLayout(completeness);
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
    resize(420, 240);

    connect(m_list, &QListWidget::currentRowChanged, this, &PrintForm::choose);
    // The template number does not follow the list order: the plan, listed first, prints template
    // 2 and the report prints template 1.
    connect(m_printPlan, &QPushButton::clicked, this, [this] { print(2, kPlan); });
    connect(m_printReport, &QPushButton::clicked, this, [this] { print(1, kReport); });
    connect(back, &QPushButton::clicked, this, &PrintForm::leave);
    connect(m_showGaps, &QPushButton::clicked, this, &PrintForm::completenessRequested);
    ui::bindWindowKeys(this, {m_printPlan, m_printReport}, back);
    // Called by hand because no row is current yet, so no currentRowChanged has fired to set the
    // buttons.
    choose(0);
}

void PrintForm::open() {
    // setCurrentRow emits currentRowChanged only when the row actually changes, so choose(0) is
    // repeated below for a form reopened with row 0 still current.
    m_list->setCurrentRow(0);
    choose(0);
    // A failed logo is reported, but the form still opens and printing stays possible.
    if (Result written = m_service.writeLogo(); !written)
        m_dialogs.failure(this, QStringLiteral("Logo tidak dapat disiapkan untuk laporan"),
                          written);
    refreshCompleteness();
    show();
    raise();
    // The reports are what the form is for: Enter prints the chosen one, not "Lihat".
    m_list->setFocus();
}

void PrintForm::refreshCompleteness() {
    // With no counter set, the count is taken as 0, so the line reads as complete.
    const ResultOf<int> gaps = m_countGaps ? m_countGaps() : ResultOf<int>(0);
    // A count that failed is not complete, so it is shown in red like a real gap.
    const bool complete = gaps && gaps.value() == 0;
    if (!gaps)
        m_completeness->setText(QStringLiteral("Kelengkapan: tidak dapat diperiksa (%1)")
                                    .arg(gaps.error()));
    else if (complete)
        m_completeness->setText(QStringLiteral("Kelengkapan: data lengkap"));
    else
        m_completeness->setText(QStringLiteral("Kelengkapan: %1 kekurangan").arg(gaps.value()));
    m_completeness->setStyleSheet(complete ? QStringLiteral("color: #1b7f2a; font-weight: bold;")
                                           : QStringLiteral("color: #c62828; font-weight: bold;"));
    // "Lihat" appears only when the count succeeded and found at least one gap.
    m_showGaps->setVisible(gaps && !complete);
}

void PrintForm::choose(int row) {
    // Any row other than 1, including -1 for no selection, shows the plan's button.
    m_printPlan->setVisible(row != 1);
    m_printReport->setVisible(row == 1);
}

void PrintForm::print(int templateNumber, const QString& title) {
    const ResultOf<Document> prepared =
        m_service.prepare(templateNumber, m_ctx.academicYear(), m_ctx.semester());
    // An unreadable template gets its own message naming the file, N.fr3; every other failure gets
    // the generic one below.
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
    // For year "X/Y" and semester "Ganjil" this gives "X-Y Ganjil", since a slash cannot stand in
    // a file name; trimmed() drops the trailing space when the semester is empty.
    QString period = m_ctx.academicYear() + QLatin1Char(' ') + m_ctx.semester();
    period.replace(QLatin1Char('/'), QLatin1Char('-'));
    m_preview.showDocument(prepared.value(), title,
                           QStringLiteral("%1 %2.pdf").arg(title, period.trimmed()));
}

// Runs however the window ends: it clears the pictures the service wrote and closes any open
// preview.
void PrintForm::cleanUp(Ending) {
    m_service.removePictures();
    m_preview.hide();
}

} // namespace bkd::reports
