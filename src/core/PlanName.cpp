/*
 * Decides what the plan-name box shows after Enter, Esc or a save, and what the main window does
 * next. It keeps the plan's own name in own_, and a typed name reaches own_ only through принять.
 */
#include "core/PlanName.h"

#include "core/Text.h"
#include "platform/FileSystem.h"

ИмяПлана::Шаг ИмяПлана::принять(const Поле& box) {
    // A box the program filled comes back unchanged, with no status and the save allowed.
    if (!box.набрано) return {box};
    own_ = box.текст;
    return {{own_, false}, QStringLiteral("Имя файла изменено: ") + own_, true};
}

ИмяПлана::Шаг ИмяПлана::вернуть(const Поле& box) const {
    if (!box.набрано) return {box};
    return {{own_, false}, QStringLiteral("Имя файла не изменено: новое имя принимается клавишей Enter.")};
}

ИмяПлана::Шаг ИмяПлана::передСохранением(const Поле& box) {
    if (!box.набрано) return {box};
    const QString name = ОбрезатьПробелы(box.текст);
    if (name.isEmpty()) return вернуть(box);
    // Both sides are compared trimmed, so blanks typed around the plan's own name count as no
    // change and ask nothing.
    if (name == ОбрезатьПробелы(own_)) return {{own_, false}};
    switch (dlg::message(QStringLiteral("Сохранить план под именем \"") + name + QStringLiteral("\"?"),
                         dlg::Buttons::YesNoCancel, dlg::Icon::Question, 3)) {
    case dlg::Answer::Yes:
        return принять(box);
    case dlg::Answer::No:
        return вернуть(box);
    default:
        // The typed name stays in the box and сохранить is false, so the caller writes nothing.
        return {box, QStringLiteral("Файл не сохранен."), false, false};
    }
}

dlg::Answer СохранитьПередУходом(bool changed, const QString& own, const std::function<bool()>& save) {
    if (!changed) return dlg::Answer::No;
    const QString name = ФайловаяСистема().GetFileName(ОбрезатьПробелы(own));
    const dlg::Answer a =
        dlg::message(QStringLiteral("Документ \"") + name +
                         QStringLiteral("\" изменен. Сохранить изменения?\r\n\r\n"
                                        "Да — сохранить документ и продолжить.\r\n"
                                        "Нет — продолжить без сохранения: изменения будут потеряны.\r\n"
                                        "Отмена — не продолжать и вернуться к документу."),
                     dlg::Buttons::YesNoCancel, dlg::Icon::Question);
    // A failed save turns "Да" into "Отмена", so the caller does not go on and give up the plan.
    if (a == dlg::Answer::Yes && !save()) return dlg::Answer::Cancel;
    return a;
}
