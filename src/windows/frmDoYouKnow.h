#pragma once
// The tips window of the start: one tip at a time from the shuffled list,
// stepped forwards and backwards round the list, a tip's link opened by a
// click on it, and "Больше не показывать" kept in Settings\ShowOnStart
// however the window is closed.
#include "windows/Tips.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QPushButton;
class QTextEdit;

class frmDoYouKnow : public QDialog {
    Q_OBJECT
  public:
    // The window's load: reads the list and shuffles it (a seed of the clock
    // unless one is given) and shows tip 0.
    explicit frmDoYouKnow(QWidget* parent = nullptr, std::optional<quint32> seed = std::nullopt,
                          const QByteArray& list = СписокСоветов());

    void ПоказатьСовет(bool forward);
    // A click in the tip with the caret at `position`.
    void txt_Click(int position);

    QList<Совет> Советы;
    int ТекущийСовет = 0; // the index of the tip on show

    QTextEdit* txt = nullptr;
    QCheckBox* chkShowOnStart = nullptr;
    QPushButton* btnPrevious = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnClose = nullptr;

  protected:
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void показать(int index);
    void оформить();
    bool выгружено_ = false;
};

// Shows the tips window modally over its owner.
void ОткрытьСоветы(QWidget& owner);
