#pragma once
// A plain search window over one reference list: a filter box and the list's
// rows. It keeps the protocol of the search window the combo boxes open
// (ЗначениеВыбора, ФильтрКодаВыбора in; РезультатДиалога, ЗначениеВыбора out)
// until the full classifier window takes its place.
#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

class frmClsf : public QDialog {
    Q_OBJECT
  public:
    // Reads the list name and the code prefix from ЗначениеВыбора and ФильтрКодаВыбора.
    explicit frmClsf(QWidget* parent = nullptr);

    // "Выбрать": the current shown row becomes ЗначениеВыбора; without one the
    // user is asked to pick a row first and the window stays open.
    void Выбрать();
    // "Отмена": nothing is chosen.
    void Отмена();

    QLineEdit* Фильтр = nullptr;
    QListWidget* Строки = nullptr;
    QPushButton* КнопкаВыбрать = nullptr;
    QPushButton* КнопкаОтмена = nullptr;

  protected:
    void reject() override;

  private:
    void применитьФильтр();
};
