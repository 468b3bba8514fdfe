/*
 * Builds the "Копирование растра" window at fixed twip positions and fills its picker with the
 * section copies that have a registered raster. It previews the chosen raster file and reports the
 * pick through ИсточникРаздел and ИсточникЭкземпляр. Each item's text is the section label, with "
 * (n)" added for copy n above 1, and its data is the section index; the copy number is read back
 * from the text. таблицы() chooses the source tables on every call, by РежимВставкиРастра.
 * ПоказатьВыборРастра calls a replacement when one is set, and otherwise runs Загрузить and then
 * the window.
 */
#include "import/coordinates/frmImPic.h"
#include "import/coordinates/DialogButtons.h"

#include "core/DialogState.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/DocumentFile.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>

namespace {

void twips(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(ТвипыВПиксели(left), ТвипыВПиксели(top), ТвипыВПиксели(width), ТвипыВПиксели(height));
}

// The tables the window reads: the open document's or the other file's.
struct Таблицы {
    // These are references to the global tables, so every read goes straight to whichever set
    // таблицы() chose.
    const std::array<int, ЧислоРазделовМакс>& число;
    ТаблицаЭкземпляров<bool>& добавлен;
    ТаблицаЭкземпляров<РастрРаздела>& растры;
};
Таблицы таблицы() {
    if (РежимВставкиРастра) return {ЧислоЭкземпляровИсточника, ЭкземплярДобавленИсточника, РастрыИсточника};
    return {ЧислоЭкземпляров, ЭкземплярДобавлен, РастрыРазделов};
}

// Takes the number ЧислоИзЦифр reads from an item text and caps it at 1e6 before the int cast. The
// result 0 stands for copy 1, the item that has no suffix.
int copyOf(const QString& entry) {
    const int n = int(std::min(ЧислоИзЦифр(entry), 1e6));
    return n == 0 ? 1 : n;
}

} // namespace

frmImPic::frmImPic(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmImPic"));
    setWindowTitle(QStringLiteral("Копирование растра"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* frame = new QGroupBox(QStringLiteral("Выберите раздел (экземпляр раздела)"), this);
    twips(frame, 120, 120, 4575, 975);
    Cm1 = new QComboBox(frame);
    Cm1->setObjectName(QStringLiteral("Cm1"));
    Cm1->setEditable(true);
    Cm1->setInsertPolicy(QComboBox::NoInsert);
    twips(Cm1, 240, 360, 4095, 315);
    connect(Cm1, &QComboBox::activated, this, [this] { Cm1_Click(); });
    const КнопкиДиалога buttons = СоздатьКнопкиOKОтмена(
        this, [this] { OKButton_Click(); }, [this] { CancelButton_Click(); });
    twips(buttons.ok, 4800, 240, 1215, 375);
    twips(buttons.cancel, 4800, 720, 1215, 375);
    Pic1 = new QLabel(this);
    Pic1->setObjectName(QStringLiteral("Pic1"));
    Pic1->setFrameShape(QFrame::Box);
    Pic1->setScaledContents(true);
    twips(Pic1, 120, 1200, 5895, 5895);
    setFixedSize(ТвипыВПиксели(6135), ТвипыВПиксели(7215));
}

bool frmImPic::Загрузить() {
    РезультатДиалога = 0;
    Cm1->clear();
    const Таблицы t = таблицы();
    // Sections are bounded by both КлючиРазделов and ЧислоРазделовМакс, and copies run from 1 up
    // to at most ЧислоКопийМакс, so at() is only asked for those indices.
    for (int s = 0; s < int(КлючиРазделов.size()) && s < ЧислоРазделовМакс; ++s)
        for (int n = 1; n <= std::min(t.число[size_t(s)], ЧислоКопийМакс); ++n)
            if (t.добавлен.at(n, s) && t.растры.at(n, s).Зарегистрирован) {
                QString entry = ЯрлыкиРазделов.value(s);
                if (n > 1) entry += QStringLiteral(" (") + QString::number(n) + u')';
                Cm1->addItem(entry, s);
            }
    if (Cm1->count() == 0) {
        dlg::warning(QStringLiteral("В данном плане нет зарегистрированных растров, которые можно было бы "
                                    "скопировать в этот раздел."));
        return false;
    }
    Cm1->setCurrentIndex(0);
    // Setting the index in code does not emit activated, so the first item's preview is started by
    // hand.
    Cm1_Click();
    return true;
}

void frmImPic::Cm1_Click() {
    const int i = Cm1->currentIndex();
    // The index is -1 when the list is empty or nothing is current.
    if (i < 0) return;
    const Таблицы t = таблицы();
    const QString name =
        ОбрезатьПробелы(t.растры.at(copyOf(Cm1->itemText(i)), Cm1->itemData(i).toInt()).ИмяФайла);
    if (name.isEmpty()) {
        dlg::warning(QStringLiteral("В этом разделе не указано имя файла растра."));
        return;
    }
    const QString path = ПутьФайлаРастра(name);
    // A missing file returns quietly, unlike an empty name, and the preview keeps its old picture.
    if (!QFileInfo(path).isFile()) return;
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull()) return; // no picture: the preview stays as it was
    Pic1->setPixmap(QPixmap::fromImage(picture));
}

void frmImPic::OKButton_Click() {
    const int i = Cm1->currentIndex();
    // The picker is editable, so text typed over the current item chooses nothing, and the window
    // closes rejected with 0.
    if (i < 0 || Cm1->itemText(i) != Cm1->currentText()) {
        РезультатДиалога = 0; // a typed text chooses nothing
    } else {
        ИсточникРаздел = QString::number(Cm1->itemData(i).toInt());
        ИсточникЭкземпляр = copyOf(Cm1->itemText(i));
        РезультатДиалога = -1;
    }
    done(РезультатДиалога == -1 ? Accepted : Rejected);
}

void frmImPic::CancelButton_Click() {
    РезультатДиалога = 0;
    reject();
}

// This is a function-local static that stays empty until a test assigns a replacement.
std::function<bool(Form1&)>& окноВыбораРастра() {
    static std::function<bool(Form1&)> window;
    return window;
}

bool ПоказатьВыборРастра(Form1& form) {
    // The reset comes first, so a replacement that leaves the value alone, or a Загрузить that
    // finds nothing, reports false.
    РезультатДиалога = 0;
    if (окноВыбораРастра()) return окноВыбораРастра()(form);
    frmImPic dialog(&form);
    if (dialog.Загрузить()) dlg::exec(dialog);
    return РезультатДиалога == -1;
}
