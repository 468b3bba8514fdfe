/*
 * Runs the main window's print and join commands. A one-copy command clears every print mark and
 * marks only the selected tab's section copy. It then checks that copy and asks the user, and goes
 * through the same filler path as a whole-plan print, with onlyCurrent true so no selection dialog
 * appears. The filler path collects the marked copies through КопииКПечати and hands them to the
 * replaceable заполнениеДокументов, which by default only reports the command as unavailable. The
 * join commands likewise end after their dialog by reporting the command unavailable.
 */
#include "print/PrintCommands.h"

#include "core/DialogState.h"
#include "core/Globals.h"
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "print/frmJoinDial.h"
#include "print/frmUrDial.h"

#include <QDir>

namespace {

// Key of the contents section: КопииКПечати never lists it, and a one-copy print refuses it.
const QString kContents = QStringLiteral("Содержание");

// The marks of the user, every copy's whatever its section's count, put back
// when a one-copy print ends however it ends.
class СохранённыеОтметки {
  public:
    // Copies the whole mark table by value, so the clearing in печататьТекущий cannot touch the
    // saved marks.
    СохранённыеОтметки() : saved_(ПечататьЭкземпляр) {}
    // Runs on every exit of печататьТекущий, including the early return when the tab has no
    // section, so the user's marks always come back.
    ~СохранённыеОтметки() { ПечататьЭкземпляр = saved_; }
    СохранённыеОтметки(const СохранённыеОтметки&) = delete;
    СохранённыеОтметки& operator=(const СохранённыеОтметки&) = delete;

  private:
    ТаблицаЭкземпляров<bool> saved_;
};

// What differs between the three one-copy commands: their question, their not-added message and
// the filler they call.
struct ТекстыКоманды {
    QString вопрос;
    QString неДобавлен;
    void (*заполнитель)(Form1&, bool&);
};

// Shared by the Writer and Excel one-copy commands; the Word command has its own wording.
const QString kNotAddedWriter =
    QStringLiteral("Данный раздел невозможно распечатать, так как он не добавлен в Техплан строительства. "
                   "Нажмите кнопку \"Добавить раздел\" на панели инструментов, заполните раздел, затем "
                   "выполните печать.");

void печататьТекущий(Form1& form, const ТекстыКоманды& t) {
    const СохранённыеОтметки marks;
    const int tab = form.ВыбраннаяВкладка();
    const int s = НомерРаздела(form.ТегВкладки(tab));
    const int c = Form1::НомерЭкземпляраВкладки(form.ЗаголовокВкладки(tab));
    // Clears rows 0 through ЧислоКопийМакс inclusive, so that afterwards only the copy marked at
    // 177 is left.
    for (int copy = 0; copy <= ЧислоКопийМакс; ++copy)
        for (int section = 0; section < ЧислоРазделовМакс; ++section)
            ПечататьЭкземпляр(copy, section) = false;
    // A tab whose tag names no section prints nothing; the destructor of marks still restores the
    // table.
    if (s < 0) return;
    ПечататьЭкземпляр(c, s) = true;
    const bool printable = КлючиРазделов.value(s) != kContents;
    if (!ЭкземплярДобавлен.at(c, s)) {
        dlg::message(t.неДобавлен, dlg::Buttons::Ok, dlg::Icon::Exclamation);
    } else if (!printable) {
        dlg::message(QStringLiteral("Данный раздел не предназначен для печати."), dlg::Buttons::Ok,
                     dlg::Icon::Information);
    } else if (dlg::message(t.вопрос, dlg::Buttons::YesNo, dlg::Icon::Question) == dlg::Answer::Yes) {
        bool onlyCurrent = true;
        // onlyCurrent true skips the print selection dialog, so КопииКПечати yields just (s, c).
        t.заполнитель(form, onlyCurrent);
    }
}

// The common part of the three fillers: the choice of copies, Excel's
// refusal of text sections, the progress texts, then the filling itself.
void печатьДокументов(Form1& form, ОфисПечати office, bool onlyCurrent) {
    if (!onlyCurrent) {
        ПоказатьВыборПечати(&form);
        // A zero dialog result means nothing was chosen; only the status line reports it.
        if (РезультатДиалога == 0) {
            form.Статус(QStringLiteral("Печать не была выполнена."));
            return;
        }
    }
    const std::vector<КопияПечати> copies = КопииКПечати();
    // For Excel, a single text (non-graphic) section among the copies stops the whole print before
    // anything is filled.
    if (office == ОфисПечати::Excel) {
        for (const КопияПечати& k : copies)
            if (!ГрафическиеРазделы.value(k.раздел)) {
                dlg::message(
                    QStringLiteral("Печать в Microsoft Excel предусмотрена в данной версии для "
                                   "чертежей больших форматов. Шаблоны для текстовой части не "
                                   "предусмотрены. Выберите графический раздел для распечатки. "
                                   "Выберите шаблон Excel (например, ЧертежА1.xlt), "
                                   "соответствующий размеру бумаги чертежа и снова выполните печать."),
                    dlg::Buttons::Ok, dlg::Icon::Information);
                return;
            }
    } else {
        form.Статус(QStringLiteral("Идет заполнение документа..."));
    }
    // "Готово." appears only when the filler returns true, which the default filler never does,
    // and never for Excel.
    if (заполнениеДокументов()(form, office, copies) && office != ОфисПечати::Excel)
        form.Статус(QStringLiteral("Готово."));
}

void соединить(Form1& form, bool writer) {
    const МестоПечати place = МестоПечатныхДокументов(form);
    ПоказатьВыборСоединения(&form, place.папка, place.основа, writer);
    // A zero result leaves without any message; otherwise the choice stays in ВыборСоединения and
    // the command is only reported unavailable.
    if (РезультатДиалога == 0) return;
    // This program does not join the documents; the choice is kept in ВыборСоединения.
    form.КомандаНедоступна(writer ? QStringLiteral("Соединение документов Writer")
                                  : QStringLiteral("Соединение документов Word"));
}

} // namespace

std::vector<КопияПечати> КопииКПечати() {
    std::vector<КопияПечати> r;
    // Bounded by both the key list and ЧислоРазделовМакс, so a key list longer than the mark table
    // is not read past the table's end.
    for (int s = 0; s < int(КлючиРазделов.size()) && s < ЧислоРазделовМакс; ++s) {
        if (КлючиРазделов[s] == kContents) continue;
        // Copies run from 1 up to the smaller of the section's copy count and ЧислоКопийМакс. For
        // example, with 3 copies and marks on 1 and 3, this yields {s,1} and {s,3}, in ascending
        // order.
        for (int c = 1; c <= ЧислоЭкземпляров[size_t(s)] && c <= ЧислоКопийМакс; ++c)
            if (ПечататьЭкземпляр.at(c, s)) r.push_back({s, c});
    }
    return r;
}

bool ЗаполнениеДокументовНедоступно(Form1& form, ОфисПечати office, const std::vector<КопияПечати>&) {
    static const char16_t* names[] = {u"Заполнение документов Word по шаблонам",
                                      u"Заполнение документов Writer по шаблонам",
                                      u"Заполнение документов Excel по шаблонам"};
    // Indexes by the enum's value, so the names must stay in the order Word, Writer, Excel.
    form.КомандаНедоступна(QString::fromUtf16(names[int(office)]));
    return false;
}

ЗаполнениеДокументов& заполнениеДокументов() {
    // A function-local static: assigning through the returned reference replaces the filler for
    // every later print.
    static ЗаполнениеДокументов fill = ЗаполнениеДокументовНедоступно;
    return fill;
}

void ПечататьРаздел(Form1& form) {
    печататьТекущий(form, {QStringLiteral("Печатать текущий раздел?"),
                           QStringLiteral("Данный раздел невозможно распечатать, так как он не добавлен в "
                                          "технический план объекта незавершенного строительства. Нажмите "
                                          "кнопку \"Добавить раздел\" на панели инструментов, заполните "
                                          "раздел, затем выполните печать."),
                           ПечатьДокументовWord});
}

void ПечатьРазделаWriter(Form1& form) {
    печататьТекущий(form, {QStringLiteral("Печатать текущий раздел в Writer (OpenOffice.org)?"),
                           kNotAddedWriter, ПечатьДокументовWriter});
}

void ПечатьРазделаExcel(Form1& form) {
    печататьТекущий(
        form, {QStringLiteral("Печатать текущий раздел в Excel?"), kNotAddedWriter, ПечатьДокументовExcel});
}

void ПечатьДокументовWord(Form1& form, bool& ТолькоТекущий) {
    печатьДокументов(form, ОфисПечати::Word, ТолькоТекущий);
}
void ПечатьДокументовWriter(Form1& form, bool& ТолькоТекущий) {
    печатьДокументов(form, ОфисПечати::Writer, ТолькоТекущий);
}
void ПечатьДокументовExcel(Form1& form, bool& ТолькоТекущий) {
    печатьДокументов(form, ОфисПечати::Excel, ТолькоТекущий);
}

void СоединитьДокументыWord(Form1& form) {
    соединить(form, false);
}
void СоединитьДокументыWriter(Form1& form) {
    соединить(form, true);
}

QString ИмяПечатногоДокумента(const QString& folder, const QString& stem, int section, int copy,
                              bool writer) {
    // Example: stem "План", caption "Раздел 2*", copy 2 and Writer give "План Раздел 2 2.odt"
    // inside folder; copy 1 adds no number.
    QString name = stem + u' ' + QString(ЯрлыкиРазделов.value(section)).remove(u'*');
    if (copy > 1) name += u' ' + QString::number(copy);
    name += writer ? QStringLiteral(".odt") : QStringLiteral(".doc");
    return QDir(folder).filePath(name);
}

МестоПечати МестоПечатныхДокументов(const Form1& form) {
    const QString plan = form.documentFilePath();
    QString stem = plan.isEmpty() ? QString() : ФайловаяСистема().GetBaseName(plan);
    if (stem.isEmpty()) stem = ИмяПланаПоУмолчанию;
    // The folder is ПапкаДокументов under the program folder, whatever the plan's own location.
    // ИмяПланаПоУмолчанию stands in when there is no plan path or its base name is empty.
    return {QDir(ПапкаПрограммы()).filePath(ПапкаДокументов), stem};
}
