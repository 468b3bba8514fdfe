/*
 * Adds a copy of a section from code and fills one field of it: it selects the section's tab,
 * counts added copies before and after ДобавитьРаздел to learn whether one was added, and only
 * then writes the value.
 */
#include "content/SectionCopies.h"

#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/TabStrip.h"

namespace {
int addedCopies(int section) {
    int n = 0;
    for (int c = 1; c <= ЧислоКопийМакс; ++c)
        n += ЭкземплярДобавлен(c, section) ? 1 : 0;
    return n;
}
} // namespace

void ДобавитьРазделЗаполнить(Form1& form, const QString& КлючРаздела, const QString& КлючПоля,
                             const QString& Значение) {
    TabStrip* tabs = form.TS1;
    if (!tabs) return;
    const bool remembered = ДобавлениеРазделаБезПоказа;
    ДобавлениеРазделаБезПоказа = true;
    if (tabs->Tag(tabs->SelectedItem()) != КлючРаздела)
        for (int t = 1; t <= tabs->Count(); ++t)
            if (tabs->Tag(t) == КлючРаздела) {
                tabs->setSelectedItem(t);
                break;
            }
    const int section = НомерРаздела(КлючРаздела);
    const int before = section < 0 ? 0 : addedCopies(section);
    form.ДобавитьРаздел(КлючРаздела, true);
    const bool added = section >= 0 && addedCopies(section) > before;
    if (added && !КлючПоля.isEmpty() && !Значение.isEmpty()) {
        // The copy number comes from the digits of the selected tab's caption, at least 1; for
        // field row 12 and copy 3 the id is 12 + 2 * 1000 = 2012.
        const int n = std::max(1, int(ЧислоИзЦифр(tabs->Caption(tabs->SelectedItem()))));
        const int row = НомерЗакладки(КлючПоля);
        if (row >= 0) form.УстановитьЗначениеПоля(row + (n - 1) * 1000, Значение);
    }
    ДобавлениеРазделаБезПоказа = remembered;
}
