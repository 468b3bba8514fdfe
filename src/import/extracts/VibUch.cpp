/*
 * Lets the user tick the parcels, their parts or other objects that ВыборИмпорта lists, and choose
 * how parcels are imported. Every entry and its tick live in entries_, while at most 30 check
 * boxes exist and are refilled for the two columns of 15 now shown. A click goes from a box to
 * Ch1_Click through its entry number, changes the ticks there and is pushed back to the boxes by
 * ПоказатьОтметки. filling_ makes Ch1_Click ignore calls during construction and while boxes are
 * being set. OK writes the ticked values and options into ВыборИмпорта and, unless the tab limit
 * refuses it, sets РезультатДиалога to -1.
 */
#include "import/extracts/VibUch.h"

#include "core/DialogState.h"
#include "core/Files.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/ParcelChoice.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Entries per column; two columns make one page of 30.
constexpr int ВКолонке = 15;
constexpr int МаксимумРазделов = 255;
// An entry whose text holds this mark is a single land use and may only be ticked alone.
const QString ЕЗП = QStringLiteral("(ЕЗП)");

// A caption wider than its place in twips (another font) keeps its own width.
void place(QWidget* w, int left, int top, int width, int height, bool fit = false) {
    // With fit, the width is never less than what the caption needs in the current font.
    const int pixels = fit ? std::max(ТвипыВПиксели(width), w->sizeHint().width()) : ТвипыВПиксели(width);
    w->setGeometry(ТвипыВПиксели(left), ТвипыВПиксели(top), pixels, ТвипыВПиксели(height));
}

void setTop(QWidget* w, int top) {
    w->move(w->x(), ТвипыВПиксели(top));
}

QStringList entries(const QString& list) {
    QStringList pieces = list.split(QStringLiteral("/*/"));
    pieces.removeFirst();
    return pieces;
}

// The options of the parts frame take the room their captions need (the font
// may be larger than the one the twips were set for): below the frame's
// title, the second beside the first, the third under them. Returns how much
// wider and taller the frame must grow to hold them whole.
QSize уложитьВарианты(const std::array<QRadioButton*, 3>& options, const QGroupBox& frame) {
    const int gap = ТвипыВПиксели(120);
    const QRect inside = frame.contentsRect();
    for (QRadioButton* o : options)
        o->resize(std::max(o->width(), o->sizeHint().width()), std::max(o->height(), o->sizeHint().height()));
    QRadioButton* first = options[0];
    QRadioButton* second = options[1];
    QRadioButton* third = options[2];
    // The first row is kept below the frame's title; the second option moves right of the first
    // with a 120-twip gap when they would overlap.
    const int row = std::max(first->y(), inside.top());
    first->move(first->x(), row);
    second->move(std::max(second->x(), first->x() + first->width() + gap), row);
    // The third option goes under the taller of the first two, half a gap lower.
    third->move(third->x(),
                std::max(third->y(), row + std::max(first->height(), second->height()) + gap / 2));
    int right = 0, bottom = 0;
    for (QRadioButton* o : options) {
        right = std::max(right, o->x() + o->width());
        bottom = std::max(bottom, o->y() + o->height());
    }
    const int rightBorder = frame.width() - (inside.x() + inside.width());
    const int bottomBorder = frame.height() - (inside.y() + inside.height());
    // How far the options reach, plus a margin and the frame's border, beyond the frame's current
    // size; 0 when they already fit.
    return {std::max(0, right + gap / 2 + rightBorder - frame.width()),
            std::max(0, bottom + gap / 4 + bottomBorder - frame.height())};
}

void предупредитьОЛимите() {
    dlg::warning(QStringLiteral("Невозможно добавить разделы, т.к. это превысит максимально допустимое "
                                "количество разделов: 255."));
}

} // namespace

VibUch::VibUch(int tabs, QWidget* parent) : QDialog(parent), tabs_(tabs) {
    setObjectName(QStringLiteral("VibUch"));
    setWindowTitle(QStringLiteral("Параметры импорта"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    const СостояниеВыбораУчастков& v = ВыборИмпорта;
    РезультатДиалога = 0;
    // Held true until the end of construction, so no click reaches the ticks while boxes are being
    // made.
    filling_ = true;
    parts_ = v.ВыборЧастейРежим;

    Frame1 = new QGroupBox(QStringLiteral("Выбор ЗУ"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 0, 0, 3900, 5775);
    const char* pagers[] = {"<", ">"};
    const int pagerLeft[] = {0, 3480};
    for (int i = 0; i < 2; ++i) {
        Cmd1[size_t(i)] = new QPushButton(QString::fromLatin1(pagers[i]), this);
        place(Cmd1[size_t(i)], pagerLeft[i], 5880, 375, 375);
        connect(Cmd1[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmd1_Click(i); });
    }
    const char* marks[] = {"--", "+"};
    const int markLeft[] = {960, 490};
    for (int i = 0; i < 2; ++i) {
        Отметить[size_t(i)] = new QPushButton(QString::fromLatin1(marks[i]), this);
        place(Отметить[size_t(i)], markLeft[i], 5880, 375, 375);
        connect(Отметить[size_t(i)], &QPushButton::clicked, this, [this, i] { Отметить_Click(i); });
    }
    Frame2 = new QGroupBox(QStringLiteral("Импорт частей ЗУ"), this);
    place(Frame2, 0, 6360, 3900, 975);
    const char* options[] = {"Все части ЗУ", "Выбрать части ЗУ", "Импорт без частей ЗУ"};
    // Each row is the left, top and width of one option, in twips.
    const int optionPlace[][3] = {{240, 240, 1455}, {1800, 240, 1815}, {240, 600, 2295}};
    for (int i = 0; i < 3; ++i) {
        Option1[size_t(i)] = new QRadioButton(QString::fromUtf8(options[i]), Frame2);
        place(Option1[size_t(i)], optionPlace[i][0], optionPlace[i][1], optionPlace[i][2], 255, true);
    }
    Check1 = new QCheckBox(QStringLiteral("Импорт ЗУ на разные вкладки"), this);
    place(Check1, 120, 7440, 3760, 255, true);
    Check2 = new QCheckBox(QStringLiteral("Импорт координат участка"), this);
    Check2->setChecked(true);
    place(Check2, 120, 7750, 3495, 255, true);
    Комманда2 = new QPushButton(QStringLiteral("Помощь"), this);
    place(Комманда2, 2640, 8040, 1215, 315);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    place(OKButton, 120, 8400, 1215, 315);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    place(CancelButton, 1400, 8400, 1215, 315);
    connect(Комманда2, &QPushButton::clicked, this, [] { ОткрытьРуководство(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });

    int height = 0, buttonsTop = 0;
    // Parts mode: entries are numbered from 1, all start ticked (single ones too), and only the
    // choice frame and the buttons stay in use.
    if (parts_) {
        const QStringList list = entries(v.ВыборЧастей);
        for (int k = 0; k < list.size(); ++k)
            entries_.push_back({list[k], k + 1, true, list[k].contains(ЕЗП)});
        Frame1->setTitle(v.ВыборВходящихЗУ
                             ? QStringLiteral("Выбор ЗУ, входящих в состав ") + v.ВыборЗаголовок + u':'
                             : QStringLiteral("Выбор ЧЗУ (") + v.ВыборЗаголовок + QStringLiteral("):"));
        height = 7320;
        buttonsTop = 6480;
        Frame2->hide();
        Check1->hide();
    } else {
        for (const QString& entry : entries(v.ВыборУчастков)) {
            // The position follows the last "--": a number may hold "--" or end with "-".
            const qsizetype dash = entry.lastIndexOf(QStringLiteral("--"));
            Пункт p;
            p.caption = dash < 0 ? entry : entry.left(dash);
            p.value = dash < 0 ? 0 : entry.mid(dash + 2).trimmed().toLongLong();
            p.single = entry.contains(ЕЗП);
            // Single land uses start unticked, the others ticked.
            p.ticked = !p.single;
            entries_.push_back(p);
        }
        if (v.ЕстьЧасти) {
            Option1[0]->setChecked(true);
        } else {
            Option1[2]->setChecked(true);
            Option1[0]->setEnabled(false);
            Option1[1]->setEnabled(false);
        }
        Check1->setChecked(!ЗапускИмпорта.ИмпортВГрафическийРаздел);
        height = 8790;
        buttonsTop = 8040;
    }
    // Objects mode reuses the parcel layout without the parts frame and the coordinates box.
    if (v.ВыборОбъектовРежим && !parts_) {
        Frame1->setTitle(QStringLiteral("Выбор"));
        Frame2->hide();
        Check2->hide();
        Check1->setText(QStringLiteral("Импорт частей на разные вкладки"));
        Check1->resize(std::max(Check1->width(), Check1->sizeHint().width()), Check1->height());
        // The box takes the place of the hidden parts frame, the buttons follow it.
        setTop(Check1, 6330);
        height = 7460;
        buttonsTop = 6640;
    }
    for (QPushButton* b : {OKButton, CancelButton, Комманда2})
        setTop(b, buttonsTop);

    const int n = ЧислоПунктов();
    // Up to 14 entries fit in the first column without paging, so both pagers are disabled.
    if (n <= 14) {
        Cmd1[0]->setEnabled(false);
        Cmd1[1]->setEnabled(false);
    }
    // Resize: the frames and the window widen for a second column.
    const int frameWidth = n <= 14 ? 3975 : 5460;
    Frame2->resize(ТвипыВПиксели(frameWidth), Frame2->height());
    // Options larger than their frame widen the frames and the window alike,
    // and a taller frame moves down what stands below it.
    const QSize grow = Frame2->isHidden() ? QSize(0, 0) : уложитьВарианты(Option1, *Frame2);
    Frame1->resize(ТвипыВПиксели(frameWidth) + grow.width(), Frame1->height());
    Frame2->resize(ТвипыВПиксели(frameWidth) + grow.width(), Frame2->height() + grow.height());
    // Everything lower than the parts frame's top moves down by as much as the frame grew.
    if (grow.height() > 0)
        for (QWidget* w : std::initializer_list<QWidget*>{Check1, Check2, Комманда2, OKButton, CancelButton})
            if (w->y() > Frame2->y()) w->move(w->x(), w->y() + grow.height());
    // The outer sizes less the border and the title bar.
    setFixedSize(ТвипыВПиксели((n <= 14 ? 4125 : 5610) - 120) + grow.width(),
                 ТвипыВПиксели(height - 420) + grow.height());
    // After widening, ">" is put back at the right edge of the choice frame, 75 twips in.
    Cmd1[1]->move(Frame1->x() + Frame1->width() - Cmd1[1]->width() - ТвипыВПиксели(75), Cmd1[1]->y());

    // Box j always stands for entry 15·firstColumn_ + j; the click works out the entry when it
    // happens, so paging needs no new connections.
    const int visible = std::min(n, 2 * ВКолонке);
    for (int j = 0; j < visible; ++j) {
        auto* box = new QCheckBox(Frame1);
        box->setObjectName(QStringLiteral("Ch1(") + QString::number(j) + u')');
        connect(box, &QCheckBox::clicked, this, [this, j](bool on) {
            const int entry = firstColumn_ * ВКолонке + j;
            if (entry < ЧислоПунктов()) Ch1_Click(entry, on);
        });
        boxes_.push_back(box);
    }
    firstColumn_ = 0;
    РазместитьКолонки();
    filling_ = false;
}

QCheckBox* VibUch::Флажок(int entry) const {
    // The box is found by the entry's offset from the first shown column; entries off the page and
    // boxes hidden past the list's end give nullptr.
    const int j = entry - firstColumn_ * ВКолонке;
    return j >= 0 && j < int(boxes_.size()) && !boxes_[size_t(j)]->isHidden() ? boxes_[size_t(j)] : nullptr;
}

void VibUch::РазместитьКолонки() {
    for (size_t j = 0; j < boxes_.size(); ++j) {
        QCheckBox* box = boxes_[j];
        const int entry = firstColumn_ * ВКолонке + int(j);
        // Boxes beyond the last entry are hidden, e.g. on a last page holding fewer than 30
        // entries.
        if (entry >= ЧислоПунктов()) {
            box->hide();
            continue;
        }
        box->setText(entries_[size_t(entry)].caption);
        place(box, j < ВКолонке ? 240 : 2880, 240 + 360 * int(j % ВКолонке), 2535, 375);
        box->show();
    }
    ПоказатьОтметки();
}

void VibUch::ПоказатьОтметки() {
    // The old value is restored, not cleared, because the constructor calls this while filling_ is
    // already true and must keep it so.
    const bool was = filling_;
    filling_ = true;
    for (size_t j = 0; j < boxes_.size(); ++j) {
        const int entry = firstColumn_ * ВКолонке + int(j);
        if (entry < ЧислоПунктов()) boxes_[j]->setChecked(entries_[size_t(entry)].ticked);
    }
    filling_ = was;
}

void VibUch::Ch1_Click(int entry, bool ticked) {
    if (filling_ || entry < 0 || entry >= ЧислоПунктов()) return;
    entries_[size_t(entry)].ticked = ticked;
    bool single = false;
    // Whether any single land use is ticked is checked after the clicked entry's tick has been
    // stored.
    for (const Пункт& p : entries_)
        if (p.single && p.ticked) single = true;
    // A single land use is only ever imported alone.
    if (entries_[size_t(entry)].single || single) {
        for (Пункт& p : entries_)
            p.ticked = false;
        entries_[size_t(entry)].ticked = true;
    }
    ПоказатьОтметки();
}

void VibUch::Cmd1_Click(int index) {
    if (index == 0) {
        firstColumn_ = std::max(firstColumn_ - 1, 0);
    } else {
        // The last column a page may start at: 40 entries give (39 / 15) − 1 = 1, a page showing
        // entries 15–39; any index other than 0 steps forward.
        const int last = (ЧислоПунктов() - 1) / ВКолонке - 1;
        firstColumn_ = std::max(std::min(firstColumn_ + 1, last), 0);
    }
    РазместитьКолонки();
}

void VibUch::Отметить_Click(int index) {
    for (Пункт& p : entries_)
        p.ticked = index == 1 && !p.single;
    ПоказатьОтметки();
}

void VibUch::OKButton_Click() {
    СостояниеВыбораУчастков& v = ВыборИмпорта;
    QString answer;
    int chosen = 0;
    for (const Пункт& p : entries_) {
        if (!p.ticked) continue;
        answer += QStringLiteral("/*/") + QString::number(parts_ ? p.value - 1 : p.value);
        ++chosen;
    }
    if (parts_) {
        // The parts answer is stored before the limit check, so it stays even when OK is refused.
        v.ВыборЧастей = answer;
        // Parts add tabs only for a single land use whose parcels go on separate tabs; each chosen
        // part counts one.
        if (v.УчасткиНаРазныеВкладки && ЗапускИмпорта.УчастокЕЗП && tabs_ + chosen > МаксимумРазделов) {
            предупредитьОЛимите();
            return;
        }
    } else {
        v.ВыборУчастков = answer;
        // Separate tabs cost one per chosen parcel plus one: with 250 tabs, five chosen parcels
        // make 256 and OK is refused, leaving the options below unwritten.
        if (Check1->isChecked() && tabs_ + chosen + 1 > МаксимумРазделов) {
            предупредитьОЛимите();
            return;
        }
        v.УчасткиНаРазныеВкладки = Check1->isChecked();
        // 0 all parts, 1 chosen parts, 2 no parts, by the ticked option.
        v.РежимЧастей = Option1[0]->isChecked() ? 0 : Option1[1]->isChecked() ? 1 : 2;
        v.ИмпортКоординатУчастка = Check2->isChecked();
    }
    РезультатДиалога = -1;
    accept();
}

void VibUch::CancelButton_Click() {
    РезультатДиалога = 0;
    reject();
}

void ПоказатьВыборУчастков(int tabs) {
    VibUch window(tabs);
    dlg::exec(window);
}
