// The section picture put into Writer and Word print documents: the field it
// comes from, the fitting into the frame, the Word margins, and the refusals.
#include "print/SectionPicture.h"
#include "mainwindow/GridFixture.h"
#include "platform/ProgramFolder.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

// Covers how a section's picture is put into print documents. ВписатьКартинку fits a picture into
// a frame, and КартинкаВWriter and КартинкаВWord add a shape to a ДокументODF from the file named
// in a copy's field; the refusals add nothing and report through the status line and message
// boxes, and an element-count limit is checked when an ODF template is opened. The fixture writes
// a wide 200×100 picture into the program's Растры folder and a tall 100×200 one elsewhere, so the
// fitted sizes tell which file was read. num and get read a shape's recorded properties, returning
// distinct sentinels or a default when a property is missing or has another type.
double num(const ЗаписьФигуры& r, const char* name) {
    const ЗначениеСвойства* v = r.найти(name);
    if (!v) return -12345;
    if (const auto* i = std::get_if<std::int64_t>(v)) return double(*i);
    if (const auto* d = std::get_if<double>(v)) return *d;
    return -999;
}
// Returns the property as T only when it holds exactly that alternative, and a default T
// otherwise, so a mismatched type fails the comparison instead of std::get throwing.
template <class T> T get(const ЗаписьФигуры& r, const char* name) {
    const ЗначениеСвойства* v = r.найти(name);
    return v && std::holds_alternative<T>(*v) ? std::get<T>(*v) : T{};
}

TEST(PictureFitting, TouchesTwoSidesAndIsCentred) {
    struct Case {
        double PW, PH;
        РамкаКартинки fit;
    };
    // The frame is {10, 20, 100, 100} as left, top, width, height. A 200×100 picture scales by 0.5
    // to 100×50 and is centred vertically at top 20 + (100 − 50) / 2 = 45. A 100×200 one becomes
    // 50×100 with left 10 + 25 = 35, and a 300×300 one fills the frame exactly.
    for (const Case& k : {Case{200, 100, {10, 45, 100, 50}}, Case{100, 200, {35, 20, 50, 100}},
                          Case{300, 300, {10, 20, 100, 100}}}) {
        const РамкаКартинки r = ВписатьКартинку({10, 20, 100, 100}, k.PW, k.PH);
        EXPECT_DOUBLE_EQ(r.left, k.fit.left);
        EXPECT_DOUBLE_EQ(r.top, k.fit.top);
        EXPECT_DOUBLE_EQ(r.width, k.fit.width);
        EXPECT_DOUBLE_EQ(r.height, k.fit.height);
    }
}

class SectionPicture : public GridFixture {
  protected:
    void SetUp() override {
        GridFixture::SetUp();
        showSection("Чертеж");
        // Three more copies of the drawing, so that at least three exist for the copy-3 field
        // below.
        for (int i = 0; i < 3; ++i)
            form->ДобавитьРаздел(QString(), false);
        section = НомерРаздела("Чертеж");
        // НомерЗакладки gives the row of the drawing's picture field; the tests check that it is
        // not negative.
        row = НомерЗакладки("КРЧертежЧертеж");
        // Pictures given by a bare name are looked up here; the two pictures differ in shape, so
        // the fitted sizes below show which file was used.
        rasters = QDir(ПапкаПрограммы()).filePath("Растры");
        QDir().mkpath(rasters);
        QImage wide(200, 100, QImage::Format_RGB32);
        wide.fill(Qt::green);
        ASSERT_TRUE(wide.save(rasters + "/чертеж.png"));
        other = testsupport::freshDir("другая") + "/план.png";
        QImage tall(100, 200, QImage::Format_RGB32);
        tall.fill(Qt::red);
        ASSERT_TRUE(tall.save(other));
        dlg::script::clear();
    }
    // Field numbers add 1000 for each copy after the first, so copy 3's field is 2000 + row.
    void setField(int copy, const QString& value) {
        ASSERT_TRUE(form->УстановитьЗначениеПоля((copy - 1) * 1000 + row, value));
    }
    int section = 0, row = 0;
    QString rasters, other;
};

TEST_F(SectionPicture, WriterFitsThePictureOfTheCopyIntoTheFrame) {
    ASSERT_GE(row, 0);
    ASSERT_GE(ЧислоЭкземпляров[size_t(section)], 3);
    setField(1, "чертеж.png"); // a bare name lives in the "Растры" folder
    // Copy 3 names the tall picture by its full path outside Растры.
    setField(3, other);
    ДокументODF doc;
    const ТекстODF cell = doc.НовыйТекст();
    QString suffix;
    // The first call has no text anchor (nullptr) and fills suffix with the section's name; the
    // second call is anchored in cell.
    КартинкаВWriter(*form, doc, section, 1, suffix, {1000, 2000, 10000, 10000}, nullptr);
    EXPECT_EQ(suffix, "Чертеж");
    КартинкаВWriter(*form, doc, section, 3, suffix, {1000, 2000, 10000, 10000}, &cell);
    ASSERT_EQ(doc.фигуры().size(), 2u);
    EXPECT_TRUE(dlg::script::asked().empty());
    const ЗаписьФигуры& a = doc.фигуры()[0];
    QStringList names;
    for (const Свойство& p : a.свойства)
        names << p.имя;
    // The order in which the shape's properties are set.
    EXPECT_EQ(names, QStringList({"TextWrap", "AnchorType", "GraphicUrl", "LayerID", "LayerName", "setSize",
                                  "SetPosition"}));
    EXPECT_EQ(a.текст, -1);
    // The wide picture in a 10000-square frame at (1000, 2000) scales to 10000×5000 and is centred
    // vertically at 2000 + (10000 − 5000) / 2 = 4500; the tall one becomes 5000×10000 at left 1000
    // + 2500 = 3500.
    EXPECT_EQ(get<SizeOO>(a, "setSize"), (SizeOO{10000, 5000}));
    EXPECT_EQ(get<PointOO>(a, "SetPosition"), (PointOO{1000, 4500}));
    const ЗаписьФигуры& b = doc.фигуры()[1];
    EXPECT_EQ(b.текст, cell.номер);
    EXPECT_EQ(get<SizeOO>(b, "setSize"), (SizeOO{5000, 10000}));
    EXPECT_EQ(get<PointOO>(b, "SetPosition"), (PointOO{3500, 2000}));
    // Each picture gets its own URL in the document, and the second one's stored image keeps its
    // 100×200 size.
    EXPECT_NE(get<QString>(a, "GraphicUrl"), get<QString>(b, "GraphicUrl"));
    EXPECT_EQ(doc.РазмерКартинки(get<QString>(b, "GraphicUrl")), QSize(100, 200));
}

TEST_F(SectionPicture, RelativePathFromTheProgramFolder) {
    setField(1, "Растры/чертеж.png"); // the current folder holds an empty "Растры" (tests/main.cpp)
    ДокументODF doc;
    QString suffix;
    КартинкаВWriter(*form, doc, section, 1, suffix, {1000, 2000, 10000, 10000}, nullptr);
    EXPECT_TRUE(dlg::script::asked().empty());
    ASSERT_EQ(doc.фигуры().size(), 1u);
    // The wide size shows that the path was resolved against the program folder, not the current
    // one.
    EXPECT_EQ(get<SizeOO>(doc.фигуры()[0], "setSize"), (SizeOO{10000, 5000}));
}

TEST_F(SectionPicture, WordExactOrFittedBehindTheTextWithinTheMargins) {
    setField(1, "чертеж.png");
    // A page whose left margin is 85 pt and top margin 1 inch.
    office::ПакетODF package = office::ПакетODF::НовыйТекстовый();
    // The replaced attribute texts must match the blank package's styles.xml exactly; if they do
    // not, QByteArray::replace changes nothing and the margins stay at 2cm.
    QByteArray styles = package.часть("styles.xml");
    styles.replace("fo:margin-top=\"2cm\"", "fo:margin-top=\"1in\"");
    styles.replace("fo:margin-left=\"2cm\"", "fo:margin-left=\"85pt\"");
    package.задатьЧасть("styles.xml", styles);
    const QString path = testsupport::freshDir("word") + "/шаблон.odt";
    ASSERT_TRUE(package.Записать(path));
    const auto doc = ДокументODF::Открыть(path);
    ASSERT_TRUE(doc);

    QString suffix = "Чертеж";
    bool exact = true;
    // exact true keeps the frame as given; exact false fits the picture within it.
    КартинкаВWord(*form, *doc, section, 1, suffix, {100, 200, 300, 300}, exact);
    exact = false;
    КартинкаВWord(*form, *doc, section, 1, suffix, {100, 200, 300, 300}, exact);
    ASSERT_EQ(doc->фигуры().size(), 2u);
    const ЗаписьФигуры& covering = doc->фигуры()[0];
    EXPECT_EQ(num(covering, "Left"), 100);
    EXPECT_EQ(num(covering, "Top"), 200);
    EXPECT_EQ(num(covering, "Width"), 300);
    EXPECT_EQ(num(covering, "Height"), 300);
    // Fitting 200×100 into 300×300 gives 300×150, with top 200 + 75 = 275. The position is then
    // measured from the margins: left 100 − 85 = 15, and top 275 − 72 = 203, where one inch is 72
    // pt.
    const ЗаписьФигуры& fitted = doc->фигуры()[1];
    EXPECT_EQ(num(fitted, "ZOrder"), 5);
    EXPECT_NEAR(num(fitted, "Width"), 300, 1e-9);
    EXPECT_NEAR(num(fitted, "Height"), 150, 1e-9);
    EXPECT_NEAR(num(fitted, "Left"), 15, 1e-9);
    EXPECT_NEAR(num(fitted, "Top"), 275 - 72, 1e-9);
    // In the document: picture frames at the cursor's paragraph, in points, behind the text;
    // the covering one from the page's edges, the fitted one from the margins.
    const QByteArray content = doc->Сериализовать().content;
    EXPECT_TRUE(content.contains("svg:x=\"100.00pt\"")) << content.constData();
    EXPECT_TRUE(content.contains("svg:x=\"15.00pt\""));
    EXPECT_EQ(content.count("style:run-through=\"background\""), 2);
    EXPECT_EQ(content.count("style:horizontal-rel=\"page\""), 1);
    EXPECT_EQ(content.count("style:horizontal-rel=\"page-content\""), 1);
}

TEST_F(SectionPicture, BadInputInsertsNothing) {
    // A file with a picture extension but text bytes, for the format-error case.
    testsupport::writeBytes(rasters + "/испорчен.png", "not a picture");
    struct Case {
        const char* field;
        const char* suffix;
        РамкаКартинки frame;
        const char* status;  // "-": untouched
        const char* message; // "": none
    };
    const QString missing = rasters + "/нет.png";
    const QString broken = rasters + "/испорчен.png";
    const std::string missingText =
        "Изображение не будет вставлено в документ, т.к. файл не найден: " + missing.toStdString();
    // What stands where the picture was expected is named.
    QDir().mkpath(rasters + "/папка.png");
    // The named pipe, the link to a special file and the link to itself each stand where a picture
    // is expected; each is refused with a reason naming what it is.
    const testsupport::NamedPipe pipe(rasters + "/канал.png");
    const QString special = testsupport::makeSpecialFile(rasters + "/особый");
    QFile::link(rasters + "/особый", rasters + "/устройство.png");
    QFile::link(rasters + "/петля.png", rasters + "/петля.png");
    // Builds the expected message from a fixed head, the reason and the full path.
    const auto notRead = [&](const char* name, const char* why) {
        return "Изображение не будет вставлено в документ, т.к. " + std::string(why) + ": " +
               (rasters + "/" + name).toStdString();
    };
    const std::string folderText = notRead("папка.png", "на месте файла папка");
    const std::string pipeText = notRead("канал.png", "это именованный канал, не обычный файл");
    const std::string deviceText =
        notRead("устройство.png", ("это " + special + ", не обычный файл").toUtf8().constData());
    const std::string loopText = notRead("петля.png", "путь замкнут ссылками сам на себя");
    // A zero width or a negative height is refused with a status and no box, even though the
    // picture exists. Suffix "Нет" and an empty field insert nothing and leave the status at "-".
    // A missing file, a folder, a pipe, a device link and a self-loop each set a status and show
    // one exclamation box, and the broken PNG reports a format error.
    const Case cases[] = {
        {"чертеж.png", "", {0, 0, 0, 100}, "Размеры рамки должны быть больше 0.", ""},
        {"чертеж.png", "", {0, 0, 100, -1}, "Размеры рамки должны быть больше 0.", ""},
        {"чертеж.png", "Нет", {0, 0, 100, 100}, "-", ""},
        {"", "", {0, 0, 100, 100}, "-", ""},
        {"нет.png", "", {0, 0, 100, 100}, "Файл изображения не найден.", missingText.c_str()},
        {"папка.png", "", {0, 0, 100, 100}, "Файл изображения не прочитан.", folderText.c_str()},
        {"канал.png", "", {0, 0, 100, 100}, "Файл изображения не прочитан.", pipeText.c_str()},
        {"устройство.png", "", {0, 0, 100, 100}, "Файл изображения не прочитан.", deviceText.c_str()},
        {"петля.png", "", {0, 0, 100, 100}, "Файл изображения не прочитан.", loopText.c_str()},
        {"испорчен.png",
         "",
         {0, 0, 100, 100},
         "Неверный формат файла изображения.",
         "Произошла ошибка вставки изображения в документ из файла: "},
    };
    // Every case runs for both Word and Writer; the field, status and script are reset each time
    // so the cases do not affect each other.
    for (bool word : {false, true})
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << word << " " << k.field << " " << k.status);
            setField(1, k.field);
            form->Статус("-");
            dlg::script::clear();
            ДокументODF doc;
            QString suffix = k.suffix;
            bool exact = false;
            if (word)
                КартинкаВWord(*form, doc, section, 1, suffix, k.frame, exact);
            else
                КартинкаВWriter(*form, doc, section, 1, suffix, k.frame, nullptr);
            EXPECT_TRUE(doc.фигуры().empty());
            EXPECT_EQ(status(), k.status);
            const auto& asked = dlg::script::asked();
            ASSERT_EQ(asked.size(), *k.message ? 1u : 0u);
            if (!*k.message) continue;
            // Only the head of the message is compared; the broken file's message goes on with
            // details that are checked below.
            EXPECT_TRUE(asked[0].text.startsWith(k.message)) << asked[0].text.toStdString();
            if (QString(k.field) == "испорчен.png") {
                EXPECT_TRUE(asked[0].text.contains(
                    "испорчен.png. Возможно, такой формат изображения не поддерживается: PNG. Ошибка: "));
                // The format-error box has no icon for Word and an exclamation for Writer.
                EXPECT_EQ(asked[0].icon, word ? dlg::Icon::None : dlg::Icon::Exclamation);
            } else {
                EXPECT_EQ(asked[0].icon, dlg::Icon::Exclamation);
            }
        }
}

} // namespace

// A template whose content is tens of megabytes of empty elements would make
// a tree of gigabytes when the document is written: it is refused when it is
// opened, naming the part.
TEST(OdfTemplate, ContentOfManyEmptyElementsIsRefusedWhenOpened) {
    // Nine million 'x' bytes each become "<a/>", giving 9,000,000 elements plus the root: the
    // 9000001 in the message.
    office::ПакетODF package = office::ПакетODF::НовыйТекстовый();
    package.задатьЧасть("content.xml", "<r>" + QByteArray(9'000'000, 'x').replace("x", "<a/>") + "</r>");
    const QString path = testsupport::freshDir("odf-elements") + "/шаблон.odt";
    ASSERT_TRUE(package.Записать(path));
    QString error;
    // Открыть returns false and fills error, naming the file and the part.
    EXPECT_FALSE(ДокументODF::Открыть(path, &error));
    EXPECT_TRUE(error.startsWith("Документ ODF в файле " + path +
                                 " не прочитан: часть \"content.xml\" из 9000001 элементов XML"))
        << error.toStdString();
}

// Content and styles are weighed by the trees of their text, not by what they
// take on disk: parts of empty elements packed into a few kilobytes are
// refused by the count, naming the part, and the two trees count together.
TEST(OdfTemplate, PartsAreWeighedByTheirTreesNotByTheirSizeOnDisk) {
    // With the root, many has 9,000,001 elements and half has 4,500,001.
    const QByteArray many = "<r>" + QByteArray("<a/>").repeated(9'000'000) + "</r>"; // a tree of 583 MB
    const QByteArray half = "<r>" + QByteArray("<a/>").repeated(4'500'000) + "</r>";
    // The limit is shared. In "both", each half stays within 512 MB on its own, but content's 292
    // MB plus styles' 292 MB would exceed it, so the refusal names styles.xml with 292 MB already
    // read. In "styles" the blank document's content was read first, hence the 2 KB.
    const QString bound = "а части документа вместе могут занимать не больше 512 МБ";
    const struct {
        const char* name;
        QByteArray content, styles; // empty: the blank document's own
        QString reason;
    } cases[] = {
        {"content",
         many,
         {},
         "часть \"content.xml\" из 9000001 элементов XML заняла бы в памяти 584 МБ, " + bound},
        // After the blank document's content.
        {"styles",
         {},
         many,
         "часть \"styles.xml\" из 9000001 элементов XML заняла бы в памяти 584 МБ, " + bound +
             " (прочитанные уже занимают 2 КБ)"},
        {"both", half, half,
         "часть \"styles.xml\" из 4500001 элементов XML заняла бы в памяти 292 МБ, " + bound +
             " (прочитанные уже занимают 292 МБ)"},
    };
    const QString dir = testsupport::freshDir("odf-packed");
    for (const auto& c : cases) {
        office::ПакетODF package = office::ПакетODF::НовыйТекстовый();
        if (!c.content.isEmpty()) package.задатьЧасть("content.xml", c.content);
        if (!c.styles.isEmpty()) package.задатьЧасть("styles.xml", c.styles);
        const QString path = dir + "/" + c.name + ".odt";
        ASSERT_TRUE(package.Записать(path));
        // The repeated elements compress well, so each package stays below 256 KB on disk although
        // its text is tens of megabytes; the refusal has to come from the tree count, not the file
        // size.
        EXPECT_LT(QFileInfo(path).size(), 256 * 1024) << c.name; // tens of megabytes packed
        QString error;
        EXPECT_FALSE(ДокументODF::Открыть(path, &error)) << c.name;
        EXPECT_EQ(error, "Документ ODF в файле " + path + " не прочитан: " + c.reason + ".") << c.name;
    }
}
