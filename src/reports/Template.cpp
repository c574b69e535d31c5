#include "Template.h"

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace bkd::reports {

namespace {

Result invalid(const QString& why) {
    return Result::with(Result::Status::Invalid, why);
}

Align alignOf(const QJsonObject& o) {
    const QString a = o.value(QLatin1String("align")).toString();
    if (a == QLatin1String("center"))
        return Align::Center;
    if (a == QLatin1String("right"))
        return Align::Right;
    return Align::Left;
}

ResultOf<Item> readItem(const QJsonObject& o) {
    Item item;
    const QString type = o.value(QLatin1String("type")).toString(QStringLiteral("text"));
    if (type == QLatin1String("text"))
        item.type = Item::Type::Text;
    else if (type == QLatin1String("image"))
        item.type = Item::Type::Image;
    else if (type == QLatin1String("box"))
        item.type = Item::Type::Box;
    else if (type == QLatin1String("line"))
        item.type = Item::Type::Line;
    else
        return invalid(QStringLiteral("unknown item type \"%1\"").arg(type));
    item.x = o.value(QLatin1String("x")).toDouble();
    item.y = o.value(QLatin1String("y")).toDouble();
    item.w = o.value(QLatin1String("w")).toDouble();
    item.h = o.value(QLatin1String("h")).toDouble();
    item.text = o.value(QLatin1String("text")).toString();
    item.font = o.value(QLatin1String("font")).toString();
    item.align = alignOf(o);
    item.middle = o.value(QLatin1String("valign")).toString() == QLatin1String("middle");
    item.wrap = o.value(QLatin1String("wrap")).toBool(true);
    item.picture = o.value(QLatin1String("picture")).toString();
    return item;
}

// Positions and sizes in mm: a template's own lengths never go past the largest page.
bool lengthsUsable(std::initializer_list<double> lengths) {
    return std::all_of(lengths.begin(), lengths.end(),
                       [](double mm) { return std::isfinite(mm) && std::abs(mm) <= 2000; });
}

ResultOf<Band> readBand(const QJsonObject& o) {
    Band band;
    const QString type = o.value(QLatin1String("type")).toString();
    if (type == QLatin1String("block"))
        band.type = Band::Type::Block;
    else if (type == QLatin1String("rows"))
        band.type = Band::Type::Rows;
    else if (type == QLatin1String("pageBreak"))
        band.type = Band::Type::PageBreak;
    else
        return invalid(QStringLiteral("unknown band type \"%1\"").arg(type));
    band.dataset = o.value(QLatin1String("dataset")).toString();
    band.height = o.value(QLatin1String("height")).toDouble();
    band.foot = o.value(QLatin1String("foot")).toBool();
    band.head = o.value(QLatin1String("head")).toBool();
    band.underHead = o.value(QLatin1String("underHead")).toBool();
    band.keepWithNext = o.value(QLatin1String("keepWithNext")).toBool();
    band.border = o.value(QLatin1String("border")).toBool(true);
    band.font = o.value(QLatin1String("font")).toString();
    band.padding = o.value(QLatin1String("padding")).toDouble(1);
    band.x = o.value(QLatin1String("x")).toDouble();
    band.outline = o.value(QLatin1String("outline")).toString();
    for (const QJsonValue& v : o.value(QLatin1String("items")).toArray()) {
        ResultOf<Item> item = readItem(v.toObject());
        if (!item)
            return Result(item);
        band.items.push_back(std::move(item).value());
    }
    for (const QJsonValue& v : o.value(QLatin1String("cells")).toArray()) {
        const QJsonObject c = v.toObject();
        band.cells.push_back(
            {c.value(QLatin1String("w")).toDouble(), c.value(QLatin1String("text")).toString(),
             c.value(QLatin1String("font")).toString(), alignOf(c),
             c.value(QLatin1String("valign")).toString() == QLatin1String("middle")});
    }
    if (band.height < 0 || band.height > 1000)
        return invalid(QStringLiteral("band height %1 mm").arg(band.height));
    bool usable = lengthsUsable({band.x, band.padding});
    for (const Item& item : band.items)
        usable = usable && lengthsUsable({item.x, item.y, item.w, item.h});
    for (const auto& cell : band.cells)
        usable = usable && lengthsUsable({cell.w});
    if (!usable)
        return invalid(QStringLiteral("a position or size beyond the page"));
    return band;
}

} // namespace

ResultOf<Template> parseTemplate(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return invalid(QStringLiteral("not a report template (%1 at %2)")
                           .arg(error.errorString())
                           .arg(error.offset));
    if (!doc.isObject())
        return invalid(QStringLiteral("not a report template"));
    const QJsonObject root = doc.object();
    Template t;
    const QJsonObject page = root.value(QLatin1String("page")).toObject();
    t.pageWidth = page.value(QLatin1String("width")).toDouble(210);
    t.pageHeight = page.value(QLatin1String("height")).toDouble(297);
    const double margin = page.value(QLatin1String("margin")).toDouble(10);
    t.marginLeft = page.value(QLatin1String("marginLeft")).toDouble(margin);
    t.marginTop = page.value(QLatin1String("marginTop")).toDouble(margin);
    t.marginRight = page.value(QLatin1String("marginRight")).toDouble(margin);
    t.marginBottom = page.value(QLatin1String("marginBottom")).toDouble(margin);
    if (t.pageWidth < 20 || t.pageHeight < 20 || t.pageWidth > 2000 || t.pageHeight > 2000 ||
        t.marginLeft + t.marginRight >= t.pageWidth || t.marginTop + t.marginBottom >= t.pageHeight)
        return invalid(QStringLiteral("the page size or margins are not usable"));
    const QJsonObject fonts = root.value(QLatin1String("fonts")).toObject();
    for (auto it = fonts.begin(); it != fonts.end(); ++it) {
        const QJsonObject f = it.value().toObject();
        FontSpec spec;
        spec.family = f.value(QLatin1String("family")).toString(spec.family);
        spec.size = f.value(QLatin1String("size")).toDouble(spec.size);
        spec.bold = f.value(QLatin1String("bold")).toBool();
        spec.italic = f.value(QLatin1String("italic")).toBool();
        if (spec.size <= 0 || spec.size > 200)
            return invalid(QStringLiteral("font \"%1\" has size %2").arg(it.key()).arg(spec.size));
        t.fonts.insert(it.key(), spec);
    }
    for (const QJsonValue& v : root.value(QLatin1String("bands")).toArray()) {
        ResultOf<Band> band = readBand(v.toObject());
        if (!band)
            return Result(band);
        t.bands.push_back(std::move(band).value());
    }
    if (t.bands.empty())
        return invalid(QStringLiteral("the template has no bands"));
    return t;
}

ResultOf<Template> loadTemplate(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return invalid(QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), in.errorString()));
    // Templates are small; anything larger is not one of ours.
    if (in.size() > (4 << 20))
        return invalid(QStringLiteral("%1: too large for a template").arg(file));
    return parseTemplate(in.readAll());
}

} // namespace bkd::reports
