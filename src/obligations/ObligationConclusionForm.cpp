/*
 * Builds the obligation conclusion window: identity lines, three year lists beside a legend of
 * work codes, the bold conclusion text, a hidden uncounted note, the save status, and the print,
 * scan, back and save controls. open fills the identity lines and year heads from the period, then
 * evaluates. evaluate asks ObligationConclusions for the period's result, fills the lists, keeps
 * it in m_conclusion and arms the delayed save when the total differs from this run's last one.
 * The overrides give the ConclusionWindow base what it stores and fetches: the judged flag, the
 * conclusion save and the scan upload and download, all keyed by the current period.
 */
#include "ObligationConclusionForm.h"

#include "dossier/Context.h"
#include "reports/PrintService.h"
#include "reports/ReportPreview.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace bkd::obligations {

namespace {
// Creates a label parented to the window and gives it the object name passed in.
QLabel* named(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}
} // namespace

ObligationConclusionForm::ObligationConclusionForm(ObligationConclusions& conclusions,
                                                   reports::PrintService& printing,
                                                   reports::ReportPreview& preview,
                                                   const dossier::Context& context,
                                                   ui::Dialogs& dialogs, int saveDelayMs,
                                                   QWidget* parent)
    : ConclusionWindow(printing, preview, dialogs, saveDelayMs, parent),
      m_conclusions(conclusions), m_ctx(context) {
    setObjectName(QStringLiteral("obligationConclusionForm"));
    setWindowTitle(QStringLiteral("KESIMPULAN WAJIB KHUSUS"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::makeTitle(QStringLiteral("KESIMPULAN"), this));
    m_identity = named("obligationIdentity", this);
    m_name = named("obligationName", this);
    m_periodLine = named("obligationPeriod", this);
    m_position = named("obligationPosition", this);
    const QList<QPair<QString, QLabel*>> lines = {
        {QStringLiteral("NIP/No. Sertifikat"), m_identity},
        {QStringLiteral("Nama Lengkap"), m_name},
        {QStringLiteral("Periode"), m_periodLine},
        {QStringLiteral("Jabatan"), m_position}};
    layout->addLayout(ui::captionedLines(lines, this));

    layout->addWidget(new QLabel(QStringLiteral("Tahun"), this));
    auto* lists = new QHBoxLayout;
    // Object names run from 1, so the columns are yearHead1..3 with yearCodes1..3.
    for (int y = 0; y < 3; ++y) {
        auto* column = new QVBoxLayout;
        m_yearHeads[size_t(y)] = named(qPrintable(QStringLiteral("yearHead%1").arg(y + 1)), this);
        m_years[size_t(y)] = new QListWidget(this);
        m_years[size_t(y)]->setObjectName(QStringLiteral("yearCodes%1").arg(y + 1));
        column->addWidget(m_yearHeads[size_t(y)]);
        column->addWidget(m_years[size_t(y)]);
        lists->addLayout(column);
    }
    auto* legend = new QLabel(QStringLiteral("Catatan:\nM1 = Jurnal internasional \nM2 = karya "
                                             "monomental\nM3 = Jurnal internasional "
                                             "bereputasi\nM4 =  Seminar internasional "
                                             "bereputasi\nM5 =  Jurnal Nasional Terakreditasi\nM6 "
                                             "=  Jurnal Nasional\nP   =  Paten\nB   =  Buku"),
                              this);
    legend->setObjectName(QStringLiteral("legend"));
    lists->addWidget(legend);
    layout->addLayout(lists, 1);
    m_text = named("obligationConclusionText", this);
    QFont bold = m_text->font();
    bold.setBold(true);
    m_text->setFont(bold);
    layout->addWidget(m_text);
    m_uncounted = named("obligationUncountedNote", this);
    m_uncounted->setStyleSheet(QStringLiteral("color: red"));
    // Shown only by evaluate, when at least one work was left uncounted.
    m_uncounted->hide();
    layout->addWidget(m_uncounted);
    layout->addWidget(makeSaveStatus("obligationSaveStatus"));

    auto* bottom = new QGridLayout;
    auto* print = new QPushButton(QStringLiteral("Cetak"), this);
    print->setObjectName(QStringLiteral("printObligationButton"));
    const ScanControls scan =
        makeScanControls("uploadObligationScan", "downloadObligationScan", "obligationScanName");
    auto* back = new QPushButton(QStringLiteral("Kembali"), this);
    back->setObjectName(QStringLiteral("obligationConclusionBack"));
    auto* saveButton = new QPushButton(QStringLiteral("Simpan dan Laporkan"), this);
    saveButton->setObjectName(QStringLiteral("saveObligationConclusion"));
    bottom->addWidget(new QLabel(QStringLiteral("Print Pernyataan Asesor"), this), 0, 0);
    bottom->addWidget(print, 0, 1);
    bottom->addWidget(new QLabel(QStringLiteral("Upload Hasil Print"), this), 1, 0);
    bottom->addWidget(scan.upload, 1, 1);
    bottom->addWidget(scan.name, 1, 2);
    bottom->addWidget(new QLabel(QStringLiteral("Download Hasil Print"), this), 2, 0);
    bottom->addWidget(scan.download, 2, 1);
    bottom->addWidget(back, 3, 0);
    bottom->addWidget(saveButton, 3, 2, Qt::AlignRight);
    bottom->setColumnStretch(2, 1);
    layout->addLayout(bottom);
    resize(700, 560);

    connect(print, &QPushButton::clicked, this, &ObligationConclusionForm::print);
    connect(scan.upload, &QToolButton::clicked, this, [this] { uploadScan(true); });
    // Passes true to armSave, where an evaluation passes false; a read that fails again saves
    // nothing.
    connect(saveButton, &QPushButton::clicked, this, [this] {
        // After a failed read the works are read again; only a judged conclusion is saved.
        if (m_judged || evaluate())
            armSave(true);
    });
    // handOver runs before backRequested is emitted, so it is done by the time the receiver acts
    // on the signal.
    connect(back, &QPushButton::clicked, this, [this] {
        handOver();
        emit backRequested();
    });
    ui::bindWindowKeys(this, {}, back);
}

// For a period whose first year is 2020 the three heads read 2020, 2021 and 2022.
void ObligationConclusionForm::open(const Period& period) {
    m_period = period;
    const ResultOf<QPair<QString, QString>> identity = m_conclusions.identity();
    m_identity->setText(identity.value().first);
    m_name->setText(identity.value().second);
    m_periodLine->setText(QStringLiteral("%1 sampai %2").arg(period.first).arg(period.last()));
    m_position->setText(m_ctx.functionalPosition());
    for (int y = 0; y < 3; ++y)
        m_yearHeads[size_t(y)]->setText(QString::number(period.first + y));
    // A save still pending from an earlier showing is dropped; evaluate arms a new one only if the
    // total changed.
    saveTimer().stop();
    evaluate();
    showScanName(m_conclusions.scanName(period).value());
    show();
    raise();
}

// On failure m_judged is false, the lists are emptied and m_conclusion keeps its earlier value, so
// nothing new is stored.
bool ObligationConclusionForm::evaluate() {
    const ResultOf<ObligationConclusion> evaluated = m_conclusions.evaluate(m_period);
    m_judged = bool(evaluated);
    if (!evaluated) {
        // Nothing judged from what could not be read: the stored conclusion stays as it is.
        for (QListWidget* list : m_years)
            list->clear();
        m_text->setText(QStringLiteral("Kesimpulan tidak dapat dihitung"));
        m_text->setStyleSheet(QStringLiteral("color: red"));
        m_dialogs.failure(this, QStringLiteral("Kesimpulan tidak dapat dihitung"), evaluated);
        return false;
    }
    const ObligationConclusion& c = evaluated.value();
    for (int y = 0; y < 3; ++y) {
        m_years[size_t(y)]->clear();
        m_years[size_t(y)]->addItems(c.codes[size_t(y)]);
    }
    // What is saved is what the lists show, the codes of this evaluation.
    m_conclusion = c;
    m_uncounted->setText(
        QStringLiteral("%1 karya tidak dihitung: bobot bukan angka atau terlalu besar")
            .arg(c.uncounted));
    m_uncounted->setVisible(c.uncounted > 0);
    // The first showing evaluates; later ones only when the total changed.
    if (!m_lastTotal || *m_lastTotal != c.total) {
        m_lastTotal = c.total;
        m_text->setText(c.text());
        m_text->setStyleSheet(c.met ? QStringLiteral("color: black")
                                    : QStringLiteral("color: red"));
        armSave(false);
    }
    return true;
}

// Stores the last judged conclusion together with the context's position, full name and lecturer
// id and the identity line as the window shows it.
Result ObligationConclusionForm::storeConclusion() {
    return m_conclusions.save(m_period, m_conclusion, m_ctx.functionalPosition(),
                              m_identity->text(), m_ctx.fullName(), m_ctx.lecturerId());
}

// The file name uses first and last() of the period, so a period from 2020 to 2022 gives
// "Kesimpulan Wajib Khusus 2020-2022.pdf".
void ObligationConclusionForm::print() {
    printSheet(4, m_ctx.academicYear(), m_ctx.semester(),
               QStringLiteral("Kesimpulan Wajib Khusus"),
               QStringLiteral("Kesimpulan Wajib Khusus %1-%2.pdf")
                   .arg(m_period.first)
                   .arg(m_period.last()));
}

// The scan is stored against the current period and the context's lecturer id.
Result ObligationConclusionForm::storeScan(const QString& file) {
    return m_conclusions.uploadScan(m_period, file, m_ctx.lecturerId());
}

// Fetches the scan stored for the current period into the chosen folder.
Result ObligationConclusionForm::fetchScan(const QString& storedName, const QString& folder) {
    return m_conclusions.downloadScan(m_period, storedName, folder);
}


} // namespace bkd::obligations
