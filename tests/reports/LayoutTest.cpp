#include "reports/Layout.h"
#include "reports/Template.h"
#include "support/ReportChecks.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace bkd::reports;

namespace {

Template parsed(const char* json) {
    const bkd::ResultOf<Template> t = parseTemplate(QByteArray(json));
    EXPECT_TRUE(t) << t.error().toStdString();
    return t.value();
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
    {"type": "rows", "underHead": true, "font": "row", "outline": "III",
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
    QStringList typed;
    for (int i = 1; i <= 1200; ++i)
        typed << QStringLiteral("kata%1").arg(i);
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
    EXPECT_EQ(words(doc, 0).value(2), "1") << "the short row before it stays on page 1";
    bkd::test::expectTextInsideBoxes(doc);
}

// A block taller than a page starts where the page has a quarter of its room left or more, else
// at the top of the next page; then it goes on over the pages.
TEST(LayoutTest, BlockTallerThanAPageStartsOnlyWithAQuarterOfThePageLeft) {
    const Template t = parsed(R"({
      "page": {"width": 210, "height": 297, "margin": 10},
      "fonts": {"row": {"family": "Times New Roman", "size": 10}},
      "bands": [
        {"type": "rows", "dataset": "first", "font": "row", "cells": [{"w": 100, "text": "{b}"}]},
        {"type": "block", "height": 10, "items": [
          {"type": "text", "x": 0, "y": 0, "w": 100, "h": 10, "text": "{panjang.t}",
           "font": "row"}]}
      ]})");
    QStringList typed;
    for (int i = 1; i <= 1500; ++i)
        typed << QStringLiteral("kata%1").arg(i);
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

TEST(LayoutTest, HeadingStaysWithItsFirstRow) {
    // Some count of rows leaves room at the page foot for the heading of section III alone.
    for (int n = 50; n <= 70; ++n) {
        const Document doc =
            layoutReport(parsed(kTable), {{"first", numbered(n)}, {"second", numbered(1)}}, {});
        for (size_t p = 0; p < doc.pages.size(); ++p) {
            const QStringList w = words(doc, int(p));
            EXPECT_NE(w.last(), "III. KEDUA") << n << " rows: a heading alone at a page foot";
        }
    }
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
          "{\"page\": {\"width\": 5}, \"bands\": [{\"type\": \"pageBreak\"}]}",
          "{\"fonts\": {\"x\": {\"size\": -1}}, \"bands\": [{\"type\": \"pageBreak\"}]}",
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
