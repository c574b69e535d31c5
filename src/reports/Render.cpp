/*
 * Replays a laid-out `Document` onto a screen image, a printer or a PDF file. Every target goes
 * through `paintPage`, which scales the layout's own dot grid to the device and draws each page's
 * boxes, lines, images and text in order. `renderPage` adds white paper and optional highlights
 * for the preview. `printDocument` walks all pages on a paged device, and `writePdf` builds such a
 * device over a save file that is committed only after every page is drawn.
 */
#include "Render.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace bkd::reports {

namespace {
constexpr double kRule = 0.2; // mm, the width of every box and line

// Converts millimetres to the layout grid, which `paintPage` then scales to the device.
QRectF dots(const QRectF& mm) {
    return QRectF(mm.x() * kDotsPerMm, mm.y() * kDotsPerMm, mm.width() * kDotsPerMm,
                  mm.height() * kDotsPerMm);
}
} // namespace

void paintPage(QPainter& painter, const Document& doc, int page, double dotsPerMm) {
    if (page < 0 || page >= int(doc.pages.size()))
        return;
    // Save and restore keep the caller's pen, font and transform, so the preview can paint marks
    // afterwards in plain pixels.
    painter.save();
    // Everything is drawn on the layout's own grid, then scaled to the device.
    painter.scale(dotsPerMm / kDotsPerMm, dotsPerMm / kDotsPerMm);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QPen pen(Qt::black);
    pen.setWidthF(kRule * kDotsPerMm);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Fonts are built once per page for each font name and scale pair, keyed as "name@scale",
    // instead of once per text op.
    QHash<QString, QFont> fonts;
    for (const Op& op : doc.pages[size_t(page)].ops) {
        switch (op.kind) {
        case Op::Kind::Box:
            painter.drawRect(dots(op.rect));
            break;
        case Op::Kind::Line:
            // A line runs from the rect's top left to its bottom right, so a rect of zero height
            // draws a horizontal rule.
            painter.drawLine(dots(op.rect).topLeft(), dots(op.rect).bottomRight());
            break;
        case Op::Kind::Image:
            painter.drawImage(dots(op.rect), op.image);
            break;
        case Op::Kind::Text: {
            const QString key = op.font + QLatin1Char('@') + QString::number(op.scale);
            auto it = fonts.find(key);
            if (it == fonts.end())
                it = fonts.insert(key, layoutFont(doc.fonts.value(op.font), op.scale));
            painter.setFont(it.value());
            for (const TextLine& line : op.lines)
                painter.drawText(line.baseline * kDotsPerMm, line.text);
            break;
        }
        }
    }
    painter.restore();
}

QImage renderPage(const Document& doc, int page, double dotsPerMm,
                  const QList<QRectF>& highlights) {
    // Image size in pixels is millimetres times dots per mm; for example, 210 mm at 4 dots per mm
    // gives 840 pixels.
    const QSize size(qRound(doc.pageWidth * dotsPerMm), qRound(doc.pageHeight * dotsPerMm));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Highlights are filled before the page is painted, so lines and text draw over the colour;
    // they are already in image pixels, not on the layout grid.
    for (const QRectF& mm : highlights)
        painter.fillRect(QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm,
                                mm.height() * dotsPerMm),
                         QColor(255, 230, 0));
    paintPage(painter, doc, page, dotsPerMm);
    return image;
}

Result printDocument(const Document& doc, QPagedPaintDevice& device, double dotsPerMm) {
    QPainter painter;
    if (!painter.begin(&device))
        return Result::failure(QStringLiteral("printer atau file tidak dapat ditulis"));
    for (int p = 0; p < int(doc.pages.size()); ++p) {
        // Pages after the first each need a new device page; the first uses the page opened by
        // `begin`.
        if (p > 0 && !device.newPage())
            return Result::failure(QStringLiteral("halaman baru tidak dapat dimulai"));
        paintPage(painter, doc, p, dotsPerMm);
    }
    if (!painter.end())
        return Result::failure(QStringLiteral("printer atau file tidak dapat ditulis"));
    return Result::success();
}

Result writePdf(const Document& doc, const QString& file, const QString& title) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return Result::failure(QStringLiteral("%1: %2").arg(file, out.errorString()));
    {
        QPdfWriter writer(&out);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QSizeF(doc.pageWidth, doc.pageHeight), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("BKD"));
        // 1200 dpi divided by 25.4 mm per inch gives about 47.24 dots per mm, matching the
        // writer's resolution.
        const Result printed = printDocument(doc, writer, 1200.0 / 25.4);
        if (!printed) {
            // Cancelling means the commit below never happens, so an existing file of that name
            // stays untouched.
            out.cancelWriting();
            return printed;
        }
    }
    if (!out.commit())
        return Result::failure(QStringLiteral("%1: %2").arg(file, out.errorString()));
    return Result::success();
}

} // namespace bkd::reports
