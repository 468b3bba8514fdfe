// The editor's remembered list items and its user layout: the list files are
// read into the list controls when the tabs are built and appended to after
// every save; the layout file gives the column widths when the definitions
// are loaded and is rewritten after every save.
#include "core/Combos.h"
#include "core/Text.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/FlexGrid.h"
#include "platform/TextFile.h"
#include "platform/Twips.h"
#include "subrecord/SubrecordUserFiles.h"
#include "subrecord/frmMDMulti.h"

#include <QComboBox>
#include <QSet>

namespace {

const QString kПлохойФайлСписков = QStringLiteral("Некорректная структура файла списков.");

// A settings file that could not be saved is named once in a run of the
// program, not at every save of every editor.
void СообщитьОФайлеНастроек(const QString& path, const QString& error) {
    static QSet<QString> сказано;
    const QString text = ФайловаяСистема().GetFileName(path) + QStringLiteral(": ") + error;
    if (сказано.contains(text)) return;
    сказано.insert(text);
    dlg::warning(QStringLiteral("Не удалось сохранить файл настроек программы:\r\n") + text +
                 QStringLiteral("\r\nПрежний файл остался без изменений."));
}

bool свободныйСписок(const ОпределенияПодзаписи& d, int r) {
    return d.sEM[r].compare(QStringLiteral("Комбо"), Qt::CaseInsensitive) == 0 && d.idCSM[r].isEmpty();
}

} // namespace

// ---- list fields ----

void frmMDMulti::ОткрытьСписки(bool bAdd, int iRz) {
    const QString file = ФайлСписковПодзаписи();
    if (!ФайловаяСистема().FileExists(file)) {
        ЗаполнитьСпискиПоУмолчанию();
        return;
    }
    const textfile::Read read = textfile::read(file);
    if (!read.ok()) return;
    const std::optional<QList<UserListLine>> records = ЗаписиСпискаПодзаписи(read.lines(), 2);
    if (!records) {
        Статус(kПлохойФайлСписков);
        return;
    }
    auto list = [this](int copy, int row) {
        return qobject_cast<QComboBox*>(Элемент(НомерПоля(copy, row), 0).control);
    };
    for (const UserListLine& record : *records) {
        const int s = НомерРаздела(record.keys[0]);
        const int row = НомерЗакладки(record.keys[1]);
        if (s < 0 || s >= ЧислоРазделовМакс || row < 0) continue;
        if (bAdd) {
            if (iRz < 0 || s != iRz) continue;
            ДобавитьПунктКомбо(list(ЧислоЭкземпляровM[size_t(s)], row), record.item);
        } else {
            for (int c = 1; c <= ЧислоЭкземпляровM[size_t(s)]; ++c)
                if (ЭкземплярДобавленM.at(c, s)) ДобавитьПунктКомбо(list(c, row), record.item);
        }
    }
}

// The editor defines no default items of its lists.
void frmMDMulti::ЗаполнитьСпискиПоУмолчанию() {}
void frmMDMulti::ЗаполнитьСпискиТаблицПоУмолчанию() {}

void frmMDMulti::СохранитьСписки() {
    QList<QStringList> records;
    for (int r = 0; r < опр.ЧислоСтрок(); ++r) {
        if (!свободныйСписок(опр, r)) continue;
        const QString section = опр.sRM[r], name = опр.sIM[r];
        QStringList listed;
        if (auto* first = qobject_cast<QComboBox*>(Элемент(r, 0).control))
            for (int i = 0; i < first->count(); ++i) {
                const QString item = ОбрезатьПробелы(first->itemText(i));
                listed << item;
                if (!item.isEmpty() && item != QStringLiteral("-"))
                    records << QStringList{section, name, item};
            }
        // A value typed without being added to the list is remembered too.
        const int s = НомерРаздела(section);
        for (int c = 1; s >= 0 && s < ЧислоРазделовМакс && c <= ЧислоЭкземпляровM[size_t(s)]; ++c) {
            if (!ЭкземплярДобавленM.at(c, s)) continue;
            auto* box = qobject_cast<QComboBox*>(Элемент(НомерПоля(c, r), 0).control);
            if (!box) continue;
            const QString text = ОбрезатьПробелы(box->currentText());
            if (text.isEmpty() || text == QStringLiteral("-") || listed.contains(text)) continue;
            records << QStringList{section, name, text};
        }
    }
    QString error;
    if (!ДописатьСписокПодзаписи(ФайлСписковПодзаписи(), records, &error))
        СообщитьОФайлеНастроек(ФайлСписковПодзаписи(), error);
}

// ---- list columns ----

void frmMDMulti::ОткрытьСпискиТаблиц() {
    // The list editor of a column of a table field; none when the table, the column or the editor is missing.
    auto editor = [this](const QString& table, const QString& column) -> QComboBox* {
        const int row = НомерЗакладки(table);
        if (row < 0) return nullptr;
        const int first = НомерНачальныйТаблицы(table), n = НомерГрафы(table, column);
        if (first < 0 || n <= 0) return nullptr;
        return CmT.value(first + n - 1, nullptr);
    };
    for (int c = 0; c < опр.ЧислоГраф(); ++c) {
        const QString& id = опр.idCSTM[c];
        if (id.isEmpty() || id.contains(QStringLiteral("NotXML_")) || опр.ICmm[c] == QStringLiteral("20"))
            continue;
        const int source = НомерГрафыСоСправочником(опр.sItM[c]);
        if (QComboBox* list = editor(опр.sRtM[c], опр.sItM[c]); list && source >= 0)
            ЗаполнитьСправочник(list, опр.idCSTM[source]);
    }

    const QString file = ФайлСписковТаблицПодзаписи();
    if (!ФайловаяСистема().FileExists(file)) {
        ЗаполнитьСпискиТаблицПоУмолчанию();
        return;
    }
    const textfile::Read read = textfile::read(file);
    if (!read.ok()) return;
    const std::optional<QList<UserListLine>> records = ЗаписиСпискаПодзаписи(read.lines(), 3);
    if (!records) {
        Статус(kПлохойФайлСписков);
        return;
    }
    for (const UserListLine& record : *records) {
        QComboBox* list = editor(record.keys[1], record.keys[2]);
        const QString item = ОбрезатьПробелы(record.item);
        if (!list || item.isEmpty() || list->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
            continue;
        ДобавитьПунктКомбо(list, item);
    }
}

void frmMDMulti::СохранитьСпискиТаблиц() {
    QList<QStringList> records;
    for (int c = 0; c < опр.ЧислоГраф(); ++c) {
        if (опр.ICmm[c] != QStringLiteral("10") || !опр.idCSTM[c].isEmpty()) continue;
        const QComboBox* list = CmT.value(c, nullptr);
        for (int i = 0; list && i < list->count(); ++i)
            records << QStringList{опр.sZtM[c], опр.sRtM[c], опр.sItM[c], list->itemText(i)};
    }
    QString error;
    if (!ДописатьСписокПодзаписи(ФайлСписковТаблицПодзаписи(), records, &error))
        СообщитьОФайлеНастроек(ФайлСписковТаблицПодзаписи(), error);
}

// ---- heights and widths ----

void frmMDMulti::ЗагрузитьНастройкиТаблиц() {
    const QString file = ФайлРазмеровПодзаписи();
    if (!ФайловаяСистема().FileExists(file)) return;
    const textfile::Read read = textfile::read(file);
    if (read.ok()) ПрименитьШириныГраф(опр, read.lines());
}

void frmMDMulti::СохранитьНастройки() {
    // The grid measured is the table's grid in the first copy of its section that exists.
    const ЗамерТаблицыПоля measure = [this](int r) -> std::optional<ЗамерТаблицы> {
        const int s = НомерРаздела(опр.sRM[r]);
        int copy = 1;
        for (int c = 1; s >= 0 && s < ЧислоРазделовМакс && c <= ЧислоЭкземпляровM[size_t(s)]; ++c)
            if (ЭкземплярДобавленM.at(c, s)) {
                copy = c;
                break;
            }
        const FlexGrid* grid = FG.at(НомерПоля(copy, r));
        if (!grid) return std::nullopt;
        ЗамерТаблицы m;
        m.ширина = ПикселиВТвипыЧисло(grid->width());
        for (int k = 1; k < grid->Cols(); ++k)
            m.графы << grid->ColWidth(k);
        return m;
    };
    const QString file = ФайлРазмеровПодзаписи();
    const textfile::Read old = textfile::read(file);
    QString error = old.error;
    // A file that could not be read is never rewritten: the lines of other kinds would be lost.
    if (!old.ok() || !rewriteUserFile(file, СтрокиФайлаРазмеров(опр, measure, old.lines()), &error))
        СообщитьОФайлеНастроек(file, error);
}
