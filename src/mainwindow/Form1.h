#pragma once
// The main window: the open document's section copies as pages of field
// controls under one tab strip, the toolbar of commands, the hint and exchange
// panels and the status bar. Field controls are built from the definition
// tables and reached by field id (copy − 1) × 1000 + definition row.
#include "mainwindow/ControlFamily.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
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

// What Form1.Элемент gives for a field id and part: a control, the text of a
// computed field, or nothing.
struct ЭлементПоля {
    QWidget* control = nullptr;
    bool computed = false; // a "Расчет" field: its text is in `text`
    QString text;
    explicit operator bool() const { return control || computed; }
};

class Form1 : public QMainWindow {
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

    // ---- services of the window that other parts call ----
    void УбратьКомбо();
    void УбратьКнопки();
    void Cells(FlexGrid* grid, int row, int col);
    void ОчиститьТаблицу(FlexGrid* grid);
    double ШиринаТаблицы() const;
    void ПодогнатьШиринуГраф(double width, bool force, bool keep);
    void НастроитьПутиФайлов(bool fromFileName);
    void ДоступностьПолей(int id);
    void ОткрытьСписки(bool bAdd, int iRz);
    void ОткрытьСпискиТаблиц();
    void ЗагрузитьНастройкиТаблиц();
    void ДобавитьНеобязательныйРаздел(int section, int copy);
    void ДобавитьРаздел(const QString& key, bool withoutShow);
    void УдалитьРаздел(const QString& key);
    void запомнитьПараметрыXML();
    bool СохранитьСпросить(int* answer = nullptr);
    void Статус(const QString& text); // the first panel of the status bar
    // Says in the status bar that a command comes with a later part of the program.
    void КомандаНеГотова(const QString& what);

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
    // (declarations of the document reader and writer go here)
    // ==== end of document files ====

    // ==== field editing: events of the field controls (field editing work) ====
    // Connects the events of a field control the builder has just made.
    void подключитьПоле(QWidget* control);
    // ==== end of field editing ====

    // ==== grid editing: in-cell editors, rows, rounding (grid editing work) ====
    // Connects the events of a field grid the builder has just made.
    void подключитьТаблицу(FlexGrid* grid);
    // Connects the floating in-cell editors (called once by the constructor).
    void подключитьРедакторыЯчеек();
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
    void addGridColumn(FlexGrid* grid, int gridRow, double pageWidth, bool copyAdded);
    void rebuildTabs();
    void colourCompoundCells(FlexGrid* grid, int row);
    void deleteFieldControls();
    template <class F> void forEachFamily(F f);
    bool activatedOnce_ = false;
    QList<QWidget*> fieldWidgets_;
};
