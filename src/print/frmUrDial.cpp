/*
 * Print selection in two modes chosen by selectGraph. With 0 it offers one checkbox per added
 * section copy, preset from ПечататьЭкземпляр and written back there on OK. Otherwise it offers
 * one entry per drawing sheet plus the empty-sheet option, which OK writes to ЛистыКПечати,
 * ПечататьПустыеЛисты and the "User/isPust" setting. Form_Load must run after the caller has set
 * selectGraph, razd and iKolGr.
 */
#include "print/frmUrDial.h"

#include "core/DialogState.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "print/PrintCommands.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace {
const QString kContents = QStringLiteral("Содержание");

CheckPagesDialog::Размеры sizes() {
    return {2295, 2880, 3735, 4050, 5310, 5640, 3960};
}
} // namespace

frmUrDial::frmUrDial(QWidget* parent) : CheckPagesDialog(sizes(), parent) {
    setObjectName(QStringLiteral("frmUrDial"));
    Frame1->setTitle(QStringLiteral("Выберите разделы для печати"));
    // Created hidden; only sheet mode shows it and moves the buttons below it.
    Check1 = new QCheckBox(QStringLiteral("Печатать пустые листы"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    расположить(Check1, 120, 6480, 3495, 255);
    Check1->hide();
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
}

void frmUrDial::Form_Load() {
    РезультатДиалога = 0;
    if (selectGraph == 0) {
        for (int s = 0; s < int(КлючиРазделов.size()) && s < ЧислоРазделовМакс; ++s) {
            const bool contents = КлючиРазделов[s] == kContents;
            for (int c = 1; c <= ЧислоЭкземпляров[size_t(s)] && c <= ЧислоКопийМакс; ++c) {
                if (!ЭкземплярДобавлен.at(c, s)) continue;
                // Содержание copies are set not to print and are never listed.
                if (contents) {
                    ПечататьЭкземпляр(c, s) = false;
                    continue;
                }
                QString caption = ЯрлыкиРазделов.value(s);
                // Copies after the first show their number, for example "План (2)". OKButton_Click
                // reads that number back.
                if (c > 1) caption += QStringLiteral(" (") + QString::number(c) + u')';
                // The tag holds only the section, so the copy comes from the caption's digits.
                добавитьОтметку(caption, QString::number(s), ПечататьЭкземпляр.at(c, s));
            }
        }
    } else {
        Frame1->setTitle(QStringLiteral("Выберите листы чертежа для печати:"));
        for (int k = 1; k <= iKolGr; ++k)
            добавитьОтметку(razd + QStringLiteral(" [") + QString::number(k) + u']', QString(), true);
        Check1->show();
        // The buttons move to 6835, below Check1, and the window grows by 365 to fit them.
        const double top = 6480 + 255 + 100;
        расположить(OKButton, 120, top, 1215, 315);
        расположить(CancelButton, 1440, top, 1215, 315);
        расположить(Отметить[0], 2760, top, 375, 315);
        расположить(Отметить[1], 3240, top, 375, 315);
        высотаОкна_ += 315 + 50;
        Check1->setChecked(settings::get("User", "isPust", "0") == QLatin1String("1"));
    }
    Form_Resize();
    показатьСтраницу(0);
}

void frmUrDial::OKButton_Click() {
    if (selectGraph == 0) {
        for (QCheckBox* entry : Ch1) {
            const int s = entry->property("tag").toString().toInt();
            // The copy is read from the caption's digits: "План (2)" gives 2, and a caption with
            // no digits gives 0, taken as copy 1.
            int c = int(ЧислоИзЦифр(entry->text()));
            if (c == 0) c = 1;
            ПечататьЭкземпляр(c, s) = entry->isChecked();
        }
    } else {
        // Resized to iKolGr entries (a negative count gives none), all false, then filled from the
        // checkboxes in order.
        ЛистыКПечати.assign(size_t(std::max(iKolGr, 0)), false);
        for (size_t j = 0; j < Ch1.size() && j < ЛистыКПечати.size(); ++j)
            ЛистыКПечати[j] = Ch1[j]->isChecked();
        settings::save("User", "isPust", Check1->isChecked() ? "1" : "0");
        ПечататьПустыеЛисты = Check1->isChecked();
    }
    // Set to -1 in both modes, even when nothing is ticked.
    РезультатДиалога = -1;
    accept();
}

// Always opens in section mode.
void ПоказатьВыборПечати(QWidget* owner) {
    frmUrDial d(owner);
    d.selectGraph = 0;
    d.Form_Load();
    dlg::exec(d);
}
