#include "import/coordinates/frmImDial.h"

#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/StyleLists.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "geometry/TableTools.h"
#include "geometry/frmAddLine.h"
#include "import/coordinates/ImportParameters.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/Dialogs.h"
#include "platform/ImageCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString ВсеРазделы = QStringLiteral("Все разделы");
constexpr int ДанныеВсехРазделов = -4;

struct Источник {
    const char16_t* key;
    const char16_t* name;
};
// The coordinate tables in the order of the list; the second is the parts'
// table in the layouts of version 2, the intersections' table in the newer ones.
constexpr Источник Источники[] = {
    {u"МЗТочкиС", u"Местоположение"},
    {u"ЧастиА", u"Части"},
    {u"ГПТочки", u"Геодезические построения"},
    {u"РУТочки", u"Схема расположения"},
    {u"ЧУТочки", u"Чертеж контура"},
    {u"ИДГеоОснова", u"Геодезическая основа"},
    {u"ПлТочки", u"План"},
};
constexpr Источник Пересечения{u"МКоордИныхОН", u"Местоположение пересечений"};

Источник источник(int position) {
    return position == 1 && !ТаблицыВерсии2() ? Пересечения : Источники[position];
}

// The parts' rows stand on the characteristics page and have no tab of their own.
int разделТаблицы(int row) {
    const QString section = ОписаниеПолей.Раздел.value(row);
    return НомерРаздела(section == QStringLiteral("Части") ? QStringLiteral("Характеристики") : section);
}

} // namespace

frmImDial::frmImDial(MainWindowGrids& window, bool fromGrSection, QWidget* parent)
    : QDialog(parent), fromGr(fromGrSection), window_(window) {
    setObjectName(QStringLiteral("frmImDial"));
    setWindowTitle(QStringLiteral("Копирование координат"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Frame1 = new QGroupBox(QStringLiteral("Выберите раздел и таблицу"), this);
    Cm1 = new QComboBox(Frame1);
    Cm1->setObjectName(QStringLiteral("Cm1"));
    Cm1->setEditable(true);
    Cm1->setInsertPolicy(QComboBox::NoInsert);
    Cm1->setMinimumWidth(320);
    (new QVBoxLayout(Frame1))->addWidget(Cm1);
    connect(Cm1, &QComboBox::activated, this, [this] { ОбновитьТипы(); });

    Frame2 = new QGroupBox(QStringLiteral("Типы для существующих точек"), this);
    auto* styles = new QGridLayout(Frame2);
    Ch1 = new QCheckBox(QStringLiteral("из исходной таблицы"), Frame2);
    styles->addWidget(Ch1, 0, 0);
    connect(Ch1, &QCheckBox::clicked, this, [this] { ОбновитьТипы(); });
    styles->addWidget(new QLabel(QStringLiteral("Точки:"), Frame2), 1, 0);
    styles->addWidget(new QLabel(QStringLiteral("Линии:"), Frame2), 4, 0);
    const int lists[] = {1, 3, 2, 3};
    const int places[] = {2, 3, 5, 6};
    for (size_t i = 0; i < ICm1.size(); ++i) {
        ICm1[i] = new ImageCombo(Frame2);
        ICm1[i]->setImageList(&ImageToch(lists[i]));
        styles->addWidget(ICm1[i], places[i], 0);
    }
    Frame2->setVisible(fromGr);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool frmImDial::Загрузить() {
    РезультатДиалога = 0;
    if (fromGr) {
        ЗаполнитьЗнакиТочек(*ICm1[0]);
        ЗаполнитьЦвета(*ICm1[1]);
        ЗаполнитьТипыЛиний(*ICm1[2]);
        ЗаполнитьЦвета(*ICm1[3]);
        frmAddLine::ВыбратьСтроку(*ICm1[0], СтилиИмпорта.ЗнакТочки);
        frmAddLine::ВыбратьСтроку(*ICm1[1], СтилиИмпорта.ЦветТочки);
        frmAddLine::ВыбратьСтроку(*ICm1[2], СтилиИмпорта.ТипЛинии);
        frmAddLine::ВыбратьСтроку(*ICm1[3], СтилиИмпорта.ЦветЛинии);
    }
    Cm1->clear();
    for (int position = 0; position < int(std::size(Источники)); ++position) {
        const Источник table = источник(position);
        const QString key = QString::fromUtf16(table.key);
        const int row = НомерЗакладки(key);
        const int section = row < 0 ? -1 : разделТаблицы(row);
        if (section < 0) continue;
        for (int n = 1; n <= ЧислоЭкземпляров[size_t(section)]; ++n) {
            if (!ЭкземплярДобавлен(n, section)) continue;
            const FlexGrid* grid = window_.таблицаПоля(row + (n - 1) * 1000);
            if (!grid || ТаблицаПустая(grid)) continue;
            QString name = QString::fromUtf16(table.name);
            if (n > 1) name += QStringLiteral(" (") + QString::number(n) + u')';
            Cm1->addItem(name, position);
        }
    }
    if (Cm1->count() == 0) {
        window_.Статус(QStringLiteral("Перенос координат не выполнен."));
        dlg::message(QStringLiteral("В текстовых и графических разделах не найдены координаты для переноса!"),
                     dlg::Buttons::Ok, dlg::Icon::Information);
        return false;
    }
    Cm1->addItem(ВсеРазделы, ДанныеВсехРазделов);

    // The previous choice: its table in the same copy, or "Все разделы".
    int chosen = -1;
    if (!ИсточникРаздел.isEmpty()) {
        int position = -1;
        for (int p = 0; p < int(std::size(Источники)); ++p)
            if (ИсточникРаздел == QString::fromUtf16(источник(p).key)) position = p;
        for (int i = 0; i < Cm1->count(); ++i) {
            if (position >= 0) {
                const int copy = int(ЧислоИзЦифр(Cm1->itemText(i)));
                if (Cm1->itemData(i).toInt() == position &&
                    copy == (ИсточникЭкземпляр < 2 ? 0 : ИсточникЭкземпляр))
                    chosen = i;
            } else if (Cm1->itemData(i).toInt() == int(ЗначениеЧисла(ИсточникРаздел))) {
                chosen = i;
            }
        }
    }
    Cm1->setCurrentIndex(chosen < 0 ? 0 : chosen);
    if (fromGr) Ch1->setChecked(ТипыИзИсходнойТаблицы);
    ОбновитьТипы();
    return true;
}

int frmImDial::Спросить(MainWindowGrids& window, bool fromGr, QWidget* parent) {
    frmImDial dialog(window, fromGr, parent);
    if (dialog.Загрузить()) dlg::exec(dialog);
    return РезультатДиалога;
}

void frmImDial::ТипыПоУмолчанию() {
    frmAddLine::ВыбратьСтроку(*ICm1[0], QStringLiteral("окружн. зал."));
    frmAddLine::ВыбратьСтроку(*ICm1[1], QStringLiteral("черный"));
    frmAddLine::ВыбратьСтроку(*ICm1[2], QStringLiteral("сплошная"));
    frmAddLine::ВыбратьСтроку(*ICm1[3], QStringLiteral("черный"));
}

void frmImDial::ОбновитьТипы() {
    const bool all = Cm1->currentText() == ВсеРазделы;
    if (Ch1->isChecked() && !all) ТипыПоУмолчанию();
    for (ImageCombo* picker : ICm1)
        picker->setEnabled(!Ch1->isChecked() || all);
}

void frmImDial::OKButton_Click() {
    // The pickers are filled only for a drawing section; empty ones would
    // leave imported points without a look.
    if (fromGr) {
        СтилиИмпорта.ЗнакТочки = ICm1[0]->Text();
        СтилиИмпорта.ЦветТочки = ICm1[1]->Text();
        СтилиИмпорта.ТипЛинии = ICm1[2]->Text();
        СтилиИмпорта.ЦветЛинии = ICm1[3]->Text();
    }
    ТипыИзИсходнойТаблицы = Ch1->isChecked();
    const int i = Cm1->currentIndex();
    if (i < 0 || Cm1->itemText(i) != Cm1->currentText()) {
        // A text typed into the box chooses nothing.
        ТипыИзИсходнойТаблицы = false;
    } else if (Cm1->itemData(i).toInt() == ДанныеВсехРазделов) {
        ИсточникРаздел = QString::number(ДанныеВсехРазделов);
    } else {
        ИсточникРаздел = QString::fromUtf16(источник(Cm1->itemData(i).toInt()).key);
        const int copy = int(ЧислоИзЦифр(Cm1->itemText(i)));
        ИсточникЭкземпляр = copy > 0 ? copy : 1;
    }
    РезультатДиалога = -1;
    accept();
}
