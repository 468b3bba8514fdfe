#pragma once
// The common body of the two print choice dialogs: a frame of check boxes in
// columns of 15, two columns to a page, "<" and ">" that step one column,
// "+" and "--" that tick or clear every entry, OK and Cancel. The window is
// narrow while one column suffices and wide from 15 entries on.
#include <QDialog>
#include <QString>
#include <array>
#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;

class CheckPagesDialog : public QDialog {
    Q_OBJECT
  public:
    // Geometry in twips: the width of an entry, the left of the second
    // column, the frame and window widths when narrow and when wide.
    struct Размеры {
        double ширинаОтметки, леваяВторогоСтолбца;
        double рамкаУзкая, окноУзкое, рамкаШирокая, окноШирокое;
        double окноИсходное;
    };
    CheckPagesDialog(const Размеры& sizes, QWidget* parent);

    QGroupBox* Frame1 = nullptr;
    std::vector<QCheckBox*> Ch1;
    std::array<QPushButton*, 2> Cmd1{};     // "<", ">"
    std::array<QPushButton*, 2> Отметить{}; // "--" clears, "+" ticks
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void Cmd1_Click(int index);
    void Отметить_Click(int index);
    void Form_Resize();
    int страница() const { return page_; }
    // The entries shown now, in entry order.
    std::vector<int> видимыеОтметки() const;

  protected:
    QCheckBox* добавитьОтметку(const QString& caption, const QString& tag, bool ticked);
    void показатьСтраницу(int page);
    void расположить(QWidget* w, double left, double top, double width, double height);
    // The client height in twips.
    double высотаОкна_ = 6915;

  private:
    Размеры sizes_;
    int page_ = 0;
};
