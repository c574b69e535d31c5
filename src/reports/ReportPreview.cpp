/*
 * Shows a prepared report page by page in a scrolling view, with zoom, search highlighting, a
 * section outline, printing and PDF export. `showDocument` resets all per-document state and then
 * calls `showPage`, the single place that renders the current page (from a cache keyed by page and
 * zoom), overlays the search marks and keeps the page spin box in step. Navigation, zoom, search
 * and resize all change `m_page`, `m_fit` or `m_search` and then end in `showPage`. Printing and
 * PDF export reuse `printDocument` and `writePdf` on the same `Document`, with one `QPrinter` kept
 * across prints.
 */
#include "ReportPreview.h"

#include "Render.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace bkd::reports {

namespace {
// The zoom box lists these after its two fit entries, so combo index 2 is 50% and index 7 is 200%.
const int kPercents[] = {50, 75, 100, 125, 150, 200};

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

ReportPreview::ReportPreview(ui::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("reportPreview"));
    setWindowTitle(QStringLiteral("Pratinjau Laporan"));
    setWindowFlags(Qt::Window);
    auto* layout = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    auto* first = button(QStringLiteral("|<"), "previewFirst", this);
    auto* previous = button(QStringLiteral("<"), "previewPrevious", this);
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("previewPageBox"));
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("previewPageCount"));
    auto* next = button(QStringLiteral(">"), "previewNext", this);
    auto* last = button(QStringLiteral(">|"), "previewLast", this);
    for (QPushButton* b : {first, previous, next, last})
        b->setFixedWidth(32);
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("previewZoom"));
    // The order of these entries is what `zoomChosen` maps by index: 0 fits the width, 1 fits the
    // page, the rest are `kPercents`.
    m_zoom->addItem(QStringLiteral("Lebar halaman"));
    m_zoom->addItem(QStringLiteral("Satu halaman"));
    for (int p : kPercents)
        m_zoom->addItem(QStringLiteral("%1%").arg(p));
    m_searchBox = new QLineEdit(this);
    m_searchBox->setObjectName(QStringLiteral("previewSearch"));
    m_searchBox->setPlaceholderText(QStringLiteral("Cari teks"));
    m_searchBox->setMinimumWidth(140);
    auto* findButton = button(QStringLiteral("Cari"), "previewFind", this);
    m_found = new QLabel(this);
    m_found->setObjectName(QStringLiteral("previewFound"));
    auto* print = button(QStringLiteral("Cetak"), "previewPrint", this);
    auto* setup = button(QStringLiteral("Pengaturan Halaman"), "previewPageSetup", this);
    auto* save = button(QStringLiteral("Simpan PDF"), "previewSavePdf", this);
    auto* close = button(QStringLiteral("Tutup"), "previewClose", this);
    bar->addWidget(first);
    bar->addWidget(previous);
    bar->addWidget(m_pageBox);
    bar->addWidget(m_pageCount);
    bar->addWidget(next);
    bar->addWidget(last);
    bar->addSpacing(12);
    bar->addWidget(m_zoom);
    bar->addSpacing(12);
    bar->addWidget(m_searchBox, 1);
    bar->addWidget(findButton);
    bar->addWidget(m_found);
    bar->addSpacing(12);
    bar->addWidget(print);
    bar->addWidget(setup);
    bar->addWidget(save);
    bar->addWidget(close);
    layout->addLayout(bar);

    auto* split = new QSplitter(this);
    m_outline = new QTreeWidget(split);
    m_outline->setObjectName(QStringLiteral("previewOutline"));
    m_outline->setHeaderLabel(QStringLiteral("Bagian"));
    m_scroll = new QScrollArea(split);
    m_scroll->setObjectName(QStringLiteral("previewScroll"));
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pageView = new QLabel(m_scroll);
    m_pageView->setObjectName(QStringLiteral("previewPage"));
    m_scroll->setWidget(m_pageView);
    // The viewport gets the wheel and key events, and the scroll area itself gets keys when it
    // holds focus; both go to `eventFilter`.
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->installEventFilter(this); // PageDown, PageUp, Home and End move through pages
    split->addWidget(m_outline);
    split->addWidget(m_scroll);
    split->setStretchFactor(1, 1);
    split->setSizes({180, 800});
    layout->addWidget(split, 1);
    resize(1000, 760);

    connect(first, &QPushButton::clicked, this, [this] { goToPage(0); });
    connect(previous, &QPushButton::clicked, this, [this] { goToPage(m_page - 1); });
    connect(next, &QPushButton::clicked, this, [this] { goToPage(m_page + 1); });
    connect(last, &QPushButton::clicked, this, [this] { goToPage(int(m_doc.pages.size()) - 1); });
    // The spin box counts from 1 and pages from 0; `showPage` blocks its signals while setting it,
    // so this fires only on user edits.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { goToPage(v - 1); });
    connect(m_zoom, &QComboBox::activated, this, &ReportPreview::zoomChosen);
    connect(findButton, &QPushButton::clicked, this, [this] { find(m_searchBox->text()); });
    connect(m_searchBox, &QLineEdit::returnPressed, this, [this] { find(m_searchBox->text()); });
    connect(m_outline, &QTreeWidget::itemActivated, this, &ReportPreview::goToSection);
    connect(m_outline, &QTreeWidget::itemClicked, this, &ReportPreview::goToSection);
    connect(print, &QPushButton::clicked, this, &ReportPreview::print);
    connect(setup, &QPushButton::clicked, this, &ReportPreview::pageSetup);
    connect(save, &QPushButton::clicked, this, &ReportPreview::savePdf);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    ui::bindWindowKeys(this, {}, close); // Enter belongs to the search box
}

void ReportPreview::showDocument(Document doc, const QString& title, const QString& pdfName) {
    m_doc = std::move(doc);
    m_pdfName = pdfName;
    // Cached images and the search belong to the previous document, whose page indices no longer
    // apply.
    m_cache.clear();
    m_search.clear();
    m_searchBox->clear();
    m_found->clear();
    setWindowTitle(title);
    m_outline->clear();
    for (const OutlineEntry& entry : m_doc.outline) {
        auto* item = new QTreeWidgetItem(m_outline, {entry.title});
        item->setToolTip(0, entry.title);
        item->setData(0, Qt::UserRole, entry.page);
        // Each outline item carries its page and its height in mm, read back by `goToSection`.
        item->setData(0, Qt::UserRole + 1, entry.y);
    }
    const int pages = int(m_doc.pages.size());
    // With signals blocked, the range clamp cannot call `goToPage` against the new document; the
    // minimum range of 1 keeps the box valid with zero pages.
    m_pageBox->blockSignals(true);
    m_pageBox->setRange(1, qMax(1, pages));
    m_pageBox->blockSignals(false);
    m_pageCount->setText(QStringLiteral("dari %1").arg(pages));
    m_page = 0;
    show();
    raise();
    showPage();
}

double ReportPreview::scale() const {
    const double screenDpmm = logicalDpiX() / 25.4;
    // A 24 pixel margin is kept free. For example, a viewport 800 pixels wide fitting a 210 mm
    // width gives 776/210 ≈ 3.70 pixels per mm.
    const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
    switch (m_fit) {
    case Fit::Width:
        return qMax(0.5, room.width() / m_doc.pageWidth);
    case Fit::Page:
        return qMax(0.5, qMin(room.width() / m_doc.pageWidth, room.height() / m_doc.pageHeight));
    case Fit::Percent:
        break;
    }
    // Percent zoom is relative to the screen's real size: at 96 dpi that is 3.78 pixels per mm, so
    // 150% gives about 5.67.
    return screenDpmm * m_percent / 100.0;
}

void ReportPreview::setZoom(Fit fit, int percent) {
    m_fit = fit;
    // Percentages are clamped to 10 through 800 before the page is redrawn.
    m_percent = qBound(10, percent, 800);
    showPage();
}

void ReportPreview::zoomChosen(int index) {
    if (index == 0)
        setZoom(Fit::Width);
    else if (index == 1)
        setZoom(Fit::Page);
    else
        setZoom(Fit::Percent, kPercents[index - 2]);
}

void ReportPreview::goToPage(int page) {
    if (m_doc.pages.empty())
        return;
    // Out-of-range requests from the buttons, such as previous on the first page, are clamped
    // rather than ignored.
    page = qBound(0, page, int(m_doc.pages.size()) - 1);
    // The redraw is skipped only when this page is already drawn and the box agrees; otherwise the
    // scroll stays where the reader left it.
    if (page == m_page && m_pageBox->value() == page + 1 && !m_pageView->pixmap().isNull())
        return;
    m_page = page;
    showPage();
    m_scroll->verticalScrollBar()->setValue(0); // a page opens at its top
}

void ReportPreview::goToSection(QTreeWidgetItem* item) {
    // The section where it stands on its page, not the page's top.
    goToPage(item->data(0, Qt::UserRole).toInt());
    // This scroll applies even when `goToPage` returned early because the page was already shown.
    scrollTo(item->data(0, Qt::UserRole + 1).toDouble());
}

bool ReportPreview::moveThroughDocument(int key) {
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int last = int(m_doc.pages.size()) - 1;
    switch (key) {
    case Qt::Key_PageDown:
        // PageDown scrolls within the page until its foot and then turns to the next page, whose
        // top `goToPage` shows.
        if (bar->value() < bar->maximum())
            bar->setValue(bar->value() + bar->pageStep());
        else if (m_page < last)
            goToPage(m_page + 1);
        return true;
    case Qt::Key_PageUp:
        if (bar->value() > bar->minimum()) {
            bar->setValue(bar->value() - bar->pageStep());
        } else if (m_page > 0) {
            goToPage(m_page - 1);
            // This works because `goToPage` has already resized the label to the new page, so the
            // maximum belongs to it.
            bar->setValue(bar->maximum()); // the foot of the page before
        }
        return true;
    case Qt::Key_Home:
        goToPage(0);
        bar->setValue(0);
        return true;
    case Qt::Key_End:
        // With an empty document `last` is -1, and `goToPage` returns without change.
        goToPage(last);
        bar->setValue(bar->maximum());
        // True is returned for all four keys even when nothing moved, so the scroll area does not
        // also handle them.
        return true;
    default:
        return false;
    }
}

QImage ReportPreview::pageImage(int page, double dotsPerMm) {
    // Scales are keyed to thousandths, so 3.7795 becomes 3780; entries stay until `showDocument`
    // clears them.
    const auto key = qMakePair(page, qRound(dotsPerMm * 1000));
    auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd())
        return it.value();
    const QImage image = renderPage(m_doc, page, dotsPerMm);
    m_cache.insert(key, image);
    return image;
}

void ReportPreview::showPage() {
    if (m_doc.pages.empty()) {
        m_pageView->clear();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const double dotsPerMm = scale();
    // Rendering at the device pixel ratio keeps text sharp on high-density screens; at ratio 2 and
    // 3.7 pixels per mm the image uses 7.4 per mm.
    QImage image = pageImage(m_page, dotsPerMm * ratio);
    if (!m_search.isEmpty()) {
        // The words found, marked on a copy of the cached page.
        QList<QRectF> marks;
        for (const TextLine* line : m_doc.textOf(m_page))
            if (line->text.contains(m_search, Qt::CaseInsensitive))
                marks << line->box();
        if (!marks.isEmpty()) {
            // The marks go on a copy so the cached image stays unmarked for later searches.
            QImage marked = image.copy();
            QPainter painter(&marked);
            // Multiply blending tints the white paper yellow while black text stays black and
            // readable.
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            for (const QRectF& mm : marks)
                painter.fillRect(QRectF(mm.x() * dotsPerMm * ratio, mm.y() * dotsPerMm * ratio,
                                        mm.width() * dotsPerMm * ratio,
                                        mm.height() * dotsPerMm * ratio),
                                 QColor(255, 225, 0));
            image = marked;
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // The pixmap keeps its device pixels but is laid out at logical size, so the label and scroll
    // range match `scale()`.
    pixmap.setDevicePixelRatio(ratio);
    m_pageView->setPixmap(pixmap);
    m_pageView->resize(pixmap.deviceIndependentSize().toSize());
    // Blocking signals stops this update from triggering `goToPage` through the spin box
    // connection.
    m_pageBox->blockSignals(true);
    m_pageBox->setValue(m_page + 1);
    m_pageBox->blockSignals(false);
}

int ReportPreview::find(const QString& text) {
    // An empty or blank search clears the marks on the next redraw and the count label.
    m_search = text.trimmed();
    int found = 0;
    int firstPage = -1;
    double firstY = 0;
    if (!m_search.isEmpty()) {
        for (int p = 0; p < int(m_doc.pages.size()); ++p)
            for (const TextLine* line : m_doc.textOf(p))
                if (line->text.contains(m_search, Qt::CaseInsensitive)) {
                    // Lines are counted, not occurrences: a line holding the text twice counts
                    // once.
                    ++found;
                    // The first hit from the page shown on, else the first of all.
                    if (firstPage < 0 || (firstPage < m_page && p >= m_page)) {
                        firstPage = p;
                        firstY = line->box().top();
                    }
                }
    }
    m_found->setText(m_search.isEmpty() ? QString()
                     : found            ? QStringLiteral("%1 ditemukan").arg(found)
                                        : QStringLiteral("Tidak ditemukan"));
    if (firstPage >= 0)
        m_page = firstPage;
    showPage();
    if (firstPage >= 0)
        scrollTo(firstY);
    return found;
}

void ReportPreview::scrollTo(double mm) {
    // Millimetres times the scale give logical pixels; 40 are subtracted so the target sits a
    // little below the top. At 3.78 pixels per mm, 50 mm gives a value of 149, and the scroll bar
    // clamps negative values to its minimum.
    m_scroll->verticalScrollBar()->setValue(qRound(mm * scale()) - 40);
}

void ReportPreview::print() {
    // The printer is created once and kept, so choices from the dialog or page setup carry over to
    // later prints.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_printer->setPageOrientation(QPageLayout::Portrait);
        // Full-page mode with zero margins puts the painter's origin at the paper corner, which
        // `paintPage` requires.
        m_printer->setFullPage(true);
        m_printer->setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    m_printer->setDocName(windowTitle());
    if (!m_dialogs.choosePrinter(this, *m_printer))
        return;
    // A 1200 dpi printer, for example, gives 1200/25.4 ≈ 47.24 dots per mm.
    const Result printed = printDocument(m_doc, *m_printer, m_printer->resolution() / 25.4);
    if (!printed)
        m_dialogs.failure(this, QStringLiteral("Pencetakan gagal, silahkan coba lagi"), printed);
}

void ReportPreview::pageSetup() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // When created here, the printer skips the A4 and portrait setup, because `print` only
        // does that while no printer exists.
        m_printer->setFullPage(true);
    }
    m_dialogs.setUpPage(this, *m_printer);
}

void ReportPreview::savePdf() {
    // The dialog layer places the name where the user saves files, never in the program's folder.
    const QString file = m_dialogs.saveFile(this, QStringLiteral("Simpan PDF"), m_pdfName,
                                            QStringLiteral("PDF (*.pdf)"));
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return;
    const Result written = writePdf(m_doc, file, windowTitle());
    if (written)
        m_dialogs.message(this, QStringLiteral("Informasi"), QStringLiteral("PDF berhasil disimpan"),
                          ui::Dialogs::Icon::Information, QDir::toNativeSeparators(file));
    else
        m_dialogs.failure(this, QStringLiteral("PDF gagal disimpan, silahkan coba lagi"), written);
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_scroll || watched == m_scroll->viewport()) &&
        event->type() == QEvent::KeyPress &&
        moveThroughDocument(static_cast<QKeyEvent*>(event)->key()))
        return true;
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // The current percent is derived from the actual scale, so Ctrl+wheel also starts from
            // a fit mode. A fit width of 3.70 against 3.78 screen pixels per mm gives 98%, and one
            // step up gives 108, rounded down to 105.
            const int current = qRound(scale() / (logicalDpiX() / 25.4) * 100);
            const int step = wheel->angleDelta().y() > 0 ? 10 : -10;
            // Integer division snaps to a multiple of 5, and wheel zoom stays between 25% and
            // 400%.
            setZoom(Fit::Percent, qBound(25, (current + step) / 5 * 5, 400));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the fit modes depend on the viewport size, so percent zoom needs no redraw on resize.
    if (m_fit != Fit::Percent && isVisible())
        showPage();
}

void ReportPreview::closeEvent(QCloseEvent* event) {
    event->accept();
    // The owner learns of the close through this signal; the event is always accepted.
    emit closed();
}

} // namespace bkd::reports
