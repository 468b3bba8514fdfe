#pragma once
// The tips shown at start: the list held in the program as XML (root, tip
// elements with Text, HasHyperlink, HyperlinkText and Hyperlink), read into
// records and shuffled so that every opening starts with another tip.
#include <QByteArray>
#include <QList>
#include <QString>

struct Совет {
    QString Text;
    bool HasHyperlink = false;
    QString Hyperlink;
    QString HyperlinkText;
    bool operator==(const Совет&) const = default;
};

// The tips list compiled into the program (UTF-8 XML).
QByteArray СписокСоветов();
// The tips of a list, in document order; a missing element leaves its field
// empty, and only HasHyperlink "1" gives a link. Text that is no XML gives none.
QList<Совет> ПрочитатьСоветы(const QByteArray& xml);
// The upper bound of the tips; -1 when there are none.
int ЧислоСоветов(const QList<Совет>& tips);
// From the last tip down, each trades places with one drawn from those before
// it, so that with two or more tips none keeps its place. The same seed gives
// the same order.
void ПеремешатьСоветы(QList<Совет>& tips, quint32 seed);

// What a tip's link leads to: the program's own manual ("zvt:manual"), a web
// or mail address (http, https, mailto) handed to the desktop, or nothing.
enum class ВидСсылки { Нет, Руководство, Адрес };
ВидСсылки ВидСсылкиСовета(const QString& hyperlink);
