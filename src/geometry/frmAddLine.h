#pragma once
// "Добавить дополнительные соединения": extra lines between the points of a
// drawing section's point table, one line row per chosen end point, appended
// to the section's line table. The dialog stays open after adding, so that
// more lines can be added.
#include <QDialog>
#include <QString>
#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class FlexGrid;
class ImageCombo;
class MainWindowGrids;

// The end points offered: the item text of every listed point row and its tick.
struct КонечнаяТочка {
    QString текст;
    QString отметка; // "" never touched, "0" not ticked, "1" ticked
    bool отмечена() const { return отметка == QStringLiteral("1"); }
};

class frmAddLine : public QDialog {
    Q_OBJECT
  public:
    explicit frmAddLine(MainWindowGrids& window, QWidget* parent = nullptr);

    // How the calculate command opens it: ПараметрДиалога gets the line
    // table's field id, the in-cell editors go away, the dialog is shown modally.
    static void openFor(MainWindowGrids& window, int lineTableId, QWidget* parent = nullptr);

    // Lists the rows of the point table beside the line table ПараметрДиалога.
    // False, after saying so, when no row has both coordinates: the dialog is not shown.
    bool Загрузить();
    // Selects the item whose text is exactly text, else the first item.
    static void ВыбратьСтроку(QComboBox& combo, const QString& text);
    void ПоказатьСтраницу();
    void Добавить();

    QComboBox* cmbStart = nullptr;
    QCheckBox* chkClear = nullptr;
    std::array<ImageCombo*, 4> ICm1{}; // 2 line type, 3 line colour
    QCheckBox* chkDlina = nullptr;
    QLineEdit* txtNote = nullptr;
    std::array<QCheckBox*, 10> Ch1{};
    std::array<QPushButton*, 2> Cmd1{};     // "<", ">"
    std::array<QPushButton*, 2> Отметить{}; // "-", "+"
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    std::vector<КонечнаяТочка> КонечныеТочки;
    int НомерСтраницы = 0;

  private:
    void Cmd1_Click(int index);
    void Ch1_Click(int index);
    void Отметить_Click(int index);
    void ICm1_Click(int index);
    MainWindowGrids& window_;
    // The last value each style combo held that was not one of its commands.
    std::array<QString, 4> прежнееЗначение_;
};
