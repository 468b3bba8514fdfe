#pragma once
// The sub-record editor: a modal window that edits one compound value of the
// plan (a document, a declarant, a statement …) or, in settings mode, the
// program settings. Its tabs, fields, tables and lists are built at run time
// from the definitions of the chosen kind (SubrecordDefinitions.h); the field
// controls are reached by field id, (copy − 1) × 1000 + definition row, as in
// the main window.
#include "definitions/Definitions.h"
#include "mainwindow/ControlFamily.h"
#include "mainwindow/Copies.h"
#include "platform/Dialogs.h"
#include "platform/EventOnce.h"
#include "subrecord/SubrecordDefinitions.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <array>
#include <memory>
#include <vector>

class DatePicker;
class FlexGrid;
class Form1;
class ImageCombo;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;
class StatusBarEx;
class TabStrip;
class ToolBarEx;

// The field values of the main document that the editor reads, by field key (copy 1).
class ДокументРедактора {
  public:
    virtual ~ДокументРедактора() = default;
    virtual QString ЗначениеПоля(const QString& key) const = 0;
    // The data rows of a table field (cells by grid column); none when there is no such table.
    virtual QList<QStringList> СтрокиТаблицы(const QString&) const { return {}; }
    // The name of the open plan as the main window shows it.
    virtual QString ИмяПлана() const { return {}; }
};
// The main window as that document.
std::shared_ptr<const ДокументРедактора> документГлавногоОкна(Form1& form);

class frmMDMulti : public QDialog, public OwnListsSource {
    Q_OBJECT
  public:
    // ---- user lists, user widths, settings sheets (SubrecordUserFiles, SettingsSheets) ----
    // Appended after every save: the new items of free lists and of list columns.
    void СохранитьСписки();
    void СохранитьСпискиТаблиц();
    // Rewritten after every save: changed heights and column widths (iniMzvt.txt).
    void СохранитьНастройки();
    void ЗаполнитьСпискиПоУмолчанию();
    void ЗаполнитьСпискиТаблицПоУмолчанию();
    // A range of fields of a settings sheet to and from the settings store; pend "-1": to the end.
    void СохранитьЛист(const QString& razd, const QString& p, const QString& pend);
    void ЗагрузитьЛист(const QString& razd, const QString& p, const QString& pend);

    explicit frmMDMulti(QWidget* owner = nullptr);
    ~frmMDMulti() override;

    // ---- what the opener sets before the load ----
    QString sRVers;   // kind key ("Настройки" in settings mode)
    QString formname; // caption base
    int qMain = -1;   // parent's XML field (for a grid row: the table's definition row)
    int kMain = -1;   // parent's print field (for a grid row: the grid's field id)
    int rowMain = -1; // parent grid row; -1 for a field
    int rejim = 0;    // 0 a sub-record, -1 the settings
    QString filtrDoc; // document-code filter of the document lists
    QString isOwner;  // caption of the opening window, "*" removed
    bool itsCopy = false;
    int индексКопии = -1; // with itsCopy: the entry of ДокументыПлана the value is read from
    Form1* главное = nullptr; // the main window, when there is one
    // The main document's field values the editor reads (МПШиринаГраф); none: nothing is kept.
    std::shared_ptr<const ДокументРедактора> документ;
    bool setFocusOnLogin = false;
    QPointer<frmMDMulti> РодительскийРедакторM; // the opening editor; none when the main window opened it
    QPointer<FlexGrid> РодительскаяТаблицаM;    // the parent grid of a grid row

    // ---- state ----
    bool NoSaveM = false;     // unsaved changes
    int FGIndexM = -1;        // grid served by the cell editors
    int НомерПоляXML = -1;    // the compound field the editing command opens
    int НомерПоляТекста = -1; // its readable text field
    bool ОкноЗагруженоM = false;
    bool СохраненоM = false; // a save succeeded while the window was open
    ОпределенияПодзаписи опр;
    std::array<int, ЧислоРазделовМакс> ЧислоЭкземпляровM{};
    ТаблицаЭкземпляров<bool> ЭкземплярДобавленM;
    ТаблицаЭкземпляров<int> ПрокруткаЭкземпляраM; // VS1 of each copy when its tab was left
    QString ПоследнийРазделM;                     // the copy laid out last
    int ПоследнийЭкземплярM = 0;
    int ПоследнееВидимоеПолеM = 0;
    double ШиринаТаблицыДоM = 0;
    int ПрежнееПоложениеVSFgM = 0;
    bool nadomneM = false; // the layout hides the copy instead of showing it
    bool ybratM = false;   // the layout also takes copies above 1 that are not added
    bool ЧетыреВидаЗаявителя() const { return опр.НовыйЗаявительM; }
    const ТаблицаСправочников& справочникиОкна() const override { return опр.справочники; }

    // ---- controls ----
    ToolBarEx* Toolbar1 = nullptr;
    StatusBarEx* SB1 = nullptr;
    TabStrip* TS1 = nullptr;
    QGroupBox* Frame1 = nullptr; // "Текстовая часть": every field control
    QScrollBar* VS1 = nullptr;   // the page: one row per step
    QSpinBox* VSFg = nullptr;    // height of the grid being edited
    QGroupBox* Frm2 = nullptr;   // "Панель информации:"
    QPlainTextEdit* Text11 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* Комманда2 = nullptr; // "Помощь"
    QMenu* ОПФ = nullptr;             // declarant kinds
    std::vector<QAction*> ОПФ1;
    QLineEdit* txtEdit = nullptr;
    QComboBox* CmU2 = nullptr;
    std::vector<ImageCombo*> ICm1; // 1..3 (0 unused)
    QHash<int, QComboBox*> CmT;    // in-cell list of column row c
    СемействоЭлементов<QLineEdit> Text{"Text"};
    СемействоЭлементов<QPlainTextEdit> TextM{"TextM"};
    СемействоЭлементов<QComboBox> Cm{"Cm"};
    СемействоЭлементов<DatePicker> DT{"DT"};
    СемействоЭлементов<QCheckBox> Ch{"Ch"};
    СемействоЭлементов<FlexGrid> FG{"FG"};
    СемействоЭлементов<QPushButton> Cmd{"Cmd"};
    СемействоЭлементов<QLabel> Label{"Label"};
    СемействоЭлементов<QLabel> LabelH{"LabelH"};
    СемействоЭлементов<QFrame> Line{"Line"};
    QHash<int, QString> ВычисляемыеЗначения; // texts of "Расчет" fields

    // ---- life cycle ----
    // The load; false when sRVers names no kind (the window is then unloaded).
    bool Form_Load();
    // The closing query; false keeps the window open.
    bool Form_QueryUnload();
    void Form_Unload();
    // Closes the window through the closing query (Esc, the close box, Cancel).
    void Закрыть();
    bool Выгружено() const { return выгружено_; }

    // ---- definitions and lookups ----
    ЭлементПоля Элемент(int id, int n) const;
    QWidget* ЭлементУправления(int id, int n) const;
    int ЭлементНомер(const QObject* control) const;
    int НомерЗакладки(const QString& name) const { return опр.НомерЗакладки(name); }
    int НомерНачальныйТаблицы(const QString& table) const { return опр.НомерНачальныйТаблицы(table); }
    int НомерГрафы(const QString& table, const QString& column) const {
        return опр.НомерГрафы(table, column);
    }
    int НомерРаздела(const QString& key) const { return опр.НомерРаздела(key); }
    int НомерГрафыСоСправочником(const QString& column) const { return опр.НомерГрафыСоСправочником(column); }
    QPushButton* КнопкаПоИндексу(int index) const { return Cmd.at(index); }
    void УбратьКнопки();
    // Set by Элемент whenever the field asked about is a table; never cleared by it.
    mutable bool tblM = false;
    void ЗаполнитьСправочник(QComboBox* list, const QString& id);
    QString НайтиВКлассификатореТекст(const QString& code, const QString& id) const;
    QString КодИзСправочника(const QString& text, const QString& id) const;
    QString ТекстИзСправочника(const QString& value, const QString& id) const;

    // ---- building and showing ----
    void СоздатьЭлементыРаздела(bool bAdd, int iRz);
    void ОчиститьФорму();
    void ПодсказкиЗакладок();
    void ЗаголовокОкна();
    void TS1_BeforeClick(bool& cancel);
    void TS1_Click();
    // Lays out a section copy (copy 0 is read as 1, also in the caller's variable).
    void РазместитьЭлементыРаздела(QString& key, int& copy);
    // Lays out the copy laid out last, as the resize and scroll handlers do.
    void РазместитьЭлементыРаздела();
    void Form_Resize();
    void VS1_Change();
    void VSFg_Change();
    double ШиринаТаблицы() const;
    void ПодогнатьШиринуГраф(double width, bool force, bool keep);
    void ЗаблокироватьПоляЗапроса();
    void ПрименитьЗависимостиПолей(int id);
    void ДобавитьНеобязательныйРаздел(int section, int copy);
    void ОткрытьСписки(bool bAdd, int iRz);
    void ОткрытьСпискиТаблиц();
    void ЗагрузитьНастройкиТаблиц();
    void ПронумероватьСтроки(FlexGrid& grid, int& id);
    void ПронумероватьВсеТаблицы();
    void ВыбратьВидЗаявителя(int index);
    // The section and copy of the selected tab (section -1 without tabs).
    int ПоказанныйРаздел() const;
    int ПоказанныйЭкземпляр() const;

    // ---- commands and keys ----
    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar1_ButtonMenuClick(const QString& buttonKey, const QString& itemKey);
    // The window's key preview; true when the key is consumed.
    bool Form_KeyDown(int keyCode, int shift);
    // Esc in an in-cell editor: the cell gets back the text it had when it was
    // entered, the editor goes and the grid keeps the focus. False when no
    // in-cell editor is shown.
    bool ОтменитьПравкуЯчейки();
    void Статус(const QString& text);

    // ---- clipboard ----
    void CopyClipboard(FlexGrid& AC);
    // True when something was put into the grid or the cell editor.
    bool PasteClipboard(FlexGrid& AC, const QString& str, QWidget* conTXT1, bool ins);
    void КопироватьВБуфер();
    void Вставить(bool ins);
    void ОтменитьВвод();
    void УбратьКомбо();

    // ---- open and save (frmMDMulti_Open.cpp) ----
    void Открыть();
    void СоздатьФайл();
    // closeRequest: in, the caller closes after a success; cleared by every stop.
    bool Сохранить(bool& closeRequest);
    void СохранитьИЗакрыть(bool p);
    dlg::Answer СохранитьСпросить();
    void ОткрытьЗаново();
    // A field's value as its control holds it (check box "1"/"0", date
    // "dd.MM.yyyy"), and giving it one the way the control takes it.
    QString ЗначениеПоля(int id) const;
    void УстановитьЗначениеПоля(int id, const QString& value);
    void определенныеШирины();

    // ---- editing commands that come with the editing of fields ----
    void Редактирование(bool itsCopy);
    void КнопкаПоля(int id);
    void Расчет();
    void ВставитьСтроку();
    bool УдалитьСтроку(bool p);
    void ОчиститьПоля(int mode);
    void ДобавитьРаздел(const QString& key, bool withoutQuast);
    void УдалитьРаздел();
    void ВставкаСимвола();
    void CopyFrom(bool documentXml);

  protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  public:
    // ---- field events, switch rules, table cells and rows ----
    QString ИсходныйТекстЯчейкиM;   // the current cell's text when it was entered
    bool ИзмененоДоЯчейкиM = false; // NoSaveM when the current cell was entered
    // Field workers by field id (the handlers compute the id of the member at each event).
    void Ch_Click(int id);
    void DT_Change(int id);
    void Text_Change(int id);
    void TextM_Change(int id);
    void Text_LostFocus(int id);
    void TextM_LostFocus(int id);
    void Cm_Change(int id);
    void Cm_Click(int id);
    void Cm_GotFocus(int id);
    void Cm_LostFocus(int id);
    // Enter in a check box, date or list; true when the key was taken.
    bool КлавишаПоля(int id, int keyCode);
    // Keys of a single-line box; true when the key was taken.
    bool Text_KeyDown(int id, int keyCode, int shift);
    void ПерейтиКСледующемуПолю(int id);
    // Grid workers by the grid's field id.
    void FG_Click(int id);
    void FG_KeyDown(int id, int& keyCode, int shift);
    void FG_KeyPress(int id, int& keyAscii);
    void FG_Scroll(int id);
    void FG_EnterCell(int id);
    void FG_LeaveCell(int id);
    // In-cell editors (a list by its column row).
    void txtEdit_Change();
    void txtEdit_KeyDown(int& keyCode, int shift);
    void txtEdit_DblClick();
    void CmT_Change(int c);
    void CmT_Click(int c);
    void CmT_KeyDown(int c, int& keyCode, int shift);
    void ДобавитьСтрокуВКонец();

  private:
    void применитьПравило(int rule, int copy);
    void датьСостояние(int id, bool on, bool button, bool gridColour);
    void подключитьПоле(QWidget* w);
    void подключитьРедакторыЯчеек();
    FlexGrid* таблицаКоманды() const;
    // The column row of grid column `col` of the table in definition row r; -1 for none.
    int графаТаблицы(int r, int col) const;
    bool редакторыПодключены_ = false;
    ВопросНажатия удалениеСпрошено_; // the Delete key's question of this key press

  private:
    void createFurniture();
    void createToolbar();
    void buildField(int id, int r, int& tabIndex);
    void appendColumn(FlexGrid& grid, int c, int copy, double width, bool newest);
    bool копияПоказывается(int section, int copy, bool& stopAfter) const;
    void отметитьИзменение();
    void подключитьИзменения(QWidget* w);
    bool колесо(int angleDelta, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
    double рабочаяШирина() const;
    void разместитьМебель();
    bool свернуто() const;

    QList<QWidget*> поляОкна_;            // every field control built at run time
    QHash<QString, double> ширинаТекста_; // measured caption and hint widths, twips
    bool выгружено_ = false;
    bool закрывается_ = false;

    // ---- editing commands: nested values, side buttons, files, symbols, clearing, copies ----
  public:
    // Grid helpers.
    void Cells(FlexGrid& fg, int Row, int col);
    QComboBox* КомбоДляЯчейки(int kind, int columnRow) const;
    // Rounds the rows first … last (−1: the last row) by the columns' number formats.
    void округлениеТаблиц(int Index, int firstRow = 1, int lastRow = -1);
    void ПокраситьЯчейку(FlexGrid& fg, int r, int c);
    void ОчиститьТаблицу(FlexGrid* fg);
    // Clearing.
    void ОчиститьСведения(int mode);
    void очиститьВкладку(const QString& vk, int rr);
    bool ВкладкаЗаполнена(const QString& vk) const;
    // Symbols.
    void ВставитьСИМВ(const QString& sSimv);
    // File choosers of the side buttons.
    void ВыбратьФайлXML(int id);
    void ВыбратьКартинку(int id, const QString& kind);
    // Address XML as the address window's line (with this editor's region list).
    QString АдресXMLВТекст(const QString& xml) const;
    bool bezvoprM = false;         // the tab click makes no offer to add an optional section
    int НачалоВыделенияКомбоM = 0; // the combo's caret kept before the symbol window
    int ДлинаВыделенияКомбоM = 0;

  private:
    QString текстПоля(int id) const;
    void задатьТекстПоля(int id, const QString& text);
};

// The state the editors share: the editor the wheel serves (the one loaded
// last that is still open, so an outer editor is served again when a nested
// one closes) and the flags that keep change handlers quiet.
struct СостояниеMDMulti {
    std::vector<QPointer<frmMDMulti>> открытые;
    bool ИдетЗагрузкаMDMulti = false;
    bool ЗагрузкаТаблицыMDMulti = false;
    frmMDMulti* ТекущаяФормаMDMulti() const;
};
СостояниеMDMulti& состояниеMDMulti();
