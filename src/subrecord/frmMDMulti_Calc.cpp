// The calculation command of the editor (F9, "Calculate"): the window picks the
// field, asks, writes and shows the messages; the rules are in Calculation.
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "core/XmlPaths.h"
#include "definitions/Definitions.h"
#include "mainwindow/FieldsInternal.h"
#include "platform/FlexGrid.h"
#include "platform/Settings.h"
#include "subrecord/Calculation.h"
#include "subrecord/EditorFieldText.h"
#include "subrecord/frmMDMulti.h"

namespace {

// The field of a definition row in the copy; copy 1 when the copy has no such field.
ЭлементПоля полеВКопии(const frmMDMulti& w, int row, int copy) {
    // A field that this copy lacks is read from copy 1 instead.
    ЭлементПоля e = w.Элемент(НомерПоля(copy, row), 0);
    if (!e && copy != 1) e = w.Элемент(НомерПоля(1, row), 0);
    return e;
}

QString текстЭлемента(const ЭлементПоля& e) {
    return ТекстПоляРедактора(e);
}

// Supplies the inputs of a calculation for one copy: field text, checks and grids, plus settings,
// document fields and lists.
class ИсточникОкна : public ИсточникРасчета {
  public:
    ИсточникОкна(const frmMDMulti& w, int copy) : w_(w), copy_(copy) {}
    QString Значение(int row) const override { return текстЭлемента(полеВКопии(w_, row, copy_)); }
    int Галочка(int row) const override { return СостояниеГалочки(полеВКопии(w_, row, copy_).control); }
    СтрокиТаблицы Таблица(int row) const override {
        return ТекстыСтрок(qobject_cast<const FlexGrid*>(полеВКопии(w_, row, copy_).control), 1, 0);
    }
    QString Настройка(const QString& key) const override {
        // Settings are read from the "Settings" group, and a missing key gives an empty string.
        return settings::get(QStringLiteral("Settings"), key, QString());
    }
    QString ПолеДокумента(const QString& key) const override {
        // Without a document, every document value is empty.
        return w_.документ ? w_.документ->ЗначениеПоля(key) : QString();
    }
    СтрокиТаблицы ТаблицаДокумента(const QString& key) const override {
        return w_.документ ? w_.документ->СтрокиТаблицы(key) : СтрокиТаблицы{};
    }
    QString КодСписка(const QString& text, const QString& list) const override {
        return ::НайтиВКлассификаторе(text, list, false);
    }
    QString НомерОбращения() const override {
        return w_.документ ? НомераОбращений(w_.документ->ИмяПлана()) : QString();
    }
    int ВерсияДокумента() const override { return ::ВерсияДокумента; }

  private:
    const frmMDMulti& w_;
    int copy_;
};

// A field counts as filled only when its text still has something left after ОчиститьЗначение.
bool заполнено(QString text) {
    return !ОчиститьЗначение(text, true).isEmpty();
}

} // namespace

void frmMDMulti::Расчет() {
    using namespace текстыРасчета;
    QWidget* active = поля::активныйЭлемент(this);
    // The field is found from the active control, its name and index, and the current grid index
    // FGIndexM.
    const int id = ПолеДляРасчета(active ? active->objectName() : QString(), FGIndexM, ЭлементНомер(active));
    // It stops when no field is found or the row lies beyond the definition rows.
    if (id < 0 || id % 1000 >= опр.ЧислоСтрок()) {
        Статус(kНеВыполнен);
        dlg::warning(kНеВыбрано);
        return;
    }
    // An id of 2005 gives row 5 and copy 3.
    const int row = id % 1000, copy = id / 1000 + 1;
    УбратьКомбо();
    const QString name = опр.sIM[row];
    const std::optional<ПравилоРасчета> rule = ПравилоРасчетаПоля(name, опр.iCcM[row]);
    if (!rule) {
        dlg::warning(kНеПредусмотрен);
        УбратьКомбо();
        return;
    }
    const ЭлементПоля target = Элемент(id, 0);
    // A rule marked спрашивает overwrites a filled field only after the user confirms.
    if (rule->спрашивает && заполнено(текстЭлемента(target)) &&
        dlg::message(kЗаполнено, dlg::Buttons::OkCancel, dlg::Icon::Question) != dlg::Answer::Ok)
        return;

    // Every value the calculation reads comes from this copy, or from copy 1 when this copy lacks
    // the field.
    const ИсточникОкна source(*this, copy);
    const ИтогРасчета result = Рассчитать(rule->номер, name, опр, source);
    QString text = result.текст;
    // The alternative text for the first customer replaces the result only when the user answers
    // Yes.
    if (result.текстПервого &&
        dlg::message(kПервыйЗаказчик, dlg::Buttons::YesNo, dlg::Icon::Question) == dlg::Answer::Yes)
        text = *result.текстПервого;

    // An empty result never clears what the field holds, and the same text marks nothing.
    auto write = [&](const ЭлементПоля& field, const QString& value) {
        if (value.isEmpty() || !field.control || value == текстЭлемента(field)) return;
        ЗадатьТекстПоляРедактора(field.control, value);
        // Any real change marks the record as unsaved and refreshes the window title.
        NoSaveM = true;
        ЗаголовокОкна();
    };
    // Either the text is written or the rule's warning is shown, never both.
    if (result.писать)
        write(target, text);
    else if (!result.предупреждение.isEmpty())
        dlg::warning(result.предупреждение);
    // Extra values go to other rows of the same copy; each filled field is asked about separately,
    // and Cancel skips only that field.
    for (const auto& [otherRow, value] : result.ещё) {
        const ЭлементПоля other = Элемент(НомерПоля(copy, otherRow), 0);
        if (value.isEmpty() || value == текстЭлемента(other)) continue;
        if (заполнено(текстЭлемента(other)) &&
            dlg::message(QStringLiteral("Поле \"") + опр.sCM[otherRow] +
                             QStringLiteral("\" уже заполнено. Заменить его сведениями из настроек?"),
                         dlg::Buttons::OkCancel, dlg::Icon::Question) != dlg::Answer::Ok)
            continue;
        write(other, value);
    }
    if (!result.сообщение.isEmpty()) dlg::info(result.сообщение);
    // Any cell list shown during the dialogs is hidden again at the end.
    УбратьКомбо();
}
