#pragma once
// "Копирование координат": the user picks the coordinate table (a section
// copy) whose points are copied into the focused table, and, for a drawing
// section, the look of the copied points. The window copies nothing; its
// answer stays in ИсточникРаздел, ИсточникЭкземпляр, ТипыИзИсходнойТаблицы
// and СтилиИмпорта, with РезультатДиалога -1 after OK and 0 otherwise.
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class ImageCombo;
class MainWindowGrids;

class frmImDial : public QDialog {
    Q_OBJECT
  public:
    // fromGr: the target is a table of a drawing section, so the style choices are shown.
    frmImDial(MainWindowGrids& window, bool fromGr, QWidget* parent = nullptr);

    // Lists every added section copy whose coordinate table holds data and
    // preselects the previous choice. False, after saying so, when there is
    // none: the window is then not shown.
    bool Загрузить();
    // Opens the window for one question; gives РезультатДиалога.
    static int Спросить(MainWindowGrids& window, bool fromGr, QWidget* parent = nullptr);

    void OKButton_Click();
    // The pickers follow the box "из исходной таблицы": ticked, they show the
    // default look and are locked, unless every section is chosen.
    void ОбновитьТипы();
    void ТипыПоУмолчанию();

    const bool fromGr;
    QGroupBox* Frame1 = nullptr;
    QComboBox* Cm1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QCheckBox* Ch1 = nullptr;
    std::array<ImageCombo*, 4> ICm1{}; // point sign, point colour, line type, line colour
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

  private:
    MainWindowGrids& window_;
};
