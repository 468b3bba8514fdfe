#pragma once
// The stored list of an address: 17 parts joined by apostrophes (KLADR code,
// OKATO code, postal index, region, district, city, locality, street, house,
// korpus, apartment, building, urban district, village council, description,
// "Иное", OKTMO code or association name), and the texts of the address
// window's boxes that the address writers read.
#include <QString>
#include <array>
#include <optional>

struct ЭлементыАдреса {
    enum Часть {
        КодКЛАДР,
        КодОКАТО,
        Индекс,
        Регион,
        Район,
        Город,
        НаселенныйПункт,
        Улица,
        Дом,
        Корпус,
        Квартира,
        Строение,
        ГородскойРайон,
        Сельсовет,
        Описание,
        Иное,
        ОКТМО, // the association name in modes other than 1 to 6
        Частей
    };
    std::array<QString, Частей> части;
    // A room number: only the reader in mode 5 gives it, as an 18th part.
    std::optional<QString> комната;

    // The apostrophe separates parts and has no escape: a part keeps its
    // meaning only with every apostrophe turned into a double quote.
    void set(int part, const QString& value);
    const QString& operator[](int part) const { return части[size_t(part)]; }

    // Parts by position: a short list leaves the rest empty, a long one is cut
    // after the 17th part (the 18th, if any, read as the room with withRoom).
    static ЭлементыАдреса fromText(const QString& text, bool withRoom = false);
    QString text() const;
};

// The boxes of the address window, as texts; the writers read nothing else.
struct ПоляАдреса {
    std::array<QString, 11> Com; // 0 region … 10 apartment
    QString Index1;              // postal index
    QString Txt1;                // OKATO code
    QString Txt2;                // KLADR code
    QString txt3;                // OKTMO code
    QString txtNumberRoom;
    QString Other; // "Иное"
    QString Note;  // free description
    QString Name_Cons;
    bool chkRFShown = true;
    bool chkRF = true;
};
