#include "import/extracts/VibNom.h"

#include "core/DialogState.h"
#include "core/Files.h"
#include "import/extracts/BoundsChoice.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace {

// Boxes per column; a frame shows two columns, so at most 14 boxes at once.
constexpr int ВКолонке = 7;
constexpr int МаксимумРазделов = 255;
// The lists begin with this separator, so the piece before the first one is skipped.
const QString Разделитель = QStringLiteral("/*/");

// All positions and sizes here are in twips and are turned into pixels on the way.
void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(ТвипыВПиксели(left), ТвипыВПиксели(top), ТвипыВПиксели(width), ТвипыВПиксели(height));
}

QPushButton* button(QWidget* parent, const char* text, int left, int top, int width, int height) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    place(b, left, top, width, height);
    return b;
}

// One ticked box per item of the list, inside the frame; an empty list shows the label.
std::vector<QCheckBox*> построить(QGroupBox* frame, QLabel* empty, const QString& list, const char* name) {
    std::vector<QCheckBox*> boxes;
    if (list.isEmpty()) {
        empty->show();
        return boxes;
    }
    empty->hide();
    const QStringList items = list.split(Разделитель);
    for (qsizetype i = 1; i < items.size(); ++i) {
        auto* box = new QCheckBox(frame);
        box->setObjectName(QString::fromLatin1(name) + u'(' + QString::number(i - 1) + u')');
        // An ampersand of a number is shown, not taken for a mnemonic.
        box->setText(QString(items[i]).replace(u'&', QStringLiteral("&&")));
        // The unescaped item text is kept so that ОтметитьВсе can look for "(ЕЗП)" in it.
        box->setProperty("item", items[i]);
        box->setChecked(true);
        box->resize(ТвипыВПиксели(2535), ТвипыВПиксели(375));
        boxes.push_back(box);
    }
    return boxes;
}

// The boxes of columns c and c + 1 are shown, the others hidden.
void разместить(const std::vector<QCheckBox*>& boxes, int column) {
    for (QCheckBox* box : boxes)
        box->hide();
    // Column c starts at box 7·c; e.g. column 1 of 20 boxes shows boxes 7–13 on the left (x 240)
    // and 14–19 on the right (x 2880), one row every 360 twips.
    const size_t first = size_t(column) * ВКолонке;
    for (size_t j = 0; j < 2 * ВКолонке && first + j < boxes.size(); ++j) {
        QCheckBox* box = boxes[first + j];
        const int row = int(j % ВКолонке);
        place(box, j < ВКолонке ? 240 : 2880, 240 + 360 * row, 2535, 375);
        box->show();
    }
}

QString ответ(const std::vector<QCheckBox*>& boxes) {
    QString answer;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isChecked()) answer += Разделитель + QString::number(i);
    return answer;
}

} // namespace

VibNom::VibNom(int tabs, QWidget* parent) : QDialog(parent), tabs_(tabs) {
    setObjectName(QStringLiteral("VibNom"));
    setWindowTitle(QStringLiteral("Параметры импорта КПТ"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The outer size less the border and the title bar.
    setFixedSize(ТвипыВПиксели(11160 - 120), ТвипыВПиксели(4980 - 420));
    const СостояниеВыбораГраницЗон& state = ВыборГраницЗон;
    // Stays 0 unless OK succeeds, so closing the window by its frame counts as a cancel.
    РезультатДиалога = 0;
    columns_ = {0, 0};

    Check1 = new QCheckBox(QStringLiteral("Импортировать границы кадастрового квартала"), this);
    place(Check1, 120, 0, 4935, 495);
    // The block boundary can be ticked only when the plan has one, and is then ticked from the
    // start.
    Check1->setEnabled(state.ЕстьГраницаКвартала);
    Check1->setChecked(state.ЕстьГраницаКвартала);

    Frame1 = new QGroupBox(QStringLiteral("Границ субъектов:"), this);
    place(Frame1, 120, 480, 5460, 2895);
    Frame2 = new QGroupBox(QStringLiteral("Зоны:"), this);
    place(Frame2, 5640, 480, 5460, 2895);
    Label1 = new QLabel(QStringLiteral("Нет данных в файле XML"), Frame1);
    place(Label1, 240, 240, 1935, 375);
    Label2 = new QLabel(QStringLiteral("Нет данных в файле XML"), Frame2);
    place(Label2, 240, 240, 3255, 255);
    // A text wider than its place in twips (another font) keeps its own width.
    for (QLabel* label : {Label1, Label2})
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());

    // In each pair index 0 is "<" or "--" and index 1 is ">" or "+", the index each handler gets;
    // "+" stands left of "--".
    Cmd1 = {button(this, "<", 120, 3480, 375, 375), button(this, ">", 5160, 3480, 375, 375)};
    Отметить = {button(this, "--", 1035, 3480, 375, 375), button(this, "+", 570, 3480, 375, 375)};
    Cmd2 = {button(this, "<", 5640, 3480, 375, 375), button(this, ">", 10680, 3480, 375, 375)};
    Отметить1 = {button(this, "--", 6555, 3480, 375, 375), button(this, "+", 6090, 3480, 375, 375)};
    for (int i = 0; i < 2; ++i) {
        Отметить[size_t(i)]->setToolTip(QStringLiteral("Отметить все"));
        Отметить1[size_t(i)]->setToolTip(QStringLiteral("Отметить все"));
        connect(Cmd1[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmd1_Click(i); });
        connect(Cmd2[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmd2_Click(i); });
        connect(Отметить[size_t(i)], &QPushButton::clicked, this, [this, i] { Отметить_Click(i); });
        connect(Отметить1[size_t(i)], &QPushButton::clicked, this, [this, i] { Отметить1_Click(i); });
    }
    OKButton = button(this, "OK", 7200, 4080, 1215, 315);
    OKButton->setDefault(true);
    CancelButton = button(this, "Отмена", 8520, 4080, 1215, 315);
    Комманда2 = button(this, "Помощь", 9840, 4080, 1215, 315);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(Комманда2, &QPushButton::clicked, this, [] { ОткрытьРуководство(); });

    Ch1 = построить(Frame1, Label1, state.СписокГраниц, "Ch1");
    Ch2 = построить(Frame2, Label2, state.СписокЗон, "Ch2");
    for (QPushButton* b : Cmd1)
        b->setEnabled(Ch1.size() > 6);
    for (QPushButton* b : Cmd2)
        b->setEnabled(Ch2.size() > 6);
    // An index of -1 neither steps back nor forward; it only lays out the current column, which is
    // 0 here.
    Листать(0, -1);
    Листать(1, -1);
}

void VibNom::Листать(int frame, int index) {
    const std::vector<QCheckBox*>& boxes = frame == 0 ? Ch1 : Ch2;
    int& c = columns_[size_t(frame)];
    if (index == 0) {
        c = std::max(c - 1, 0);
    } else if (index == 1) {
        // The last column a view may start at so that it still shows the final column: 20 boxes
        // give (19 / 7) − 1 = 1, and columns 1 and 2 are shown; 14 or fewer boxes give 0, and with
        // no boxes the max keeps it at 0.
        const int last = (int(boxes.size()) - 1) / ВКолонке - 1;
        c = std::max(std::min(c + 1, last), 0);
    }
    разместить(boxes, c);
}

void VibNom::Cmd1_Click(int index) {
    Листать(0, index);
}

void VibNom::Cmd2_Click(int index) {
    Листать(1, index);
}

void VibNom::ОтметитьВсе(std::vector<QCheckBox*>& boxes, int index) {
    for (QCheckBox* box : boxes)
        box->setChecked(index == 1 && !box->property("item").toString().contains(QStringLiteral("(ЕЗП)")));
}

void VibNom::Отметить_Click(int index) {
    ОтметитьВсе(Ch1, index);
}

void VibNom::Отметить1_Click(int index) {
    ОтметитьВсе(Ch2, index);
}

void VibNom::OKButton_Click() {
    СостояниеВыбораГраницЗон& state = ВыборГраницЗон;
    // The choices are written before the limit check, so a refused OK leaves them in
    // ВыборГраницЗон while the window stays open.
    state.ИмпортГраницыКвартала = Check1->isChecked();
    state.СписокГраниц = ответ(Ch1);
    state.СписокЗон = ответ(Ch2);
    // Importing adds a tab, so the main window must have at most 254 tabs for OK to go through.
    if (tabs_ + 1 > МаксимумРазделов) {
        dlg::warning(QStringLiteral("Невозможно добавить разделы, т.к. это превысит максимально допустимое "
                                    "количество разделов: 255."));
        return;
    }
    // -1 marks OK for whoever reads РезультатДиалога after the modal run.
    РезультатДиалога = -1;
    accept();
}

void VibNom::CancelButton_Click() {
    РезультатДиалога = 0;
    reject();
}

void ПоказатьВыборГраницЗон(int tabs) {
    VibNom window(tabs);
    dlg::exec(window);
}

ОкноВыбораГраницЗон ОкноВыбораГраницЗонОкна(MainWindowGrids& window) {
    // The window is captured by reference and must outlive the callable; the tab count is read
    // each time it is called, not when it is made.
    return [&window] { ПоказатьВыборГраницЗон(window.ЧислоВкладок()); };
}
