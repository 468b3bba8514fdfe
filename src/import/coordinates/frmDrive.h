#pragma once
// "Выбор диска": the user picks one of the mounted volumes; only a volume
// that exists and is ready is accepted. The choice goes in and out through
// ВыбранныйДиск; РезультатДиалога is -1 after OK, 0 otherwise.
#include <QDialog>
#include <QString>

class QComboBox;

// In: the drive to preselect (may be empty). Out after OK: the chosen drive;
// emptied by Cancel.
inline QString ВыбранныйДиск;

// A mounted volume at that root, valid and ready.
bool ДискСуществует(const QString& drive);

class frmDrive : public QDialog {
    Q_OBJECT
  public:
    explicit frmDrive(QWidget* parent = nullptr);

    void OKButton_Click();
    void CancelButton_Click();

    QComboBox* Drive1 = nullptr;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};
