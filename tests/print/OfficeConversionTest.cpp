// Saving print documents: .odt by the program itself, .doc and .pdf by
// LibreOffice's conversion; without it, or when it fails, a reason and no file.
#include "print/WriterShapes.h"
#include "testsupport.h"

#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The converter reached through office::преобразователь() is shared by the whole process. It is
// saved before each test and put back after it, so a converter installed by one test does not
// carry into the next.
class Conversion : public ::testing::Test {
  protected:
    void SetUp() override { saved = office::преобразователь(); }
    void TearDown() override { office::преобразователь() = saved; }
    office::Преобразователь saved;
};

TEST_F(Conversion, NoLibreOfficeOrAFailedConversionWritesNothing) {
    const QString dir = testsupport::freshDir("без офиса");
    struct Case {
        int error;
        const char* says;
    };
    for (const Case& k : {Case{office::ОшибкаНетLibreOffice, "нужен LibreOffice, а он не установлен"},
                          Case{office::ОшибкаПреобразования, "LibreOffice не смог преобразовать его"}}) {
        SCOPED_TRACE(k.says);
        QStringList asked;
        // This converter records each request as "source suffix→format" and answers with the
        // case's error code. That shows what Сохранить asks for without starting LibreOffice.
        office::преобразователь() = [&](const QString& source, const QString& format, const QString&) {
            asked << QFileInfo(source).suffix() + "→" + format;
            office::ИтогПреобразования r;
            r.ошибка = k.error;
            r.описание = "-";
            return r;
        };
        ДокументODF doc;
        oo::PointOO(doc, doc.DrawPage(), 1000, 1000, "точка", "", 0, nullptr);
        QString error;
        EXPECT_FALSE(doc.Сохранить(dir + "/лист.doc", &error));
        // A .doc save asks for exactly one conversion: the document is written as .odt first and
        // then converted to doc.
        EXPECT_EQ(asked, QStringList({"odt→doc"}));
        EXPECT_TRUE(error.startsWith("Документ не сохранен в формате DOC: ")) << error.toStdString();
        EXPECT_TRUE(error.contains(k.says)) << error.toStdString();
        // When the conversion fails, nothing is left at the target path.
        EXPECT_FALSE(QFileInfo::exists(dir + "/лист.doc"));
    }
    // Writer documents need no conversion.
    office::преобразователь() = [](const QString&, const QString&, const QString&) {
        ADD_FAILURE() << "no conversion for .odt";
        return office::ИтогПреобразования{};
    };
    EXPECT_TRUE(ДокументODF().Сохранить(dir + "/лист.odt"));
}

// With LibreOffice installed: every line type, every sign and a picture
// through .odt into PDF and Word documents.
TEST_F(Conversion, EndToEndThroughLibreOffice) {
    // This test runs the real conversion, so it is skipped when ПрограммаLibreOffice returns an
    // empty path.
    if (office::ПрограммаLibreOffice().isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    const QString dir = testsupport::freshDir("сквозной");
    QImage picture(300, 150, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(dir + "/рисунок.png"));

    ДокументODF doc;
    СтраницаODF& page = doc.DrawPage();
    const char* types[] = {"сплошная",      "пунктирная",     "двойная",      "дв.пунктир",
                           "длин.пунктир",  "шир.пунктир",    "пунктир 1 т.", "пунктир 2 т.",
                           "стрелка влево", "стрелка вправо", "0,5",          "нет"};
    // Each line type gets its own band: each line is 800 units tall and they are spaced 1500
    // apart, so no two of them overlap.
    double y = 3000;
    for (const char* t : types) {
        oo::ЛинияOO(doc, page, 3000, y, 9000, y + 800, t, "синий", true, 8, 123.456, nullptr);
        y += 1500;
    }
    const char* signs[] = {"окружн. зал. 1 мм",
                           "окружн.",
                           "окружн. зал.",
                           "окружн. зал. 3 мм",
                           "квадрат 2 мм",
                           "кв.зал. 2 мм",
                           "квадрат 3 мм",
                           "кв.зал. 3 мм",
                           "точка",
                           "станция",
                           "квадрат пол.",
                           "треуг. вверх",
                           "треуг. вниз",
                           "треуг. 3 мм с точкой",
                           "квадр. 2 мм с точкой",
                           "окруж. 1 мм с точкой",
                           "треуг. зал. вверх"};
    double x = 11000;
    for (const char* s : signs) {
        // For every 500 units a sign moves right, it moves 1000 units down, so the signs lie along
        // a diagonal and do not cover one another.
        oo::PointOO(doc, page, x, 3000 + (x - 11000) * 2, s, "красный", 0, nullptr);
        x += 500;
    }
    oo::ГрафикаOO(doc, page, {11000, 22000}, {6000, 3000},
                  QUrl::fromLocalFile(dir + "/рисунок.png").toString(), nullptr);
    const ТекстODF cell = doc.НовыйТекст();
    oo::НадписьOO(doc, page, {3000, 22000}, {6000, 1000}, "Подпись в тексте", "черный", 0, true, true, 10, 0,
                  &cell);

    QString error;
    // The same document is saved three times: as .odt by the program itself, and as .pdf and .doc
    // through LibreOffice.
    ASSERT_TRUE(doc.Сохранить(dir + "/чертеж.odt", &error)) << error.toStdString();
    ASSERT_TRUE(doc.Сохранить(dir + "/чертеж.pdf", &error)) << error.toStdString();
    ASSERT_TRUE(doc.Сохранить(dir + "/чертеж.doc", &error)) << error.toStdString();
    // Only the first bytes are checked: "%PDF" for the PDF and the compound file signature for the
    // Word document.
    EXPECT_TRUE(testsupport::readBytes(dir + "/чертеж.pdf").startsWith("%PDF"));
    EXPECT_TRUE(testsupport::readBytes(dir + "/чертеж.doc").startsWith("\xD0\xCF\x11\xE0"));
    // Set ZVT_KEEP_PRINT to a folder to look at the pages.
    if (!qEnvironmentVariableIsEmpty("ZVT_KEEP_PRINT")) {
        // QFile::copy does not overwrite a file that already exists, so copies left in the folder
        // by an earlier run are kept.
        QFile::copy(dir + "/чертеж.pdf", qEnvironmentVariable("ZVT_KEEP_PRINT") + "/чертеж.pdf");
        QFile::copy(dir + "/чертеж.odt", qEnvironmentVariable("ZVT_KEEP_PRINT") + "/чертеж.odt");
    }
}

} // namespace
