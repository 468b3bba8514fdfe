/*
 * Builds the MapInfo import parameters window: a panel with three column lists and an
 * automatic-numbering tick, and OK and Cancel below it. The caller fills the lists with Заполнить
 * before showing the window. OK writes the three answers and the tick into
 * ИмпортКоординат.ПараметрыMapInfo, sets РезультатДиалога to -1 and accepts; Cancel sets it to 0
 * and rejects. The static koordIm, read at the moment of OK, decides whether the answers are list
 * positions or column names.
 */
#include "import/coordinates/frmMIF.h"
#include "import/coordinates/DialogButtons.h"

#include "core/DialogState.h"
#include "import/coordinates/ImportParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmMIF::frmMIF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMIF"));
    setWindowTitle(QStringLiteral("Параметры импорта из MapInfo"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(frame);
    // Makes a read-only list parented to the panel, at least 180 pixels wide.
    const auto list = [&](const char* name) {
        auto* c = new QComboBox(frame);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(false);
        c->setMinimumWidth(180);
        return c;
    };
    Combo1 = list("Combo1");
    Combo2 = list("Combo2");
    Combo3 = list("Combo3");
    Check1 = new QCheckBox(QStringLiteral("Автоматически нумеровать контуры"), frame);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setLayoutDirection(Qt::RightToLeft); // the box at the right end of its caption
    grid->addWidget(new QLabel(QStringLiteral("Вставить обозначения  точек из столбца:"), frame), 0, 0);
    grid->addWidget(Combo1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Вставить обозначения контуров из столбца:"), frame), 1, 0);
    grid->addWidget(Combo2, 1, 1);
    grid->addWidget(Check1, 2, 0, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Вставить примечания из столбца:"), frame), 3, 0);
    grid->addWidget(Combo3, 3, 1);
    // clicked comes from the user or click(), not from setChecked, so ticking the box from code
    // leaves Combo2's enabled state as it was.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });

    const КнопкиДиалога b = СоздатьКнопкиOKОтмена(
        this, [this] { OKButton_Click(); }, [this] { CancelButton_Click(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b.ok);
    buttons->addWidget(b.cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
}

void frmMIF::Заполнить(const QStringList& columns) {
    for (QComboBox* c : {Combo1, Combo2, Combo3}) {
        c->clear();
        // Entry 0 is always "(нет)" and the columns follow it from 1; index -1 shows no entry, so
        // OK with nothing picked gives "-1" while koordIm is set and an empty text while it is
        // clear.
        c->addItem(QStringLiteral("(нет)"));
        c->addItems(columns);
        c->setCurrentIndex(-1);
    }
}

void frmMIF::Check1_Click() {
    Combo2->setEnabled(!Check1->isChecked());
}

void frmMIF::OKButton_Click() {
    РезультатДиалога = -1;
    ПараметрыMapInfo& p = ИмпортКоординат.ПараметрыMapInfo;
    const auto answer = [](const QComboBox* c) {
        // Positions count "(нет)" as 0: with columns {"X","Y"}, picking "Y" gives "2" with koordIm
        // set and "Y" with it clear.
        return koordIm ? QString::number(c->currentIndex()) : c->currentText();
    };
    p.СтолбецОбозначений = answer(Combo1);
    p.СтолбецКонтуров = answer(Combo2);
    p.СтолбецПримечаний = answer(Combo3);
    p.НумероватьКонтуры = Check1->isChecked();
    accept();
}

void frmMIF::CancelButton_Click() {
    РезультатДиалога = 0;
    reject();
}
