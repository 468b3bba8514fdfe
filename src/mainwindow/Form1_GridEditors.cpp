// Tables of the main window are edited in place: entering a cell floats one
// editor over it (a text box, an image combo of point signs, line types or
// colours, the list of the section's points, or the column's own list),
// loaded from the cell; the text box and the column lists write every change
// straight into the cell, the combos are committed when the cell is left or
// the editors are taken away.
#include "mainwindow/Form1.h"

#include "core/Choosers.h"
#include "core/Combos.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/StyleLists.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "definitions/Definitions.h"
#include "geometry/TableTools.h"
#include "mainwindow/Copies.h"
#include "mainwindow/FieldsInternal.h"
#include "mainwindow/GridRules.h"
#include "mainwindow/TextLimit.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/TabStrip.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <functional>

namespace {

// Picture alignment of style pictures: right edge, vertically centred.
constexpr int ВыравниваниеКартинки = 7;

// An event handler is the boundary where an unexpected failure is reported.
template <class F> void обработчик(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        dlg::unexpected(0, QString::fromUtf8(e.what()));
    }
}

// The caret of an edit the way the key rules read it: the start of the
// selection, or the caret when nothing is selected.
int началоВыделения(const QLineEdit* e) {
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}
int длинаВыделения(const QLineEdit* e) {
    return int(e->selectedText().size());
}

// The last column the keys move to: a narrow last column holds a compound
// value's XML and is never walked into.
int последняяГрафа(const FlexGrid* g) {
    const int bound = g->ColWidth(g->Cols() - 1) < 20 ? g->Cols() - 1 : g->Cols();
    return bound - 1;
}

bool ячейкаДанных(const FlexGrid* g, int row, int col) {
    return g && row >= 1 && row < g->Rows() && col >= 1 && col < g->Cols();
}

// Runs f with (row, col) the current cell of the grid, the grid's events held
// back when the cursor has to move, and puts the cursor back afterwards.
template <class F> void наЯчейке(FlexGrid& g, int row, int col, F f) {
    if (g.Row() == row && g.Col() == col) {
        f();
        return;
    }
    ПодъемЗагрузкиТаблицы guard;
    const int r0 = g.Row(), c0 = g.Col(), rs = g.RowSel(), cs = g.ColSel();
    g.setRow(row);
    g.setCol(col);
    f();
    ВыделитьЯчейки(g, r0, c0, rs, cs);
}

// Where an editor stands over the current cell, in its parent's pixels.
QPoint местоЯчейки(Form1& f, FlexGrid* grid, QWidget* editor, int& widthTwips, int& heightTwips) {
    const int left = grid->CellLeft(), top = grid->CellTop();
    widthTwips = grid->CellWidth();
    heightTwips = grid->CellHeight();
    QWidget* parent = editor->parentWidget() ? editor->parentWidget() : &f;
    const QPoint inWindow = grid->mapTo(&f, QPoint(ТвипыВПиксели(left), ТвипыВПиксели(top)));
    return parent->mapFrom(&f, inWindow);
}

// A list editor shows the cell's text as it is: the item exactly equal to it
// becomes the selected item, and a text that no item equals stays with no item
// selected, so that leaving the cell writes back what was there.
void показатьТекстЯчейки(QComboBox& list, const QString& cell) {
    const int i = cell.isEmpty() ? -1 : list.findText(cell, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) list.setCurrentIndex(-1);
    list.setEditText(cell);
    if (i >= 0) list.setCurrentIndex(i);
}

QString текстОпределения(const QStringList& column, int row) {
    return row >= 0 && row < column.size() ? column[row] : QString();
}

// Keys, focus and double clicks of the floating editors that their widgets
// have no signals for.
class ФильтрРедакторов : public QObject {
  public:
    explicit ФильтрРедакторов(Form1& f) : QObject(&f), f_(f) {}

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return false;
        const bool isText = w == f_.txtEdit, isPoints = w == f_.CmU2;
        const bool isList = !isText && !isPoints && w->objectName() == QLatin1String("CmT");
        const int index = isList ? w->property("Index").toInt() : -1;
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            int code = vbKeyCode(k);
            const int shift = vbShiftState(k->modifiers());
            const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            if (isText) {
                if (code) f_.txtEdit_KeyDown(code, shift);
                if (code == 0) return true;
                if (enter) {
                    int ascii = 13;
                    f_.txtEdit_KeyPress(ascii);
                    return ascii == 0;
                }
            } else if (isList) {
                if (code) f_.CmT_KeyDown(index, code, shift);
                if (code == 0) return true;
                if (enter) {
                    int ascii = 13;
                    f_.CmT_KeyPress(index, ascii);
                    return ascii == 0;
                }
            } else if (isPoints) {
                if (code) f_.ICm_KeyDown(code);
                if (code == 0) return true;
            }
            return false;
        }
        case QEvent::FocusIn:
            if (isList)
                f_.Подсказка(index);
            else if (isPoints)
                f_.Подсказка(-2);
            return false;
        case QEvent::MouseButtonDblClick:
            if (isText) f_.txtEdit_DblClick();
            return false;
        default:
            return false;
        }
    }

  private:
    Form1& f_;
};

// Taking away the in-cell editor that has the focus hands the focus back to
// its grid first: keys typed next then go to the table, never to whichever
// control follows the editor in the tab order (a box of another page, the
// file name).
void фокусТаблицеРедактора(Form1& f) {
    QWidget* focus = QApplication::focusWidget();
    // Just after a modal window the main window may not be active again yet:
    // the control it gives the focus back to is its own focus widget.
    if (!focus || focus->window() != f.window()) focus = f.focusWidget();
    if (!focus) return;
    auto inside = [focus](const QWidget* w) { return w && (w == focus || w->isAncestorOf(focus)); };
    bool editor = inside(f.txtEdit) || inside(f.CmU2);
    for (ImageCombo* ic : f.ICm1)
        editor = editor || inside(ic);
    for (QComboBox* c : f.CmT)
        editor = editor || inside(c);
    if (!editor) return;
    FlexGrid* grid = f.таблицаПоля(f.АктивнаяТаблица);
    if (!grid || !grid->isVisible()) return;
    // The table's hint is shown already; the focus only comes home.
    const QSignalBlocker quiet(grid);
    grid->setFocus();
}

// A character typed on a table whose current cell is not being edited starts
// the cell's editing with that character.
void символНаТаблице(Form1& f, int id, int& keyAscii) {
    if (const FlexGrid* grid = f.таблицаПоля(id))
        поля::начатьПравкуСимволом(&f, grid->Row(), keyAscii, [&] { f.FG_EnterCell(id); });
}

} // namespace

// ---- wiring ----

void Form1::подключитьТаблицу(FlexGrid* grid) {
    if (!grid) return;
    auto id = [this, grid] { return ЭлементНомер(grid); };
    connect(grid, &FlexGrid::EnterCell, this, [=, this] { обработчик([&] { FG_EnterCell(id()); }); });
    connect(grid, &FlexGrid::LeaveCell, this, [=, this] { обработчик([&] { FG_LeaveCell(id()); }); });
    connect(grid, &FlexGrid::RowColChange, this, [=, this] { обработчик([&] { FG_RowColChange(id()); }); });
    connect(grid, &FlexGrid::SelChange, this, [=, this] { обработчик([&] { FG_SelChange(id()); }); });
    connect(grid, &FlexGrid::Scroll, this, [=, this] { обработчик([&] { FG_Scroll(id()); }); });
    connect(grid, &FlexGrid::Click, this, [=, this] { обработчик([&] { FG_Click(id()); }); });
    connect(grid, &FlexGrid::GotFocus, this, [=, this] { обработчик([&] { FG_GotFocus(id()); }); });
    connect(grid, &FlexGrid::KeyDown, this,
            [=, this](int& keyCode, int shift) { обработчик([&] { FG_KeyDown(id(), keyCode, shift); }); });
    connect(grid, &FlexGrid::KeyPress, this,
            [=, this](int& keyAscii) { обработчик([&] { символНаТаблице(*this, id(), keyAscii); }); });
}

void Form1::подключитьРедакторыЯчеек() {
    if (!фильтрРедакторов_) фильтрРедакторов_ = new ФильтрРедакторов(*this);
    for (int i = 1; i < int(ICm1.size()); ++i) {
        ImageCombo* ic = ICm1[size_t(i)];
        if (!ic) continue;
        connect(ic, &ImageCombo::Click, this, [this, i] {
            редакторЯчейки_.chosen = true;
            обработчик([&] { ICm1_Click(i); });
        });
        connect(ic, &ImageCombo::Change, this, [this] { редакторЯчейки_.chosen = true; });
        connect(ic, &ImageCombo::KeyDown, this,
                [this, i](int& keyCode, int shift) { обработчик([&] { ICm1_KeyDown(i, keyCode, shift); }); });
    }
    if (CmU2) {
        CmU2->setEditable(true);
        CmU2->setInsertPolicy(QComboBox::NoInsert);
        CmU2->setCompleter(nullptr);
        установитьПредел(CmU2);
        CmU2->installEventFilter(фильтрРедакторов_);
    }
    if (txtEdit) {
        txtEdit->setFrame(false);
        установитьПредел(txtEdit);
        txtEdit->installEventFilter(фильтрРедакторов_);
        connect(txtEdit, &QLineEdit::textChanged, this, [this] { обработчик([&] { txtEdit_Change(); }); });
    }
    for (QComboBox* list : CmT)
        подключитьСписокЯчейки(list);
}

// The column lists are made by the section builder as it meets list columns;
// each is wired the first time a cell of its column is entered.
void Form1::подключитьСписокЯчейки(QComboBox* list) {
    if (!list || list->property("zvtCellEditor").toBool()) return;
    list->setProperty("zvtCellEditor", true);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCompleter(nullptr);
    list->installEventFilter(фильтрРедакторов_);
    установитьПредел(list->lineEdit());
    const int index = list->property("Index").toInt();
    // Typing is a change; a choice from the list is a click.
    connect(list->lineEdit(), &QLineEdit::textEdited, this,
            [this, index] { обработчик([&] { CmT_Change(index); }); });
    connect(list, &QComboBox::activated, this, [this, index] { обработчик([&] { CmT_Click(index); }); });
}

// ---- small services ----

FlexGrid* Form1::таблицаПоля(int id) const {
    return id >= 0 ? qobject_cast<FlexGrid*>(Элемент(id, 0).control) : nullptr;
}

// The grid the row commands act on: the focused grid, or the grid of the
// focused in-cell editor; none with any other control focused.
FlexGrid* Form1::таблицаКоманды() const {
    for (QWidget* v = focusWidget(); v && v != this; v = v->parentWidget()) {
        const QString name = v->objectName();
        if (name.toUpper().startsWith(QLatin1String("FG"))) return qobject_cast<FlexGrid*>(v);
        if (name == QLatin1String("CmU2") || name == QLatin1String("ICm1") ||
            name == QLatin1String("txtEdit") || name == QLatin1String("CmT"))
            return таблицаПоля(АктивнаяТаблица);
    }
    return nullptr;
}

void Form1::отметитьИзменение() {
    ДокументИзменен = true;
    ЗаголовокОкна();
}

int Form1::ПределВводаЯчейки() const {
    return ПределВвода(txtEdit);
}

QComboBox* Form1::КомбоДляЯчейки(int kind, int row) {
    QComboBox* chosen = nullptr;
    if (kind >= 1 && kind <= 3 && kind < int(ICm1.size()))
        chosen = ICm1[size_t(kind)];
    else if (kind == ВидРедактора::Список && row >= 0 && row < int(CmT.size()))
        chosen = CmT[size_t(row)];
    return chosen ? chosen : CmU2;
}

// ---- routers of the grid events ----

void Form1::FG_Click(int id) {
    FG_EnterCell(id);
}

void Form1::FG_GotFocus(int id) {
    Подсказка(id);
}

// A move of the cursor or of the selection changes nothing in the document;
// the edits themselves mark it modified.
void Form1::FG_RowColChange(int) {}
void Form1::FG_SelChange(int) {}

void Form1::FG_Scroll(int) {
    УбратьКомбо();
}

// ---- entering a cell ----

void Form1::FG_EnterCell(int id) {
    АктивнаяТаблица = id;
    FGIndex = id;
    if (ЗагрузкаТаблицы) return;
    ТекстТекущейЯчейки.clear();
    FlexGrid* grid = таблицаПоля(id);
    if (!grid || grid->Row() <= 0) return;
    // A hidden column is never edited: the cell on its left is entered instead.
    if (grid->Col() > 1 && grid->ColWidth(grid->Col()) == 0) grid->setCol(grid->Col() - 1);

    const int r = id % 1000;
    const QString table = текстОпределения(ОписаниеПолей.Закладка, r);
    // A click on the caption of the first data column selects the whole column.
    if (grid->Row() == 1 && grid->Col() == 1 && grid->Rows() > 2 && grid->RowSel() == grid->Rows() - 1 &&
        grid->ColSel() == 1)
        SortContours(*this, grid, table);
    УбратьКомбо();
    // Bring the cell into view before an editor stands over it: the grid's
    // scroll takes the editors away.
    grid->CellLeft();

    const int first = ОписаниеПолей.ПерваяГрафа.value(r, -1);
    const int g = first < 0 ? -1 : first + grid->Col() - 1;
    const QString cell = grid->Text();
    if (g >= 0 && g < ОписаниеГраф.ЧислоСтрок()) {
        редакторЯчейки_ = {grid, grid->Row(), grid->Col(), QString(), cell, ДокументИзменен};
        const int kind = ВидРедактораГрафы(g);
        if (kind < 1 || kind == ВидРедактора::Составное) {
            int w = 0, h = 0;
            const QPoint at = местоЯчейки(*this, grid, txtEdit, w, h);
            txtEdit->setGeometry(at.x(), at.y(), ТвипыВПиксели(w - 8), ТвипыВПиксели(h - 8));
            QPalette pal = txtEdit->palette();
            pal.setColor(QPalette::Base, colorFromOle(grid->BackColor()));
            txtEdit->setPalette(pal);
            txtEdit->show();
            txtEdit->raise();
            txtEdit->setText(cell);
            txtEdit->setSelection(0, int(cell.size()));
            if (ПределТекста* p = пределТекста(txtEdit))
                if (auto limit = ПределПоМаксДлине(ОписаниеГраф.МаксДлина[g])) p->limit = *limit;
            txtEdit->setFocus();
            txtEdit->setEnabled(ЧислоОпределения(ОписаниеГраф.Ширина[g]) != 0);
            txtEdit->setReadOnly(kind == ВидРедактора::Составное && !ОписаниеГраф.Справочник[g].isEmpty());
            редакторЯчейки_.loaded = cell;
        } else {
            QComboBox* e = КомбоДляЯчейки(kind, g);
            if (e && e != CmU2 && e->objectName() == QLatin1String("CmT")) подключитьСписокЯчейки(e);
            if (e) {
                int w = 0, h = 0;
                const QPoint at = местоЯчейки(*this, grid, e, w, h);
                e->setGeometry(at.x(), at.y(), ТвипыВПиксели(grid->ColWidth(grid->Col()) - 8),
                               e->sizeHint().height());
                e->show();
                e->raise();
                e->setFocus();
                if (auto* ic = qobject_cast<ImageCombo*>(e); ic && kind >= 1 && kind <= 3) {
                    // Point signs, line types, colours: the item of the cell's word, else
                    // the last item with the free value the cell holds, else the cell's
                    // own text; an empty cell opens on the first item.
                    ic->setSelectedItem(1);
                    const QString up = cell.toUpper();
                    bool found = false;
                    for (int i = 1; i <= ic->ComboItemsCount() && !found; ++i)
                        if (ic->ComboItemText(i).toUpper() == up) {
                            ic->setSelectedItem(i);
                            found = true;
                        }
                    if (!found) {
                        const int last = ic->ComboItemsCount();
                        const QString t = ОбрезатьПробелы(cell);
                        if ((kind == ВидРедактора::Цвет && ЧислоОпределения(t) > 0) ||
                            (kind == ВидРедактора::ТипЛинии &&
                             ЧислоОпределения(QString(t).replace(u',', u'.')) > 0)) {
                            ic->setSelectedItem(last);
                            ic->setText(cell);
                            found = true;
                        } else if (kind == ВидРедактора::ЗнакТочки) {
                            double size = 0;
                            const QString name = РазобратьЗнакТочки(cell, size);
                            if (size > 0) {
                                // The size is written as the program writes numbers,
                                // whatever the user's regional settings.
                                ic->setSelectedItem(last);
                                ic->setText(ОбрезатьПробелы(name + u' ' + ЧислоВТекст(size)));
                                found = true;
                            }
                        }
                        if (!found && !t.isEmpty()) показатьТекстЯчейки(*ic, cell);
                    }
                } else if (kind == ВидРедактора::ТочкаРаздела && e == CmU2) {
                    // The points of the section's point table, by contour and number.
                    const QString pointTable = ТаблицаТочекЛиний(table);
                    const int pointRow = pointTable.isEmpty() ? -1 : НомерЗакладки(pointTable);
                    FlexGrid* points = pointRow < 0 ? nullptr : таблицаПоля((id / 1000) * 1000 + pointRow);
                    if (points && points->Rows() >= 2) {
                        CmU2->clear();
                        for (int w = 1; w < points->Rows(); ++w) {
                            const QString item = ПунктТочки(
                                points->TextMatrix(w, 1), points->TextMatrix(w, 2), points->TextMatrix(w, 3),
                                points->TextMatrix(w, 4), points->TextMatrix(w, 0));
                            if (!item.isEmpty()) CmU2->addItem(item);
                        }
                        CmU2->setCurrentIndex(-1);
                        CmU2->setEditText(QString());
                        const QString t = ОбрезатьПробелы(cell).toUpper();
                        if (!t.isEmpty())
                            for (int i = 0; i < CmU2->count(); ++i)
                                if (CmU2->itemText(i).toUpper() == t) {
                                    CmU2->setCurrentIndex(i);
                                    break;
                                }
                    }
                } else if (kind == ВидРедактора::Список) {
                    // The column's list: the cell's text, and its item when there is one.
                    if (ПределТекста* p = пределТекста(e->lineEdit()))
                        p->limit = ПределПоМаксДлине(ОписаниеГраф.МаксДлина[g]).value_or(БезПредела);
                    показатьТекстЯчейки(*e, cell);
                }
                e->setProperty("TabIndex", grid->property("TabIndex"));
                e->setFocus();
                // As in a text cell, the first key typed replaces what a style cell's
                // editor offers (for an empty cell, its first item) instead of adding to it.
                if (kind >= 1 && kind <= 3 && e->lineEdit()) e->lineEdit()->selectAll();
                редакторЯчейки_.loaded = e->currentText();
            }
        }
    }
    Подсказка(АктивнаяТаблица);
    ТекстТекущейЯчейки = grid->Text();
}

// ---- taking the editors away ----

bool Form1::закрепитьРедакторы(bool whenHiding) {
    bool changed = false;
    FlexGrid* grid = редакторЯчейки_.grid;
    int row = редакторЯчейки_.row, col = редакторЯчейки_.col;
    if (!grid && !whenHiding) {
        // An editor shown without an entry works on the active table's current cell.
        grid = таблицаПоля(АктивнаяТаблица);
        if (grid) {
            row = grid->Row();
            col = grid->Col();
        }
    }
    const bool cellOk = ячейкаДанных(grid, row, col);
    // The points list only showed what it could not offer (a reference to a row
    // without coordinates): unless the user changed it, the cell keeps its text.
    auto unchanged = [this](const QString& text) {
        return text == редакторЯчейки_.loaded && редакторЯчейки_.loaded != редакторЯчейки_.cellAtEntry;
    };
    struct Вид {
        QString text;
        qint64 picture;
        OleColor back, fore;
        bool operator==(const Вид&) const = default;
    };
    auto вид = [](const FlexGrid& g) {
        return Вид{g.Text(), g.CellPicture().cacheKey(), g.CellBackColor(), g.CellForeColor()};
    };

    for (int i = 1; i < int(ICm1.size()); ++i) {
        ImageCombo* ic = ICm1[size_t(i)];
        if (!ic) continue;
        if (!ic->isHidden() && cellOk) {
            const QString text = ic->Text();
            const bool command = text == ic->ComboItemText(ic->ComboItemsCount());
            // A command item is no value, and taken away in its cell the list writes
            // only what the user chose or changed in it: what it offered on entry (for
            // an empty cell its first item) is written when the cell is left, not
            // before, unless the user picked that very item.
            const bool offered = text == редакторЯчейки_.loaded && !редакторЯчейки_.chosen;
            if (!(whenHiding && (command || offered))) {
                наЯчейке(*grid, row, col, [&] {
                    const Вид before = вид(*grid);
                    grid->setText(text);
                    grid->setCellPicture(QPixmap());
                    if (i == 1 || i == 2) {
                        for (int j = 1; j <= ic->ComboItemsCount(); ++j)
                            if (ic->ComboItemText(j) == text && ic->ComboItemImage(j) > 0) {
                                grid->setCellPicture(ImageToch(i).ListImages(ic->ComboItemImage(j)));
                                grid->setCellPictureAlignment(ВыравниваниеКартинки);
                            }
                    } else if (i == 3) {
                        // A background of 0 is the grid's own colour, so black is written as 1.
                        OleColor back = OleColor(ЦветПоИмени(text));
                        if (back == 0) back = 1;
                        grid->setCellBackColor(back);
                        grid->setCellForeColor(OleColor(КонтрастныйЦвет(int(back))));
                    }
                    changed = changed || !(before == вид(*grid));
                });
            }
        }
        ic->hide();
    }

    if (CmU2 && !CmU2->isHidden()) {
        if (cellOk) {
            const QString text = CmU2->currentText();
            if (!unchanged(text)) {
                QString value;
                if (!text.isEmpty() && CmU2->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
                    value = text;
                if (grid->TextMatrix(row, col) != value) {
                    grid->setTextMatrix(row, col, value);
                    changed = true;
                }
            }
        }
        CmU2->hide();
    }
    return changed;
}

void Form1::УбратьКомбо() {
    if (закрепитьРедакторы(true)) отметитьИзменение();
    фокусТаблицеРедактора(*this);
    редакторЯчейки_ = {};
    for (ImageCombo* ic : ICm1)
        if (ic) ic->hide();
    for (QComboBox* c : CmT)
        if (c) c->hide();
    if (CmU2) CmU2->hide();
    if (txtEdit) {
        txtEdit->hide();
        txtEdit->setEnabled(true);
        txtEdit->setReadOnly(false);
        if (ПределТекста* p = пределТекста(txtEdit)) p->limit = БезПредела;
    }
}

bool Form1::ОтменитьПравкуЯчейки() {
    QWidget* focused = поля::активныйЭлемент(this);
    if (!поля::редакторЯчейки(focused) || focused->isHidden()) return false;
    FlexGrid* grid = редакторЯчейки_.grid;
    if (grid && grid->isVisible()) grid->setFocus();
    // The combos write into their cell only when it is left: hidden first, they write nothing.
    for (ImageCombo* ic : ICm1)
        if (ic) ic->hide();
    if (CmU2) CmU2->hide();
    const int row = редакторЯчейки_.row, col = редакторЯчейки_.col;
    if (ячейкаДанных(grid, row, col) && grid->TextMatrix(row, col) != редакторЯчейки_.cellAtEntry) {
        grid->setTextMatrix(row, col, редакторЯчейки_.cellAtEntry);
        if (ДокументИзменен && !редакторЯчейки_.modifiedAtEntry) {
            ДокументИзменен = false;
            ЗаголовокОкна();
        }
    }
    УбратьКомбо();
    return true;
}

void Form1::УбратьКнопки() {
    фокусТаблицеРедактора(*this);
    Cmd.forEachBuilt([](int id, QPushButton* b) {
        if (id < ЭлементовВНаборе) b->hide();
    });
    if (txtEdit) {
        txtEdit->hide();
        if (ПределТекста* p = пределТекста(txtEdit)) p->limit = БезПредела;
    }
}

// ---- leaving a cell ----

void Form1::FG_LeaveCell(int) {
    if (ЗагрузкаТаблицы) return;
    const int r = АктивнаяТаблица % 1000;
    if (АктивнаяТаблица < 0 ||
        текстОпределения(ОписаниеПолей.ТипПоля, r).toUpper() != QStringLiteral("ТАБЛИЦА"))
        return;
    FlexGrid* grid = таблицаПоля(АктивнаяТаблица);
    if (!grid || grid->Row() <= 0) return;
    int row = grid->Row(), col = grid->Col();
    if (редакторЯчейки_.grid == grid && ячейкаДанных(grid, редакторЯчейки_.row, редакторЯчейки_.col)) {
        row = редакторЯчейки_.row;
        col = редакторЯчейки_.col;
    }

    bool changed = закрепитьРедакторы(false);
    for (QComboBox* c : CmT)
        if (c && !c->isHidden()) {
            grid->setFocus();
            c->hide();
        }
    if (txtEdit && !txtEdit->isHidden()) {
        grid->setFocus();
        txtEdit->hide();
        if (ПределТекста* p = пределТекста(txtEdit)) p->limit = БезПредела;
    }
    редакторЯчейки_ = {};

    if (ячейкаДанных(grid, row, col)) {
        const QString text = grid->TextMatrix(row, col);
        if (!ТекстЯчейкиНеЧистится(text, grid->TextMatrix(0, col), grid->ColWidth(col) == 0)) {
            QString cleaned = text;
            cleaned = ОчиститьЗначение(cleaned, false);
            if (cleaned != text) {
                grid->setTextMatrix(row, col, cleaned);
                changed = true;
            }
        }
        if (ОбрезатьПробелы(grid->TextMatrix(row, col)).isEmpty())
            наЯчейке(*grid, row, col, [&] {
                if (!grid->CellPicture().isNull()) {
                    grid->setCellPicture(QPixmap());
                    changed = true;
                }
            });
    }
    {
        // Only the row left can have changed since the table was last rounded.
        const ПодъемЗагрузкиТаблицы guard;
        округлениеТаблиц(АктивнаяТаблица, row, row);
    }
    if (changed) отметитьИзменение();
}

// ---- image combos and the points list ----

void Form1::ICm_KeyDown(int& keyCode) {
    if (keyCode != 9 && keyCode != 13) return;
    FlexGrid* grid = таблицаПоля(АктивнаяТаблица);
    if (grid) {
        if (grid->Col() < последняяГрафа(grid)) {
            grid->setCol(grid->Col() + 1);
        } else {
            grid->setCol(1);
            grid->setRow(grid->Row() + 1); // refused in the last row
        }
    }
    keyCode = 0;
    // The editor of the next cell keeps the focus the entry gave it.
    const bool editorShown =
        (txtEdit && !txtEdit->isHidden()) || (CmU2 && !CmU2->isHidden()) ||
        std::any_of(ICm1.begin(), ICm1.end(), [](ImageCombo* c) { return c && !c->isHidden(); }) ||
        std::any_of(CmT.begin(), CmT.end(), [](QComboBox* c) { return c && !c->isHidden(); });
    if (grid && !editorShown) grid->setFocus();
}

void Form1::ICm1_KeyDown(int, int& keyCode, int) {
    if (keyCode != 9 && keyCode != 13) return;
    keyCode = 0;
    int key = 9;
    ICm_KeyDown(key);
}

void Form1::ICm1_Click(int index) {
    if (index < 1 || index >= int(ICm1.size())) return;
    ImageCombo* ic = ICm1[size_t(index)];
    if (!ic || ic->ComboItemsCount() == 0 || ic->SelectedItem() != ic->ComboItemsCount()) return;
    // A cancelled question shows the cell's value again; the cell is not touched.
    auto restore = [&] {
        ic->hide();
        FG_EnterCell(АктивнаяТаблица);
    };
    auto takeValue = [&](const QString& value) {
        ic->setText(value);
        int key = 9;
        ICm_KeyDown(key);
    };
    if (index == 3) {
        QColorDialog dialog(this);
        dialog.setCurrentColor(colorFromOle(OleColor(ЦветПоИмени(редакторЯчейки_.cellAtEntry))));
        if (dlg::exec(dialog) != QDialog::Accepted) return restore();
        const QColor chosen =
            dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
        return takeValue(QString::number(oleFromColor(chosen)));
    }
    if (index == 2) {
        const std::optional<QString> answer = dlg::input(
            QStringLiteral("Введите толщину линии в миллиметрах:"), dlg::programTitle(), sTxtLineW);
        if (!answer) return restore(); // a cancel keeps the last answer as the next default
        sTxtLineW = *answer;
        if (ОбрезатьПробелы(*answer).isEmpty()) return restore();
        return takeValue(*answer);
    }
    const std::optional<QString> answer =
        dlg::input(QStringLiteral("Введите радиус окружности в метрах:"), dlg::programTitle(), QString());
    if (!answer || ОбрезатьПробелы(*answer).isEmpty()) return restore();
    takeValue(*answer);
}

// ---- moving the cell cursor from an editor ----

namespace {

// Enter and the arrows in a text or list editor: the cell cursor moves (the
// editor of the new cell is placed by the entry), Enter in the last cell adds
// a row. resetLimit runs first for Right and Left. True when the key moved.
bool движениеИзРедактора(Form1& f, FlexGrid* grid, int keyCode, const QLineEdit* edit,
                         const std::function<void()>& resetLimit) {
    if (!grid) return false;
    const int last = последняяГрафа(grid);
    auto focusGrid = [&] { grid->setFocus(); };
    switch (keyCode) {
    case 13:
        if (grid->isVisible()) grid->setFocus();
        if (grid->Col() == last && grid->Row() == grid->Rows() - 1) {
            f.ДобавитьСтрокуВКонец();
        } else if (grid->Col() == last) {
            grid->setCol(1);
            grid->setRow(grid->Row() + 1);
        } else {
            grid->setCol(grid->Col() + 1);
        }
        return true;
    case 39: {
        const QString text = edit ? edit->text() : QString();
        if (edit && началоВыделения(edit) != text.size()) return false;
        if (resetLimit) resetLimit();
        if (grid->Col() == last && grid->Row() == grid->Rows() - 1) return false;
        focusGrid();
        if (grid->Col() == last) {
            grid->setCol(1);
            grid->setRow(grid->Row() + 1);
        } else {
            grid->setCol(grid->Col() + 1);
        }
        return true;
    }
    case 37:
        if (edit && (началоВыделения(edit) != 0 || длинаВыделения(edit) != 0)) return false;
        if (resetLimit) resetLimit();
        if (grid->Col() == 1 && grid->Row() == 1) return false;
        focusGrid();
        if (grid->Col() == 1) {
            grid->setCol(last);
            grid->setRow(grid->Row() - 1);
        } else {
            grid->setCol(grid->Col() - 1);
        }
        return true;
    case 38:
        if (grid->Row() <= grid->FixedRows()) return false;
        focusGrid();
        grid->setRow(grid->Row() - 1);
        return true;
    case 40:
        if (grid->Row() >= grid->Rows() - 1) return false;
        focusGrid();
        grid->setRow(grid->Row() + 1);
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- the text editor ----

void Form1::txtEdit_Change() {
    if (!txtEdit || txtEdit->isHidden()) return;
    FlexGrid* grid = таблицаПоля(АктивнаяТаблица);
    if (!grid || grid->Row() < 1 || grid->Col() < 1) return;
    const int first = ОписаниеПолей.ПерваяГрафа.value(АктивнаяТаблица % 1000, -1);
    if (first >= 0)
        if (ПределТекста* p = пределТекста(txtEdit))
            if (auto limit =
                    ПределПоМаксДлине(текстОпределения(ОписаниеГраф.МаксДлина, first + grid->Col() - 1)))
                p->limit = *limit;
    const QString text = txtEdit->text();
    if (grid->Text() == text) return;
    grid->setText(text);
    отметитьИзменение();
}

void Form1::txtEdit_KeyPress(int& keyAscii) {
    if (keyAscii == 13) keyAscii = 0;
}

void Form1::txtEdit_KeyDown(int& keyCode, int shift) {
    FlexGrid* grid = таблицаПоля(АктивнаяТаблица);
    if (!grid) return;
    switch (keyCode) {
    case 13:
    case 37:
    case 38:
    case 39:
    case 40: {
        auto reset = [this] {
            if (ПределТекста* p = пределТекста(txtEdit)) p->limit = БезПредела;
        };
        if (движениеИзРедактора(*this, grid, keyCode, txtEdit, reset)) keyCode = 0;
        return;
    }
    default:
        break;
    }

    // Keys in the columns of a compound value: the value is edited in its own window.
    const QString table = текстОпределения(ОписаниеПолей.Закладка, АктивнаяТаблица % 1000);
    const int s = НомерНачальныйТаблицы(table, false);
    if (s < 0) return;
    if (!ГрафаСоставнойГруппы(s, s + grid->Col() - 1, table)) return;
    if (keyCode == 46 || keyCode == 8) {
        if (dlg::message(ВопросОчисткиЗаписи, dlg::Buttons::YesNo, dlg::Icon::Question) != dlg::Answer::Yes)
            return;
        const QString keys = КлючиСоставныхГраф(s, table);
        const int row = grid->Row();
        for (int g = s; g < ОписаниеГраф.ЧислоСтрок() && ОписаниеГраф.Таблица[g] == table; ++g)
            if (ОписаниеГраф.Справочник[g] == keys || ВидРедактораГрафы(g) == ВидРедактора::Составное)
                grid->setTextMatrix(row, g - s + 1, QString());
        УбратьКомбо();
        отметитьИзменение();
        keyCode = 0;
        return;
    }
    if (КлавишаОткрываетЗапись(keyCode, shift)) Toolbar1_ButtonClick(QStringLiteral("keyRed"));
}

void Form1::txtEdit_DblClick() {
    FlexGrid* grid = таблицаПоля(АктивнаяТаблица);
    if (!grid) return;
    const int first = ОписаниеПолей.ПерваяГрафа.value(АктивнаяТаблица % 1000, -1);
    if (first < 0) return;
    if (ВидРедактораГрафы(first + grid->Col() - 1) == ВидРедактора::Составное)
        Toolbar1_ButtonClick(QStringLiteral("keyRed"));
}

// ---- the column lists ----

void Form1::CmT_Change(int index) {
    if (index < 0 || index >= int(CmT.size()) || !CmT[size_t(index)] || CmT[size_t(index)]->isHidden())
        return;
    FlexGrid* grid = таблицаПоля(АктивнаяТаблица);
    if (!grid || grid->Row() < 1 || grid->Col() < 1) return;
    const QString text = CmT[size_t(index)]->currentText();
    if (grid->Text() == text) return;
    grid->setText(text);
    отметитьИзменение();
}

void Form1::CmT_KeyPress(int, int& keyAscii) {
    if (keyAscii == 13) keyAscii = 0;
}

void Form1::CmT_KeyDown(int index, int& keyCode, int) {
    if (keyCode != 13 && (keyCode < 37 || keyCode > 40)) return;
    if (index < 0 || index >= int(CmT.size()) || !CmT[size_t(index)]) return;
    if (движениеИзРедактора(*this, таблицаПоля(АктивнаяТаблица), keyCode, CmT[size_t(index)]->lineEdit(), {}))
        keyCode = 0;
}

void Form1::CmT_Click(int index) {
    if (index < 0 || index >= int(CmT.size()) || !CmT[size_t(index)]) return;
    QComboBox* list = CmT[size_t(index)];
    FlexGrid* grid = таблицаПоля(АктивнаяТаблица);
    if (!grid || grid->Row() < 1 || grid->Col() < 1) return;
    const int row = grid->Row(), col = grid->Col();
    const QString L = текстОпределения(ОписаниеГраф.Справочник, index);
    const QString m = текстОпределения(ОписаниеГраф.МаксДлина, index);
    bool wrote = false;
    auto write = [&](int r, const QString& text) {
        if (grid->TextMatrix(r, col) == text) return;
        grid->setTextMatrix(r, col, text);
        wrote = true;
    };
    auto addRow = [&](const QString& text) {
        grid->setRows(grid->Rows() + 1);
        grid->setTextMatrix(grid->Rows() - 1, col, text);
        wrote = true;
    };
    auto finish = [&] {
        int id = -1;
        ПронумероватьСтроки(*grid, id);
        УбратьКомбо();
        if (wrote) отметитьИзменение();
    };

    const int s1 = НомерНачальныйТаблицы(QStringLiteral("ИДСредстваИзмерений"), false);
    const int s2 = НомерНачальныйТаблицы(QStringLiteral("ИДГеоОснова"), false);
    const int s3 = ВерсияДокумента == 6 || ВерсияДокумента == 63
                       ? НомерНачальныйТаблицы(QStringLiteral("ИДСистемыКоординат"), false)
                       : -1;

    if (L.contains(QStringLiteral("dVibrat"))) {
        // Attachment files: one into the cell, several into one cell or into rows.
        if (НайтиВКлассификаторе(list->currentText(), L, false).isEmpty()) {
            // A choice of the user's own items is written like any other.
            write(row, list->currentText());
            if (wrote) отметитьИзменение();
            return;
        }
        const bool together =
            m.isEmpty() && L != QStringLiteral("dVibratPDF") && L != QStringLiteral("dVibratJPG");
        const int kind = L == QStringLiteral("dVibratPDF") ? 3 : L == QStringLiteral("dVibratJPG") ? 2 : 0;
        const QString result =
            ВыбратьФайлПриложения(ОкноВыбораГлавного(), ТекстТекущейЯчейки, together, kind);
        if (!ВыбраноНесколькоФайлов) {
            write(row, result);
        } else if (!result.contains(РазделительСтрок)) {
            write(row, result.startsWith(РазделительВЯчейке) ? result.mid(1) : result);
        } else {
            const QStringList pieces = result.split(РазделительСтрок);
            if (pieces.size() > 1) write(row, pieces[1]);
            for (int k = 2; k < pieces.size(); ++k)
                addRow(pieces[k]);
        }
        return finish();
    }

    if (L == QStringLiteral("dFXMLVibrat")) {
        // Files or a folder to attach to the package.
        const QString code = НайтиВКлассификаторе(list->currentText(), L, false);
        if (code.isEmpty()) {
            write(row, list->currentText());
            if (wrote) отметитьИзменение();
            return;
        }
        if (code == QStringLiteral("1")) {
            const QString result = ВыбратьФайлИзображения(ОкноВыбораГлавного(), ТекстТекущейЯчейки, true);
            if (!ВыбраноНесколькоФайлов) {
                write(row, result);
            } else {
                const QStringList paths = ФайлыСписка(result);
                for (int k = 0; k < paths.size(); ++k) {
                    if (k > 0) {
                        addRow(paths[k]);
                        continue;
                    }
                    if (!grid->TextMatrix(row, col).isEmpty() &&
                        dlg::message(
                            QStringLiteral("В эту строку уже был добавлен файл. Перезаписать? \"Да\" - "
                                           "перезаписать, \"Нет\" - добавить строку."),
                            dlg::Buttons::YesNo, dlg::Icon::Question) == dlg::Answer::No)
                        addRow(paths[k]);
                    else
                        write(row, paths[k]);
                }
            }
        } else if (code == QStringLiteral("2")) {
            write(row, ВыбратьПапкуПоля(ОкноВыбораГлавного(), ТекстТекущейЯчейки, false, -1));
        }
        return finish();
    }

    if (index == s1 || index == s2 || index == s3) {
        // A whole row kept in the user's list, its cells separated by "|".
        if (list->currentIndex() < 0) return;
        const QString t = list->itemText(list->currentIndex()).trimmed();
        if (!t.contains(u'|')) {
            write(row, list->currentText());
            if (wrote) отметитьИзменение();
            return;
        }
        const QStringList parts = t.split(u'|');
        const int first = ОписаниеПолей.ПерваяГрафа.value(АктивнаяТаблица % 1000, -1);
        for (int c = 1; c < grid->Cols() && c - 1 < parts.size(); ++c) {
            // Hidden columns (the XML of a row) are never filled from a list.
            const bool hidden =
                grid->ColWidth(c) == 0 ||
                (first >= 0 && ЧислоОпределения(текстОпределения(ОписаниеГраф.Ширина, first + c - 1)) == 0);
            if (!hidden) grid->setTextMatrix(row, c, parts[c - 1].trimmed());
        }
        УбратьКомбо();
        отметитьИзменение();
        return;
    }

    if (list->currentText() == ПунктНайти && !L.isEmpty()) {
        // The search window picks an entry of the list; its text goes into the cell.
        const bool loading = ИдетЗагрузка;
        ИдетЗагрузка = true;
        НайтиВСправочнике(*list, текстОпределения(ОписаниеГраф.Наименование, index), L, QString(), nullptr);
        ИдетЗагрузка = loading;
        write(row, list->currentText());
        if (wrote) отметитьИзменение();
        return;
    }

    const QString text = list->currentText();
    const int i = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0 && i != list->currentIndex()) list->setCurrentIndex(i);
    write(row, list->currentText());
    if (wrote) отметитьИзменение();
}
