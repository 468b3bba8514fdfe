#pragma once
// The parameters of the spreadsheet and Word-table imports (columns by letters
// or by numbers, the rows to read) and the plot choice of an object file. The
// mode flags of ИмпортКоординат.ПараметрыExcel choose the face; OK stores the
// answers in that record for the rest of the program run.
#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

class frmEx : public QDialog {
    Q_OBJECT
  public:
    // status: where the refused keys are reported (the main window's first panel).
    explicit frmEx(std::function<void(const QString&)> status = {}, QWidget* parent = nullptr);

    void OKButton_Click();
    void CancelButton_Click();

    QGroupBox* Frame1 = nullptr;    // "Столбцы"
    QGroupBox* Frame2 = nullptr;    // "Строки"
    QGroupBox* Frame3 = nullptr;    // "Выберите участок"
    std::array<QComboBox*, 3> C1{}; // X, Y, point name: letters
    std::array<QLineEdit*, 3> T2{}; // X, Y, point name: numbers
    std::array<QLineEdit*, 2> Text1{};
    std::array<QRadioButton*, 2> O1{};
    QComboBox* Cm1 = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void(const QString&)> status_;
};
