/*
 * Finds every filled compound value of one kind across the plan, so that one can be copied into
 * the focused compound field or compound table row. КопироватьИзДокумента works out the target and
 * its kind from the window's definitions and asks before replacing a filled target. It then runs
 * collect over the main window and, when called from the sub-record editor, over that editor too,
 * appending to the shared list ДокументыПлана that the picker reads. Field ids carry the copy in
 * their thousands: id = (copy − 1) · 1000 + definition row. The XML and text fields set with
 * задатьПаруПолей stay in the window from the question until the editor is opened.
 */
#include "content/CopyFromDocument.h"

#include "core/DialogState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/CompoundValueWindow.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "windows/frmInsertXml.h"

#include <QWidget>
#include <functional>

QList<ДокументПлана> ДокументыПлана;
QList<ПолеДокумента> ПоляДокументов;

int UBoundДокументовПлана() {
    return int(ДокументыПлана.size()) - 1;
}

QString ВидДляСравнения(const QString& kind) {
    static const QStringList documents = {QStringLiteral("Input_Data/Documents/Document"),
                                          QStringLiteral("DocumentD"), QStringLiteral("DocumentAct"),
                                          QStringLiteral("DocumentP"), QStringLiteral("DocumentSimple")};
    // Any other kind is compared as it stands, so two kinds outside the document family match only
    // when their keys are equal.
    return documents.contains(kind) ? QStringLiteral("Document") : kind;
}

namespace {

// A reference cell names its keys separated by blanks; a key is matched whole,
// so "ИДок" does not find the cell of "ИДокНаим".
bool listsKey(const QString& cell, const QString& key) {
    return cell.split(u' ', Qt::SkipEmptyParts).contains(key);
}

// Shared by НайтиРаздел and НайтиРазделМульти: the three callbacks read the column references, the
// field types and the field references of whichever definitions the caller has, so one search
// serves the global tables and a window alike. The search runs from index 0 and the first match
// wins.
int companion(const QString& key, bool inColumns, int columns, const std::function<QString(int)>& columnRef,
              int rows, const std::function<QString(int)>& type, const std::function<QString(int)>& ref) {
    if (key.isEmpty()) return -1;
    if (inColumns) {
        for (int c = 0; c < columns; ++c)
            if (listsKey(columnRef(c), key)) return c;
        return -1;
    }
    for (int r = 0; r < rows; ++r)
        if (type(r) == QStringLiteral("Текст") && listsKey(ref(r), key)) return r;
    return -1;
}

QString cleaned(QString text, bool dashToEmpty = true) {
    return ОчиститьЗначение(text, dashToEmpty);
}

QString cellText(const FlexGrid* grid, int row, int col) {
    // A missing grid or an index outside it gives an empty text, so an XML column beyond the grid
    // reads as an unfilled cell.
    if (!grid || row < 0 || col < 0 || row >= grid->Rows() || col >= grid->Cols()) return QString();
    return grid->TextMatrix(row, col);
}

// True only for a whole number equal to n after trimming: " 20 " matches 20, while "20a" or an
// empty cell does not.
bool isNumber(const QString& cell, int n) {
    bool ok = false;
    const int v = cell.trimmed().toInt(&ok);
    return ok && v == n;
}

void notFound(const ОкноСоставныхЗначений& window, const QString& first) {
    QString text = first;
    // The hint about other tabs is added only in the main window, and only when the section on
    // screen has several copies.
    if (window.главное() && window.разделНаЭкранеМножественный())
        text +=
            QStringLiteral("\nЕсли Вы хотите скопировать сведения, содержащиеся на другой вкладке данного "
                           "раздела, нажмите кнопку \"Копировать из другой вкладки...\".");
    dlg::message(text, dlg::Buttons::Ok, dlg::Icon::Information);
}

// Collects the filled values of the kind that a window holds. targetRow and
// targetCopy name the target when it lives in this window (else -1).
void collect(const ОкноСоставныхЗначений& w, const QString& kind, int targetRow, int targetCopy,
             int targetGridRow) {
    const bool editor = !w.главное();
    for (int h = 0; h < w.числоСтрок(); ++h) {
        const QString key = w.ключПоля(h);
        int x = -1;
        bool tableMode = false;
        // A compound table counts when one of its own columns uses editor 20 with a reference of
        // this kind; its columns are walked from its first column while they still belong to this
        // table's key. x is then the XML column that lists that column's key.
        if (isNumber(w.составнаяТаблица(h), 1) && w.типПоля(h) == QStringLiteral("Таблица")) {
            const int first = w.перваяГрафа(key);
            for (int c = first; c >= 0 && c < w.числоГраф() && w.таблицаГрафы(c) == key; ++c)
                if (isNumber(w.редактор(c), 20) && ВидДляСравнения(w.справочникГрафы(c)) == kind) {
                    tableMode = true;
                    x = НайтиРазделМульти(w.графа(c), true, w);
                    break;
                }
        }
        // A compound field counts only when it is not already taken as a table and its own
        // reference has this kind.
        const bool fieldMode = !tableMode && w.типПоля(h) == QStringLiteral("Исправить") &&
                               ВидДляСравнения(w.справочник(h)) == kind;
        if (!tableMode && !fieldMode) continue;

        for (int p = 1; p <= w.числоВкладок(); ++p) {
            const QString tag = w.тегВкладки(p);
            if (tag != w.раздел(h)) continue;
            // The copy number comes from the digits of the tab caption and is at least 1; it fixes
            // the id block, e.g. copy 3 gives base 2000, so definition row 17 is field 2017.
            const int n = std::max(1, int(ЧислоИзЦифр(w.подписьВкладки(p))));
            // Every copy of the editor counts; the main window's only once added.
            if (!editor && !w.копияДобавлена(n, tag)) continue;
            const int base = (n - 1) * 1000;
            // One entry is filled per copy and reused for each grid row; each append stores a
            // copy, and the text, grid row and XML are set anew before it.
            ДокументПлана entry;
            entry.Строка = editor ? -h : h;
            entry.Экземпляр = editor ? -p : p;
            if (editor) {
                entry.Окно = w.заголовок();
                entry.Таблица = w.наименование(h);
            }
            // The target is left out so a value is never offered for copying onto itself: for a
            // table only its one grid row is skipped, for a field the whole field.
            const bool target = h == targetRow && n == targetCopy;
            if (tableMode) {
                const FlexGrid* grid = w.таблица(base + h);
                if (!grid || x < 0 || ТаблицаПустая(grid, 0)) continue;
                const int first = w.перваяГрафа(key);
                const int xmlCol = w.номерГрафы(key, w.графа(x));
                // Grid column v maps to definition column first + v − 1. Only compound columns of
                // this kind give text, and a row is offered only when that text and its XML cell
                // are both filled.
                for (int j = 1; j < grid->Rows(); ++j) {
                    if (target && j == targetGridRow) continue;
                    QStringList texts;
                    for (int v = 1; v < grid->Cols(); ++v) {
                        const int c = first + v - 1;
                        if (!isNumber(w.редактор(c), 20) || ВидДляСравнения(w.справочникГрафы(c)) != kind)
                            continue;
                        const QString t = cleaned(grid->TextMatrix(j, v));
                        if (!t.isEmpty()) texts << t;
                    }
                    const QString xml = cellText(grid, j, xmlCol);
                    if (texts.isEmpty() || cleaned(xml).isEmpty()) continue;
                    entry.Текст = texts.join(QStringLiteral(", "));
                    entry.СтрокаТаблицы = j;
                    // The <ENTER> marks are stripped from the stored fragment.
                    entry.XML = QString(xml).remove(QStringLiteral("<ENTER>"));
                    ДокументыПлана.append(entry);
                }
            } else {
                if (target) continue;
                // The readable text comes from the companion Текст field in the same copy block as
                // the XML field.
                const int t = НайтиРазделМульти(key, false, w);
                if (t < 0) continue;
                const QString xml = cleaned(w.значение(base + h));
                const QString text = cleaned(w.значение(base + t));
                if (xml.isEmpty() || text.isEmpty()) continue;
                entry.Текст = text;
                entry.СтрокаТаблицы = -1;
                entry.XML = xml;
                ДокументыПлана.append(entry);
            }
        }
    }
}

} // namespace

int НайтиРаздел(const QString& key, bool inColumns) {
    // Indices beyond the global lists read as empty, so lists of uneven length give no match
    // instead of an out-of-range access.
    auto at = [](const QStringList& l, int i) { return i >= 0 && i < l.size() ? l[i] : QString(); };
    return companion(
        key, inColumns, ОписаниеГраф.ЧислоСтрок(), [&](int c) { return at(ОписаниеГраф.Справочник, c); },
        ОписаниеПолей.ЧислоСтрок(), [&](int r) { return at(ОписаниеПолей.ТипПоля, r); },
        [&](int r) { return at(ОписаниеПолей.Справочник, r); });
}

int НайтиРазделМульти(const QString& key, bool inColumns, const ОкноСоставныхЗначений& editor) {
    return companion(
        key, inColumns, editor.числоГраф(), [&](int c) { return editor.справочникГрафы(c); },
        editor.числоСтрок(), [&](int r) { return editor.типПоля(r); },
        [&](int r) { return editor.справочник(r); });
}

void КопироватьИзДокумента(ОкноСоставныхЗначений& main, int fieldId, int gridRow,
                           ОкноСоставныхЗначений* editor) {
    ОкноСоставныхЗначений& w = editor ? *editor : main;
    // Each window's companions are looked up in its own definitions (for the
    // main window they are the field and column tables themselves).
    auto lookup = [&](const QString& key, bool inColumns) { return НайтиРазделМульти(key, inColumns, w); };
    // Both shared lists are emptied first, so a run that ends early leaves no entries from an
    // earlier run.
    ДокументыПлана.clear();
    ПоляДокументов.clear();
    QString kind;
    // The field pair is reset before any check, so a return before it is set again leaves no pair
    // behind.
    w.задатьПаруПолей(-1, -1);
    if (fieldId < 0) return;
    // fieldId splits into row and copy: 2017 gives row 17, base 2000 and copy 3.
    int r = fieldId % 1000;
    const int base = fieldId / 1000 * 1000;
    const int targetCopy = fieldId / 1000 + 1;

    if (gridRow == -1) {
        int xmlField = -1, textField = -1;
        // A compound field: its XML is this field, and its text is the companion Текст row of its
        // key in the same copy.
        if (w.типПоля(r) == QStringLiteral("Исправить") && !w.справочник(r).isEmpty()) {
            kind = w.справочник(r);
            const int t = lookup(w.ключПоля(r), false);
            if (t >= 0) {
                xmlField = fieldId;
                textField = base + t;
            }
        } else if (w.типПоля(r) == QStringLiteral("Текст") && !w.справочник(r).isEmpty()) {
            const QString ref = w.справочник(r);
            for (int k = 0; k < w.числоСтрок(); ++k)
                if (w.ключПоля(k) == ref) {
                    textField = fieldId;
                    xmlField = base + k;
                    r = k;
                    kind = w.справочник(k);
                    break;
                }
        }
        if (xmlField < 0 || textField < 0)
            return notFound(w, QStringLiteral("Поле не содержит сведений электронного документа!"));
        // The question is asked only when both halves are filled; any answer but Ok leaves the
        // target as it was.
        if (!cleaned(w.значение(textField)).isEmpty() && !cleaned(w.значение(xmlField)).isEmpty() &&
            dlg::message(QStringLiteral("Поле уже заполнено! Заменять сведения?"), dlg::Buttons::OkCancel,
                         dlg::Icon::Question) != dlg::Answer::Ok)
            return;
        w.задатьПаруПолей(xmlField, textField);
    } else {
        QList<int> compoundColumns;
        int x = -1;
        const QString key = w.ключПоля(r);
        // The grid column numbers of all compound columns are gathered for the filled check, while
        // the kind and the XML column come from the last of them.
        if (w.типПоля(r) == QStringLiteral("Таблица") && isNumber(w.составнаяТаблица(r), 1)) {
            int last = -1;
            const int first = w.перваяГрафа(key);
            for (int c = first; c >= 0 && c < w.числоГраф() && w.таблицаГрафы(c) == key; ++c)
                if (isNumber(w.редактор(c), 20) && !w.справочникГрафы(c).isEmpty()) {
                    compoundColumns << w.номерГрафы(key, w.графа(c));
                    kind = w.справочникГрафы(c);
                    last = c;
                }
            // Without a compound column or its XML column, x stays -1 and the table is reported as
            // holding no document.
            if (last >= 0) x = lookup(w.графа(last), true);
        }
        const FlexGrid* grid = w.таблица(fieldId);
        if (compoundColumns.isEmpty() || x < 0 || !grid)
            return notFound(w, QStringLiteral("В таблице не содержится сведений электронного документа!"));
        bool filled = false;
        // The row counts as filled when any compound column holds text.
        for (int col : compoundColumns)
            filled = filled || !cleaned(cellText(grid, gridRow, col), false).isEmpty();
        const QString xml = cellText(grid, gridRow, w.номерГрафы(key, w.графа(x)));
        if (filled && !cleaned(xml, false).isEmpty() &&
            dlg::message(QStringLiteral("Заменять сведения электронного документа в данной строке?"),
                         dlg::Buttons::OkCancel, dlg::Icon::Question) != dlg::Answer::Ok)
            return;
    }

    // Only a target that found a kind goes on to the search.
    if (kind.isEmpty()) return;
    kind = ВидДляСравнения(kind);

    // From the editor the target lives in the editor, so the main window is scanned without a
    // target and the editor with it; entries of the main window come first in the list.
    collect(main, kind, editor ? -1 : r, editor ? -1 : targetCopy, gridRow);
    if (editor) collect(*editor, kind, r, targetCopy, gridRow);

    // Nothing of this kind was found anywhere, so the picker is not shown.
    if (UBoundДокументовПлана() == -1) {
        dlg::message(QStringLiteral("Не найдены документы, подходящие для копирования!"), dlg::Buttons::Ok,
                     dlg::Icon::Information);
        return;
    }
    // РезультатДиалога is zeroed first so that a picker closed without a choice reads as
    // cancelled; ПараметрДиалога must then be an index of ДокументыПлана.
    РезультатДиалога = 0;
    ВыбратьДокументИзСписка(main);
    if (РезультатДиалога == 0) return;
    if (ПараметрДиалога < 0 || ПараметрДиалога > UBoundДокументовПлана()) return;
    // The target's editor opens on the chosen entry, and the pair is reset afterwards so that
    // later commands start without a target.
    w.редактироватьКопию();
    w.задатьПаруПолей(-1, -1);
}
