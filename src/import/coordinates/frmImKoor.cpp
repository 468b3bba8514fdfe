/*
 * Builds the "Параметры вставки" window and moves the insert parameters between its controls and
 * ИмпортКоординат.ПараметрыВставки. The constructor lays out the groups, then loads the controls
 * from the record. Loading resets the prefix choice to 0 and writes the start number back to the
 * record at once. The tick for one shared number comes from the setting User\vil. OKButton_Click
 * writes every control back, saves User\vil and sets РезультатДиалога to -1, while
 * CancelButton_Click sets it to 0. ПоказатьПараметрыВставки runs the window modally and reports
 * whether OK ended it.
 */
#include "import/coordinates/frmImKoor.h"
#include "import/coordinates/DialogButtons.h"

#include "core/DialogState.h"
#include "drawing/PointCatalogue.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/InsertDialog.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "platform/Twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Names the button "name(index)", for example "Option1(2)", and registers it in the group under
// that index, so the group id and the array index are the same number.
QRadioButton* option(const QString& caption, QWidget* parent, QButtonGroup* group, const char* name,
                     int index) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name) + u'(' + QString::number(index) + u')');
    group->addButton(b, index);
    return b;
}

// Gives the highest checked index from 1 to count-1, or 0 when none of those is checked, so button
// 0 also stands for "nothing checked". For example, with Option1[1] checked the result is 1.
int selected(const QRadioButton* const* buttons, int count) {
    int value = 0;
    for (int i = 1; i < count; ++i)
        if (buttons[i]->isChecked()) value = i;
    return value;
}

} // namespace

frmImKoor::frmImKoor(MainWindowGrids& window, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmImKoor"));
    setWindowTitle(QStringLiteral("Параметры вставки"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* order = new QGroupBox(QStringLiteral("Порядок точек"), this);
    auto* orderLayout = new QVBoxLayout(order);
    const char16_t* checks[] = {u"Начинать с северо-запада", u"По часовой стрелке",
                                u"Вставлять пустую строку после контура", u"Поменять X и Y местами"};
    for (size_t i = 0; i < Check1.size(); ++i) {
        Check1[i] = new QCheckBox(QString::fromUtf16(checks[i]), this);
        Check1[i]->setObjectName(QStringLiteral("Check1(") + QString::number(i) + u')');
    }
    // Check1[2], the empty-row box, is placed with the rows group further down, so the order group
    // gets only boxes 0, 1 and 3.
    for (size_t i : {0u, 1u, 3u})
        orderLayout->addWidget(Check1[i]);

    auto* numbering = new QGroupBox(QStringLiteral("Нумерация точек"), this);
    auto* numberingLayout = new QVBoxLayout(numbering);
    auto* group1 = new QButtonGroup(this);
    // The buttons are created and listed from 2 down to 0, so "Нумеровать все" comes first on
    // screen while each index still equals the stored Нумерация value.
    Option1[2] = option(QStringLiteral("Нумеровать все"), numbering, group1, "Option1", 2);
    Option1[1] = option(QStringLiteral("Нумеровать, если нет обозначения"), numbering, group1, "Option1", 1);
    Option1[0] = option(QStringLiteral("Не нумеровать"), numbering, group1, "Option1", 0);
    for (int i : {2, 1, 0})
        numberingLayout->addWidget(Option1[size_t(i)]);
    auto* line = new QFrame(numbering);
    line->setFrameShape(QFrame::HLine);
    numberingLayout->addWidget(line);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(new QLabel(QStringLiteral("Начать нумерацию с:"), numbering));
    Text1 = new QLineEdit(QStringLiteral("1"), numbering);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaximumWidth(ТвипыВПиксели(1095));
    startRow->addWidget(Text1);
    numberingLayout->addLayout(startRow);
    Check2 = new QCheckBox(QStringLiteral("Один номер для всех совпадающих точек"), numbering);
    Check2->setObjectName(QStringLiteral("Check2"));
    numberingLayout->addWidget(Check2);

    Check3 = new QCheckBox(
        QStringLiteral("Не импортировать точки, совпадающие с вершинами фигур, использовать их обозначения"),
        this);
    Check3->setObjectName(QStringLiteral("Check3"));

    auto* prefix = new QGroupBox(QStringLiteral("Буква \"н\" перед номером:"), this);
    auto* prefixLayout = new QVBoxLayout(prefix);
    auto* group4 = new QButtonGroup(this);
    Option4[2] = option(QStringLiteral("у всех точек"), prefix, group4, "Option4", 2);
    Option4[1] = option(QStringLiteral("у нумеруемых"), prefix, group4, "Option4", 1);
    Option4[0] = option(QStringLiteral("не подставлять"), prefix, group4, "Option4", 0);
    for (int i : {2, 1, 0})
        prefixLayout->addWidget(Option4[size_t(i)]);

    auto* rows = new QGroupBox(QStringLiteral("Строки для вставки"), this);
    auto* rowsLayout = new QVBoxLayout(rows);
    auto* group2 = new QButtonGroup(this);
    Option2[0] = option(QStringLiteral("Добавлять строки"), rows, group2, "Option2", 0);
    Option2[1] = option(QStringLiteral("От текущей строки"), rows, group2, "Option2", 1);
    rowsLayout->addWidget(Option2[0]);
    rowsLayout->addWidget(Option2[1]);
    rowsLayout->addWidget(Check1[2]);

    Frame5 = new QGroupBox(QStringLiteral("Столбцы для вставки (только для уточняемых)"), this);
    auto* refinedLayout = new QVBoxLayout(Frame5);
    auto* group3 = new QButtonGroup(this);
    Option3[0] = option(QStringLiteral("Характерные"), Frame5, group3, "Option3", 0);
    Option3[1] = option(QStringLiteral("Уточняемые"), Frame5, group3, "Option3", 1);
    refinedLayout->addWidget(Option3[0]);
    refinedLayout->addWidget(Option3[1]);

    const КнопкиДиалога buttons = СоздатьКнопкиOKОтмена(
        this, [this] { OKButton_Click(); }, [this] { CancelButton_Click(); });

    auto* left = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{order, numbering, Check3, prefix, rows, Frame5})
        left->addWidget(w);
    РасположитьСКнопкамиСправа(this, left, buttons);

    // Loading.
    РезультатДиалога = 0;
    // Frame5 stays hidden, yet Option3 is still loaded from p.Уточняемые and stored back by OK.
    Frame5->hide();
    ::ПараметрыВставки& p = ИмпортКоординат.ПараметрыВставки;
    // The prefix is reset here and Option4[0] is checked below, so the prefix choice never carries
    // over between runs, and after Cancel it stays 0.
    p.ПрефиксН = 0;
    Check1[0]->setChecked(p.СевероЗапад);
    Check1[1]->setChecked(p.ПоЧасовой);
    Check1[3]->setChecked(p.ПоменятьXY);
    Check3->setChecked(p.ПропускатьВершины);
    // A stored value outside 0..2 leaves every numbering button unchecked, and OK then stores 0
    // through selected().
    if (p.Нумерация >= 0 && p.Нумерация <= 2) Option1[size_t(p.Нумерация)]->setChecked(true);
    // The record gets this start number during loading, so it holds it even after Cancel. The
    // value is never below 1, even when НомерТочкиБольш gives 0 or less.
    p.НачальныйНомер = std::max(1, НомерТочкиБольш(window));
    Text1->setText(QString::number(p.НачальныйНомер));
    Option2[p.СТекущейСтроки ? 1 : 0]->setChecked(true);
    Option3[p.Уточняемые ? 1 : 0]->setChecked(true);
    Option4[0]->setChecked(true);
    Check1[2]->setChecked(p.ПустаяСтрока);
    bool ok10 = false;
    // The setting is read as text. Anything that is not an integer, or is 0, leaves Check2
    // unticked.
    const int vil = settings::get(QStringLiteral("User"), QStringLiteral("vil")).trimmed().toInt(&ok10);
    Check2->setChecked(ok10 && vil != 0);
    // When the selected tab's tag refuses an empty row, the box is cleared and locked, so OK
    // stores false for it.
    if (!ПустаяСтрокаДоступна(window.ТегВыбраннойВкладки())) {
        Check1[2]->setChecked(false);
        Check1[2]->setEnabled(false);
    }
}

void frmImKoor::OKButton_Click() {
    РезультатДиалога = -1;
    ::ПараметрыВставки& p = ИмпортКоординат.ПараметрыВставки;
    p.СевероЗапад = Check1[0]->isChecked();
    p.ПоЧасовой = Check1[1]->isChecked();
    p.ПоменятьXY = Check1[3]->isChecked();
    p.ПропускатьВершины = Check3->isChecked();
    p.Нумерация = selected(Option1.data(), 3);
    p.ПрефиксН = selected(Option4.data(), 3);
    settings::save(QStringLiteral("User"), QStringLiteral("vil"),
                   Check2->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The previous start number is handed over as the fallback for a text that gives no usable
    // number.
    p.НачальныйНомер = НачальныйНомерИзТекста(Text1->text(), p.НачальныйНомер);
    p.СТекущейСтроки = Option2[1]->isChecked();
    p.Уточняемые = Option3[1]->isChecked();
    p.ПустаяСтрока = Check1[2]->isChecked();
    // ОдинНомер and the saved User\vil both come from Check2, so the next loading shows the same
    // tick.
    p.ОдинНомер = Check2->isChecked();
    accept();
}

void frmImKoor::CancelButton_Click() {
    РезультатДиалога = 0;
    reject();
}

bool ПоказатьПараметрыВставки(MainWindowGrids& window) {
    // The window gets the main window as parent when that is a QWidget, and otherwise the cast
    // gives null and the window has no parent.
    frmImKoor dialog(window, dynamic_cast<QWidget*>(&window));
    dlg::exec(dialog);
    // The answer comes from the shared РезультатДиалога, not from exec. The close box sets
    // nothing, so it leaves the 0 that loading set.
    return РезультатДиалога == -1;
}
