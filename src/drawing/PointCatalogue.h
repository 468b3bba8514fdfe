#pragma once
// The catalogue of the points the document's point tables already hold (name,
// X, Y), rebuilt before points are numbered or imported, and the next free
// point number. Both read the main window's field grids, never the file.
#include "geometry/DrawingRecords.h"

#include <QSet>
#include <QString>
#include <utility>
#include <vector>

class MainWindowGrids;
class МестаКаталога;

// The catalogue; callers that number points append to it.
inline СписокТочек ТочкиПрограммы;

// Rebuilds ТочкиПрограммы from every added copy of the point tables: every row
// with a name, X and Y (none of them "-"). A plain-number name is taken only
// from copies of the section КлючТекущегоРаздела. No usable row: an empty list.
// `places`, when given, is made anew and counts in every entry, so that a
// reader looking points up by place finds the catalogue counted in.
void ТочкиВТаблицахПрограммы(const MainWindowGrids& window, МестаКаталога* places = nullptr);
// One more than the largest point number among the names of every added copy
// of the point tables ("н" before a number allowed); at least 1.
int НомерТочкиБольш(const MainWindowGrids& window);

// A place as a hash key: +0.0 and -0.0 are one coordinate.
using КлючМеста = std::pair<quint64, quint64>;
КлючМеста ключМеста(double x, double y);
// A catalogue entry: the place and its name.
ТочкаЧертежа ЗаписьКаталога(double x, double y, const QString& name);

// The first entry of a catalogue at each place, X and Y exactly (0 and -0
// alike, a NaN by its bits), for a catalogue that grows at its end and loses
// entries only from its end, through забыть. Entries are counted in up to an
// end the caller names; no other changes them meanwhile.
class МестаКаталога {
  public:
    // A place to look up: its key and hash, its slot fetched ahead so that
    // the reads of several look-ups overlap (made after the room is made).
    struct Искомое {
        КлючМеста ключ;
        quint32 хеш = 0;
    };
    Искомое искомое(double x, double y) const;
    // The index of the first entry counted in at x, y; -1 when none.
    qsizetype первая(double x, double y) const;
    // Room for the entries of the catalogue not counted in yet and `more`.
    void запас(const СписокТочек& catalogue, size_t more = 0);
    // Counts in the entries before `end` not counted in yet.
    void учесть(const СписокТочек& catalogue, size_t end);
    // The index of the first entry before `entry` at the place, -1 when none;
    // the entries up to `entry` are counted in, `entry` itself after the look-up.
    qsizetype перваяПеред(const СписокТочек& catalogue, size_t entry, const Искомое& place);
    // The entries from `from` on are about to leave the catalogue.
    void забыть(const СписокТочек& catalogue, size_t from);

  private:
    // A slot of the open-addressed table: the place and the entry's index + 1
    // (0: an empty slot); a look-up reads no entry of the catalogue.
    struct Ячейка {
        КлючМеста место{};
        quint32 запись = 0;
    };
    // The slot of the place, or the empty slot where it would go.
    size_t ячейка(const КлючМеста& key, quint32 h) const;
    // Room for `entries` places, the table at most half full.
    void место(size_t entries);
    std::vector<Ячейка> ячейки_; // a power of two of them, or none
    size_t занято_ = 0;
    size_t учтено_ = 0;
};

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
    МестаКаталога места_;
    QSet<QString> имена_;
};
