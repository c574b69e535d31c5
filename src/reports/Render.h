#pragma once

#include "Layout.h"
#include "store/Result.h"

#include <QImage>
#include <QList>
#include <QRectF>

class QPainter;
class QPagedPaintDevice;

namespace bkd::reports {

// Replays one laid-out page onto a painter whose device has `dotsPerMm` dots per millimetre and
// whose origin is the paper's top left corner. The same call draws the preview, the printer and
// the PDF, so what is previewed is what prints.
void paintPage(QPainter& painter, const Document& doc, int page, double dotsPerMm);

// The page as a picture at that scale (white paper), with the given areas (mm) highlighted.
QImage renderPage(const Document& doc, int page, double dotsPerMm,
                  const QList<QRectF>& highlights = {});

// Every page onto a printer or PDF writer set up for A4 without margins of its own.
Result printDocument(const Document& doc, QPagedPaintDevice& device, double dotsPerMm);

// The report as a PDF file, replaced as a whole when complete.
Result writePdf(const Document& doc, const QString& file, const QString& title);

} // namespace bkd::reports
