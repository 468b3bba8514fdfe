#include "mainwindow/FieldWindows.h"

#include "core/DialogState.h"
#include "drawing/SectionPictures.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"

#include <exception>

ОкнаПолей& окнаПолей() {
    static ОкнаПолей windows;
    return windows;
}

bool показатьОкноАдреса(Form1& form, ВызовОкнаАдреса& call) {
    РезультатДиалога = 0;
    if (окнаПолей().адрес) return окнаПолей().адрес(form, call);
    form.КомандаНеГотова(QStringLiteral("Ввод адреса"));
    return false;
}

bool показатьПодзапись(Form1& form, ВызовПодзаписи& call) {
    if (окнаПолей().подзапись) return окнаПолей().подзапись(form, call);
    if (call.rejim == -1)
        form.КомандаНеГотова(QStringLiteral("Настройки программы"));
    else
        form.КомандаНеГотова(QStringLiteral("Редактирование сведений \"") + call.formname + u'"');
    return false;
}

void выполнитьОбмен(Form1& form, int mode) {
    if (окнаПолей().обмен) return окнаПолей().обмен(form, mode);
    form.КомандаНеГотова(QStringLiteral("Обмен информацией с Росреестром"));
}

void выбратьКартинкуПоля(Form1& form, int id, const QString& kind) {
    if (окнаПолей().картинка) return окнаПолей().картинка(form, id, kind);
    ВыбратьКартинку(form, id, kind);
}

void выполнитьЗащищенно(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        dlg::unexpected(0, QString::fromUtf8(e.what()));
    }
}
