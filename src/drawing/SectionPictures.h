#pragma once
// Ready pictures of the drawing sections: a picture (or PDF) file chosen for
// a field's "Обзор" button, and the front window of a running MapInfo saved
// as a picture into the program's "Растры" folder for the selected section copy.
#include "platform/mapinfo/MapInfo.h"

#include <QString>
#include <functional>
#include <memory>

class Form1;

// kind: "jpg" or "pdf" for fields of that file kind, "" for a drawing's picture.
void ВыбратьКартинку(Form1& form, int id, const QString& kind);
void КартинкаИзMapInfo(Form1& form);

// The open dialog's filter of a picture field (old form "Описание|*.x|…").
QString ФильтрКартинок(const QString& kind);

// The name a picture field stores: the bare file name for a file directly in
// the program's "Растры" folder, the path otherwise.
QString ИмяКартинкиДляПоля(const QString& path);

// Reaching a running MapInfo: the application, or the failure (429: none runs).
struct ПодключениеMapInfo {
    std::unique_ptr<mapinfo::Приложение> приложение;
    int ошибка = 0;
    QString описание;
};
// Replaceable for tests; the default asks the platform layer.
std::function<ПодключениеMapInfo()>& подключениеMapInfo();
