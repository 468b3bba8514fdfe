// The settings sheets stored and loaded range by range.
#include "core/Text.h"
#include "platform/Settings.h"
#include "platform/TabStrip.h"
#include "subrecord/EditorFieldText.h"
#include "subrecord/SettingsSheets.h"
#include "subrecord/frmMDMulti.h"

#include <QCheckBox>

namespace {

const QString kSettings = QStringLiteral("Settings");

// The copy a tab shows: the number in its caption, 1 without one.
int копияВкладки(const TabStrip& tabs, int index) {
    const int n = int(ЧислоИзЦифр(tabs.Caption(index)));
    return n > 0 ? n : 1;
}

} // namespace

void frmMDMulti::СохранитьЛист(const QString& razd, const QString& p, const QString& pend) {
    const int s = НомерРаздела(razd);
    bool present = false;
    for (int i = 1; i <= TS1->Count() && !present; ++i)
        present = TS1->Tag(i) == razd && s >= 0 && ЭкземплярДобавленM.at(копияВкладки(*TS1, i), s);
    if (!present) return;
    for (int r : СтрокиЛиста(опр, razd, p, pend, true)) {
        const ЭлементПоля field = Элемент(r, 0);
        if (!field) continue;
        if (const auto value = ЗначениеЛистаДляХранения(опр.sEM[r], ТекстПоляРедактора(field)))
            settings::save(kSettings, опр.sIM[r], *value);
    }
}

void frmMDMulti::ЗагрузитьЛист(const QString& razd, const QString& p, const QString& pend) {
    const QList<int> rows = СтрокиЛиста(опр, razd, p, pend, false);
    for (int i = 1; i <= TS1->Count(); ++i) {
        if (TS1->Tag(i) != razd) continue;
        const int copy = копияВкладки(*TS1, i);
        for (int r : rows) {
            // A field never stored keeps what it shows; a stored empty text clears it.
            if (!settings::contains(kSettings, опр.sIM[r])) continue;
            const QString value = ЗначениеЛистаДляПоказа(опр.sEM[r], settings::get(kSettings, опр.sIM[r]));
            QWidget* control = Элемент(НомерПоля(copy, r), 0).control;
            if (auto* box = qobject_cast<QCheckBox*>(control)) {
                // A check box takes only the texts it is stored with.
                if (value == QStringLiteral("1") || value == QStringLiteral("0"))
                    box->setChecked(value == QStringLiteral("1"));
            } else {
                ЗадатьТекстПоляРедактора(control, value);
            }
        }
    }
}
