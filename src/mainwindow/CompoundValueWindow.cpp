/*
 * Adapts the main window to ОкноСоставныхЗначений, so that copying a compound value can read it
 * like any other window that holds compound values. Definition cells come from the global tables
 * ОписаниеПолей and ОписаниеГраф. Field values, grids, the caption and the tab strip TS1 come from
 * the form, and copy flags from the global copy tables. Every call reads the current state and
 * nothing is cached. The adapter keeps a reference to the form, so it must not outlive it.
 */
#include "mainwindow/CompoundValueWindow.h"

#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/FlexGrid.h"
#include "platform/TabStrip.h"

namespace {

// A row outside the column, negative or past its end, reads as empty text: row 5 of a three-item
// column gives "".
QString cell(const QStringList& column, int row) {
    return row >= 0 && row < column.size() ? column[row] : QString();
}

class Главное final : public ОкноСоставныхЗначений {
  public:
    explicit Главное(Form1& form) : form_(form) {}
    bool главное() const override { return true; }
    int числоСтрок() const override { return ОписаниеПолей.ЧислоСтрок(); }
    QString типПоля(int r) const override { return cell(ОписаниеПолей.ТипПоля, r); }
    QString ключПоля(int r) const override { return cell(ОписаниеПолей.Закладка, r); }
    QString справочник(int r) const override { return cell(ОписаниеПолей.Справочник, r); }
    QString составнаяТаблица(int r) const override { return cell(ОписаниеПолей.СоставнаяТаблица, r); }
    QString раздел(int r) const override { return cell(ОписаниеПолей.Раздел, r); }
    QString наименование(int r) const override { return cell(ОписаниеПолей.Наименование, r); }
    int числоГраф() const override { return ОписаниеГраф.ЧислоСтрок(); }
    QString таблицаГрафы(int c) const override { return cell(ОписаниеГраф.Таблица, c); }
    QString графа(int c) const override { return cell(ОписаниеГраф.Графа, c); }
    QString редактор(int c) const override { return cell(ОписаниеГраф.Редактор, c); }
    QString справочникГрафы(int c) const override { return cell(ОписаниеГраф.Справочник, c); }
    int перваяГрафа(const QString& table) const override { return НомерНачальныйТаблицы(table, false); }
    int номерГрафы(const QString& table, const QString& column) const override {
        return НомерГрафы(table, column);
    }
    QString значение(int id) const override { return form_.ЗначениеПоля(id); }
    FlexGrid* таблица(int id) const override {
        // A negative id gives nullptr without asking the form. Otherwise part 0 of the field is
        // taken, and qobject_cast gives nullptr when that control is missing or is not a FlexGrid.
        return id < 0 ? nullptr : qobject_cast<FlexGrid*>(form_.Элемент(id, 0).control);
    }
    // Without a tab strip there are no tabs, and every tag and caption is empty.
    int числоВкладок() const override { return form_.TS1 ? form_.TS1->Count() : 0; }
    QString тегВкладки(int t) const override { return form_.TS1 ? form_.TS1->Tag(t) : QString(); }
    QString подписьВкладки(int t) const override { return form_.TS1 ? form_.TS1->Caption(t) : QString(); }
    bool копияДобавлена(int copy, const QString& section) const override {
        return ЭкземплярДобавлен(copy, НомерРаздела(section));
    }
    bool разделНаЭкранеМножественный() const override {
        // The key of the section on screen is the tag of the selected tab. A section number absent
        // from МножественныеРазделы reads as not multiple.
        if (!form_.TS1) return false;
        return МножественныеРазделы.value(НомерРаздела(form_.TS1->Tag(form_.TS1->SelectedItem())), false);
    }
    QString заголовок() const override { return form_.windowTitle(); }
    void задатьПаруПолей(int xmlField, int textField) override {
        // Both numbers are left on the form for its next Редактирование call, so they must be set
        // before редактироватьКопию.
        form_.НомерПоляXML = xmlField;
        form_.НомерПоляТекста = textField;
    }
    void редактироватьКопию() override { form_.Редактирование(true, false, false); }

  private:
    Form1& form_;
};

} // namespace

// The caller owns the adapter, which holds only a reference to the form.
std::unique_ptr<ОкноСоставныхЗначений> составныеЗначенияГлавного(Form1& form) {
    return std::make_unique<Главное>(form);
}
