#pragma once
// What the main window's exchange commands need of the exchange window: its public
// variables, activation, toolbar keys and the selected package. The window itself
// implements this; the commands reach the one instance through ОкноОбмена().
#include <QString>
#include <array>
#include <functional>
#include <pugixml.hpp>

class QWidget;

class ОкноОбменаИнтерфейс {
  public:
    virtual ~ОкноОбменаИнтерфейс() = default;

    // Full path of the document file to select at the next activation ("" = none).
    QString find;
    // Path of the package to select, optionally followed by "|" and the package's id.
    QString findZip;
    // Whether the roots "file" and "send" are expanded, in that order.
    std::array<bool, 2> msWQ{false, false};

    // Rebuilds the trees from the log when find is set, selects the document and its
    // package, clears find and findZip; otherwise applies msWQ.
    virtual void Form_Activate() = 0;
    // The exchange toolbar's dispatcher by button key ("keySend", "keyRefresh", ...).
    virtual void Toolbar1_ButtonClick(const QString& key) = 0;
    // The selected node of the package tree trFiles: its text and its tag (the package's
    // full path); both empty when nothing is selected.
    virtual QString ВыбранныйПакетТекст() const = 0;
    virtual QString ВыбранныйПакетПуть() const = 0;
    // Adds the received documents of a package under the package's entry.
    virtual void ПоказатьДокументы(const QString& key, pugi::xml_node zip) = 0;
    // The window as a widget (shown modeless through dlg::show, focused).
    virtual QWidget* Окно() = 0;
};

// The loaded exchange window, or nullptr when it is not loaded.
ОкноОбменаИнтерфейс* ЗагруженноеОкноОбмена();
// The exchange window, loaded (created) when it was not; nullptr when no maker is set.
ОкноОбменаИнтерфейс* ОкноОбмена();
// The window's maker: the exchange window registers it, tests put a fake in its place.
// The maker's window reports its end through ОкноОбменаЗакрыто.
void УстановитьСоздателяОкнаОбмена(std::function<ОкноОбменаИнтерфейс*()> maker);
void ОкноОбменаЗакрыто(ОкноОбменаИнтерфейс* window);
