#pragma once
// The window "Адрес": an address composed level by level from the address
// classifier (region, district, city, locality, street), the rest typed, and
// handed back as a text and the stored value of the calling field's mode.
#include "address/AddressList.h"
#include "address/Classifier.h"
#include "address/HouseMatching.h"
#include "mainwindow/FieldWindows.h"

#include <QDialog>
#include <array>
#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmAdres : public QDialog {
    Q_OBJECT
  public:
    frmAdres(ВызовОкнаАдреса& call, const СвязьОкнаАдреса& link, ClassifierStore& store,
             QWidget* parent = nullptr);

    QFrame* Frame1 = nullptr;
    QCheckBox* chkRF = nullptr;
    QLineEdit *Index1 = nullptr, *Txt1 = nullptr, *Txt2 = nullptr, *txt3 = nullptr, *txtNumberRoom = nullptr;
    std::array<QComboBox*, 11> Com{};
    QPlainTextEdit *Other = nullptr, *Note = nullptr, *Name_Cons = nullptr;
    QLabel* Label2 = nullptr;
    std::array<QLabel*, 18> Label1{};
    QPushButton *clear = nullptr, *PasteOther = nullptr, *Command1 = nullptr, *Command2 = nullptr;

    QString isOwner;
    bool КлассификаторОткрыт = false;
    КодыАдреса коды;

    // Fills the list of a level (0 … 6) with the rows of a fill, keeping the
    // typed text; any other kind of fill empties the level.
    void ZapCombo(int i, const LevelFill& fill);
    void Autozap(int k);
    QString RegionCod(const QString& name);
    QString RegionCod2(const QString& name);
    QString ЗаписатьАдресXML();
    QString ЗаписатьАдресLocation();
    QString ПрочитатьАдресXML(const QString& stored);

    // The events of the level combos, by level.
    void Com_GotFocus(int level);
    void Com_Change(int level);
    void Com_Click(int level);
    void Com_Validate(int level);

    void Command1_Click(); // OK
    void Command2_Click(); // "Отмена"
    void clear_Click();
    void PasteOther_Click();

    // The boxes as the address writers read them.
    ПоляАдреса поля() const;
    const std::vector<ClassifierRow>& списокУровня(int level) const { return строкиУровня[size_t(level)]; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

  private:
    void построить();
    void разместить(bool withRF);
    void загрузить();
    void ЗаполнитьУровень(int level);
    void УточнитьКоды();
    void высотаБезСпискаДомов();
    void перейтиДальше(QWidget* from);
    int уровеньКомбо(const QObject* o) const;
    bool открытоГлавным() const;
    // Puts a stored text into a box; a text too long to lay out is shown cut,
    // the box is then read-only and gives back the stored text whole.
    void показать(QPlainTextEdit* box, const QString& text);
    QString текстПоля(const QPlainTextEdit* box) const;

    ВызовОкнаАдреса& вызов;
    СвязьОкнаАдреса связь;
    ClassifierStore& хранилище;
    int режим = 0;
    bool флажокРФ = false;
    std::array<std::vector<ClassifierRow>, 7> строкиУровня;
    std::array<QString, 7> метки; // the fill key each level list was built for
    СостояниеУточнения уточнение;
    std::array<УстановленныйУровень, 7> установлено; // by level, as last settled
    bool закрывается = false;
    struct Сокращенный {
        QString stored, shown;
    };
    std::map<const QPlainTextEdit*, Сокращенный> сокращенные;
};
