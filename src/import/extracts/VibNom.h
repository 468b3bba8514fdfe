#pragma once
// "Параметры импорта КПТ": the user ticks the block boundary, the boundaries
// and the zones a territory plan offers. The window reads and answers through
// ВыборГраницЗон (lists in, ticked positions out) and РезультатДиалога. One
// check box per item; a frame shows two columns of seven at a time.
#include <QDialog>
#include <array>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

class VibNom : public QDialog {
    Q_OBJECT
  public:
    // tabs: the tabs the main window has, for the 255 limit.
    explicit VibNom(int tabs, QWidget* parent = nullptr);

    int ЧислоГраниц() const { return int(Ch1.size()); }
    int ЧислоЗон() const { return int(Ch2.size()); }
    int СтолбецГраниц() const { return columns_[0]; }
    int СтолбецЗон() const { return columns_[1]; }

    void Cmd1_Click(int index);      // boundary paging: 0 "<", 1 ">"
    void Cmd2_Click(int index);      // zone paging
    void Отметить_Click(int index);  // boundaries: 0 clear all, 1 tick all
    void Отметить1_Click(int index); // zones
    void OKButton_Click();
    void CancelButton_Click();

    QCheckBox* Check1 = nullptr;
    QGroupBox* Frame1 = nullptr; // boundaries
    QGroupBox* Frame2 = nullptr; // zones
    std::vector<QCheckBox*> Ch1;
    std::vector<QCheckBox*> Ch2;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    std::array<QPushButton*, 2> Cmd1{};
    std::array<QPushButton*, 2> Cmd2{};
    std::array<QPushButton*, 2> Отметить{};
    std::array<QPushButton*, 2> Отметить1{};
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* Комманда2 = nullptr;

  private:
    void Листать(int frame, int index);
    static void ОтметитьВсе(std::vector<QCheckBox*>& boxes, int index);

    int tabs_ = 0;
    std::array<int, 2> columns_{};
};
