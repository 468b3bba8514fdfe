/*
 * Fills a section's picture field either from a file the user picks or from the front window of a
 * running MapInfo saved as a picture. Both paths end with ИмяКартинкиДляПоля, so what the field
 * stores depends on whether the file sits directly in the program's Растры folder. ВыбратьКартинку
 * remembers the last browsed folder in sOpenRisPath and returns the process's current folder to
 * the program folder after the dialog. КартинкаИзMapInfo chooses a free file name in Растры,
 * connects through the replaceable подключениеMapInfo and sends one MapBasic Save Window
 * statement. It fills the field only when that file exists afterwards.
 */
#include "drawing/SectionPictures.h"

#include "core/Choosers.h"
#include "core/Files.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QLineEdit>

namespace {

// Status text shown whenever selection ends without storing a picture.
const QString kNotInserted = QStringLiteral("Изображение не вставлено.");
const QString kMapInfoFailed = QStringLiteral("Ошибка вставки изображения окна карты из MapInfo.");

// Also the fallback start folder for the dialog.
QString папкаРастров() {
    return ФайловаяСистема().BuildPath(ПапкаПрограммы(), QStringLiteral("Растры"));
}

// Puts the current folder back after the dialog moved it; when the program folder is missing the
// current folder stays where it is.
void backToProgramFolder() {
    const QString home = ПапкаПрограммы();
    if (ФайловаяСистема().FolderExists(home)) УстановитьТекущуюПапку(home);
}

} // namespace

// Filters come as "description|patterns" pairs, all files first: kind "jpg" gives "Все файлы
// (*.*)|*.*|Изображения jpg|*.jpg".
QString ФильтрКартинок(const QString& kind) {
    if (!kind.isEmpty())
        return QStringLiteral("Все файлы (*.*)|*.*|Изображения ") + kind + QStringLiteral("|*.") + kind;
    return QStringLiteral(
        "Все файлы (*.*)|*.*|Все изображения|*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif;*.tiff;*.cgm;"
        "*.pict;*.wmf;*.pdf;|Формат JPEG|*.jpg;*.jpeg|Формат PNG|*.png|Точечный рисунок "
        "Windows (BMP)|*.bmp|Формат GIF|*.gif|Формат TIFF|*.tif;*.tiff|Формат CGM|*.cgm|"
        "Macintosh PICT|*.pict|Метафайл Windows|*.wmf");
}

// A static function object built once; callers get a reference and may swap it. The default calls
// mapinfo::attach(), then the callable it returns, and moves the application handle into the
// result.
std::function<ПодключениеMapInfo()>& подключениеMapInfo() {
    static std::function<ПодключениеMapInfo()> connect = [] {
        mapinfo::Присоединение a = mapinfo::attach()();
        ПодключениеMapInfo c;
        c.ошибка = a.ошибка;
        c.описание = a.описание;
        c.приложение = std::move(a.приложение);
        return c;
    };
    return connect;
}

// Both folders pass through QDir::cleanPath and compare case-insensitively, so a trailing slash or
// different letter case still matches; a file in a subfolder of Растры keeps its whole path.
QString ИмяКартинкиДляПоля(const QString& path) {
    const FileSystemService& fs = ФайловаяСистема();
    const QString parent = QDir::cleanPath(локальныйПуть(fs.GetParentFolderName(path)));
    if (parent.compare(QDir::cleanPath(папкаРастров()), Qt::CaseInsensitive) == 0)
        return fs.GetFileName(path);
    return path;
}

// On every early return the field keeps its old value; it changes only at the very end.
void ВыбратьКартинку(Form1& form, int id, const QString& kind) {
    const FileSystemService& fs = ФайловаяСистема();
    const QString current = ОбрезатьПробелы(form.ЗначениеПоля(id));
    QString start, fileName;
    // Replacing needs a Yes. The dialog then opens where the current picture lies and preselects
    // its name; a bare name has no parent folder, so Растры is used.
    if (!current.isEmpty()) {
        if (dlg::message(QStringLiteral("В этот раздел уже было вставлено растровое изображение (картинка). "
                                        "Удалить ранее выбранное изображение и выбрать другой файл?"),
                         dlg::Buttons::YesNo, dlg::Icon::Exclamation) != dlg::Answer::Yes)
            return;
        start = ОбрезатьПробелы(fs.GetParentFolderName(current));
        if (start.isEmpty()) start = папкаРастров();
        fileName = fs.GetFileName(current);
    } else {
        start = sOpenRisPath.isEmpty() ? папкаРастров() : sOpenRisPath;
    }
    form.Статус(QStringLiteral("Выберите файл изображения..."));
    // A remembered folder that no longer exists falls back to Растры, then to the program folder,
    // before it becomes the current folder.
    if (!fs.FolderExists(sOpenRisPath)) {
        sOpenRisPath = папкаРастров();
        if (!fs.FolderExists(sOpenRisPath)) sOpenRisPath = ПапкаПрограммы();
    }
    if (fs.FolderExists(sOpenRisPath)) УстановитьТекущуюПапку(sOpenRisPath);

    dlg::FileRequest request;
    request.title = QStringLiteral("Вставить изображение");
    request.folder = start;
    request.fileName = fileName;
    request.filter = ФильтрQt(ФильтрКартинок(kind));
    request.filterIndex = 1;
    // Only the first chosen file is used.
    const QStringList chosen = dlg::openFiles(request, &form);
    if (chosen.isEmpty()) {
        form.Статус(kNotInserted);
        backToProgramFolder();
        return;
    }
    const QString path = ОбрезатьПробелы(chosen.first());
    // The folder is remembered even when later checks reject the file.
    sOpenRisPath = fs.GetParentFolderName(path);
    backToProgramFolder();
    if (path.isEmpty()) {
        form.Статус(kNotInserted);
        dlg::warning(QStringLiteral("Изображение не было вставлено."));
        return;
    }
    QString bad;
    // ПроверитьИмяФайла reports an invalid character through bad; any report rejects the file.
    ПроверитьИмяФайла(path, bad);
    if (!bad.isEmpty()) {
        dlg::warning(QStringLiteral("Обнаружен недопустимый символ в имени файла ") + bad);
        form.Статус(kNotInserted);
        return;
    }
    if (!fs.FileExists(path)) {
        form.Статус(kNotInserted);
        dlg::warning(QStringLiteral("Файл не существует."));
        return;
    }
    form.УстановитьЗначениеПоля(id, ИмяКартинкиДляПоля(path));
    form.Статус(QStringLiteral("Файл изображения успешно выбран."));
}

void КартинкаИзMapInfo(Form1& form) {
    const FileSystemService& fs = ФайловаяСистема();
    QString type = QStringLiteral("JPEG");
    const QString key = form.ТегВыбраннойВкладки();
    const int section = НомерРаздела(key);
    const QString caption = form.ЗаголовокВкладки(form.ВыбраннаяВкладка());
    // The copy comes from the caption digits, at least 1, and the field id below uses the same
    // (copy − 1) × 1000 scheme as the grids.
    const int copy = std::max(1, int(ЧислоИзЦифр(caption)));
    if (!ЭкземплярДобавлен(copy, section)) {
        dlg::warning(QStringLiteral("Этот раздел не был добавлен. Сначала добавьте раздел кнопкой \"Добавить "
                                    "раздел\" в панели инструментов, после чего повторите операцию."));
        return;
    }
    // Only sections with a bookmark "КР" + tag + "Чертеж" have a picture field; all others are
    // refused.
    const int row = НомерЗакладки(QStringLiteral("КР") + key + QStringLiteral("Чертеж"));
    if (row < 0) {
        dlg::warning(QStringLiteral("В этот раздел невозможно вставить изображение (картинку) из MapInfo. "
                                    "Выберите любой графический раздел и повторите операцию."));
        return;
    }
    const int id = (copy - 1) * 1000 + row;
    if (!ОбрезатьПробелы(form.ЗначениеПоля(id)).isEmpty() &&
        dlg::message(QStringLiteral("В этот раздел уже было вставлено изображение (картинка). Удалить ранее "
                                    "сохраненное изображение и импортировать другое изображение?"),
                     dlg::Buttons::YesNo, dlg::Icon::Exclamation) != dlg::Answer::Yes)
        return;
    // The type field is read by its bare bookmark number, the first copy's id; only JPEG, PNG, BMP
    // or WMF replace the JPEG default, and other values are ignored.
    if (const int typeRow = НомерЗакладки(QStringLiteral("КРТипКартинки")); typeRow >= 0) {
        const QString chosen = form.ЗначениеПоля(typeRow).toUpper();
        if (QStringList{QStringLiteral("JPEG"), QStringLiteral("PNG"), QStringLiteral("BMP"),
                        QStringLiteral("WMF")}
                .contains(chosen))
            type = chosen;
    }

    const QString document = form.TextFile ? ОбрезатьПробелы(form.TextFile->text()) : QString();
    // The name is the document's base name, a space and the tab caption without asterisks, then
    // passed through ПроверитьИмяФайла, whose returned text is used.
    QString base = fs.GetBaseName(document) + u' ' + QString(caption).remove(u'*');
    QString bad;
    base = ПроверитьИмяФайла(base, bad);
    QString path;
    // With base "Отчет 2" and type PNG it tries "Растры/Отчет 2.png", then "Отчет 2 (1).png",
    // "(2)" and so on, so no existing file is overwritten.
    for (int n = 0;; ++n) {
        path = папкаРастров() + u'/' + base + (n == 0 ? QString() : QStringLiteral(" (%1)").arg(n)) + u'.' +
               type.toLower();
        if (!fs.FileExists(path)) break;
    }

    if (dlg::message(
            QStringLiteral("Импортировать изображение окна карты из MapInfo? (Сначала откройте MapInfo, "
                           "активируйте окно карты, установите масштаб, выберите нужный фрагмент карты, "
                           "придайте окну необходимые размеры, нажмите кнопку \"Да\" в этом окне. Тип "
                           "картинки по умолчанию: JPEG, тип выбирается в разделе \"Содержание\".)"),
            dlg::Buttons::YesNo, dlg::Icon::Question) != dlg::Answer::Yes)
        return;
    form.Статус(QStringLiteral("Идет импорт изображения окна карты из MapInfo..."));

    // MapInfo is contacted only after the user confirms.
    const ПодключениеMapInfo connection = подключениеMapInfo()();
    auto failed = [&](const QString& message) {
        dlg::warning(message);
        form.Статус(kMapInfoFailed);
    };
    if (!connection.приложение) {
        // Error 429 gets the message asking to open MapInfo first; every other connection failure
        // gets the generic one.
        if (connection.ошибка == 429)
            return failed(
                QStringLiteral("Программа MapInfo не открыта. Откройте программу, активируйте окно "
                               "карты, установите масштаб, выберите нужный фрагмент карты, придайте окну "
                               "необходимые размеры и повторите попытку."));
        return failed(QStringLiteral("Произошла ошибка импорта."));
    }
    // For example: Save Window FrontWindow() As "…/Растры/Отчет 2.png" Type "PNG".
    const QString statement = QStringLiteral("Save Window FrontWindow() As \"") + path +
                              QStringLiteral("\" Type \"") + type.toUpper() + u'"';
    const mapinfo::Ответ answer = connection.приложение->Вызвать(QStringLiteral("Do"), {statement});
    // Success is only what MapInfo did: the statement ran and the picture is there.
    if (!answer || !fs.FileExists(path)) return failed(QStringLiteral("Произошла ошибка импорта."));
    form.УстановитьЗначениеПоля(id, ИмяКартинкиДляПоля(path));
    form.Статус(QStringLiteral("Импорт изображения окна карты из MapInfo успешно завершен."));
    dlg::info(
        QStringLiteral("Изображение окна карты было успешно сохранено в файле: ") + path +
        QStringLiteral(" . Это имя файла внесено в поле имени файла изображения в этом разделе. При печати "
                       "изображение будет вставлено в текстовый документ, расположено так, как "
                       "предусмотрено для графических изображений в шаблоне документа."));
}
