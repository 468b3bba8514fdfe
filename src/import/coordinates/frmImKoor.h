#pragma once
// "Параметры вставки": the insert parameters every importer asks before it
// writes points (ИмпортКоординат.ПараметрыВставки), fitted to the section of
// the main window's selected tab. OK stores the choice and the setting
// User\vil; Cancel and the close box change nothing but what loading sets.
#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class MainWindowGrids;

class frmImKoor : public QDialog {
    Q_OBJECT
  public:
    // Loads the window: the controls from the record, the start number from the document.
    explicit frmImKoor(MainWindowGrids& window, QWidget* parent = nullptr);

    void OKButton_Click();
    void CancelButton_Click();

    std::array<QCheckBox*, 4> Check1{}; // north-west, clockwise, empty row, swap X and Y
    std::array<QRadioButton*, 3> Option1{};
    std::array<QRadioButton*, 2> Option2{};
    std::array<QRadioButton*, 2> Option3{};
    std::array<QRadioButton*, 3> Option4{};
    QLineEdit* Text1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QGroupBox* Frame5 = nullptr; // "Столбцы для вставки (только для уточняемых)", never shown
};
