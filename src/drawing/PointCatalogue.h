#pragma once
// The catalogue of the points the document's point tables already hold (name,
// X, Y), rebuilt before points are numbered or imported, and the next free
// point number. Both read the main window's field grids, never the file.
#include "geometry/DrawingRecords.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <utility>

class MainWindowGrids;

// The catalogue; callers that number points append to it.
inline СписокТочек ТочкиПрограммы;

// Rebuilds ТочкиПрограммы from every added copy of the point tables: every row
// with a name, X and Y (none of them "-"). A plain-number name is taken only
// from copies of the section КлючТекущегоРаздела. No usable row: an empty list.
void ТочкиВТаблицахПрограммы(const MainWindowGrids& window);
// One more than the largest point number among the names of every added copy
// of the point tables ("н" before a number allowed); at least 1.
int НомерТочкиБольш(const MainWindowGrids& window);

// A place as a hash key: +0.0 and -0.0 are one coordinate.
using КлючМеста = std::pair<quint64, quint64>;
КлючМеста ключМеста(double x, double y);
// A catalogue entry: the place and its name.
ТочкаЧертежа ЗаписьКаталога(double x, double y, const QString& name);

// Look-ups into a catalogue that grows while points are numbered: the first
// entry at exactly (X, Y), and whether a name (case ignored) is taken.
class ИндексКаталога {
  public:
    explicit ИндексКаталога(const СписокТочек& catalogue);
    // Index of the first entry at exactly x, y; -1 when none.
    int найти(double x, double y) const;
    bool имяЗанято(const QString& name) const;
    // Appends an entry to the catalogue and to the index.
    void добавить(СписокТочек& catalogue, double x, double y, const QString& name);

  private:
    void учесть(int index, double x, double y, const QString& name);
    QHash<КлючМеста, int> поМесту_;
    QSet<QString> имена_;
};
