/*
 * Builds the text import parameters window. It keeps one set of settings per mode in
 * ИмпортКоординат.ПараметрыТекста, whose arrays hold one entry per mode and three columns per mode
 * at index m*3+k. The constructor takes the mode from ПараметрДиалога, loads that mode's stored
 * settings and shows them. separatorChosen and namesClicked keep the enabled state of the
 * dependent controls in step with the choices. OKButton_Click builds a changed copy of the record
 * and lets ПроверитьСтолбцыТекста refuse it; only when the copy is accepted does it store the copy
 * and save the mode's settings.
 */
#include "import/coordinates/frmImTxt.h"
#include "import/coordinates/DialogButtons.h"

#include "core/DialogState.h"
#include "core/Text.h"
#include "import/coordinates/ImportParameters.h"
#include "platform/Dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace {
QString indexed(const char* name, int i) {
    return QString::fromLatin1(name) + u'(' + QString::number(i) + u')';
}
} // namespace

frmImTxt::frmImTxt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmImTxt"));
    setWindowTitle(QStringLiteral("Параметры импорта"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* separator = new QGroupBox(QStringLiteral("Разделитель"), this);
    auto* sepLayout = new QVBoxLayout(separator);
    auto* optionRow = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    const char16_t* captions[] = {u"Пробел", u"Tab", u"Символ:"};
    for (int i = 0; i < 3; ++i) {
        Option1[size_t(i)] = new QRadioButton(QString::fromUtf16(captions[i]), separator);
        Option1[size_t(i)]->setObjectName(indexed("Option1", i));
        group->addButton(Option1[size_t(i)], i);
        optionRow->addWidget(Option1[size_t(i)]);
        // A toggle also fires for the button being switched off, so only the one turning on
        // reacts.
        connect(Option1[size_t(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on) separatorChosen();
        });
    }
    Text1 = new QLineEdit(QStringLiteral(";"), separator);
    Text1->setObjectName(QStringLiteral("Text1"));
    // OK uses only the first character. An empty box with "Символ:" chosen falls back to a space.
    Text1->setMaxLength(1);
    Text1->setFixedWidth(30);
    optionRow->addWidget(Text1);
    sepLayout->addLayout(optionRow);
    Check1[0] = new QCheckBox(QStringLiteral("Много пробелов как один"), separator);
    Check1[1] = new QCheckBox(QStringLiteral("Удалить начальные пробелы"), separator);
    for (int i = 0; i < 2; ++i) {
        Check1[size_t(i)]->setObjectName(indexed("Check1", i));
        sepLayout->addWidget(Check1[size_t(i)]);
    }

    auto* columns = new QGroupBox(QStringLiteral("Столбцы (считая с 1)"), this);
    auto* colLayout = new QGridLayout(columns);
    Check2 = new QCheckBox(QStringLiteral("Обозначения точек, столбец (0 - нет):"), columns);
    Check2->setObjectName(QStringLiteral("Check2"));
    connect(Check2, &QCheckBox::clicked, this, [this] { namesClicked(); });
    colLayout->addWidget(Check2, 0, 0);
    colLayout->addWidget(new QLabel(QStringLiteral("X:"), columns), 1, 0, Qt::AlignRight);
    colLayout->addWidget(new QLabel(QStringLiteral("Y:"), columns), 2, 0, Qt::AlignRight);
    for (int k = 0; k < 3; ++k) {
        Text2[size_t(k)] = new QLineEdit(columns);
        Text2[size_t(k)]->setObjectName(indexed("Text2", k));
        Text2[size_t(k)]->setFixedWidth(50);
        colLayout->addWidget(Text2[size_t(k)], k, 1);
        auto* arrows = new QVBoxLayout;
        arrows->setSpacing(0);
        for (int d = 0; d < 2; ++d) {
            auto* b = new QToolButton(columns);
            b->setObjectName(indexed("UpDn1", k) + (d == 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
            b->setArrowType(d == 0 ? Qt::UpArrow : Qt::DownArrow);
            b->setFixedSize(16, 11);
            b->setAutoRepeat(true);
            // Up adds 1 and down subtracts 1. Auto-repeat keeps clicking while the arrow is held
            // down.
            connect(b, &QToolButton::clicked, this, [this, k, d] { UpDn1_Change(k, d == 0 ? 1 : -1); });
            // The index is k*2+d, so 0 and 1 are the arrows of the name box, which namesClicked
            // locks together with that box.
            UpDn1[size_t(k * 2 + d)] = b;
            arrows->addWidget(b);
        }
        colLayout->addLayout(arrows, k, 2);
    }

    const КнопкиДиалога buttons = СоздатьКнопкиOKОтмена(
        this, [this] { OKButton_Click(); }, [this] { CancelButton_Click(); });
    auto* left = new QVBoxLayout;
    left->addWidget(separator);
    left->addWidget(columns);
    РасположитьСКнопкамиСправа(this, left, buttons);

    // Loading: the stored settings decide what the window shows.
    mode_ = РежимТекста(ПараметрДиалога);
    РезультатДиалога = 0;
    // The stored settings for mode_ are loaded into the record before any of its values are read
    // below.
    ЗагрузитьПараметрыТекста(mode_);
    const ПараметрыТекста& t = ИмпортКоординат.ПараметрыТекста;
    const size_t m = size_t(mode_);
    const QChar sep = t.Разделитель[m];
    // A space or a tab picks its own button. Any other character, for example ';', checks
    // "Символ:" and puts that character in the box, while for a space or a tab the box keeps ";".
    if (sep == u' ') {
        Option1[0]->setChecked(true);
    } else if (sep == u'\t') {
        Option1[1]->setChecked(true);
    } else {
        Option1[2]->setChecked(true);
        Text1->setText(QString(sep));
    }
    separatorChosen();
    Check2->setChecked(t.СОбозначениями[m]);
    Check1[0]->setChecked(t.МногоПробеловКакОдин[m]);
    Check1[1]->setChecked(t.УдалитьНачальныеПробелы[m]);
    for (int k = 0; k < 3; ++k)
        Text2[size_t(k)]->setText(QString::number(t.Столбцы[m * 3 + size_t(k)]));
    // setChecked does not emit clicked, so the name-box state is set here by hand.
    namesClicked();
}

void frmImTxt::separatorChosen() {
    // The blank-cleaning options apply only to the space separator, and the character box only to
    // "Символ:".
    Check1[0]->setEnabled(Option1[0]->isChecked());
    Check1[1]->setEnabled(Option1[0]->isChecked());
    Text1->setEnabled(Option1[2]->isChecked());
}

void frmImTxt::namesClicked() {
    const bool on = Check2->isChecked();
    // Only the name column can be switched off; the X and Y boxes and their arrows stay enabled.
    Text2[0]->setEnabled(on);
    UpDn1[0]->setEnabled(on);
    UpDn1[1]->setEnabled(on);
}

void frmImTxt::UpDn1_Change(int index, int step) {
    QLineEdit* box = Text2[size_t(index)];
    // The current text is first bounded to 0..999, then stepped and bounded again. For example,
    // "7" with up gives 8, "0" with down stays 0, and "5000" with up gives 999.
    const qint64 now = ЦелоеОграниченное(ЗначениеЧисла(box->text()), 0, 999);
    box->setText(QString::number(std::clamp<qint64>(now + step, 0, 999)));
}

void frmImTxt::ПроверятьПоФайлу(const QString& text, const QString& fileName) {
    // A pointer is kept, not a copy. Without this call the pointer stays null, and OK passes that
    // null to the check.
    fileText_ = &text;
    fileName_ = fileName;
}

void frmImTxt::OKButton_Click() {
    // The window edits a copy, so a refused check leaves the stored record unchanged.
    ПараметрыТекста t = ИмпортКоординат.ПараметрыТекста;
    const size_t m = size_t(mode_);
    if (Option1[1]->isChecked())
        t.Разделитель[m] = u'\t';
    else if (Option1[2]->isChecked() && !Text1->text().isEmpty())
        t.Разделитель[m] = Text1->text().front();
    else
        t.Разделитель[m] = u' ';
    t.СОбозначениями[m] = Check2->isChecked();
    t.МногоПробеловКакОдин[m] = Check1[0]->isChecked();
    t.УдалитьНачальныеПробелы[m] = Check1[1]->isChecked();
    // The columns are only bounded to the int range here, not to 0..999, so typed values outside
    // the arrows' range reach the check.
    for (int k = 0; k < 3; ++k)
        t.Столбцы[m * 3 + size_t(k)] =
            int(ЦелоеОграниченное(ЗначениеЧисла(Text2[size_t(k)]->text()), std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
    if (const QString refusal = ПроверитьСтолбцыТекста(t, mode_, fileText_, fileName_); !refusal.isEmpty()) {
        dlg::warning(refusal);
        return; // the window stays open for another choice
    }
    РезультатДиалога = -1;
    ИмпортКоординат.ПараметрыТекста = t;
    // Saving is given only the mode, so the record is assigned before it.
    СохранитьПараметрыТекста(mode_);
    accept();
}

void frmImTxt::CancelButton_Click() {
    РезультатДиалога = 0;
    reject();
}

void frmImTxt::keyPressEvent(QKeyEvent* event) {
    // QDialog's default would reject on Esc. Swallowing it leaves Cancel and the close box as the
    // only ways out, and the close box keeps the 0 set at loading.
    if (event->key() == Qt::Key_Escape) return; // Esc does nothing here
    QDialog::keyPressEvent(event);
}
