#pragma once
// The state of one import of a registry file, shared by the entry and every
// importer it calls. It lives as long as the program runs; the entry resets
// what a run starts from, the importers change the rest.
#include <QString>

struct СостояниеИмпорта {
    bool ИмпортВыполнен = false;     // an importer took data
    bool ДиалогТиповПоказан = false; // the style dialog was shown in this run
    bool ТипыИзДиалога = false;      // and answered OK
    bool ИмпортВГрафическийРаздел = false;
    int СчетчикТочекИмпорта = 0; // records of ТочкиЧертежа filled by the current collection
    bool УчастокЗаписан = false; // the parcel reader wrote points into the current copy
    bool УчастокЕЗП = false;     // the one chosen parcel is a single land use
    bool ТаблицаГраницУточненных = false;
    int РезультатВыбораУчастков = 0; // 0 one parcel chosen, 1 several, 2 nothing
    bool ВыбранОдинУчасток = false;
    // A section copy was added to the document or cleared during the run: the
    // document changed even when nothing was imported.
    bool РазделыИзменены = false;
    // What the entry noticed about the file (read in another encoding than it
    // says), told after the closing status of the run.
    QString ЗамечаниеОФайле;

    // What the entry sets before it asks for a file.
    void НачатьЗапуск() {
        ИмпортВыполнен = false;
        ДиалогТиповПоказан = false;
        СчетчикТочекИмпорта = 0;
        РазделыИзменены = false;
        ЗамечаниеОФайле.clear();
    }
};

inline СостояниеИмпорта ЗапускИмпорта;

// The status of a run that took data, with what the entry noticed about the file.
inline QString СтатусИмпортЗавершен() {
    const QString done = QStringLiteral("Импорт успешно завершен.");
    return ЗапускИмпорта.ЗамечаниеОФайле.isEmpty() ? done : done + u' ' + ЗапускИмпорта.ЗамечаниеОФайле;
}
