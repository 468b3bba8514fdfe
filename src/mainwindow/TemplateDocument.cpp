/*
 * Adapts the main window to ДокументШаблонов, so template expansion reads section copies, field
 * values and table cells through Form1. Each table read finds the grid again by field id, from
 * part 0 of the field's element. A field with no FlexGrid reads as 0 rows and empty cells. The
 * object keeps a reference to the form and must not outlive it.
 */
#include "mainwindow/TemplateDocument.h"

#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/FlexGrid.h"

namespace {

class Главный final : public ДокументШаблонов {
  public:
    explicit Главный(Form1& form) : form_(form) {}
    QList<int> добавленныеКопии(int section) const override {
        QList<int> copies;
        // An out-of-range section has no copies; the rest are checked from copy 1 upward, so the
        // list comes out ascending.
        if (section < 0 || section >= ЧислоРазделовМакс) return copies;
        for (int c = 1; c <= ЧислоЭкземпляров[size_t(section)]; ++c)
            if (ЭкземплярДобавлен(c, section)) copies << c;
        return copies;
    }
    QString значениеПоля(int id) const override { return form_.ЗначениеПоля(id); }
    int строкТаблицы(int id) const override {
        const FlexGrid* g = grid(id);
        return g ? g->Rows() : 0;
    }
    QString ячейка(int id, int row, int column) const override {
        const FlexGrid* g = grid(id);
        // Positions outside the grid read as empty text rather than reaching TextMatrix.
        if (!g || row < 0 || column < 0 || row >= g->Rows() || column >= g->Cols()) return QString();
        return g->TextMatrix(row, column);
    }

  private:
    FlexGrid* grid(int id) const {
        // A negative id, or a control that is not a FlexGrid, gives nullptr.
        return id < 0 ? nullptr : qobject_cast<FlexGrid*>(form_.Элемент(id, 0).control);
    }
    Form1& form_;
};

} // namespace

std::unique_ptr<ДокументШаблонов> документШаблоновГлавного(Form1& form) {
    return std::make_unique<Главный>(form);
}
