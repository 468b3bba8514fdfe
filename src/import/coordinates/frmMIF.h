#pragma once
// "Параметры импорта из MapInfo": the columns of point names, contour
// designations and notes, and automatic contour numbering. The caller fills
// the lists and sets koordIm: set, OK returns list positions (the MIF/MID
// import); clear, the chosen column names (the import from MapInfo).
#include <QDialog>

class QCheckBox;
class QComboBox;

class frmMIF : public QDialog {
    Q_OBJECT
  public:
    explicit frmMIF(QWidget* parent = nullptr);

    // Input of the callers; it outlives the window.
    static inline bool koordIm = false;

    // Empties the three lists and gives each "(нет)" and then the columns.
    void Заполнить(const QStringList& columns);

    void OKButton_Click();
    void CancelButton_Click();
    void Check1_Click();

    QComboBox* Combo1 = nullptr; // point names
    QComboBox* Combo2 = nullptr; // contour designations
    QComboBox* Combo3 = nullptr; // notes
    QCheckBox* Check1 = nullptr; // "Автоматически нумеровать контуры"
};
