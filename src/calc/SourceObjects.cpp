// Branches of the calculate command for the source-object tables, the extra
// connection lines, the path of the address classifier and the version-2
// cadastral number.
#include "calc/Branches.h"
#include "calc/CalcCommon.h"
#include "calc/PassContext.h"
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/Files.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "geometry/AddLineOpener.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/FlexGrid.h"
#include "platform/ProgramFolder.h"

#include <QSet>

// Merges the non-empty column-1 values of other tables into the target's column 1, skipping any
// value already present. With key "ИДЗдание" the sources are every copy of "ХИДЗдание"; with any
// other key the source is copy 1 of "ИДЗдание", and only when that copy exists. A missing target
// returns true without asking. A refusal from СпроситьПроТаблицу returns false.
bool ИсходныеОбъекты(ПолеКоманды& f) {
    FlexGrid* target = ТаблицаПоля(f.form, f.id);
    if (!target) return true;
    if (!СпроситьПроТаблицу(f.form, f.id)) return false;
    // Numbers compared exactly, letter case included.
    QSet<QString> present;
    // The target's own values are seeded first so rows already there are not added again; row 0 is
    // skipped here and in the source loop.
    for (int r = 1; r < target->Rows(); ++r) {
        const QString v = Очищенное(target->TextMatrix(r, 1));
        if (!v.isEmpty()) present.insert(v);
    }
    const bool fromCharacteristics = f.key == QStringLiteral("ИДЗдание");
    const QString sourceKey = fromCharacteristics ? QStringLiteral("ХИДЗдание") : QStringLiteral("ИДЗдание");
    QList<int> copies = КонтекстРасчета::копииПоля(sourceKey);
    if (!fromCharacteristics) copies = copies.contains(1) ? QList<int>{1} : QList<int>{};
    for (int copy : copies) {
        const FlexGrid* source = ТаблицаПоля(f.form, КонтекстРасчета::id(sourceKey, copy));
        if (ТаблицаПустая(source)) continue;
        for (int r = 1; r < source->Rows(); ++r) {
            const QString v = Очищенное(source->TextMatrix(r, 1));
            if (v.isEmpty() || present.contains(v)) continue;
            // Recording each added value also stops a value repeated across sources or within one
            // source from being added twice.
            present.insert(v);
            target->setTextMatrix(СтрокаДляДобавления(*target), 1, v);
            ДокументИзменен = true;
        }
    }
    // The check reads the shared ДокументИзменен flag, so renumbering also runs when the flag was
    // set before this call.
    if (ДокументИзменен) {
        int id = -1;
        ПронумероватьСтроки(*target, id);
        f.form.ЗаголовокОкна();
    }
    f.form.Статус(QStringLiteral("Готово."));
    return true;
}

bool ДополнительныеЛинии(ПолеКоманды& f) {
    ПараметрДиалога = f.id;
    f.form.УбратьКомбо();
    ОткрытьДобавлениеЛиний(f.form);
    return true;
}

// The candidates are tried in the order built, and the first existing path wins. When none exists,
// the user is told and the field is left unchanged; the branch still returns true.
bool ПутьКлассификатора(ПолеКоманды& f) {
    QStringList candidates;
    const QString programs = qEnvironmentVariable("ProgramFiles");
    if (!programs.isEmpty()) candidates << programs + QStringLiteral("/Тирлант ФИАС/kladr.mdb");
    const QString documents = СистемнаяПапка(5);
    if (!documents.isEmpty()) candidates << documents + QStringLiteral("/Тирлант ФИАС/kladr.mdb");
    candidates << вПапкеПрограммы(QStringLiteral("kladr"));
    for (const QString& path : candidates)
        if (ФайловаяСистема().FileExists(path)) {
            f.form.УстановитьЗначениеПоля(f.id, path);
            ОтметитьИзменение(f.form);
            return true;
        }
    dlg::info(QStringLiteral("Адресный классификатор (КЛАДР) не найден."));
    return true;
}

bool КадастровыйНомерВерсии2(ПолеКоманды& f) {
    // Codes 3 and those above 5 are refused; codes 1, 2, 4 and 5 copy the number.
    if (ВерсияДокумента == 3 || ВерсияДокумента > 5) {
        ОтказатьВРасчете();
        return true;
    }
    // Each of the two keys takes its value from the other. When the other key has no field, the
    // value is set to empty.
    const QString other =
        f.key == QStringLiteral("ТЛКадНомер") ? QStringLiteral("ХКадНомер") : QStringLiteral("ТЛКадНомер");
    const int source = ПолеКоманды::первой(other);
    f.form.УстановитьЗначениеПоля(f.id, source < 0 ? QString() : f.form.ЗначениеПоля(source));
    ОтметитьИзменение(f.form);
    return true;
}
