#pragma once
// What every step of the computed-field pass shares: its three flags and the
// reading and writing of fields by key and section copy. Reads never fail (a
// key the active definitions lack reads as ""); writes reach only derived
// fields ("Расчет" rows and hidden "ТекстН" controls), so the pass can never
// overwrite what the user typed, and never mark the document modified.
#include <QList>
#include <QString>
#include <QStringList>
#include <string_view>

class Form1;
class FlexGrid;

struct КонтекстРасчета {
    Form1& form;
    bool толькоКИ = false;
    bool дляXML = false;
    int версияXML = 0;
    int V = 0; // ВерсияДокумента when the pass started

    КонтекстРасчета(Form1& f, bool onlyEngineer, bool forXml, int xmlVersion);

    // The field id of a key in a copy; -1 when the active definitions lack it.
    static int id(const QString& key, int copy = 1);
    // The value as the control gives it.
    QString сырое(const QString& key, int copy = 1) const;
    // The value cleaned, a lone "-" read as empty.
    QString значение(const QString& key, int copy = 1) const;
    bool отмечено(const QString& key, int copy = 1) const;
    // Writes a derived field; a visible input or an absent key is left alone.
    void записать(const QString& key, int copy, const QString& value);
    // The grid of a table field; nullptr when there is none.
    FlexGrid* таблица(const QString& key, int copy = 1) const;
    // The added copies (1..300) of a section, or of the section a field belongs to.
    static QList<int> копии(const QString& sectionKey);
    static QList<int> копииПоля(const QString& fieldKey);
    // The copies of a section in the order of the main tab strip's tabs.
    QList<int> копииПоВкладкам(const QString& sectionKey) const;
};

// Joins the non-empty parts with the separator.
QString Соединить(const QStringList& parts, const QString& separator);
// Appends a non-empty part, after the separator when the text is not empty.
void Присоединить(QString& text, const QString& part, const QString& separator);
// A key or text of the program's constant tables.
inline QString Текст(std::u16string_view v) {
    return QString::fromUtf16(v.data(), qsizetype(v.size()));
}
// Cleans a text as field values are cleaned, a lone "-" read as empty.
QString Очищенное(QString text);
// "" and "-" both stand for no value.
inline bool ЕстьЗначение(const QString& text) {
    return !text.isEmpty() && text != QStringLiteral("-");
}
// The text of a list cell after its "NN - " code; "" for a shorter text.
QString БезКода(const QString& text);
