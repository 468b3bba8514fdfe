#include "exchange/LogRepair.h"

#include "core/Globals.h"
#include "core/XmlFragment.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstring>

namespace {

const std::string& имяЗаписи() {
    static const std::string name = ИмяЭлементаФайлов().toStdString();
    return name;
}

bool естьДети(pugi::xml_node n) {
    return bool(n.first_child());
}

QString атрибут(pugi::xml_node n, const char* name) {
    return QString::fromUtf8(n.attribute(name).value());
}

bool новый(pugi::xml_node entry) {
    return std::strcmp(entry.attribute("new").value(), "1") == 0;
}

void удалитьДетей(pugi::xml_node entry, const char* name) {
    for (pugi::xml_node c = entry.last_child(); c;) {
        pugi::xml_node prev = c.previous_sibling();
        if (c.type() == pugi::node_element && std::strcmp(c.name(), name) == 0) entry.remove_child(c);
        c = prev;
    }
}

void починитьЗапись(pugi::xml_node e) {
    if (атрибут(e, "path").isEmpty()) {
        if (!естьДети(e)) {
            e.parent().remove_child(e);
            return;
        }
        pugi::xml_attribute path = e.attribute("path");
        if (!path) path = e.append_attribute("path");
        path.set_value(ПутьНеУказан.toUtf8().constData());
    }
    if (!естьДети(e)) {
        e.append_child("file");
        return;
    }
    if (e.child("file") && (e.child("send") || e.child("plan"))) удалитьДетей(e, "file");
    if (pugi::xml_node send = e.child("send"); send && !естьДети(send)) {
        if (!e.child("plan") && !e.child("file")) e.append_child("file");
        e.remove_child(send);
    }
    if (pugi::xml_node plan = e.child("plan"); plan && !естьДети(plan)) {
        if (!e.child("send") && !e.child("file")) e.append_child("file");
        e.remove_child(plan);
    }
}

// The one walk by which entries are listed and found again by their number:
// every entry below the root that lies in no other entry. What lies inside an
// entry (a damaged or hand-made log may nest one in another's package) is that
// entry's content, which the repair and the listing of its packages change;
// counting it would shift the number of every entry after it. `visit` says
// whether to go on.
template <class Visit> void обойтиЗаписи(pugi::xml_node root, Visit&& visit) {
    const std::string& name = имяЗаписи();
    ОбойтиПотомков(root, [&](const pugi::xml_node& n) {
        if (n.type() != pugi::node_element) return ШагОбхода::Мимо;
        if (name != n.name()) return ШагОбхода::Внутрь;
        return visit(n) ? ШагОбхода::Мимо : ШагОбхода::Стоп;
    });
}

// The last component of a path; "\\" separates too.
QString имяФайла(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (cut == path.size() - 1 && cut > 0) return ФайловаяСистема().GetFileName(path);
    return cut < 0 ? path : path.mid(cut + 1);
}

// The walk of ПланыЖурнала; nodes are only collected when `tree` is given.
СчетчикиПланов обойтиПланы(pugi::xml_node root, const QString& find, ДеревоПланов* tree) {
    СчетчикиПланов counts;
    const std::vector<pugi::xml_node> entries = ЭлементыФайлов(root);
    if (tree) tree->nodes.reserve(entries.size());
    for (int n = 0; n < int(entries.size()); ++n) {
        const pugi::xml_node e = entries[size_t(n)];
        const bool fresh = новый(e);
        const QString path = tree ? атрибут(e, "path") : QString();
        УзелПлана* node = nullptr; // the entry's node once a child has made it
        for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
            const bool isFile = c.type() == pugi::node_element && std::strcmp(c.name(), "file") == 0;
            if (!isFile && !естьДети(c)) continue;
            QString rootKey;
            if (isFile) {
                rootKey = QStringLiteral("file");
                ++counts.files;
            } else if (c.type() == pugi::node_element && std::strcmp(c.name(), "send") == 0) {
                rootKey = QStringLiteral("send");
                ++counts.sent;
                if (fresh) ++counts.fresh;
            }
            if (!tree) continue;
            if (!rootKey.isEmpty() && !node) {
                tree->nodes.push_back({КлючПлана(n), rootKey, имяФайла(path), path, false});
                node = &tree->nodes.back();
            }
            if (node) node->bold = fresh;
            if (!find.isEmpty() && path.compare(find, Qt::CaseInsensitive) == 0)
                tree->selectKey = КлючПлана(n);
        }
    }
    return counts;
}

} // namespace

QString ИмяЭлементаФайлов() {
    return КраткоеИмя.toLower() + QStringLiteral("files");
}

std::vector<pugi::xml_node> ЭлементыФайлов(pugi::xml_node root) {
    std::vector<pugi::xml_node> entries;
    обойтиЗаписи(root, [&](const pugi::xml_node& e) {
        entries.push_back(e);
        return true;
    });
    return entries;
}

pugi::xml_node ЭлементФайлов(pugi::xml_node root, int n) {
    if (n < 0) return {};
    pugi::xml_node found;
    int i = 0;
    обойтиЗаписи(root, [&](const pugi::xml_node& e) {
        if (i++ != n) return true;
        found = e;
        return false;
    });
    return found;
}

void ПочинитьЖурнал(pugi::xml_node root) {
    // From the last entry to the first: a repair changes only its own entry and
    // what lies inside it.
    const std::vector<pugi::xml_node> entries = ЭлементыФайлов(root);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        починитьЗапись(*it);
}

ДеревоПланов ПланыЖурнала(pugi::xml_node root, const QString& find) {
    ДеревоПланов tree;
    tree.counts = обойтиПланы(root, find, &tree);
    return tree;
}

СчетчикиПланов СчитатьПланы(pugi::xml_node root) {
    return обойтиПланы(root, QString(), nullptr);
}

QString ТекстКорняФайлов(const СчетчикиПланов& c) {
    return QStringLiteral("Технические планы (%1)").arg(c.files);
}

QString ТекстКорняОтправленных(const СчетчикиПланов& c) {
    return QStringLiteral("Отправленные (%1 / %2)").arg(c.fresh).arg(c.sent);
}

QString КлючПлана(int n) {
    return QString::number(n) + u'k';
}

std::optional<int> НомерПлана(const QString& key) {
    if (key.size() < 2 || key.size() > 10 || !key.endsWith(u'k')) return std::nullopt;
    for (qsizetype i = 0; i + 1 < key.size(); ++i)
        if (key[i] < u'0' || key[i] > u'9') return std::nullopt;
    return key.left(key.size() - 1).toInt();
}
