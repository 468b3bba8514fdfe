/*
 * Builds the extra-connections dialog, lists the point rows of the drawing section's point table
 * beside the chosen line table, and appends one line row per ticked end point. Загрузить must run
 * before the dialog is shown: it fills the start list and КонечныеТочки from the same rows, so a
 * start and an end are matched by their item text. The ten end-point boxes are a page over
 * КонечныеТочки. Each box keeps its entry's index in its Tag property, and the ticks live in the
 * entries, so they survive paging.
 */
#include "geometry/frmAddLine.h"

#include "core/DialogState.h"
#include "core/GridHelpers.h"
#include "core/StyleLists.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "definitions/Definitions.h"
#include "geometry/StyleCell.h"
#include "import/coordinates/ImportParameters.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The point table beside each line table of the drawing sections.
struct ТаблицыСоединений {
    const char16_t* линии;
    const char16_t* точки;
};
// Only these four line tables have a point table to connect. Any other line table lists nothing,
// and the dialog then does not open.
constexpr ТаблицыСоединений ТаблицыСоединенийРазделов[] = {
    {u"ГПЛинии", u"ГПТочки"}, {u"РУЛинии", u"РУТочки"}, {u"ЧУЛинии", u"ЧУТочки"}, {u"ПлЛинии", u"ПлТочки"}};

// Works on a copy, because ОчиститьЗначение takes its text by non-const reference and the caller's
// text must stay as it is.
QString очищенное(const QString& text, bool dashToEmpty) {
    QString t = text;
    return ОчиститьЗначение(t, dashToEmpty);
}

} // namespace

frmAddLine::frmAddLine(MainWindowGrids& window, QWidget* parent) : QDialog(parent), window_(window) {
    setWindowTitle(QStringLiteral("Добавить дополнительные соединения"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* startFrame = new QGroupBox(QStringLiteral("Выберите начальную точку каталога координат:"), this);
    cmbStart = new QComboBox(startFrame);
    cmbStart->setToolTip(QStringLiteral("Начальная точка каталога координат"));
    chkClear =
        new QCheckBox(QStringLiteral("Очищать итоговую таблицу при добавлении соединений"), startFrame);
    auto* startLayout = new QVBoxLayout(startFrame);
    startLayout->addWidget(cmbStart);
    startLayout->addWidget(chkClear);

    auto* styleFrame = new QGroupBox(QStringLiteral("Типы по умолчанию:"), this);
    auto* styleLayout = new QGridLayout(styleFrame);
    const QString styleCaptions[] = {QStringLiteral("Тип линии"), QStringLiteral("Цвет линии")};
    // Only slots 2 and 3 of ICm1 are built; slots 0 and 1 stay null.
    for (int i = 2; i <= 3; ++i) {
        ICm1[size_t(i)] = new ImageCombo(styleFrame);
        ICm1[size_t(i)]->setImageList(&ImageToch(i));
        ICm1[size_t(i)]->setToolTip(styleCaptions[i - 2]);
        styleLayout->addWidget(new QLabel(styleCaptions[i - 2] + u':', styleFrame), i - 2, 0);
        styleLayout->addWidget(ICm1[size_t(i)], i - 2, 1);
        connect(ICm1[size_t(i)], &ImageCombo::Click, this, [this, i] { ICm1_Click(i); });
    }
    chkDlina = new QCheckBox(QStringLiteral("Длину подписать"), styleFrame);
    styleLayout->addWidget(chkDlina, 2, 1);
    txtNote = new QLineEdit(styleFrame);
    txtNote->setToolTip(QStringLiteral("Примечание"));
    styleLayout->addWidget(new QLabel(QStringLiteral("Примечание:"), styleFrame), 3, 0);
    styleLayout->addWidget(txtNote, 3, 1);

    auto* endFrame = new QGroupBox(QStringLiteral("Выберите конечные точки каталога координат:"), this);
    auto* endLayout = new QVBoxLayout(endFrame);
    // The ten boxes stay hidden until ПоказатьСтраницу gives them entries.
    for (int i = 0; i < 10; ++i) {
        Ch1[size_t(i)] = new QCheckBox(endFrame);
        Ch1[size_t(i)]->hide();
        endLayout->addWidget(Ch1[size_t(i)]);
        connect(Ch1[size_t(i)], &QCheckBox::clicked, this, [this, i] { Ch1_Click(i); });
    }
    Ch1[0]->setToolTip(QStringLiteral("Конечная точка"));
    endLayout->addStretch();
    auto* pageRow = new QHBoxLayout;
    const char16_t* pageTexts[][2] = {{u"<", u"Назад"}, {u">", u"Вперед"}};
    const char16_t* tickTexts[][2] = {{u"-", u"Снять все"}, {u"+", u"Отметить все"}};
    for (int i = 0; i < 2; ++i) {
        Cmd1[size_t(i)] = new QPushButton(QString::fromUtf16(pageTexts[i][0]), endFrame);
        Cmd1[size_t(i)]->setToolTip(QString::fromUtf16(pageTexts[i][1]));
        // These buttons are not auto-default, so Enter still goes to the default Добавить button
        // instead of paging or ticking.
        Cmd1[size_t(i)]->setAutoDefault(false);
        connect(Cmd1[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmd1_Click(i); });
        Отметить[size_t(i)] = new QPushButton(QString::fromUtf16(tickTexts[i][0]), endFrame);
        Отметить[size_t(i)]->setToolTip(QString::fromUtf16(tickTexts[i][1]));
        Отметить[size_t(i)]->setAutoDefault(false);
        connect(Отметить[size_t(i)], &QPushButton::clicked, this, [this, i] { Отметить_Click(i); });
    }
    // The row reads <, >, +, − from left to right.
    for (QPushButton* b : {Cmd1[0], Cmd1[1], Отметить[1], Отметить[0]})
        pageRow->addWidget(b);
    endLayout->addLayout(pageRow);

    OKButton = new QPushButton(QStringLiteral("Добавить"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Закрыть"), this);
    connect(OKButton, &QPushButton::clicked, this, [this] { Добавить(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(startFrame);
    left->addWidget(styleFrame);
    left->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(endFrame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The dialog takes the size of its layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmAddLine::openFor(MainWindowGrids& window, int lineTableId, QWidget* parent) {
    // This is set before Загрузить and Добавить, which both read it. If nothing gets listed, the
    // dialog is never shown.
    ПараметрДиалога = lineTableId;
    window.УбратьКомбо();
    frmAddLine dialog(window, parent);
    if (dialog.Загрузить()) dlg::exec(dialog);
}

bool frmAddLine::Загрузить() {
    // The field id packs a thousands base and a tab number: 2005 gives tab 5 and base 2000. The
    // point table's id is the base plus the point table's own tab number.
    const int row = ПараметрДиалога % 1000, base = ПараметрДиалога / 1000 * 1000;
    const QString lineKey =
        row >= 0 && row < ОписаниеПолей.Закладка.size() ? ОписаниеПолей.Закладка[row] : QString();
    const FlexGrid* points = nullptr;
    for (const ТаблицыСоединений& t : ТаблицыСоединенийРазделов)
        if (lineKey == QString::fromUtf16(t.линии)) {
            const int pointRow = НомерЗакладки(QString::fromUtf16(t.точки));
            if (pointRow >= 0) points = window_.таблицаПоля(base + pointRow);
            break;
        }
    cmbStart->clear();
    КонечныеТочки.clear();
    // Only rows with both X (column 3) and Y (column 4) are listed; row 0 is the header and is
    // skipped.
    if (points && points->Rows() >= 2) {
        for (int r = 1; r < points->Rows(); ++r) {
            if (очищенное(points->TextMatrix(r, 3), true).isEmpty() ||
                очищенное(points->TextMatrix(r, 4), true).isEmpty())
                continue;
            const QString name = очищенное(points->TextMatrix(r, 2), true);
            // An unnamed row is listed as Строка and its column 0 text. A named row is listed as
            // its column 1 text, a bar and the name.
            const QString text =
                name.isEmpty()
                    ? QStringLiteral("Строка ") + очищенное(points->TextMatrix(r, 0), false)
                    : очищенное(очищенное(points->TextMatrix(r, 1), true) + QStringLiteral(" | ") + name,
                                false);
            cmbStart->addItem(text);
            // Every end starts untouched (""), which counts as not ticked.
            КонечныеТочки.push_back({text, QString()});
        }
    }
    if (cmbStart->count() == 0) {
        dlg::warning(
            QStringLiteral("Невозможно добавить дополнительные соединения, так как не заполнен каталог "
                           "координат точек в выбранном разделе!"));
        return false;
    }
    ЗаполнитьТипыЛиний(*ICm1[2]);
    ЗаполнитьЦвета(*ICm1[3]);
    ВыбратьСтроку(*ICm1[2], СтилиИмпорта.ТипЛинии);
    ВыбратьСтроку(*ICm1[3], СтилиИмпорта.ЦветЛинии);
    // These starting texts are what a style combo falls back to when a command is cancelled.
    for (int i = 2; i <= 3; ++i)
        прежнееЗначение_[size_t(i)] = ICm1[size_t(i)]->Text();
    cmbStart->setCurrentIndex(0);
    НомерСтраницы = 0;
    ПоказатьСтраницу();
    return true;
}

void frmAddLine::ВыбратьСтроку(QComboBox& combo, const QString& text) {
    const int i = combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo.setCurrentIndex(i >= 0 ? i : 0);
}

void frmAddLine::ПоказатьСтраницу() {
    const int n = int(КонечныеТочки.size()) - 1;
    // Pages hold ten entries each, and lastPage is the page count less one: 23 entries give n 22
    // and lastPage 2.
    const int lastPage = (n + 1) / 10 - 1 + ((n + 1) % 10 != 0 ? 1 : 0);
    Cmd1[0]->setEnabled(НомерСтраницы != 0);
    Cmd1[1]->setEnabled(НомерСтраницы != lastPage);
    for (QCheckBox* box : Ch1)
        box->hide();
    // A page shows ten boxes, or on the last page whatever remains. On page 2 of 23 entries, 29
    // exceeds 22, so 22 % 10 + 1 = 3 boxes show entries 20 to 22.
    const int shown = 10 * НомерСтраницы + 9 <= n ? 10 : n % 10 + 1;
    // n is -1 for an empty list, so no box is shown.
    for (int i = 0; i < shown && n >= 0; ++i) {
        const int entry = 10 * НомерСтраницы + i;
        QCheckBox* box = Ch1[size_t(i)];
        box->setProperty("Tag", entry);
        box->setChecked(КонечныеТочки[size_t(entry)].отмечена());
        box->setText(КонечныеТочки[size_t(entry)].текст);
        box->show();
    }
}

void frmAddLine::Cmd1_Click(int index) {
    const int n = int(КонечныеТочки.size()) - 1;
    const int lastPage = (n + 1) / 10 - 1 + ((n + 1) % 10 != 0 ? 1 : 0);
    // A click past the first or last page does nothing, not even a redraw.
    if (index == 1 && НомерСтраницы < lastPage)
        ++НомерСтраницы;
    else if (index == 0 && НомерСтраницы > 0)
        --НомерСтраницы;
    else
        return;
    ПоказатьСтраницу();
}

void frmAddLine::Ch1_Click(int index) {
    const QVariant tag = Ch1[size_t(index)]->property("Tag");
    // A box that was never given an entry has no Tag and is ignored.
    if (!tag.isValid()) return;
    const int entry = tag.toInt();
    if (entry < 0 || entry >= int(КонечныеТочки.size())) return;
    КонечныеТочки[size_t(entry)].отметка =
        Ch1[size_t(index)]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

void frmAddLine::Отметить_Click(int index) {
    // Both the visible boxes and the entries of all pages are set, so + and − act on the whole
    // list.
    for (QCheckBox* box : Ch1)
        box->setChecked(index == 1);
    for (КонечнаяТочка& e : КонечныеТочки)
        e.отметка = index == 1 ? QStringLiteral("1") : QStringLiteral("0");
}

void frmAddLine::ICm1_Click(int index) {
    ImageCombo* combo = ICm1[size_t(index)];
    // Choosing any item but the last makes it the value to fall back to.
    if (combo->SelectedItem() != combo->ComboItemsCount()) {
        прежнееЗначение_[size_t(index)] = combo->Text();
        return;
    }
    // The last item is a command; when it gives no value the combo goes back to
    // what it held, so the command's text never reaches a cell.
    std::optional<QString> value;
    if (index == 3) {
        QColorDialog dialog(this);
        // The colour dialog opens on the colour named by the combo's previous value. The chosen
        // colour is stored as its OLE number in text.
        dialog.setCurrentColor(colorFromOle(OleColor(ЦветПоИмени(прежнееЗначение_[3]))));
        if (dlg::exec(dialog) == QDialog::Accepted) {
            const QColor chosen =
                dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
            value = QString::number(oleFromColor(chosen));
        }
    } else {
        // The line-type command asks for a thickness and keeps the answer in sTxtLineW as the next
        // default. A cancel or a blank answer leaves the previous value.
        const std::optional<QString> answer = dlg::input(
            QStringLiteral("Введите толщину линии в миллиметрах:"), dlg::programTitle(), sTxtLineW);
        if (answer && !ОбрезатьПробелы(*answer).isEmpty()) {
            sTxtLineW = *answer;
            value = *answer;
        }
    }
    const QString text = value.value_or(прежнееЗначение_[size_t(index)]);
    ВыбратьСтроку(*combo, text);
    // A value that is not one of the list's items, such as a typed thickness, is put in as the
    // combo's text.
    if (combo->currentText() != text) combo->setText(text);
    прежнееЗначение_[size_t(index)] = text;
}

void frmAddLine::Добавить() {
    FlexGrid* grid = window_.таблицаПоля(ПараметрДиалога);
    if (cmbStart->currentIndex() < 0) {
        dlg::warning(QStringLiteral("Не выбрана начальная точка!"));
        return;
    }
    if (!grid) return;
    const QString start = cmbStart->currentText();
    int added = 0;
    grid->setRedraw(false);
    // Among the ticked ends, the start itself is skipped by its text, so no line joins a point to
    // itself.
    for (const КонечнаяТочка& e : КонечныеТочки) {
        if (!e.отмечена() || e.текст == start) continue;
        // The table is cleared only just before the first line is written, so nothing is erased
        // when no end is ticked.
        if (chkClear->isChecked() && added == 0) window_.ОчиститьТаблицу(grid);
        ++added;
        // A blank last row is reused; otherwise a row is appended.
        if (!СтрокаТаблицыПустая(grid, grid->Rows() - 1)) grid->setRows(grid->Rows() + 1);
        const int r = grid->Rows() - 1;
        grid->setTextMatrix(r, 1, start);
        grid->setTextMatrix(r, 2, e.текст);
        grid->setTextMatrix(r, 3, ICm1[2]->Text());
        grid->setTextMatrix(r, 4, ICm1[3]->Text());
        // Column 5 gets a plus when the length is to be labelled; otherwise it stays empty.
        grid->setTextMatrix(r, 5, chkDlina->isChecked() ? QStringLiteral("+") : QString());
        grid->setTextMatrix(r, 6, txtNote->text());
        // Columns 3 and 4 are then given the look of a line-type and a colour cell, as their
        // captions decide.
        ОформитьЯчейкуСтиля(*grid, r, 3);
        ОформитьЯчейкуСтиля(*grid, r, 4);
    }
    grid->setRedraw(true);
    // Nothing was written in this case; the grid has only had its redraw switched off and back on.
    if (added == 0) {
        dlg::warning(QStringLiteral("Не выбрана ни одна конечная точка!"));
        return;
    }
    // The cursor goes to the last row written.
    window_.Cells(grid, grid->Rows() - 1, 1);
    window_.УбратьКомбо();
    ДокументИзменен = true;
    window_.ЗаголовокОкна();
    int id = -1;
    ПронумероватьСтроки(*grid, id);
    dlg::info(QStringLiteral("Добавлено соединений: ") + QString::number(added) + u'.');
}
