#pragma once
// The parts of the XML file's name that the settings page of the document
// gives (prefixes, date, recipient and sender codes); the main window refreshes
// them whenever those fields may have changed, and the XML export reads them.
#include <QString>

struct XmlFileParameters {
    bool УникальноеИмя = false; // "МПГУИД": a unique name for every XML file
    QString Префикс;            // "МПXMLПрефикс"
    QString ПрефиксАкта;        // "МПXMLАктПрефикс"
    QString Дата;               // "МПXMLДата"
    QString Получатель;         // "МПXMLПолучатель", as its code in "dRegions"
    QString Отправитель;        // "МПXMLОтправитель"
    bool ДатаВИмени = false;    // "МПXMLДатаУказ"
};

inline XmlFileParameters ПараметрыXML;
