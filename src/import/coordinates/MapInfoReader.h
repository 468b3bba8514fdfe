#pragma once
// The dialogue of the MapInfo import with a running MapInfo, in five stages:
// attach and narrow the bounds of its coordinate system to the selection, set
// the final bounds, list the selection's columns, read the selected figures
// into ТочкиЧертежа/КонтурыЧертежа, and give the selected point objects'
// names and notes to those points. MapInfo's data and selection are never
// changed; its current coordinate system is narrowed to the selection while
// it is read, and the clause in effect before is set again whenever the
// application is let go (after the reading, a refusal or Cancel alike).
#include "geometry/DrawingRecords.h"
#include "platform/mapinfo/MapInfo.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

struct ПараметрыВставки;
struct ПараметрыMapInfo;

enum class ИтогMapInfo {
    Дальше,        // the stage went through
    НеОткрыта,     // no MapInfo runs (attach failed with 429)
    ОшибкаИмпорта, // attach failed otherwise
    НетВыделения,  // nothing is selected
};
// The message of a failed stage ("" for Дальше).
QString СообщениеMapInfo(ИтогMapInfo result);

class ЧтениеMapInfo {
  public:
    ЧтениеMapInfo() = default;
    ЧтениеMapInfo(const ЧтениеMapInfo&) = delete;
    ЧтениеMapInfo& operator=(const ЧтениеMapInfo&) = delete;
    ~ЧтениеMapInfo() { release(); }

    // Stage 1 runs at most this many passes, then goes on with the extent it read.
    static constexpr int МаксимумПроходов = 100;

    ИтогMapInfo Этап1();
    ИтогMapInfo Этап2();
    void Этап3();
    void Этап4(СписокТочек& points, НачалаКонтуров& starts, const ПараметрыMapInfo& columns);
    void Этап5(СписокТочек& points, НачалаКонтуров& starts, const ПараметрыMapInfo& columns,
               const ПараметрыВставки& insert, СписокТочек& catalogue);
    // Lets the application go (every way out of the command), its coordinate system restored.
    void Освободить() { release(); }

    int строк = 0;
    int проходов = 0;
    std::array<int, 4> счетчики{}; // west, south, east, north
    double minX = 100000000, minY = 100000000, maxX = -100000000, maxY = -100000000;
    QString подпись;     // the label expression of the front window's first layer
    QStringList столбцы; // the selection's column names in their order
    int импортировано = 0;
    int найдено = 0;

    // MapInfo's text as a coordinate: its leading number ("." the point), 0 without one,
    // rounded to 0.01 with halves to the even neighbour.
    static double Координата(const QString& answer);

  private:
    ИтогMapInfo attach();
    void release();
    void setBounds(const QString& clause, const QString& bounds);
    std::optional<QString> eval(const QString& expression);
    void run(const QString& statement);
    int count(const QString& expression);
    double number(const QString& expression, double previous);
    QString value(const QString& column);
    QString bound(int side) const;
    std::unique_ptr<mapinfo::Приложение> application_;
    // The "CoordSys …" clause of the session before the first bounds statement
    // (none when MapInfo did not tell it), and whether a bounds statement was sent since.
    std::optional<QString> sessionClause_;
    bool boundsSet_ = false;
};
