#pragma once
// The open document's section copies and the flags every subsystem reads:
// how many copies each section has, which are part of the document, which
// are chosen for printing, where each copy's page was scrolled, its raster.
// Tables by copy are indexed (copy 0..300, section 0..20).
#include <QString>
#include <array>

constexpr int ЧислоКопийМакс = 300;
constexpr int ЧислоРазделовМакс = 21;

template <class T> class ТаблицаЭкземпляров {
  public:
    T& operator()(int copy, int section) {
        static T dummy{};
        if (copy < 0 || copy > ЧислоКопийМакс || section < 0 || section >= ЧислоРазделовМакс) {
            dummy = T{};
            return dummy;
        }
        return data_[size_t(copy) * ЧислоРазделовМакс + size_t(section)];
    }
    // Reading without the right to write; outside the table the default value.
    T at(int copy, int section) const {
        if (copy < 0 || copy > ЧислоКопийМакс || section < 0 || section >= ЧислоРазделовМакс) return T{};
        return data_[size_t(copy) * ЧислоРазделовМакс + size_t(section)];
    }
    void reset() { data_.fill(T{}); }

  private:
    std::array<T, (ЧислоКопийМакс + 1) * ЧислоРазделовМакс> data_{};
};

// A raster picture attached to a section copy and its registration by two points.
struct РастрРаздела {
    QString Файл;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;     // registration points, metres
    double Px1 = 0, Py1 = 0, Px2 = 0, Py2 = 0; // the same points, picture pixels
    double Ширина = 0, Высота = 0;             // picture size, pixels
    bool Зарегистрирован = false;
    double Xmin = 0, Ymin = 0, Xmax = 0, Ymax = 0; // bounds in coordinates
};

inline std::array<int, ЧислоРазделовМакс> ЧислоЭкземпляров{};
inline ТаблицаЭкземпляров<bool> ЭкземплярДобавлен;
inline ТаблицаЭкземпляров<bool> ПечататьЭкземпляр;
inline ТаблицаЭкземпляров<int> ПрокруткаЭкземпляра;
inline ТаблицаЭкземпляров<РастрРаздела> РастрыРазделов;

// The document-modified flag, shown in the window caption.
inline bool ДокументИзменен = false;
// Raised while the program itself fills fields: change handlers do not mark the document modified.
inline bool ИдетЗагрузка = false;
// Raised while the program adds section copies itself: no offer to add a shown copy.
inline bool ДобавлениеРазделаБезПоказа = false;
