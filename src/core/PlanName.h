#pragma once
// The plan's name in the toolbar's "Файл:" box and the questions a save asks
// about it. The box shows the plan's own name (the program wrote it, or the
// user confirmed a name typed with Enter) or a name typed over it and not
// confirmed yet: Enter takes such a name, Esc or leaving the box bring the
// plan's own name back, and a save asks which of the two it is made under.
// Nothing here knows the box: the main window hands over what the box holds
// and shows what comes back.
#include "platform/Dialogs.h"

#include <QString>
#include <functional>

class ИмяПлана {
  public:
    // What the box holds: its text, and whether the user typed it and has not confirmed it.
    struct Поле {
        QString текст;
        bool набрано = false;
    };
    // What the box shows after a step, and what the window makes of it.
    struct Шаг {
        Поле поле;
        QString статус;            // the status line's text; "" leaves it as it is
        bool переименован = false; // the plan's own name changed: the window's caption follows
        bool сохранить = true;     // before a save: false, nothing is written
    };

    explicit ИмяПлана(QString own = {}) : own_(std::move(own)) {}
    const QString& своё() const { return own_; }
    // The program wrote into the box: that is the plan's own name now.
    void записано(const QString& text) { own_ = text; }

    // Enter: a name typed becomes the plan's own.
    Шаг принять(const Поле& box);
    // Esc, leaving the box, "Сохранить как...": a name typed gives way to the plan's own.
    Шаг вернуть(const Поле& box) const;
    // Before a save: a name typed that is neither empty nor the plan's own asks
    // «Сохранить план под именем "…"?». "Да" takes it as Enter does, "Нет"
    // brings the plan's own name back, "Отмена" (the default: a reflexive Enter
    // neither makes another file nor writes over the plan under a name the user
    // meant to leave) writes nothing and keeps the name typed. A box the user
    // emptied gets the plan's own name back without a question.
    Шаг передСохранением(const Поле& box);

  private:
    QString own_;
};

// Before the plan is left (the window closed, another plan opened or a new one
// made, the plan sent): a changed plan asks «Документ "…" изменен. Сохранить
// изменения?» and `save` saves it on "Да". The plan is named by the file name
// of its own name, a new plan's too, never by a name typed and not confirmed,
// which the save asks about next. The answer: "Нет" for a plan not changed,
// "Отмена" also for a save that failed, so that the plan is not given up.
dlg::Answer СохранитьПередУходом(bool changed, const QString& own, const std::function<bool()>& save);
