/*
 * Runs the calculate command on the focused field. Расчет finds the field's id, or runs the
 * declaration-copy offer when a declaration tab has focus. РасчетПоля looks the field's key up in
 * Ветви and runs its branch. A branch returning false stops the command at once. Some keys map to
 * позже, which only reports the named work through КомандаНеГотова.
 */
#include "calc/Calculate.h"

#include "calc/Branches.h"
#include "calc/CalcCommon.h"
#include "calc/PassContext.h"
#include "core/DialogState.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "import/coordinates/frmInput.h"
#include "mainwindow/Copies.h"
#include "mainwindow/FieldsInternal.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/TabStrip.h"

#include <QComboBox>
#include <string_view>

namespace {

const QString Декларация = QStringLiteral("Декларация");

// Work of the command that a later part of the program brings.
template <const char16_t* What> bool позже(ПолеКоманды& f) {
    f.form.КомандаНеГотова(QString::fromUtf16(What));
    return true;
}
constexpr char16_t ТекстЧастей[] = u"Описание местоположения частей";
constexpr char16_t ФайлыЧастей[] = u"Файлы планов частей";
constexpr char16_t ТочностьЧастей[] = u"Точность характерных точек частей";
constexpr char16_t МетодТочек[] = u"Метод определения координат";
constexpr char16_t ТочностьТочек[] = u"Точность характерных точек";
constexpr char16_t СпискиДокументов[] = u"Перечень документов и приложений";
constexpr char16_t ОбщиеСведенияЧастей[] = u"Общие сведения о частях";
constexpr char16_t КопированиеТочек[] = u"Нумерация и копирование точек";

// The keys each branch serves (separated by blanks), in the order of the tests.
struct Ветвь {
    std::u16string_view keys;
    bool (*run)(ПолеКоманды&);
};
// найтиВетвь searches these in order and the first match wins, so a key listed twice only reaches
// its first branch.
constexpr Ветвь Ветви[] = {
    {u"АктЗИСРО", СРОИнженера},
    {u"ЗИСРО", СРОИнженера},
    {u"ХИДЗдание ИДЗдание", ИсходныеОбъекты},
    {u"ГПЛинии РУЛинии ЧУЛинии ПлЛинии", ДополнительныеЛинии},
    {u"ПутьККладр", ПутьКлассификатора},
    {u"КСАктВсего", ЛистовАкта},
    {u"АктСДПриложения АктИДДокументы", СпискиДокументовАкта},
    {u"ТЛПодготовлен", ЦелиРабот},
    {u"АктЗИ", ШаблоныАкта},
    {u"АктКИФИО АктКИДокФЮ АктКИТелефонКИ АктКИАдресПочта АктКИОргКИ АктКИФамилияИО", ИнженерВАкт},
    {u"АктКадастровый АктАдрес", НомерИАдресАкта},
    {u"ТЛКадНомер ХКадНомер", КадастровыйНомерВерсии2},
    {u"XMLДопФайлы", ФайлыПакета},
    {u"XMLДопФайлыАкт", ФайлыПакета},
    {u"ФизЛицо ЮрЛицо ДКадНомерЗУ ДПлощадь ДАдресСубъект ДАдресМОТип ДАдресМО ДАдресНПТип ДАдресНП "
     u"ДАдресНекомОбъед ДАдресУлица ДАдресДом ДАдресКорпус ДАдресИное ДРФИмя ДРФ ДПравообладатель "
     u"ДНомКадКварт "
     u"ДПФЛФам ДПФЛИмя ДПФЛОтч ДНазнОНС ДХарОсн ДСтепГот ДХарОснТабл ДОКНРегНомер ДОКНВид ДОКННаименование "
     u"ДОКНРеквизиты ДОКНДокументы",
     ДекларацияИзХарактеристик},
    {u"ГПМасштаб РУМасштаб ЧУМасштаб ПлМасштаб", МасштабЧертежа},
    {u"ЧастиИное", позже<ТекстЧастей>},
    {u"ЧастиФ", позже<ФайлыЧастей>},
    {u"ИРТочностьТочекЧасти", позже<ТочностьЧастей>},
    {u"ИРМетод", позже<МетодТочек>},
    {u"ИРТочностьТочек", позже<ТочностьТочек>},
    {u"ИДДокументы СДПриложения", позже<СпискиДокументов>},
    {u"ОбразЧастиБ", позже<ОбщиеСведенияЧастей>},
    {u"ИДГеоОснова МЗТочкиС ЧастиА ГПТочки РУТочки ЧУТочки ПлТочки МКоордИныхОН", позже<КопированиеТочек>},
    {u"ЗИ", ШаблоныЗаключения},
    {u"КСАкт", ЗаметкаЛистовАкта},
};

// Splits each key list on blanks on every call and compares whole keys, so АктЗИ never matches
// АктЗИСРО.
const Ветвь* найтиВетвь(const QString& key) {
    for (const Ветвь& b : Ветви) {
        const QString keys = Текст(b.keys);
        for (const QString& k : keys.split(u' ', Qt::SkipEmptyParts))
            if (k == key) return &b;
    }
    return nullptr;
}

void нетПоля(Form1& form) {
    form.Статус(QStringLiteral("Расчет не выполнен."));
    dlg::message(QStringLiteral("Сначала выберите показатель для расчета."), dlg::Buttons::Ok,
                 dlg::Icon::Exclamation);
}

// Copies every field and table of declaration copy `from` into copy `to`.
void скопироватьДекларацию(Form1& form, int from, int to) {
    // Walks every definition row of the Декларация section. Target and source ids follow the (copy
    // − 1) × 1000 + row rule.
    for (int r = 0; r < ОписаниеПолей.ЧислоСтрок(); ++r) {
        if (ОписаниеПолей.Раздел[r] != Декларация) continue;
        const int row = НомерЗакладки(ОписаниеПолей.Закладка[r]);
        if (row < 0) continue;
        const int target = (to - 1) * 1000 + row, source = (from - 1) * 1000 + row;
        const QString type = ОписаниеПолей.ТипПоля[row];
        // Text, combo and date fields copy their value; tables are handled below; other types are
        // not copied.
        if (type == QStringLiteral("Текст") || type == QStringLiteral("Комбо") ||
            type == QStringLiteral("Дата")) {
            form.УстановитьЗначениеПоля(target, form.ЗначениеПоля(source));
        } else if (type == QStringLiteral("Таблица")) {
            FlexGrid* dst = ТаблицаПоля(form, target);
            const FlexGrid* src = ТаблицаПоля(form, source);
            if (!dst || !src) continue;
            // The target table is cleared and given the source's row count. Cells are then copied
            // from row 1 and column 1 on.
            form.ОчиститьТаблицу(dst);
            dst->setRows(src->Rows());
            for (int i = 1; i < src->Rows(); ++i)
                for (int j = 1; j < src->Cols(); ++j)
                    dst->setTextMatrix(i, j, src->TextMatrix(i, j));
        }
    }
    ОтметитьИзменение(form);
}

// Offers to fill the selected declaration tab from another declaration copy. The tab's copy number
// comes from its caption, and that copy must have been added to its section. The choice is made in
// frmInput and comes back through the shared dialog state.
void копияДекларации(Form1& form) {
    const int selected = form.TS1->SelectedItem();
    const int section = НомерРаздела(form.TS1->Tag(selected));
    const QString caption = form.TS1->Caption(selected);
    const int target = Form1::НомерЭкземпляраВкладки(caption);
    if (section < 0 || !ЭкземплярДобавлен(target, section)) return нетПоля(form);
    if (dlg::message(
            QStringLiteral("Скопировать в раздел \"") + caption +
                QStringLiteral("\" данные из другого раздела? Внимание: уже введенные данные не сохранятся."),
            dlg::Buttons::YesNo, dlg::Icon::Question) != dlg::Answer::Yes)
        return;
    // The dialog state is reset first, so a window that is closed or never shown leaves
    // ВыбранныйЭлемент at 0.
    РезультатДиалога = 0;
    ВыбранныйЭлемент = 0;
    ПараметрДиалога = 99;
    {
        frmInput window(&form);
        window.Cm1->clear();
        for (int t = 1; t <= form.TS1->Count(); ++t) {
            // Candidates are the other Декларация tabs whose copy has been added; each keeps its
            // copy number as item data.
            if (t == selected || form.TS1->Tag(t) != Декларация) continue;
            const int k = Form1::НомерЭкземпляраВкладки(form.TS1->Caption(t));
            if (ЭкземплярДобавлен(k, section)) window.Cm1->addItem(form.TS1->Caption(t), k);
        }
        if (window.Cm1->count() > 0) {
            // A single candidate is preselected; with several none is. With no candidates the
            // window is not shown, and the "not found" message follows.
            window.Cm1->setCurrentIndex(window.Cm1->count() == 1 ? 0 : -1);
            dlg::exec(window);
        }
    }
    // A dialog result of 0 discards any selection, so only a confirmed choice copies.
    if (РезультатДиалога == 0) ВыбранныйЭлемент = 0;
    if (ВыбранныйЭлемент > 0) {
        скопироватьДекларацию(form, ВыбранныйЭлемент, target);
        return;
    }
    form.Статус(QStringLiteral("Расчет не выполнен."));
    dlg::message(QStringLiteral("Не найдены разделы \"Декларация\" для копирования."), dlg::Buttons::Ok,
                 dlg::Icon::Exclamation);
}

} // namespace

void Расчет(Form1& form) {
    QWidget* active = поля::активныйЭлемент(&form);
    int id = -1;
    // A grid cell editor stands for the active table. The tab strip on a declaration tab runs the
    // copy offer instead. Any other widget gives its own id, and without one the user is asked to
    // pick a field first.
    if (поля::редакторЯчейки(active)) {
        id = form.АктивнаяТаблица;
    } else if (active && active == form.TS1) {
        if (form.TS1->Tag(form.TS1->SelectedItem()) == Декларация) return копияДекларации(form);
    } else if (active) {
        id = form.ЭлементНомер(active);
    }
    if (id < 0) return нетПоля(form);
    РасчетПоля(form, id);
}

void РасчетПоля(Form1& form, int id) {
    // УбратьКомбо runs before the branch and again after it, except when the branch reports a
    // cancel.
    form.УбратьКомбо();
    // The key is looked up by the row part of the id, so every copy of a field runs the same
    // branch.
    ПолеКоманды field{form, id, ОписаниеПолей.Закладка.value(id % 1000)};
    const Ветвь* branch = найтиВетвь(field.key);
    if (!branch) {
        ОтказатьВРасчете();
    } else if (!branch->run(field)) {
        return; // cancelled by the user
    }
    form.УбратьКомбо();
}
