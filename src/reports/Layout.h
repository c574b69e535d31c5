#pragma once

#include "Template.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

class QFont;

namespace bkd::reports {

// What a report prints: named datasets of rows (column -> text), filled by the caller; the engine
// runs no SQL.
using Row = QHash<QString, QString>;
using Dataset = QList<Row>;
using Datasets = QHash<QString, Dataset>;
// Pictures by the name the template gives them ("pt.jpg", "ft.jpg"); a missing one prints blank.
using Pictures = QHash<QString, QImage>;

// One line of text as laid out: its words and where its baseline starts, in mm.
struct TextLine {
    QString text;
    QPointF baseline;
    double width = 0;
    double ascent = 0, height = 0;

    QRectF box() const { return QRectF(baseline.x(), baseline.y() - ascent, width, height); }
};

// A draw operation in mm from the page's top left corner.
struct Op {
    enum class Kind { Text, Box, Line, Image };
    Kind kind = Kind::Text;
    QRectF rect;
    QString font;                // Text
    double scale = 1;            // Text: the font's size times this (a word shrunk to fit)
    std::vector<TextLine> lines; // Text
    QImage image;                // Image
};

struct Page {
    std::vector<Op> ops;
};

struct OutlineEntry {
    QString title;
    int page = 0;
    double y = 0; // mm
};

struct Document {
    double pageWidth = 210, pageHeight = 297;
    QHash<QString, FontSpec> fonts;
    std::vector<Page> pages;
    std::vector<OutlineEntry> outline;

    // Every line of text on a page, for searching.
    QList<const TextLine*> textOf(int page) const;
};

// Text is measured once, on one fixed grid of 1200 dots per inch, with fonts sized in those dots,
// so that the preview, the printer and the PDF break every line alike.
inline constexpr double kDotsPerMm = 1200.0 / 25.4;
QFont layoutFont(const FontSpec& spec, double scale = 1);

// The layout pass: the template filled with the data, cut into pages. Pure: no files, no SQL.
Document layoutReport(const Template& report, const Datasets& data, const Pictures& pictures);

// "{column}" and "{dataset.column}" replaced from the row and the datasets, "{row}" by the number.
QString fillPlaceholders(const QString& text, const Row& row, int number, const Datasets& data);

} // namespace bkd::reports
