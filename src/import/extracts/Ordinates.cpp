#include "import/extracts/Ordinates.h"

#include "geometry/DrawingRecords.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportState.h"

#include <vector>

namespace {

// The points of one call, gathered before they enter the shared list.
// byName: a run ends on its first point only where the last point repeats its
// name too, and the list is filled from the counter whatever its size.
class Сборка {
  public:
    Сборка(const QString& designation, bool byName = false) : designation_(designation), byName_(byName) {}

    ТочкаЧертежа& добавить() {
        points_.emplace_back();
        points_.back().Контур = designation_;
        ++sinceClosing_;
        return points_.back();
    }
    // The run read since the last closing ends at its first point.
    void закрыть() {
        if (sinceClosing_ == 0) return;
        const ТочкаЧертежа first = points_[points_.size() - size_t(sinceClosing_)];
        ТочкаЧертежа& last = points_.back();
        if (last.X == first.X && last.Y == first.Y && (!byName_ || last.Имя == first.Имя)) {
            last.Имя = first.Имя;
        } else {
            ТочкаЧертежа copy;
            copy.X = first.X;
            copy.Y = first.Y;
            copy.Имя = first.Имя;
            copy.Контур = designation_;
            points_.push_back(copy);
        }
        sinceClosing_ = 0;
    }
    // Appends the gathered points to the current collection; a counter out of
    // step with the list starts the list anew (byName: only a counter of 0,
    // the list is cut or padded to the counter).
    void передать() {
        if (points_.empty()) return;
        int& counter = ЗапускИмпорта.СчетчикТочекИмпорта;
        if (counter < 0 || (!byName_ && size_t(counter) != ТочкиЧертежа.size())) counter = 0;
        ТочкиЧертежа.resize(size_t(counter));
        ТочкиЧертежа.insert(ТочкиЧертежа.end(), points_.begin(), points_.end());
        counter += int(points_.size());
    }

  private:
    QString designation_;
    bool byName_ = false;
    std::vector<ТочкаЧертежа> points_;
    int sinceClosing_ = 0;
};

bool named(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && ЛокальноеИмя(node) == name;
}

// The prefix attribute (when present) followed by the number attribute.
bool имяИз(const pugi::xml_node& prefixOwner, const char* prefix, const pugi::xml_node& numberOwner,
           const char* number, QString& name) {
    const pugi::xml_attribute n = numberOwner.attribute(number);
    if (!n) return false;
    name = ТекстАтрибута(prefixOwner.attribute(prefix)) + ТекстАтрибута(n);
    return true;
}

// ordinal: a point with no other number is named by its Ord_Nmb or OrdNmb.
QString имяТочки(const pugi::xml_node& o, const pugi::xml_node& unit, bool ordinal = true) {
    QString name;
    if (имяИз(o, "Point_Pref", o, "Num_Geopoint", name)) return name;
    if (имяИз(o, "PointPref", o, "NumGeopoint", name)) return name;
    if (имяИз(o, "Point_Pref", unit, "Su_Nmb", name)) return name;
    if (имяИз(o, "PointPref", unit, "SuNmb", name)) return name;
    if (!ordinal) return QString();
    if (имяИз(o, "Point_Pref", o, "Ord_Nmb", name)) return name;
    if (имяИз(o, "PointPref", o, "OrdNmb", name)) return name;
    return QString();
}

double числоСЗапятой(const pugi::xml_node& value) {
    if (!value) return 0;
    return ЗначениеЧислаUtf8(ТекстУзла(value).replace(u',', u'.').toStdString());
}

} // namespace

namespace {

// The attribute readers; newer: the rules of ЧитатьКонтур.
void читатьАтрибуты(const pugi::xml_node& entity, const QString& designation, bool newer) {
    Сборка run(designation, newer);
    for (pugi::xml_node element : entity.children()) {
        if (!named(element, "Spatial_Element") && !named(element, "SpatialElement")) continue;
        for (pugi::xml_node unit : element.children()) {
            if (unit.type() != pugi::node_element) continue;
            for (pugi::xml_node o : unit.children()) {
                if (!named(o, "Ordinate")) continue;
                ТочкаЧертежа& p = run.добавить();
                p.X = ЗначениеЧислаUtf8(o.attribute("X").value());
                p.Y = ЗначениеЧислаUtf8(o.attribute("Y").value());
                p.Имя = имяТочки(o, unit, !newer);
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
        }
        run.закрыть();
    }
    run.передать();
}
