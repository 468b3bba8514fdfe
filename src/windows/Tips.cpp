/*
 * Reads the tip list compiled into the program as a Qt resource, parses its XML with pugixml into
 * Совет records, reorders them with a seeded generator, and sorts a tip's link into one of three
 * kinds. The list read by СписокСоветов goes to ПрочитатьСоветы and then to ПеремешатьСоветы;
 * ВидСсылкиСовета is applied to a single tip's Hyperlink when it is clicked.
 */
#include "windows/Tips.h"

#include "core/XmlPaths.h"

#include <QFile>
#include <QUrl>
#include <algorithm>
#include <pugixml.hpp>
#include <random>

QByteArray СписокСоветов() {
    // The list lives in a static library: its resource is registered here, where it is read.
    Q_INIT_RESOURCE(tips);
    QFile f(QStringLiteral(":/windows/tips.xml"));
    // A resource that cannot be opened gives an empty array, which ПрочитатьСоветы then reads as
    // no tips.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<Совет> ПрочитатьСоветы(const QByteArray& xml) {
    QList<Совет> tips;
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size()))) return tips;
    // "//tip" matches tip elements at any depth, in document order.
    for (const pugi::xpath_node& found : doc.select_nodes("//tip")) {
        const pugi::xml_node tip = found.node();
        Совет t;
        t.Text = ЗначениеПоПути(tip, QStringLiteral("tip/Text"), 0);
        // Only the exact text "1" turns the link on; otherwise Hyperlink and HyperlinkText stay
        // empty.
        if (ЗначениеПоПути(tip, QStringLiteral("tip/HasHyperlink"), 0) == QLatin1String("1")) {
            t.HasHyperlink = true;
            t.Hyperlink = ЗначениеПоПути(tip, QStringLiteral("tip/Hyperlink"), 0);
            t.HyperlinkText = ЗначениеПоПути(tip, QStringLiteral("tip/HyperlinkText"), 0);
        }
        tips.push_back(t);
    }
    return tips;
}

int ЧислоСоветов(const QList<Совет>& tips) {
    // Five tips give 4, and an empty list gives -1, which makes the shuffle loop run zero times.
    return int(tips.size()) - 1;
}

void ПеремешатьСоветы(QList<Совет>& tips, quint32 seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (int i = ЧислоСоветов(tips); i >= 1; --i) {
        // i × r lies below i; the bound only guards the rounding of r near 1.
        const int j = std::min(int(i * uniform(generator)), i - 1);
        tips.swapItemsAt(i, j);
    }
}

ВидСсылки ВидСсылкиСовета(const QString& hyperlink) {
    if (hyperlink == QLatin1String("zvt:manual")) return ВидСсылки::Руководство;
    const QUrl url(hyperlink, QUrl::StrictMode);
    if (!url.isValid()) return ВидСсылки::Нет;
    // The scheme is lowered before the comparison, so "HTTPS:" counts as a web address.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto"))
        return ВидСсылки::Адрес;
    return ВидСсылки::Нет;
}
