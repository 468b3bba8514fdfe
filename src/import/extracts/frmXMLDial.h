#pragma once
// "Импорт сведений": the default look of the points and lines an import writes
// into a drawing section (point sign and colour, line type and colour). OK
// stores the four texts into СтилиИмпорта and sets ЗапускИмпорта.ТипыИзДиалога;
// any other close leaves the styles as they were.
#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QPushButton;
class ImageCombo;

class frmXMLDial : public QDialog {
    Q_OBJECT
  public:
    explicit frmXMLDial(QWidget* parent = nullptr);

    // Selects the first item whose text equals the text exactly; item 1 when none does.
    static void ВыбратьСтроку(QComboBox& combo, const QString& text);

    // A picker chose an item: "палитра..." asks a colour, "другая..." a line width.
    void ICm1_Click(int index);
    void OKButton_Click();
    void CancelButton_Click();

    QGroupBox* Frame2 = nullptr;
    // 0 point sign, 1 point colour, 2 line type, 3 line colour.
    std::array<ImageCombo*, 4> ICm1{};
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Запомнить(int index);
    std::array<QString, 4> lastText_;
    std::array<int, 4> lastItem_{};
};
