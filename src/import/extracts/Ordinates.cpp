#include "import/extracts/Ordinates.h"

#include "geometry/DrawingRecords.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportState.h"

#include <cstring>

namespace {

// The points of one call, appended to the current collection as they are
// read; a counter out of step with the list starts the list anew at the first
// point (a call that reads none leaves the list as it is).
class Сборка {
  public:
    Сборка(const QString& designation, bool byName = false) : designation_(designation), byName_(byName) {}

    ТочкаЧертежа& добавить() {
        if (!started_) начать();
        ТочкаЧертежа& p = ТочкиЧертежа.emplace_back();
        p.Контур = designation_;
        ++sinceClosing_;
        ++count_;
        return p;
    }
    // The run read since the last closing ends at its first point.
    void закрыть() {
        if (sinceClosing_ == 0) return;
        const ТочкаЧертежа& first = ТочкиЧертежа[ТочкиЧертежа.size() - size_t(sinceClosing_)];
        ТочкаЧертежа& last = ТочкиЧертежа.back();
        if (last.X == first.X && last.Y == first.Y && (!byName_ || last.Имя == first.Имя)) {
            last.Имя = first.Имя;
        } else {
            ТочкаЧертежа copy;
            copy.X = first.X;
            copy.Y = first.Y;
            copy.Имя = first.Имя;
            copy.Контур = designation_;
            ТочкиЧертежа.push_back(std::move(copy));
            ++count_;
        }
        sinceClosing_ = 0;
    }
    void передать() { ЗапускИмпорта.СчетчикТочекИмпорта += count_; }

  private:
    void начать() {
        int& counter = ЗапускИмпорта.СчетчикТочекИмпорта;
        if (counter < 0 || (!byName_ && size_t(counter) != ТочкиЧертежа.size())) counter = 0;
        ТочкиЧертежа.resize(size_t(counter));
        started_ = true;
    }

    QString designation_;
    bool byName_ = false;
    int sinceClosing_ = 0;
    int count_ = 0;
    bool started_ = false;
};

bool named(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && ЛокальноеИмя(node) == name;
}

// The prefix (when present) followed by the number.
QString имяИз(const pugi::xml_attribute& prefix, const pugi::xml_attribute& number) {
    if (!prefix) return QString::fromUtf8(number.value());
    return QString::fromUtf8(prefix.value()) + QString::fromUtf8(number.value());
}

// The attributes of an ordinate a point is made of, found in one look at each.
struct АтрибутыОрдинаты {
    pugi::xml_attribute x, y, prefix, prefixCamel, number, numberCamel, ordinal, ordinalCamel;

    explicit АтрибутыОрдинаты(const pugi::xml_node& o) {
        for (pugi::xml_attribute a : o.attributes()) {
            const char* n = a.name();
            const auto take = [&](pugi::xml_attribute& slot, const char* wanted) {
                if (!slot && std::strcmp(n, wanted) == 0) slot = a;
            };
            switch (n[0]) {
            case 'X':
                take(x, "X");
                break;
            case 'Y':
                take(y, "Y");
                break;
            case 'P':
                take(prefix, "Point_Pref");
                take(prefixCamel, "PointPref");
                break;
            case 'N':
                take(number, "Num_Geopoint");
                take(numberCamel, "NumGeopoint");
                break;
            case 'O':
                take(ordinal, "Ord_Nmb");
                take(ordinalCamel, "OrdNmb");
                break;
            default:
                break;
            }
        }
    }

    // The name of the point: the first number found of the geopoint, the unit
    // and the ordinate, each after the prefix of its spelling.
    // ordinal: a point with no other number is named by its Ord_Nmb or OrdNmb.
    QString имя(const pugi::xml_node& unit, bool ordinal = true) const {
        if (number) return имяИз(prefix, number);
        if (numberCamel) return имяИз(prefixCamel, numberCamel);
        if (const pugi::xml_attribute su = unit.attribute("Su_Nmb")) return имяИз(prefix, su);
        if (const pugi::xml_attribute su = unit.attribute("SuNmb")) return имяИз(prefixCamel, su);
        if (!ordinal) return QString();
        if (this->ordinal) return имяИз(prefix, this->ordinal);
        if (ordinalCamel) return имяИз(prefixCamel, ordinalCamel);
        return QString();
    }
};

double числоСЗапятой(const pugi::xml_node& value) {
    if (!value) return 0;
    return ЗначениеЧислаUtf8(ТекстУзла(value).replace(u',', u'.').toStdString());
}

// The attribute readers; newer: the rules of ЧитатьКонтур.
void читатьАтрибуты(const pugi::xml_node& entity, const QString& designation, bool newer) {
    Сборка run(designation, newer);
    for (pugi::xml_node element : entity.children()) {
        if (!named(element, "Spatial_Element") && !named(element, "SpatialElement")) continue;
        for (pugi::xml_node unit : element.children()) {
            if (unit.type() != pugi::node_element) continue;
            for (pugi::xml_node o : unit.children()) {
                if (!named(o, "Ordinate")) continue;
                const АтрибутыОрдинаты a(o);
                ТочкаЧертежа& p = run.добавить();
                p.X = ЗначениеЧислаUtf8(a.x.value());
                p.Y = ЗначениеЧислаUtf8(a.y.value());
                p.Имя = a.имя(unit, !newer);
            }
        }
        run.закрыть();
    }
    run.передать();
}

} // namespace

void ЧитатьОрдинаты(const pugi::xml_node& entity, const QString& designation) {
    читатьАтрибуты(entity, designation, false);
}

void ЧитатьКонтур(const pugi::xml_node& entity, const QString& designation) {
    читатьАтрибуты(entity, designation, true);
}

void ЧитатьОрдинатыНов(const pugi::xml_node& entity, const QString& designation) {
    Сборка run(designation);
    for (pugi::xml_node set : entity.children()) {
        if (!named(set, "spatials_elements")) continue;
        for (pugi::xml_node ring : set.children()) {
            if (ring.type() != pugi::node_element) continue;
            for (pugi::xml_node o : ring.first_child().children()) {
                if (!named(o, "ordinate")) continue;
                ТочкаЧертежа& p = run.добавить();
                p.X = числоСЗапятой(ДочернийЭлемент(o, "x"));
                p.Y = числоСЗапятой(ДочернийЭлемент(o, "y"));
                const pugi::xml_node number = ДочернийЭлемент(o, "num_geopoint");
                const pugi::xml_node ordinal = ДочернийЭлемент(o, "ord_nmb");
                p.Имя = number ? ТекстУзла(number) : ordinal ? ТекстУзла(ordinal) : QString();
            }
            // Each ring of the set ends at its own first point.
            run.закрыть();
        }
    }
    run.передать();
}
