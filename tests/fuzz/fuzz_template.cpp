// Templates are typed by the user: the expansion must end on any text, with
// any brackets and marks, and read nothing beyond it.
#include "content/Templates.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "mainwindow/TemplateDocument.h"
#include "platform/Cp1251.h"

#include <cstddef>
#include <cstdint>

namespace {
// Every section has copies 1 and 2; fields hold their id, tables two rows.
class Document : public ДокументШаблонов {
  public:
    QList<int> добавленныеКопии(int section) const override {
        return section % 3 == 0 ? QList<int>() : QList<int>{1, 2};
    }
    QString значениеПоля(int id) const override { return QString::number(id); }
    int строкТаблицы(int) const override { return 3; }
    QString ячейка(int, int row, int column) const override { return QString::number(row * 100 + column); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool loaded = [] {
        ВерсияДокумента = 6;
        ЗагрузитьОписаниеПолей();
        ПрименитьВерсиюОписаний();
        return true;
    }();
    (void)loaded;
    const QString text = cp1251::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const Document document;
    const QString out = РазобратьШаблон(document, text);
    int end = 0;
    for (qsizetype i = text.indexOf(u'<'); i >= 0; i = text.indexOf(u'<', i + 1)) {
        ИмяМетки(text, int(i), &end);
        if (end < i || end >= text.size()) __builtin_trap();
    }
    (void)out;
    return 0;
}
