#include "Layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <optional>

namespace bkd::reports {

QFont layoutFont(const FontSpec& spec, double scale) {
    // The templates' faces, or their metric-compatible Liberation faces where a system lacks
    // them (and has no fontconfig to say so): lines break alike everywhere.
    static const QHash<QString, QString> compatible = {
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")}};
    QFont font(spec.family);
    if (const QString other = compatible.value(spec.family); !other.isEmpty())
        font.setFamilies({spec.family, other});
    font.setPixelSize(qMax(1, qRound(spec.size * scale / 72.0 * 1200.0)));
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

// The smallest a word is shrunk to fit its box before it is broken.
constexpr double kLeastScale = 0.6;

// Measures with one font per name and size; sizes in mm.
class Measure {
public:
    explicit Measure(const QHash<QString, FontSpec>& specs) : m_specs(specs) {}

    const QFont& font(const QString& name, double scale = 1) const {
        const QString key = name + QLatin1Char('@') + QString::number(scale);
        auto it = m_fonts.constFind(key);
        if (it == m_fonts.constEnd())
            it = m_fonts.insert(key, layoutFont(m_specs.value(name), scale));
        return it.value();
    }
    double lineHeight(const QString& name, double scale = 1) const {
        return QFontMetricsF(font(name, scale)).lineSpacing() / kDotsPerMm;
    }
    double ascent(const QString& name, double scale = 1) const {
        return QFontMetricsF(font(name, scale)).ascent() / kDotsPerMm;
    }

    // The text broken into lines that fit the width (or one line each when not wrapping).
    std::vector<std::pair<QString, double>> lines(const QString& text, const QString& fontName,
                                                  double width, bool wrap,
                                                  double scale = 1) const {
        std::vector<std::pair<QString, double>> out;
        QString prepared = text;
        prepared.replace(QLatin1String("\r\n"), QStringLiteral("\n"));
        prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
        if (wrap)
            prepared = breakLongWords(prepared, font(fontName, scale), width * kDotsPerMm);
        QTextLayout layout(prepared, font(fontName, scale));
        QTextOption option;
        option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                : QTextOption::ManualWrap);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(wrap ? qMax(1.0, width * kDotsPerMm) : 1e9);
            QString part = prepared.mid(line.textStart(), line.textLength());
            part.remove(kBreak);
            while (!part.isEmpty() &&
                   (part.back() == QChar::LineSeparator || part.back().isSpace()))
                part.chop(1);
            out.emplace_back(part, line.naturalTextWidth() / kDotsPerMm);
        }
        layout.endLayout();
        return out;
    }

private:
    static constexpr QChar kBreak = QChar(0x200B); // zero width space: a place a line may end

    // A word wider than the line gets places to break at, where it fills a line, before the
    // layout sees it: the layout then breaks it in time that grows with its length, not with its
    // square (it looks for the end of a word once for every line it makes of it).
    static QString breakLongWords(const QString& text, const QFont& font, double width) {
        const QFontMetricsF metrics(font);
        const double room = width * 0.97; // kerning may add a little to the sum of the advances
        QHash<char32_t, double> advances;
        auto advanceOf = [&](QStringView ch) {
            const char32_t code = ch.size() == 2 ? QChar::surrogateToUcs4(ch[0], ch[1])
                                                 : char32_t(ch[0].unicode());
            auto it = advances.constFind(code);
            if (it == advances.constEnd())
                it = advances.insert(code, metrics.horizontalAdvance(ch.toString()));
            return it.value();
        };
        QString out;
        out.reserve(text.size() + text.size() / 16);
        qsizetype wordStart = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !text[i].isSpace() && text[i] != QChar::LineSeparator)
                continue;
            const QStringView word = QStringView(text).mid(wordStart, i - wordStart);
            if (word.size() > 8) {
                double used = 0;
                for (qsizetype k = 0; k < word.size(); ++k) {
                    const bool pair = word[k].isHighSurrogate() && k + 1 < word.size();
                    const QStringView ch = word.mid(k, pair ? 2 : 1);
                    const double advance = advanceOf(ch);
                    if (used + advance > room && used > 0) {
                        out += kBreak;
                        used = 0;
                    }
                    out += ch;
                    used += advance;
                    k += pair ? 1 : 0;
                }
            } else {
                out += word;
            }
            if (i < text.size())
                out += text[i];
            wordStart = i + 1;
        }
        return out;
    }

    QHash<QString, FontSpec> m_specs;
    mutable QHash<QString, QFont> m_fonts;
};

// True for a text each of whose lines is one word ("1.2.3", "Capaian", "Penilaian/\nAsesor"):
// such a text is shrunk to fit rather than broken inside a word.
bool oneWordPerLine(const QString& text) {
    if (text.trimmed().isEmpty())
        return false;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        if (line.trimmed().contains(QLatin1Char(' ')))
            return false;
    return true;
}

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

    // A text laid into a box; the lines that do not fit its height (when it has one and `clip`)
    // are cut. A wrapping text of one word per line that is wider than the box is shrunk to fit
    // (down to kLeastScale, and broken only beyond that), so that numbers and headings stay whole
    // inside their cells.
    Op textOp(const QString& text, const QString& font, const QRectF& box, Align align, bool middle,
              bool wrap, bool clip) const {
        Op op;
        op.kind = Op::Kind::Text;
        op.font = font;
        op.rect = box;
        double scale = 1;
        auto lines = m_measure.lines(text, font, box.width(), wrap);
        if (wrap && oneWordPerLine(text)) {
            double widest = 0;
            for (const auto& [words, width] : m_measure.lines(text, font, box.width(), false))
                widest = qMax(widest, width);
            // Shrunk only when that makes it fit: a word longer than that is broken instead.
            if (widest > box.width() + 0.01 && widest * kLeastScale <= box.width()) {
                scale = box.width() / widest * 0.999;
                lines = m_measure.lines(text, font, box.width(), false, scale); // fits now
            }
        }
        op.scale = scale;
        const double lineHeight = m_measure.lineHeight(font, scale);
        const double ascent = m_measure.ascent(font, scale);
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

    // The height a laid text takes (at least one line).
    double textHeight(const Op& op) const {
        return m_measure.lineHeight(op.font, op.scale) * double(qMax<size_t>(1, op.lines.size()));
    }

    // A block's items laid at the band's top. A wrapping text that needs more lines than its box
    // holds takes them, and whatever stands below it moves down by as much: the band grows and
    // no word is cut.
    struct BlockLayout {
        std::vector<Op> ops;
        double height = 0;
    };
    BlockLayout layoutBlock(const Band& band, const Row& row) const {
        BlockLayout out;
        const size_t n = band.items.size();
        std::vector<double> extra(n, 0), shift(n, 0);
        std::vector<Op> texts(n);
        const double x0 = m_t.marginLeft;
        for (size_t i = 0; i < n; ++i) {
            const Item& item = band.items[i];
            if (item.type != Item::Type::Text)
                continue;
            const QRectF box(x0 + item.x, item.y, item.w, item.h);
            texts[i] = textOp(fillPlaceholders(item.text, row, 1, m_data), item.font, box,
                              item.align, item.middle, item.wrap, !item.wrap);
            if (item.wrap)
                extra[i] = qMax(0.0, textHeight(texts[i]) - item.h);
        }
        // Growth passes down: an item moves by the most that any item ending above it moved and
        // grew. Settled in the order of the items' tops.
        std::vector<size_t> order(n);
        for (size_t i = 0; i < n; ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return band.items[a].y < band.items[b].y; });
        double growth = 0;
        for (size_t k = 0; k < n; ++k) {
            const size_t i = order[k];
            for (size_t m = 0; m < k; ++m) {
                const size_t j = order[m];
                if (band.items[j].y + band.items[j].h <= band.items[i].y + 0.01)
                    shift[i] = qMax(shift[i], shift[j] + extra[j]);
            }
            growth = qMax(growth, shift[i] + extra[i]);
        }
        for (size_t i = 0; i < n; ++i) {
            const Item& item = band.items[i];
            const QRectF box(x0 + item.x, item.y + shift[i], item.w, item.h);
            switch (item.type) {
            case Item::Type::Text: {
                Op op = std::move(texts[i]);
                op.rect = QRectF(box.left(), box.top(), box.width(), box.height() + extra[i]);
                for (TextLine& line : op.lines)
                    line.baseline.ry() += shift[i];
                out.ops.push_back(std::move(op));
                break;
            }
            case Item::Type::Box:
            case Item::Type::Line: {
                Op op;
                op.kind = item.type == Item::Type::Box ? Op::Kind::Box : Op::Kind::Line;
                op.rect = box;
                out.ops.push_back(op);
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
                out.ops.push_back(op);
                break;
            }
            }
        }
        out.height = band.height + growth;
        return out;
    }

    void placeBlock(const Band& band, const Row& row) {
        BlockLayout laid = layoutBlock(band, row);
        const double pageRoom = bottom() - top();
        // A block that fits a page stays whole: at the foot (a foot block), or here, else on the
        // next page. One taller than a page starts here and goes on over the next pages.
        const bool whole = laid.height <= pageRoom + 0.01;
        double y = m_y;
        if (band.foot && whole) {
            y = bottom() - laid.height;
            if (m_y > y + 0.01)
                newPage();
        } else if (m_y + laid.height > bottom() + 0.01 && m_y > top() + 0.01 &&
                   (whole || bottom() - m_y < pageRoom / 4)) {
            newPage();
            y = m_y;
        }
        outline(band);
        if (y + laid.height <= bottom() + 0.01) {
            for (Op& op : laid.ops)
                page().ops.push_back(moved(std::move(op), y));
            m_y = band.foot ? bottom() : y + laid.height;
            return;
        }
        flowOverPages(laid, y);
    }

    static Op moved(Op op, double dy) {
        op.rect.moveTop(op.rect.top() + dy);
        for (TextLine& line : op.lines)
            line.baseline.ry() += dy;
        return op;
    }

    // A block laid from `y` that does not fit the page: cut above the first line of text or
    // picture that the page's foot would cut (it goes to the next page whole), each part on a
    // page of its own from its top margin; boxes and rules are cut with it. A part ends where
    // its lowest line or picture ends, which may be a little below the cut when columns do not
    // share their lines: its boxes end there too, so that no line runs out of its box.
    void flowOverPages(BlockLayout& laid, double y) {
        std::vector<std::pair<double, double>> whole; // text lines and pictures, top and bottom
        for (const Op& op : laid.ops) {
            if (op.kind == Op::Kind::Image)
                whole.emplace_back(op.rect.top(), op.rect.bottom());
            for (const TextLine& line : op.lines)
                whole.emplace_back(line.baseline.y() - line.ascent,
                                   line.baseline.y() - line.ascent + line.height);
        }
        std::vector<double> cuts{0};
        for (double room = bottom() - y; cuts.back() + room < laid.height - 0.01;
             room = bottom() - top()) {
            const double foot = cuts.back() + room;
            double cut = foot;
            for (const auto& [from, to] : whole)
                if (from < foot - 0.01 && to > foot + 0.01 && from > cuts.back() + 0.01)
                    cut = qMin(cut, from);
            cuts.push_back(cut);
        }
        cuts.push_back(laid.height);
        const int first = int(m_doc.pages.size()) - 1;
        for (size_t k = 1; k + 1 < cuts.size(); ++k)
            newPage();
        const auto segment = [&](double at) {
            size_t k = 0;
            while (k + 2 < cuts.size() && at >= cuts[k + 1] - 0.01)
                ++k;
            return k;
        };
        const auto offset = [&](size_t k) { return (k == 0 ? y : top()) - cuts[k]; };
        std::vector<double> ends(cuts.begin() + 1, cuts.end());
        for (const auto& [from, to] : whole)
            ends[segment(from)] = qMax(ends[segment(from)], to);
        for (Op& op : laid.ops) {
            if (op.kind == Op::Kind::Text) {
                std::vector<Op> parts(cuts.size() - 1);
                for (TextLine& line : op.lines)
                    parts[segment(line.baseline.y() - line.ascent)].lines.push_back(line);
                for (size_t k = 0; k < parts.size(); ++k) {
                    if (parts[k].lines.empty())
                        continue;
                    Op part = op;
                    part.lines = std::move(parts[k].lines);
                    part.rect.setTop(qMax(op.rect.top(), cuts[k]));
                    part.rect.setBottom(qMin(op.rect.bottom(), ends[k]));
                    m_doc.pages[size_t(first) + k].ops.push_back(moved(std::move(part),
                                                                       offset(k)));
                }
            } else if (op.kind == Op::Kind::Image || op.rect.height() < 0.01) {
                const size_t k = segment(op.rect.top());
                m_doc.pages[size_t(first) + k].ops.push_back(moved(std::move(op), offset(k)));
            } else {
                for (size_t k = segment(op.rect.top()); k + 1 < cuts.size(); ++k) {
                    if (cuts[k] >= op.rect.bottom() - 0.01)
                        break;
                    Op part = op;
                    part.rect.setTop(qMax(op.rect.top(), cuts[k]));
                    part.rect.setBottom(qMin(op.rect.bottom(), ends[k]));
                    m_doc.pages[size_t(first) + k].ops.push_back(moved(std::move(part),
                                                                       offset(k)));
                }
            }
        }
        m_y = offset(cuts.size() - 2) + laid.height;
    }

    // The cells of one row: their texts laid out and the row's height. Cells that ask to be
    // centred are, unless `centre` is off (a row cut over pages keeps them at its top).
    struct RowLayout {
        std::vector<Op> cells;
        double height = 0;
    };
    RowLayout layoutRow(const Band& band, const Row& row, int number, bool centre = true) const {
        RowLayout out;
        out.height = band.height;
        double x = m_t.marginLeft + band.x;
        for (const Cell& cell : band.cells) {
            const QString font = cell.font.isEmpty() ? band.font : cell.font;
            const QRectF inner(x + band.padding, 0, cell.w - 2 * band.padding, 0);
            Op op = textOp(fillPlaceholders(cell.text, row, number, m_data), font, inner,
                           cell.align, false, true, false);
            out.height = qMax(out.height, textHeight(op) + 2 * band.padding);
            out.cells.push_back(std::move(op));
            x += cell.w;
        }
        // Centre vertically the cells that ask for it, now that the height is known.
        for (size_t c = 0; c < out.cells.size(); ++c) {
            Op& op = out.cells[c];
            op.rect.setHeight(out.height - 2 * band.padding);
            if (!centre || !band.cells[c].middle || op.lines.empty())
                continue;
            const double shift = (out.height - 2 * band.padding - textHeight(op)) / 2;
            for (TextLine& line : op.lines)
                line.baseline.ry() += shift;
        }
        return out;
    }

    // Cuts a row so that its first part takes `room` mm: the lines that end within it (and its
    // padding) stay, the others go to the rest, which starts at their first line. Both parts keep
    // every cell, so the rest is boxed like a row of its own. Returns the rest; `kept` tells
    // whether a line with words stayed.
    static RowLayout cutRow(RowLayout& row, double room, double padding, bool& kept) {
        RowLayout rest;
        double restHeight = 0;
        kept = false;
        for (Op& op : row.cells) {
            Op tail = op;
            tail.lines.clear();
            std::vector<TextLine> stay;
            std::optional<double> from; // where the rest of this cell starts
            for (TextLine& line : op.lines) {
                const double lineTop = line.baseline.y() - line.ascent;
                if (!from && lineTop + line.height <= room - 2 * padding + 0.01) {
                    stay.push_back(line);
                    continue;
                }
                if (!from)
                    from = lineTop;
                line.baseline.ry() -= *from;
                tail.lines.push_back(line);
            }
            kept = kept || std::any_of(stay.begin(), stay.end(), [](const TextLine& line) {
                       return !line.text.isEmpty();
                   });
            op.lines = std::move(stay);
            if (!tail.lines.empty()) {
                const TextLine& last = tail.lines.back();
                restHeight = qMax(restHeight, last.baseline.y() - last.ascent + last.height);
            }
            rest.cells.push_back(std::move(tail));
        }
        row.height = room;
        rest.height = restHeight + 2 * padding;
        for (size_t c = 0; c < row.cells.size(); ++c) {
            row.cells[c].rect.setHeight(row.height - 2 * padding);
            rest.cells[c].rect.setHeight(rest.height - 2 * padding);
        }
        return rest;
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
            h += head->type == Band::Type::Block ? layoutBlock(*head, firstRow(*head)).height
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
                    need += qMin(layoutRow(*next, after.first(), 1).height,
                                 bottom() - top() - headHeight() - laid.height);
            }
            const double fresh = top() + (band.underHead ? headHeight() : 0);
            // A row taller than a whole page goes on where it is and is cut at the page's foot
            // (when a few lines still fit there); any other row moves to the next page whole.
            const bool tooTall = laid.height > bottom() - fresh + 0.01;
            const double minimal = 3 * m_measure.lineHeight(band.font) + 2 * band.padding;
            if (m_y + need > bottom() + 0.01 && m_y > fresh + 0.01 &&
                (!tooTall || bottom() - m_y < minimal))
                breakPage(band.underHead);
            if (!outlined) {
                outline(band);
                outlined = true;
            }
            if (laid.height > bottom() - m_y + 0.01) {
                laid = layoutRow(band, rows[k], int(k) + 1, false);
                while (laid.height > bottom() - m_y + 0.01) {
                    bool kept = false;
                    RowLayout rest = cutRow(laid, bottom() - m_y, band.padding, kept);
                    if (!kept && m_y <= fresh + 0.01) {
                        laid = std::move(rest); // no line fits even a fresh page: printed whole
                        break;
                    }
                    if (kept) // else nothing fits at this page's foot: all goes on the next
                        putRow(band, laid);
                    breakPage(band.underHead);
                    laid = std::move(rest);
                }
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
