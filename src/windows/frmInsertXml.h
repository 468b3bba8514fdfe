#pragma once
// The document-entry picker: the user chooses one of the document entries of
// the plan that copying collected (ДокументыПлана), narrowing the list by the
// tab and by the field or table where an entry stands, and sees where the
// chosen one stands. The choice goes back as its index in ПараметрДиалога
// with РезультатДиалога -1; "Отмена", Esc and the close box leave both as they were.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class ОкноСоставныхЗначений;

class frmInsertXml : public QDialog {
    Q_OBJECT
  public:
    // The window's load; `main` names the main window's tabs and fields.
    explicit frmInsertXml(const ОкноСоставныхЗначений& main, QWidget* parent = nullptr);

    // The name of the tab-filter item whose key is `key`; "" when there is none.
    QString ИмяВкладки(int key) const;
    void ЗаполнитьДокументы();

    // The lists' Click handling, also run when code selects an item.
    void razdel_Click();
    void pole_Click();
    void doc_Click();
    void bPrint_Click();

    QComboBox* razdel = nullptr; // tab filter
    QComboBox* pole = nullptr;   // field/table filter
    QComboBox* doc = nullptr;    // the entries
    QLabel* lRazdel = nullptr;   // where the selected entry stands
    QPushButton* bPrint = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* Комманда2 = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void выбрать(QComboBox* list, int index);

    const ОкноСоставныхЗначений& main_;
    // The index each filter handled last, as decimal text; empty at first.
    QString тегВкладки_, тегПоля_;
};

// Shows the picker over the entries of ДокументыПлана (the caller has set РезультатДиалога to 0).
void ВыбратьДокументИзСписка(const ОкноСоставныхЗначений& main);
