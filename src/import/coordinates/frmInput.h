#pragma once
// The small choice window: the user picks one entry of a list that the caller
// filled, each entry carrying a number, and the window hands the number back.
// The mode goes in through ПараметрДиалога before the window is made:
//   99 — the copy of the declaration to copy from (list Cm1, answer in ВыбранныйЭлемент);
//    2 — a section copy to calculate or copy from (list Est, answer in
//        ПараметрДиалога and ЗначениеВыбора; the caller sets the captions);
//    5 — as 2;
//    1 — a land plot (list Cm1, answer in ВыбранныйЭлемент when one is chosen).
// The entry "Найти..." of Est searches the kinds of application.
// РезультатДиалога is -1 after OK and 0 after Cancel or the close box.
#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;

// Mode 99's answer: the item data of the chosen entry, -1 when none was chosen on OK.
extern int ВыбранныйЭлемент;

class frmInput : public QDialog {
    Q_OBJECT
  public:
    explicit frmInput(QWidget* parent = nullptr);

    QGroupBox* Frame2 = nullptr; // the list of mode 99
    QComboBox* Cm1 = nullptr;
    QGroupBox* Frame6 = nullptr; // the list of mode 2
    QComboBox* Est = nullptr;
    QPushButton* bPrint = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* Комманда2 = nullptr;

    // The buttons' work, callable as a click.
    void bPrint_Click();
    void bCancel_Click();
    void Комманда2_Click();
    // A choice in Est: "Найти..." opens the reference-list search.
    void Est_Click();

    int mode() const { return mode_; }

  protected:
    void reject() override;

  private:
    int mode_ = 0;
};
