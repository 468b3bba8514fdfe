#pragma once
// A MapInfo that answers by expression: answers of the whole selection, and
// answers of each selected row (the row moved by the Fetch statements); an
// expression it has no answer for fails. It records every statement and
// every attach, and can be told to refuse attaching.
#include "platform/mapinfo/MapInfo.h"

#include <QMap>
#include <QStringList>
#include <functional>
#include <vector>

struct FakeMapInfo {
    QMap<QString, QString> global;
    std::vector<QMap<QString, QString>> rows;
    QStringList statements;
    int row = 0;
    int attaches = 0;
    int attachError = 0;
    // Called on every attach with its number (from 1): a test changes answers between passes.
    std::function<void(FakeMapInfo&, int)> onAttach;

    class App : public mapinfo::Приложение {
      public:
        explicit App(FakeMapInfo& m) : m_(m) {}
        mapinfo::Ответ Вызвать(const QString& method, const QStringList& args) override {
            const QString a = args.value(0);
            if (method == "Do") {
                m_.statements << a;
                if (a == "Fetch First From Selection") m_.row = 0;
                if (a == "Fetch Next From Selection") ++m_.row;
                return {QString(), {}};
            }
            if (m_.row >= 0 && m_.row < int(m_.rows.size()) && m_.rows[size_t(m_.row)].contains(a))
                return {m_.rows[size_t(m_.row)].value(a), {}};
            if (m_.global.contains(a)) return {m_.global.value(a), {}};
            return {std::nullopt, "no answer"};
        }

      private:
        FakeMapInfo& m_;
    };

    void install() {
        mapinfo::attach() = [this] {
            ++attaches;
            if (onAttach) onAttach(*this, attaches);
            mapinfo::Присоединение a;
            a.ошибка = attachError;
            if (attachError == 0) a.приложение = std::make_unique<App>(*this);
            return a;
        };
    }
    static void uninstall() {
        mapinfo::attach() = [] {
            mapinfo::Присоединение a;
            a.ошибка = 429;
            return a;
        };
    }

    // Selected objects, built row by row.
    static QMap<QString, QString> object(int kind, double x1, double y1, double x2, double y2) {
        QMap<QString, QString> r;
        r["ObjectInfo(Selection.Obj,1)"] = QString::number(kind);
        const double g[] = {x1, y1, x2, y2};
        for (int i = 0; i < 4; ++i)
            r[QString("ObjectGeography(Selection.Obj,%1)").arg(i + 1)] = QString::number(g[i], 'g', 15);
        return r;
    }
    // A region (kind 7) or a polyline (4) of polygons of (MapInfo x, y) nodes.
    static QMap<QString, QString> figure(int kind,
                                         const std::vector<std::vector<std::pair<double, double>>>& parts) {
        double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
        for (const auto& p : parts)
            for (const auto& [x, y] : p) {
                x1 = std::min(x1, x);
                y1 = std::min(y1, y);
                x2 = std::max(x2, x);
                y2 = std::max(y2, y);
            }
        QMap<QString, QString> r = object(kind, x1, y1, x2, y2);
        r["ObjectInfo(Selection.Obj,21)"] = QString::number(parts.size());
        for (size_t j = 0; j < parts.size(); ++j) {
            r[QString("ObjectInfo(Selection.Obj,%1)").arg(22 + j)] = QString::number(parts[j].size());
            for (size_t k = 0; k < parts[j].size(); ++k) {
                r[QString("ObjectNodeX(Selection.Obj, %1,%2)").arg(j + 1).arg(k + 1)] =
                    QString::number(parts[j][k].first, 'g', 15);
                r[QString("ObjectNodeY(Selection.Obj, %1,%2)").arg(j + 1).arg(k + 1)] =
                    QString::number(parts[j][k].second, 'g', 15);
            }
        }
        return r;
    }
    // The coordinate system of the session before the import: the clause restored on every way out.
    static constexpr const char* сессия = "CoordSys Earth Projection 8, 1001, \"m\", 39, 0, 1, 7300000, 0";
    void select(std::vector<QMap<QString, QString>> objects) {
        rows = std::move(objects);
        global["SelectionInfo(3)"] = QString::number(rows.size());
        global["MapperInfo(FrontWindow(), 17)"] = "CoordSys Earth Projection 1, 104";
        global["SessionInfo(1)"] = сессия;
    }
    // The statements sent since the last one that set the session's clause again.
    QStringList afterRestore() const {
        const qsizetype last = statements.lastIndexOf(QStringLiteral("Set ") + сессия);
        return last < 0 ? QStringList{"(never restored)"} : statements.mid(last + 1);
    }
    QStringList bounds() const {
        QStringList out;
        for (const QString& s : statements)
            if (s.startsWith("Set ") && s.contains(" Bounds ")) out << s.mid(s.indexOf(" Bounds ") + 8);
        return out;
    }
};
