#pragma once
// Building a document in a main window the way a new document builds it,
// without the start-up's settings and files.
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/TabStrip.h"

#include <QStringList>

// The definition tables, read once per test program.
inline void загрузитьОписанияОдинРаз() {
    static bool loaded = false;
    if (loaded) return;
    ВерсияДокумента = 6;
    ЗагрузитьОписаниеПолей();
    loaded = true;
}

// A blank document of the version, copy 1 of the named sections added; the first tab selected.
inline void построитьДокумент(Form1& form, int version, const QStringList& addSections = {}) {
    ВерсияДокумента = version;
    form.ИзменитьВерсиюXML();
    form.ОчиститьФорму();
    for (const QString& s : addSections) {
        const int i = НомерРаздела(s);
        if (i < 0) continue;
        ЧислоЭкземпляров[i] = std::max(ЧислоЭкземпляров[i], 1);
        ЭкземплярДобавлен(1, i) = true;
    }
    form.СоздатьЭлементыРаздела(false, 0);
    form.TS1->setSelectedItem(1);
}
