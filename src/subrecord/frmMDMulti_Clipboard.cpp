// The sub-record editor's clipboard: grid cells to and from the clipboard
// (cells of a row separated by TAB, rows by CR LF) and single values pasted
// into a cell editor or a field.
#include "subrecord/frmMDMulti.h"

#include "core/GridHelpers.h"
#include "geometry/StyleCell.h"
#include "mainwindow/DocumentFile.h"
#include "mainwindow/FieldsInternal.h"
#include "platform/DatePicker.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const QString kDone = QStringLiteral("Вставка успешно выполнена.");

// The line edit a value is typed into: the box itself or a list's edit part.
QLineEdit* строкаВвода(QWidget* w) {
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le;
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->lineEdit();
    return nullptr;
}

// Holds ЗагрузкаТаблицыMDMulti raised for one scope.
class ЗагрузкаТаблицы {
  public:
    ЗагрузкаТаблицы() : prev_(состояниеMDMulti().ЗагрузкаТаблицыMDMulti) {
        состояниеMDMulti().ЗагрузкаТаблицыMDMulti = true;
    }
    ~ЗагрузкаТаблицы() { состояниеMDMulti().ЗагрузкаТаблицыMDMulti = prev_; }
    ЗагрузкаТаблицы(const ЗагрузкаТаблицы&) = delete;
    ЗагрузкаТаблицы& operator=(const ЗагрузкаТаблицы&) = delete;

  private:
    bool prev_;
};

} // namespace

void frmMDMulti::CopyClipboard(FlexGrid& AC) {
    GridServices services;
    services.selectedEditorText = [this] {
        QLineEdit* box = строкаВвода(поля::активныйЭлемент(this));
        return box ? box->selectedText() : QString();
    };
    КопироватьЯчейки(AC, services);
}

bool frmMDMulti::PasteClipboard(FlexGrid& AC, const QString& str, QWidget* conTXT1, bool ins) {
    const bool redraw = AC.Redraw();
    AC.setRedraw(false);
    struct RedrawBack {
        FlexGrid& g;
        bool on;
        ~RedrawBack() { g.setRedraw(on); }
    } back{AC, redraw};

    if (ЭтоБлокЯчеек(str)) {
        GridServices services;
        services.hideCellEditors = [this] { УбратьКомбо(); };
        services.showStatus = [this](const QString& text) { Статус(text); };
        services.allGrids = [this] {
            QList<FlexGrid*> grids;
            FG.forEach([&](int, FlexGrid* g) { grids << g; });
            return grids;
        };
        bool pasted = false;
        {
            ЗагрузкаТаблицы loading;
            pasted = ВставитьИзБуфера(AC, str, services);
            if (pasted)
                округлениеТаблиц(ЭлементНомер(&AC), std::min(AC.Row(), AC.RowSel()),
                                 std::max(AC.Row(), AC.RowSel()));
        }
        // The shared paste numbers the rows; the compound cells get their tint here.
        if (pasted) ПронумероватьВсеТаблицы();
        return pasted;
    }

    // A single value.
    int r1 = AC.Row(), c1 = AC.Col(), r2 = AC.RowSel(), c2 = AC.ColSel();
    for (int* v : {&r1, &c1, &r2, &c2})
        if (*v == 0) *v = 1;
    if (r2 < r1) std::swap(r1, r2);
    if (c2 < c1) std::swap(c1, c2);
    ВыделитьЯчейки(AC, r1, c1, r2, c2);

    auto insert = [&]() -> bool {
        if (conTXT1 == &AC) {
            // A grid has no caret: the value takes the current cell.
            ЗагрузкаТаблицы loading;
            AC.setTextMatrix(r1, c1, str);
            ОформитьЯчейкуСтиля(AC, r1, c1);
            Статус(kDone);
            return true;
        }
        QLineEdit* box = строкаВвода(conTXT1);
        if (!box) {
            if (auto* combo = qobject_cast<QComboBox*>(conTXT1))
                combo->setCurrentText(str);
            else
                return false;
        } else {
            const QString t = box->text();
            const int s = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
            const int l = box->hasSelectedText() ? int(box->selectedText().size()) : 0;
            box->setText(t.left(s) + str + t.mid(s + l));
            box->setCursorPosition(s + int(str.size()));
        }
        conTXT1->setFocus();
        Статус(kDone);
        return true;
    };

    const bool several = r1 != r2 || c1 != c2;
    if (several) {
        if (dlg::message(QStringLiteral("Вставить текст во все выделенные ячейки?"), dlg::Buttons::YesNo,
                         dlg::Icon::Question) == dlg::Answer::Yes) {
            УбратьКомбо();
            {
                ЗагрузкаТаблицы loading;
                for (int r = r1; r <= r2; ++r)
                    for (int c = c1; c <= c2; ++c) {
                        AC.setTextMatrix(r, c, str);
                        ОформитьЯчейкуСтиля(AC, r, c);
                    }
                округлениеТаблиц(ЭлементНомер(&AC), r1, r2);
            }
            ВыделитьЯчейки(AC, r1, c1, r2, c2);
            Статус(kDone);
            return true;
        }
        // No: into the cell editor, unless it still shows the cell as it is, when
        // its own paste puts the value in.
        const QLineEdit* box = строкаВвода(conTXT1);
        const QString editorText = box ? box->text() : AC.TextMatrix(AC.Row(), AC.Col());
        if (conTXT1 != &AC && AC.TextMatrix(AC.Row(), AC.Col()) != editorText) {
            conTXT1->show();
            if (QLineEdit* b = строкаВвода(conTXT1)) b->clear();
            return insert();
        }
        return false;
    }
    if (qobject_cast<ImageCombo*>(conTXT1) || ins || conTXT1 == &AC) {
        if (conTXT1 != &AC) conTXT1->show();
        return insert();
    }
    // Ctrl+V: the cell editor's own paste puts the value in.
    return false;
}

void frmMDMulti::КопироватьВБуфер() {
    const QString done = QStringLiteral("Копирование в буфер обмена выполнено.");
    const QString notDone = QStringLiteral("Копирование в буфер обмена не выполнено.");
    QWidget* focused = поля::активныйЭлемент(this);
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto put = [&](const QString& text) {
        // Nothing selected is nothing copied: the clipboard keeps what it had.
        if (text.isEmpty()) return Статус(notDone);
        clipboard->clear();
        clipboard->setText(text);
        Статус(done);
    };
    if (поля::редакторЯчейки(focused)) {
        if (FlexGrid* grid = FG.at(FGIndexM)) CopyClipboard(*grid);
        return Статус(done);
    }
    if (focused == TS1) {
        // The tab strip: the caption of the selected tab.
        return put(TS1->SelectedItem() > 0 ? TS1->Caption(TS1->SelectedItem()) : QString());
    }
    const int id = ЭлементНомер(focused);
    if (id < 0) return Статус(notDone);
    const QString type = ОпределенияПодзаписи::ячейка(опр.sEM, id % 1000);
    if (type == QStringLiteral("Таблица")) {
        if (auto* grid = qobject_cast<FlexGrid*>(focused)) CopyClipboard(*grid);
        return Статус(done);
    }
    static const QStringList texts = {QStringLiteral("Текст"), QStringLiteral("ТекстДата"),
                                      QStringLiteral("Выбор"), QStringLiteral("Пароль"),
                                      QStringLiteral("Комбо")};
    if (texts.contains(type)) {
        if (auto* le = строкаВвода(focused)) return put(le->selectedText());
        if (auto* te = qobject_cast<QPlainTextEdit*>(focused)) {
            QString text = te->textCursor().selectedText();
            text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
            return put(text);
        }
        return Статус(notDone);
    }
    if (type == QStringLiteral("Дата")) {
        auto* dt = qobject_cast<DatePicker*>(focused);
        return put(dt && !dt->IsEmpty() ? dateText(dt->Value().date()) : QString());
    }
    // A kind whose value is no text to copy (a side-button field, a check box).
    Статус(notDone);
}

void frmMDMulti::Вставить(bool ins) {
    const QString notDone = QStringLiteral("Вставка не выполнена.");
    QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        Статус(QStringLiteral("Буфер обмена пуст. Вставка не выполнена."));
        return;
    }
    QWidget* focused = поля::активныйЭлемент(this);
    if (поля::редакторЯчейки(focused)) {
        if (FlexGrid* grid = FG.at(FGIndexM)) PasteClipboard(*grid, text, focused, ins);
        return;
    }
    const int id = ЭлементНомер(focused);
    if (id < 0) return;
    const int r = id % 1000;
    const QString type = ОпределенияПодзаписи::ячейка(опр.sEM, r);
    if (type == QStringLiteral("Таблица")) {
        auto* grid = qobject_cast<FlexGrid*>(focused);
        if (!grid) return;
        УбратьКомбо();
        const bool pasted = PasteClipboard(*grid, text, grid, ins);
        grid->setFocus();
        if (pasted) {
            Статус(kDone);
            отметитьИзменение();
        }
        return;
    }
    const bool singleLine =
        type == QStringLiteral("ТекстДата") || type == QStringLiteral("Комбо") ||
        (type == QStringLiteral("Текст") && ОпределенияПодзаписи::ячейка(опр.iHM, r) == QStringLiteral("1"));
    if (singleLine) {
        // One line: the line breaks become blanks, on the clipboard too.
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(u'\n', u' ');
        QGuiApplication::clipboard()->setText(text);
    }
    if (singleLine || type == QStringLiteral("Текст")) {
        // The key itself is consumed by the window, so the command puts the text in either way.
        if (auto* le = строкаВвода(focused)) {
            if (le->isReadOnly() || !le->isEnabled()) return Статус(notDone);
            le->insert(text);
        } else if (auto* te = qobject_cast<QPlainTextEdit*>(focused)) {
            if (te->isReadOnly() || !te->isEnabled()) return Статус(notDone);
            QString block = text;
            block.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            te->insertPlainText(block);
        } else {
            return Статус(notDone);
        }
        focused->setFocus();
        return Статус(kDone);
    }
    if (type == QStringLiteral("Дата")) {
        auto* dt = qobject_cast<DatePicker*>(focused);
        const std::optional<QDate> date = documentDate(text.trimmed());
        if (!dt || !date) return Статус(notDone);
        dt->setValue(*date);
        return Статус(kDone);
    }
    // A kind that takes no text.
    Статус(notDone);
}
