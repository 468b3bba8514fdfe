#pragma once
// The main window: the open document's section copies as pages of field
// controls under one tab strip, the toolbar of commands, the hint and exchange
// panels and the status bar. Field controls are built from the definition
// tables and reached by field id (copy − 1) × 1000 + definition row.
#include "mainwindow/ControlFamily.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/EventOnce.h"
#include "platform/FileStamp.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QWheelEvent;
struct ОкноВыбора;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;
class DatePicker;
class FlexGrid;
class ImageCombo;
class StatusBarEx;
class TabStrip;
class ToolBarEx;
class ToolBarButton;
class ToolBarButtonMenu;

class Form1 : public QMainWindow, public MainWindowImport {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;
    // The one main window of the program (nullptr before it exists).
    static Form1* instance();

    // ---- window furniture ----
    ToolBarEx* Toolbar1 = nullptr;
    StatusBarEx* SB1 = nullptr;
    TabStrip* TS1 = nullptr;
    QWidget* Client = nullptr;     // the area between toolbar and status bar (twips origin)
    QGroupBox* Frame1 = nullptr;   // the section page
    QScrollBar* VS1 = nullptr;     // page scroll bar
    QSpinBox* VSFg = nullptr;      // size spinner under the scroll bar
    QGroupBox* Frm2 = nullptr;     // hint panel "Панель информации:"
    QPlainTextEdit* Text11 = nullptr;
    QGroupBox* frmPortal = nullptr; // exchange panel
    QLabel* stLbl = nullptr;
    QLabel* status = nullptr;
    QLabel* lblUpd = nullptr;
    QLabel* lblSendUpd = nullptr;
    QPushButton* btnSend = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnInfo = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnMinPan = nullptr;
    QFrame* FrameFile = nullptr;
    QLabel* LabelFile = nullptr;
    QLineEdit* TextFile = nullptr;
    // A name typed into TextFile becomes the document's name on Enter only;
    // until then Esc, leaving the box or "Сохранить как" bring the document's name back.
    void ВернутьИмяФайла();
    // Before a save: a name typed and not confirmed is taken ("Да") or given
    // back ("Нет") as the user answers; false when the user cancels the save.
    bool ИмяФайлаПередСохранением();
    // The document's name as the program last set it or the user confirmed it:
    // a name typed into TextFile and not confirmed is not yet the document's.
    QString ПринятоеИмяФайла() const;
    QMenu* Версия = nullptr;              // schema-version popup menu
    std::vector<QAction*> Версия1;         // its items "Версия 06", "Версия 03", "Версия 02"
    QMenu* Техплан = nullptr;             // purposes-of-works popup menu
    std::vector<QAction*> Техплан1;
    // In-cell editors of the grids.
    std::vector<ImageCombo*> ICm1;         // 1 point signs, 2 line types, 3 colours (0 unused)
    std::vector<QComboBox*> CmT;           // list editor of ОписаниеГраф row j
    QComboBox* CmU2 = nullptr;
    QLineEdit* txtEdit = nullptr;

    // ---- field control families ----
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
    // Texts of computed fields, by field id.
    QHash<int, QString> ВычисляемыеЗначения;

    // ---- window state ----
    QString РазмещенРаздел;
    int РазмещенЭкземпляр = 0;
    bool СкрытьЭлементы = false;
    bool ВкладкаПоказывается = false;
    int ПоследнийВидимыйЭлемент = -1;
    int FGIndex = -1;            // grid served by the in-cell editor
    int АктивнаяТаблица = -1;    // grid whose cell was entered last
    bool ОкноЗагружено = false;  // the load handler has finished
    bool ЗагрузкаЗавершена = false;
    bool ПоказатьСоветы = false;
    bool ПланВерсииОткрыт = false;
    double ШиринаТаблицыДо = 0;
    int ЧислоПунктовОткрыть = 0;
    QStringList ФразыЦелиРабот;

    // ---- field access ----
    ЭлементПоля Элемент(int i, int n) const;
    QWidget* ЭлементУправления(int i, int n) const { return Элемент(i, n).control; }
    int ЭлементНомер(const QObject* control) const;
    // The value of a field as its control holds it (text box and combo text,
    // check box "1"/"0", date "dd.MM.yyyy", computed text); "" for a grid.
    QString ЗначениеПоля(int id) const;
    // Gives a value to a field's control the way the control takes a value.
    bool УстановитьЗначениеПоля(int id, const QString& value);

    // ---- section engine ----
    void СоздатьЭлементыРаздела(bool bAdd, int iRz);
    void РазместитьЭлементыРаздела(const QString& key, int& copy);
    void TS1_BeforeClick(bool& cancel);
    void TS1_Click();
    void VS1_Change();
    void ОчиститьФорму();
    void очиститьВкладку(const QString& vk, int rr);
    void ИзменитьВерсиюXML();
    // The copy number a tab stands for: the digits of its caption, none meaning 1.
    static int НомерЭкземпляраВкладки(const QString& caption);
    // Builds now the pages the start put off until after its first paint.
    void ПостроитьОтложенныеРазделы();

    // ---- services of the window that other parts call ----
    void УбратьКомбо();
    void УбратьКнопки();
    void Cells(FlexGrid* grid, int row, int col);
    void ОчиститьТаблицу(FlexGrid* grid);
    // The tabs and the cell-move flag as the coordinate-table tools see them.
    int ЧислоВкладок() const override;
    QString ТегВкладки(int index) const override;
    QString ЗаголовокВкладки(int index) const override;
    int ВыбраннаяВкладка() const override;
    bool ПереходЯчейки() const override { return ИдетПереходЯчейки; }
    // The focused control and the last entered grid as the importers see them.
    АктивныйЭлемент АктивныйЭлементОкна() const override;
    int НомерТекущейТаблицы() const override { return АктивнаяТаблица; }
    void ОкруглитьТаблицу(int id) override { округлениеТаблиц(id); }
    void ВыбратьВкладкуБезПоказа(int index) override;
    void ВыбратьВкладку(int index) override;
    double ШиринаТаблицы() const;
    void ПодогнатьШиринуГраф(double width, bool force, bool keep);
    void НастроитьПутиФайлов(bool fromFileName);
    void ДоступностьПолей(int id);
    void ОткрытьСписки(bool bAdd, int iRz);
    // only: the list editors to fill, by column row (every one when empty).
    void ОткрытьСпискиТаблиц(const std::vector<bool>& only = {});
    void ЗагрузитьНастройкиТаблиц();
    void ДобавитьНеобязательныйРаздел(int section, int copy);
    void ДобавитьРаздел(const QString& key, bool withoutShow);
    void УдалитьРаздел(const QString& key);
    void запомнитьПараметрыXML();
    bool СохранитьСпросить(int* answer = nullptr);
    void Статус(const QString& text); // the first panel of the status bar
    // Says that a command is not available in this program (core/Unavailable.h).
    void КомандаНедоступна(const QString& what);

    // ---- caption, hints, undo ----
    void ЗаголовокОкна();
    void Подсказка(int index);
    QString найтиПодсказку(const QString& s) const;
    void ПодсказкиВкладок();
    void ОтменитьВвод();
    // The mouse wheel over the window: moves a grid's current row or scrolls the page.
    // Returns true when the wheel event was handled here.
    bool КолесоГлавного(int angleDelta, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

    // ---- commands ----
    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar1_ButtonMenuClick(const QString& buttonKey, const QString& itemKey, int position);
    // The window's key preview; returns true when the key was swallowed.
    bool Form_KeyDown(int keyCode, int shift);
    void Версия1_Click(int index);
    void btnHelp_Click();
    void СоздатьФайл();
    void ЗаполнитьРазделПоУмолчанию(const QString& section, const QString& firstKey, const QString& lastKey);

    // ---- life cycle ----
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    bool Form_QueryUnload(); // false keeps the window open
    void Form_Unload();

    // ==== document files, section copies, user files (document work) ====
    // Reads a document file into the window. The file is read and checked whole
    // first; one that cannot be read leaves the open document as it was and
    // says why (false). convert: in, the file is one of an older version to
    // convert; out, whether it was converted (then the document shows modified).
    bool Открыть(QString& sFile, bool& convert);
    bool Открыть(const QString& path, bool convert);
    // The open command: ask to save, the open-file dialog, the reader.
    void ОткрытьФайлДиалог();
    // A recent-file item of the "Open" menu (its position from 1): ask to save, then open it.
    void openRecentFile(int position);
    // Moves the values an older version kept elsewhere into this version's
    // fields, once a converted document has been read.
    void ПреобразоватьИзВерсии(int& oldVersion);
    // The document at the top of the recent files, in the settings store and the "Open" menu.
    void ПоследнийФайл();
    // The save commands: to the file the document's name stands for, or to one
    // chosen in the save dialog. False when nothing was saved.
    bool saveDocument();
    bool saveDocumentAs();
    // The file the document's name (TextFile) stands for.
    QString documentFilePath() const;
    // Writes the open document to a file, nothing else changed (blank plans
    // are written this way too). False with the reason when it failed.
    bool writeDocumentFile(const QString& path, QString* error = nullptr);
    // User layout and list files.
    void СохранитьНастройки();
    void ЗаполнитьСпискиПоУмолчанию();
    void ЗаполнитьСпискиТаблицПоУмолчанию(const std::vector<bool>& only = {});
    void СохранитьСписки();
    void СохранитьСпискиТаблиц();
    // Brings the column lists file up to date; returns the lines it now holds (none when unreadable).
    QStringList заполнитьList(const QString& path, bool addDefaults);
    int НайтиИдентификаторСправочника(const QString& column) const;
    // Writes the layout and both list files; false when one of them failed (said to the user).
    bool saveUserFiles();
    // ==== end of document files ====

    // ==== version conversion (lead) ====
    // Moves the values an older version kept in other fields into the fields of
    // the current version, after a document was read in conversion mode.
    void преобразоватьДокументИзВерсии(int storedVersion);
    // The blank plan of a version in the plans folder, found whatever the case of its name.
    static QString ИмяПланаВерсии(int version);
    // Opens the blank plan of a version, writing it from a new document of that
    // version first when it is missing. False when it could not be opened.
    bool ОткрытьПланВерсии(int version);
    // The version-change command: -1 for a version the list does not hold.
    void СменитьВерсиюДокумента(int code);
    // Suppresses the notice after a version change (set by the sub-record editor's add-section command).
    bool БезСообщенияВерсии = false;
    // ==== end of version conversion ====

    // ==== field editing: events of the field controls (field editing work) ====
    // Connects the events of a field control the builder has just made.
    void подключитьПоле(QWidget* control);
    // This window as the file and folder choosers reach it (status bar, field texts, tabs).
    ОкноВыбора ОкноВыбораГлавного();

    // Routers: one per family and event, each given the field id.
    void Cm_Click(int id);
    void Cm_Change(int id);
    void Cm_GotFocus(int id);
    void Cm_LostFocus(int id);
    void Cm_KeyDown(int id, int keyCode, int shift);
    void Ch_Click(int id);
    void Ch_GotFocus(int id);
    void Ch_KeyDown(int id, int keyCode, int shift);
    void Text_Change(int id);
    void Text_GotFocus(int id);
    void Text_LostFocus(int id);
    bool Text_KeyDown(int id, int keyCode, int shift); // true: the key is consumed
    void TextM_Change(int id);
    void TextM_GotFocus(int id);
    void TextM_LostFocus(int id);
    void TextM_MouseUp(int id, int button, const QPoint& globalPos);
    void DT_Change(int id);
    void DT_GotFocus(int id);
    void DT_KeyDown(int id, int keyCode, int shift);
    void Cmd_GotFocus(int id);
    // Enter: the focus goes to the next field below, scrolling the page as needed.
    void ПерейтиКСледующемуПолю(int id);
    void ЗаполнитьКИИзСписка(int row, QComboBox* combo);
    void ЗаполнитьСписокКопийРаздела(int id);
    void VSFg_Change();
    int СколькоМинут() const;
    // The engineer records behind the items of "КИВыбрать", item n ↔ record n.
    QStringList ЗаписиКИ;
    bool ИдетУстановкаГалочки = false;

    // Popup menus of the text fields and their items.
    QMenu* КРНаименование = nullptr;
    std::vector<QAction*> КРНаименование1;
    QMenu* ОУВидИспользования = nullptr;
    std::vector<QAction*> ОУВидИспользования1;
    QStringList ПунктыШаблонов;
    int ПолеМеню = -1;
    void ЗаполнитьМенюШаблонов(const QString& kind);
    void МенюВыбратьТекст(int index);
    void МенюШаблонТекста(int index);
    void МенюШаблонАкта(int index);
    // Template expansion from position start (from 1) and the default conclusion (content tools).
    QString РазобратьШаблон(int start, const QString& text);
    void ЗаполнитьЗаключение();

    // Commands of field editing.
    int НомерПоляXML = -1;   // the compound value's field for the editing command
    int НомерПоляТекста = -1; // its readable text field
    void Редактирование(bool itsCopy, bool rj, bool setFocusOnLogin);
    void КопироватьВБуфер();
    // Returns true when the command has pasted itself and the key must not reach the control.
    bool Вставить(bool ins);
    void КнопкаПоля(int id);
    void ВыбратьФайлКЛАДР(int id);
    void ВыбратьФайлXML(int id);
    void ОткрытьРедакторXML();
    void ВставкаСимвола();
    void ВставитьСИМВ(const QString& sSimv);
    int НачалоВыделенияКомбо = 0;
    int ДлинаВыделенияКомбо = 0;
    void СтолбцыИсходныхДанных(bool onlyClear);

    // Exchange panel.
    void btnSend_Click();
    void btnRefresh_Click();
    void btnInfo_Click();
    void btnMinPan_Click();

    bool поляПодключены_ = false;
    int VSFgПоследнее_ = 0;
    QPointer<QWidget> редакторШаблонов_; // the one editor window of the plan templates
    // ==== end of field editing ====

    // ==== grid editing: in-cell editors, rows, rounding (grid editing work) ====
    // Connects the events of a field grid the builder has just made.
    void подключитьТаблицу(FlexGrid* grid);
    // Connects the floating in-cell editors (called once by the constructor).
    void подключитьРедакторыЯчеек();

    // Routers of the grid events; id is the grid's field id.
    void FG_Click(int id);
    void FG_GotFocus(int id);
    void FG_RowColChange(int id);
    void FG_SelChange(int id);
    void FG_Scroll(int id);
    // Places the cell's editor over the current cell and loads it.
    void FG_EnterCell(int id);
    // Commits the editor into the cell it was placed over, tidies the cell and
    // rounds the edited table.
    void FG_LeaveCell(int id);
    // Enter walks the cells, Delete and Insert change rows; a handled key becomes 0.
    void FG_KeyDown(int id, int& keyCode, int shift);
    // Esc in an in-cell editor: the cell gets back the text it had when it was
    // entered and the document its modified mark, the editor goes and the grid
    // keeps the focus. False when no in-cell editor has the focus.
    bool ОтменитьПравкуЯчейки();

    // Events of the in-cell editors (a handled key becomes 0).
    void ICm1_Click(int index);
    void ICm1_KeyDown(int index, int& keyCode, int shift);
    void ICm_KeyDown(int& keyCode); // Tab and Enter in an image combo or CmU2 move the cell on
    void txtEdit_Change();
    void txtEdit_KeyDown(int& keyCode, int shift);
    void txtEdit_KeyPress(int& keyAscii);
    void txtEdit_DblClick();
    void CmT_Change(int index);
    void CmT_Click(int index);
    void CmT_KeyDown(int index, int& keyCode, int shift);
    void CmT_KeyPress(int index, int& keyAscii);
    // The list editor of an editor kind (CmU2 when there is none of that kind).
    QComboBox* КомбоДляЯчейки(int kind, int row);
    // The typing limit of the text editor (32767: none).
    int ПределВводаЯчейки() const;

    // Grid services.
    int GetCellIndex(FlexGrid* grid, int row, int col) const; // row × Cols + col; -1 when it cannot be read
    void ВставитьВСтолбец(FlexGrid* grid, int c, int r, int k);
    // The next row below rw with the X and Y (and with ut the X + 2, Y + 2) texts of
    // row rw, -1 when there is none; with graph only inside rw's contour.
    // lastSearched receives the last row looked at (rw when none).
    int ОдинаковыеТочки(FlexGrid* grid, int x, int y, int rw, bool graph, bool ut, int* lastSearched = nullptr);

    // Rows of the focused table (or of the table of the focused in-cell editor).
    void ДобавитьСтрокуВКонец();
    // Asks and inserts rows or shifts cells down; fgkre: one row at the top of
    // the selection of `grid`, without a question.
    void ВставитьСтроку(bool fgkre, FlexGrid* grid = nullptr);
    // Asks and deletes rows or shifts cells up; bDelete (the Delete key): clears
    // a filled selection instead, does nothing for one cell. True when the
    // table was changed.
    bool УдалитьСтроку(bool bDelete);
    // Brings the numbers of a table into the form its columns require.
    // Rounds rows first … last of the table (every row by default).
    void округлениеТаблиц(int index, int first = 1, int last = -1);

    QString ТекстТекущейЯчейки;     // text of the cell entered last
    bool ИдетПереходЯчейки = false; // raised while Cells moves a current cell

    // Internals shared by the grid editing files.
    struct РедакторЯчейки {
        QPointer<FlexGrid> grid; // the cell the shown editor was placed over
        int row = -1, col = -1;
        QString loaded;      // what the editor showed after loading
        QString cellAtEntry; // the cell's text when it was entered
        bool modifiedAtEntry = false; // ДокументИзменен when it was entered
        bool chosen = false;          // the user picked an item of the list or typed into it
    };
    РедакторЯчейки редакторЯчейки_;
    QObject* фильтрРедакторов_ = nullptr;
    ВопросНажатия удалениеСпрошено_; // the Delete key's question of this key press
    FlexGrid* таблицаПоля(int id) const;
    FlexGrid* таблицаКоманды() const;
    void отметитьИзменение();
    // Writes what a shown image combo or CmU2 holds into its cell; hides the editors
    // it commits. whenHiding: the editors are taken away without the cell changing.
    bool закрепитьРедакторы(bool whenHiding);
    void подключитьСписокЯчейки(QComboBox* list);
    // ==== end of grid editing ====

    // Layout geometry in twips of the client area (furniture) and of the page.
    void РазместитьВТвипах(QWidget* w, double left, double top, double width, double height);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void createFurniture();
    void createToolbar();
    void buildField(int id, int row, int& tabIndex, double pageWidth);
    void addGridColumn(FlexGrid* grid, int gridRow, double pageWidth, bool copyAdded, int col = -1);
    void rebuildTabs();
    void colourCompoundCells(FlexGrid* grid, int row);
    void deleteFieldControls();
    template <class F> void forEachFamily(F f);
    bool activatedOnce_ = false;
    QList<QWidget*> fieldWidgets_;
    class ОтложенныеРазделы;
    std::unique_ptr<ОтложенныеРазделы> отложенные_;
    bool отложитьСтраницы_ = false; // raised by the start around its new document
    QHash<QString, int> ширинаТекстов_; // captions measured by the layout, for the font шрифтШирин_
    QString шрифтШирин_;
    std::vector<bool> добавитьГрафы(double pageWidth, const std::vector<bool>& sections,
                                    const std::vector<QList<int>>& copies);
    void построитьОтложенныйРаздел(int section, const QList<int>& copies, const QList<int>& added,
                                   const std::vector<int>& tabStart);
    void открытьСписки(const std::function<QList<int>(int section)>& copiesOf);
    // The document's file as it was opened or last saved.
    FileStamp файлДокумента_;
};

// A main window made and loaded as the start of the program makes it. With a
// document named on the command line, that document takes the place of the
// blank plan of the first activation.
Form1* новоеГлавноеОкно(const QString& document = QString());

// The document a start names on its command line (a registered file type
// passes it), its path as the folder the program was started in gives it:
// taken before anything changes that folder, the one place where that folder
// counts. Empty where none is named.
QString документКоманднойСтроки(const QStringList& arguments);
// Opens that document in the main window, as the start does once the window
// is up: the plan is saved back to the file named, wherever the current folder
// is by then.
bool открытьДокументКоманднойСтроки(Form1& form, const QString& document);
