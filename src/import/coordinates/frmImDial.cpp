/*
 * Shows the "Копирование координат" dialog, which offers each non-empty copy of each coordinate
 * table in the document and, for a drawing section, the point and line styles to give copied
 * points. Спросить builds the dialog, lets Загрузить fill it, and runs it only when at least one
 * table was found. The result goes back through shared state: РезультатДиалога, ИсточникРаздел and
 * ИсточникЭкземпляр, and, for drawing sections, the style settings and their flags. The eight
 * style pickers are kept as two groups of four, existing points then new points, each ordered
 * point sign, point colour, line type, line colour.
 */
#include "import/coordinates/frmImDial.h"

#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/Files.h"
#include "core/GridHelpers.h"
#include "core/StyleLists.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "definitions/Definitions.h"
#include "geometry/TableTools.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/StylePicker.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One list entry: the key looked up with НомерЗакладки and the name shown in the list.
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
// Takes list position 1 in place of the parts' table when the layout is not of version 2.
constexpr Источник Пересечения{u"МКоордИныхОН", u"Местоположение пересечений"};

Источник источник(int position) {
    // Both the list and the remembered choice use this lookup, so a position always resolves to
    // the same table within one layout.
    return position == 1 && !ТаблицыВерсии2() ? Пересечения : Источники[position];
}

// The parts' rows stand on the characteristics page and have no tab of their own.
int разделТаблицы(int row) {
    const QString section = ОписаниеПолей.Раздел.value(row);
    // Parts' rows count their copies by the characteristics section.
    return НомерРаздела(section == QStringLiteral("Части") ? QStringLiteral("Характеристики") : section);
}

} // namespace

void frmImDial::ВыбратьСтроку(QComboBox& picker, const QString& text) {
    const int i = picker.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An exact, case-sensitive match; otherwise the first entry, or nothing (-1) when the picker
    // is empty.
    picker.setCurrentIndex(i >= 0 ? i : (picker.count() > 0 ? 0 : -1));
}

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
    AllEx = new QCheckBox(QStringLiteral("все экземпляры раздела"), Frame1);
    AllEx->setObjectName(QStringLiteral("AllEx"));
    auto* sourceLayout = new QVBoxLayout(Frame1);
    sourceLayout->addWidget(Cm1);
    sourceLayout->addWidget(AllEx);
    connect(Cm1, &QComboBox::activated, this, [this] { ПриВыбореРаздела(); });

    // The image list for each picker kind, in the order sign, point colour, line type, line
    // colour.
    const int lists[] = {1, 3, 2, 3};
    // Grid rows under the labels: rows 2 and 3 come after "Точки:" on row 1, and rows 5 and 6
    // after "Линии:" on row 4.
    const int places[] = {2, 3, 5, 6};
    for (int group = 0; group < 2; ++group) {
        auto* frame = new QGroupBox(group == 0 ? QStringLiteral("Типы для существующих точек")
                                               : QStringLiteral("Типы для новых точек"),
                                    this);
        frame->setObjectName(group == 0 ? QStringLiteral("Frame2") : QStringLiteral("Frame3"));
        (group == 0 ? Frame2 : Frame3) = frame;
        auto* styles = new QGridLayout(frame);
        Ch1[size_t(group)] = new QCheckBox(QStringLiteral("из исходной таблицы"), frame);
        Ch1[size_t(group)]->setObjectName(QStringLiteral("Ch1(") + QString::number(group) + u')');
        styles->addWidget(Ch1[size_t(group)], 0, 0);
        connect(Ch1[size_t(group)], &QCheckBox::clicked, this, [this, group] { ОбновитьТипы(group); });
        styles->addWidget(new QLabel(QStringLiteral("Точки:"), frame), 1, 0);
        styles->addWidget(new QLabel(QStringLiteral("Линии:"), frame), 4, 0);
        for (int k = 0; k < 4; ++k) {
            // Group 0 gets pickers 0 to 3 and group 1 gets pickers 4 to 7, so index % 4 gives the
            // kind and index / 4 gives the group.
            const int index = group * 4 + k;
            ImageCombo* picker = new ImageCombo(frame);
            picker->setObjectName(QStringLiteral("ICm1(") + QString::number(index) + u')');
            picker->setImageList(&ImageToch(lists[k]));
            picker->setMinimumWidth(ТвипыВПиксели(1935));
            styles->addWidget(picker, places[k], 0);
            connect(picker, &ImageCombo::Click, this, [this, index] { ICm1_Click(index); });
            ICm1[size_t(index)] = picker;
        }
    }

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    Комманда2 = new QPushButton(QStringLiteral("Помощь"), this);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        РезультатДиалога = 0;
        reject();
    });
    connect(Комманда2, &QPushButton::clicked, this, [] { ОткрытьРуководство(); });
    auto* groups = new QHBoxLayout;
    groups->addWidget(Frame2);
    groups->addWidget(Frame3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(Комманда2);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The style groups appear only for a drawing section; their pickers are filled only then.
    Frame2->setVisible(fromGr);
    Frame3->setVisible(fromGr);
}

bool frmImDial::Загрузить() {
    // Reset first, so Спросить reports 0 when this returns false and the dialog is never shown.
    РезультатДиалога = 0;
    if (fromGr) {
        for (int group = 0; group < 2; ++group) {
            ЗаполнитьЗнакиТочек(*ICm1[size_t(group * 4)]);
            ЗаполнитьЦвета(*ICm1[size_t(group * 4 + 1)]);
            ЗаполнитьТипыЛиний(*ICm1[size_t(group * 4 + 2)]);
            ЗаполнитьЦвета(*ICm1[size_t(group * 4 + 3)]);
            const НастройкиСтилейИмпорта& styles = group == 0 ? СтилиИмпорта : СтилиНовыхТочек;
            ВыбратьСтроку(*ICm1[size_t(group * 4)], styles.ЗнакТочки);
            ВыбратьСтроку(*ICm1[size_t(group * 4 + 1)], styles.ЦветТочки);
            ВыбратьСтроку(*ICm1[size_t(group * 4 + 2)], styles.ТипЛинии);
            ВыбратьСтроку(*ICm1[size_t(group * 4 + 3)], styles.ЦветЛинии);
        }
        AllEx->setChecked(ВсеЭкземплярыРаздела);
        for (size_t i = 0; i < ICm1.size(); ++i) {
            // The state before any click, which ICm1_Click passes on and then updates.
            lastText_[i] = ICm1[i]->Text();
            lastItem_[i] = ICm1[i]->currentIndex();
        }
    }
    Cm1->clear();
    for (int position = 0; position < int(std::size(Источники)); ++position) {
        const Источник table = источник(position);
        const QString key = QString::fromUtf16(table.key);
        // A negative row means the layout has no such table, and it is skipped.
        const int row = НомерЗакладки(key);
        const int section = row < 0 ? -1 : разделТаблицы(row);
        if (section < 0) continue;
        for (int n = 1; n <= ЧислоЭкземпляров[size_t(section)]; ++n) {
            if (!ЭкземплярДобавлен(n, section)) continue;
            // Copy n of a table is stored under row + (n - 1) * 1000, so copy 3 of row 12 is grid
            // 2012.
            const FlexGrid* grid = window_.таблицаПоля(row + (n - 1) * 1000);
            if (!grid || ТаблицаПустая(grid)) continue;
            QString name = QString::fromUtf16(table.name);
            // Only copies after the first carry a number, e.g. "План (2)"; the item data holds the
            // list position, not the copy.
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
    // Points are copied from one table at a time: the list offers no entry for
    // every section, so OK always names the table it copies from.

    // The previous choice: its table in the same copy.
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
    // Falls back to the first entry when nothing remembered is in the list.
    Cm1->setCurrentIndex(chosen < 0 ? 0 : chosen);
    ПриВыбореРаздела();
    if (fromGr) {
        // Set after ПриВыбореРаздела, so the two ОбновитьТипы calls below apply the remembered
        // flags.
        Ch1[0]->setChecked(ТипыИзИсходнойТаблицы);
        Ch1[1]->setChecked(ТипыНовыхИзИсходнойТаблицы);
        ОбновитьТипы(0);
        ОбновитьТипы(1);
    }
    return true;
}

int frmImDial::Спросить(MainWindowGrids& window, bool fromGr, QWidget* parent) {
    frmImDial dialog(window, fromGr, parent);
    if (dialog.Загрузить()) dlg::exec(dialog);
    return РезультатДиалога;
}

void frmImDial::ПриВыбореРаздела() {
    ОбновитьТипы(0);
    ОбновитьТипы(1);
}

void frmImDial::ТипыПоУмолчанию(int group) {
    const size_t g = size_t(group * 4);
    ВыбратьСтроку(*ICm1[g], QStringLiteral("окружн. зал."));
    ВыбратьСтроку(*ICm1[g + 1], QStringLiteral("черный"));
    ВыбратьСтроку(*ICm1[g + 2], QStringLiteral("сплошная"));
    // Only the line colour differs: black for existing points, red for new ones.
    ВыбратьСтроку(*ICm1[g + 3], group == 0 ? QStringLiteral("черный") : QStringLiteral("красный"));
}

void frmImDial::ОбновитьТипы(int group) {
    const bool ticked = Ch1[size_t(group)]->isChecked();
    // Unticking keeps the defaults in the pickers; the earlier choices are not brought back.
    if (ticked) ТипыПоУмолчанию(group);
    for (int k = 0; k < 4; ++k)
        ICm1[size_t(group * 4 + k)]->setEnabled(!ticked);
}

void frmImDial::ICm1_Click(int index) {
    const size_t i = size_t(index);
    const int kind = index % 4;
    // Gets the picker with the text and item it held before this click, for the picker kind given
    // by index % 4.
    ДополнитьВыборСтиля(this, *ICm1[i],
                        kind == 2                ? ВидВыбораСтиля::Линия
                        : kind == 1 || kind == 3 ? ВидВыбораСтиля::Цвет
                                                 : ВидВыбораСтиля::Знак,
                        lastText_[i], lastItem_[i]);
    lastText_[i] = ICm1[i]->Text();
    lastItem_[i] = ICm1[i]->currentIndex();
}

void frmImDial::OKButton_Click() {
    const int i = Cm1->currentIndex();
    if (i < 0 || Cm1->itemText(i) != Cm1->currentText()) {
        // A text typed into the box chooses nothing, and nothing is kept.
        РезультатДиалога = 0;
        reject();
        return;
    }
    // The pickers are filled only for a drawing section; without them the
    // remembered look stays as it was.
    if (fromGr) {
        const auto take = [this](НастройкиСтилейИмпорта& styles, size_t first) {
            styles.ЗнакТочки = ICm1[first]->Text();
            styles.ЦветТочки = ICm1[first + 1]->Text();
            styles.ТипЛинии = ICm1[first + 2]->Text();
            styles.ЦветЛинии = ICm1[first + 3]->Text();
        };
        take(СтилиИмпорта, 0);
        take(СтилиНовыхТочек, 4);
        // A partly checked box counts as checked.
        ВсеЭкземплярыРаздела = AllEx->checkState() != Qt::Unchecked;
        ТипыИзИсходнойТаблицы = Ch1[0]->isChecked();
        ТипыНовыхИзИсходнойТаблицы = Ch1[1]->isChecked();
    }
    // The table is remembered by key, and Загрузить maps it back to a position in the same layout.
    ИсточникРаздел = QString::fromUtf16(источник(Cm1->itemData(i).toInt()).key);
    // Clamped before the conversion so a long run of digits cannot overflow int; a name with no
    // number gives copy 1, e.g. "План" is copy 1 and "План (3)" is copy 3.
    const int copy = int(std::min(ЧислоИзЦифр(Cm1->itemText(i)), 1e6));
    ИсточникЭкземпляр = copy > 0 ? copy : 1;
    РезультатДиалога = -1;
    accept();
}
