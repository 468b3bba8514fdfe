#pragma once
// The windows that field editing opens: the address window, the sub-record
// editor (also the program settings, which is that editor in settings mode),
// the registry exchange and the picture chooser of the drawing sections. Each
// opener shows its window; a test may put its own opener in its place and act
// as the window would.
#include <QString>
#include <functional>

class Form1;

// What the address window is given and gives back.
struct ВызовОкнаАдреса {
    QString исходный;      // the stored value (address XML or the older stored form)
    int режим = 1;         // 0 from a side button, 1 the editing command, 2 a zone address, 4 a locality
    int полеЗначения = -1; // fields the window itself writes in mode 0; -1 none
    int полеТекста = -1;
    bool преф = false;     // "МПАдресПреф"
    bool неБезПреф = true; // not "МПАдресБезПреф"
    bool вариант2 = false;
    QString isOwner; // the caller's caption
    // Given back when the user confirmed.
    QString новоеЗначение;
    QString новыйТекст;
    // The window wrote both fields itself (mode 0 confirmed from the main window).
    bool записаноОкном = false;
};

// What the address window reads of the main window and writes into it.
struct СвязьОкнаАдреса {
    // The text of a settings field of the first copy ("ПутьККладр", "МПАдресПреф",
    // "МПАдресБезПреф"; a check box gives "1" or "0"), "" without the field.
    std::function<QString(const QString& key)> настройка;
    std::function<QString()> заголовок; // the main window's caption
    // Writes a field of the main window (mode 0 confirmed from the main window).
    std::function<void(int id, const QString& value)> записатьПоле;
};
СвязьОкнаАдреса связьОкнаАдреса(Form1& form);

// What a new sub-record editor is given (settings mode: rejim -1).
struct ВызовПодзаписи {
    QString sRVers;   // the kind key ("Настройки" for the settings)
    QString formname; // the base of the window caption
    int qMain = -1;   // the XML field, or for a table row the table's definition row
    int kMain = -1;   // the text field, or the grid's field id
    int rowMain = -1; // the grid row; -1 for a field
    int rejim = 0;
    QString filtrDoc;
    QString isOwner;
    bool itsCopy = false;
    int индексКопии = -1; // with itsCopy: the chosen entry of ДокументыПлана
    bool setFocusOnLogin = false;
};

struct ОкнаПолей {
    // Modal; true when the user confirmed (the window leaves РезультатДиалога -1).
    std::function<bool(Form1&, ВызовОкнаАдреса&)> адрес;
    // Modal; true when the editor saved (it has written the value back itself).
    // Empty: the sub-record editor (subrecord/SubrecordCommands.h).
    std::function<bool(Form1&, ВызовПодзаписи&)> подзапись;
    // The exchange window by mode: 1 refresh, 2 details, 3 send.
    std::function<void(Form1&, int mode)> обмен;
    // The picture or PDF of a field; kind "pdf", "jpg" or "" for the picture formats
    // (empty: the drawing's own chooser).
    std::function<void(Form1&, int id, const QString& kind)> картинка;
};

// The openers a test has put in place; an empty member opens the window itself.
ОкнаПолей& окнаПолей();

bool показатьОкноАдреса(Form1& form, ВызовОкнаАдреса& call);
bool показатьПодзапись(Form1& form, ВызовПодзаписи& call);
void выполнитьОбмен(Form1& form, int mode);
void выбратьКартинкуПоля(Form1& form, int id, const QString& kind);

// Runs the work of an event handler or command: an unexpected failure is
// reported ("Произошла непредвиденная ошибка. ") and the window goes on.
void выполнитьЗащищенно(const std::function<void()>& work);
