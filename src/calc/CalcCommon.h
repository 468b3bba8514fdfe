#pragma once
// What the branches of the calculate command share: the focused field, the
// refusal, the two overwrite questions, the append-row rule and the marking
// of the document as modified.
#include <QString>

class Form1;
class FlexGrid;

// The field the command works on.
struct ПолеКоманды {
    Form1& form;
    int id = -1;                                  // НомерЭлемента of the focused field
    QString key;                                  // its field key
    int base() const { return id / 1000 * 1000; } // (copy − 1) × 1000
    int copy() const { return id / 1000 + 1; }
    // The id of a key in the focused field's copy, or in copy 1; -1 when the key is not defined.
    int вКопии(const QString& otherKey) const;
    static int первой(const QString& otherKey);
};

// "К сожалению, расчет для данного реквизита не предусмотрен."
void ОтказатьВРасчете();
// Asks before a filled field is overwritten; OK empties it (true), Cancel gives false.
bool ОчиститьЗаполненноеПоле(Form1& form, int id);
// Asks before new rows go into a table that is not empty: Yes clears it, No keeps
// its rows (both true), Cancel gives false. firstSentence replaces "Таблица "…" не пуста.".
bool СпроситьПроТаблицу(Form1& form, int id, const QString& firstSentence = QString());
// The row a new value goes into: the last row when it is empty, else a new one at the end.
int СтрокаДляДобавления(FlexGrid& grid);
// Marks the document modified and shows it in the caption.
void ОтметитьИзменение(Form1& form);
// The grid of a field id; nullptr when there is none.
FlexGrid* ТаблицаПоля(const Form1& form, int id);
// A value cleaned with "-" kept.
QString БезЛишнихПробелов(QString text);
