/*
 * Turns old-style dialog filters into Qt's form, strips forbidden characters from file names, and
 * runs the file, folder, template and colour choosers that the field and cell buttons call. Each
 * chooser first picks a start folder from a remembered global (sOpenRisPath, sOpenZIPPath,
 * sTmpPath), repairing it when that folder is gone. It then opens a dlg dialog and checks the
 * result with ПринятьВыбранныйФайл or ПринятьФайлИзСписка. If the target already holds a value, it
 * asks whether to overwrite or append. It reports through the window's status callback and then
 * returns the new text or writes it through установитьТекстПоля. The attachment and picture
 * choosers also set ВыбраноНесколькоФайлов, which the caller reads before the next chooser call.
 */
#include "core/Choosers.h"

#include "core/DocumentState.h"
#include "core/Files.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "definitions/Definitions.h"
#include "mainwindow/FieldRules.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/FlexGrid.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"

#include <QColorDialog>
#include <QRegularExpression>

// Written only after a dialog returns files, and put back to false when several files were picked
// but none passed the checks.
bool ВыбраноНесколькоФайлов = false;

QString ФильтрQt(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList result;
    // Parts are read in description/pattern pairs, and an odd last part is dropped. Example: "Все
    // файлы (*.*)|*.*|ZIP-файл|*.zip" gives the pairs ("Все файлы (*.*)", "*.*") and ("ZIP-файл",
    // "*.zip"), which become "Все файлы (*);;ZIP-файл (*.zip)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            if (t.isEmpty()) continue;
            // "*.*" asks for every file, also those without a dot in the name.
            patterns << (t == QStringLiteral("*.*") ? QStringLiteral("*") : t);
        }
        // A pair whose pattern part is empty or only ";" still gets a pattern, so Qt shows every
        // file instead of a broken entry.
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        // A description that already lists its patterns in brackets ("Все файлы (*.*)")
        // would show them twice; names in brackets such as "Образы (PDF)" stay.
        static const QRegularExpression listed(QStringLiteral("\\s*\\([^()]*\\*[^()]*\\)$"));
        // The expression only matches a bracket at the end of the description that contains a "*".
        description.remove(listed);
        result << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return result.join(QStringLiteral(";;"));
}

QString ПроверитьИмяФайла(const QString& path, QString& forbidden) {
    forbidden.clear();
    if (path.isEmpty()) return path;
    // This is -1 when there is no separator. With mixed separators, the later one marks where the
    // name starts.
    const qsizetype sep = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    // Example: "C:\Docs\\" reports "\" and returns "C:\Docs". Every trailing separator is chopped,
    // but a path that is a lone separator is kept as it is.
    if (sep == path.size() - 1) {
        // A folder with no file name after it.
        forbidden = QString(path[sep]);
        QString p = path;
        while (p.size() > 1 && (p.endsWith(u'/') || p.endsWith(u'\\')))
            p.chop(1);
        return p;
    }
    qsizetype nameStart = sep + 1;
    // "C:name" without a separator: the drive is no part of the name.
    if (sep < 0 && path.size() > 2 && path[1] == u':' && path[0].isLetter()) nameStart = 2;
    QString name = path.mid(nameStart);
    static const QString set = QStringLiteral("\":<>|?*");
    // Characters are tested in the order of the set, so a later hit overwrites forbidden. Example:
    // name "a*b:c" finds ":" and then "*", so forbidden is "*" and the name becomes "abc".
    for (QChar c : set) {
        if (name.contains(c)) {
            forbidden = QString(c);
            name.remove(c);
        }
    }
    return path.left(nameStart) + name;
}

namespace {

const FileSystemService& fs() {
    return ФайловаяСистема();
}

void status(const ОкноВыбора& w, const QString& text) {
    if (w.статус) w.статус(text);
}

// A negative id (a cell) gives "" without calling the callback.
QString fieldText(const ОкноВыбора& w, int id) {
    if (!w.текстПоля || id < 0) return {};
    return ОбрезатьПробелы(w.текстПоля(id));
}

// A lone dash is the program's mark of an empty cell.
bool filled(const QString& value) {
    // Text made only of spaces counts as empty, just like the dash.
    const QString v = ОбрезатьПробелы(value);
    return !v.isEmpty() && v != QStringLiteral("-");
}

void warn(const QString& text) {
    dlg::message(text, dlg::Buttons::Ok, dlg::Icon::Exclamation);
}

dlg::Answer ask(const QString& text, dlg::Buttons buttons) {
    return dlg::message(text, buttons, dlg::Icon::Question);
}

const QString НетФайла = QStringLiteral("Файл не выбран.");
const QString НетZIP = QStringLiteral("ZIP-архив не выбран.");
const QString Перезаписать = QStringLiteral("В эту строку уже был добавлен файл. Перезаписать?");
const QString ВЯчейкеУжеЕсть = QStringLiteral(
    "В эту ячейку уже был(и) добавлен(ы) файл(ы). Выберите действие: \"Да\" - добавить, \"Нет\" - заменить, "
    "\"Отмена\" - не вписывать.\n\nИмена файлов будут разделены вертикальной чертой \"|\".\nУдалить имя "
    "файла при необходимости Вы сможете вручную.");
const QString НедопустимыйСимвол = QStringLiteral("Обнаружен недопустимый символ в имени файла ");

// The filters of the dialogs, converted once.
const QString& filterZip() {
    static const QString f = ФильтрQt(QStringLiteral("Все файлы (*.*)|*.*|ZIP-файл|*.zip"));
    return f;
}
const QString& filterAppendix() {
    static const QString f = ФильтрQt(QStringLiteral(
        "Все доступные форматы|*.pdf;*.xml;*.zip;|Образы (PDF)|*.pdf;|Электронные документы (XML)|*.xml;|"
        "ZIP-архивы|*.zip;|Все файлы (*.*)|*.*"));
    return f;
}
const QString& filterJpg() {
    static const QString f = ФильтрQt(QStringLiteral("Графические jpg-файлы|*.jpg;|Все файлы (*.*)|*.*"));
    return f;
}
const QString& filterPdf() {
    static const QString f = ФильтрQt(QStringLiteral("Графические pdf-файлы|*.pdf;|Все файлы (*.*)|*.*"));
    return f;
}
const QString& filterAttachments() {
    static const QString f = ФильтрQt(
        QStringLiteral("Графические файлы|*.tif;*.tiff;*.jpg;*.jpeg;*.dwg;*.pdf;|Все файлы (*.*)|*.*"));
    return f;
}
const QString& filterPictures() {
    static const QString f =
        ФильтрQt(QStringLiteral("Графические файлы|*.tif;*.tiff;*.jpg;*.dwg;*.pdf;|Все файлы (*.*)|*.*"));
    return f;
}

// The folder the picture and attachment dialogs open in. sOpenRisPath is put
// right when it names no folder: the rasters folder, else the program folder.
QString rasterStartFolder() {
    // wanted is taken before the global is repaired. The stored folder therefore wins when it
    // exists. Otherwise the repaired global is returned: the rasters folder, or the program folder
    // when that is missing too.
    const QString wanted = sOpenRisPath.isEmpty() ? ПапкаРастровПолная() : sOpenRisPath;
    if (!fs().FolderExists(sOpenRisPath)) {
        sOpenRisPath = ПапкаРастровПолная();
        if (!fs().FolderExists(sOpenRisPath)) sOpenRisPath = ПапкаПрограммы();
    }
    return fs().FolderExists(wanted) ? wanted : sOpenRisPath;
}

QStringList openDialog(const ОкноВыбора& w, const QString& title, const QString& filter, int filterIndex,
                       const QString& folder, const QString& fileName, bool multiple) {
    dlg::FileRequest r;
    r.title = title;
    r.filter = filter;
    r.filterIndex = filterIndex;
    r.folder = folder;
    r.fileName = fileName;
    r.multiple = multiple;
    QStringList files = dlg::openFiles(r, w.окно);
    // Empty entries are removed, so every caller can treat an empty list as a cancel.
    files.removeAll(QString());
    return files;
}

// The key by which the folder rules know a field.
QString fieldKey(const ОкноВыбора& w, int id) {
    // Example: id 2015 gives definition row 15. A given ключПоля callback is called for any row,
    // even a negative one. Only the main-window fallback checks the range.
    const int row = id % 1000;
    if (w.ключПоля) return w.ключПоля(row);
    if (w.главное && row >= 0 && row < ОписаниеПолей.Закладка.size()) return ОписаниеПолей.Закладка[row];
    return {};
}

// Any key not listed here falls back to the program folder.
QString folderForKey(const QString& key) {
    if (key == QStringLiteral("МППутьПлана") || key == QStringLiteral("МППутьНовыхПланов") ||
        key == QStringLiteral("МППутьФайлМП"))
        return ПапкаПлановПолная();
    if (key == QStringLiteral("МППутьДокументы")) return ПапкаДокументовПолная();
    if (key == QStringLiteral("МППутьXMLПапка")) return ПапкаЭкспортаПолная();
    return ПапкаПрограммы();
}

} // namespace

// The checks run in order (empty name, forbidden character, file existence) and stop at the first
// failure. Only the reported character is used here; the cleaned path is thrown away.
bool ПринятьВыбранныйФайл(const ОкноВыбора& w, const QString& path, const QString& notChosen,
                          const QString& missingStatus, const QString& missingWarning) {
    if (path.isEmpty()) {
        status(w, notChosen);
        warn(notChosen);
        return false;
    }
    QString bad;
    ПроверитьИмяФайла(path, bad);
    if (!bad.isEmpty()) {
        warn(НедопустимыйСимвол + bad);
        status(w, НетФайла);
        return false;
    }
    if (!fs().FileExists(path)) {
        status(w, missingStatus);
        warn(missingWarning);
        return false;
    }
    return true;
}

// Unlike ПринятьВыбранныйФайл, it leaves the status bar alone. The warning names only the file,
// not the folder.
bool ПринятьФайлИзСписка(const QString& path) {
    const QString name = fs().GetFileName(path);
    QString bad;
    ПроверитьИмяФайла(path, bad);
    if (!bad.isEmpty()) {
        warn(QStringLiteral("Обнаружен в имени файла ") + name + QStringLiteral(" недопустимый символ  ") +
             bad);
        return false;
    }
    if (!fs().FileExists(path)) {
        warn(QStringLiteral("Файл ") + name + QStringLiteral(" не найден."));
        return false;
    }
    return true;
}

// The start folder is searched in this order: the folder of the field's current path, the folder
// in the field XMLПапкаДляАрхива, the last ZIP folder, and then the archive folder.
void ВыбратьZIPАрхив(const ОкноВыбора& w, int id) {
    const QString current = fieldText(w, id);
    QString start = путьОтПапкиПрограммы(ОбрезатьПробелы(fs().GetParentFolderName(current)));
    if (start.isEmpty()) {
        const int row = НомерЗакладки(QStringLiteral("XMLПапкаДляАрхива"));
        // The definition row found for XMLПапкаДляАрхива is used directly as the field id to read.
        const QString archive = row >= 0 ? путьОтПапкиПрограммы(fieldText(w, row)) : QString();
        if (fs().FolderExists(archive)) start = archive;
    }
    if (start.isEmpty() && fs().FolderExists(sOpenZIPPath)) start = sOpenZIPPath;
    if (start.isEmpty()) start = ПапкаАрхиваПолная();
    // The folder is remembered before the dialog opens, so it is kept even when the user cancels.
    sOpenZIPPath = start;
    status(w, QStringLiteral("Выберите ZIP-архив..."));

    // Filter index 1 opens the dialog on the "ZIP-файл" entry instead of "Все файлы".
    const QStringList files = openDialog(w, QStringLiteral("Выберите ZIP-архив"), filterZip(), 1, start,
                                         fs().GetFileName(current), false);
    if (files.isEmpty()) {
        status(w, НетZIP);
        return;
    }
    const QString path = ОбрезатьПробелы(files.first());
    // The folder is remembered before the file is checked, so a rejected file still moves the next
    // start folder.
    sOpenZIPPath = fs().GetParentFolderName(path);
    if (!ПринятьВыбранныйФайл(w, path, НетZIP, НетZIP, QStringLiteral("ZIP-архив не существует."))) return;
    if (w.установитьТекстПоля) w.установитьТекстПоля(id, path);
    status(w, QStringLiteral("ZIP-архив успешно выбран."));
}

QString ВыбратьФайлПриложения(const ОкноВыбора& w, const QString& current, bool severalInOneCell, int kind) {
    const QString start = rasterStartFolder();
    status(w, QStringLiteral("Выберите файл изображения..."));

    QString title = QStringLiteral("Выбрать файл изображения");
    QString filter;
    // In the "Приложение" section of version-6 documents, the general filter replaces the
    // kind-based filters, whatever kind is passed.
    if (w.разделГлавного && w.разделГлавного() == QStringLiteral("Приложение") && ВерсияДокумента == 6) {
        title = QStringLiteral("Выбрать файл");
        filter = filterAppendix();
    } else if (kind == 2) {
        filter = filterJpg();
    } else if (kind == 3) {
        filter = filterPdf();
    } else {
        filter = filterAttachments();
    }

    const QStringList files = openDialog(w, title, filter, 0, start, QString(), true);
    if (files.isEmpty()) {
        status(w, НетФайла);
        return current;
    }
    ВыбраноНесколькоФайлов = files.size() > 1;
    const bool valueFilled = filled(current);

    if (ВыбраноНесколькоФайлов) {
        // The question is only asked when the cell already holds a value. Otherwise answer stays
        // None, and neither "keep" branch below runs.
        dlg::Answer answer = dlg::Answer::None;
        if (valueFilled)
            answer = severalInOneCell ? ask(ВЯчейкеУжеЕсть, dlg::Buttons::YesNoCancel)
                                      : ask(Перезаписать, dlg::Buttons::YesNo);
        // Only the three-button question can return Cancel. The overwrite question for rows has
        // just Yes and No.
        if (severalInOneCell && answer == dlg::Answer::Cancel) return current;

        QString result;
        bool first = true;
        for (const QString& file : files) {
            const QString path = ОбрезатьПробелы(file);
            // Every picked file moves the raster start folder, including files that are rejected
            // next.
            sOpenRisPath = fs().GetParentFolderName(path);
            if (!ПринятьФайлИзСписка(path)) continue;
            if (severalInOneCell) {
                // "Да" keeps what the cell holds in front of the new names.
                if (first && valueFilled && answer == dlg::Answer::Yes) result = current;
                result += РазделительВЯчейке + path;
            } else {
                // "Нет" keeps the row's file in its row; every picked file gets a row of its own.
                if (first && valueFilled && answer == dlg::Answer::No) result += РазделительСтрок + current;
                result += РазделительСтрок + path;
            }
            first = false;
        }
        // If first is still true, no picked file passed ПринятьФайлИзСписка.
        if (first) {
            // Nothing could be taken: the value stays as it was.
            ВыбраноНесколькоФайлов = false;
            status(w, НетФайла);
            return current;
        }
        status(w, QStringLiteral("Файлы успешно выбраны."));
        return result;
    }

    const QString path = ОбрезатьПробелы(files.first());
    sOpenRisPath = fs().GetParentFolderName(path);
    if (!ПринятьВыбранныйФайл(w, path, QStringLiteral("Файл изображения не выбран."), НетФайла,
                              QStringLiteral("Файл не найден.")))
        return current;
    // In the three-button question, "Да" appends the new file and "Нет" replaces the old value.
    // Cancel, or any other answer, keeps it.
    if (severalInOneCell && valueFilled) {
        switch (ask(ВЯчейкеУжеЕсть, dlg::Buttons::YesNoCancel)) {
        case dlg::Answer::Yes:
            status(w, QStringLiteral("Файл успешно выбран."));
            return current + РазделительВЯчейке + path;
        case dlg::Answer::No:
            status(w, QStringLiteral("Файл успешно выбран."));
            return path;
        default:
            return current;
        }
    }
    // This branch is reached only by a single file, so the overwrite question is asked at most
    // once.
    if (!severalInOneCell && valueFilled && ask(Перезаписать, dlg::Buttons::YesNo) == dlg::Answer::No)
        return current;
    status(w, QStringLiteral("Файл успешно выбран."));
    return path;
}

QString ВыбратьФайлИзображения(const ОкноВыбора& w, const QString& current, bool severalAllowed) {
    const QString start = rasterStartFolder();
    status(w, QStringLiteral("Выберите файл..."));
    const QStringList files = openDialog(w, QStringLiteral("Выбрать файл изображения"), filterPictures(), 0,
                                         start, QString(), severalAllowed);
    if (files.isEmpty()) {
        status(w, НетФайла);
        return current;
    }
    ВыбраноНесколькоФайлов = files.size() > 1;

    if (ВыбраноНесколькоФайлов) {
        // The raw list the caller splits: the folder, then the names, NUL between them.
        const QString folder = fs().GetParentFolderName(ОбрезатьПробелы(files.first()));
        QString raw = folder;
        int taken = 0;
        for (const QString& file : files) {
            const QString path = ОбрезатьПробелы(file);
            if (!ПринятьФайлИзСписка(path)) continue;
            raw += QChar(0);
            raw += fs().GetParentFolderName(path) == folder ? fs().GetFileName(path) : path;
            ++taken;
        }
        // The caller's value is kept when none of the picked files passed the checks.
        if (taken == 0) {
            ВыбраноНесколькоФайлов = false;
            status(w, НетФайла);
            return current;
        }
        status(w, QStringLiteral("Файлы успешно выбраны."));
        return raw;
    }

    const QString path = ОбрезатьПробелы(files.first());
    sOpenRisPath = fs().GetParentFolderName(path);
    if (!ПринятьВыбранныйФайл(w, path, НетФайла, НетФайла, QStringLiteral("Файл не существует.")))
        return current;
    if (filled(current) && ask(Перезаписать, dlg::Buttons::YesNo) == dlg::Answer::No) return current;
    status(w, QStringLiteral("Файл успешно выбран."));
    return path;
}

QStringList ФайлыСписка(const QString& raw) {
    const QStringList items = raw.split(QChar(0));
    // Text without NUL is one path. Example: "D:/r/a.tif" gives just that path, and "" gives an
    // empty list.
    if (items.size() < 2) return raw.isEmpty() ? QStringList() : QStringList{raw};
    QStringList paths;
    for (qsizetype i = 1; i < items.size(); ++i) {
        const QString& name = items[i];
        // Empty names are skipped, such as those left by a trailing NUL. Each other name is
        // resolved against the first item, the folder.
        if (name.isEmpty()) continue;
        paths << fs().ResolvePath(items[0], name);
    }
    return paths;
}

QString ВыбратьПапкуПоля(const ОкноВыбора& w, const QString& current, bool fromField, int id) {
    Q_UNUSED(fromField); // a cell is told from a field by its id, as the callers pass it
    // A cell is told apart from a field only by id -1, as the header describes.
    const bool cell = id < 0;
    QString start;
    if (cell) {
        start = rasterStartFolder();
    } else {
        const QString text = путьОтПапкиПрограммы(fieldText(w, id));
        // If the field holds no existing folder, the start falls back to the folder tied to the
        // field's key.
        start = fs().FolderExists(text) ? text : folderForKey(fieldKey(w, id));
    }
    status(w, QStringLiteral("Выберите папку с файлами..."));

    const QString chosen = ВыбратьПапку(w.окно, start);
    // The cancel flag is tested first, so a cancelled dialog neither warns nor touches
    // sOpenRisPath.
    if (ВыборПапкиОтменен) return current;
    // A cell's chosen folder becomes the next raster start folder even when it is empty;
    // rasterStartFolder repairs that later.
    if (cell) sOpenRisPath = chosen;
    if (chosen.isEmpty()) {
        status(w, QStringLiteral("Папка не выбрана."));
        warn(QStringLiteral("Папка не выбрана."));
        return current;
    }
    if (filled(current) && ask(QStringLiteral("В эту строку уже был добавлен файл или папка. Перезаписать?"),
                               dlg::Buttons::YesNo) == dlg::Answer::No)
        return current;
    status(w, QStringLiteral("Папка успешно выбрана."));
    return chosen;
}

QString сравнимыйПуть(const QString& path) {
    QString p = локальныйПуть(path.trimmed());
    // Trailing "/" characters are dropped, but a lone "/" is kept. That way "D:/t/" and "D:/t"
    // compare equal.
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

void ВыбратьШаблонПоля(const ОкноВыбора& w, int id, const QString& current) {
    status(w, QStringLiteral("Выберите файл шаблона..."));
    // The index is 1-based, read from the current extension or the stored setting. The dialog
    // takes it minus one.
    const int index = ИндексФильтраШаблона(
        current, settings::get(QStringLiteral("User"), QStringLiteral("iTmpExt"), QStringLiteral("1")));
    if (!fs().FolderExists(sTmpPath))
        sTmpPath = fs().FolderExists(ПапкаШаблоновПолная()) ? ПапкаШаблоновПолная() : ПапкаПрограммы();
    dlg::FileRequest request;
    request.title = QStringLiteral("Открыть");
    request.filter = ФильтрQt(ФильтрШаблонов);
    request.filterIndex = index - 1;
    request.folder = sTmpPath;
    request.fileName = current;
    const QStringList files = dlg::openFiles(request, w.окно);
    const QString notChosen = QStringLiteral("Файл шаблона не был выбран.");
    // Returning the void result of status ends the chooser without touching the field.
    if (files.isEmpty()) return status(w, notChosen);
    const QString file = files.first().trimmed();
    const QString folder = fs().GetParentFolderName(file);
    // The template folder is remembered before the empty and extension checks, so a refused file
    // still sets the next start.
    if (!folder.isEmpty()) sTmpPath = folder;
    if (file.isEmpty()) {
        status(w, notChosen);
        return warn(QStringLiteral("Файл не был выбран."));
    }
    // Extensions are compared in upper case. A file with an unknown extension is taken only when
    // the user explicitly answers Yes.
    if (!РасширенияШаблонов.contains(fs().GetExtensionName(file).toUpper()) &&
        dlg::message(
            QStringLiteral("Файл шаблона MS Word должен иметь расширение \"dot\", файл шаблона MS "
                           "Excel должен иметь расширение \"xlt\", а файл шаблона Writer "
                           "(OpenOffice.org) должен иметь расширение \"ott\". Вы уверены, что хотите "
                           "выбрать этот файл?"),
            dlg::Buttons::YesNo, dlg::Icon::Exclamation, 2) != dlg::Answer::Yes)
        return status(w, notChosen);
    // Both sides are normalised and upper-cased. Only a file lying directly in the templates
    // folder is stored by its bare name.
    const bool inTemplates =
        сравнимыйПуть(folder).toUpper() == сравнимыйПуть(ПапкаШаблоновПолная()).toUpper();
    if (w.установитьТекстПоля) w.установитьТекстПоля(id, inTemplates ? fs().GetFileName(file) : file);
    // The filter index is saved back in the same 1-based form it was read in.
    settings::save(QStringLiteral("User"), QStringLiteral("iTmpExt"),
                   QString::number(request.filterIndex + 1));
    status(w, QStringLiteral("Выбран файл шаблона: ") + fs().GetFileName(file));
}

void ВыбратьЦветПоля(const ОкноВыбора& w, int id) {
    QColorDialog dialog(w.окно);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setWindowTitle(QStringLiteral("Цвет"));
    // Only a cancel writes a status message; a chosen colour is written to the field without one.
    if (dlg::exec(dialog) != QDialog::Accepted) return status(w, QStringLiteral("Цвет не был выбран."));
    // The value written is the number oleFromColor returns for the dialog's current colour, as
    // decimal text.
    if (w.установитьТекстПоля)
        w.установитьТекстПоля(id, QString::number(oleFromColor(dialog.currentColor())));
}
