// Adding and deleting section copies: which copies of a section belong to the
// document, with the tabs, the page of the shown copy and the user's list
// items kept in step.
#include "mainwindow/Form1.h"

#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "platform/Dialogs.h"
#include "platform/TabStrip.h"

namespace {

// Adds a copy of a section to the document or takes one out, keeping the added-copy flags, the
// copy count, the tab selection and the laid-out page in step. Adding is refused once the strip
// holds kMaxTabs tabs. Both commands work on the last tab whose tag is the section key, and they
// select it with ДобавлениеРазделаБезПоказа held true, then put back its earlier value. Adding
// picks a copy number from ЧислоЭкземпляров and the ЭкземплярДобавлен flags. Deleting clears the
// flag and, through forgetCopy, the copy's raster, print and scroll state, but never lowers the
// count. Both mark the document changed and refresh the title and status.
constexpr int kMaxTabs = 255;

// The last tab whose tag is the key (compared exactly); 0 when none.
int lastTabOf(const TabStrip& tabs, const QString& key) {
    // Walks from the highest tab number down to 1, so the first match is the last matching tab.
    // Tabs are numbered from 1, which leaves 0 free to mean none.
    for (int t = tabs.Count(); t >= 1; --t)
        if (tabs.Tag(t) == key) return t;
    return 0;
}

bool anyAdded(int s, int from, int to, int except = 0) {
    // Copies above МаксЭкземпляров are never examined, even when `to` is larger. `except` skips
    // one copy; its default of 0 skips none, since copies start at 1.
    for (int c = from; c <= to && c <= МаксЭкземпляров; ++c)
        if (c != except && ЭкземплярДобавлен(c, s)) return true;
    return false;
}

// A copy taken out of the document starts afresh when it is added again.
void forgetCopy(int c, int s) {
    РастрыРазделов(c, s) = РастрРаздела{};
    ПечататьЭкземпляр(c, s) = false;
    ПрокруткаЭкземпляра(c, s) = 0;
}

void exclamation(const QString& text) {
    dlg::message(text, dlg::Buttons::Ok, dlg::Icon::Exclamation);
}

} // namespace

void Form1::ДобавитьРаздел(const QString& key, bool withoutQuast) {
    // The flag is put back to this value after each selection below, so a caller that had already
    // set it keeps it set.
    const bool remembered = ДобавлениеРазделаБезПоказа;
    if (TS1->Count() >= kMaxTabs) {
        if (!withoutQuast)
            exclamation(QStringLiteral("Невозможно добавить раздел, т.к. это превысит максимально допустимое "
                                       "количество разделов: 255."));
        return;
    }
    // An empty key means the section of the selected tab.
    const QString dirt = key.isEmpty() ? TS1->Tag(TS1->SelectedItem()) : key;
    const int lastTab = lastTabOf(*TS1, dirt);
    if (lastTab > 0) {
        ДобавлениеРазделаБезПоказа = true;
        if (TS1->SelectedItem() != lastTab) TS1->setSelectedItem(lastTab);
        ДобавлениеРазделаБезПоказа = remembered;
    }
    const int s = int(КлючиРазделов.indexOf(dirt));
    // A key missing from КлючиРазделов, or at or beyond ЧислоРазделовМакс, ends the command
    // silently, after the tab may already have been selected.
    if (s < 0 || s >= ЧислоРазделовМакс) return;
    const bool several = МножественныеРазделы.value(s);
    // A section that allows one copy only ever uses copy 1, so that copy's flag decides.
    if (!several && ЭкземплярДобавлен(1, s)) {
        Статус(QStringLiteral("Невозможно добавить раздел."));
        exclamation(
            QStringLiteral("Невозможно добавить раздел, т.к. в документе этот раздел может быть только в "
                           "одном экземпляре."));
        return;
    }
    int N = ЧислоЭкземпляров[size_t(s)];
    if (N >= МаксЭкземпляров) {
        Статус(QStringLiteral("Невозможно добавить раздел."));
        exclamation(QStringLiteral("Невозможно добавить раздел, т.к. это превысит максимально допустимое "
                                   "количество экземпляров раздела: ") +
                    QString::number(МаксЭкземпляров) + u'.');
        return;
    }
    // Reports whether any of copies 1..N is still added; copy 1 is checked even when N is 0.
    const bool added = anyAdded(s, 1, std::max(N, 1));
    // Copy numbers are never given twice; a section whose copies were all
    // deleted takes back the copy its tab shows.
    if (N == 0 || added) N = several ? N + 1 : 1;
    // Example for a section with several copies and N = 2. If copy 1 is still added, N becomes 3
    // and copy 3 is added. If both copies were deleted, N stays 2 and the copy is the number in
    // the last tab's caption, say 2. With N = 0 the count becomes 1.
    const int copy = added ? N : (lastTab > 0 ? НомерЭкземпляраВкладки(TS1->Caption(lastTab)) : 1);
    ЧислоЭкземпляров[size_t(s)] = N;
    ЭкземплярДобавлен(copy, s) = true;

    // A further copy needs its own page, so the current page is laid out with СкрытьЭлементы true
    // and then the new copy's controls are made. Otherwise only list items are read, and with bAdd
    // true they go to copy ЧислоЭкземпляров[s].
    if (N > 1 && added) {
        СкрытьЭлементы = true;
        РазместитьЭлементыРаздела(РазмещенРаздел, РазмещенЭкземпляр);
        СкрытьЭлементы = false;
        СоздатьЭлементыРаздела(true, s);
    } else {
        ОткрытьСписки(true, s);
    }
    РазмещенЭкземпляр = copy;
    РазместитьЭлементыРаздела(РазмещенРаздел, РазмещенЭкземпляр);
    ДокументИзменен = true;
    ЗаголовокОкна();
    Статус(QStringLiteral("Раздел был добавлен."));

    // The section's last tab is looked up again after the controls were made, then selected.
    ДобавлениеРазделаБезПоказа = true;
    if (const int t = lastTabOf(*TS1, dirt); t > 0 && TS1->SelectedItem() != t) TS1->setSelectedItem(t);
    ДобавлениеРазделаБезПоказа = remembered;
}

void Form1::УдалитьРаздел(const QString& key) {
    // An empty key means the selected tab and asks, warns and reports in the status bar. A given
    // key deletes without asking and reports only in the status bar.
    const bool asking = key.isEmpty();
    if (!asking)
        if (const int t = lastTabOf(*TS1, key); t > 0 && TS1->SelectedItem() != t) TS1->setSelectedItem(t);
    const int selected = TS1->SelectedItem();
    const int s = НомерРаздела(TS1->Tag(selected));
    const int c = НомерЭкземпляраВкладки(TS1->Caption(selected));
    // A copy whose flag is not set is shown but not in the document, so there is nothing to take
    // out.
    if (!ЭкземплярДобавлен(c, s)) {
        if (asking) exclamation(QStringLiteral("Этот раздел можно только добавить, но нельзя удалить."));
        Статус(QStringLiteral("Раздел не был удален."));
        return;
    }
    ВкладкаПоказывается = false;
    auto confirmed = [asking] {
        return !asking || dlg::message(QStringLiteral("Удалить текущий раздел?"), dlg::Buttons::YesNo,
                                       dlg::Icon::Exclamation, 2) == dlg::Answer::Yes;
    };
    auto refuseRequired = [this, asking] {
        if (asking)
            exclamation(QStringLiteral("Этот раздел нельзя удалить, так как он является обязательным."));
        Статус(QStringLiteral("Раздел не был удален."));
    };
    const int N = ЧислоЭкземпляров[size_t(s)];
    const bool required = ОбязательныеРазделы.value(s);
    // Tells whether any copy other than c stays added. It chooses the branch below and decides
    // whether a required section may lose this copy.
    const bool others = anyAdded(s, 1, N, c);

    if (МножественныеРазделы.value(s) && N >= 1 && !others) {
        // The last copy of a section that may have several: its tab stays and shows a copy not added.
        if (!confirmed()) return;
        if (required) return refuseRequired();
        ЭкземплярДобавлен(c, s) = false;
        forgetCopy(c, s);
        очиститьВкладку(РазмещенРаздел, РазмещенЭкземпляр);
        ВкладкаПоказывается = true;
        РазместитьЭлементыРаздела(РазмещенРаздел, РазмещенЭкземпляр);
        ВкладкаПоказывается = false;
        ДокументИзменен = true;
        ЗаголовокОкна();
        Статус(QStringLiteral("Раздел удален."));
        return;
    }
    if (!confirmed()) return;
    // A required section may lose a copy only while another copy stays added. A section allowing
    // one copy never has others, so it is always refused when required.
    if (required && !others) return refuseRequired();
    // The page is cleared and laid out hidden before the flag is cleared, and then
    // СоздатьЭлементыРаздела(true, -1) rebuilds the controls. ЧислоЭкземпляров keeps its value, so
    // later additions are numbered past this copy.
    СкрытьЭлементы = true;
    очиститьВкладку(РазмещенРаздел, РазмещенЭкземпляр);
    РазместитьЭлементыРаздела(РазмещенРаздел, РазмещенЭкземпляр);
    СкрытьЭлементы = false;
    ЭкземплярДобавлен(c, s) = false;
    forgetCopy(c, s);
    СоздатьЭлементыРаздела(true, -1);
    ДокументИзменен = true;
    ЗаголовокОкна();
    Статус(QStringLiteral("Раздел удален."));
    if (const int t = lastTabOf(*TS1, РазмещенРаздел); t > 0) TS1->setSelectedItem(t);
}
