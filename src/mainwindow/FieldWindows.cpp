/*
 * Openers for the windows that field editing uses: each looks in the one shared ОкнаПолей and
 * calls the member a test has set, otherwise it opens the real window. It also builds the address
 * window's link into the main window and a guard that reports exceptions.
 */
#include "mainwindow/FieldWindows.h"

#include "address/AddressCommands.h"
#include "core/DialogState.h"
#include "drawing/SectionPictures.h"
#include "exchange/ExchangeCommands.h"
#include "mainwindow/FieldsInternal.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "subrecord/SubrecordCommands.h"

#include <exception>

ОкнаПолей& окнаПолей() {
    // Built on first use and kept for the life of the program, so openers that a test sets stay in
    // place until it clears them.
    static ОкнаПолей windows;
    return windows;
}

СвязьОкнаАдреса связьОкнаАдреса(Form1& form) {
    СвязьОкнаАдреса link;
    link.настройка = [&form](const QString& key) {
        const int id = поля::полеКопии(key);
        return id >= 0 ? form.ЗначениеПоля(id) : QString();
    };
    link.заголовок = [&form] { return form.windowTitle(); };
    link.записатьПоле = [&form](int id, const QString& value) {
        if (id >= 0) form.УстановитьЗначениеПоля(id, value);
    };
    return link;
}

bool показатьОкноАдреса(Form1& form, ВызовОкнаАдреса& call) {
    // Cleared before either path so that a result left by an earlier dialog cannot pass for this
    // one.
    РезультатДиалога = 0;
    if (окнаПолей().адрес) return окнаПолей().адрес(form, call);
    return открытьОкноАдреса(связьОкнаАдреса(form), call, &form);
}

bool показатьПодзапись(Form1& form, ВызовПодзаписи& call) {
    if (окнаПолей().подзапись) return окнаПолей().подзапись(form, call);
    return ОткрытьПодзапись(&form, call);
}

void выполнитьОбмен(Form1& form, int mode) {
    if (окнаПолей().обмен) return окнаПолей().обмен(form, mode);
    КомандаОбмена(form, mode);
}

void выбратьКартинкуПоля(Form1& form, int id, const QString& kind) {
    if (окнаПолей().картинка) return окнаПолей().картинка(form, id, kind);
    ВыбратьКартинку(form, id, kind);
}

void выполнитьЗащищенно(const std::function<void()>& work) {
    try {
        // Only std::exception is caught and reported; anything else thrown propagates.
        work();
    } catch (const std::exception& e) {
        dlg::unexpected(0, QString::fromUtf8(e.what()));
    }
}
