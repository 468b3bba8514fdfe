#pragma once
// The font dialog of the "Шрифт" fields (frmFont) and the symbol dialog of the
// insert-symbol command (frmSim). Both are modal and hand their choice back
// through the shared variables below and РезультатДиалога (-1 confirmed, 0 not).
#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// In: the font to preselect ("" means "Times New Roman"); out: the chosen font.
extern QString ИмяШрифта;
// Out: the insertion text of the chosen symbol.
extern QString ВыбранныйСимвол;
// The list position of the symbol chosen last, preselected next time; 0 at start.
extern int НомерВыбранногоСимвола;

// The ten symbols in list order: the name shown and the text inserted.
struct СимволВставки {
    const char16_t* shown;
    const char16_t* inserted;
};
extern const СимволВставки СимволыВставки[10];

class frmFont : public QDialog {
    Q_OBJECT
  public:
    // Loads the dialog: the installed font families, sorted, with ИмяШрифта selected.
    explicit frmFont(QWidget* parent = nullptr);
    QListWidget* List1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* Label1 = nullptr; // the sample

    void OKButton_Click();
    void CancelButton_Click();

  private:
    void showSample();
};

class frmSim : public QDialog {
    Q_OBJECT
  public:
    explicit frmSim(QWidget* parent = nullptr);
    QListWidget* List1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void OKButton_Click();
    void CancelButton_Click();
};

// The side button of a "Шрифт" field: shows frmFont on `fontName`; true and the
// chosen name in `fontName` when the user confirmed.
bool ВыбратьШрифт(QString& fontName, QWidget* parent = nullptr);
// The insert-symbol command: shows frmSim; true and the text to insert in
// `inserted` when the user confirmed.
bool ВыбратьСимвол(QString& inserted, QWidget* parent = nullptr);
