#pragma once
// "Параметры импорта": the user ticks the parcels, parts or objects of a
// choice list and sets how the parcels are imported. The window reads and
// answers through ВыборИмпорта (mode flags, list, options) and РезультатДиалога.
// The ticks are kept per entry; only the check boxes of the two visible
// columns (at most 30) exist.
#include <QDialog>
#include <array>
#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class VibUch : public QDialog {
    Q_OBJECT
  public:
    // tabs: the tabs the main window has, for the 255 limit of separate tabs.
    explicit VibUch(int tabs, QWidget* parent = nullptr);

    int ЧислоПунктов() const { return int(entries_.size()); }
    int ПерваяКолонка() const { return firstColumn_; }
    // Entries from 0: caption and tick.
    QString Подпись(int entry) const { return entries_[size_t(entry)].caption; }
    bool Отмечен(int entry) const { return entries_[size_t(entry)].ticked; }
    // The user ticks or unticks an entry (the tick rule of "(ЕЗП)" applies).
    void Ch1_Click(int entry, bool ticked);
    // The check box that shows an entry; nullptr when the entry is not on the visible columns.
    QCheckBox* Флажок(int entry) const;

    void Cmd1_Click(int index);     // 0 "<", 1 ">"
    void Отметить_Click(int index); // 0 untick all, 1 tick all
    void OKButton_Click();
    void CancelButton_Click();

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QPushButton*, 2> Cmd1{};
    std::array<QPushButton*, 2> Отметить{};
    std::array<QRadioButton*, 3> Option1{};
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QPushButton* Комманда2 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

  private:
    struct Пункт {
        QString caption;
        long long value = 0; // the list position, or the entry's number in parts mode
        bool ticked = true;
        bool single = false; // "(ЕЗП)": ticked only alone
    };
    void РазместитьКолонки();
    void ПоказатьОтметки();

    std::vector<Пункт> entries_;
    std::vector<QCheckBox*> boxes_; // the visible columns: at most 30
    int firstColumn_ = 0;
    int tabs_ = 0;
    bool parts_ = false;
    bool filling_ = false;
};
