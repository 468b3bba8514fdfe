#pragma once
// Small helpers shared by the field-editing files of the main window.
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace поля {

inline QString at(const QStringList& column, int row) {
    return row >= 0 && row < column.size() ? column[row] : QString();
}
inline QString ключ(int id) {
    return id < 0 ? QString() : at(ОписаниеПолей.Закладка, id % 1000);
}
inline QString тип(int id) {
    return id < 0 ? QString() : at(ОписаниеПолей.ТипПоля, id % 1000);
}
// The copy a field id belongs to, from 1.
inline int копия(int id) {
    return id < 0 ? 1 : id / 1000 + 1;
}
// The field id of a key in a copy; -1 when the key is not defined.
inline int полеКопии(const QString& key, int copy = 1) {
    const int row = НомерЗакладки(key);
    return row < 0 ? -1 : (copy - 1) * 1000 + row;
}

// The control of the window that has the focus, by the name it carries: the
// inner parts of compound widgets (a combo's edit, a date picker's line, a
// text box's viewport) stand for the widget they belong to.
inline QWidget* активныйЭлемент(const QWidget* window) {
    QWidget* w = window->focusWidget();
    while (w && w != window) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) return w;
        w = w->parentWidget();
    }
    return nullptr;
}

inline bool редакторЯчейки(const QWidget* w) {
    if (!w) return false;
    const QString n = w->objectName();
    return n == QLatin1String("CmU2") || n == QLatin1String("ICm1") || n == QLatin1String("txtEdit") ||
           n == QLatin1String("CmT");
}

// A character typed on a table whose current cell (row `currentRow`) is not
// being edited starts the cell's editing with that character: `enterCell`
// places and focuses the cell's editor, which then takes the character as if
// it had been typed there, over the cell's text that the entry selects. A
// character the editor took becomes 0.
template <class EnterCell>
void начатьПравкуСимволом(const QWidget* window, int currentRow, int& keyAscii, EnterCell enterCell) {
    if (currentRow < 1 || keyAscii < 32 || keyAscii == 127) return;
    enterCell();
    QWidget* editor = window->focusWidget();
    if (!editor || editor->isHidden() || !редакторЯчейки(активныйЭлемент(window))) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(char16_t(keyAscii))));
    QCoreApplication::sendEvent(editor, &press);
    keyAscii = 0;
}

// The field types whose input control is a text box.
inline bool текстовыйТип(const QString& t) {
    return t == QStringLiteral("Текст") || t == QStringLiteral("ТекстДата") || t == QStringLiteral("Обзор") ||
           t == QStringLiteral("Шрифт") || t == QStringLiteral("Цвет") || t == QStringLiteral("Исправить") ||
           t == QStringLiteral("ИсправитьОКАТО") || t == QStringLiteral("ТекстН");
}

// Raises ИдетЗагрузка for one scope and gives it back the value it had.
class ПодъемЗагрузки {
  public:
    ПодъемЗагрузки() : prev_(ИдетЗагрузка) { ИдетЗагрузка = true; }
    ~ПодъемЗагрузки() { ИдетЗагрузка = prev_; }
    ПодъемЗагрузки(const ПодъемЗагрузки&) = delete;
    ПодъемЗагрузки& operator=(const ПодъемЗагрузки&) = delete;

  private:
    bool prev_;
};

} // namespace поля
