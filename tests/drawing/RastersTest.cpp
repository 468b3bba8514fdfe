// The raster record without a window: the registration and its refusals, the
// mapping between pixels and metres, clearing, and the records of another
// document file; the label fonts of the settings section.
#include "drawing/Rasters.h"
#include "definitions/Definitions.h"
#include "drawing/LabelFonts.h"
#include "mainwindow/DocumentFile.h"
#include "mainwindow/FormFixture.h"
#include "platform/Cp1251.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <grp.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds an unregistered record of a picture 400 px high and 600 px wide. The first value of each
// pair is point 1 and the second is point 2. Each point pairs a pixel position (v, h) with the
// metres typed for it (X, Y).
РастрРаздела taken(double v0, double h0, double X0, double Y0, double v1, double h1, double X1, double Y1) {
    РастрРаздела r;
    r.ВысотаРастра = 400;
    r.ШиринаРастра = 600;
    r.ПоложениеПоВертикали = {v0, v1};
    r.ПоложениеПоГоризонтали = {h0, h1};
    r.КоординатаX = {X0, X1};
    r.КоординатаY = {Y0, Y1};
    return r;
}

// Each reason a picture cannot be read is said as it is, in Russian.
TEST(Raster, FilesThatCannotBeReadSayWhy) {
    QTemporaryDir dir;
    // The owner keeps full rights and others get read and search. Once the forked child below runs
    // under another user id, it can still reach files in the folder, so the only refusal it meets
    // is the file's own.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther);
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ASSERT_TRUE(picture.save(dir.filePath("растр.png")));
    QImage image;
    // A readable picture: the call returns an empty result and fills the image, here 4 × 3.
    EXPECT_FALSE(ПрочитатьФайлРастра(dir.filePath("растр.png"), image));
    EXPECT_EQ(image.size(), QSize(4, 3));

    // Three unreadable kinds are made from the good file: the first half of its bytes, a text
    // under a .png name, and a folder with a .png name.
    QByteArray png = testsupport::readBytes(dir.filePath("растр.png"));
    testsupport::writeBytes(dir.filePath("обрезан.png"), png.left(png.size() / 2));
    testsupport::writeBytes(dir.filePath("текст.png"), "не картинка");
    QDir().mkpath(dir.filePath("папка.png"));
    // A pipe is not opened: its open would wait for a writer.
    const testsupport::NamedPipe pipe(dir.filePath("канал.png"));
    // Each case gives the expected error number and the opening words of the Russian description.
    // The folder and the pipe share both, and the pipe is told apart by its ending, checked after
    // the loop.
    const struct {
        const char* name;
        int number;
        const char* begins;
    } cases[] = {
        {"нет.png", 53, "Файл не найден: "},
        {"обрезан.png", 481, "Изображение в файле повреждено или слишком велико"},
        {"текст.png", 481, "Формат файла не поддерживается: "},
        {"папка.png", 75, "Файл не удалось открыть: "},
        {"канал.png", 75, "Файл не удалось открыть: "},
    };
    for (const auto& c : cases) {
        const auto error = ПрочитатьФайлРастра(dir.filePath(c.name), image);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->номер, c.number) << c.name;
        EXPECT_TRUE(error->описание.startsWith(QString::fromUtf8(c.begins))) << error->описание.toStdString();
        // Each description also carries the full path that was passed in.
        EXPECT_TRUE(error->описание.contains(dir.filePath(c.name)));
    }
    EXPECT_TRUE(ПрочитатьФайлРастра(pipe.path(), image)
                    ->описание.endsWith(QStringLiteral(" (это именованный канал, не обычный файл).")));

    // A file the user may not read: read by a user without that right (the
    // tests may run with every right).
    const QString closed = dir.filePath("закрыт.png");
    ASSERT_TRUE(QFile::copy(dir.filePath("растр.png"), closed));
    // Only the owner's write bit remains. A non-root owner cannot read the file, but root ignores
    // the bits, so the read happens in a child that first gives up root.
    QFile::setPermissions(closed, QFileDevice::WriteOwner);
    const pid_t pid = fork();
    if (pid == 0) {
        // Only as root does the child drop its supplementary groups, then its group, then its user
        // id. The user id goes last because afterwards the group could no longer be changed. Any
        // failure exits with 1, so the parent reports it instead of passing.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(1);
        QImage none;
        const auto error = ПрочитатьФайлРастра(closed, none);
        const bool said = error && error->описание.startsWith(QStringLiteral("Нет прав на чтение файла: "));
        // Exit code 0 means the expected reason. Another reason exits with its number modulo 256
        // (481 shows as 225), and a successful read exits with 1. _exit skips the atexit handlers
        // and static destructors of the copied test process.
        _exit(said ? 0 : error ? error->номер % 256 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit status, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "the reason a file the user may not read gives (0: no right to read)";
}

TEST(Raster, RegistrationDerivesTheEdgesFromPointOneAndPositiveScales) {
    РастрРаздела r = taken(100, 50, 1000.0, 500.0, 300, 550, 1040.0, 600.0);
    // Point 1 is (v 100, h 50) → (1000, 500) and point 2 is (v 300, h 550) → (1040, 600). So kX =
    // 40 / 200 = 0.2 and kY = 100 / 500 = 0.2. From point 1, lower X = 1000 − 100·0.2 = 980, upper
    // = 980 + 400·0.2 = 1060, left Y = 500 − 50·0.2 = 490, right = 490 + 600·0.2 = 610. Vertical
    // position 0 is therefore the lower edge.
    ASSERT_TRUE(ЗарегистрироватьРастр(r));
    EXPECT_TRUE(r.Зарегистрирован);
    EXPECT_DOUBLE_EQ(r.XНижнегоКрая, 980.0); // kX = 0.2
    EXPECT_DOUBLE_EQ(r.XВерхнегоКрая, 1060.0);
    EXPECT_DOUBLE_EQ(r.YЛевогоКрая, 490.0); // kY = 0.2
    EXPECT_DOUBLE_EQ(r.YПравогоКрая, 610.0);

    // Point 2 typed lower although clicked higher: the picture is not turned over.
    РастрРаздела turned = taken(100, 50, 1000.0, 500.0, 300, 550, 960.0, 600.0);
    // Here kX = |960 − 1000| / 200 = 0.2 again. Only the size of the scale counts, and the edges
    // are laid off from point 1, so they equal the first case.
    ASSERT_TRUE(ЗарегистрироватьРастр(turned));
    EXPECT_DOUBLE_EQ(turned.XНижнегоКрая, 980.0);
    EXPECT_DOUBLE_EQ(turned.XВерхнегоКрая, 1060.0);

    // Equal typed X gives no vertical scale: nothing is registered.
    РастрРаздела flat = taken(100, 50, 1000.0, 500.0, 300, 550, 1000.0, 600.0);
    // kX = 0 / 200 = 0, so the record stays unregistered and its edges are not written.
    EXPECT_FALSE(ЗарегистрироватьРастр(flat));
    EXPECT_FALSE(flat.Зарегистрирован);
    EXPECT_EQ(flat.XВерхнегоКрая, 0);
}

TEST(Raster, PointPairsAreRefusedInOrder) {
    const QString line = "Регистрация растра не выполнена, т.к. эти две точки находятся на одной прямой. "
                         "Выполните регистрацию растра заново.";
    const QString vertical =
        "Регистрация растра не выполнена, т.к. эти две точки находятся слишком близко друг к "
        "другу по вертикали (менее 5% от высоты растра). Выполните регистрацию растра заново.";
    const QString horizontal =
        "Регистрация растра не выполнена, т.к. эти две точки находятся слишком близко друг "
        "к другу по горизонтали (менее 5% от ширины растра). Выполните регистрацию растра "
        "заново.";
    const QString same =
        "Регистрация растра не выполнена, т.к. у этих двух точек совпадают координаты X или Y. "
        "Выполните регистрацию растра заново.";
    struct Case {
        double v1, h1, X1, Y1;
        QString refusal;
    };
    // Point 1 at v 100, h 100 on a raster 2000 × 2000 px.
    const Case cases[] = {
        {200, 300, 10, 10, ""},           {200, 100, 10, 10, line},       {100, 300, 10, 10, line},
        {200, 199.9, 10, 10, horizontal}, {199.9, 300, 10, 10, vertical}, {200, 200, 10, 10, ""},
        {200, 300, 0, 10, same},          {200, 300, 10, 0, same},        {100, 100, 0, 0, line}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v1 << " " << c.h1 << " " << c.X1 << " " << c.Y1);
        РастрРаздела r = taken(100, 100, 0, 0, c.v1, c.h1, c.X1, c.Y1);
        r.ВысотаРастра = r.ШиринаРастра = 2000;
        // No refusal maps to an empty string, which is what the passing cases expect.
        EXPECT_EQ(ПроверитьТочкиРегистрации(r).value_or(QString()), c.refusal);
    }
}

TEST(Raster, MappingGoesBothWaysAndNeverDividesByZero) {
    РастрРаздела r = taken(100, 50, 1000.0, 500.0, 300, 550, 1040.0, 600.0);
    ASSERT_TRUE(ЗарегистрироватьРастр(r));
    // The far corner (v 400, h 600) lands on the upper X edge and the right Y edge, and point 1's
    // metres map back to its pixels within rounding.
    const auto xy = РастрВКоординаты(r, 400, 600);
    ASSERT_TRUE(xy);
    EXPECT_DOUBLE_EQ(xy->first, 1060.0);
    EXPECT_DOUBLE_EQ(xy->second, 610.0);
    const auto vh = КоординатыВРастр(r, 1000.0, 500.0);
    ASSERT_TRUE(vh);
    EXPECT_NEAR(vh->first, 100, 1e-9);
    EXPECT_NEAR(vh->second, 50, 1e-9);

    // A record read from a file with no size, or with equal edges, maps nothing.
    РастрРаздела read = r;
    // Height 0 leaves no vertical scale, so neither direction maps.
    read.ВысотаРастра = 0;
    EXPECT_FALSE(КоординатыВРастр(read, 1000, 500));
    EXPECT_FALSE(РастрВКоординаты(read, 1, 1));
    read = r;
    // Equal Y edges make the horizontal span zero, which the inverse mapping would divide by; it
    // returns nothing instead.
    read.YПравогоКрая = read.YЛевогоКрая;
    EXPECT_FALSE(КоординатыВРастр(read, 1000, 500));
}

TEST(Raster, ClearingKeepsThePictureSize) {
    // This is a reference into the shared record store. ОчиститьРастр takes the two numbers the
    // other way round, so (2, 5) here and (5, 2) below name one record.
    РастрРаздела& r = РастрыРазделов(2, 5);
    r = taken(100, 50, 1000.0, 500.0, 300, 550, 1040.0, 600.0);
    ASSERT_TRUE(ЗарегистрироватьРастр(r));
    r.ИмяФайла = "план.png";
    ОчиститьРастр(5, 2);
    // Clearing empties the name, flag, points and edges but keeps the 400 × 600 size.
    EXPECT_TRUE(r.ИмяФайла.isEmpty());
    EXPECT_FALSE(r.Зарегистрирован);
    EXPECT_EQ(r.КоординатаX[1], 0);
    EXPECT_EQ(r.ПоложениеПоГоризонтали[0], 0);
    EXPECT_EQ(r.XВерхнегоКрая, 0);
    EXPECT_EQ(r.ВысотаРастра, 400);
    EXPECT_EQ(r.ШиринаРастра, 600);
    // Resets the shared store so later tests start without this record.
    РастрыРазделов.reset();
}

TEST(Raster, FrameOfARasterFitsThePictureWithItsMargins) {
    // A picture 1000 wide and 500 high in a box twice as wide as high: it fills the box.
    const РамкаЧертежа f = РамкаРастра(500, 1000, 2000, 1000, 1, 0, 0);
    EXPECT_DOUBLE_EQ(f.Левый, 500 - 550);
    EXPECT_DOUBLE_EQ(f.Правый, 500 + 550);
    EXPECT_DOUBLE_EQ(f.Верхний, 250 + 275);
    EXPECT_DOUBLE_EQ(f.Нижний, 250 - 275);
    EXPECT_DOUBLE_EQ(f.ЕдиницаЗнака, 50 * 1100 / 2000.0);
}

class SourceFile : public ::testing::Test {
  protected:
    // Source rasters are cleared before and after each test, and TearDown also deletes the Растры
    // folder so a later test never finds it.
    void SetUp() override {
        загрузитьОписанияОдинРаз();
        ОчиститьРастрыИсточника();
    }
    void TearDown() override {
        QDir(testsupport::home() + "/Растры").removeRecursively();
        ОчиститьРастрыИсточника();
    }
    static DocumentModel model(const QStringList& lines) {
        // Lines are joined with CRLF, end with one, and are encoded as CP1251 before parsing. A
        // failed parse prints its description and yields an empty model.
        const DocumentReadResult r = parseDocument(cp1251::encode(lines.join("\r\n") + "\r\n"));
        EXPECT_TRUE(r.ok()) << r.error.description.toStdString();
        return r.model.value_or(DocumentModel{});
    }
    // Builds one raster record: section key, copy, height 400, width 600, and the edges 980, 1060,
    // 490, 610. Then come X, Y, v and h of point 1, then of point 2, then the file name. Point 1's
    // v is written "100,5" so that a decimal comma is read.
    static QString raster(const QString& key, const QString& copy, const QString& name) {
        return "\"Растр\",\"" + key + "\",\"" + copy +
               "\",\"400\",\"600\",\"980\",\"1060\",\"490\",\"610\",\"1000\",\"500\",\"100,5\",\"50\","
               "\"1040\","
               "\"600\",\"300\",\"550\",\"" +
               name + "\"";
    }
};

TEST_F(SourceFile, SectionAndRasterRecordsOfAnotherDocument) {
    const int c = НомерРаздела("Чертеж"), p = НомерРаздела("План");
    QDir().mkpath(testsupport::home() + "/Растры");
    std::vector<int> lines;
    // The lines are a header, then a section record (three copies, flags 1, 0, 1). Then come
    // rasters for Чертеж copy 0, План copy 2 with a Windows path, an unknown section and План copy
    // 301, then a field record. The callback collects the line numbers it is given.
    РастрыИзДокумента(model({"\"Тирлант:МежевойПлан\"", "\"Раздел\",\"Чертеж\",\"3\",\"1\",\"0\",\"1\"",
                             raster("Чертеж", "0", "схема.png"), raster("План", "2", "C:\\Планы\\план.jpg"),
                             raster("Неведомый", "1", "x.png"), raster("План", "301", "y.png"),
                             "\"Чертеж\",\"1\",\"ЧУМасштаб\",\"500\""}),
                      [&](int line) { lines.push_back(line); });
    EXPECT_EQ(ЧислоЭкземпляровИсточника[size_t(c)], 3);
    EXPECT_TRUE(ЭкземплярДобавленИсточника(1, c));
    EXPECT_FALSE(ЭкземплярДобавленИсточника(2, c));
    EXPECT_TRUE(ЭкземплярДобавленИсточника(3, c));

    const РастрРаздела& r = РастрыИсточника(1, c); // copy 0 is copy 1
    EXPECT_TRUE(r.Зарегистрирован);
    // With the Растры folder present, a bare file name is placed inside it.
    EXPECT_EQ(r.ИмяФайла, testsupport::home() + "/Растры/схема.png");
    EXPECT_DOUBLE_EQ(r.ВысотаРастра, 400);
    EXPECT_DOUBLE_EQ(r.ПоложениеПоВертикали[0], 100.5); // position 11 is the vertical one
    EXPECT_DOUBLE_EQ(r.ПоложениеПоГоризонтали[1], 550);
    EXPECT_DOUBLE_EQ(r.КоординатаX[1], 1040);
    // Backslashes become forward slashes, and the absolute path is otherwise kept.
    EXPECT_EQ(РастрыИсточника(2, p).ИмяФайла, "C:/Планы/план.jpg");
    // Copy 1 of План had no raster record, so it stays unregistered.
    EXPECT_FALSE(РастрыИсточника(1, p).Зарегистрирован);
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4, 5, 7})); // the copy above 300 was refused by the reader

    // Without the folder, a bare name lies in the program folder.
    QDir(testsupport::home() + "/Растры").removeRecursively();
    // Cleared between reads so the earlier record cannot satisfy the next check.
    ОчиститьРастрыИсточника();
    РастрыИзДокумента(model({raster("Чертеж", "1", "схема.png")}));
    EXPECT_EQ(РастрыИсточника(1, c).ИмяФайла, testsupport::home() + "/схема.png");

    // A relative path with a folder lies in the program folder too, never in
    // the folder the program was started from.
    ОчиститьРастрыИсточника();
    РастрыИзДокумента(model({raster("Чертеж", "1", "Растры\\дом\\схема.png")}));
    EXPECT_EQ(РастрыИсточника(1, c).ИмяФайла, testsupport::home() + "/Растры/дом/схема.png");
}

class LabelFonts : public ::testing::Test {
  protected:
    void SetUp() override {
        загрузитьОписанияОдинРаз();
        // Each test gets a fresh form whose document построитьДокумент builds.
        form = std::make_unique<Form1>();
        построитьДокумент(*form, 6, {"Содержание"});
    }
    void set(const QString& key, const QString& value) {
        // Fails the test, naming the key, when the field cannot be set.
        ASSERT_TRUE(form->УстановитьЗначениеПоля(НомерЗакладки(key), value)) << key.toStdString();
    }
    std::unique_ptr<Form1> form;
};

TEST_F(LabelFonts, FieldsFillTheThreeRecords) {
    // The leftover name must be gone after the call, so each call resets all three records before
    // reading the fields.
    ШрифтПодписей[1].name = "старое";
    ПараметрыСимволов(*form);
    for (const ШрифтПодписи& f : ШрифтПодписей) {
        EXPECT_TRUE(f.name.isEmpty());
        EXPECT_EQ(f.size, 0);
        EXPECT_FALSE(f.bold || f.italic || f.underline);
        EXPECT_EQ(f.colour, -1);
    }
    set("МПШрифтТочек", "Arial");
    set("МПРазмерТочек", "12");
    set("МПРазмерУч", ",5");
    set("МПРазмерДл", "10,5");
    set("МПЖирныйУч", "1");
    set("МПКурсивДл", "1");
    set("МППодчТочек", "1");
    set("МПЦветТочек", "255");
    set("МПЦветУч", "красный");
    ПараметрыСимволов(*form);
    EXPECT_EQ(ШрифтПодписей[0].name, "Arial");
    EXPECT_FLOAT_EQ(ШрифтПодписей[0].size, 12);
    EXPECT_FLOAT_EQ(ШрифтПодписей[1].size, 0.5);
    EXPECT_FLOAT_EQ(ШрифтПодписей[2].size, 10.5);
    EXPECT_TRUE(ШрифтПодписей[1].bold);
    EXPECT_FALSE(ШрифтПодписей[0].bold);
    EXPECT_TRUE(ШрифтПодписей[2].italic);
    EXPECT_TRUE(ШрифтПодписей[0].underline);
    EXPECT_EQ(ШрифтПодписей[0].colour, 255);
    EXPECT_EQ(ШрифтПодписей[1].colour, 0); // no number: the cleared value
    // Record 2 had no colour field, so it keeps −1, distinct from the 0 given to a colour that is
    // not a number.
    EXPECT_EQ(ШрифтПодписей[2].colour, -1);
}

} // namespace
