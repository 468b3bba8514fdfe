/*
 * The three raster commands run the same way: началоКоманды sets РазделЧертежа and
 * ЭкземплярЧертежа from the selected tab, turns away a section without coordinate tables, and asks
 * before an existing registration is replaced. ВставитьРастр picks a picture file, empties the
 * record except for its size, stores the path and runs the viewer in raster mode. If nothing gets
 * registered, the old record is put back. РастрИзРаздела and РастрИзФайла both end in
 * скопироватьРегистрацию: the first copies from РастрыРазделов, the second from РастрыИсточника,
 * which it fills by reading another document file. Each file dialog is opened in a remembered
 * folder, and afterwards the current folder goes back to the program folder.
 */
#include "drawing/RasterCommands.h"

#include "core/Choosers.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "definitions/Definitions.h"
#include "drawing/Rasters.h"
#include "drawing/SectionDrawing.h"
#include "drawing/frmView.h"
#include "geometry/DrawingRecords.h"
#include "import/coordinates/frmImPic.h"
#include "mainwindow/Copies.h"
#include "mainwindow/DocumentFile.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/StatusBarEx.h"

#include <QImageReader>
#include <cmath>
#include <limits>

namespace {

const QString kNotInserted = QStringLiteral("Растр не вставлен.");
const QString kChooseSource =
    QStringLiteral("Выберите раздел, из которого нужно перенести параметры растра...");
const QString kRegistered = QStringLiteral("Растр зарегистрирован.");

// The folder is changed only if it still exists.
void backToProgramFolder() {
    const QString home = ПапкаПрограммы();
    if (ФайловаяСистема().FolderExists(home)) УстановитьТекущуюПапку(home);
}

// The steps every raster command begins with; false when the command ends there.
bool началоКоманды(Form1& form, bool insert) {
    // The copy comes from the number in the tab title's digits. A title whose number is 0 counts
    // as copy 1.
    РазделЧертежа = НомерРаздела(form.ТегВыбраннойВкладки());
    const int copy = int(ЧислоИзЦифр(form.ЗаголовокВкладки(form.ВыбраннаяВкладка())));
    ЭкземплярЧертежа = copy == 0 ? 1 : copy;
    // Only the insert command reports the refusal in the status bar as well.
    if (!РазделыСКоординатами.value(РазделЧертежа)) {
        if (insert) form.Статус(kNotInserted);
        dlg::warning(QStringLiteral("В этом разделе нет таблиц с координатами точек, поэтому в растре нет "
                                    "необходимости. Выберите другой раздел и повторите операцию."));
        return false;
    }
    // Any answer but Yes keeps the old registration. With Yes, nothing is removed here: the record
    // is cleared or overwritten later by the command.
    if (РастрыРазделов(ЭкземплярЧертежа, РазделЧертежа).Зарегистрирован &&
        dlg::message(
            QStringLiteral("В этом разделе уже существует растр. Удалить его и зарегистрировать новый "
                           "растр?"),
            dlg::Buttons::YesNo, dlg::Icon::Exclamation) != dlg::Answer::Yes) {
        if (insert) form.Статус(QStringLiteral("Вставка растра отменена, оставлен прежний растр."));
        return false;
    }
    return true;
}

// Takes over a chosen registration; false when the choice was cancelled.
bool скопироватьРегистрацию(Form1& form, ТаблицаЭкземпляров<РастрРаздела>& from) {
    form.Статус(kChooseSource);
    if (!ПоказатьВыборРастра(form)) {
        form.Статус(QStringLiteral("Готово."));
        return false;
    }
    // "0" is put in front so that an empty ИсточникРаздел parses as 0: "" becomes "0", which gives
    // 0, and "12" becomes "012", which gives 12. The result is clamped to at least -1.
    const int section = int(ЦелоеОграниченное(ЗначениеЧисла(QStringLiteral("0") + ИсточникРаздел), -1,
                                              std::numeric_limits<int>::max()));
    const int copy = ИсточникЭкземпляр;
    // Choosing the very record being registered assigns nothing and leaves the document unchanged,
    // yet it is still reported as registered.
    const bool same = &from == &РастрыРазделов && section == РазделЧертежа && copy == ЭкземплярЧертежа;
    if (!same) {
        // Both tables are indexed (copy, section).
        РастрыРазделов(ЭкземплярЧертежа, РазделЧертежа) = from(copy, section);
        // A registration taken over is a change of the document like one made in the viewer.
        ДокументИзменен = true;
        form.ЗаголовокОкна();
    }
    form.Статус(kRegistered);
    dlg::info(QStringLiteral("Растр зарегистрирован в данном разделе."));
    return true;
}

// Builds one "name (*.ext)|*.ext|" pair per family kind, for example "Межевой план
// (*.wkq)|*.wkq|", and ends with all files.
QString фильтрДокументов() {
    QString filter;
    for (const ВидДокументаСемейства& kind : ВидыДокументовСемейства) {
        const QString pattern = QStringLiteral("*.") + QString::fromUtf16(kind.расширение);
        filter += QString::fromUtf16(kind.название) + QStringLiteral(" (") + pattern + QStringLiteral(")|") +
                  pattern + u'|';
    }
    return filter + QStringLiteral("Все файлы (*.*)|*.*|");
}

} // namespace

std::function<void(Form1&)>& окноРегистрацииРастра() {
    // A single function-local object shared by every caller. It stays empty until someone assigns
    // it.
    static std::function<void(Form1&)> window;
    return window;
}

// Lists *.bmp, *.jpg and *.gif first, then each other reader format in lower case, without
// duplicates and sorted. For example, readers giving png, jpeg and bmp yield
// "*.bmp;*.jpg;*.gif;*.jpeg;*.png".
QString ФильтрРастров() {
    QStringList patterns{QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.gif")};
    QStringList others;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format).toLower();
        if (!patterns.contains(pattern) && !others.contains(pattern)) others << pattern;
    }
    others.sort();
    patterns += others;
    return ФильтрQt(QStringLiteral("Растры (*.bmp, *.jpg, *.gif)|") + patterns.join(u';') +
                    QStringLiteral("|Все файлы (*.*)|*.*"));
}

void ВставитьРастр(Form1& form) {
    form.Статус(QStringLiteral("Идет вставка растра..."));
    if (!началоКоманды(form, true)) return;

    const FileSystemService& fs = ФайловаяСистема();
    const QString home = ПапкаПрограммы();
    // The start folder falls back in order: the remembered folder, then "Растры" under the program
    // folder, then the program folder itself.
    if (!fs.FolderExists(sOpenRisPath)) {
        sOpenRisPath = fs.BuildPath(home, QStringLiteral("Растры"));
        if (!fs.FolderExists(sOpenRisPath)) sOpenRisPath = home;
    }
    if (fs.FolderExists(sOpenRisPath)) УстановитьТекущуюПапку(sOpenRisPath);

    form.Статус(QStringLiteral("Выберите файл растрового изображения."));
    dlg::FileRequest request;
    request.title = QStringLiteral("Вставить растр");
    request.folder = sOpenRisPath;
    request.filter = ФильтрРастров();
    const QStringList chosen = dlg::openFiles(request, &form);
    if (chosen.isEmpty()) {
        form.Статус(kNotInserted);
        backToProgramFolder();
        return;
    }
    form.Статус(QStringLiteral("Идет вставка растра..."));
    // Only the first chosen file is used, with its surrounding spaces trimmed.
    const QString path = ОбрезатьПробелы(chosen.first());
    // The folder is remembered before the file is checked, so a refused file's folder still
    // becomes the next start folder.
    sOpenRisPath = fs.GetParentFolderName(path);
    backToProgramFolder();

    auto refuse = [&](const QString& message) {
        form.Статус(kNotInserted);
        dlg::warning(message);
    };
    // refuse returns void, so `return refuse(...)` reports the refusal and ends the command in one
    // step.
    if (path.isEmpty()) return refuse(QStringLiteral("Растр не был вставлен."));
    QString bad;
    ПроверитьИмяФайла(path, bad);
    if (!bad.isEmpty()) return refuse(QStringLiteral("Обнаружен недопустимый символ в имени файла ") + bad);
    if (!fs.FileExists(path)) return refuse(QStringLiteral("Файл не существует."));

    // The record in place is given back unless the viewer registers the new picture.
    const РастрРаздела previous = РастрыРазделов(ЭкземплярЧертежа, РазделЧертежа);
    // Clears the record but keeps the picture height and width.
    ОчиститьРастр(РазделЧертежа, ЭкземплярЧертежа);
    РастрыРазделов(ЭкземплярЧертежа, РазделЧертежа).ИмяФайла = path;
    // The section and copy are kept in locals, so the outcome is read from the record this command
    // filled, whatever the globals hold after the viewer.
    const int section = РазделЧертежа, copy = ЭкземплярЧертежа;
    bool hasTables = false;
    // The section's drawing is built from its tables before the viewer opens.
    ЧертежИзТаблиц(form, hasTables);

    // Raster mode has to be set before the viewer runs.
    РежимВставкиРастра = true;
    // A test may stand in for the viewer through окноРегистрацииРастра. When it is empty,
    // РегистрацияРастра is shown.
    if (окноРегистрацииРастра())
        окноРегистрацииРастра()(form);
    else
        РегистрацияРастра(form);
    // The registered flag decides the outcome. If it is not set, the whole previous record comes
    // back, including its file name and registration.
    if (РастрыРазделов(copy, section).Зарегистрирован) {
        form.Статус(QStringLiteral("Готово."));
    } else {
        РастрыРазделов(copy, section) = previous;
        form.Статус(QStringLiteral("Растр не был вставлен."));
    }
}

void РастрИзРаздела(Form1& form) {
    if (!началоКоманды(form, false)) return;
    // Copying within this document runs with raster mode off, unlike the copy from a file.
    РежимВставкиРастра = false;
    скопироватьРегистрацию(form, РастрыРазделов);
}

void РастрИзФайла(Form1& form) {
    // The source tables are emptied first. РастрыИзДокумента writes only the records it finds, so
    // records from a previously read file would otherwise remain.
    ОчиститьРастрыИсточника();
    if (!началоКоманды(form, false)) return;
    form.Статус(QStringLiteral("Выберите файл, из которого нужно перенести параметры растра..."));

    const FileSystemService& fs = ФайловаяСистема();
    const QString home = ПапкаПрограммы();
    // The start folder falls back to the plans folder under the program folder, then to the
    // program folder itself.
    if (!fs.FolderExists(sOpenPath)) {
        const QString plans = fs.BuildPath(home, ПапкаПланов);
        sOpenPath = fs.FolderExists(plans) ? plans : home;
    }
    if (fs.FolderExists(sOpenPath)) УстановитьТекущуюПапку(sOpenPath);

    dlg::FileRequest request;
    request.title = QStringLiteral("Открыть");
    request.folder = sOpenPath;
    request.filter = ФильтрQt(фильтрДокументов());
    const QStringList chosen = dlg::openFiles(request, &form);
    if (chosen.isEmpty()) {
        backToProgramFolder();
        form.Статус(QStringLiteral("Файл плана не выбран."));
        return;
    }
    const QString path = ОбрезатьПробелы(chosen.first());
    // Only a non-empty parent folder replaces the remembered one.
    if (const QString parent = fs.GetParentFolderName(path); !parent.isEmpty()) sOpenPath = parent;
    backToProgramFolder();
    if (path.isEmpty()) {
        form.Статус(QStringLiteral("Файл не был выбран."));
        dlg::warning(QStringLiteral("Файл не был выбран."));
        return;
    }
    if (!fs.FileExists(path)) {
        dlg::warning(QStringLiteral("Файл не найден."));
        return;
    }

    const DocumentReadResult read = readDocumentFile(локальныйПуть(path));
    if (!read.ok()) {
        form.Статус(QStringLiteral("Файл не открыт."));
        dlg::warning(QStringLiteral("Возникла ошибка при открытии файла: ") +
                     QString::number(read.error.number) + u' ' + read.error.description +
                     QStringLiteral(" Файл не был открыт."));
        return;
    }
    const int step = progressStep(read.model->lineBreaks);
    int shown = 0;
    РастрыИзДокумента(*read.model, [&](int line) {
        const int marks = line / (step + 1);
        if (marks <= shown) return;
        shown = marks;
        form.Статус(progressText(marks));
        // repaint draws the status bar at once, while the reading loop holds the thread.
        if (form.SB1) form.SB1->repaint();
    });

    РежимВставкиРастра = true;
    скопироватьРегистрацию(form, РастрыИсточника);
}
