// The drawing scale: rounding, the frames of templates the test builds as ODF
// files, template location, and the calculate command on a scale field with a
// converter played by the test in place of LibreOffice.
#include "drawing/DrawingScale.h"
#include "geometry/DrawingRecords.h"
#include "mainwindow/GridFixture.h"
#include "platform/office/TemplateFrames.h"
#include "testsupport.h"

#include <QDir>
#include <zip.h>

namespace {

// The text of the frame's first paragraph, and its size as ODF length strings, written as
// svg:width and svg:height.
struct Frame {
    QString text;
    QString width, height;
};

// An ODF file whose content.xml holds the given text frames.
void writeOdf(const QString& path, const std::vector<Frame>& frames, const char* shape = "frame") {
    // A paragraph outside any frame comes first, so the reader has to skip text that does not
    // belong to a frame.
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>"
        "<text:p>Шапка</text:p>";
    // Every frame also gets a second paragraph after its own text.
    for (const Frame& f : frames) {
        const QByteArray size =
            "svg:width=\"" + f.width.toUtf8() + "\" svg:height=\"" + f.height.toUtf8() + "\"";
        const QByteArray text = "<text:p>" + f.text.toUtf8() + "</text:p><text:p>вторая строка</text:p>";
        // Only "frame" gives a draw:frame with a text box inside a paragraph. Any other value
        // gives a draw:custom-shape that holds the paragraphs directly.
        if (QByteArray(shape) == "frame")
            xml += "<text:p><draw:frame " + size + "><draw:text-box>" + text +
                   "</draw:text-box></draw:frame></text:p>";
        else
            xml += "<draw:custom-shape " + size + ">" + text + "</draw:custom-shape>";
    }
    xml += "</office:text></office:body></office:document-content>";
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // An ASSERT inside this void helper only returns from writeOdf; the calling test goes on
    // running.
    ASSERT_TRUE(z);
    // A whole package (mimetype first and stored, manifest), as an office program
    // needs it to open the file.
    const QByteArray mime = path.endsWith(".ott") ? "application/vnd.oasis.opendocument.text-template"
                                                  : "application/vnd.oasis.opendocument.text";
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"" +
        mime +
        "\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    // The buffer is read only when zip_close runs, so libzip gets a malloc'd copy. The last
    // argument, 1, makes libzip free that copy itself.
    const auto add = [&](const char* name, const QByteArray& data) {
        auto* copy = static_cast<char*>(malloc(size_t(data.size())));
        memcpy(copy, data.constData(), size_t(data.size()));
        zip_source_t* s = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
        const zip_int64_t i = zip_file_add(z, name, s, ZIP_FL_ENC_UTF_8);
        // The mimetype entry is stored without compression, and it is added before any other
        // entry.
        if (QByteArray(name) == "mimetype") zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
        return i;
    };
    ASSERT_GE(add("mimetype", mime), 0);
    ASSERT_GE(add("META-INF/manifest.xml", manifest), 0);
    ASSERT_GE(add("content.xml", xml), 0);
    ASSERT_EQ(zip_close(z), 0);
}

TEST(DrawingScaleRules, RoundingToTwoSignificantDigits) {
    // The cases show rounding up to two significant digits, never down: 513.5 gives 520, 1201
    // gives 1300, 47.2 gives 48. A value below 1, such as 0.3, gives 1.
    const std::pair<double, double> cases[] = {{513.5, 520}, {1200, 1200}, {1201, 1300}, {99.2, 100},
                                               {47.2, 48},   {0.3, 1},     {100, 100},   {2300, 2300}};
    for (const auto& [n, rounded] : cases)
        EXPECT_EQ(ОкруглитьМасштаб(n), rounded) << n;
}

TEST(DrawingScaleRules, OdfLengthsAndUnits) {
    // Lengths come out in 1/100 mm: 17 cm is 17000, 1 in is 2540, and 72 pt is also one inch.
    EXPECT_DOUBLE_EQ(office::ДлинаODF("17cm"), 17000);
    EXPECT_DOUBLE_EQ(office::ДлинаODF("170mm"), 17000);
    EXPECT_DOUBLE_EQ(office::ДлинаODF("1in"), 2540);
    EXPECT_DOUBLE_EQ(office::ДлинаODF("72pt"), 2540);
    // A string with no known unit gives 0.
    EXPECT_EQ(office::ДлинаODF("широко"), 0);
    // OTT counts in 1/100 mm, 100000 to the metre. DOT and XLT count in points, 72 / 0.0254 ≈
    // 2834.65 to the metre.
    EXPECT_DOUBLE_EQ(ЕдиницВМетре("OTT"), 100000);
    EXPECT_NEAR(ЕдиницВМетре("DOT"), 2834.6456692913, 1e-9);
    EXPECT_NEAR(ЕдиницВМетре("XLT"), 2834.6456692913, 1e-9);
}

TEST(DrawingScaleRules, FramesMatchTheWordOfDrawingSections) {
    загрузитьОписанияОдинРаз();
    const QString dir = testsupport::freshDir("рамки");
    const QString ott = dir + "/шаблон.ott";
    // Only the first two frames match the section's word ("Чертеж" after trimming, with either
    // case). The size is the smallest width and the smallest height among them: min(400, 350) =
    // 350 and min(300, 500) = 300.
    writeOdf(ott, {{"Чертеж", "400pt", "300pt"},
                   {"  чертеж земельного участка", "350pt", "500pt"},
                   {"План чертежа", "10pt", "10pt"},
                   {"", "5pt", "5pt"}});
    const int drawing = НомерРаздела("Чертеж");
    // The frames are given in pt, so with DOT the values come back unchanged.
    РазмерРамки s = ЧертежРазмер(ott, "DOT", drawing); // sizes in points
    EXPECT_NEAR(s.ширина, 350, 1e-9);
    EXPECT_NEAR(s.высота, 300, 1e-9);
    s = ЧертежРазмер(ott, "OTT", drawing); // in 1/100 mm
    EXPECT_NEAR(s.ширина, 350 * 2540 / 72.0, 1e-6);
    // Only the drawing sections have a drawing frame.
    s = ЧертежРазмер(ott, "OTT", НомерРаздела("Характеристики"));
    EXPECT_EQ(s.ширина, 0);
    EXPECT_EQ(s.ошибка, 0);

    // Text shapes count as well.
    writeOdf(ott, {{"Чертеж", "10cm", "8cm"}}, "shape");
    s = ЧертежРазмер(ott, "OTT", drawing);
    EXPECT_DOUBLE_EQ(s.ширина, 10000);
    EXPECT_DOUBLE_EQ(s.высота, 8000);

    // What is no ODF says why, in Russian.
    testsupport::writeBytes(ott, "не архив");
    s = ЧертежРазмер(ott, "OTT", drawing);
    EXPECT_NE(s.ошибка, 0);
    EXPECT_EQ(s.ширина, 0);
    EXPECT_EQ(s.описание,
              "Файл шаблона не удалось прочитать как документ ODF: файл не является архивом ZIP, а "
              "документ этого формата хранится в таком архиве.");
    // A missing file gives its own wording, different from the one for a file that is not a ZIP.
    s = ЧертежРазмер(dir + "/нет.ott", "OTT", drawing);
    EXPECT_EQ(s.описание, "Файл шаблона не удалось прочитать как документ ODF: файл не найден.");
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(ott).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A ZIP that holds only a mimetype entry has no content.xml. The buffer is a literal, so
    // freeing is off (last argument 0).
    zip_file_add(z, "mimetype", zip_source_buffer(z, "x", 1, 0), 0);
    zip_close(z);
    EXPECT_EQ(ЧертежРазмер(ott, "OTT", drawing).ошибка, office::ОшибкаНетСодержимого);

    // A content that would unpack into more than the reader takes (a few
    // kilobytes packed) is refused unread, and said so.
    static QByteArray zeros(65 * 1024 * 1024, ' ');
    z = zip_open(QFile::encodeName(ott).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    zip_file_add(z, "content.xml", zip_source_buffer(z, zeros.constData(), zip_uint64_t(zeros.size()), 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    EXPECT_LT(QFileInfo(ott).size(), 1024 * 1024);
    s = ЧертежРазмер(ott, "OTT", drawing);
    EXPECT_EQ(s.ошибка, office::ОшибкаСодержимоеВелико);
    EXPECT_EQ(s.описание,
              "Содержимое документа ODF в файле шаблона не прочитано: часть \"content.xml\" занимает после "
              "распаковки 65 МБ, а часть документа может занимать не больше 64 МБ.");
}

TEST(DrawingScaleRules, DeeplyNestedContentIsRead) {
    QByteArray xml = "<office:document-content><draw:frame svg:width=\"1cm\" svg:height=\"2cm\">"
                     "<draw:text-box><text:p>Чертеж";
    // 100000 nested spans are read without failing. The text on either side of them is joined with
    // no space between, as the expectation below shows.
    for (int i = 0; i < 100000; ++i)
        xml += "<text:span>";
    xml += "участка";
    for (int i = 0; i < 100000; ++i)
        xml += "</text:span>";
    xml += "</text:p></draw:text-box></draw:frame></office:document-content>";
    const office::РамкиШаблона r = office::ТекстовыеРамкиСодержимого(xml);
    ASSERT_EQ(r.рамки.size(), 1u);
    EXPECT_EQ(r.рамки[0].текст, "Чертежучастка");
    // Unclosed elements make the whole content fail with ОшибкаXML rather than yield partial
    // frames.
    EXPECT_EQ(office::ТекстовыеРамкиСодержимого("<a><b>").ошибка, office::ОшибкаXML);

    // Shapes inside shapes: each has its own text, so a deep nest is read in
    // time and memory linear in its size.
    const office::РамкиШаблона shapes = office::ТекстовыеРамкиСодержимого(
        testsupport::nested("<draw:rect svg:width=\"1cm\" svg:height=\"1cm\"><text:p>x</text:p>", "",
                            "</draw:rect>", testsupport::kDeep));
    // Every nested rectangle is counted as its own frame, the outermost first and the innermost
    // last.
    ASSERT_EQ(shapes.рамки.size(), size_t(testsupport::kDeep));
    EXPECT_EQ(shapes.рамки.front().текст, "x");
    EXPECT_EQ(shapes.рамки.back().текст, "x");
}

// Where LibreOffice is installed: a Word template it writes is measured through it.
TEST(DrawingScaleRules, BinaryTemplateThroughLibreOffice) {
    // The real converter is used here, so the test is skipped where ПрограммаLibreOffice finds
    // nothing.
    if (office::ПрограммаLibreOffice().isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    загрузитьОписанияОдинРаз();
    const QString dir = testsupport::freshDir("libreoffice");
    writeOdf(dir + "/шаблон.odt", {{"Чертеж", "17cm", "20cm"}});
    const office::ИтогПреобразования doc = office::преобразователь()(dir + "/шаблон.odt", "doc", dir);
    ASSERT_EQ(doc.ошибка, 0) << doc.описание.toStdString();
    const РазмерРамки s = ЧертежРазмер(doc.файл, "DOT", НомерРаздела("Чертеж"));
    // 17 cm is 481.89 pt and 20 cm is 566.93 pt. The tolerance of 5 pt allows for the round trip
    // through the Word format.
    EXPECT_NEAR(s.ширина, 481.89, 5);
    EXPECT_NEAR(s.высота, 566.93, 5);
}

// Each test gets a fresh "Шаблоны ЗВТ" folder and a fake converter that records each call as
// "file>format". The fake writes a 17 × 20 cm drawing frame in place of the source. TearDown puts
// the saved converter back and clears the raster and drawing state, so later tests do not inherit
// them.
class DrawingScale : public GridFixture {
  protected:
    void SetUp() override {
        GridFixture::SetUp();
        showSection("Чертеж");
        form->ДобавитьРаздел(QString(), false);
        showSection("Чертеж");
        templates = testsupport::home() + "/Шаблоны ЗВТ";
        QDir(templates).removeRecursively();
        QDir().mkpath(templates);
        saved = office::преобразователь();
        // Word and Excel templates come back as a drawing frame of 17 × 20 cm.
        office::преобразователь() = [this](const QString& source, const QString& format, const QString& out) {
            converted << QFileInfo(source).fileName() + ">" + format;
            const QString file = out + "/" + QFileInfo(source).completeBaseName() + "." + format;
            writeOdf(file, {{"Чертеж", "17cm", "20cm"}});
            return office::ИтогПреобразования{file, 0, {}};
        };
        ВерсияДокумента = 6;
        dlg::script::clear();
    }
    void TearDown() override {
        office::преобразователь() = saved;
        QDir(templates).removeRecursively();
        РастрыРазделов.reset();
        ТочкиЧертежа.clear();
        ЛинииЧертежа.clear();
        GridFixture::TearDown();
    }
    // Row 0 of the grid is left as the header, and cells are filled from column 1. ЗагрузкаТаблицы
    // is true only while the cells are being set.
    void points(const std::vector<QStringList>& rows) {
        FlexGrid* g = grid("ЧУТочки");
        ЗагрузкаТаблицы = true;
        g->setRows(int(rows.size()) + 1);
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < rows[size_t(r)].size(); ++c)
                g->setTextMatrix(r + 1, c + 1, rows[size_t(r)][c]);
        ЗагрузкаТаблицы = false;
    }
    // The points span 40 m in x and 87.3 m in y. Against the 17 × 20 cm frame of the fake
    // converter, 87.3 / 0.17 = 513.5 and 40 / 0.20 = 200. The larger ratio is the one that rounds
    // to 520.
    void spread() { points({{"1", "1", "0", "0"}, {"1", "2", "40", "87.3"}, {"1", "3", "0", "87.3"}}); }
    // The fake converter never reads these bytes; only the file's name and its presence matter.
    void touch(const QString& name) { testsupport::writeBytes(templates + "/" + name, "bin"); }
    void setTemplate(const QString& name) { form->УстановитьЗначениеПоля(НомерЗакладки("ШБЧертеж"), name); }
    QString scale() const { return form->ЗначениеПоля(НомерЗакладки("ЧУМасштаб")); }
    void compute() { РасчетМасштаба(*form, НомерЗакладки("ЧУМасштаб")); }
    QString lastMessage() const {
        const auto m = messages();
        return m.empty() ? QString() : m.back();
    }
    QString templates;
    QStringList converted;
    office::Преобразователь saved;
};

TEST_F(DrawingScale, WorkedExampleWithAWordTemplate) {
    spread();
    touch("Чертеж.dot");
    touch("Чертеж2017.dot");
    // Yes picks Word, and of the two .dot files the one named Чертеж2017.dot is taken.
    dlg::script::answer(dlg::Answer::Yes); // Word
    compute();
    EXPECT_EQ(converted, QStringList{"Чертеж2017.dot>odt"});
    EXPECT_EQ(scale(), "520"); // 87.3 m over 17 cm: 513.5…
    EXPECT_EQ(status(), "Масштаб рассчитан: 520");
    const dlg::Asked& q = dlg::script::asked().front();
    // The question offers three buttons, and Cancel, as its text ends, means Excel.
    EXPECT_EQ(q.buttons, dlg::Buttons::YesNoCancel);
    EXPECT_TRUE(q.text.endsWith("\"Отмена\" - Microsoft Excel (по умолчанию шаблон ЧертежА2.xlt)."))
        << q.text.toStdString();

    // Without the newer name the plain one is used; Cancel asks for Excel's default template.
    QFile::remove(templates + "/Чертеж2017.dot");
    touch("ЧертежА2.xlt");
    dlg::script::clear();
    converted.clear();
    // Cancel converts Excel's default template to ods. After that, Yes falls back to the plain
    // Чертеж.dot once the 2017 file is gone.
    dlg::script::answer(dlg::Answer::Cancel);
    compute();
    EXPECT_EQ(converted, QStringList{"ЧертежА2.xlt>ods"});
    dlg::script::clear();
    converted.clear();
    dlg::script::answer(dlg::Answer::Yes);
    compute();
    EXPECT_EQ(converted, QStringList{"Чертеж.dot>odt"});
}

TEST_F(DrawingScale, TemplateOfTheFieldAndItsRefusals) {
    spread();
    // A bare name with its extension is looked for among the templates, without a question.
    touch("мой.xlt");
    // The field value is trimmed before the lookup, and a name that has an extension is converted
    // without any question being asked.
    setTemplate("  мой.xlt ");
    compute();
    EXPECT_EQ(converted, QStringList{"мой.xlt>ods"});
    EXPECT_TRUE(messages().empty());

    // A name without extension: the question without the default sentence, its answer appended.
    touch("мой.DOT");
    // A name without an extension asks the question without the default-template sentence. The
    // extension is matched regardless of case, so мой.DOT is found.
    setTemplate("мой");
    converted.clear();
    dlg::script::answer(dlg::Answer::Yes);
    compute();
    EXPECT_TRUE(dlg::script::asked().front().text.endsWith("\"Отмена\" - Microsoft Excel."));
    EXPECT_EQ(converted, QStringList{"мой.DOT>odt"});

    dlg::script::clear();
    setTemplate("нет.ott");
    // The scale captured here must survive both refusals below: the missing file and the DOCX
    // type.
    const QString before = scale();
    compute();
    EXPECT_EQ(lastMessage(),
              "Невозможно рассчитать масштаб, так как не найден файл шаблона: " + templates +
                  "/нет.ott. Проверьте имя файла шаблона, а также наличие файла в папке \"Шаблоны\" "
                  "в папке программы (либо в другой папке).");
    EXPECT_EQ(status(), "Масштаб не был рассчитан.");
    touch("мой.docx");
    setTemplate("мой.docx");
    compute();
    EXPECT_EQ(
        lastMessage(),
        "Невозможно рассчитать масштаб, так как тип указанного файла шаблона не подходит для печати: DOCX");
    EXPECT_EQ(scale(), before);
}

TEST_F(DrawingScale, ExtentOfPointsAndRaster) {
    const QString ott = templates + "/Чертеж.ott";
    writeOdf(ott, {{"Чертеж", "10cm", "10cm"}});
    setTemplate(ott);
    compute();
    EXPECT_EQ(lastMessage(), "В таблицах нет ни одной точки, расчет масштаба невозможен.");
    // Two rows with the same coordinates count as only one point.
    points({{"1", "1", "5", "5"}, {"1", "2", "5", "5"}});
    compute();
    EXPECT_EQ(lastMessage(), "В таблице найдена только одна точка, расчет масштаба невозможен.");
    EXPECT_EQ(status(), "Масштаб не был рассчитан.");

    // A registered raster gives a scale without points, and widens the extent of points.
    points({});
    // A registered raster 230 m by 100 m over a 10 × 10 cm frame gives 230 / 0.1 = 2300, since 100
    // / 0.1 = 1000 is the smaller ratio.
    РастрРаздела& r = РастрыРазделов(1, НомерРаздела("Чертеж"));
    r.Зарегистрирован = true;
    r.XНижнегоКрая = 0;
    r.XВерхнегоКрая = 230;
    r.YЛевогоКрая = 0;
    r.YПравогоКрая = 100;
    compute();
    EXPECT_EQ(scale(), "2300"); // 230 m over 10 cm
    // Points that lie inside the raster's extent leave the scale at 2300.
    points({{"1", "1", "0", "0"}, {"1", "2", "10", "10"}});
    compute();
    EXPECT_EQ(scale(), "2300");
}

// Each case sets the scale field to 500 first, and a refusal must leave it at 500. One case has a
// negative width; the other has a frame so small that the scale would be coarser than
// 1:1000000000.
TEST_F(DrawingScale, FramesGivingNoScaleAreRefused) {
    spread();
    const QString ott = templates + "/Чертеж.ott";
    setTemplate(ott);
    const struct {
        const char* width;
        const char* height;
        const char* message;
    } cases[] = {
        {"-17cm", "20cm",
         "Невозможно рассчитать масштаб, так как размеры текстовой рамки \"Чертеж\" в шаблоне неверны: "
         "ширина и высота рамки должны быть больше нуля."},
        {"0.0000000000000001mm", "0.0000000000000001mm",
         "Невозможно рассчитать масштаб: при таких размерах текстовой рамки \"Чертеж\" в шаблоне и чертежа "
         "масштаб получается мельче 1:1000000000. Проверьте размеры рамки в шаблоне и координаты точек."},
    };
    for (const auto& c : cases) {
        writeOdf(ott, {{"Чертеж", c.width, c.height}});
        form->УстановитьЗначениеПоля(НомерЗакладки("ЧУМасштаб"), "500");
        dlg::script::clear();
        compute();
        EXPECT_EQ(lastMessage(), c.message) << c.width;
        EXPECT_EQ(scale(), "500");
        EXPECT_EQ(status(), "Масштаб не был рассчитан.");
    }
}

TEST_F(DrawingScale, NoFrameOrNoConverter) {
    spread();
    const QString ott = templates + "/Чертеж.ott";
    // A frame whose text is "План" does not match the section's word, so the scale is refused with
    // a message.
    writeOdf(ott, {{"План", "10cm", "10cm"}});
    setTemplate(ott);
    compute();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(lastMessage().startsWith("В шаблоне не была найдена текстовая рамка"));
    EXPECT_EQ(status(), "Масштаб не был рассчитан.");

    // The real converter is put back, and this part runs only where LibreOffice is missing. The
    // .dot template then yields two messages: the informational 1003 message, and after it the
    // no-frame message.
    office::преобразователь() = saved;
    if (!office::ПрограммаLibreOffice().isEmpty()) GTEST_SKIP() << "LibreOffice is installed here";
    touch("Чертеж.dot");
    setTemplate("Чертеж.dot");
    dlg::script::clear();
    compute();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_TRUE(messages()[0].startsWith("1003 Для чтения шаблона в этом формате нужен LibreOffice"));
    EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Information);
    EXPECT_TRUE(messages()[1].startsWith("В шаблоне не была найдена текстовая рамка"));
}

} // namespace
