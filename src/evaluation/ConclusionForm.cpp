/*
 * Window that judges a lecturer's workload for the context's academic year and semester. It shows
 * header lines, one table row per rule (requirement, performance in SKS, verdict), an overall line
 * and a note of activities left uncounted. `compute` reads the header and the field sums from the
 * service and judges the sums against the context's targets. `m_judged` records whether the last
 * read succeeded. The base window's timer or the save button then stores the last judged
 * conclusion through `storeConclusion`. Printing and the scan upload and download go through the
 * base window and the service for the same year and semester.
 */
#include "ConclusionForm.h"
#include "dossier/LecturerRecord.h"

#include "dossier/Context.h"
#include "reports/PrintService.h"
#include "reports/ReportPreview.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace bkd::evaluation {

namespace {
// The locale's decimal point, or '.' when it gives none. It is used both for the shown values and
// for the save, so the two agree.
QChar decimalPoint() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.front();
}

// A bold label for a value. The object name lets the label be found by name.
QLabel* valueLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}
} // namespace

ConclusionForm::ConclusionForm(ConclusionService& service, reports::PrintService& printing,
                               reports::ReportPreview& preview, const dossier::Context& context,
                               ui::Dialogs& dialogs, int saveDelayMs, QWidget* parent)
    : ConclusionWindow(printing, preview, dialogs, saveDelayMs, parent), m_service(service),
      m_ctx(context) {
    setObjectName(QStringLiteral("conclusionForm"));
    setWindowTitle(QStringLiteral("KESIMPULAN"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::makeTitle(QStringLiteral("KESIMPULAN"), this));

    m_certificate = valueLabel("headerCertificate", this);
    m_name = valueLabel("headerName", this);
    m_status = valueLabel("headerStatus", this);
    m_period = valueLabel("headerPeriod", this);
    const QList<QPair<QString, QLabel*>> lines = {
        {QStringLiteral("NIP/No. Sertifikat"), m_certificate},
        {QStringLiteral("Nama Lengkap"), m_name},
        {QStringLiteral("Status"), m_status},
        {QStringLiteral("Tahun Akademik"), m_period}};
    layout->addLayout(ui::captionedLines(lines, this));

    // Columns 2 to 4 get empty items up front, because `item()` returns null for a cell that has
    // none and `compute` calls `setText` on them directly.
    m_table = new QTableWidget(Conclusion::kRules, 5, this);
    m_table->setObjectName(QStringLiteral("conclusionTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Keterangan"),
                                        QStringLiteral("Syarat"), QStringLiteral("Kinerja"),
                                        QStringLiteral("Kesimpulan")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->horizontalHeader()->setStretchLastSection(true);
    const int widths[5] = {36, 190, 160, 80, 120};
    for (int c = 0; c < 5; ++c)
        m_table->setColumnWidth(c, widths[c]);
    for (int r = 0; r < Conclusion::kRules; ++r) {
        m_table->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        m_table->setItem(r, 1, new QTableWidgetItem(kRuleCaptions[size_t(r)]));
        for (int c = 2; c < 5; ++c)
            m_table->setItem(r, c, new QTableWidgetItem);
    }
    // Tall enough for the header, every rule row at the default row height, and 4 pixels more.
    m_table->setMinimumHeight(m_table->horizontalHeader()->height() +
                              Conclusion::kRules * m_table->verticalHeader()->defaultSectionSize() +
                              4);
    layout->addWidget(m_table);
    m_overall = valueLabel("conclusionText", this);
    layout->addWidget(m_overall);
    m_uncounted = new QLabel(this);
    m_uncounted->setObjectName(QStringLiteral("uncountedNote"));
    layout->addWidget(m_uncounted);
    layout->addWidget(makeSaveStatus("saveStatus"));

    auto* scans = new QGridLayout;
    const ScanControls scan =
        makeScanControls("uploadScanButton", "downloadScanButton", "scanName");
    scans->addWidget(new QLabel(QStringLiteral("Upload Hasil Print"), this), 0, 0);
    scans->addWidget(scan.upload, 0, 1);
    scans->addWidget(scan.name, 0, 2);
    scans->addWidget(new QLabel(QStringLiteral("Download Hasil Print"), this), 1, 0);
    scans->addWidget(scan.download, 1, 1);
    scans->setColumnStretch(2, 1);
    layout->addLayout(scans);

    auto* buttons = new QHBoxLayout;
    auto* saveButton = new QPushButton(QStringLiteral("Simpan dan Laporkan"), this);
    saveButton->setObjectName(QStringLiteral("saveConclusionButton"));
    auto* printBox = new QVBoxLayout;
    printBox->addWidget(new QLabel(QStringLiteral("Print Pernyataan Asesor"), this));
    auto* printButton = new QPushButton(QStringLiteral("Cetak"), this);
    printButton->setObjectName(QStringLiteral("printConclusionButton"));
    printBox->addWidget(printButton);
    auto* back = new QPushButton(QStringLiteral("Kembali"), this);
    back->setObjectName(QStringLiteral("conclusionBackButton"));
    buttons->addWidget(saveButton, 0, Qt::AlignBottom);
    buttons->addLayout(printBox);
    buttons->addStretch();
    buttons->addWidget(back, 0, Qt::AlignBottom);
    layout->addLayout(buttons);
    resize(640, 520);

    connect(saveButton, &QPushButton::clicked, this, [this] {
        // One save, one message: a pending automatic save is taken over by the button.
        saveTimer().stop();
        // After a failed read the sums are read again; a conclusion is saved only once judged.
        if (m_judged || compute())
            saveNow(true);
    });
    connect(printButton, &QPushButton::clicked, this, &ConclusionForm::print);
    connect(scan.upload, &QToolButton::clicked, this, [this] { uploadScan(false); });
    connect(back, &QPushButton::clicked, this, &ConclusionForm::leave);
    ui::bindWindowKeys(this, {}, back);
}

void ConclusionForm::open() {
    showScanName(m_service.scanName(m_ctx.academicYear(), m_ctx.semester()).value());
    // Stopped before judging again, so a save timed earlier cannot fire before the new judgement.
    saveTimer().stop();
    const bool judged = compute();
    show();
    raise();
    // A save is armed only when the sums could be judged.
    if (judged)
        armSave(false);
}

bool ConclusionForm::compute() {
    // If the header cannot be read, the previous header is kept and shown; before any successful
    // read that is the default.
    if (ResultOf<ConclusionHeader> h = m_service.header(); h)
        m_header = h.value();
    m_certificate->setText(dossier::joinedNumbers(m_header.nidn, m_header.certificate));
    m_name->setText(m_header.fullName);
    m_status->setText(m_header.lecturerType);
    m_period->setText(m_header.semester + QLatin1Char('-') + m_header.academicYear);

    // `m_judged` follows this read alone, so a failure here blocks the save button until a later
    // read succeeds.
    const ResultOf<FieldSums> sums = m_service.sums(m_ctx.academicYear(), m_ctx.semester());
    m_judged = bool(sums);
    if (!sums) {
        // No zeros judged in place of what could not be read: the stored conclusion stays.
        for (int r = 0; r < Conclusion::kRules; ++r)
            for (int c = 2; c < 5; ++c)
                m_table->item(r, c)->setText(QString());
        m_overall->setText(QStringLiteral("Kinerja tidak dapat dihitung"));
        m_overall->setStyleSheet(QStringLiteral("color: red"));
        m_uncounted->hide();
        m_dialogs.failure(this, QStringLiteral("Kinerja tidak dapat dihitung"), sums);
        return false;
    }
    // `m_conclusion` changes only on success. After a failure it still holds the last judged
    // conclusion.
    m_conclusion = judge(sums.value(), m_ctx.targets());
    const QChar point = decimalPoint();
    for (int r = 0; r < Conclusion::kRules; ++r) {
        m_table->item(r, 2)->setText(m_conclusion.requirements[size_t(r)]);
        m_table->item(r, 3)->setText(m_conclusion.values[size_t(r)].toString(point) +
                                     QStringLiteral(" SKS"));
        QTableWidgetItem* verdict = m_table->item(r, 4);
        verdict->setText(m_conclusion.verdict(r));
        // An unmet rule's verdict is shown in red, a met one in black.
        verdict->setForeground(m_conclusion.met[size_t(r)] ? Qt::black : Qt::red);
    }
    m_overall->setText(m_conclusion.overall());
    m_overall->setStyleSheet(m_conclusion.allMet ? QStringLiteral("color: black")
                                                 : QStringLiteral("color: red"));
    const int uncounted = m_conclusion.fields.uncounted;
    // The note appears only when some activity's achievement was not a number. For example, 2 such
    // activities give "2 kegiatan tidak dihitung…".
    m_uncounted->setText(
        uncounted ? QStringLiteral("%1 kegiatan tidak dihitung: capaian bukan angka").arg(uncounted)
                  : QString());
    m_uncounted->setVisible(uncounted > 0);
    return true;
}

Result ConclusionForm::storeConclusion() {
    // Saves the conclusion and header from the last successful `compute`, with the same decimal
    // point as the display.
    return m_service.save(m_ctx.academicYear(), m_ctx.semester(), m_conclusion, m_header,
                          m_ctx.fullName(), m_ctx.lecturerId(), decimalPoint());
}

void ConclusionForm::print() {
    // A logo that cannot be written is reported, but printing still goes ahead.
    if (Result written = m_printing.writeLogo(); !written)
        m_dialogs.failure(this, QStringLiteral("Logo tidak dapat disiapkan untuk laporan"),
                          written);
    QString period = m_ctx.academicYear() + QLatin1Char(' ') + m_ctx.semester();
    // Slashes in the period would split the file name, so a year "X/Y" becomes "X-Y". The trim
    // drops the trailing space when the semester is empty.
    period.replace(QLatin1Char('/'), QLatin1Char('-'));
    printSheet(3, m_ctx.academicYear(), m_ctx.semester(), QStringLiteral("Lembar Koreksi Asesor"),
               QStringLiteral("Lembar Koreksi Asesor %1.pdf").arg(period.trimmed()));
}

Result ConclusionForm::storeScan(const QString& file) {
    return m_service.uploadScan(m_ctx.academicYear(), m_ctx.semester(), file);
}

Result ConclusionForm::fetchScan(const QString& storedName, const QString& folder) {
    return m_service.downloadScan(m_ctx.academicYear(), m_ctx.semester(), storedName, folder);
}

void ConclusionForm::cleanUp(Ending ending) {
    // The system's close leaves the logo, as "Kembali" does not.
    if (ending == Ending::Back)
        m_printing.removePictures();
    else
        m_printing.removePhoto();
    // The base window's cleanup runs after the pictures are removed.
    ConclusionWindow::cleanUp(ending);
}

} // namespace bkd::evaluation
