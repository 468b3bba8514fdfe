/*
 * Asks for the look of imported points and lines through four pickers: point sign, point colour,
 * line type and line colour. They start from the texts in СтилиИмпорта, and a text that is none of
 * a picker's items stays in its edit part. Each picker's text and index are remembered when it
 * gets focus and after each click, and ДополнитьВыборСтиля receives them. OK copies the four texts
 * back into СтилиИмпорта and sets ЗапускИмпорта.ТипыИзДиалога, which ПоказатьСтилиИмпорта returns.
 */
#include "import/extracts/frmXMLDial.h"

#include "core/StyleLists.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/StylePicker.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/StyleDialog.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/Twips.h"

#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A stored text that is none of the items (a colour value, a typed width)
// stays in the picker's edit part, so that OK keeps it.
void Предвыбрать(ImageCombo& combo, const QString& text) {
    frmXMLDial::ВыбратьСтроку(combo, text);
    // Only a non-empty text that matches no item exactly is put into the edit part; a match is
    // already selected.
    if (!text.isEmpty() && combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        combo.setText(text);
}

} // namespace

void frmXMLDial::ВыбратьСтроку(QComboBox& combo, const QString& text) {
    // The match is exact and case-sensitive; with no match the first item is chosen, and an empty
    // picker gets -1.
    const int i = combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo.setCurrentIndex(i >= 0 ? i : (combo.count() > 0 ? 0 : -1));
}

frmXMLDial::frmXMLDial(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmXMLDial"));
    setWindowTitle(QStringLiteral("Импорт сведений"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Cleared first, so closing the window any way but OK reports no choice.
    ЗапускИмпорта.ТипыИзДиалога = false;

    Frame2 = new QGroupBox(QStringLiteral("Типы по умолчанию"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* styles = new QGridLayout(Frame2);
    styles->addWidget(new QLabel(QStringLiteral("Точки:"), Frame2), 0, 0);
    styles->addWidget(new QLabel(QStringLiteral("Линии:"), Frame2), 2, 0);
    // Picker index 0 and 1 are point sign and colour on row 1, 2 and 3 are line type and colour on
    // row 3; index % 2 puts kinds left and colours right.
    const int lists[] = {1, 3, 2, 3};
    const int rows[] = {1, 1, 3, 3};
    for (int index = 0; index < 4; ++index) {
        auto* picker = new ImageCombo(Frame2);
        picker->setObjectName(QStringLiteral("ICm1(") + QString::number(index) + u')');
        picker->setImageList(&ImageToch(lists[index]));
        picker->setMinimumWidth(ТвипыВПиксели(2100));
        styles->addWidget(picker, rows[index], index % 2);
        picker->installEventFilter(this);
        connect(picker, &ImageCombo::Click, this, [this, index] { ICm1_Click(index); });
        ICm1[size_t(index)] = picker;
    }
    ЗаполнитьЗнакиТочек(*ICm1[0]);
    ЗаполнитьЦвета(*ICm1[1]);
    ЗаполнитьТипыЛиний(*ICm1[2]);
    ЗаполнитьЦвета(*ICm1[3]);
    Предвыбрать(*ICm1[0], СтилиИмпорта.ЗнакТочки);
    Предвыбрать(*ICm1[1], СтилиИмпорта.ЦветТочки);
    Предвыбрать(*ICm1[2], СтилиИмпорта.ТипЛинии);
    Предвыбрать(*ICm1[3], СтилиИмпорта.ЦветЛинии);
    // The preselected state becomes the first remembered one before any focus or click.
    for (int index = 0; index < 4; ++index)
        Запомнить(index);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame2);
    layout->addLayout(buttons);
    resize(ТвипыВПиксели(3825), ТвипыВПиксели(2460));
}

bool frmXMLDial::eventFilter(QObject* watched, QEvent* event) {
    // On focus the picker's state is remembered before the user changes it; the event then goes on
    // to the base filter untouched.
    if (event->type() == QEvent::FocusIn) {
        for (int index = 0; index < 4; ++index)
            if (watched == ICm1[size_t(index)]) Запомнить(index);
    }
    return QDialog::eventFilter(watched, event);
}

void frmXMLDial::Запомнить(int index) {
    lastText_[size_t(index)] = ICm1[size_t(index)]->Text();
    lastItem_[size_t(index)] = ICm1[size_t(index)]->currentIndex();
}

void frmXMLDial::ICm1_Click(int index) {
    const size_t i = size_t(index);
    // Index 2 asks for a line type, 1 and 3 for a colour and 0 for a sign, passing the text and
    // index remembered at focus or the last click.
    ДополнитьВыборСтиля(this, *ICm1[i],
                        index == 2                 ? ВидВыбораСтиля::Линия
                        : index == 1 || index == 3 ? ВидВыбораСтиля::Цвет
                                                   : ВидВыбораСтиля::Знак,
                        lastText_[i], lastItem_[i]);
    // The state after the choice becomes the one remembered for the next click.
    Запомнить(index);
}

void frmXMLDial::OKButton_Click() {
    СтилиИмпорта.ЗнакТочки = ICm1[0]->Text();
    СтилиИмпорта.ЦветТочки = ICm1[1]->Text();
    СтилиИмпорта.ТипЛинии = ICm1[2]->Text();
    СтилиИмпорта.ЦветЛинии = ICm1[3]->Text();
    // Set only here, so it is true only after OK.
    ЗапускИмпорта.ТипыИзДиалога = true;
    accept();
}

void frmXMLDial::CancelButton_Click() {
    ЗапускИмпорта.ТипыИзДиалога = false;
    reject();
}

bool ПоказатьСтилиИмпорта() {
    frmXMLDial dialog;
    dlg::exec(dialog);
    // True only when the dialog was closed by OK.
    return ЗапускИмпорта.ТипыИзДиалога;
}
