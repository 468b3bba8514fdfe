/*
 * Places the picture file named in a section copy's field into an ODF print document, either as a
 * drawing shape for Writer or as a picture shape for Word. Both services first call pictureFile,
 * which checks the frame, finds the field by its bookmark name, reads the path and checks that the
 * file can be read. They then register the file in the document and use the internal name it
 * returns for the shape. Where the picture keeps its proportions, ВписатьКартинку gives the
 * rectangle inside the frame, and the Word path then converts page margins from 1/100 mm to
 * points.
 */
#include "print/SectionPicture.h"

#include "core/Office.h"
#include "core/UserPaths.h"
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/OutsideFile.h"
#include "platform/ProgramFolder.h"
#include "print/WriterShapes.h"

#include <QFileInfo>

namespace {

// An inch is 72 points and 2540 hundredths of a millimetre, so a 20 mm margin (2000) becomes about
// 56.7 points.
constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;

// Steps common to both services: the picture file of the section copy, or
// nothing, the user having been told why (no frame, no field value, no readable picture).
std::optional<QString> pictureFile(Form1& form, int section, int copy, QString& suffix,
                                   const РамкаКартинки& frame) {
    // Checked first, because ВписатьКартинку later divides by the frame's width.
    if (frame.height <= 0 || frame.width <= 0) {
        form.Статус(QStringLiteral("Размеры рамки должны быть больше 0."));
        return std::nullopt;
    }
    // The reference parameter means the caller's own variable also ends up holding "Чертеж".
    if (suffix.isEmpty()) suffix = QStringLiteral("Чертеж");
    // The bookmark name is "КР" plus the section key plus the suffix. When no such bookmark
    // exists, the function returns without a status message.
    const int row = НомерЗакладки(QStringLiteral("КР") + КлючиРазделов.value(section) + suffix);
    if (row < 0) return std::nullopt;
    // Later copies are offset by 1000 each: copy 3 of row 42 reads field 2042, while copy 0 or 1
    // reads row 42 itself.
    const int id = copy > 1 ? (copy - 1) * 1000 + row : row;
    QString path = form.ЗначениеПоля(id);
    if (path.isEmpty()) return std::nullopt;
    // A bare name lies in the rasters folder, another relative path in the program folder.
    path = ФайловаяСистема().GetParentFolderName(path).isEmpty()
               ? ФайловаяСистема().BuildPath(ПапкаРастровПолная(), path)
               : путьОтПапкиПрограммы(path);
    // The check tells "no file" apart from other reasons, and the user sees the matching status
    // and dialog text.
    if (const outside::Чтение there = outside::проверить(path); !there.ok()) {
        // What stands there is named: a folder or a pipe is no missing file.
        const bool missing = there.нетФайла();
        form.Статус(missing ? QStringLiteral("Файл изображения не найден.")
                            : QStringLiteral("Файл изображения не прочитан."));
        dlg::message(QStringLiteral("Изображение не будет вставлено в документ, т.к. ") +
                         (missing ? QStringLiteral("файл не найден") : there.причина()) +
                         QStringLiteral(": ") + path,
                     dlg::Buttons::Ok, dlg::Icon::Exclamation);
        return std::nullopt;
    }
    return path;
}

// Builds the message from the path, the upper-cased file suffix ("plan.tif" gives "TIF"), and the
// number and text reported by the document.
QString badFormat(const QString& path, int number, const QString& description) {
    return QStringLiteral("Произошла ошибка вставки изображения в документ из файла: ") + path +
           QStringLiteral(". Возможно, такой формат изображения не поддерживается: ") +
           QFileInfo(path).suffix().toUpper() + QStringLiteral(". Ошибка: ") + QString::number(number) +
           u' ' + description;
}

} // namespace

// Compares height-to-width ratios to decide which pair of sides the picture touches. For example,
// a frame 100 wide and 50 high (ratio 0.5) with a 200×200 picture (ratio 1) keeps height 50 and
// gets width 50, with left moved by 25. Both f.width and PW must be non-zero.
РамкаКартинки ВписатьКартинку(const РамкаКартинки& f, double PW, double PH) {
    РамкаКартинки r;
    if (f.height / f.width < PH / PW) {
        r.height = f.height;
        r.width = f.height * PW / PH;
        r.left = f.left + (f.width - r.width) / 2;
        r.top = f.top;
    } else {
        r.width = f.width;
        r.height = f.width * PH / PW;
        r.left = f.left;
        r.top = f.top + (f.height - r.height) / 2;
    }
    return r;
}

void КартинкаВWriter(Form1& form, ДокументODF& oDoc, int section, int copy, QString& suffix,
                     const РамкаКартинки& frame, const ТекстODF* text) {
    // Stops quietly here if pictureFile has already told the user why nothing can be placed.
    const std::optional<QString> path = pictureFile(form, section, copy, suffix, frame);
    if (!path) return;
    int number = 0;
    QString why;
    const QString internal =
        oDoc.ЗарегистрироватьКартинку(ПутьВURL(*path), QStringLiteral("DBGif"), &number, &why);
    // An empty internal name means the document did not accept the file; number and why carry the
    // reason.
    if (internal.isEmpty()) {
        form.Статус(QStringLiteral("Неверный формат файла изображения."));
        dlg::message(badFormat(*path, number, why), dlg::Buttons::Ok, dlg::Icon::Exclamation);
        return;
    }
    ЗаписьФигуры& r = oDoc.ДобавитьФигуру("com.sun.star.drawing.GraphicObjectShape", text);
    r.задать("TextWrap", std::int64_t(1));
    r.задать("AnchorType", std::int64_t(2));
    r.задать("GraphicUrl", internal);
    r.задать("LayerID", std::int64_t(1));
    r.задать("LayerName", QStringLiteral("Heaven"));
    // Only the picture's proportions are used: the shape itself is sized in the frame's 1/100 mm
    // units.
    const QSize size = oDoc.РазмерКартинки(internal);
    if (size.width() <= 0 || size.height() <= 0) {
        form.Статус(QStringLiteral("Размеры изображения должны быть больше 0."));
        return;
    }
    const РамкаКартинки fit = ВписатьКартинку(frame, size.width(), size.height());
    r.задать("setSize", ПолучитьSizeOO(fit.width, fit.height));
    r.задать("SetPosition", ПолучитьPointOO(fit.left, fit.top));
}

void КартинкаВWord(Form1& form, ДокументODF& doc, int section, int copy, QString& suffix,
                   const РамкаКартинки& frame, bool& exact) {
    const std::optional<QString> path = pictureFile(form, section, copy, suffix, frame);
    if (!path) return;
    int number = 0;
    QString why;
    const QString internal =
        doc.ЗарегистрироватьКартинку(ПутьВURL(*path), QStringLiteral("Picture"), &number, &why);
    if (internal.isEmpty()) {
        form.Статус(QStringLiteral("Неверный формат файла изображения."));
        dlg::message(badFormat(*path, number, why), dlg::Buttons::Ok, dlg::Icon::None);
        return;
    }
    // The pixel size is read before the shape is added, because the non-exact branch needs it.
    const QSize pixels = doc.РазмерКартинки(internal);
    const ТекстODF cursor = doc.ТекстКурсора();
    ЗаписьФигуры& r = doc.ДобавитьФигуру("Word.Shapes.AddPicture", &cursor);
    r.задать("FileName", internal);
    r.задать("LinkToFile", std::int64_t(0));
    r.задать("SaveWithDocument", std::int64_t(-1));
    // The frame rectangle is used as it is, and the method returns before the pixel size is
    // checked, so even a picture of zero size is placed.
    if (exact) {
        // The frame was measured on the page: the picture is placed from the page's edges.
        r.задать("RelativeHorizontalPosition", std::int64_t(1));
        r.задать("RelativeVerticalPosition", std::int64_t(1));
        r.задать("Left", frame.left);
        r.задать("Top", frame.top);
        r.задать("Width", frame.width);
        r.задать("Height", frame.height);
        r.задать("ZOrder", std::int64_t(5)); // behind the text as well, like the fitted picture
        return;
    }
    // As inserted: its own size (96 pixels to the inch), behind the text.
    const double PW = pixels.width() * 0.75, PH = pixels.height() * 0.75;
    // Written before the check below, so the shape keeps its own size even when that check returns
    // early.
    r.задать("Width", PW);
    r.задать("Height", PH);
    r.задать("ZOrder", std::int64_t(5));
    if (PW <= 0 || PH <= 0) {
        form.Статус(QStringLiteral("Размеры изображения должны быть больше 0."));
        return;
    }
    // The frame is measured from the page's edges, while Left and Top are written after
    // subtracting the margins (converted from 1/100 mm). A 2000 left margin moves the picture
    // about 56.7 points left.
    const РамкаКартинки fit = ВписатьКартинку(frame, PW, PH);
    const double leftMargin = doc.ПолеСлева() * kPointsPerHundredthMm;
    const double topMargin = doc.ПолеСверху() * kPointsPerHundredthMm;
    r.задать("Width", fit.width);
    r.задать("Height", fit.height);
    r.задать("Left", fit.left - leftMargin);
    r.задать("Top", fit.top - topMargin);
}
