#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

namespace bkd::reports {

// A report template, read from a JSON file; every length in millimetres.
//
// The page holds bands, laid out from top to bottom:
//  - "block": items at their places in a band (texts, pictures, boxes, lines); a wrapping text
//    that needs more lines than its box takes them and moves what stands below it down, so the
//    band grows. It moves to the next page whole when it does not fit, or sits at the foot of
//    the page ("foot": true).
//  - "rows": a row of cells side by side that grows with its text; repeated for every row of
//    its dataset, or printed once without one. A row moves to the next page whole, unless it is
//    taller than a page: then it goes on over the next pages under the repeated head.
// A text of one word per line that is wider than its box is shrunk to fit rather than broken.
//  - "pageBreak".
// Texts carry placeholders: {column} is that column of the band's row (for a block, the first row
// of its dataset), {row} the row's running number within the band. A band marked "head" is
// printed again at the top of a page on which rows marked "underHead" continue.
struct FontSpec {
    QString family = QStringLiteral("Times New Roman");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
};

enum class Align { Left, Center, Right };

struct Item {
    enum class Type { Text, Image, Box, Line };
    Type type = Type::Text;
    double x = 0, y = 0, w = 0, h = 0;
    QString text; // Text
    QString font; // Text: a name in Template::fonts
    Align align = Align::Left;
    bool middle = false; // Text: centred between top and bottom of its box
    bool wrap = true;    // Text: wrap inside the width (else one line)
    QString picture;     // Image: the name of a picture the caller hands over (pt.jpg, ft.jpg)
};

struct Cell {
    double w = 0;
    QString text;
    QString font; // empty: the band's font
    Align align = Align::Left;
    bool middle = false;
};

struct Band {
    enum class Type { Block, Rows, PageBreak };
    Type type = Type::Block;
    QString dataset;        // rows: repeated per row; block: its first row; empty: none
    double height = 0;      // block: fixed; rows: the least height of a row
    bool foot = false;      // block at the foot of the page
    bool head = false;      // printed again where underHead rows continue on a new page
    bool underHead = false; // rows that belong under the last head
    bool keepWithNext = false;
    bool border = true; // rows: boxed cells
    QString font;       // rows: the cells' font
    double padding = 1; // rows: inside each cell
    double x = 0;       // rows: where the first cell starts, from the left margin
    QString outline;    // an entry of the report's outline where the band is printed
    std::vector<Item> items;
    std::vector<Cell> cells;
};

struct Template {
    double pageWidth = 210, pageHeight = 297;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QHash<QString, FontSpec> fonts;
    std::vector<Band> bands;
};

// Invalid, with the reason, for a file that is not a template.
ResultOf<Template> parseTemplate(const QByteArray& json);
ResultOf<Template> loadTemplate(const QString& file);

} // namespace bkd::reports
