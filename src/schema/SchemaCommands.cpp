/*
 * Opens the schema window from the main window and carries a bound node back to it. ОткрытьСхему
 * installs the shipped schemas and sets the global ПараметрДиалога from the document version. It
 * shows the window only when Form_Load succeeds. ПодсказкаПривязки and ПерейтиКПолю read the
 * global ОписаниеПолей and ОписаниеГраф at the row numbers a Привязка carries.
 */
#include "schema/SchemaCommands.h"

#include "schema/FrmSH.h"

#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/ProgramFolder.h"
#include "platform/TabStrip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>

namespace schema {

// 1, 12 and 18 are codes of kSchemas rows. 0 matches no row, so the window reports the schema file
// as not found.
int КодСхемыВерсии(int version) {
    switch (version) {
    case 2:
        return 1;
    case 3:
        return 12;
    case 6:
        return 18;
    default:
        return 0;
    }
}

bool УстановитьСхемыПрограммы() {
    bool ok = true;
    // Each file under the :/schemas resource is copied to the same relative path in the program
    // folder. A failed copy makes the result false, but the remaining files are still tried.
    QDirIterator it(QStringLiteral(":/schemas"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = вПапкеПрограммы(source.mid(QStringLiteral(":/schemas/").size()));
        if (QFileInfo::exists(target)) continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(source, target)) {
            ok = false;
            continue;
        }
        // Files copied out of Qt resources come out read-only, so owner write permission is added
        // here.
        QFile::setPermissions(target,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return ok;
}

void ОткрытьСхему(Form1& form) {
    // The result is ignored: a missing schema file is reported by Form_Load instead.
    УстановитьСхемыПрограммы();
    ПараметрДиалога = КодСхемыВерсии(ВерсияДокумента);
    auto* window = new FrmSH(&form);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // WA_DeleteOnClose acts only when the window closes, so a window that is never shown is
    // deleted here.
    if (!window->Form_Load()) {
        delete window;
        return;
    }
    dlg::show(*window);
}

QString ПодсказкаПривязки(Form1& form, const Привязка& b) {
    QString text;
    if (b.вид == Привязка::Вид::Поле) {
        // A field's hint is looked up by its Закладка, and its caption comes from the label in
        // column 1 of its row.
        const QString hint = form.найтиПодсказку(ОписаниеПолей.Закладка.value(b.строка));
        if (hint.isEmpty()) return {};
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(form.Элемент(b.строка, 1).control)) caption = label->text();
        text = caption + QStringLiteral("\r\n    ") + hint;
    } else if (b.вид == Привязка::Вид::Графа) {
        const QString table = ОписаниеГраф.Таблица.value(b.строка);
        const int t = НомерЗакладки(table);
        const QString hint = form.найтиПодсказку(table);
        if (hint.isEmpty()) return {};
        text = QStringLiteral("Таблица: ") + ОписаниеПолей.Наименование.value(t) + QStringLiteral(" - ") +
               ОписаниеГраф.Наименование.value(b.строка) + QStringLiteral("\r\n    ") + hint;
    }
    return text.isEmpty() ? text : ТекстПанели(text);
}

void ПерейтиКПолю(Form1& form, const Привязка& b) {
    if (!b) return;
    const bool column = b.вид == Привязка::Вид::Графа;
    const QString section =
        column ? ОписаниеГраф.Раздел.value(b.строка) : ОписаниеПолей.Раздел.value(b.строка);
    const QString caption =
        column ? ОписаниеГраф.Наименование.value(b.строка) : ОписаниеПолей.Наименование.value(b.строка);
    const QString tableCaption = column ? ОписаниеПолей.Наименование.value(b.строкаТаблицы) : QString();

    // Selects the first tab whose tag is the section and whose copy has been added. The copy
    // number is read from the digits in the tab's caption, and a caption without digits counts as
    // 1.
    int copy = 0;
    for (int c = 1; c <= form.TS1->Count(); ++c) {
        if (form.TS1->Tag(c) != section) continue;
        const int s = НомерРаздела(form.TS1->Tag(c));
        int k = int(ЧислоИзЦифр(form.TS1->Caption(c)));
        if (k <= 0) k = 1;
        if (ЭкземплярДобавлен(k, s)) {
            form.TS1->setSelectedItem(c);
            copy = k;
            break;
        }
    }
    if (!copy) {
        dlg::message(НельзяПерейти(caption, section, tableCaption, column), dlg::Buttons::Ok,
                     dlg::Icon::Exclamation);
        return;
    }
    const int row = column ? b.строкаТаблицы : b.строка;
    if (row < 0) return;
    // Controls are addressed by copy and row: copy 2, row 5 gives 1005.
    QWidget* control = form.Элемент((copy - 1) * 1000 + row, 0).control;
    if (!control) return;
    // Moves the scroll bar one singleStep at a time until the control is visible or the range is
    // used up.
    if (QScrollBar* vs = form.VS1; vs && !control->isVisibleTo(&form)) {
        const int min = vs->minimum(), max = vs->maximum();
        for (int j = min; j <= max; ++j) {
            if (control->isVisibleTo(&form)) break;
            if (j + vs->singleStep() <= max) vs->setValue(j + vs->singleStep());
        }
    }
    if (!column) {
        control->setFocus();
        return;
    }
    auto* grid = qobject_cast<FlexGrid*>(control);
    if (!grid) return;
    // Column 0 is skipped. Every header equal to the caption is selected over all rows in turn, so
    // the last such column ends up selected.
    for (int n = 1; n < grid->Cols(); ++n)
        if (grid->TextMatrix(0, n) == caption) {
            ВыделитьЯчейки(*grid, 0, n, grid->Rows() - 1, n);
            form.activateWindow();
            form.setFocus();
        }
}

} // namespace schema
