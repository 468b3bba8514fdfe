/*
 * Builds the two modal pickers in code, sizing every widget from twips, and passes their outcome
 * through file-level state rather than return values. A caller stores its input in ИмяШрифта (the
 * symbol dialog reads НомерВыбранногоСимвола instead), constructs the dialog, runs it, then reads
 * РезультатДиалога. Each constructor resets РезультатДиалога to 0 and only a confirmed OK sets it
 * to -1, so the result must be read after the dialog it belongs to and before another one is
 * built. ВыбратьШрифт and ВыбратьСимвол wrap that sequence for callers.
 */
#include "core/FontSymbol.h"

#include "core/DialogState.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

QString ИмяШрифта;
QString ВыбранныйСимвол;
// Kept between dialogs so frmSim reopens on the row confirmed last; only a confirmed OK changes
// it.
int НомерВыбранногоСимвола = 0;

// The rows of frmSim's list follow this order exactly, and OKButton_Click indexes this array by
// list row, so the array and the list must stay in step. Most entries insert a mark such as
// "<sqrt>" that ТекстССимволами later shows as a character; "Плюс-минус" inserts U+00B1 directly.
const СимволВставки СимволыВставки[10] = {
    {u"Корень", u"<sqrt>"},     {u"Дельта", u"<delta>"},
    {u"Плюс-минус", u"\u00B1"}, {u"Квадрат", u"<2>"},
    {u"Альфа", u"<alpha>"},     {u"Бета", u"<beta>"},
    {u"Ро", u"<rho>"},          {u"Сигма", u"<sigma>"},
    {u"Пи", u"<pi>"},           {u"Сумма (сигма)", u"<summa>"},
};

namespace {

// Converts each of the four values separately, so the width and height are themselves rounded by
// ТвипыВПиксели rather than derived from converted edges.
QRect twipsRect(int left, int top, int width, int height) {
    return {ТвипыВПиксели(left), ТвипыВПиксели(top), ТвипыВПиксели(width), ТвипыВПиксели(height)};
}

// A fixed dialog frame without minimise and maximise buttons, centred on the screen.
void frame(QDialog& d, const QString& name, const QString& caption, int width, int height) {
    d.setObjectName(name);
    d.setWindowTitle(caption);
    d.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    d.setFixedSize(ТвипыВПиксели(width), ТвипыВПиксели(height));
    // Without a primary screen the dialog keeps its default position. The size was fixed first, so
    // the centring offset uses the final width and height.
    if (QScreen* s = QGuiApplication::primaryScreen())
        d.move(s->availableGeometry().center() - QPoint(d.width() / 2, d.height() / 2));
}

QPushButton* button(QDialog& d, const QString& name, const QString& caption, const QRect& r) {
    auto* b = new QPushButton(caption, &d);
    b->setObjectName(name);
    b->setGeometry(r);
    // With auto-default off, a button that takes focus does not take over Enter, which keeps Enter
    // going to the button marked default.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// ---- frmFont ----

frmFont::frmFont(QWidget* parent) : QDialog(parent) {
    frame(*this, QStringLiteral("frmFont"), QStringLiteral("Выбор шрифта"), 4800, 4305);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twipsRect(120, 120, 3255, 2985));
    OKButton =
        button(*this, QStringLiteral("OKButton"), QStringLiteral("OK"), twipsRect(3480, 120, 1215, 375));
    OKButton->setDefault(true);
    CancelButton = button(*this, QStringLiteral("CancelButton"), QStringLiteral("Отмена"),
                          twipsRect(3480, 600, 1215, 375));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(120, 3240, 4575, 975));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont sample(QStringLiteral("Sans Serif"));
    sample.setStyleHint(QFont::SansSerif);
    sample.setPointSize(12);
    Label1->setFont(sample);

    connect(OKButton, &QPushButton::clicked, this, &frmFont::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmFont::CancelButton_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { OKButton_Click(); });
    connect(List1, &QListWidget::currentRowChanged, this, [this] { showSample(); });

    РезультатДиалога = 0;
    // An empty incoming name falls back to this family for the preselection.
    if (ИмяШрифта.isEmpty()) ИмяШрифта = QStringLiteral("Times New Roman");
    QStringList families = QFontDatabase::families();
    // Case-insensitive order with a case-sensitive tie-break, so names differing only in case
    // still get a fixed order: "Arial" sorts before "arial" because 'A' is below 'a'.
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    List1->addItems(families);
    if (List1->count() > 0) {
        int row = 0;
        // Matching ignores case; with no match, row 0 (the first family) is selected.
        const QString wanted = ИмяШрифта.toUpper();
        for (int i = 0; i < List1->count(); ++i)
            if (List1->item(i)->text().toUpper() == wanted) {
                row = i;
                break;
            }
        List1->setCurrentRow(row);
    }
    // Called directly so the sample does not depend on whether setCurrentRow signalled a change;
    // with an empty list the label stays blank.
    showSample();
}

void frmFont::showSample() {
    QListWidgetItem* item = List1->currentItem();
    // No current item (an empty family list) leaves the previous text and font.
    if (!item) return;
    Label1->setText(item->text() + QStringLiteral("\nОбразец шрифта"));
    // Starts from the label's 12-point sans-serif font so only the family changes.
    QFont f = Label1->font();
    f.setFamily(item->text());
    Label1->setFont(f);
}

void frmFont::OKButton_Click() {
    // Cleared first, so any close without a selected row leaves ИмяШрифта empty. ВыбратьШрифт does
    // not read it then, because РезультатДиалога stays 0.
    ИмяШрифта.clear();
    // A current item that the user deselected counts as no choice.
    const bool chosen = List1->currentItem() && List1->currentItem()->isSelected();
    if (chosen) {
        ИмяШрифта = List1->currentItem()->text();
        РезультатДиалога = -1;
    }
    done(chosen ? QDialog::Accepted : QDialog::Rejected);
}

void frmFont::CancelButton_Click() {
    РезультатДиалога = 0;
    reject();
}

// ---- frmSim ----

frmSim::frmSim(QWidget* parent) : QDialog(parent) {
    frame(*this, QStringLiteral("frmSim"), QStringLiteral("Вставка символа"), 4080, 3195);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twipsRect(120, 120, 2535, 2985));
    OKButton =
        button(*this, QStringLiteral("OKButton"), QStringLiteral("OK"), twipsRect(2760, 120, 1215, 375));
    OKButton->setDefault(true);
    CancelButton = button(*this, QStringLiteral("CancelButton"), QStringLiteral("Отмена"),
                          twipsRect(2760, 600, 1215, 375));

    connect(OKButton, &QPushButton::clicked, this, &frmSim::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmSim::CancelButton_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { OKButton_Click(); });

    РезультатДиалога = 0;
    // Cleared on every opening so a cancelled dialog leaves no symbol from an earlier run.
    ВыбранныйСимвол.clear();
    for (const СимволВставки& s : СимволыВставки)
        List1->addItem(QString::fromUtf16(s.shown));
    // A remembered row outside the list is ignored and nothing is preselected.
    if (НомерВыбранногоСимвола >= 0 && НомерВыбранногоСимвола < List1->count())
        List1->setCurrentRow(НомерВыбранногоСимвола);
}

void frmSim::OKButton_Click() {
    ВыбранныйСимвол.clear();
    // -1 unless the current row is also selected.
    const int row = List1->currentItem() && List1->currentItem()->isSelected() ? List1->currentRow() : -1;
    // The bound 10 is the size of СимволыВставки. For example, row 3 ("Квадрат") yields "<2>" and
    // is remembered for the next opening.
    if (row >= 0 && row < 10) {
        ВыбранныйСимвол = QString::fromUtf16(СимволыВставки[row].inserted);
        НомерВыбранногоСимвола = row;
        РезультатДиалога = -1;
    }
    done(row >= 0 ? QDialog::Accepted : QDialog::Rejected);
}

void frmSim::CancelButton_Click() {
    РезультатДиалога = 0;
    reject();
}

// ---- the callers' side ----

bool ВыбратьШрифт(QString& fontName, QWidget* parent) {
    // Must be set before the dialog is constructed, since frmFont's constructor reads it for the
    // preselection.
    ИмяШрифта = fontName;
    frmFont dialog(parent);
    dlg::exec(dialog);
    // Anything but -1 (Cancel, the close button, or OK without a selection) leaves fontName
    // unchanged.
    if (РезультатДиалога != -1) return false;
    fontName = ИмяШрифта;
    return true;
}

bool ВыбратьСимвол(QString& inserted, QWidget* parent) {
    frmSim dialog(parent);
    dlg::exec(dialog);
    // As with the font, anything but a confirmed OK leaves inserted unchanged.
    if (РезультатДиалога != -1) return false;
    inserted = ВыбранныйСимвол;
    return true;
}
