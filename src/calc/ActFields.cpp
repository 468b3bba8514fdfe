// Branches of the calculate command for the inspection act and the
// conclusion: the association line, the act's sheet count and document
// lists, the engineer's data, the object's number and address.
#include "calc/Branches.h"
#include "calc/CalcCommon.h"
#include "calc/ComputedFields.h"
#include "calc/PassContext.h"
#include "calc/PersonTexts.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <cmath>
#include <string_view>

namespace {

// An act field key paired with the engineer field key whose copy-1 value it takes; ИнженерВАкт
// walks the pairs in this order.
struct ПараИнженера {
    std::u16string_view act, title;
};
constexpr ПараИнженера ПарыИнженера[] = {{u"АктКИФИО", u"КИФИО"},
                                         {u"АктКИДокФЮ", u"КИДокФЮ"},
                                         {u"АктКИТелефонКИ", u"КИТелефонКИ"},
                                         {u"АктКИАдресПочта", u"КИАдресПочта"},
                                         {u"АктКИОргКИ", u"КИОргКИ"},
                                         {u"АктКИФамилияИО", u"КИФамилияИО"}};

// Beyond this no count of sheets is meant.
constexpr qint64 kНаибольшееЧислоЛистов = 999999999;

// An id of -1 means the key is not defined, and gives an empty text, so callers can pass lookups
// of absent keys straight in.
QString значение(const Form1& form, int id) {
    return id < 0 ? QString() : form.ЗначениеПоля(id);
}

} // namespace

// Fills the SRO field from copy 1: АктЗИСРО takes АктКИСРО, any other key takes КИСРО. Versions
// below 6 and version 33 are refused. It returns false only when the user declines to clear a
// field that is already filled.
bool СРОИнженера(ПолеКоманды& f) {
    if (ВерсияДокумента < 6 || ВерсияДокумента == 33) {
        ОтказатьВРасчете();
        return true;
    }
    if (!ОчиститьЗаполненноеПоле(f.form, f.id)) return false;
    const QString source =
        f.key == QStringLiteral("АктЗИСРО") ? QStringLiteral("АктКИСРО") : QStringLiteral("КИСРО");
    f.form.УстановитьЗначениеПоля(f.id, значение(f.form, ПолеКоманды::первой(source)));
    ОтметитьИзменение(f.form);
    return true;
}

// Sums the act's sheets into КСАктВсего.
bool ЛистовАкта(ПолеКоманды& f) {
    const int tableRow = НомерЗакладки(QStringLiteral("АктСДПриложения"));
    // Without the appendix table key nothing is computed, and the command still ends normally.
    if (tableRow < 0) return true;
    // Leading numbers with "." as the point, whole numbers by halves to the even neighbour.
    double n = std::nearbyint(ЗначениеЧисла(значение(f.form, f.вКопии(QStringLiteral("КСАкт")))));
    // A zero or unreadable КСАкт counts as one sheet.
    if (n == 0) n = 1;
    if (const FlexGrid* g = ТаблицаПоля(f.form, f.base() + tableRow))
        for (int r = 1; r < g->Rows(); ++r) {
            if (!ЕстьЗначение(БезЛишнихПробелов(g->TextMatrix(r, 1)))) continue;
            const double k = ЗначениеЧисла(БезЛишнихПробелов(g->TextMatrix(r, 2)));
            n = k == 0 ? n + 1 : std::nearbyint(n + k);
        }
    // A total outside 0 to kНаибольшееЧислоЛистов gives no value; the message is shown and the
    // field is left as it was.
    const std::optional<qint64> sheets = ЦелоеВПределах(n, 0, kНаибольшееЧислоЛистов);
    if (!sheets) {
        dlg::message(
            QStringLiteral("Количество листов не рассчитано: число листов акта вместе с приложениями "
                           "должно быть от 0 до 999999999. Проверьте количество листов акта и "
                           "приложений."),
            dlg::Buttons::Ok, dlg::Icon::Exclamation);
        return true;
    }
    f.form.УстановитьЗначениеПоля(f.id, QString::number(*sheets));
    ОтметитьИзменение(f.form);
    return true;
}

// Only explains that printing fills the page count; the field itself is not changed.
bool ЗаметкаЛистовАкта(ПолеКоманды& f) {
    dlg::info(QStringLiteral("Количество страниц вписывается в это поле автоматически после формирования "
                             "документа в Word или Writer. "
                             "Нажмите кнопку \"Печать\", после чего будет сформирован документ и вписано "
                             "количество страниц в это поле. "
                             "В разделе \"Содержание\" при выполнении расчета номеров страниц кнопкой "
                             "\"Рассчитать / заполнить\" это "
                             "количество страниц будет учтено."));
    f.form.Статус(QStringLiteral("Готово."));
    return true;
}

// Appends the named rows of the act's other document list to this one: АктСДПриложения takes from
// АктИДДокументы and the other way round.
bool СпискиДокументовАкта(ПолеКоманды& f) {
    if (ВерсияДокумента == 6 || ВерсияДокумента == 63) {
        ОтказатьВРасчете();
        return true;
    }
    FlexGrid* target = ТаблицаПоля(f.form, f.id);
    const QString other = f.key == QStringLiteral("АктСДПриложения") ? QStringLiteral("АктИДДокументы")
                                                                     : QStringLiteral("АктСДПриложения");
    const FlexGrid* source = ТаблицаПоля(f.form, f.вКопии(other));
    if (!target || !source) return true;
    bool asked = false, added = false;
    for (int r = 1; r < source->Rows(); ++r) {
        const QString name = БезЛишнихПробелов(source->TextMatrix(r, 1));
        if (!ЕстьЗначение(name)) continue;
        // The overwrite question is asked once, before the first name, so an empty source never
        // prompts. Cancelling ends the command with false.
        if (!asked) {
            asked = true;
            if (!СпроситьПроТаблицу(f.form, f.id)) return false;
        }
        target->setTextMatrix(СтрокаДляДобавления(*target), 1, name);
        added = true;
    }
    // Rows are renumbered and the document marked changed only when something was added.
    if (added) {
        int id = -1;
        ПронумероватьСтроки(*target, id);
        ОтметитьИзменение(f.form);
    }
    return true;
}

// Refreshes the computed fields, then copies each engineer value from copy 1, trimmed, into the
// matching act field of the focused copy.
bool ИнженерВАкт(ПолеКоманды& f) {
    РасчетВиртуальных(f.form, true, false, 0);
    // The names and address of the engineer of versions 3 and 6 are built only
    // by a full run; without them the act would get empty lines.
    if (ВерсияДокумента == 3 || ВерсияДокумента == 6) {
        КонтекстРасчета c(f.form, false, false, 0);
        СтрокиИнженера(c);
    }
    for (const ПараИнженера& p : ПарыИнженера) {
        const int target = f.вКопии(Текст(p.act));
        // Act keys that are not defined are skipped.
        if (target < 0) continue;
        f.form.УстановитьЗначениеПоля(
            target, БезЛишнихПробелов(значение(f.form, ПолеКоманды::первой(Текст(p.title)))));
    }
    ОтметитьИзменение(f.form);
    return true;
}

// АктКадастровый takes ТЛКадНомер, or ХКадНомер when that is empty. Any other key takes ХАдресЗд,
// and is emptied when that is empty. The field is overwritten without asking.
bool НомерИАдресАкта(ПолеКоманды& f) {
    const bool number = f.key == QStringLiteral("АктКадастровый");
    const QString source = БезЛишнихПробелов(значение(
        f.form, ПолеКоманды::первой(number ? QStringLiteral("ТЛКадНомер") : QStringLiteral("ХАдресЗд"))));
    QString value = source;
    if (!ЕстьЗначение(source))
        value = number ? значение(f.form, ПолеКоманды::первой(QStringLiteral("ХКадНомер"))) : QString();
    f.form.УстановитьЗначениеПоля(f.id, value);
    ОтметитьИзменение(f.form);
    return true;
}
