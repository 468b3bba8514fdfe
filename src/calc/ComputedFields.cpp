/*
 * Runs the computed-field pass as an ordered table of steps that share one КонтекстРасчета, built
 * from the form and the run's flags. РасчетВиртуальных walks the table from top to bottom and runs
 * each step whose condition holds on the context. It returns at the step without an action once
 * that step's condition holds. So the table digests, the characteristic line and the title's
 * cadastral numbers are reached only when the run is neither engineer-only nor for XML.
 */
#include "calc/ComputedFields.h"

#include "calc/AddressTexts.h"
#include "calc/CharacteristicTexts.h"
#include "calc/ImageNames.h"
#include "calc/PassContext.h"
#include "calc/PersonTexts.h"
#include "calc/PrintLines.h"
#include "calc/SourceDataTexts.h"

namespace {

using К = КонтекстРасчета;

void разделы(К& c) {
    СтрокиЗаключенияИТитула(c);
    СтрокиАктаШаг1(c);
    ТекстыОКНХарактеристик(c);
    ТекстыХарактеристик(c);
    АдресаОбъекта(c);
    ДекларацияОКНИПриложения(c);
    ДекларацияОсновныеХарактеристики(c);
}

void печатьАктаИДекларации(К& c) {
    СтрокиАктаШаг2(c);
    ДекларацияПечать(c);
}

void номерСистемыКварталы(К& c) {
    // The title's number is copied only for codes 3 and 33, and in XML runs only below schema 6 or
    // at schema 33. Example: code 3 with schema 6 skips it, while code 33 with schema 33 copies
    // it.
    if ((c.V == 3 || c.V == 33) && (!c.дляXML || c.версияXML < 6 || c.версияXML == 33))
        КадастровыйНомерХарактеристик(c);
    СистемыКоординат(c);
    СертификатыПриборов(c);
    КварталыХарактеристик(c);
}

// One step of the pass: it runs when its condition holds. A step without an
// action ends the pass when its condition holds.
struct Шаг {
    bool (*условие)(const К&);
    void (*действие)(К&);
};

constexpr Шаг Шаги[] = {
    {[](const К&) { return true; }, разделы},
    {[](const К& c) { return !c.толькоКИ && !c.дляXML; }, печатьАктаИДекларации},
    {[](const К& c) { return !c.толькоКИ && !c.дляXML && c.V == 2; }, АдресаОбъектаВерсии2},
    {[](const К& c) { return !c.толькоКИ && c.V != 2; }, ТекстХарактеристики},
    {[](const К& c) { return c.дляXML && c.V != 2; }, ИнженерФизЛицоДляXML},
    {[](const К& c) { return !c.толькоКИ && c.V != 2; }, номерСистемыКварталы},
    {[](const К& c) { return c.дляXML && c.V == 2; }, ФайлыИзображений},
    {[](const К& c) { return !c.толькоКИ; }, ОписанияИсходныхДанных},
    {[](const К& c) { return !c.толькоКИ && c.V == 2; }, ТекстыЗаказчика},
    {[](const К& c) { return !c.дляXML && !c.толькоКИ && c.V != 2; }, СтрокиИнженера},
    {[](const К& c) { return c.V == 2; }, ПоляИнженераВерсии2},
    {[](const К& c) { return c.толькоКИ || c.дляXML; }, nullptr},
    {[](const К&) { return true; }, СводкиТаблицХарактеристик},
    {[](const К& c) { return c.V != 3; }, СтрокаХарактеристики},
    {[](const К& c) { return c.V <= 2; }, КадастровыеНомераТитула},
};

} // namespace

void РасчетВиртуальных(Form1& form, bool onlyEngineer, bool forXml, int xmlVersion) {
    К c(form, onlyEngineer, forXml, xmlVersion);
    for (const Шаг& step : Шаги) {
        if (!step.условие(c)) continue;
        if (!step.действие) return;
        step.действие(c);
    }
}

// Runs only the first step. The other steps and their conditions are not consulted.
void РасчетВиртуальныхРазделов(Form1& form, bool onlyEngineer, bool forXml, int xmlVersion) {
    К c(form, onlyEngineer, forXml, xmlVersion);
    разделы(c);
}

void РасчетВиртуальныхАдрес(Form1&) {}
