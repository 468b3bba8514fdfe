/*
 * Works on a section copy's raster record without any window. It reads picture files under a
 * memory cap after checking the path, and empties a record while keeping its size. It also checks
 * and registers the two clicked points and maps between pixels and metres. Registration writes the
 * four edges. МасштабыРастра derives the scales back from those edges and the picture size, so the
 * mapping also works for records read from files, which have edges but no scales. The raster frame
 * is fitted with the drawing lists set aside, and another document's section and raster records
 * are imported into the source tables.
 */
#include "drawing/Rasters.h"

#include "definitions/Definitions.h"
#include "mainwindow/DocumentFile.h"
#include "platform/OutsideFile.h"

#include <QImageReader>
#include <cerrno>
#include <cmath>

namespace {

// What the image readers may take in memory for one picture (scans up to 1 GiB).
constexpr int kПамятьРастраМиБ = 1024;

// Rejects NaN, infinities (for example, from dividing by a zero difference), zero and negative
// scales.
bool usable(double scale) {
    return std::isfinite(scale) && scale > 0;
}

} // namespace

std::optional<ОшибкаРастра> ПрочитатьФайлРастра(const QString& stored, QImage& image) {
    // The limit is a process-wide QImageReader setting in MiB, set again before every read.
    QImageReader::setAllocationLimit(kПамятьРастраМиБ);
    const QString path = ПутьФайлаРастра(stored.trimmed());
    // The image is emptied first, so every failure leaves it empty.
    image = QImage();
    // Told before the reader opens the file: a named pipe would hold the open for good.
    if (const outside::Чтение check = outside::проверить(path); !check.ok()) {
        if (check.нетФайла()) return ОшибкаРастра{53, QStringLiteral("Файл не найден: ") + path + u'.'};
        if (check.номерОшибки == EACCES || check.номерОшибки == EPERM)
            return ОшибкаРастра{70, QStringLiteral("Нет прав на чтение файла: ") + path + u'.'};
        return ОшибкаРастра{75, QStringLiteral("Файл не удалось открыть: ") + path + QStringLiteral(" (") +
                                    check.причина() + QStringLiteral(").")};
    }
    QImageReader reader(path);
    if (reader.read(&image)) return std::nullopt;
    // A failed read may leave partial data, so the image is emptied again.
    image = QImage();
    // Both read failures give 481. Only an unsupported format gets its own message; anything else
    // is reported as damaged or over the memory cap.
    if (reader.error() == QImageReader::UnsupportedFormatError)
        return ОшибкаРастра{481, QStringLiteral("Формат файла не поддерживается: ") + path + u'.'};
    return ОшибкаРастра{481, QStringLiteral("Изображение в файле повреждено или слишком велико (больше ") +
                                 outside::размер(kПамятьРастраМиБ * outside::МиБ) +
                                 QStringLiteral(" в памяти): ") + path + u'.'};
}

void ОчиститьРастр(int section, int copy) {
    // The table is indexed (copy, section), the reverse of this function's parameters.
    РастрРаздела& r = РастрыРазделов(copy, section);
    const double height = r.ВысотаРастра, width = r.ШиринаРастра;
    r = РастрРаздела{};
    r.ВысотаРастра = height;
    r.ШиринаРастра = width;
}

std::optional<QString> ПроверитьТочкиРегистрации(const РастрРаздела& r) {
    // These are the differences between the two points' positions on the picture, in pixels.
    const double dv = r.ПоложениеПоВертикали[1] - r.ПоложениеПоВертикали[0];
    const double dh = r.ПоложениеПоГоризонтали[1] - r.ПоложениеПоГоризонтали[0];
    if (dv == 0 || dh == 0)
        return QStringLiteral(
            "Регистрация растра не выполнена, т.к. эти две точки находятся на одной прямой. "
            "Выполните регистрацию растра заново.");
    // The 5% rule: for a picture 2000 pixels high, the points must lie at least 100 pixels apart
    // vertically, so 99 is refused.
    if (std::abs(dv) < 0.05 * r.ВысотаРастра)
        return QStringLiteral(
            "Регистрация растра не выполнена, т.к. эти две точки находятся слишком близко друг "
            "к другу по вертикали (менее 5% от высоты растра). Выполните регистрацию растра "
            "заново.");
    if (std::abs(dh) < 0.05 * r.ШиринаРастра)
        return QStringLiteral(
            "Регистрация растра не выполнена, т.к. эти две точки находятся слишком близко друг "
            "к другу по горизонтали (менее 5% от ширины растра). Выполните регистрацию растра "
            "заново.");
    if (r.КоординатаX[0] == r.КоординатаX[1] || r.КоординатаY[0] == r.КоординатаY[1])
        return QStringLiteral(
            "Регистрация растра не выполнена, т.к. у этих двух точек совпадают координаты X "
            "или Y. Выполните регистрацию растра заново.");
    return std::nullopt;
}

bool ЗарегистрироватьРастр(РастрРаздела& r) {
    // Worked example: typed X runs from 1000 to 1100 while the vertical position runs from 100 to
    // 600. Then kX = |100/500| = 0.2 metres per pixel. The absolute value keeps the scale positive
    // whichever way the points were taken.
    const double kX = std::abs((r.КоординатаX[1] - r.КоординатаX[0]) /
                               (r.ПоложениеПоВертикали[1] - r.ПоложениеПоВертикали[0]));
    const double kY = std::abs((r.КоординатаY[1] - r.КоординатаY[0]) /
                               (r.ПоложениеПоГоризонтали[1] - r.ПоложениеПоГоризонтали[0]));
    // Returns before any field is written, so a failed registration leaves the record unchanged.
    if (!usable(kX) || !usable(kY)) return false;
    // Continuing the example: XНижнегоКрая = 1000 − 0.2·100 = 980. With a height of 2000,
    // XВерхнегоКрая = 0.2·2000 + 980 = 1380.
    r.XНижнегоКрая = r.КоординатаX[0] - kX * r.ПоложениеПоВертикали[0];
    r.YЛевогоКрая = r.КоординатаY[0] - kY * r.ПоложениеПоГоризонтали[0];
    r.XВерхнегоКрая = kX * r.ВысотаРастра + r.XНижнегоКрая;
    r.YПравогоКрая = kY * r.ШиринаРастра + r.YЛевогоКрая;
    r.Зарегистрирован = true;
    return true;
}

std::optional<std::pair<double, double>> МасштабыРастра(const РастрРаздела& r) {
    // A zero height or width, or equal edges, gives NaN, an infinity or zero here, and usable
    // refuses it.
    const double kX = (r.XВерхнегоКрая - r.XНижнегоКрая) / r.ВысотаРастра;
    const double kY = (r.YПравогоКрая - r.YЛевогоКрая) / r.ШиринаРастра;
    if (!usable(kX) || !usable(kY)) return std::nullopt;
    return std::pair{kX, kY};
}

std::optional<std::pair<double, double>> РастрВКоординаты(const РастрРаздела& r, double v, double h) {
    const auto k = МасштабыРастра(r);
    if (!k) return std::nullopt;
    return std::pair{r.XНижнегоКрая + k->first * v, r.YЛевогоКрая + k->second * h};
}

std::optional<std::pair<double, double>> КоординатыВРастр(const РастрРаздела& r, double X, double Y) {
    const auto k = МасштабыРастра(r);
    if (!k) return std::nullopt;
    // This is the inverse of РастрВКоординаты. In the example, X = 1100 gives (1100 − 980) / 0.2 =
    // 600.
    return std::pair{(X - r.XНижнегоКрая) / k->first, (Y - r.YЛевогоКрая) / k->second};
}

РамкаЧертежа РамкаРастра(double h0, double w0, double widthTwips, double heightTwips, float zoom, int h,
                         int v) {
    // The picture is fitted alone: the drawing's lists stay out of the measure.
    struct Отложить {
        СписокТочек points;
        СписокЛиний lines;
        Отложить() {
            points.swap(ТочкиЧертежа);
            lines.swap(ЛинииЧертежа);
        }
        ~Отложить() {
            points.swap(ТочкиЧертежа);
            lines.swap(ЛинииЧертежа);
        }
    } aside;
    // A zero height or width becomes 1, so the picture always has an extent to fit.
    const ГраницыРастра picture{0, h0 == 0 ? 1 : h0, 0, w0 == 0 ? 1 : w0};
    return *РассчитатьРамку(&picture, widthTwips, heightTwips, zoom, h, v);
}

void ОчиститьРастрыИсточника() {
    РастрыИсточника.reset();
}

void РастрыИзДокумента(const DocumentModel& model, const std::function<void(int line)>& progress) {
    for (const DocumentRecord& r : model.records) {
        // progress is called for every record, including the ones skipped below.
        if (progress) progress(r.line);
        if (r.kind != DocumentRecordKind::Section && r.kind != DocumentRecordKind::Raster) continue;
        // The section number is read from field 1. Numbers outside 0 to ЧислоРазделовМакс − 1 are
        // skipped.
        const int s = НомерРаздела(r.fields.value(1));
        if (s < 0 || s >= ЧислоРазделовМакс) continue;
        if (r.kind == DocumentRecordKind::Section) {
            ЧислоЭкземпляровИсточника[size_t(s)] = r.count;
            // Copies are numbered from 1, and copy i is marked added when added()[i − 1] is 1.
            for (int i = 1; i <= r.count; ++i)
                ЭкземплярДобавленИсточника(i, s) = r.added()[size_t(i - 1)] == 1;
        } else {
            РастрРаздела x = r.raster();
            // The stored file name is resolved as the record is imported.
            x.ИмяФайла = ПутьФайлаРастра(x.ИмяФайла);
            РастрыИсточника(r.copy, s) = x;
        }
    }
}
