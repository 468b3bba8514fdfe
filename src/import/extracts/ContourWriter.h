#pragma once
// The last step of an import of contours into a drawing section: the points
// collected in ТочкиЧертежа are split, ordered and numbered by the contour
// engine, given the import styles, and written as rows of the point table of
// a section copy, which is then rounded where it was written.
#include <QString>
#include <array>

class MainWindowGrids;
class MainWindowImport;
struct ПараметрыВставки;

// The four drawing sections an import of parcels can write into, with their
// point tables and the columns of point name, X and Y.
struct ЦелиИмпорта {
    std::array<QString, 4> Разделы{QStringLiteral("Построения"), QStringLiteral("Расположение"),
                                   QStringLiteral("Чертеж"), QStringLiteral("План")};
    std::array<QString, 4> Таблицы{QStringLiteral("ГПТочки"), QStringLiteral("РУТочки"),
                                   QStringLiteral("ЧУТочки"), QStringLiteral("ПлТочки")};
    std::array<int, 4> X{3, 3, 3, 3};
    std::array<int, 4> Y{4, 4, 4, 4};
    std::array<int, 4> Имя{2, 2, 2, 2};
    // The position of a section key (exact), -1 for none.
    int Позиция(const QString& sectionKey) const;
};

// Makes contours of the points collected in ТочкиЧертежа (КонтурыЧертежа):
// X and Y swapped on request, split where the designation changes, ordered and
// numbered as the insertion parameters say.
void ПодготовитьТочкиИмпорта(const MainWindowGrids& window, ПараметрыВставки& options);
// Writes ТочкиЧертежа into the point table of the target at position in the
// section copy; sets ЗапускИмпорта.УчастокЗаписан. An empty list writes nothing.
void ЗаписатьТочкиЦели(MainWindowImport& window, const ЦелиИмпорта& targets, int position, int copy);
// The same for the section of the selected tab; a section that is none of the
// targets writes nothing.
void ЗаписатьКонтурыВРазделы(MainWindowImport& window, const ЦелиИмпорта& targets, int copy);
