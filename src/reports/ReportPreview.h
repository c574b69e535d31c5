#pragma once

#include "Layout.h"

#include <QHash>
#include <QImage>
#include <QPrinter>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace bkd::ui {
class Dialogs;
}

namespace bkd::reports {

// The print preview: pages at a chosen zoom (fit width, fit page, percentages, Ctrl+wheel), page
// by page, a search that highlights the words found, the outline of the sections, printing
// through the system's dialog with page setup, and saving as PDF. Page images are kept per zoom,
// so that turning back to a page costs nothing.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(ui::Dialogs& dialogs, QWidget* parent = nullptr);

    // Shows a prepared report; `pdfName` is the file name proposed when it is saved.
    void showDocument(Document doc, const QString& title, const QString& pdfName);

    const Document& document() const { return m_doc; }
    int currentPage() const { return m_page; }
    void goToPage(int page);
    // PageDown, PageUp, Home, End: through the whole document, page by page; true when handled.
    bool moveThroughDocument(int key);
    // Dots per millimetre of the page on screen.
    double scale() const;
    enum class Fit { Width, Page, Percent };
    void setZoom(Fit fit, int percent = 100);
    // Highlights every line holding the text (any case) and shows the first page that does; the
    // number of lines found.
    int find(const QString& text);
    int cachedPages() const { return int(m_cache.size()); }

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPage();
    // Scrolls the page so that this height (mm from its top) shows near the top of the view.
    void scrollTo(double mm);
    // An entry of the outline: its page, scrolled to where its section begins.
    void goToSection(QTreeWidgetItem* item);
    void print();
    void pageSetup();
    void savePdf();
    void zoomChosen(int index);
    QImage pageImage(int page, double dotsPerMm);

    ui::Dialogs& m_dialogs;
    Document m_doc;
    QString m_pdfName;
    int m_page = 0;
    Fit m_fit = Fit::Width;
    int m_percent = 100;
    QString m_search;
    QHash<QPair<int, int>, QImage> m_cache;
    std::unique_ptr<QPrinter> m_printer;

    QLabel* m_pageView;
    QScrollArea* m_scroll;
    QSpinBox* m_pageBox;
    QLabel* m_pageCount;
    QComboBox* m_zoom;
    QLineEdit* m_searchBox;
    QLabel* m_found;
    QTreeWidget* m_outline;
};

} // namespace bkd::reports
