#pragma once
// The splash window shown at start: closes after a second, on a key that
// types a character, or on a click on its frame.
#include <QDialog>

class QFrame;
class QTimer;

class frmSplash : public QDialog {
    Q_OBJECT
  public:
    explicit frmSplash(QWidget* parent = nullptr);
    QFrame* Frame1 = nullptr;
    QTimer* Часы1 = nullptr;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};
