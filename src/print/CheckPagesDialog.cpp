/*
 * Lays out the dialog's controls at fixed twip positions, each converted to pixels, and pages its
 * check boxes. добавитьОтметку adds entries hidden, показатьСтраницу places and shows the entries
 * of one page, and Cmd1_Click moves that page one column at a time within bounds. Form_Resize
 * picks the narrow or wide frame and window by the entry count and keeps ">" flush with the
 * frame's right edge, so it belongs after the entries are added.
 */
#include "print/CheckPagesDialog.h"

#include "platform/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr int kColumn = 15; // entries in a column
} // namespace

CheckPagesDialog::CheckPagesDialog(const Размеры& sizes, QWidget* parent) : QDialog(parent), sizes_(sizes) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Печатная форма"));
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    расположить(Frame1, 120, 120, sizes_.рамкаУзкая, 5775);
    Cmd1[0] = new QPushButton(QStringLiteral("<"), this);
    Cmd1[0]->setObjectName(QStringLiteral("Cmd1_0"));
    расположить(Cmd1[0], 120, 6000, 375, 375);
    Cmd1[1] = new QPushButton(QStringLiteral(">"), this);
    Cmd1[1]->setObjectName(QStringLiteral("Cmd1_1"));
    расположить(Cmd1[1], 120 + sizes_.рамкаУзкая - 375, 6000, 375, 375);
    Отметить[1] = new QPushButton(QStringLiteral("+"), this);
    Отметить[1]->setObjectName(QStringLiteral("Отметить_1"));
    Отметить[1]->setToolTip(QStringLiteral("Отметить все"));
    расположить(Отметить[1], 2760, 6480, 375, 315);
    Отметить[0] = new QPushButton(QStringLiteral("--"), this);
    Отметить[0]->setObjectName(QStringLiteral("Отметить_0"));
    расположить(Отметить[0], 3240, 6480, 375, 315);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    расположить(OKButton, 120, 6480, 1215, 315);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    расположить(CancelButton, 1440, 6480, 1215, 315);
    // With auto-default off on every other button, Enter in the dialog goes to OK, the only
    // default one.
    for (QPushButton* b : {Cmd1[0], Cmd1[1], Отметить[0], Отметить[1], CancelButton})
        b->setAutoDefault(false);
    // This first width comes from окноИсходное; Form_Resize later replaces it by the narrow or
    // wide width and keeps высотаОкна_.
    setFixedSize(ТвипыВПиксели(sizes_.окноИсходное), ТвипыВПиксели(высотаОкна_));

    connect(Cmd1[0], &QPushButton::clicked, this, [this] { Cmd1_Click(0); });
    connect(Cmd1[1], &QPushButton::clicked, this, [this] { Cmd1_Click(1); });
    connect(Отметить[0], &QPushButton::clicked, this, [this] { Отметить_Click(0); });
    connect(Отметить[1], &QPushButton::clicked, this, [this] { Отметить_Click(1); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
}

void CheckPagesDialog::расположить(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(ТвипыВПиксели(left), ТвипыВПиксели(top), ТвипыВПиксели(width), ТвипыВПиксели(height));
}

QCheckBox* CheckPagesDialog::добавитьОтметку(const QString& caption, const QString& tag, bool ticked) {
    auto* c = new QCheckBox(caption, Frame1);
    // The index is taken before the push, so the first entry is named Ch1_0.
    c->setObjectName(QStringLiteral("Ch1_") + QString::number(Ch1.size()));
    c->setProperty("tag", tag);
    c->setChecked(ticked);
    расположить(c, 240, 240, sizes_.ширинаОтметки, 375);
    // Stays hidden until показатьСтраницу places it.
    c->hide();
    Ch1.push_back(c);
    return c;
}

// page counts columns, not pairs of them: page p shows entries 15p to 15p+29, the first 15 in the
// left column. With 40 entries, page 1 shows entries 15 to 39: entry 15 at the top left, entry 30
// at the top of the second column, entry 39 tenth down there at 240 + 360 × 9 = 3480 twips.
void CheckPagesDialog::показатьСтраницу(int page) {
    page_ = page;
    const int first = kColumn * page;
    for (int i = 0; i < int(Ch1.size()); ++i) {
        const int k = i - first;
        if (k < 0 || k >= 2 * kColumn) {
            Ch1[size_t(i)]->hide();
            continue;
        }
        const double left = k < kColumn ? 240 : sizes_.леваяВторогоСтолбца;
        расположить(Ch1[size_t(i)], left, 240 + 360 * (k % kColumn), sizes_.ширинаОтметки, 375);
        Ch1[size_t(i)]->show();
    }
}

std::vector<int> CheckPagesDialog::видимыеОтметки() const {
    std::vector<int> r;
    for (int i = 0; i < int(Ch1.size()); ++i)
        if (!Ch1[size_t(i)]->isHidden()) r.push_back(i);
    return r;
}

void CheckPagesDialog::Cmd1_Click(int index) {
    const int count = int(Ch1.size());
    int page = page_;
    if (index == 0) {
        page = std::max(page - 1, 0);
    } else {
        // The last page is the one whose right column holds the last entry: 40 entries give (39 /
        // 15) − 1 = 1, while 20 entries give 0, so ">" then stays on page 0.
        const int last = std::max((count - 1) / kColumn - 1, 0);
        page = std::min(page + 1, last);
    }
    показатьСтраницу(page);
}

void CheckPagesDialog::Отметить_Click(int index) {
    // Hidden entries are ticked or cleared too, not only those of the page shown.
    for (QCheckBox* c : Ch1)
        c->setChecked(index == 1);
}

void CheckPagesDialog::Form_Resize() {
    const bool wide = Ch1.size() >= size_t(kColumn);
    const double frame = wide ? sizes_.рамкаШирокая : sizes_.рамкаУзкая;
    расположить(Frame1, 120, 120, frame, 5775);
    setFixedSize(ТвипыВПиксели(wide ? sizes_.окноШирокое : sizes_.окноУзкое), ТвипыВПиксели(высотаОкна_));
    // QRect::right() is left + width − 1, so right() + 1 − width puts the button's right edge on
    // the frame's.
    const QRect r = Cmd1[1]->geometry();
    Cmd1[1]->move(Frame1->geometry().right() + 1 - r.width(), r.top());
}
