#include "Layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>

namespace bkd::reports {

QFont layoutFont(const FontSpec& spec) {
    QFont font(spec.family);
    font.setPixelSize(qMax(1, qRound(spec.size / 72.0 * 1200.0)));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

QList<const TextLine*> Document::textOf(int page) const {
    QList<const TextLine*> lines;
    if (page < 0 || page >= int(pages.size()))
        return lines;
    for (const Op& op : pages[size_t(page)].ops)
        for (const TextLine& line : op.lines)
            lines << &line;
    return lines;
}

QString fillPlaceholders(const QString& text, const Row& row, int number, const Datasets& data) {
    static const QRegularExpression field(
        QStringLiteral("\\{([A-Za-z0-9_]+)(?:\\.([A-Za-z0-9_]+))?\\}"));
    if (!text.contains(QLatin1Char('{')))
        return text;
    QString out;
    qsizetype last = 0;
    for (auto it = field.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString first = m.captured(1);
        if (m.hasCaptured(2)) {
            const Dataset rows = data.value(first);
            out += rows.isEmpty() ? QString() : rows.first().value(m.captured(2));
        } else if (first == QLatin1String("row")) {
            out += QString::number(number);
        } else {
            out += row.value(first);
        }
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

namespace {

// Measures with one font per name; sizes in mm.
class Measure {
public:
    explicit Measure(const QHash<QString, FontSpec>& specs) {
        for (auto it = specs.begin(); it != specs.end(); ++it)
            m_fonts.insert(it.key(), layoutFont(it.value()));
        m_fallback = layoutFont(FontSpec());
    }

    const QFont& font(const QString& name) const {
        auto it = m_fonts.constFind(name);
        return it == m_fonts.constEnd() ? m_fallback : it.value();
    }
    double lineHeight(const QString& name) const {
        return QFontMetricsF(font(name)).lineSpacing() / kDotsPerMm;
    }
    double ascent(const QString& name) const {
        return QFontMetricsF(font(name)).ascent() / kDotsPerMm;
    }

    // The text broken into lines that fit the width (or one line each when not wrapping).
    std::vector<std::pair<QString, double>> lines(const QString& text, const QString& fontName,
                                                  double width, bool wrap) const {
        std::vector<std::pair<QString, double>> out;
        QString prepared = text;
        prepared.replace(QLatin1String("\r\n"), QStringLiteral("\n"));
        prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(prepared, font(fontName));
        QTextOption option;
        option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                : QTextOption::ManualWrap);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(wrap ? qMax(1.0, width * kDotsPerMm) : 1e9);
            QString part = prepared.mid(line.textStart(), line.textLength());
            while (!part.isEmpty() &&
                   (part.back() == QChar::LineSeparator || part.back().isSpace()))
                part.chop(1);
            out.emplace_back(part, line.naturalTextWidth() / kDotsPerMm);
        }
        layout.endLayout();
        return out;
    }

private:
    QHash<QString, QFont> m_fonts;
    QFont m_fallback;
};

class Pager {
public:
    Pager(const Template& t, const Datasets& data, const Pictures& pictures, Document& doc)
        : m_t(t), m_data(data), m_pictures(pictures), m_doc(doc), m_measure(t.fonts) {
        newPage();
    }

    void run() {
        for (size_t i = 0; i < m_t.bands.size(); ++i) {
            const Band& band = m_t.bands[i];
            if (band.head) {
                if (i == 0 || !m_t.bands[i - 1].head)
                    m_heads.clear();
                m_heads.push_back(&band);
            }
            switch (band.type) {
            case Band::Type::PageBreak:
                newPage();
                break;
            case Band::Type::Block:
                placeBlock(band, firstRow(band));
                break;
            case Band::Type::Rows:
                placeRows(band, i + 1 < m_t.bands.size() ? &m_t.bands[i + 1] : nullptr);
                break;
            }
        }
    }

private:
    double top() const { return m_t.marginTop; }
    double bottom() const { return m_t.pageHeight - m_t.marginBottom; }

    void newPage() {
        m_doc.pages.emplace_back();
        m_y = top();
    }
    Page& page() { return m_doc.pages.back(); }

    Row firstRow(const Band& band) const {
        const Dataset rows = m_data.value(band.dataset);
        return rows.isEmpty() ? Row() : rows.first();
    }

    void outline(const Band& band) {
        if (!band.outline.isEmpty())
            m_doc.outline.push_back({band.outline, int(m_doc.pages.size()) - 1, m_y});
    }

    // A text laid into a box; the lines that do not fit its height (when it has one) are cut.
    Op textOp(const QString& text, const QString& font, const QRectF& box, Align align, bool middle,
              bool wrap, bool clip) const {
        Op op;
        op.kind = Op::Kind::Text;
        op.font = font;
        op.rect = box;
        const double lineHeight = m_measure.lineHeight(font);
        const double ascent = m_measure.ascent(font);
        auto lines = m_measure.lines(text, font, box.width(), wrap);
        if (clip && box.height() > 0) {
            const auto fit = size_t(qMax(1.0, std::floor(box.height() / lineHeight + 0.01)));
            if (lines.size() > fit)
                lines.resize(fit);
        }
        double y = box.top();
        if (middle)
            y += qMax(0.0, (box.height() - lineHeight * double(lines.size())) / 2);
        for (const auto& [words, width] : lines) {
            double x = box.left();
            if (align == Align::Center)
                x += (box.width() - width) / 2;
            else if (align == Align::Right)
                x += box.width() - width;
            op.lines.push_back({words, QPointF(x, y + ascent), width, ascent, lineHeight});
            y += lineHeight;
        }
        return op;
    }

    void placeBlock(const Band& band, const Row& row) {
        double y = m_y;
        if (band.foot) {
            y = bottom() - band.height;
            if (m_y > y + 0.01)
                newPage();
        } else if (m_y + band.height > bottom() + 0.01 && m_y > top() + 0.01) {
            newPage();
            y = m_y;
        }
        outline(band);
        const double x0 = m_t.marginLeft;
        for (const Item& item : band.items) {
            const QRectF box(x0 + item.x, y + item.y, item.w, item.h);
            switch (item.type) {
            case Item::Type::Text:
                page().ops.push_back(textOp(fillPlaceholders(item.text, row, 1, m_data), item.font,
                                            box, item.align, item.middle, item.wrap, true));
                break;
            case Item::Type::Box:
            case Item::Type::Line: {
                Op op;
                op.kind = item.type == Item::Type::Box ? Op::Kind::Box : Op::Kind::Line;
                op.rect = box;
                page().ops.push_back(op);
                break;
            }
            case Item::Type::Image: {
                const QImage image = m_pictures.value(item.picture);
                if (image.isNull())
                    break; // no picture: its place stays blank
                Op op;
                op.kind = Op::Kind::Image;
                op.image = image;
                // Scaled into the box, keeping its proportions, centred.
                const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
                op.rect = QRectF(box.left() + (box.width() - size.width()) / 2,
                                 box.top() + (box.height() - size.height()) / 2, size.width(),
                                 size.height());
                page().ops.push_back(op);
                break;
            }
            }
        }
        m_y = band.foot ? bottom() : y + band.height;
    }

    // The cells of one row: their texts laid out and the row's height.
    struct RowLayout {
        std::vector<Op> cells;
        double height = 0;
    };
    RowLayout layoutRow(const Band& band, const Row& row, int number) const {
        RowLayout out;
        out.height = band.height;
        double x = m_t.marginLeft + band.x;
        for (const Cell& cell : band.cells) {
            const QString font = cell.font.isEmpty() ? band.font : cell.font;
            const QRectF inner(x + band.padding, 0, cell.w - 2 * band.padding, 0);
            Op op = textOp(fillPlaceholders(cell.text, row, number, m_data), font, inner,
                           cell.align, false, true, false);
            const double textHeight =
                m_measure.lineHeight(font) * double(qMax<size_t>(1, op.lines.size()));
            out.height = qMax(out.height, textHeight + 2 * band.padding);
            out.cells.push_back(std::move(op));
            x += cell.w;
        }
        // Centre vertically the cells that ask for it, now that the height is known.
        for (size_t c = 0; c < out.cells.size(); ++c) {
            const Cell& cell = band.cells[c];
            Op& op = out.cells[c];
            op.rect.setHeight(out.height - 2 * band.padding);
            if (!cell.middle || op.lines.empty())
                continue;
            const QString font = cell.font.isEmpty() ? band.font : cell.font;
            const double used = m_measure.lineHeight(font) * double(op.lines.size());
            const double shift = (out.height - 2 * band.padding - used) / 2;
            for (TextLine& line : op.lines)
                line.baseline.ry() += shift;
        }
        return out;
    }

    void putRow(const Band& band, RowLayout& laid) {
        double x = m_t.marginLeft + band.x;
        for (size_t c = 0; c < laid.cells.size(); ++c) {
            Op& op = laid.cells[c];
            const double dy = m_y + band.padding;
            op.rect.moveTop(op.rect.top() + dy);
            for (TextLine& line : op.lines)
                line.baseline.ry() += dy;
            if (band.border) {
                // Every row draws its whole box, so that no rule is lost at a page break.
                Op box;
                box.kind = Op::Kind::Box;
                box.rect = QRectF(x, m_y, band.cells[c].w, laid.height);
                page().ops.push_back(box);
            }
            x += band.cells[c].w;
            page().ops.push_back(std::move(op));
        }
        m_y += laid.height;
    }

    double headHeight() const {
        double h = 0;
        for (const Band* head : m_heads)
            h += head->type == Band::Type::Block ? head->height
                                                 : layoutRow(*head, firstRow(*head), 1).height;
        return h;
    }

    void breakPage(bool underHead) {
        newPage();
        if (!underHead)
            return;
        for (const Band* head : m_heads) {
            if (head->type == Band::Type::Block) {
                placeBlock(*head, firstRow(*head));
            } else {
                RowLayout laid = layoutRow(*head, firstRow(*head), 1);
                putRow(*head, laid);
            }
        }
    }

    void placeRows(const Band& band, const Band* next) {
        Dataset rows;
        if (band.dataset.isEmpty())
            rows = {Row()};
        else
            rows = m_data.value(band.dataset);
        if (rows.isEmpty())
            return;
        bool outlined = false;
        for (qsizetype k = 0; k < rows.size(); ++k) {
            RowLayout laid = layoutRow(band, rows[k], int(k) + 1);
            double need = laid.height;
            // A heading stays with the first row that follows it.
            if (band.keepWithNext && k + 1 == rows.size() && next &&
                next->type == Band::Type::Rows) {
                const Dataset after =
                    next->dataset.isEmpty() ? Dataset{Row()} : m_data.value(next->dataset);
                if (!after.isEmpty())
                    need += layoutRow(*next, after.first(), 1).height;
            }
            const double fresh = top() + (band.underHead ? headHeight() : 0);
            if (m_y + need > bottom() + 0.01 && m_y > fresh + 0.01)
                breakPage(band.underHead);
            if (!outlined) {
                outline(band);
                outlined = true;
            }
            putRow(band, laid);
        }
    }

    const Template& m_t;
    const Datasets& m_data;
    const Pictures& m_pictures;
    Document& m_doc;
    Measure m_measure;
    double m_y = 0;
    std::vector<const Band*> m_heads;
};

} // namespace

Document layoutReport(const Template& report, const Datasets& data, const Pictures& pictures) {
    Document doc;
    doc.pageWidth = report.pageWidth;
    doc.pageHeight = report.pageHeight;
    doc.fonts = report.fonts;
    Pager(report, data, pictures, doc).run();
    return doc;
}

} // namespace bkd::reports
