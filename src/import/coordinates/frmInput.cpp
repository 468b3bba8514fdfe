/*
 * A small choice window whose layout and OK action depend on the ПараметрДиалога value taken at
 * construction. Mode 99 asks in the editable Cm1 for a section to copy from, mode 1 asks in Cm1
 * for a plot, modes 2 and 5 ask for a value from the fixed list Est, and any other mode shows only
 * the buttons. The answer goes into shared globals: ВыбранныйЭлемент for the Cm1 modes, and
 * ПараметрДиалога with ЗначениеВыбора for the Est modes. РезультатДиалога is -1 after OK and 0
 * after any rejection. Picking "Найти..." in Est opens the reference search window and selects its
 * result in the list.
 */
#include "import/coordinates/frmInput.h"

#include "core/DialogState.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "subrecord/EditorGuards.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

// The reference-list search window: its full form lives in src/windows, the
// plain one it replaces in src/core; whichever the tree holds is taken.
#include "windows/frmClsf.h"

// Holds the last Cm1 choice. Mode 99 sets it to -1 before matching, while mode 1 leaves the old
// value when nothing matches.
int ВыбранныйЭлемент = 0;

namespace {
void twips(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(ТвипыВПиксели(left), ТвипыВПиксели(top), ТвипыВПиксели(width), ТвипыВПиксели(height));
}
} // namespace

frmInput::frmInput(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmInput"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The mode is read once. OK in modes 2 and 5 overwrites ПараметрДиалога, but this window keeps
    // its own mode.
    mode_ = ПараметрДиалога;

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    twips(Frame2, 0, 120, 4575, 975);
    Cm1 = new QComboBox(Frame2);
    Cm1->setObjectName(QStringLiteral("Cm1"));
    Cm1->setEditable(true);
    Cm1->setInsertPolicy(QComboBox::NoInsert);
    twips(Cm1, 1200, 360, 2295, 315);

    Frame6 = new QGroupBox(this);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    twips(Frame6, 0, 0, 4575, 975);
    Est = new QComboBox(Frame6);
    Est->setObjectName(QStringLiteral("Est"));
    Est->setEditable(false);
    twips(Est, 240, 360, 4095, 315);

    bPrint = new QPushButton(QStringLiteral("ОК"), this);
    bPrint->setObjectName(QStringLiteral("bPrint"));
    bPrint->setDefault(true);
    bPrint->setAutoDefault(true);
    bCancel = new QPushButton(QStringLiteral("Отмена"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    Комманда2 = new QPushButton(QStringLiteral("Помощь"), this);
    Комманда2->setObjectName(QStringLiteral("Комманда2"));
    // These are the button row and window height, in twips, for mode 99, mode 1 and the other
    // modes; modes 2 and 5 shrink them.
    double buttonsTop = 1320, height = 3690;

    if (mode_ == 99) {
        Frame2->setTitle(QStringLiteral("Выберите раздел, из которого копировать:"));
        Frame2->show();
        Frame6->hide();
        setWindowTitle(QStringLiteral("Декларация: копирование"));
        bPrint->setText(QStringLiteral("OK"));
    } else if (mode_ == 2 || mode_ == 5) {
        РезультатДиалога = 0;
        Frame6->show();
        Frame2->hide();
        bPrint->setText(QStringLiteral("ОК"));
        twips(Frame6, 35, 0, 4575, 975);
        // The buttons sit just under Frame6 at 975+50 = 1025 twips, and the window is 975+315+500
        // = 1790 twips high.
        buttonsTop = 0 + 975 + 50;
        height = 975 + 315 + 500;
    } else if (mode_ == 1) {
        Frame6->hide();
        Frame2->setTitle(QStringLiteral("Выберите участок:"));
    } else {
        Frame2->hide();
        Frame6->hide();
    }
    twips(bPrint, 20, buttonsTop, 1215, 315);
    twips(bCancel, 1320, buttonsTop, 1215, 315);
    twips(Комманда2, 3370, buttonsTop, 1215, 315);
    setFixedSize(ТвипыВПиксели(4635), ТвипыВПиксели(height));

    connect(bPrint, &QPushButton::clicked, this, [this] { bPrint_Click(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { bCancel_Click(); });
    connect(Комманда2, &QPushButton::clicked, this, [this] { Комманда2_Click(); });
    connect(Est, &QComboBox::activated, this, [this] { Est_Click(); });
}

void frmInput::bPrint_Click() {
    if (mode_ == 99) {
        ВыбранныйЭлемент = -1;
        // A typed text that names no entry is no choice.
        const int i = Cm1->currentIndex();
        if (i >= 0 && Cm1->itemText(i) == Cm1->currentText()) ВыбранныйЭлемент = Cm1->itemData(i).toInt();
        РезультатДиалога = -1;
        accept();
        return;
    }
    if (mode_ == 1) {
        const int i = Cm1->currentIndex();
        // Mode 1 reports OK even when nothing matches, keeping the previous ВыбранныйЭлемент.
        if (i >= 0 && Cm1->itemText(i) == Cm1->currentText()) ВыбранныйЭлемент = Cm1->itemData(i).toInt();
        РезультатДиалога = -1;
        accept();
        return;
    }
    // In any other mode OK does nothing and the window stays open.
    if (mode_ == 2 || mode_ == 5) {
        const int i = Est->currentIndex();
        if (i < 0) {
            dlg::message(QStringLiteral("Выберите значение из списка!"), dlg::Buttons::Ok,
                         dlg::Icon::Exclamation);
            Est->setFocus();
            return;
        }
        // The item's data becomes the new ПараметрДиалога, and its digits become ЗначениеВыбора.
        ПараметрДиалога = Est->itemData(i).toInt();
        ЗначениеВыбора = QString::number(ПараметрДиалога);
        РезультатДиалога = -1;
        accept();
    }
}

void frmInput::bCancel_Click() {
    reject();
}

// Overriding reject makes the close box and Esc clear the result as well.
void frmInput::reject() {
    // Also after a confirmed search, which left its own result behind.
    РезультатДиалога = 0;
    QDialog::reject();
}

void frmInput::Est_Click() {
    if (Est->currentText() != QStringLiteral("Найти...")) return;
    ИдетЗагрузкаРедактора quiet;
    РезультатДиалога = 0;
    // These globals are set before the search window is built: ЗначениеВыбора carries the list
    // name, the code filter is cleared and ФормаСправочникаMDMulti is null.
    ЗначениеВыбора = QStringLiteral("dRequest_Type");
    ФильтрКодаВыбора.clear();
    ФормаСправочникаMDMulti = nullptr;
    {
        // The block scope destroys the search window before its result is read.
        frmClsf search(this);
        search.setWindowTitle(QStringLiteral("Найти: Вид заявления"));
        dlg::exec(search);
    }
    if (РезультатДиалога == -1) {
        // The text after the first blank is matched against the item texts, for example "12
        // Заявление" gives "Заявление". A result with no blank gives an empty text. When several
        // items match, the last one ends up selected.
        const qsizetype blank = ЗначениеВыбора.indexOf(u' ');
        const QString text = blank < 0 ? QString() : ЗначениеВыбора.mid(blank + 1).trimmed();
        for (int i = 0; i < Est->count(); ++i)
            if (Est->itemText(i) == text) Est->setCurrentIndex(i);
    } else {
        // A cancelled search clears the selection, so OK then asks for a value from the list.
        Est->setCurrentIndex(-1);
    }
}

void frmInput::Комманда2_Click() {
    // Help goes through the main window's toolbar handler, and only when an instance exists.
    if (Form1* main = Form1::instance()) main->Toolbar1_ButtonClick(QStringLiteral("Help"));
}
