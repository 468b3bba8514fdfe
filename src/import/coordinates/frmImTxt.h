#pragma once
// "Параметры импорта" of a text file of points: the field separator, the
// cleaning of blanks and the fields of the point name, X and Y, one set per
// mode (ПараметрДиалога 0..2, a mode outside that range is 0). Columns count
// from 1, 0 names no column for the point names. Loading takes the stored
// settings; OK checks the columns and stores the record's set and the settings.
#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

class frmImTxt : public QDialog {
    Q_OBJECT
  public:
    explicit frmImTxt(QWidget* parent = nullptr);

    // OK also checks the columns against the lines of this text (the file to
    // be read, which outlives the window) and refuses, with the window open,
    // a column its lines do not have.
    void ПроверятьПоФайлу(const QString& text, const QString& fileName);

    void OKButton_Click();
    void CancelButton_Click();
    // The arrows of a column box: one step within 0..999.
    void UpDn1_Change(int index, int step);

    std::array<QRadioButton*, 3> Option1{}; // "Пробел", "Tab", "Символ:"
    QLineEdit* Text1 = nullptr;
    std::array<QCheckBox*, 2> Check1{}; // "Много пробелов как один", "Удалить начальные пробелы"
    QCheckBox* Check2 = nullptr;         // "Обозначения точек, столбец:"
    std::array<QLineEdit*, 3> Text2{};   // name, X, Y
    std::array<QToolButton*, 6> UpDn1{}; // up and down arrow of each box

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void separatorChosen();
    void namesClicked();
    int mode_ = 0;
    const QString* fileText_ = nullptr;
    QString fileName_;
};
