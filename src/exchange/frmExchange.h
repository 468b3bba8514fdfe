#pragma once
// The window "Обмен информацией с Росреестром": the plans the exchange log
// knows on the left, the packages of the chosen plan with their received
// documents above right, the details of the chosen package below. Modeless,
// one at most; the main window's exchange commands drive it through
// ОкноОбменаИнтерфейс.
#include "exchange/ExchangeWindow.h"
#include "exchange/Packages.h"
#include "exchange/frmExchangeLayout.h"

#include <QHash>
#include <QPoint>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidgetItem;
class StatusBarEx;
class ToolBarEx;
class TreeViewEx;

// What the exchange window asks of the main window. Set to the main window
// at start; tests put their own in place.
struct ГлавноеОкноОбмена {
    std::function<bool()> СохранитьСпросить;          // false: the user chose to stay
    std::function<bool(const QString& path)> Открыть; // opens a document file
    std::function<void()> Настройки;                  // the program settings window
};
ГлавноеОкноОбмена& главноеОкноОбмена();

// Called after the window changed the exchange log: writes the stored log
// (СохранитьЖурнал). Tests put their own in place.
std::function<void()>& СохранитьЖурналОбмена();

// Makes the exchange window the one ОкноОбмена() loads; called once at start.
void ПодключитьОкноОбмена();

// moc writes the names of base classes into generated code it cannot compile
// with letters outside ASCII.
using ExchangeWindowInterface = ОкноОбменаИнтерфейс;

class frmExchange : public QWidget, public ExchangeWindowInterface {
    Q_OBJECT
  public:
    explicit frmExchange(QWidget* parent = nullptr);
    ~frmExchange() override;
    // The public variable, not QWidget's finder of a window by id.
    using ExchangeWindowInterface::find;

    // ---- what the main window's commands use ----
    void Form_Activate() override;
    void Toolbar1_ButtonClick(const QString& key) override;
    QString ВыбранныйПакетТекст() const override;
    QString ВыбранныйПакетПуть() const override;
    void ПоказатьДокументы(const QString& key, pugi::xml_node zip) override;
    QWidget* Окно() override { return this; }

    // ---- the tree of plans ----
    void ЗаполнитьДерево();
    void trMP_NodeClick(QTreeWidgetItem* node);
    // The key of the root above the selected plan, or of the selected root; "" for none.
    QString КорневойКлюч() const;

    // ---- packages and details ----
    void ПоказатьПакеты(QTreeWidgetItem* planNode);
    void ВыбратьПакет(QTreeWidgetItem* entry);
    void ОчиститьСведения();

    // ---- commands ----
    void Toolbar1_ButtonMenuClick(const QString& buttonKey, const QString& itemKey);
    void ОткрытьПлан();
    void РазвернутьВсе(bool expanded);
    void ПодсказкаУзла(TreeViewEx* tree, const QPoint& pixel);
    void МенюФайла(TreeViewEx* tree, const QPoint& pixel);
    void путь_Click();
    // Removes the chosen package, or the chosen plan, from the log after asking.
    void УдалитьИзСписка();
    // Repairs the log and builds both trees anew, keeping the chosen plan.
    void ВосстановитьЛог();

    // Stores a document received for a package (see СохранитьПолученныйДокумент
    // of SaveReceived.h); answers "Отмена" overwrite all later files of this window.
    QString СохранитьПолученныйДокумент(pugi::xml_node description, const QString& content,
                                        const QString& fileName, pugi::xml_node zip, bool decrypt);
    // The check of the sending settings (SendSettings.h).
    QString ПроверитьНастройкиОтправки(const QStringList& keys, const QStringList& captions,
                                       const QVariantList& required, const QStringList& defaults,
                                       const QVariantList& collect, QStringList& values, QString& login);

    // ---- controls ----
    ToolBarEx* Toolbar1 = nullptr;
    StatusBarEx* SB1 = nullptr;
    QWidget* Client = nullptr; // between toolbar and status bar
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* frWkq = nullptr;
    QGroupBox* frZIP = nullptr;
    QGroupBox* frSend = nullptr;
    TreeViewEx* trMP = nullptr;
    TreeViewEx* trFiles = nullptr;
    QPushButton* repair = nullptr;
    QMenu* gr = nullptr;
    QAction* путь = nullptr;
    QHash<QString, QWidget*> Поля;   // the details' boxes by name
    QHash<QString, QLabel*> Подписи; // their labels by name ("lbl" + box)
    QString ВыбранныйПуть;
    bool ПерезаписатьВсе = false;

    // The text of a details box ("" for a name that is none).
    QString ТекстПоля(const QString& box) const;
    const РазметкаОбмена& Разметка() const { return разметка_; }

  protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void Form_Load();
    void Form_Unload();
    void Form_Resize();
    void добавитьКорни();
    void очиститьДеревья();
    void trMP_Expand(QTreeWidgetItem* node);
    void ПоказатьСведения(QTreeWidgetItem* entry, bool& changed);
    void снятьОтметкуНового(pugi::xml_node entry, pugi::xml_node zip);
    const ЗаписьПакета* записьПакета(const QTreeWidgetItem* entry) const;
    void построитьПанель();
    void построитьСведения();
    void статус(const QString& text);
    void порталНедоступен(const QString& what);

    std::vector<ЗаписьПакета> пакеты_; // the entries of trFiles, in its order
    QHash<QString, size_t> пакетПоКлючу_;
    int план_ = -1; // the entry number of the plan whose packages are listed
    РазметкаОбмена разметка_;
    bool загружено_ = false;
    bool выгружено_ = false;
    // The tool tip's memory, shared by both trees.
    QPoint мышь_{0, 0};
    const QTreeWidgetItem* узелПодМышью_ = nullptr;
};
