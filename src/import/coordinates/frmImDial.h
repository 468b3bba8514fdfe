#pragma once
// "Копирование координат": the user picks the coordinate table (a section
// copy) whose points are copied into the focused table, and, for a drawing
// section, the look of the copied points and of new points. The window copies
// nothing; its answer stays in ИсточникРаздел, ИсточникЭкземпляр,
// ТипыИзИсходнойТаблицы and СтилиИмпорта (and the new-points choices), with
// РезультатДиалога -1 after OK and 0 otherwise.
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
    void ПриВыбореРаздела();
    // The pickers of a group (0 existing points, 1 new points) follow its box
    // "из исходной таблицы": ticked, they show the default look and are
    // locked.
    void ОбновитьТипы(int group);
    void ТипыПоУмолчанию(int group);
    // A picker chose an item: the palette and the thickness are asked here.
    void ICm1_Click(int index);
    // Selects the first item of that text; the first item when none has it.
    static void ВыбратьСтроку(QComboBox& picker, const QString& text);

    const bool fromGr;
    QGroupBox* Frame1 = nullptr;
    QComboBox* Cm1 = nullptr;
    QCheckBox* AllEx = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    std::array<QCheckBox*, 2> Ch1{};
    // 0..3 existing points, 4..7 new points: point sign, point colour, line type, line colour.
    std::array<ImageCombo*, 8> ICm1{};
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* Комманда2 = nullptr;

  private:
    MainWindowGrids& window_;
    std::array<QString, 8> lastText_;
    std::array<int, 8> lastItem_{};
};
