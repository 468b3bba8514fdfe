/*
 * Copies values between copies of a repeated section, or hands the focused field over to copying
 * from another document. CopyFrom reads the focus to decide the scope: one field or table, or the
 * whole section when the tab strip or no field has focus. It lets the user choose the source copy
 * in a frmInput dialog that answers through ПараметрДиалога and РезультатДиалога. A Run then
 * copies definition rows, tables row by row and simple fields by value. Field ids are (copy − 1) ×
 * 1000 + definition row. In a whole-section run, the question about filled fields is asked once,
 * and rows that cannot be copied are passed over silently.
 */
#include "content/CopyFrom.h"

#include "content/CopyFromDocument.h"
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "geometry/StyleCell.h"
#include "import/coordinates/frmInput.h"
#include "mainwindow/CompoundValueWindow.h"
#include "mainwindow/FieldsInternal.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/TabStrip.h"

#include <QComboBox>
#include <QGroupBox>
#include <QSignalBlocker>

namespace {

using поля::at;

const QString kCancelled = QStringLiteral("Копирование отменено.");

void exclamation(const QString& text) {
    dlg::message(text, dlg::Buttons::Ok, dlg::Icon::Exclamation);
}

// The copy number is read from the digits of a tab caption and is never below 1.
int copyNumber(const QString& caption) {
    return std::max(1, int(ЧислоИзЦифр(caption)));
}

// Style columns are recognised by their caption; their copied cells are dressed again with
// ОформитьЯчейкуСтиля.
bool styleColumn(const QString& caption) {
    return caption == QStringLiteral("Цвет точки") || caption == QStringLiteral("Цвет линии") ||
           caption == QStringLiteral("Тип точки") || caption == QStringLiteral("Тип линии");
}

enum class Answer { NotAsked, Yes, No, Cancel };

// Any answer other than Yes or No, including a closed dialog, counts as Cancel.
Answer fromDialog(dlg::Answer a) {
    return a == dlg::Answer::Yes ? Answer::Yes : a == dlg::Answer::No ? Answer::No : Answer::Cancel;
}

// One run of the command between section copies.
struct Run {
    Form1& form;
    bool all = false;
    int source = 1; // the source copy number
    int base = 0;   // the target copy's field id base
    // The answer for filled fields in a whole-section run, asked at most once and reused for every
    // later field.
    Answer fields = Answer::NotAsked;

    // Copies one definition row; false ends the command.
    bool row(int r) {
        const QString type = at(ОписаниеПолей.ТипПоля, r);
        if (type == QStringLiteral("Таблица")) return table(r);
        static const QStringList copied = {QStringLiteral("Обзор"), QStringLiteral("Исправить"),
                                           QStringLiteral("Текст"), QStringLiteral("ТекстДата"),
                                           QStringLiteral("Комбо"), QStringLiteral("Дата")};
        if (copied.contains(type)) return field(r, type);
        if (!all) exclamation(QStringLiteral("К сожалению, копирование данного реквизита не предусмотрено."));
        return all;
    }

    FlexGrid* grid(int id) const { return qobject_cast<FlexGrid*>(form.Элемент(id, 0).control); }

    bool table(int r) {
        // The target uses the run's base, and the source uses its own copy's base. For example,
        // source 2 and row 15 read grid 1015.
        FlexGrid* target = grid(r + base);
        FlexGrid* from = grid((source - 1) * 1000 + r);
        // A grid that is not there holds nothing to copy.
        if (!from || !target || ТаблицаПустаяИлиПрочерки(from)) {
            // In a whole-section run a missing or empty table is skipped; alone, it warns and
            // stops.
            if (all) return true;
            exclamation(QStringLiteral("Нет строк для копирования!"));
            return false;
        }
        bool append = false;
        if (!ТаблицаПустаяИлиПрочерки(target)) {
            const QString question =
                QStringLiteral("Таблица \"") + at(ОписаниеПолей.Наименование, r) +
                QStringLiteral("\" уже заполнена. \"Да\" - очистить таблицу, \"Нет\" - "
                               "добавить строки в конец таблицы, \"Отмена\" - не выполнять "
                               "копирование.");
            switch (fromDialog(dlg::message(question, dlg::Buttons::YesNoCancel, dlg::Icon::Question, 2))) {
            case Answer::Yes:
                form.ОчиститьТаблицу(target);
                break;
            case Answer::No:
                append = true;
                break;
            default:
                // Cancel skips only this table in a whole-section run, but ends a single-field
                // run.
                if (all) return true;
                form.Статус(kCancelled);
                return false;
            }
        }
        target->setRedraw(false);
        {
            // The program writes the cells: the grid's own handlers stay out, and
            // dressing the style cells moves the cursor without raising its events.
            ПодъемЗагрузкиТаблицы guard;
            const QSignalBlocker quiet(target);
            // Only columns present in both grids are copied; column 0 is left to the numbering.
            const int cols = std::min(from->Cols(), target->Cols());
            QList<int> styled;
            for (int c = 1; c < cols; ++c)
                if (styleColumn(target->TextMatrix(0, c))) styled << c;
            // Every source row below the captions goes to the end of the table; the
            // first one into its last row unless appending. The rows are made at once.
            const int first = append ? target->Rows() : target->Rows() - 1;
            target->setRows(first + from->Rows() - 1);
            // The grid is redrawn whole once the rows are in, so the view need
            // not hear of every cell.
            const QSignalBlocker quietCells(target->model());
            for (int i = 1; i < from->Rows(); ++i) {
                const int tr = first + i - 1;
                for (int c = 1; c < cols; ++c)
                    target->setTextMatrix(tr, c, from->TextMatrix(i, c));
                for (int c : styled)
                    ОформитьЯчейкуСтиля(*target, tr, c);
            }
        }
        target->setRedraw(true);
        target->viewport()->update();
        int id = -1;
        ПронумероватьСтроки(*target, id);
        ДокументИзменен = true;
        form.ЗаголовокОкна();
        return true;
    }

    bool field(int r, const QString& type) {
        // "Обзор" and "Исправить" values are taken as stored; the other types pass through
        // ОчиститьЗначение first.
        const bool raw = type == QStringLiteral("Обзор") || type == QStringLiteral("Исправить");
        auto valueOf = [&](int id) {
            QString v = form.ЗначениеПоля(id);
            return raw ? v : ОчиститьЗначение(v, true);
        };
        // These fields can only be replaced, never added to: "Текст" of mode "1", "Исправить" and
        // "Дата".
        const bool replaceOnly = (type == QStringLiteral("Текст") && at(ОписаниеПолей.РежимПоля, r) == "1") ||
                                 type == QStringLiteral("Исправить") || type == QStringLiteral("Дата");
        const int target = r + base, from = (source - 1) * 1000 + r;
        QString t = valueOf(target);
        const QString s = valueOf(from);
        auto askFields = [&] {
            if (fields == Answer::NotAsked)
                fields = fromDialog(dlg::message(
                    QStringLiteral(
                        "Выберите действие для уже заполненных полей: \"Да\" - очищать поля, \"Нет\" - "
                        "дозаписывать поля, \"Отмена\" - не выполнять копирование полей."),
                    dlg::Buttons::YesNoCancel, dlg::Icon::Question, 2));
            return fields;
        };
        bool appendTo = false;
        if (!t.isEmpty()) {
            // Alone, a filled replace-only field asks Yes/No, and anything but Yes ends the
            // command.
            if (replaceOnly && !all) {
                if (dlg::message(QStringLiteral("Поле уже заполнено. \"Да\" - очистить поле, \"Нет\" - не "
                                                "выполнять копирование."),
                                 dlg::Buttons::YesNo, dlg::Icon::Question, 1) != dlg::Answer::Yes) {
                    form.Статус(kCancelled);
                    return false;
                }
                t.clear();
            } else if (replaceOnly) {
                // A filled field that can only be replaced follows the one
                // question of the run: replaced on Yes, kept otherwise.
                if (askFields() != Answer::Yes) return true;
                t.clear();
            } else if (!all) {
                switch (fromDialog(dlg::message(QStringLiteral("Поле уже заполнено. \"Да\" - очистить поле, "
                                                               "\"Нет\" - дозаписать поле, \"Отмена\" - не "
                                                               "выполнять копирование."),
                                                dlg::Buttons::YesNoCancel, dlg::Icon::Question, 2))) {
                case Answer::Yes:
                    t.clear();
                    break;
                case Answer::No:
                    appendTo = true;
                    break;
                default:
                    form.Статус(kCancelled);
                    return false;
                }
            } else {
                const Answer a = askFields();
                if (a == Answer::Yes)
                    t.clear();
                else if (a == Answer::No)
                    appendTo = true;
            }
        }
        // Once the run's answer is Cancel, every later field is skipped, empty targets included.
        if (fields == Answer::Cancel) return true;
        if (appendTo) {
            t = t.trimmed();
            QString cleanSource = s;
            // ", " is inserted only when the cleaned source is non-empty and the kept text does
            // not already end with a comma.
            if (!ОчиститьЗначение(cleanSource, true).isEmpty() && !t.endsWith(u','))
                t += QStringLiteral(", ");
        }
        form.УстановитьЗначениеПоля(target, t + s);

        // The other field of a compound pair goes with it, as it stands.
        int k = -1;
        // A "Текст" of mode "1" pairs with the nearest "Исправить" above it, and an "Исправить"
        // with the nearest mode-"1" "Текст" below. The partner is copied straight from the source
        // copy, with no question asked.
        if (type == QStringLiteral("Текст") && at(ОписаниеПолей.РежимПоля, r) == "1") {
            for (int j = r - 1; j >= 0 && k < 0; --j)
                if (at(ОписаниеПолей.ТипПоля, j) == QStringLiteral("Исправить")) k = j;
        } else if (type == QStringLiteral("Исправить")) {
            for (int j = r + 1; j < ОписаниеПолей.ЧислоСтрок() && k < 0; ++j)
                if (at(ОписаниеПолей.ТипПоля, j) == QStringLiteral("Текст") &&
                    at(ОписаниеПолей.РежимПоля, j) == "1")
                    k = j;
        }
        if (k >= 0) form.УстановитьЗначениеПоля(k + base, form.ЗначениеПоля((source - 1) * 1000 + k));
        ДокументИзменен = true;
        form.ЗаголовокОкна();
        return true;
    }
};

} // namespace

void CopyFrom(Form1& form, bool docxml) {
    QWidget* active = поля::активныйЭлемент(&form);
    bool all = false;
    int id = -1;
    // In a grid's cell editor, the field is the active table, or FGIndex when none is recorded.
    if (поля::редакторЯчейки(active)) {
        id = form.АктивнаяТаблица >= 0 ? form.АктивнаяТаблица : form.FGIndex;
    } else if (active && active == form.TS1 && !docxml) {
        all = true;
    } else {
        // No focused control counts as one that is no field.
        id = active ? form.ЭлементНомер(active) : -1;
        if (id < 0) {
            if (docxml) return exclamation(QStringLiteral("Сначала выберите показатель для копирования."));
            all = true;
        }
    }

    if (docxml) {
        int gridRow = -1;
        // For a table, the grid's current row is passed, or 1 when the grid is missing or the row
        // lies outside the data rows.
        if (at(ОписаниеПолей.ТипПоля, id % 1000) == QStringLiteral("Таблица")) {
            const auto* grid = qobject_cast<FlexGrid*>(form.Элемент(id, 0).control);
            gridRow = grid ? grid->Row() : 1;
            if (!grid || gridRow > grid->Rows() - 1 || gridRow < 1) gridRow = 1;
        }
        const auto main = составныеЗначенияГлавного(form);
        КопироватьИзДокумента(*main, id, gridRow, nullptr);
        return;
    }

    TabStrip* tabs = form.TS1;
    // Nothing is done when the tab strip is missing or no tab is selected.
    if (!tabs || tabs->SelectedItem() < 1) return;
    const QString tag = tabs->Tag(tabs->SelectedItem());
    const QString caption = tabs->Caption(tabs->SelectedItem());
    const int section = НомерРаздела(tag);
    if (!МножественныеРазделы.value(section, false))
        return exclamation(
            QStringLiteral("Копирование не предусмотрено, так как раздел не является множественным."));

    // Both dialog globals are reset before the dialog; a РезультатДиалога still 0 afterwards means
    // it was cancelled, and ПараметрДиалога then holds the chosen copy number.
    ПараметрДиалога = 2;
    РезультатДиалога = 0;
    int source = 0;
    {
        frmInput choice(&form);
        choice.setWindowTitle(QStringLiteral("Копировать") + (all ? QStringLiteral(" все поля") : QString()) +
                              QStringLiteral(" из раздела..."));
        choice.Frame6->setTitle(QStringLiteral("Выберите раздел из списка:"));
        for (int t = 1; t <= tabs->Count(); ++t) {
            const QString c = tabs->Caption(t);
            // Only tabs of the same section (same tag) other than the current one are offered,
            // each carrying its copy number as item data.
            if (c == caption || tabs->Tag(t) != tag) continue;
            choice.Est->addItem(c, copyNumber(c));
        }
        if (choice.Est->count() == 0)
            return exclamation(
                QStringLiteral("Копирование не выполнено, так как не найдены другие вкладки раздела \"") +
                ЯрлыкиРазделов.value(section) + QStringLiteral("\"."));
        choice.Est->setCurrentIndex(0);
        dlg::exec(choice);
        if (РезультатДиалога == 0) return form.Статус(kCancelled);
        source = ПараметрДиалога;
    }

    Run run{form, all, source};
    if (all) {
        // The base comes from the current tab's caption, so a caption with 3 gives base 2000.
        // Every definition row of the section is copied in order until one returns false.
        run.base = copyNumber(caption) * 1000 - 1000;
        for (int r = 0; r < ОписаниеПолей.ЧислоСтрок(); ++r) {
            if (at(ОписаниеПолей.Раздел, r) != tag) continue;
            form.УбратьКомбо();
            if (!run.row(r)) break;
        }
    } else {
        // The row and base come from the focused id; id 2015 gives row 15 and base 2000. The field
        // is copied only when its row belongs to the selected tab's section.
        const int r = id % 1000;
        run.base = id / 1000 * 1000;
        if (at(ОписаниеПолей.Раздел, r) == tag) {
            form.УбратьКомбо();
            run.row(r);
        }
    }
    form.УбратьКомбо();
}
