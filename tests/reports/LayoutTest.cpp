#include "reports/Layout.h"
#include "reports/Template.h"
#include "support/ReportChecks.h"

#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace bkd::reports;

namespace {

Template parsed(const char* json) {
    const bkd::ResultOf<Template> t = parseTemplate(QByteArray(json));
    EXPECT_TRUE(t) << t.error().toStdString();
    return t.value();
}
Template parsed(const QString& json) {
    return parsed(json.toUtf8().constData());
}

// A template of an A4 page with margins of 10 mm, the font "row" (Times New Roman of 10 pt) and a
// larger one, "besar", and the given bands (a JSON list's items).
QString onA4(const QString& bands, int largeSize = 40) {
    return QStringLiteral(R"({"page": {"width": 210, "height": 297, "margin": 10},
      "fonts": {"row": {"family": "Times New Roman", "size": 10},
                "besar": {"family": "Times New Roman", "size": )") +
           QString::number(largeSize) + QStringLiteral("}}, \"bands\": [") + bands +
           QStringLiteral("]}");
}

// Texts of a page, top to bottom, with the top of each line in mm.
QList<QPair<QString, double>> texts(const Document& doc, int page) {
    QList<QPair<QString, double>> out;
    for (const TextLine* line : doc.textOf(page))
        out << qMakePair(line->text, line->box().top());
    return out;
}

QStringList words(const Document& doc, int page) {
    QStringList out;
    for (const auto& [text, top] : texts(doc, page))
        out << text;
    return out;
}

// The box drawn around the first line on a page whose text is `text` (an empty rectangle when
// there is none).
QRectF boxAround(const Document& doc, int page, const QString& text) {
    for (const TextLine* line : doc.textOf(page))
        if (line->text == text)
            for (const Op& op : doc.pages[size_t(page)].ops)
                if (op.kind == Op::Kind::Box && op.rect.contains(line->box().center()))
                    return op.rect;
    return {};
}

// The lowest edge of any box on a page.
double lowestBox(const Document& doc, int page) {
    double y = 0;
    for (const Op& op : doc.pages[size_t(page)].ops)
        if (op.kind == Op::Kind::Box)
            y = qMax(y, op.rect.bottom());
    return y;
}

// "kata1", "kata2", ... up to n.
QStringList tagged(const QString& prefix, int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << prefix + QString::number(i);
    return out;
}

Dataset numbered(int n, const QString& text = QStringLiteral("isi")) {
    Dataset rows;
    for (int i = 1; i <= n; ++i)
        rows << Row{{"b", QStringLiteral("%1 %2").arg(text).arg(i)}};
    return rows;
}

// A table with a head that repeats, two sections of rows, and a foot block.
const char* kTable = R"({
  "page": {"width": 210, "height": 297, "margin": 10},
  "fonts": {"row": {"family": "Times New Roman", "size": 10}},
  "bands": [
    {"type": "block", "head": true, "height": 10, "items": [
      {"type": "box", "x": 0, "y": 0, "w": 100, "h": 10},
      {"type": "text", "x": 0, "y": 0, "w": 100, "h": 10, "text": "KEPALA", "font": "row"}]},
    {"type": "rows", "underHead": true, "keepWithNext": true, "font": "row", "outline": "II",
     "cells": [{"w": 100, "text": "II. PERTAMA"}]},
    {"type": "rows", "dataset": "first", "underHead": true, "font": "row",
     "cells": [{"w": 10, "text": "{row}"}, {"w": 90, "text": "{b}"}]},
    {"type": "rows", "underHead": true, "keepWithNext": true, "font": "row", "outline": "III",
     "cells": [{"w": 100, "text": "III. KEDUA"}]},
    {"type": "rows", "dataset": "second", "underHead": true, "font": "row",
     "cells": [{"w": 10, "text": "{row}"}, {"w": 90, "text": "{b}"}]}
  ]})";

TEST(LayoutTest, RowNumbersRestartInEachSection) {
    const Document doc =
        layoutReport(parsed(kTable), {{"first", numbered(3)}, {"second", numbered(2, "lain")}}, {});
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(words(doc, 0), (QStringList{"KEPALA", "II. PERTAMA", "1", "isi 1", "2", "isi 2", "3",
                                          "isi 3", "III. KEDUA", "1", "lain 1", "2", "lain 2"}));
    ASSERT_EQ(doc.outline.size(), 2u);
    EXPECT_EQ(doc.outline[1].title, "III");
}

TEST(LayoutTest, LongTextWrapsAndTheRowGrowsWithoutOverlappingTheNext) {
    const QString longText = QStringLiteral("kata ").repeated(60).trimmed();
    const Document doc =
        layoutReport(parsed(kTable), {{"first", {Row{{"b", longText}}, Row{{"b", "pendek"}}}}}, {});
    const auto lines = texts(doc, 0);
    int wrapped = 0;
    double lastWrappedTop = 0;
    for (const auto& [text, top] : lines)
        if (text.startsWith("kata")) {
            ++wrapped;
            lastWrappedTop = top;
            EXPECT_LE(text.size(), 100) << "a line fits its cell";
        }
    EXPECT_GE(wrapped, 3);
    double nextTop = 0;
    for (const auto& [text, top] : lines)
        if (text == "pendek")
            nextTop = top;
    EXPECT_GT(nextTop, lastWrappedTop + 4) << "the next row starts below the grown one";
    // Every row has its whole box.
    int boxes = 0;
    for (const Op& op : doc.pages[0].ops)
        boxes += op.kind == Op::Kind::Box;
    EXPECT_EQ(boxes, 1 + 1 + 2 * 2 + 1);
}

TEST(LayoutTest, TableThatRunsPastThePageContinuesWithItsHeadRepeated) {
    const Document doc = layoutReport(parsed(kTable), {{"first", numbered(80)}}, {});
    ASSERT_GE(doc.pages.size(), 2u);
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const auto lines = texts(doc, int(p));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first().first, "KEPALA") << "page " << p;
        EXPECT_NEAR(lines.first().second, 10, 1) << "the head opens the page";
        for (const auto& [text, top] : lines)
            EXPECT_LT(top, 287) << text.toStdString() << " runs into the bottom margin";
    }
    // Every row is printed once, in order, across the pages.
    QStringList all;
    for (size_t p = 0; p < doc.pages.size(); ++p)
        for (const QString& w : words(doc, int(p)))
            if (w.startsWith("isi "))
                all << w;
    EXPECT_EQ(all.size(), 80);
    EXPECT_EQ(all.last(), "isi 80");
}

// A row taller than a page goes on over the next pages under the repeated head: every word is
// printed once, in order.
TEST(LayoutTest, RowTallerThanAPageContinuesOnTheNextPages) {
    const QStringList typed = tagged("kata", 1200);
    const Document doc = layoutReport(
        parsed(kTable), {{"first", {Row{{"b", "pendek"}}, Row{{"b", typed.join(' ')}}}}}, {});
    ASSERT_GE(doc.pages.size(), 2u);
    QStringList printed;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        EXPECT_EQ(texts(doc, int(p)).first().first, "KEPALA") << "page " << p;
        for (const QString& line : words(doc, int(p)))
            for (const QString& w : line.split(' '))
                if (w.startsWith("kata"))
                    printed << w;
    }
    EXPECT_EQ(printed, typed);
    // Each part of the row keeps the row's padding of 1 mm above and below its lines.
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        QList<const TextLine*> part;
        for (const TextLine* line : doc.textOf(int(p)))
            if (line->text.startsWith("kata"))
                part << line;
        ASSERT_FALSE(part.isEmpty()) << "page " << p;
        const QRectF box = boxAround(doc, int(p), part.first()->text);
        EXPECT_NEAR(part.first()->box().top(), box.top() + 1, 0.01) << "page " << p;
        EXPECT_LE(part.last()->box().bottom(), box.bottom() - 1 + 0.01) << "page " << p;
    }
    EXPECT_EQ(words(doc, 0).value(2), "1") << "the short row before it stays on page 1";
    EXPECT_TRUE(words(doc, 0).join(' ').contains("kata1 ")) << "and the tall one starts there";
    bkd::test::expectTextInsideBoxes(doc);
}

// A row cut at a page's foot where a cell in a larger type has no line that fits there: that cell
// goes on the next page whole, its lines in order and apart, and the other cells are cut. When no
// cell has a line that fits, the whole row goes on the next page, leaving no empty box behind.
TEST(LayoutTest, CellWhoseFirstLineDoesNotFitTheFootGoesOnWhole) {
    const QString json = onA4(R"(
        {"type": "block", "height": %1, "items": []},
        {"type": "rows", "dataset": "first", "font": "row", "cells": [
          {"w": 90, "text": "{a}", "font": "besar"}, {"w": 90, "text": "{b}"}]})");
    const QStringList big = tagged("B", 20);
    int cutAbove = 0; // layouts where the small cell started at the foot without the large one
    for (const QStringList& small : {tagged("k", 90), QStringList()})
        for (int spacer = 255; spacer <= 275; ++spacer) {
            SCOPED_TRACE(QStringLiteral("spacer %1 mm, %2 small lines")
                             .arg(spacer)
                             .arg(small.size())
                             .toStdString());
            const Row row{{"a", big.join('\n')}, {"b", small.join('\n')}};
            const Document doc =
                layoutReport(parsed(json.arg(spacer)), {{"first", {row}}}, {});
            QStringList bigPrinted, smallPrinted;
            for (size_t p = 0; p < doc.pages.size(); ++p) {
                double lastBottom = 0;
                bool bigHere = false;
                for (const TextLine* line : doc.textOf(int(p))) {
                    if (line->text.startsWith('k'))
                        smallPrinted << line->text;
                    if (!line->text.startsWith('B'))
                        continue;
                    bigPrinted << line->text;
                    bigHere = true;
                    EXPECT_GE(line->box().top(), lastBottom - 0.01) << line->text.toStdString();
                    lastBottom = line->box().bottom();
                }
                cutAbove += p == 0 && !bigHere && !smallPrinted.isEmpty();
                // Every part of the row that is boxed holds some of its lines, 1 mm (the row's
                // padding) or more from its edges.
                for (const Op& box : doc.pages[p].ops) {
                    if (box.kind != Op::Kind::Box)
                        continue;
                    int inside = 0;
                    for (const TextLine* line : doc.textOf(int(p))) {
                        const QRectF lineBox = line->box();
                        if (line->text.isEmpty() || lineBox.center().y() < box.rect.top() ||
                            lineBox.center().y() > box.rect.bottom())
                            continue;
                        ++inside;
                        EXPECT_GE(lineBox.top(), box.rect.top() + 1 - 0.01);
                        EXPECT_LE(lineBox.bottom(), box.rect.bottom() - 1 + 0.01);
                    }
                    EXPECT_GT(inside, 0) << "an empty row at " << box.rect.top() << " mm";
                }
            }
            EXPECT_EQ(bigPrinted, big);
            EXPECT_EQ(smallPrinted, small);
            bkd::test::expectTextInsideBoxes(doc);
        }
    EXPECT_GT(cutAbove, 0);
}

// A block taller than a page starts where the page has a quarter of its room left or more, else
// at the top of the next page; then it goes on over the pages.
TEST(LayoutTest, BlockTallerThanAPageStartsOnlyWithAQuarterOfThePageLeft) {
    const Template t = parsed(onA4(R"(
        {"type": "rows", "dataset": "first", "font": "row", "cells": [{"w": 100, "text": "{b}"}]},
        {"type": "block", "height": 10, "items": [
          {"type": "text", "x": 0, "y": 0, "w": 100, "h": 10, "text": "{panjang.t}",
           "font": "row"}]})"));
    const QStringList typed = tagged("kata", 1500);
    const double top = 10, room = 277;
    int started[2] = {0, 0}; // after the rows, on the top of a page
    for (int n = 30; n <= 62; n += 2) {
        const Document doc = layoutReport(
            t, {{"first", numbered(n)}, {"panjang", {Row{{"t", typed.join(' ')}}}}}, {});
        for (size_t p = 0; p < doc.pages.size(); ++p) {
            const QList<QPair<QString, double>> lines = texts(doc, int(p));
            const auto first = std::find_if(lines.begin(), lines.end(), [](const auto& line) {
                return line.first.startsWith("kata1 ");
            });
            if (first == lines.end())
                continue;
            const bool atTop = first->second < top + 1;
            ++started[atTop ? 1 : 0];
            EXPECT_TRUE(atTop || first->second <= top + room * 3 / 4)
                << n << " rows: the block starts at " << first->second << " mm";
            EXPECT_EQ(atTop, first == lines.begin()) << n << " rows";
            break;
        }
    }
    EXPECT_GT(started[0], 0) << "some start after the rows";
    EXPECT_GT(started[1], 0) << "some on a page of their own";
}

// A row as tall as its longest cell: a cell that asks for the middle has its text centred in the
// row's height, the others keep theirs at the top.
TEST(LayoutTest, CellsAskingForTheMiddleAreCentredInTheirRow) {
    const Template t = parsed(R"({"fonts": {"row": {"size": 10}}, "bands": [
        {"type": "rows", "dataset": "first", "font": "row", "cells": [
          {"w": 20, "text": "TENGAH", "valign": "middle"},
          {"w": 20, "text": "ATAS"},
          {"w": 30, "text": "{b}"}]}]})");
    const QString wrapped = QStringLiteral("satu dua tiga empat lima ").repeated(3);
    const Document doc = layoutReport(t, {{"first", {Row{{"b", wrapped}}}}}, {});
    double middle = -1, top = -1, first = 1e9, last = -1;
    for (const TextLine* line : doc.textOf(0)) {
        const double y = line->box().top();
        if (line->text == "TENGAH")
            middle = y;
        else if (line->text == "ATAS")
            top = y;
        else {
            first = qMin(first, y);
            last = qMax(last, y);
        }
    }
    ASSERT_GT(last, first + 5) << "the long cell takes several lines";
    EXPECT_NEAR(top, first, 0.01);
    EXPECT_NEAR(middle, (first + last) / 2, 0.5);
}

// A number wider than its cell shrinks to fit rather than breaking inside; a block's value that
// needs more lines takes them and pushes what stands below it down.
TEST(LayoutTest, NumbersShrinkAndBlockValuesWrapWithoutCuts) {
    const Template t = parsed(R"({"fonts": {"row": {"size": 10}},
      "bands": [
        {"type": "rows", "dataset": "items", "font": "row",
         "cells": [{"w": 9, "text": "{e}", "align": "center"}, {"w": 40, "text": "{b}"}]},
        {"type": "block", "dataset": "identity", "height": 12, "items": [
          {"type": "text", "x": 0, "y": 0, "w": 40, "h": 5, "text": "NAMA", "font": "row"},
          {"type": "text", "x": 45, "y": 0, "w": 60, "h": 5, "text": "{aj}", "font": "row"},
          {"type": "text", "x": 0, "y": 6, "w": 40, "h": 5, "text": "NIDN", "font": "row"},
          {"type": "text", "x": 45, "y": 6, "w": 60, "h": 5, "text": "{c}", "font": "row"}]},
        {"type": "block", "height": 5, "items": [
          {"type": "text", "x": 0, "y": 0, "w": 60, "h": 5, "text": "SESUDAH", "font": "row"}]}
      ]})");
    const QString name = "Prof. Dr. Ir. Dewi Kartika Sari Rahmawati, S.Kom., M.Kom.";
    const Document doc = layoutReport(
        t, {{"items", {Row{{"e", "1.2.3.4"}, {"b", "isi"}}}},
            {"identity", {Row{{"aj", name}, {"c", "0011"}}}}}, {});
    const auto lines = texts(doc, 0);
    EXPECT_EQ(lines.value(0).first, "1.2.3.4") << "whole, on one line";
    QString joined;
    double nameBottom = 0, nidnTop = 0, afterTop = 0;
    for (const TextLine* line : doc.textOf(0)) {
        if (name.contains(line->text)) {
            joined += (joined.isEmpty() ? "" : " ") + line->text;
            nameBottom = line->box().bottom();
        }
        if (line->text == "0011")
            nidnTop = line->box().top();
        if (line->text == "SESUDAH")
            afterTop = line->box().top();
    }
    EXPECT_EQ(joined, name) << "every word of the name, over more lines";
    EXPECT_GE(nidnTop, nameBottom - 0.01) << "the next line moves below the name";
    EXPECT_GE(afterTop, nidnTop + 4) << "the band grew";
    bkd::test::expectTextInsideBoxes(doc);
}

// The head of one table is not printed over the rows of the next one.
TEST(LayoutTest, HeadsBelongToTheirOwnTable) {
    const Template t = parsed(R"({"fonts": {"row": {"size": 10}}, "bands": [
        {"type": "rows", "head": true, "font": "row", "cells": [{"w": 100, "text": "KEPALA A"}]},
        {"type": "rows", "dataset": "first", "underHead": true, "font": "row",
         "cells": [{"w": 100, "text": "{b}"}]},
        {"type": "rows", "head": true, "font": "row", "cells": [{"w": 100, "text": "KEPALA B"}]},
        {"type": "rows", "head": true, "font": "row", "cells": [{"w": 100, "text": "KOLOM B"}]},
        {"type": "rows", "dataset": "second", "underHead": true, "font": "row",
         "cells": [{"w": 100, "text": "{b}"}]}]})");
    const Document doc =
        layoutReport(t, {{"first", numbered(3)}, {"second", numbered(120, "lain")}}, {});
    ASSERT_GE(doc.pages.size(), 2u);
    for (size_t p = 1; p < doc.pages.size(); ++p) {
        // A head of two bands repeats whole, in its order.
        EXPECT_EQ(words(doc, int(p)).mid(0, 2), (QStringList{"KEPALA B", "KOLOM B"}))
            << "page " << p;
        EXPECT_FALSE(words(doc, int(p)).contains("KEPALA A")) << "page " << p;
    }
}

// A heading that would end a page moves to the next one with the first row under it.
TEST(LayoutTest, HeadingStaysWithItsFirstRow) {
    int moved = 0;
    for (int n = 40; n <= 100; ++n) {
        const Document doc =
            layoutReport(parsed(kTable), {{"first", numbered(n)}, {"second", numbered(1)}}, {});
        for (size_t p = 0; p < doc.pages.size(); ++p) {
            const QStringList w = words(doc, int(p));
            EXPECT_NE(w.last(), "III. KEDUA") << n << " rows: a heading alone at a page foot";
            // Moved although it fitted where the last page ended.
            if (p > 0 && w.value(1) == "III. KEDUA")
                moved += lowestBox(doc, int(p) - 1) +
                             boxAround(doc, int(p), "III. KEDUA").height() <=
                         287 + 0.01;
        }
    }
    EXPECT_GT(moved, 0) << "some count of rows leaves room for the heading alone";
}

// Rows that do not fit what is left of a page move to the next one whole; a page ends only where
// the next row would not fit, inside one table and from one table to the next.
TEST(LayoutTest, RowsMoveWholeAndOnlyWhenTheyDoNotFit) {
    const Template t = parsed(onA4(R"(
        {"type": "rows", "dataset": "first", "font": "row", "cells": [{"w": 100, "text": "{b}"}]},
        {"type": "rows", "dataset": "second", "font": "row",
         "cells": [{"w": 100, "text": "{b}"}]})"));
    // The next table opens with a tall row: the last row of the first table still goes where it
    // fits, whether or not that row fits beside it.
    Dataset second{Row{{"b", tagged("kedua ", 8).join('\n')}}};
    for (int i = 2; i <= 4; ++i)
        second << Row{{"b", QStringLiteral("kedua %1").arg(i)}};
    for (int n = 15; n <= 45; ++n) {
        Dataset first; // rows of one to five lines
        for (int i = 1; i <= n; ++i) {
            QStringList lines;
            for (int l = 1; l <= 1 + i % 5; ++l)
                lines << QStringLiteral("baris %1.%2").arg(i).arg(l);
            first << Row{{"b", lines.join('\n')}};
        }
        const Document doc = layoutReport(t, {{"first", first}, {"second", second}}, {});
        int boxes = 0;
        for (size_t p = 0; p < doc.pages.size(); ++p) {
            for (const Op& op : doc.pages[p].ops)
                boxes += op.kind == Op::Kind::Box;
            if (p == 0)
                continue;
            const QString opening = words(doc, int(p)).value(0);
            EXPECT_GT(lowestBox(doc, int(p) - 1) + boxAround(doc, int(p), opening).height(),
                      287 + 0.01)
                << n << " rows: \"" << opening.toStdString() << "\" fitted on page " << p - 1;
        }
        EXPECT_EQ(boxes, n + 4) << n << " rows: every row whole, in one box";
    }
}

// A table's head is measured as the kind of band it is: a row that fills the page under a head
// of two lines stays under the first head, and no page holds the head alone.
TEST(LayoutTest, TallRowsStartUnderTheFirstHeadWhateverTheHeadIs) {
    const Template t = parsed(onA4(R"(
        {"type": "rows", "head": true, "font": "row",
         "cells": [{"w": 100, "text": "KEPALA\nTABEL"}]},
        {"type": "rows", "dataset": "first", "underHead": true, "font": "row",
         "cells": [{"w": 100, "text": "{b}"}]})"));
    for (int n = 58; n <= 72; ++n) {
        const QStringList lines = tagged("baris ", n);
        const Document doc =
            layoutReport(t, {{"first", {Row{{"b", lines.join('\n')}}}}}, {});
        EXPECT_EQ(words(doc, 0).value(2), "baris 1") << n << " lines";
        for (size_t p = 0; p < doc.pages.size(); ++p)
            EXPECT_GT(words(doc, int(p)).size(), 2) << n << " lines: page " << p;
    }
}

// A block taller than a page is cut between lines of text and above a picture, on every column:
// its frame is cut with it, the picture and the rule under it stay whole, nothing runs into the
// margins, and what follows comes right after it.
TEST(LayoutTest, BlockOverPagesIsCutBetweenLinesAndAbovePictures) {
    const QString json = onA4(R"(
        {"type": "block", "height": 400, "items": [
          {"type": "box", "x": 0, "y": 0, "w": 190, "h": 400},
          {"type": "text", "x": 0, "y": 0, "w": 60, "h": 400, "text": "{p.a}", "font": "row"},
          {"type": "text", "x": 65, "y": %2, "w": 60, "h": 390, "text": "{p.b}", "font": "besar"},
          {"type": "image", "picture": "pt.jpg", "x": 130, "y": %1, "w": 30, "h": 30},
          {"type": "line", "x": 0, "y": 400, "w": 190, "h": 0}]},
        {"type": "block", "height": 5, "items": [
          {"type": "text", "x": 0, "y": 0, "w": 60, "h": 5, "text": "SESUDAH", "font": "row"}]})",
                              13);
    const QStringList a = tagged("a", 78), b = tagged("b", 58);
    const Datasets data{{"p", {Row{{"a", a.join('\n')}, {"b", b.join('\n')}}}}};
    QImage square(40, 40, QImage::Format_RGB32);
    square.fill(Qt::blue);
    for (int pictureTop : {100, 240, 250, 262, 275})
        for (double off : {0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0}) {
            SCOPED_TRACE(QStringLiteral("picture at %1 mm, second column at %2 mm")
                             .arg(pictureTop)
                             .arg(off)
                             .toStdString());
            const Template t = parsed(json.arg(pictureTop).arg(off));
            const Document doc = layoutReport(t, data, {{"pt.jpg", square}});
            ASSERT_EQ(doc.pages.size(), 2u);
            QStringList printed;
            QList<QRectF> frames, pictures, rules;
            for (size_t p = 0; p < doc.pages.size(); ++p) {
                for (const QString& w : words(doc, int(p)))
                    printed << w;
                for (const Op& op : doc.pages[p].ops) {
                    EXPECT_GE(op.rect.top(), 10 - 0.01);
                    EXPECT_LE(op.rect.bottom(), 287 + 0.01) << "runs into the bottom margin";
                    if (op.kind == Op::Kind::Box)
                        frames << op.rect.translated(0, 1000 * double(p));
                    else if (op.kind == Op::Kind::Image)
                        pictures << op.rect.translated(0, 1000 * double(p));
                    else if (op.kind == Op::Kind::Line)
                        rules << op.rect.translated(0, 1000 * double(p));
                }
            }
            bkd::test::expectTextInsideBoxes(doc);
            QStringList sorted = printed.filter(QRegularExpression("^a")) +
                                 printed.filter(QRegularExpression("^b"));
            EXPECT_EQ(sorted, a + b) << "every line once, in order";
            ASSERT_EQ(frames.size(), 2);
            EXPECT_NEAR(frames[0].top(), 10, 0.01);
            EXPECT_NEAR(frames[1].top(), 1010, 0.01);
            // The first part may end a line below the cut, to hold a line of the other column.
            EXPECT_GE(frames[0].height() + frames[1].height(), 400 - 0.01);
            EXPECT_LE(frames[0].height() + frames[1].height(), 400 + 6);
            for (int p = 0; p < 2; ++p)
                for (const TextLine* line : doc.textOf(p)) {
                    if (line->text == "SESUDAH")
                        continue;
                    EXPECT_LE(line->box().bottom() + 1000 * p, frames[p].bottom() + 0.01)
                        << line->text.toStdString() << " runs out of its frame";
                }
            ASSERT_EQ(pictures.size(), 1);
            EXPECT_NEAR(pictures[0].height(), 30, 0.01) << "the picture whole";
            if (pictureTop == 100) {
                EXPECT_NEAR(pictures[0].top(), 110, 0.01) << "in place, above the cut";
            }
            ASSERT_EQ(rules.size(), 1);
            EXPECT_NEAR(rules[0].top(), frames[1].bottom(), 0.01) << "the rule closes the frame";
            EXPECT_EQ(printed.last(), "SESUDAH");
            EXPECT_NEAR(texts(doc, 1).last().second, frames[1].bottom() - 1000, 0.6)
                << "what follows comes right after the block";
        }
}

// A text with no height is neither clipped nor moved by its own growth, and what stands below it
// moves down; a text with a height that does not wrap keeps the lines that fit it.
TEST(LayoutTest, TextsWithoutAHeightTakeTheirLines) {
    const Template t = parsed(onA4(R"({"type": "block", "height": 20, "items": [
        {"type": "text", "x": 0, "y": 0, "w": 40, "text": "SATU\nDUA", "wrap": false,
         "font": "row"},
        {"type": "text", "x": 0, "y": 10, "w": 40, "h": 9, "text": "A\nB\nC", "wrap": false,
         "font": "row"},
        {"type": "text", "x": 50, "y": 0, "w": 40, "text": "{p.a}", "font": "row"},
        {"type": "text", "x": 50, "y": 1, "w": 40, "h": 5, "text": "BAWAH", "font": "row"}]})"));
    const QString many = QStringLiteral("kata ").repeated(30).trimmed();
    const Document doc = layoutReport(t, {{"p", {Row{{"a", many}}}}}, {});
    const auto lines = texts(doc, 0);
    QStringList shown;
    double firstWrapped = -1, lastWrappedBottom = 0, below = -1;
    for (const TextLine* line : doc.textOf(0)) {
        if (line->text.startsWith("kata")) {
            if (firstWrapped < 0)
                firstWrapped = line->box().top();
            lastWrappedBottom = line->box().bottom();
        } else if (line->text == "BAWAH") {
            below = line->box().top();
        } else {
            shown << line->text;
        }
    }
    EXPECT_EQ(shown, (QStringList{"SATU", "DUA", "A", "B"}));
    EXPECT_NEAR(firstWrapped, 10, 0.01) << "a growing text stays where it starts";
    EXPECT_GE(below, lastWrappedBottom - 0.01) << "what stands below it moves down";
    EXPECT_TRUE(doc.textOf(-1).isEmpty());
    EXPECT_TRUE(doc.textOf(int(doc.pages.size())).isEmpty());
}

TEST(LayoutTest, MissingPictureLeavesItsPlaceBlankAndThePageStillPrints) {
    const Template t = parsed(R"({"bands": [{"type": "block", "dataset": "identity", "height": 40,
        "items": [{"type": "image", "picture": "pt.jpg", "x": 80, "y": 0, "w": 30, "h": 30},
                  {"type": "text", "x": 0, "y": 32, "w": 190, "h": 6, "text": "NAMA {aj}"}]}]})");
    const Datasets data{{"identity", {Row{{"aj", "DR. BUDI"}}}}};
    const Document blank = layoutReport(t, data, {});
    ASSERT_EQ(blank.pages.size(), 1u);
    EXPECT_EQ(words(blank, 0), QStringList{"NAMA DR. BUDI"});
    for (const Op& op : blank.pages[0].ops)
        EXPECT_NE(op.kind, Op::Kind::Image);

    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    const Document shown = layoutReport(t, data, {{"pt.jpg", wide}});
    const Op* image = nullptr;
    for (const Op& op : shown.pages[0].ops)
        if (op.kind == Op::Kind::Image)
            image = &op;
    ASSERT_NE(image, nullptr);
    EXPECT_NEAR(image->rect.width(), 30, 0.01) << "scaled into its box, proportions kept";
    EXPECT_NEAR(image->rect.height(), 10, 0.01);
    EXPECT_NEAR(image->rect.left(), 90, 0.01);
}

TEST(LayoutTest, Placeholders) {
    const Datasets data{{"identity", {Row{{"c", "0011"}}}}};
    const Row row{{"ag", "123"}, {"c", "0011"}};
    EXPECT_EQ(fillPlaceholders("{ag}/{c}", row, 1, data), "123/0011") << "no blanks around /";
    EXPECT_EQ(fillPlaceholders("NIDN {identity.c}", {}, 1, data), "NIDN 0011");
    EXPECT_EQ(fillPlaceholders("{row}. {missing}", row, 7, data), "7. ");
    EXPECT_EQ(fillPlaceholders("{ tidak }", row, 1, data), "{ tidak }");
}

TEST(LayoutTest, WhatIsNotATemplateIsRefusedWithTheReason) {
    for (const char* bad :
         {"", "[]", "{\"bands\": []}", "{\"bands\": [{\"type\": \"kotak\"}]}",
          // Each side of the page, and the margins of each direction, on their own.
          "{\"page\": {\"width\": 15, \"margin\": 2}, \"bands\": [{\"type\": \"pageBreak\"}]}",
          "{\"page\": {\"height\": 15, \"margin\": 2}, \"bands\": [{\"type\": \"pageBreak\"}]}",
          "{\"page\": {\"width\": 3000}, \"bands\": [{\"type\": \"pageBreak\"}]}",
          "{\"page\": {\"height\": 3000}, \"bands\": [{\"type\": \"pageBreak\"}]}",
          "{\"page\": {\"marginLeft\": 150, \"marginRight\": 60}, \"bands\": [{\"type\": "
          "\"pageBreak\"}]}",
          "{\"page\": {\"marginTop\": 200, \"marginBottom\": 97}, \"bands\": [{\"type\": "
          "\"pageBreak\"}]}",
          "{\"fonts\": {\"x\": {\"size\": -1}}, \"bands\": [{\"type\": \"pageBreak\"}]}",
          "{\"fonts\": {\"x\": {\"size\": 0}}, \"bands\": [{\"type\": \"pageBreak\"}]}",
          "{\"fonts\": {\"x\": {\"size\": 500}}, \"bands\": [{\"type\": \"pageBreak\"}]}",
          // A text box a fuzzer made 1e103 mm high: the layout once cut its lines by that.
          "{\"bands\": [{\"type\": \"block\", \"height\": 10, \"items\": [{\"type\": "
          "\"text\", \"h\": 1e103, \"text\": \"x\"}]}]}",
          "{\"bands\": [{\"type\": \"rows\", \"cells\": [{\"w\": -3000}]}]}",
          // A band taller than the largest page could never be placed.
          "{\"bands\": [{\"type\": \"block\", \"height\": 100000}]}"}) {
        const bkd::ResultOf<Template> t = parseTemplate(bad);
        EXPECT_EQ(t.status(), bkd::Result::Status::Invalid) << bad;
        EXPECT_FALSE(t.error().isEmpty());
    }
}

} // namespace
