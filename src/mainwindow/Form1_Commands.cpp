// The commands and the life of the main window: the toolbar and its menus,
// the hot keys, the version menu, loading, activation, resizing and closing,
// and the new document with its remembered values and default table rows.
#include "calc/Calculate.h"
#include "core/Files.h"
#include "core/Placement.h"
#include "drawing/RasterCommands.h"
#include "drawing/SectionPictures.h"
#include "exchange/ExchangeCommands.h"
#include "import/coordinates/CoordinateImport.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/MapInfoImport.h"
#include "import/extracts/ImportCommands.h"
#include "mainwindow/DeferredSections.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ToolbarFileBox.h"
#include "mainwindow/ToolbarIcons.h"
#include "print/PrintCommands.h"
#include "windows/frmDoYouKnow.h"
#include "windows/frmTPmail.h"

#include "content/CopyFrom.h"
#include "content/Engineers.h"
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/Globals.h"
#include "core/GridHelpers.h"
#include "core/PlanName.h"
#include "core/StyleLists.h"
#include "core/Text.h"
#include "core/Unavailable.h"
#include "core/UserPaths.h"
#include "definitions/AddressTypes.h"
#include "definitions/Definitions.h"
#include "drawing/frmView.h"
#include "mainwindow/Copies.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/FirstPaint.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"
#include "platform/ToolBarEx.h"
#include "platform/Twips.h"
#include "schema/SchemaCommands.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>

namespace {

// Names of the two groups of the settings store this file uses: "Settings" holds the start options
// (ShowOnStart, МПВерсияXML) and the remembered field values a new document takes, and "User"
// holds the recent files and the pressed state of the two panel buttons.
const QString Settings = QStringLiteral("Settings");
const QString User = QStringLiteral("User");

// ---- the toolbar as designed ----

struct КнопкаПанели {
    // Also the key that ButtonClick passes to Toolbar1_ButtonClick and that Buttons looks a button
    // up by, so it must match the strings the routers compare against.
    const char16_t* key; // empty for a separator
    ToolBarButton::Style style;
    const char16_t* toolTip;
    bool visible;
    // Read only for Check buttons. keyPod starts pressed and keyPortal does not, but Form_Load
    // overwrites both from the settings store.
    int value; // check buttons: 1 pressed
    // Index into the icon list that картинкиПанели returns: createToolbar reads
    // pictures[size_t(picture)], so every value must lie inside that list. Separators carry
    // Picture::New only to fill the field.
    Picture picture;
};

using S = ToolBarButton::Style;
// Buttons in toolbar order: createToolbar adds them in this sequence, so a row's place in the
// table is its place on the bar. Every button hidden here (keyChange, keyEDS1, keyMail,
// keyCopyFrom, keyCopyXML, keyRed, keyPortal) is shown again by Form_Load.
const КнопкаПанели КнопкиПанели[] = {
    {u"New", S::Default, u"Создать (Ctrl+N)", true, 0, Picture::New},
    {u"Open", S::DropDown, u"Открыть... (Ctrl+O)", true, 0, Picture::Open},
    {u"Save", S::DropDown, u"Сохранить (Ctrl+S)", true, 0, Picture::Save},
    {u"", S::Separator, u"", true, 0, Picture::New},
    {u"keyChange", S::Default, u"Изменить версию XML-схемы", false, 0, Picture::Version},
    {u"keyV", S::Default, u"Выгрузить в XML...", true, 0, Picture::Xml},
    {u"keyEDS1", S::DropDown, u"Подписать все", false, 0, Picture::Sign},
    {u"keyZip", S::Default, u"Создать ZIP-архив...", true, 0, Picture::Zip},
    {u"keyMail", S::Default, u"Открыть окно обмена информацией с Росреестром", false, 0, Picture::Exchange},
    {u"", S::Separator, u"", true, 0, Picture::New},
    {u"Print", S::DropDown, u"Печать текущего раздела (Ctrl+P)", true, 0, Picture::Print},
    {u"keyView", S::Default, u"Просмотр графики (F5)", true, 0, Picture::View},
    {u"", S::Separator, u"", true, 0, Picture::New},
    {u"Copy", S::Default, u"Копировать (Ctrl+C)", true, 0, Picture::Copy},
    {u"Paste", S::Default, u"Вставить (Ctrl+V)", true, 0, Picture::Paste},
    {u"Undo", S::Default, u"Отменить (Ctrl+Z)", true, 0, Picture::Undo},
    {u"", S::Separator, u"", true, 0, Picture::New},
    {u"RAdd", S::Default, u"Добавить раздел", true, 0, Picture::SectionAdd},
    {u"RDel", S::Default, u"Удалить раздел", true, 0, Picture::SectionDel},
    {u"", S::Separator, u"", true, 0, Picture::New},
    {u"RowAdd", S::Default, u"Вставить строку", true, 0, Picture::RowAdd},
    {u"RowDel", S::Default, u"Удалить строку", true, 0, Picture::RowDel},
    {u"", S::Separator, u"", true, 0, Picture::New},
    {u"Calculate", S::Default, u"Рассчитать / заполнить (F9)", true, 0, Picture::Calculate},
    {u"keyCopyFrom", S::Default, u"Копировать из другой вкладки...", false, 0, Picture::CopyFrom},
    {u"keyCopyXML", S::Default, u"Копировать из...", false, 0, Picture::CopyXml},
    {u"keySim", S::Default, u"Вставить символ", true, 0, Picture::Symbol},
    {u"keyRed", S::Default, u"Редактировать", false, 0, Picture::Edit},
    {u"", S::Separator, u"", true, 0, Picture::New},
    {u"keyParameters", S::Default, u"Настройки", true, 0, Picture::Parameters},
    {u"keySendMail", S::Default, u"Письмо в техническую поддержку", true, 0, Picture::Mail},
    {u"keyUpdate", S::Default, u"Обновить программу", true, 0, Picture::Update},
    {u"Help", S::Default, u"Руководство пользователя (F1)", true, 0, Picture::Help},
    {u"keyPod", S::Check, u"Вкл/выкл. панель информации", true, 1, Picture::HintPanel},
    {u"keyPortal", S::Check, u"Вкл/выкл. панель обмена информацией с Росреестром", false, 0,
     Picture::ExchangePanel},
};

// One item of a drop-down menu. button is the key of the toolbar button that the item joins;
// createToolbar skips an item whose button Buttons does not find.
struct ПунктМеню {
    const char16_t* button;
    const char16_t* key; // empty: a separator without a key
    const char16_t* text;
    // Only the starting state. Form_Load shows several hidden items (keyEDSReq, all_InXML, keyVTP,
    // keyVAct, keyPGGG, keyEDSAct, keyEDSZipAct, keyZipTP, keyZipAct) and hides the keyV items
    // from the seventh on.
    bool visible;
};

// In menu order, button by button.
const ПунктМеню ПунктыМеню[] = {
    {u"Open", u"Open", u"Открыть...", true},
    {u"Open", u"OpenEdit", u"Открыть редактор XML...", true},
    {u"Open", u"keyXCD", u"Открыть XSD-схему", true},
    {u"Open", u"sepImp", u"-", true},
    {u"Open", u"ImpToch", u"Импорт координат...", true},
    {u"Open", u"ImpXML", u"Импорт сведений из XML-файла...", true},
    {u"Open", u"ImpPom", u"Импорт помещений...", false},
    {u"Open", u"ImpPic", u"Вставить растр...", false},
    {u"Open", u"ImpMI", u"Импорт координат из MapInfo", true},
    {u"Open", u"ImpPicMI", u"Импорт изображения из MapInfo", true},
    {u"Open", u"SepMI", u"-", true},
    {u"Open", u"InsPic", u"Вставить растр из файла...", true},
    {u"Open", u"VstPic", u"Вставить растр из раздела...", true},
    {u"Open", u"VstMP", u"Вставить растр из плана (проекта, карты)... ", true},

    {u"Save", u"Save", u"Сохранить", true},
    {u"Save", u"SaveAs", u"Сохранить как...", true},
    {u"Save", u"", u"-", true},
    {u"Save", u"keyExp", u"Экспортировать...", true},
    {u"Save", u"all_InXML", u"Выгрузить в XML...", false},
    {u"Save", u"zav_InXML", u"Выгрузить заявление в XML...", false},
    {u"Save", u"", u"-", true},
    {u"Save", u"keyEDS", u"Подписать файл...", true},
    {u"Save", u"keyREDS", u"Проверить ЭЦП...", true},
    {u"Save", u"keyZip", u"Создать ZIP-архив...", true},

    {u"keyV", u"keyVTP", u"Выгрузить в XML техплан...", false},
    {u"keyV", u"keyRazdConstr", u"-", false},
    {u"keyV", u"keyVTPConstr", u"Выгрузить в XML сооружение...", false},
    {u"keyV", u"keyVTPUsl", u"Выгрузить в XML условные части...", false},
    {u"keyV", u"keyRazdConstr2", u"-", false},
    {u"keyV", u"keyVAct", u"Выгрузить в XML акт обследования...", false},
    {u"keyV", u"keyMapPlanAll", u"Выгрузить в XML все...", true},
    {u"keyV", u"", u"-", true},
    {u"keyV", u"keyMapPlan", u"Выгрузить в XML карту (план)...", true},
    {u"keyV", u"keyZoneToGKN", u"Выгрузить в XML границы...", true},

    {u"keyEDS1", u"keyEDSMP", u"Подписать межевой план (XML)", true},
    {u"keyEDS1", u"keyEDSReq", u"Подписать заявление (XML)", false},
    {u"keyEDS1", u"keyEDSApp", u"Подписать приложенные файлы", true},
    {u"keyEDS1", u"keyRWWW", u"-", true},
    {u"keyEDS1", u"keyEDSAct", u"Подписать акт обследования (XML)...", false},
    {u"keyEDS1", u"keyEDSZipAct", u"Подписать приложенные файлы акта обследования...", false},
    {u"keyEDS1", u"keyPGGG", u"-", false},
    {u"keyEDS1", u"keyEDSAll", u"Подписать все", true},
    {u"keyEDS1", u"keyQEQ", u"-", true},
    {u"keyEDS1", u"keyEDSF", u"Подписать файл...", true},

    {u"keyZip", u"keyZipTP", u"Создать ZIP-архив техплана...", false},
    {u"keyZip", u"keyZipAct", u"Создать ZIP-архив акта обследования...", false},

    {u"Print", u"PrintOne", u"Печать текущего раздела в Word", true},
    {u"Print", u"Print", u"Печать в Word...", true},
    {u"Print", u"wStick", u"Соединить документы Word", true},
    {u"Print", u"", u"-", true},
    {u"Print", u"PrintOneEx", u"Печать текущего раздела в Excel", true},
    {u"Print", u"sepExc", u"-", true},
    {u"Print", u"PrintOneOO", u"Печать текущего раздела в Writer", true},
    {u"Print", u"PrintOO", u"Печать в Writer...", true},
    {u"Print", u"wStickOO", u"Соединить документы Writer", true},
    {u"Print", u"", u"-", true},
    {u"Print", u"keyOpenTmp", u"Открыть шаблон", true},
    {u"Print", u"keyPDF", u"Преобразовать в формат pdf...", true},
};

// Turns a table's UTF-16 literal into a QString. An empty literal gives an empty string, which is
// how separators and keyless items compare.
QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

// ---- commands this program does not carry out ----

struct КомандаНедоступная {
    const char16_t* key;
    // Passed to КомандаНедоступна, which builds the full notice from it.
    const char16_t* what; // how the status line and the message name the command
};

// Buttons whose commands this program does not carry out: they say so and change nothing.
const КомандаНедоступная КнопкиНедоступные[] = {
    {u"keyV", u"Выгрузка в XML"},
    {u"keyEDS1", u"Подписание электронной подписью"},
    {u"keyZip", u"Создание ZIP-архива"},
    {u"keyUpdate", u"Обновление программы"},
};

// Menu items whose commands this program does not carry out; the separators
// and the hidden items without a command ("ImpPom", "ImpPic", "zav_InXML",
// "keyVTPConstr", "keyVTPUsl", "keyMapPlanAll", "keyMapPlan", "keyZoneToGKN")
// are not here and do nothing.
const КомандаНедоступная ПунктыНедоступные[] = {
    {u"keyExp", u"Экспорт документа"},
    {u"all_InXML", u"Выгрузка технического плана в XML"},
    {u"keyVTP", u"Выгрузка технического плана в XML"},
    {u"keyVAct", u"Выгрузка акта обследования в XML"},
    {u"keyEDS", u"Подписание файла"},
    {u"keyEDSF", u"Подписание файла"},
    {u"keyEDSMP", u"Подписание технического плана"},
    {u"keyEDSReq", u"Подписание заявления"},
    {u"keyEDSApp", u"Подписание приложенных файлов"},
    {u"keyEDSAct", u"Подписание акта обследования"},
    {u"keyEDSZipAct", u"Подписание приложенных файлов акта обследования"},
    {u"keyEDSAll", u"Подписание всех файлов"},
    {u"keyREDS", u"Проверка электронной подписи"},
    {u"keyZip", u"Создание ZIP-архива технического плана"},
    {u"keyZipTP", u"Создание ZIP-архива технического плана"},
    {u"keyZipAct", u"Создание ZIP-архива акта обследования"},
    {u"keyOpenTmp", u"Открытие шаблона печати"},
    {u"keyPDF", u"Преобразование в формат PDF"},
};

// A linear search by key that returns the table's wording, or nullptr when the key is not listed.
// The routers try it as their last branch, so a key that an earlier branch handles never reaches
// it.
template <size_t N> const char16_t* найтиКоманду(const КомандаНедоступная (&table)[N], const QString& key) {
    for (const КомандаНедоступная& c : table)
        if (key == s(c.key)) return c.what;
    return nullptr;
}

// A command handler is the boundary where an unexpected failure is reported
// and the window goes on.
template <class F> void command(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        dlg::unexpected(0, QString::fromUtf8(e.what()));
    }
}

// The sending status of the exchange panel, from the exchange log. Reading the
// log derives its key, which takes a noticeable moment: while the program
// starts, the status waits for the window's first paint.
constexpr const char* kStatusAfterPaint = "zvtExchangeStatusAfterPaint";

// The flag is a dynamic property on the form, so it reads false until it is first set.
bool статусОбменаЖдетПокраски(const Form1& form) {
    return form.property(kStatusAfterPaint).toBool();
}

// Lowers the flag before refreshing, so a refresh still waiting for the first paint finds it down
// and does nothing.
void обновитьСтатусОбмена(Form1& form) {
    form.setProperty(kStatusAfterPaint, false);
    ОбновитьСтатусОтправки(form);
}

// Arms at most one waiting refresh: a second call while one waits returns at once. When the paint
// comes, the callback refreshes only if no direct refresh lowered the flag in between and the
// panel is still shown.
void обновитьСтатусОбменаПослеПокраски(Form1& form) {
    if (статусОбменаЖдетПокраски(form)) return;
    form.setProperty(kStatusAfterPaint, true);
    послеПервойПокраски(form, &form, 0, [&form] {
        if (статусОбменаЖдетПокраски(form) && form.frmPortal && !form.frmPortal->isHidden())
            обновитьСтатусОбмена(form);
    });
}

// ---- helpers ----

// The widget that stands for the focused control: the focused widget itself
// or the field control or in-cell editor it belongs to (the edit part of a
// combo box, the cell editor of a grid).
QWidget* focusedControl(const Form1& f) {
    // Walks up from the focused widget towards the form. It stops at the first ancestor that
    // carries an "Index" property or is named txtEdit or CmU2. With none, it returns the focused
    // widget itself, which is null when no widget has the focus.
    QWidget* w = QApplication::focusWidget();
    for (QWidget* v = w; v && v != &f; v = v->parentWidget())
        if (v->property("Index").isValid() || v->objectName() == QLatin1String("txtEdit") ||
            v->objectName() == QLatin1String("CmU2"))
            return v;
    return w;
}

// The floating cell editors are known by object name only; every CmT and ICm1 entry shares its
// family's one name.
bool isInCellEditor(const QWidget* w) {
    if (!w) return false;
    const QString n = w->objectName();
    return n == QLatin1String("txtEdit") || n == QLatin1String("CmT") || n == QLatin1String("ICm1") ||
           n == QLatin1String("CmU2");
}

// A command from the toolbar or the keys leaves the keyboard focus with the
// control that had it, or with the table of a cell editor the command took
// away. A focused control that is hidden hands the focus on along the tab
// order to whatever follows it, the file-name box among others; the next key
// typed would go there and, after Enter, rename the plan. The file-name box
// takes the focus from a click or Tab only, never from a command.
class ФокусКоманды {
  public:
    // Remembers the focused widget. When the focus is inside a cell editor, it also remembers the
    // grid entered last, the place the focus can go back to if the command takes that editor away.
    explicit ФокусКоманды(Form1& f) : f_(f), had_(f.focusWidget()) {
        if (inCellEditor(had_)) table_ = f.таблицаПоля(f.АктивнаяТаблица);
    }
    // Runs after the command, even after one that failed, because command() catches inside this
    // object's lifetime. It acts in two cases only: the focus landed in the file-name box, or the
    // editor that had the focus was hidden while the focus went somewhere other than its table or
    // another cell editor.
    ~ФокусКоманды() {
        QWidget* now = f_.focusWidget();
        if (now == had_) return;
        const bool fileBox = f_.TextFile && now == f_.TextFile;
        // A command that moved the cursor to another cell put its editor or the table in focus.
        const bool editorGone = table_ && had_ && !had_->isVisible() &&
                                !(now && (now == table_ || table_->isAncestorOf(now) || inCellEditor(now)));
        if (!fileBox && !editorGone) return;
        // The control that had the focus comes first and the table second. The first one still
        // visible and enabled gets the focus.
        for (QWidget* w : {had_.data(), static_cast<QWidget*>(table_.data())})
            if (w && w->isVisible() && w->isEnabled()) {
                w->setFocus(Qt::OtherFocusReason);
                return;
            }
        // With no place to return to, the file-name box still gives up the focus, so the next keys
        // cannot rename the plan.
        if (fileBox) f_.TextFile->clearFocus();
    }
    ФокусКоманды(const ФокусКоманды&) = delete;
    ФокусКоманды& operator=(const ФокусКоманды&) = delete;

  private:
    // The same upward walk as focusedControl, so a widget inside an editor (the edit part of a
    // list editor) counts as the editor.
    bool inCellEditor(QWidget* w) const {
        for (QWidget* v = w; v && v != &f_; v = v->parentWidget())
            if (isInCellEditor(v)) return true;
        return false;
    }
    Form1& f_;
    // The guarded pointers become null if the widget or grid is deleted during the command, so the
    // destructor never touches a destroyed one.
    QPointer<QWidget> had_;
    QPointer<FlexGrid> table_;
};

// Delete and Insert act on table rows when a grid or one of its in-cell editors has the focus.
bool isGridOrCellEditor(const QWidget* w) {
    // Grids are recognised by an object name that starts with "FG", and cell editors by their own
    // names.
    return w && (w->objectName().startsWith(QLatin1String("FG")) || isInCellEditor(w));
}

// A row out of range gives an empty string instead of failing, so callers can look at row i + 1 or
// i - 1 past either end of a definition column.
QString at(const QStringList& column, int row) {
    return row >= 0 && row < column.size() ? column[row] : QString();
}

// A null bar, an unknown button or an unknown item each give null, so the callers below need no
// checks of their own.
ToolBarButtonMenu* пункт(ToolBarEx* bar, const QString& button, const QString& item) {
    ToolBarButton* b = bar ? bar->Buttons(button) : nullptr;
    return b ? b->ButtonMenus(item) : nullptr;
}

void показатьПункт(ToolBarEx* bar, const QString& button, const QString& item, bool visible = true) {
    if (ToolBarButtonMenu* m = пункт(bar, button, item)) m->setVisible(visible);
}

void показатьКнопку(ToolBarEx* bar, const QString& key) {
    if (ToolBarButton* b = bar ? bar->Buttons(key) : nullptr) b->setVisible(true);
}

// A panel button pressed from the settings store: the number read from "0" and the stored text is 1.
int значениеПанели(const QString& key) {
    // The stored text "1" becomes "01", which reads as 1: pressed. "0" becomes "00": not pressed.
    // A missing key takes the default "1", so a panel starts pressed.
    return ЗначениеЧисла(QStringLiteral("0") + settings::get(User, key, QStringLiteral("1"))) == 1 ? 1 : 0;
}

// ---- the new document ----

enum class ВерсииДиапазона { Ниже3, С3, Все };

// A run of definition rows that a new document fills from the settings store. versions picks the
// document versions it applies to, section the tabs whose copies are filled, and first and last
// the field keys of the run.
struct ДиапазонПамяти {
    ВерсииДиапазона versions;
    const char16_t* section;
    const char16_t* first;
    const char16_t* last; // empty: to the end of the section
};

// The fields a new document takes from the remembered values, in this order.
const ДиапазонПамяти ДиапазоныПамяти[] = {
    {ВерсииДиапазона::Ниже3, u"Титульный", u"КИТип", u"КИОргОтчество"},
    {ВерсииДиапазона::Ниже3, u"Акт", u"АктКИФИО", u"АктКИФамилияИО"},
    {ВерсииДиапазона::С3, u"Титульный", u"КИФФам", u"КИДатаРеестра"},
    {ВерсииДиапазона::С3, u"Приложение", u"ШБПриложение", u"ШБПриложение"},
    {ВерсииДиапазона::С3, u"Акт", u"АктКИФИО", u"АктКИДатаРеестра"},
    {ВерсииДиапазона::Все, u"Титульный", u"XMLВложПапка", u"XMLПапкаДляАрхива"},
    {ВерсииДиапазона::Все, u"Титульный", u"ШБТитульный", u"ШБТитульный"},
    {ВерсииДиапазона::Все, u"Содержание", u"СДПечататьСтр", u""},
    {ВерсииДиапазона::Все, u"Построения", u"ШБПостроения", u""},
    {ВерсииДиапазона::Все, u"План", u"ШБПлан", u""},
    {ВерсииДиапазона::Все, u"Исходные", u"ШБИсходные", u""},
    {ВерсииДиапазона::Все, u"Измерения", u"ШБИзмерения", u""},
    {ВерсииДиапазона::Все, u"Местоположение", u"ШБМестоположение", u""},
    {ВерсииДиапазона::Все, u"Характеристики", u"ШБХарактеристики", u""},
    {ВерсииДиапазона::Все, u"Заключение", u"ШБЗаключение", u""},
    {ВерсииДиапазона::Все, u"Заключение", u"ЗИСРО", u"ЗИСРО"},
    {ВерсииДиапазона::Все, u"Расположение", u"ШБРасположение", u""},
    {ВерсииДиапазона::Все, u"Чертеж", u"ШБЧертеж", u""},
    {ВерсииДиапазона::Все, u"Акт", u"АктЗИСРО", u"АктЗИСРО"},
    {ВерсииДиапазона::Все, u"Акт", u"ШБАкт", u"ШБАкт"},
    {ВерсииДиапазона::Все, u"Декларация", u"ШБДекларация", u""},
};

// The default rows of the tables: the file beside the program holds blocks
// after "|", each the table's field key on its first line and the rows on the
// second, rows parted by "*" and cells by "//" (cell 0 is the row number).
void заполнитьСтрокиПоУмолчанию(Form1& f) {
    // Versions 3 and those above 5 read tabl03.txt; the others read tabl.txt.
    const bool v03 = ВерсияДокумента == 3 || ВерсияДокумента > 5;
    const QString file = вПапкеПрограммы(v03 ? QStringLiteral("tabl03.txt") : QStringLiteral("tabl.txt"));
    // A missing or unreadable file leaves the tables with the rows they were built with, and
    // nothing is said.
    if (!ФайловаяСистема().FileExists(file)) return;
    const std::optional<QString> read = cp1251::readText(file);
    if (!read) return;
    QString text = *read;
    // The line ends are normalised so that lines split on "\n" alone and no key keeps a trailing
    // "\r" that would stop it matching a definition key.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.isEmpty() || text == QStringLiteral("\n")) return;
    // Text before the first "|" is ignored, because the loop starts at block 1. For example,
    // "|КлючТаблицы\n1//a//b*2//c" gives the key КлючТаблицы and the rows "1//a//b" and "2//c".
    const QStringList blocks = text.split(u'|');
    for (qsizetype b = 1; b < blocks.size(); ++b) {
        const QStringList lines = blocks[b].split(u'\n');
        if (lines.isEmpty()) continue;
        const QString key = lines[0];
        // Every definition row with the block's key is matched. The control is the one for id
        // НомерЗакладки(key), which is the row itself, so only the grid of the first copy is
        // filled.
        for (int r = 0; r < ОписаниеПолей.ЧислоСтрок(); ++r) {
            if (ОписаниеПолей.Закладка[r] != key) continue;
            auto* grid = qobject_cast<FlexGrid*>(f.Элемент(НомерЗакладки(key), 0).control);
            if (!grid) continue;
            if (lines.size() < 2 || lines[1].isEmpty()) continue;
            const QStringList rows = lines[1].split(u'*');
            // Held while this one grid is filled and released at the end of the block.
            ПодъемЗагрузкиТаблицы guard;
            // The grid grows by one row less than the file gives, and file row k is written to
            // grid row k + 1. For example, a grid of a header and one blank row with three file
            // rows becomes four rows, and rows 1 to 3 are filled.
            grid->setRows(grid->Rows() + int(rows.size()) - 1);
            for (qsizetype k = 0; k < rows.size(); ++k) {
                // An empty row (a trailing "*", for instance) still counts in the growth above but
                // leaves its grid row blank.
                if (rows[k].isEmpty()) continue;
                const QStringList cells = rows[k].split(QStringLiteral("//"));
                // Cells beyond the grid's last column are dropped. Cell 0 is skipped, because the
                // numbering below writes that column.
                const int m = std::min(int(cells.size()) - 1, grid->Cols() - 1);
                for (int c = 1; c <= m; ++c)
                    grid->setTextMatrix(int(k) + 1, c, cells[c]);
            }
            int id = -1;
            // Writes column 0 through ПронумероватьСтроки instead of taking it from the file.
            ПронумероватьСтроки(*grid, id);
        }
    }
}

} // namespace

// ---- toolbar ----

namespace {

// Hands the file-name box's keys, focus and text to the plan's name and
// shows what comes back.
class ИмяВПанели : public QObject {
  public:
    // The box is the filter's parent, so the filter goes with the box. The name starts as the
    // box's text when the filter is made.
    ИмяВПанели(Form1& form, QLineEdit& box) : QObject(&box), form_(form), box_(box), name_(box.text()) {
        // This object name is how имяВПанели finds the filter again among the box's children.
        setObjectName(QStringLiteral("ИмяВПанели"));
        // Text that the program sets (setText leaves the box unmodified) is recorded as the
        // document's name at once. Text the user types, which marks the box modified, is not
        // recorded until Enter.
        connect(&box, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!box_.isModified()) name_.записано(text);
        });
        box.installEventFilter(this);
    }
    const QString& имя() const { return name_.своё(); }
    // Puts the document's name back into the box and clears the typed mark.
    void вернуть() { показать(name_.вернуть(поле())); }
    // False: nothing is saved. The question's window takes the focus from the
    // box as the active window, which brings no name back.
    bool передСохранением() { return показать(name_.передСохранением(поле())); }

  protected:
    // Keys are looked at only while the user has typed something. Enter confirms and Esc gives the
    // name back, and the key is swallowed when the step returned says so. Leaving the box gives
    // the name back, except when a popup or another window takes the focus: the typed text then
    // stays for the user's return.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && box_.isModified()) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) return показать(name_.принять(поле()));
            if (key == Qt::Key_Escape) return показать(name_.вернуть(поле()));
        } else if (e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) вернуть();
        }
        return false;
    }

  private:
    // The box as ИмяПлана sees it: its text and whether that text was typed.
    ИмяПлана::Поле поле() const { return {box_.text(), box_.isModified()}; }
    // setText comes first because it clears the modified mark, which setModified then puts back as
    // the step wants. Comparing first avoids a textChanged when the text is already right. The
    // return value is the step's verdict on saving, which also serves the event filter as its
    // swallow flag.
    bool показать(const ИмяПлана::Шаг& step) {
        if (step.поле.текст != box_.text()) box_.setText(step.поле.текст);
        box_.setModified(step.поле.набрано);
        if (step.переименован) form_.ЗаголовокОкна();
        if (!step.статус.isEmpty()) form_.Статус(step.статус);
        return step.сохранить;
    }
    Form1& form_;
    QLineEdit& box_;
    ИмяПлана name_;
};

} // namespace

namespace {
// Finds the filter as a direct child by its object name. The static_cast depends on only
// ИмяВПанели using that name. Null when there is no box or no filter.
ИмяВПанели* имяВПанели(const QLineEdit* box) {
    return box ? static_cast<ИмяВПанели*>(
                     box->findChild<QObject*>(QStringLiteral("ИмяВПанели"), Qt::FindDirectChildrenOnly))
               : nullptr;
}
} // namespace

void Form1::ВернутьИмяФайла() {
    if (ИмяВПанели* name = имяВПанели(TextFile)) name->вернуть();
}

// Without the filter, whatever the box shows counts as accepted.
QString Form1::ПринятоеИмяФайла() const {
    if (const ИмяВПанели* name = имяВПанели(TextFile)) return name->имя();
    return TextFile ? TextFile->text() : QString();
}

// With no filter there is nothing unconfirmed to ask about, so the save goes on.
bool Form1::ИмяФайлаПередСохранением() {
    ИмяВПанели* name = имяВПанели(TextFile);
    return !name || name->передСохранением();
}

// The order matters: the buttons come from the table first, then the menu items join buttons that
// already exist, then the gap and the file box are appended after the last button.
void Form1::createToolbar() {
    Toolbar1 = new ToolBarEx(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(РазмерКартинки, РазмерКартинки));
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    // Indexed by the Picture value of each row.
    const std::vector<QIcon> pictures = картинкиПанели();
    for (const КнопкаПанели& d : КнопкиПанели) {
        if (d.style == S::Separator) {
            Toolbar1->AddSeparatorButton();
            continue;
        }
        ToolBarButton* b = Toolbar1->AddButton(s(d.key), d.style, s(d.toolTip), pictures[size_t(d.picture)]);
        if (!b) continue;
        b->setVisible(d.visible);
        if (d.style == S::Check) b->setValue(d.value);
    }
    // Items are added in table order, so the position of an item in its menu follows the table.
    for (const ПунктМеню& m : ПунктыМеню)
        if (ToolBarButton* b = Toolbar1->Buttons(s(m.button)))
            if (ToolBarButtonMenu* item = b->AddButtonMenu(s(m.key), s(m.text))) item->setVisible(m.visible);

    // The file-name box follows the last button at half a button's distance.
    auto* gap = new QWidget(Toolbar1);
    gap->setObjectName(QStringLiteral("FrameFileGap"));
    // A starting width only: Form_Load sets it to half the width of the keyPortal button once the
    // button exists.
    gap->setFixedWidth((РазмерКартинки + 8) / 2);
    Toolbar1->addWidget(gap);
    FrameFile = new QFrame(Toolbar1);
    FrameFile->setObjectName(QStringLiteral("FrameFile"));
    LabelFile = new QLabel(QStringLiteral("Файл:"), FrameFile);
    LabelFile->setObjectName(QStringLiteral("LabelFile"));
    TextFile = new QLineEdit(FrameFile);
    TextFile->setObjectName(QStringLiteral("TextFile"));
    // Names longer than 250 characters cannot be typed.
    TextFile->setMaxLength(250);
    TextFile->setToolTip(QStringLiteral("Введите имя файла"));
    // A start-up text only: СоздатьФайл puts in the free plan name.
    TextFile->setText(QStringLiteral("План 1"));
    // Not kept in a member: it is parented to the box and found again through имяВПанели.
    new ИмяВПанели(*this, *TextFile);
    // The label sits at 120 twips and the box at 720 twips and is 3000 twips wide. The frame holds
    // both with 4 pixels to spare and is 2 pixels taller than the box. At 15 twips to a pixel,
    // that is a frame of 48 + 200 + 4 = 252 pixels.
    const int h = TextFile->sizeHint().height();
    const int textWidth = ТвипыВПиксели(3000);
    FrameFile->setFixedSize(ТвипыВПиксели(720) + textWidth + 4, h + 2);
    LabelFile->setGeometry(ТвипыВПиксели(120), 1, ТвипыВПиксели(600), h);
    TextFile->setGeometry(ТвипыВПиксели(720), 1, textWidth, h);
    Toolbar1->addWidget(FrameFile);
    // On a narrow window the box gives up width rather than leave the toolbar.
    УмещатьПолеВПанели(*Toolbar1, *FrameFile, *TextFile, ТвипыВПиксели(1800));

    // Clicks on buttons and menu items reach the routers below; each router runs its own focus
    // guard and exception boundary.
    connect(Toolbar1, &ToolBarEx::ButtonClick, this,
            [this](const QString& key) { Toolbar1_ButtonClick(key); });
    connect(Toolbar1, &ToolBarEx::ButtonMenuClick, this,
            [this](const QString& button, const QString& item, int position) {
                Toolbar1_ButtonMenuClick(button, item, position);
            });
}

void Form1::КомандаНедоступна(const QString& what) {
    // The notice text comes from КомандаНедоступнаТекст, and СообщитьНедоступно is handed the
    // status bar as one place to show it.
    СообщитьНедоступно(КомандаНедоступнаТекст(what), [this](const QString& text) { Статус(text); });
}

void Form1::Toolbar1_ButtonClick(const QString& key) {
    // Made before command(), so it restores the focus after the command, whether the command
    // finished or failed.
    const ФокусКоманды focus(*this);
    command([&] {
        if (key == QLatin1String("New")) {
            // The load flag is up while the new document is built. Any version other than 6 and 63
            // gets СообщениеВерсия2017 afterwards.
            ИдетЗагрузка = true;
            СоздатьФайл();
            if (ВерсияДокумента != 6 && ВерсияДокумента != 63) СообщениеВерсия2017();
            ИдетЗагрузка = false;
        } else if (key == QLatin1String("keyChange")) {
            ToolBarButton* b = Toolbar1->Buttons(key);
            if (!b || !Версия) return;
            // Opens the version menu under the button. x is the toolbar's x plus the button's left
            // edge (Left is in twips); y is the toolbar's bottom edge less 50 twips, both in
            // window coordinates before mapToGlobal.
            const QPoint inWindow(Toolbar1->x() + ТвипыВПиксели(b->Left()),
                                  Toolbar1->y() + ТвипыВПиксели(ПикселиВТвипыЧисло(Toolbar1->height()) - 50));
            Версия->popup(mapToGlobal(inWindow));
        } else if (key == QLatin1String("Copy")) {
            КопироватьВБуфер();
        } else if (key == QLatin1String("Paste")) {
            Вставить(true);
        } else if (key == QLatin1String("Undo")) {
            ОтменитьВвод();
        } else if (key == QLatin1String("RAdd")) {
            ДобавитьРаздел(QString(), false);
        } else if (key == QLatin1String("RDel")) {
            УдалитьРаздел(QString());
        } else if (key == QLatin1String("keyRed")) {
            // Both field numbers are cleared first, so Редактирование sees no field left over from
            // an earlier command.
            НомерПоляXML = -1;
            НомерПоляТекста = -1;
            QWidget* w = focusedControl(*this);
            // Only field controls are checked for a field button; a cell editor goes straight to
            // Редактирование.
            if (!isInCellEditor(w)) {
                const int i = ЭлементНомер(w);
                if (i < 0) return;
                // The definition row of the field id. For example, id 2005 is copy 3, row 5.
                const int r = i % 1000;
                const QString type = at(ОписаниеПолей.ТипПоля, r);
                // The focused field has its own button when it is of type ИсправитьОКАТО, or of
                // type Исправить with the next row in mode "1".
                const bool buttonField =
                    i < ОписаниеПолей.ЧислоСтрок() - 1 &&
                    (type == QStringLiteral("ИсправитьОКАТО") ||
                     (type == QStringLiteral("Исправить") &&
                      at(ОписаниеПолей.РежимПоля, (i + 1) % 1000) == QLatin1String("1")));
                if (buttonField) {
                    КнопкаПоля(i);
                    return;
                }
                // The other way round: the focused field is in mode "1" and follows an Исправить
                // field. Part 3 of that field takes the focus, and that field's button runs.
                if (i - 1 >= 0 && at(ОписаниеПолей.РежимПоля, r) == QLatin1String("1") &&
                    at(ОписаниеПолей.ТипПоля, (i - 1) % 1000) == QStringLiteral("Исправить")) {
                    if (QWidget* side = Элемент(i - 1, 3).control) side->setFocus();
                    КнопкаПоля(i - 1);
                    return;
                }
            }
            // Every other control gets the general editing command, and then any list editor shown
            // is taken away.
            Редактирование(false, false, false);
            УбратьКомбо();
        } else if (key == QLatin1String("Open")) {
            ОткрытьФайлДиалог();
        } else if (key == QLatin1String("Save")) {
            saveDocument();
        } else if (key == QLatin1String("Help")) {
            ОткрытьРуководство();
        } else if (key == QLatin1String("RowAdd")) {
            ВставитьСтроку(false);
        } else if (key == QLatin1String("RowDel")) {
            УдалитьСтроку(false);
        } else if (key == QLatin1String("keySim")) {
            ВставкаСимвола();
        } else if (key == QLatin1String("keyCopyFrom")) {
            CopyFrom(*this, false);
        } else if (key == QLatin1String("keyCopyXML")) {
            CopyFrom(*this, true);
        } else if (key == QLatin1String("keyParameters")) {
            Редактирование(false, true, false);
        } else if (key == QLatin1String("keyPod")) {
            // The toolbar has already toggled the check button, so Form_Resize lays the page out
            // with or without the hint panel. Only a panel just shown gets Подсказка(-2).
            Form_Resize();
            if (ToolBarButton* b = Toolbar1->Buttons(key); b && b->Value() == 1) Подсказка(-2);
        } else if (key == QLatin1String("keyView")) {
            ПросмотрЧертежа(*this);
        } else if (key == QLatin1String("keyPortal")) {
            // The same for the exchange panel: the layout follows the button, and a panel just
            // shown gets its sending status at once.
            Form_Resize();
            if (frmPortal && !frmPortal->isHidden()) обновитьСтатусОбмена(*this);
        } else if (key == QLatin1String("Calculate")) {
            Расчет(*this);
        } else if (key == QLatin1String("Print")) {
            ПечататьРаздел(*this);
        } else if (key == QLatin1String("keyMail")) {
            ОткрытьОбмен(*this);
        } else if (key == QLatin1String("keySendMail")) {
            ПисьмоВПоддержку(*this);
        } else if (const char16_t* what = найтиКоманду(КнопкиНедоступные, key)) {
            КомандаНедоступна(s(what));
        }
    });
}

void Form1::Toolbar1_ButtonMenuClick(const QString& buttonKey, const QString& itemKey, int position) {
    const ФокусКоманды focus(*this);
    command([&] {
        // Most items are told apart by their own key alone. "Open" also checks the button, so that
        // only the Open menu's own item opens the dialog.
        if (itemKey == QLatin1String("OpenEdit"))
            ОткрытьРедакторXML();
        else if (itemKey == QLatin1String("keyXCD"))
            schema::ОткрытьСхему(*this);
        else if (buttonKey == QLatin1String("Open") && itemKey == QLatin1String("Open"))
            ОткрытьФайлДиалог();
        else if (itemKey == QLatin1String("Save"))
            saveDocument();
        else if (itemKey == QLatin1String("SaveAs"))
            saveDocumentAs();
        else if (itemKey == QLatin1String("Calculate"))
            Расчет(*this);
        else if (itemKey == QLatin1String("InsPic"))
            ВставитьРастр(*this);
        else if (itemKey == QLatin1String("VstPic"))
            РастрИзРаздела(*this);
        else if (itemKey == QLatin1String("VstMP"))
            РастрИзФайла(*this);
        else if (itemKey == QLatin1String("ImpPicMI"))
            КартинкаИзMapInfo(*this);
        else if (itemKey == QLatin1String("ImpMI"))
            ИмпортИзMapInfo(*this);
        else if (itemKey == QLatin1String("ImpToch"))
            КомандаИмпортКоординат(*this);
        else if (itemKey == QLatin1String("ImpXML"))
            КомандаИмпортXML(*this);
        else if (itemKey == QLatin1String("PrintOne"))
            ПечататьРаздел(*this);
        else if (itemKey == QLatin1String("PrintOneOO"))
            ПечатьРазделаWriter(*this);
        else if (itemKey == QLatin1String("PrintOneEx"))
            ПечатьРазделаExcel(*this);
        else if (itemKey == QLatin1String("Print") || itemKey == QLatin1String("PrintOO")) {
            // Both whole-document print commands get false here.
            bool onlyCurrent = false;
            if (itemKey == QLatin1String("Print"))
                ПечатьДокументовWord(*this, onlyCurrent);
            else
                ПечатьДокументовWriter(*this, onlyCurrent);
        } else if (itemKey == QLatin1String("wStick"))
            СоединитьДокументыWord(*this);
        else if (itemKey == QLatin1String("wStickOO"))
            СоединитьДокументыWriter(*this);
        else if (const char16_t* what = найтиКоманду(ПунктыНедоступные, itemKey))
            КомандаНедоступна(s(what));

        // Recent files follow the menu's own items and a separator.
        if (buttonKey == QLatin1String("Open")) openRecentFile(position);
    });
}

// shift is a bit set: 1 for Shift and 2 for Ctrl. Ctrl+Shift and the other combinations match no
// branch and pass the key on. If a command fails, the key is swallowed only if the flag was set
// before the failure.
bool Form1::Form_KeyDown(int keyCode, int shift) {
    const ФокусКоманды focus(*this);
    bool swallowed = false;
    command([&] {
        enum { Shift = 1, Ctrl = 2 };
        // Looked up once, before any command moves the focus.
        QWidget* focus = focusedControl(*this);
        if (shift == 0) {
            switch (keyCode) {
            case 27: // Esc: the first one cancels the edit of a cell, the next one is the window's
                swallowed = ОтменитьПравкуЯчейки();
                break;
            case 120: // F9
                swallowed = true;
                Расчет(*this);
                break;
            case 112: // F1
                swallowed = true;
                ОткрытьРуководство();
                break;
            case 116: // F5
                swallowed = true;
                ПросмотрЧертежа(*this);
                break;
            case 46: // Delete: the grid keeps the key unless rows were deleted
                if (isGridOrCellEditor(focus)) swallowed = УдалитьСтроку(true);
                break;
            case 45: // Insert
                // Insert in a grid is swallowed even when the insert is asked about and declined.
                if (isGridOrCellEditor(focus)) {
                    swallowed = true;
                    ВставитьСтроку(false);
                }
                break;
            }
        } else if (shift == Ctrl) {
            switch (keyCode) {
            // Ctrl+Insert and Ctrl+C both copy.
            case 45: // Insert
            case 67: // C
                swallowed = true;
                КопироватьВБуфер();
                break;
            case 86: // V: the paste command pastes itself where it must, else the control's own paste follows
                swallowed = Вставить(false);
                break;
            case 80: // P
                swallowed = true;
                ПечататьРаздел(*this);
                break;
            case 78: // N
                swallowed = true;
                // Goes through the toolbar router, so Ctrl+N gets the same load flag and version
                // notice as the button. The router's own focus guard nests inside this one and is
                // undone first.
                Toolbar1_ButtonClick(QStringLiteral("New"));
                break;
            case 79: // O
                swallowed = true;
                ОткрытьФайлДиалог();
                break;
            case 83: // S
                swallowed = true;
                saveDocument();
                break;
            }
        } else if (shift == Shift) {
            switch (keyCode) {
            case 45: // Insert
                swallowed = true;
                // Unlike Ctrl+V, Shift+Insert pastes with ins true and is swallowed whatever the
                // paste did.
                Вставить(true);
                break;
            case 123: // F12
                swallowed = true;
                saveDocument();
                break;
            }
        }
    });
    return swallowed;
}

void Form1::Версия1_Click(int index) {
    command([&] {
        // index is the item's place in Версия1, which Form_Load fills in the same order as the
        // menu's actions.
        if (index < 0 || index >= int(Версия1.size()) || !Версия1[size_t(index)]) return;
        const QString code =
            НайтиВКлассификаторе(Версия1[size_t(index)]->text(), QStringLiteral("dVersion"), false);
        // The caption is looked up in the dVersion classifier and read as a 16-bit number. A code
        // that reads as 0 becomes -1, the value СменитьВерсиюДокумента takes for a version the
        // list does not hold.
        int n = qint16(ЗначениеЧисла(code));
        if (n == 0) n = -1;
        СменитьВерсиюДокумента(n);
    });
}

void Form1::btnHelp_Click() {
    command([&] { ОткрытьРуководство(); });
}

// ---- life cycle ----

void Form1::Form_Load() {
    // The order matters: menus and toolbar first, then the definitions for version 6, then the new
    // document with its pages partly put off, then the put-off pages scheduled, and only after
    // that the flags that let Form_Resize and Form_Activate act.
    command([&] {
        ПоказатьСоветы = true;
        ЗначениеВыбора.clear();
        СоздатьРабочиеПапки();
        показатьПункт(Toolbar1, QStringLiteral("keyEDS1"), QStringLiteral("keyEDSReq"));
        ЗаполнитьТипыАдресныхЭлементов();
        ВосстановитьПоложениеОкна(*this, QStringLiteral("Main"));

        // Item k of the menu is Версия1[k]; each action passes its own k to Версия1_Click.
        if (Версия) {
            Версия->clear();
            Версия1.clear();
            const QStringList captions = {QStringLiteral("Версия 06"), QStringLiteral("Версия 03"),
                                          QStringLiteral("Версия 02")};
            for (int k = 0; k < int(captions.size()); ++k) {
                QAction* a = Версия->addAction(captions[k]);
                a->setCheckable(true);
                a->setChecked(false);
                connect(a, &QAction::triggered, this, [this, k] { Версия1_Click(k); });
                Версия1.push_back(a);
            }
        }

        ПрочитатьПапкиПользователя();
        НачальныеЗначенияИмпорта();
        // Cleared after the folders and import values are read, before any document exists.
        ДокументИзменен = false;

        // The toolbar of the technical plan: its commands shown, retitled and completed.
        const QString Save = QStringLiteral("Save"), keyV = QStringLiteral("keyV"),
                      keyEDS1 = QStringLiteral("keyEDS1"), keyZip = QStringLiteral("keyZip");
        показатьПункт(Toolbar1, Save, QStringLiteral("all_InXML"));
        for (const char16_t* key : {u"keyRed", u"keyCopyFrom", u"keyCopyXML", u"keyChange", u"keyEDS1"})
            показатьКнопку(Toolbar1, s(key));
        if (ToolBarButton* b = Toolbar1->Buttons(QStringLiteral("keyChange")))
            b->setToolTipText(QStringLiteral("Изменить версию XML-схемы (приказа)"));
        if (ToolBarButtonMenu* m = пункт(Toolbar1, keyEDS1, QStringLiteral("keyEDSMP")))
            m->setText(QStringLiteral("Подписать технический план (XML)"));
        показатьКнопку(Toolbar1, QStringLiteral("keyMail"));
        показатьКнопку(Toolbar1, QStringLiteral("keyPortal"));
        if (ToolBarButton* b = Toolbar1->Buttons(QStringLiteral("keyPortal")))
            b->setValue(значениеПанели(QStringLiteral("PanelPortal")));
        if (ToolBarButton* b = Toolbar1->Buttons(keyV)) b->setButtonStyle(ToolBarButton::DropDown);
        if (ToolBarButtonMenu* m = пункт(Toolbar1, Save, QStringLiteral("all_InXML")))
            m->setText(QStringLiteral("Выгрузить в XML техплан..."));
        показатьПункт(Toolbar1, keyV, QStringLiteral("keyVTP"));
        показатьПункт(Toolbar1, keyV, QStringLiteral("keyVAct"));
        if (ToolBarButton* b = Toolbar1->Buttons(keyV)) {
            b->setToolTipText(QStringLiteral("Выгрузить в XML техплан..."));
            // Hides the keyV items from the seventh to the last, leaving the first six.
            for (int k = 7; k <= b->ButtonMenusCount(); ++k)
                b->ButtonMenus(k)->setVisible(false);
        }
        for (const char16_t* key : {u"keyPGGG", u"keyEDSAct", u"keyEDSZipAct"})
            показатьПункт(Toolbar1, keyEDS1, s(key));
        if (ToolBarButton* b = Toolbar1->Buttons(keyZip)) {
            b->setButtonStyle(ToolBarButton::DropDown);
            b->setToolTipText(QStringLiteral("Создать ZIP-архив техплана..."));
        }
        if (ToolBarButtonMenu* m = пункт(Toolbar1, Save, QStringLiteral("keyZip")))
            m->setText(QStringLiteral("Создать ZIP-архив техплана..."));
        показатьПункт(Toolbar1, keyZip, QStringLiteral("keyZipTP"));
        показатьПункт(Toolbar1, keyZip, QStringLiteral("keyZipAct"));

        if (FrameFile) {
            if (LabelFile) LabelFile->move(ТвипыВПиксели(120), LabelFile->y());
            if (TextFile) TextFile->move(ТвипыВПиксели(720), TextFile->y());
            FrameFile->setVisible(true);
            if (LabelFile) LabelFile->setVisible(true);
            if (TextFile) TextFile->setVisible(true);
        }
        // Read from the same key that Form_Unload writes the button's state to.
        if (ToolBarButton* b = Toolbar1->Buttons(QStringLiteral("keyPod")))
            b->setValue(значениеПанели(QStringLiteral("fghjk")));
        // The toolbar is not laid out yet: the button's own size gives the half-button gap.
        if (ToolBarButton* b = Toolbar1->Buttons(QStringLiteral("keyPortal")))
            if (QWidget* w = Toolbar1->widgetForAction(b->action()))
                if (auto* gap = Toolbar1->findChild<QWidget*>(QStringLiteral("FrameFileGap")))
                    gap->setFixedWidth(w->sizeHint().width() / 2);

        // Entry 0 is unused, so the three image combos need at least four entries.
        if (ICm1.size() > 3) {
            if (ICm1[1]) ЗаполнитьЗнакиТочек(*ICm1[1]);
            if (ICm1[2]) ЗаполнитьТипыЛиний(*ICm1[2]);
            if (ICm1[3]) ЗаполнитьЦвета(*ICm1[3]);
        }

        ToolBarButton* open = Toolbar1->Buttons(QStringLiteral("Open"));
        // ЧислоПунктовОткрыть counts the Open menu's own items before any recent file is added.
        // Recent files come from LastFiles0 to LastFiles9, and file n is put at position
        // ЧислоПунктовОткрыть + 2 + n. With 14 own items, the separator goes at 15, LastFiles0 at
        // 16 and LastFiles3 at 19. The separator is added only when LastFiles0 is set.
        ЧислоПунктовОткрыть = open ? open->ButtonMenusCount() : 0;
        for (int n = 0; n <= 9 && open; ++n) {
            const QString entry = settings::get(User, QStringLiteral("LastFiles") + QString::number(n));
            if (entry.isEmpty()) continue;
            if (n == 0) open->AddButtonMenu(QString(), QStringLiteral("-"), ЧислоПунктовОткрыть + 1);
            open->AddButtonMenu(QString(), entry, ЧислоПунктовОткрыть + 2 + n);
        }

        // The purpose-of-works phrases; each "_" is left for the user to fill.
        ФразыЦелиРабот = {
            QStringLiteral("созданием объекта незавершенного строительства, расположенного по адресу: _"),
            QStringLiteral("образованием _ объекта (объектов) незавершенного строительства, расположенного "
                           "(расположенных) по адресу: _, в результате _ объекта недвижимости (объектов "
                           "недвижимости) с кадастровым номером _"),
            QStringLiteral(
                "изменением сведений о _ объекта незавершенного строительства с кадастровым номером _, "
                "в том числе в связи с исправлением ошибки")};
        if (Техплан) {
            Техплан->clear();
            Техплан1.clear();
            // Техплан1[k] is the action for ФразыЦелиРабот[k].
            for (const QString& p : ФразыЦелиРабот)
                Техплан1.push_back(Техплан->addAction(p));
        }

        ИдетЗагрузка = true;
        // The start always loads the version 6 definitions. СоздатьФайл then reads the stored
        // version and switches only when that differs.
        ВерсияДокумента = 6;
        ЗагрузитьОписаниеПолей();
        ИзменитьВерсиюXML();
        // The first page is built before the window is painted, the others after.
        отложитьСтраницы_ = true;
        {
            // The guard lowers the flag when the block ends, even if СоздатьФайл throws, so the
            // flag is down before the put-off pages are scheduled.
            const auto lowered = qScopeGuard([this] { отложитьСтраницы_ = false; });
            СоздатьФайл();
        }
        // Schedules the pages that СоздатьФайл skipped while the flag was up.
        отложенные_->построитьПослеПокраски();
        ИдетЗагрузка = false;
        // Shows the tab that СоздатьФайл selected, after the load flag is down.
        TS1_Click();
        ЗагрузкаЗавершена = true;
        ОкноЗагружено = true;
    });
}

Form1* новоеГлавноеОкно(const QString& document) {
    // The window is made and loaded but not shown here.
    auto* form = new Form1;
    form->Form_Load();
    // With a document to open, the first activation must not open the blank plan, so the flag is
    // raised before the window is ever activated.
    if (!document.isEmpty()) form->ПланВерсииОткрыт = true;
    return form;
}

QString документКоманднойСтроки(const QStringList& arguments) {
    // Only the first argument after the program counts; an empty one is ignored. The path is made
    // absolute against the current folder at the moment of this call.
    if (arguments.size() < 2 || arguments.at(1).isEmpty()) return {};
    return QFileInfo(arguments.at(1)).absoluteFilePath();
}

bool открытьДокументКоманднойСтроки(Form1& form, const QString& document) {
    // The previous load flag is put back afterwards, so a caller that was already loading stays
    // loading.
    const bool loading = ИдетЗагрузка;
    ИдетЗагрузка = true;
    const bool opened = form.Открыть(document, false);
    ИдетЗагрузка = loading;
    return opened;
}

void Form1::Form_Activate() {
    command([&] {
        // Does nothing until Form_Load has finished.
        if (!ОкноЗагружено) return;
        // The sending status is refreshed on each activation, unless a refresh is already waiting
        // for the first paint.
        if (frmPortal && !frmPortal->isHidden() && !статусОбменаЖдетПокраски(*this))
            обновитьСтатусОбмена(*this);
        if (!ПланВерсииОткрыт) {
            // Flags first: the questions below activate the window again when they close.
            ПланВерсииОткрыт = true;
            // The blank plan of the document's version is opened once. If it is missing, versions
            // other than 6 and 63 get the notice instead.
            const QString blank = ИмяПланаВерсии(ВерсияДокумента);
            if (QFileInfo::exists(blank)) {
                const bool loading = ИдетЗагрузка;
                ИдетЗагрузка = true;
                Открыть(blank, false);
                ИдетЗагрузка = loading;
            } else if (ВерсияДокумента != 6 && ВерсияДокумента != 63) {
                СообщениеВерсия2017();
            }
        }
        // Tips are shown once per load, on the first activation, when the ShowOnStart setting is
        // "1" or missing.
        if (ПоказатьСоветы) {
            ПоказатьСоветы = false;
            if (settings::get(Settings, QStringLiteral("ShowOnStart"), QStringLiteral("1")) ==
                QLatin1String("1"))
                ОткрытьСоветы(*this);
        }
    });
}

void Form1::Form_Resize() {
    command([&] {
        // Ignored until the load has finished.
        if (!ЗагрузкаЗавершена) return;
        // ШиринаТаблицыДо holds the table width from before the relayout only while it runs, and
        // is 0 at all other times.
        ШиринаТаблицыДо = ШиринаТаблицы();
        РазместитьЭлементыРаздела(РазмещенРаздел, РазмещенЭкземпляр);
        ШиринаТаблицыДо = 0;
    });
}

bool Form1::Form_QueryUnload() {
    bool close = true;
    command([&] {
        // An unmodified document closes without a question.
        if (!ДокументИзменен) return;
        int answer = 0;
        СохранитьСпросить(&answer);
        // An answer of 2 from СохранитьСпросить keeps the window open; any other answer, or a
        // failure, lets it close.
        if (answer == 2) close = false;
    });
    return close;
}

void Form1::Form_Unload() {
    command([&] {
        // Window position, user folders and the two panel states are written, and the store is
        // synced before exit.
        СохранитьПоложениеОкна(*this, QStringLiteral("Main"), true);
        ЗаписатьПапкиПользователя();
        auto panel = [this](const QString& key) {
            ToolBarButton* b = Toolbar1 ? Toolbar1->Buttons(key) : nullptr;
            return b && b->Value() == 1 ? QStringLiteral("1") : QStringLiteral("0");
        };
        // "fghjk" and "PanelPortal" are the keys Form_Load reads the buttons' states back from.
        settings::save(User, QStringLiteral("fghjk"), panel(QStringLiteral("keyPod")));
        settings::save(User, QStringLiteral("PanelPortal"), panel(QStringLiteral("keyPortal")));
        settings::sync();
    });
    // The program ends with its main window; other windows close without their own closing steps.
    QCoreApplication::exit(0);
}

// ---- new document ----

void Form1::СоздатьФайл() {
    command([&] {
        // The save question comes first; an answer of 2 cancels the new document.
        int answer = 0;
        СохранитьСпросить(&answer);
        if (answer == 2) return;
        Статус(QStringLiteral("Идет создание нового файла..."));
        // Painted at once, so the status shows before the long work below.
        if (SB1) SB1->repaint();

        const QString code = НайтиВКлассификаторе(settings::get(Settings, QStringLiteral("МПВерсияXML")),
                                                  QStringLiteral("dVersion"), false);
        // Only 2, 3 and 6 are kept from the stored version. For example, 2017, 4 or an unreadable
        // value (0) all become 6.
        int version = int(ЗначениеЧисла(code));
        if (version == 2017 || (version != 2 && version != 3 && version != 6)) version = 6;
        // The definitions are reloaded only when the version actually changes.
        if (version != ВерсияДокумента) {
            ВерсияДокумента = version;
            ИзменитьВерсиюXML();
        }

        ОчиститьФорму();
        // The new document has no file behind it.
        файлДокумента_ = {};
        СоздатьЭлементыРаздела(false, 0);

        // All tabs are laid out with their controls kept hidden. A section whose pages are put off
        // is skipped, because it is laid out when it is built.
        СкрытьЭлементы = true;
        for (int t = 1; t <= TS1->Count(); ++t) {
            if (отложенные_->отложен(НомерРаздела(TS1->Tag(t)))) continue; // laid out when built
            // The copy number is the digits of the tab's caption, 0 when it has none; it is passed
            // by reference to the layout.
            int copy = int(ЧислоИзЦифр(TS1->Caption(t)));
            РазместитьЭлементыРаздела(TS1->Tag(t), copy);
        }
        СкрытьЭлементы = false;

        if (frmPortal && !frmPortal->isHidden()) {
            // During the start, the exchange log is read only after the first paint; otherwise it
            // is read at once.
            if (отложитьСтраницы_)
                обновитьСтатусОбменаПослеПокраски(*this);
            else
                обновитьСтатусОбмена(*this);
        }

        // Ranges marked Ниже3 apply below version 3 and ranges marked С3 from version 3 on, in the
        // table's order.
        for (const ДиапазонПамяти& d : ДиапазоныПамяти) {
            if (d.versions == ВерсииДиапазона::Ниже3 && ВерсияДокумента >= 3) continue;
            if (d.versions == ВерсииДиапазона::С3 && ВерсияДокумента < 3) continue;
            ЗаполнитьРазделПоУмолчанию(s(d.section), s(d.first), s(d.last));
        }
        // The engineer list is filled for versions 3 and 6 and above.
        if (ВерсияДокумента == 3 || ВерсияДокумента >= 6) ЗаполнитьСписокКИ(*this);

        заполнитьСтрокиПоУмолчанию(*this);

        if (TS1->Count() > 0) TS1->setSelectedItem(1);

        // Column widths are fitted unless the МПШиринаГраф field holds "1".
        if (ЗначениеПоля(НомерЗакладки(QStringLiteral("МПШиринаГраф"))) != QLatin1String("1"))
            ПодогнатьШиринуГраф(-1, true, false);
        repaint();

        const FileSystemService& fs = ФайловаяСистема();
        const QString plans = ПапкаПлановПолная();
        // The folder is the МППутьФайлМП field taken from the program folder. If that folder is
        // missing, the plans folder is used; if that is missing too, the program folder. Trailing
        // slashes are trimmed, but a lone "/" is kept.
        QString folder = путьОтПапкиПрограммы(ЗначениеПоля(НомерЗакладки(QStringLiteral("МППутьФайлМП"))));
        if (!fs.FolderExists(folder)) folder = fs.FolderExists(plans) ? plans : ПапкаПрограммы();
        folder = локальныйПуть(folder);
        while (folder.size() > 1 && folder.endsWith(u'/'))
            folder.chop(1);
        QString name;
        // Takes the first name not yet on disk. For example, with "<name> 1" and "<name> 2"
        // already saved in the folder, the new plan gets "<name> 3".
        for (int n = 1;; ++n) {
            name = ИмяПланаПоУмолчанию + u' ' + QString::number(n);
            if (!fs.FileExists(folder + u'/' + name + u'.' + РасширениеДокумента())) break;
        }
        // In the plans folder the box shows the bare name; elsewhere it shows the full path.
        if (TextFile) TextFile->setText(folder == plans ? name : folder + u'/' + name);

        // The version's caption comes from the classifier under "0" plus the version, e.g. "06"
        // for 6. The version field is set to it, and only the matching menu item is checked.
        const QString text = НайтиВКлассификатореТекст(QStringLiteral("0") + QString::number(ВерсияДокумента),
                                                       QStringLiteral("dVersion"));
        const int versionField = НомерЗакладки(QStringLiteral("МПВерсияXML"));
        if (versionField >= 0 && ЗначениеПоля(versionField) != text)
            УстановитьЗначениеПоля(versionField, text);
        for (QAction* a : Версия1) {
            if (!a) continue;
            a->setCheckable(true);
            a->setChecked(a->text() == text);
        }

        // Cleared after all the filling above, so the defaults and remembered values do not count
        // as an edit.
        ДокументИзменен = false;
        ЗаголовокОкна();
        запомнитьПараметрыXML();
        Статус(QStringLiteral("Новый файл успешно создан."));
    });
}

void Form1::ЗаполнитьРазделПоУмолчанию(const QString& section, const QString& firstKey,
                                       const QString& lastKey) {
    // An unknown first key fills nothing. An unknown or empty last key fills to the end of the
    // definitions.
    const int first = НомерЗакладки(firstKey);
    if (first < 0) return;
    int last = ОписаниеПолей.ЧислоСтрок() - 1;
    if (!lastKey.isEmpty())
        if (const int l = НомерЗакладки(lastKey); l >= 0) last = l;
    // Every copy of the section is filled. A caption without digits counts as copy 1.
    for (int t = 1; t <= TS1->Count(); ++t) {
        if (TS1->Tag(t) != section) continue;
        int copy = int(ЧислоИзЦифр(TS1->Caption(t)));
        if (copy == 0) copy = 1;
        for (int r = first; r <= last; ++r) {
            // The walk stops at the first row of another section, whatever last says.
            if (ОписаниеПолей.Раздел[r] != section) break;
            const QString key = ОписаниеПолей.Закладка[r];
            if (key.isEmpty() || key == QStringLiteral("МППутьПлана")) continue;
            const QString value = settings::get(Settings, key);
            // Empty stored values and computed ("Расчет") fields are skipped, and МППутьПлана and
            // keyless rows never take a value.
            if (value.isEmpty() || ОписаниеПолей.ТипПоля[r] == QStringLiteral("Расчет")) continue;
            // The field id of copy and row: for example, copy 2, row 37 gives 1037.
            УстановитьЗначениеПоля((copy - 1) * 1000 + r, value);
        }
    }
}
