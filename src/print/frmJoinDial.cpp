/*
 * Lets the user pick which printed section documents to join. Form_Load goes through every section
 * copy and marks the ones it will not offer with "0" in ВыборСоединения. It adds one checkbox per
 * document it finds, tagged "section-copy", and refuses with a message when fewer than two are
 * found. OKButton_Click writes each entry's choice back and sets РезультатДиалога to -1 when at
 * least one is ticked. ПоказатьВыборСоединения sets the folder, the stem and the document kind
 * before calling Form_Load.
 */
#include "print/frmJoinDial.h"

#include "core/DialogState.h"
#include "core/Files.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "platform/Dialogs.h"
#include "print/PrintCommands.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>

namespace {
CheckPagesDialog::Размеры sizes() {
    return {4935, 5760, 5595, 5880, 10890, 11190, 5490};
}
} // namespace

frmJoinDial::frmJoinDial(QWidget* parent) : CheckPagesDialog(sizes(), parent) {
    setObjectName(QStringLiteral("frmJoinDial"));
    Frame1->setTitle(QStringLiteral("Выберите разделы для соединения"));
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
}

bool frmJoinDial::Form_Load() {
    // Reset so that closing the dialog any way other than OK leaves 0.
    РезультатДиалога = 0;
    for (int s = 0; s < int(КлючиРазделов.size()) && s < ЧислоРазделовМакс; ++s) {
        const QString& key = КлючиРазделов[s];
        for (int c = 1; c <= ЧислоЭкземпляров[size_t(s)] && c <= ЧислоКопийМакс; ++c) {
            QString path = ИмяПечатногоДокумента(sdir, sfl, s, c, isOO);
            // The entries of documents found keep their choice until OK writes it.
            if (key == QStringLiteral("Акт") || key == QStringLiteral("Содержание") ||
                !ПоследняяКопияФайла(path)) {
                ВыборСоединения(c, s) = QStringLiteral("0");
                continue;
            }
            // Декларация is listed but always starts unticked.
            const bool ticked = ЭкземплярДобавлен.at(c, s) && key != QStringLiteral("Декларация");
            // The tag is section then copy: section 4, copy 2 gives "4-2", which OKButton_Click
            // splits at the dash.
            добавитьОтметку(QFileInfo(path).fileName(), QString::number(s) + u'-' + QString::number(c),
                            ticked);
        }
    }
    if (Ch1.empty()) {
        dlg::message(QStringLiteral("Не найдено ни одного распечатанного раздела. Распечатайте все разделы "
                                    "с помощью команды \"Печать...\", после чего повторите эту команду для "
                                    "объединения всех разделов в один документ."),
                     dlg::Buttons::Ok, dlg::Icon::Exclamation);
        return false;
    }
    // The message names the print command for the current document kind.
    if (Ch1.size() == 1) {
        dlg::message(QStringLiteral("Найден только один распечатанный раздел. Распечатайте все разделы с "
                                    "помощью команды \"") +
                         (isOO ? QStringLiteral("Печать в Writer...") : QStringLiteral("Печать в Word...")) +
                         QStringLiteral("\", после чего повторите эту команду для объединения всех разделов "
                                        "в один документ."),
                     dlg::Buttons::Ok, dlg::Icon::Exclamation);
        return false;
    }
    Form_Resize();
    показатьСтраницу(0);
    return true;
}

void frmJoinDial::OKButton_Click() {
    bool any = false;
    for (QCheckBox* entry : Ch1) {
        const QString tag = entry->property("tag").toString();
        const qsizetype dash = tag.indexOf(u'-');
        const int s = tag.left(dash).toInt();
        int c = tag.mid(dash + 1).toInt();
        // A tag with no copy part reads as copy 0, which is taken as copy 1.
        if (c == 0) c = 1;
        ВыборСоединения(c, s) = entry->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        any = any || entry->isChecked();
    }
    // Left at 0 when nothing is ticked, even though the dialog closes with accept.
    if (any) РезультатДиалога = -1;
    accept();
}

void ПоказатьВыборСоединения(QWidget* owner, const QString& folder, const QString& stem, bool writer) {
    frmJoinDial d(owner);
    d.sdir = folder;
    d.sfl = stem;
    d.isOO = writer;
    // The dialog opens only when Form_Load found at least two documents.
    if (d.Form_Load()) dlg::exec(d);
}
