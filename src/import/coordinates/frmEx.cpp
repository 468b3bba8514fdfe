/*
 * Asks for the parameters of a spreadsheet or Word-table coordinate import, or for a plot when the
 * Excel parameters are in plot mode, and stores them in ИмпортКоординат.ПараметрыExcel. The
 * constructor builds every control, then reads that record: plot mode shows only the plot box;
 * otherwise Word mode shows column numbers and Excel mode shows column letters. The event filter
 * refuses, with a beep and a status message, keys that are not column letters or digits. OK
 * gathers the fields into a ВводExcel, and only an empty refusal from ПроверитьПараметрыExcel lets
 * it save them and accept.
 */
#include "import/coordinates/frmEx.h"
#include "import/coordinates/DialogButtons.h"

#include "core/DialogState.h"
#include "import/coordinates/ImportParameters.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QString indexed(const char* name, int i) {
    // Builds object names such as "C1(2)" for the members of an array.
    return QString::fromLatin1(name) + u'(' + QString::number(i) + u')';
}
} // namespace

frmEx::frmEx(std::function<void(const QString&)> status, QWidget* parent)
    : QDialog(parent), status_(std::move(status)) {
    setObjectName(QStringLiteral("frmEx"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Frame1 = new QGroupBox(QStringLiteral("Столбцы"), this);
    auto* columns = new QGridLayout(Frame1);
    const char16_t* labels[] = {u"X:", u"Y:", u"Обозначение точки:"};
    // Grid rows for X, Y and the point name: the name is shown on top although it is member 2 of
    // C1 and T2, so member 0 is always X.
    const int places[] = {1, 2, 0};
    QStringList letters;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        letters << QString(QChar(c));
    for (int k = 0; k < 3; ++k) {
        columns->addWidget(new QLabel(QString::fromUtf16(labels[k]), Frame1), places[k], 0);
        C1[size_t(k)] = new QComboBox(Frame1);
        C1[size_t(k)]->setObjectName(indexed("C1", k));
        // Editable but with NoInsert: typed text is never added to the list, yet currentText
        // returns it, and OK reads it from there.
        C1[size_t(k)]->setEditable(true);
        C1[size_t(k)]->setInsertPolicy(QComboBox::NoInsert);
        C1[size_t(k)]->addItems(letters);
        // The filter is installed on the combo's line edit, which receives the keys, and not on
        // the combo itself.
        C1[size_t(k)]->lineEdit()->installEventFilter(this);
        T2[size_t(k)] = new QLineEdit(Frame1);
        T2[size_t(k)]->setObjectName(indexed("T2", k));
        T2[size_t(k)]->installEventFilter(this);
        columns->addWidget(C1[size_t(k)], places[k], 1);
        columns->addWidget(T2[size_t(k)], places[k], 2);
    }

    Frame2 = new QGroupBox(QStringLiteral("Строки"), this);
    auto* rows = new QGridLayout(Frame2);
    rows->addWidget(new QLabel(QStringLiteral("Начать со строки:"), Frame2), 0, 0);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        Text1[size_t(i)] = new QLineEdit(Frame2);
        Text1[size_t(i)]->setObjectName(indexed("Text1", i));
        Text1[size_t(i)]->installEventFilter(this);
        O1[size_t(i)] = new QRadioButton(i == 1 ? QStringLiteral("до строки:") : QString(), Frame2);
        O1[size_t(i)]->setObjectName(indexed("O1", i));
        group->addButton(O1[size_t(i)], i);
    }
    // Enabled only while O1[1] is checked; the connection below keeps the two in step, including
    // when loading checks O1[1].
    Text1[1]->setEnabled(false);
    rows->addWidget(Text1[0], 0, 1);
    rows->addWidget(O1[0], 1, 0, 1, 2);
    rows->addWidget(O1[1], 2, 0);
    rows->addWidget(Text1[1], 2, 1);
    connect(O1[1], &QRadioButton::toggled, Text1[1], &QWidget::setEnabled);

    Frame3 = new QGroupBox(QStringLiteral("Выберите участок"), this);
    Cm1 = new QComboBox(Frame3);
    Cm1->setObjectName(QStringLiteral("Cm1"));
    Cm1->setEditable(true);
    Cm1->setInsertPolicy(QComboBox::NoInsert);
    Cm1->setMinimumWidth(220);
    (new QVBoxLayout(Frame3))->addWidget(Cm1);

    const КнопкиДиалога buttons = СоздатьКнопкиOKОтмена(
        this, [this] { OKButton_Click(); }, [this] { CancelButton_Click(); });
    auto* left = new QVBoxLayout;
    left->addWidget(Frame3);
    left->addWidget(Frame1);
    left->addWidget(Frame2);
    РасположитьСКнопкамиСправа(this, left, buttons);

    // Loading.
    const ПараметрыExcel& p = ИмпортКоординат.ПараметрыExcel;
    Frame1->setVisible(!p.РежимУчастка);
    Frame2->setVisible(!p.РежимУчастка);
    Frame3->setVisible(p.РежимУчастка);
    РезультатДиалога = 0;
    // In plot mode the column and row fields stay unfilled and hidden, and OK reads only Cm1.
    if (p.РежимУчастка) {
        setWindowTitle(QStringLiteral("Импорт из \"Тирлант\""));
        return;
    }
    for (size_t k = 0; k < 3; ++k) {
        T2[k]->setVisible(p.РежимWord);
        C1[k]->setVisible(!p.РежимWord);
    }
    if (p.РежимWord) {
        setWindowTitle(QStringLiteral("Импорт из Microsoft Word"));
        O1[0]->setText(QStringLiteral("до конца таблицы"));
        for (size_t k = 0; k < 3; ++k)
            T2[k]->setText(QString::number(p.Столбцы[k]));
    } else {
        setWindowTitle(QStringLiteral("Импорт из Microsoft Excel"));
        O1[0]->setText(QStringLiteral("до пустой строки"));
        for (size_t k = 0; k < 3; ++k)
            C1[k]->setEditText(p.Буквы[k]);
    }
    for (size_t i = 0; i < 2; ++i)
        Text1[i]->setText(QString::number(p.Строки[i]));
    // ДоПустойСтроки chooses the first button ("до пустой строки" or "до конца таблицы");
    // otherwise the row range with an end row applies.
    O1[p.ДоПустойСтроки ? 0 : 1]->setChecked(true);
}

bool frmEx::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Non-character keys and the keys that drive the dialog (Enter, Escape, Tab) pass on
    // untouched.
    if (text.size() != 1 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
        key->key() == Qt::Key_Escape || key->key() == Qt::Key_Tab)
        return QDialog::eventFilter(watched, event);
    QChar c = text.front();
    const bool letterBox =
        watched != Text1[0] && watched != Text1[1] && !std::count(T2.begin(), T2.end(), watched);
    if (letterBox) {
        const QChar typed = c;
        // The check may rewrite c in place, which the comparison below detects.
        if (!ДопустимаБукваСтолбца(c)) {
            QApplication::beep();
            if (status_) status_(QStringLiteral("Нужно ввести английскую букву"));
            // Returning true swallows the key, so the refused character never reaches the field.
            return true;
        }
        if (c != typed) { // the capital goes in in place of the small letter
            static_cast<QLineEdit*>(watched)->insert(QString(c));
            // The rewritten character is inserted by hand and the original key is dropped.
            return true;
        }
        return false;
    }
    if (!ДопустимаЦифра(c)) {
        QApplication::beep();
        if (status_) status_(QStringLiteral("Нужно ввести число"));
        return true;
    }
    return false;
}

void frmEx::OKButton_Click() {
    ПараметрыExcel& p = ИмпортКоординат.ПараметрыExcel;
    if (p.РежимУчастка) {
        const int i = Cm1->currentIndex();
        // A typed text that is not exactly the selected item counts as no choice and stores plot
        // 0.
        const bool chosen = i >= 0 && Cm1->itemText(i) == Cm1->currentText();
        p.Участок = chosen ? Cm1->itemData(i).toInt() : 0;
        РезультатДиалога = -1;
        accept();
        return;
    }
    ВводExcel in;
    in.режимWord = p.РежимWord;
    for (size_t k = 0; k < 3; ++k)
        in.столбцы[k] = p.РежимWord ? T2[k]->text() : C1[k]->currentText();
    in.перваяСтрока = Text1[0]->text();
    in.последняяСтрока = Text1[1]->text();
    in.доСтроки = O1[1]->isChecked();
    const QString refusal = ПроверитьПараметрыExcel(in);
    if (!refusal.isEmpty()) {
        dlg::warning(refusal);
        // The dialog stays open after the warning so the user can correct the fields.
        return;
    }
    РезультатДиалога = -1;
    СохранитьПараметрыExcel(in, p);
    accept();
}

void frmEx::CancelButton_Click() {
    РезультатДиалога = 0;
    reject();
}
