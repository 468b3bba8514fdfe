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
        written_ = true;
        return data_[size_t(copy) * ЧислоРазделовМакс + size_t(section)];
    }
    // Reading without the right to write; outside the table the default value.
    T at(int copy, int section) const {
        if (copy < 0 || copy > ЧислоКопийМакс || section < 0 || section >= ЧислоРазделовМакс) return T{};
        return data_[size_t(copy) * ЧислоРазделовМакс + size_t(section)];
    }
    // A table never handed out for writing is left as it is: the raster table
    // is near a megabyte, and filling it fresh costs the start every page of it.
    void reset() {
        if (!written_) return;
        data_.fill(T{});
        written_ = false;
    }

  private:
    std::array<T, (ЧислоКопийМакс + 1) * ЧислоРазделовМакс> data_{};
    bool written_ = false;
};

// A raster picture under a section copy's drawing and its registration by two
// points. X grows to the north, Y to the east (metres); picture positions are
// pixels from the picture's left edge and from its bottom edge upwards.
struct РастрРаздела {
    QString ИмяФайла;
    std::array<double, 2> КоординатаX{}; // typed for registration points 1 and 2
    std::array<double, 2> КоординатаY{};
    std::array<double, 2> ПоложениеПоВертикали{}; // where the points were clicked
    std::array<double, 2> ПоложениеПоГоризонтали{};
    double ВысотаРастра = 0, ШиринаРастра = 0; // picture size, pixels
    bool Зарегистрирован = false;
    double XНижнегоКрая = 0, XВерхнегоКрая = 0; // derived edges of the picture
    double YЛевогоКрая = 0, YПравогоКрая = 0;
};

inline std::array<int, ЧислоРазделовМакс> ЧислоЭкземпляров{};
inline ТаблицаЭкземпляров<bool> ЭкземплярДобавлен;
inline ТаблицаЭкземпляров<bool> ПечататьЭкземпляр;
inline ТаблицаЭкземпляров<int> ПрокруткаЭкземпляра;
inline ТаблицаЭкземпляров<РастрРаздела> РастрыРазделов;

// The rasters, copy counts and copy flags read from another document file
// whose registrations may be copied into this one.
inline ТаблицаЭкземпляров<РастрРаздела> РастрыИсточника;
inline std::array<int, ЧислоРазделовМакс> ЧислоЭкземпляровИсточника{};
inline ТаблицаЭкземпляров<bool> ЭкземплярДобавленИсточника;
// The drawing viewer registers a raster (and the raster choice lists the other
// file's rasters) while this is set.
inline bool РежимВставкиРастра = false;

// The document-modified flag, shown in the window caption.
inline bool ДокументИзменен = false;
// Raised while the program itself fills fields: change handlers do not mark the document modified.
inline bool ИдетЗагрузка = false;
// Raised while the program adds section copies itself: no offer to add a shown copy.
inline bool ДобавлениеРазделаБезПоказа = false;
