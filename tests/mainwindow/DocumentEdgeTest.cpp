// Opening documents in the main window, the rarer records: section records and
// the order of records, raster names, cell decoration, the settings that the
// file itself carries, older records and conversion, the progress display, and
// saving what such a file gave.
#include "DocumentTestSupport.h"

#include "core/Records.h"
#include "mainwindow/DocumentFile.h"
#include "platform/Cp1251.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <random>

namespace {

const QString kSignature = "\"Тирлант:ТехПланСтроительства\",\"\",\"5.6.2\"";

class DocumentEdges : public DocumentWindow {
  protected:
    // A document file of the given records (CR LF, Windows-1251) in the test folder.
    QString write(const QString& name, const QStringList& lines) {
        const QString path = dir + "/" + name;
        testsupport::writeBytes(path, cp1251::encode(lines.join("\r\n") + "\r\n"));
        return path;
    }
    static QString version(const QString& text) {
        return "\"Титульный\",\"1\",\"МПВерсияXML\",\"" + text + "\"";
    }
    static bool added(const QString& section, int copy) {
        return ЭкземплярДобавлен(copy, НомерРаздела(section));
    }
    static int count(const QString& section) { return ЧислоЭкземпляров[size_t(НомерРаздела(section))]; }
    bool hasControl(const QString& key, int copy = 1) const {
        return form->Элемент(id(key, copy), 0).control != nullptr;
    }
};

// The texts a label shows whenever it is painted.
class PaintedTexts : public QObject {
  public:
    explicit PaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
    QStringList texts;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && (texts.isEmpty() || texts.last() != label_->text()))
            texts << label_->text();
        return false;
    }

  private:
    QLabel* label_;
};

} // namespace

TEST_F(DocumentEdges, SectionRecordsAndTheRecordsBeforeThem) {
    load();
    const QString path =
        write("порядок.zvt", {kSignature, version("Версия 06"),
                              // Before any section record only copy 1 of each required section is added:
                              // the records of other copies are dropped.
                              "\"Титульный\",\"1\",\"ТЛКадНомер\",\"до разделов\"",
                              "\"Характеристики\",\"1\",\"Ххарактер\",\"до раздела\"",
                              "\"Раздел\",\"Характеристики\",\"2\",\"1\",\"1\"",
                              "\"Характеристики\",\"1\",\"ХНаименованиеЗд\",\"после раздела\"",
                              "\"Характеристики\",\"2\",\"ХНаименованиеЗд\",\"копия без полей\"",
                              // A section that allows one copy gets copy 1 only, whatever the flags say.
                              "\"Раздел\",\"Заключение\",\"2\",\"1\",\"1\"",
                              // Several copies allowed: the flags decide, the count is taken as written.
                              "\"Раздел\",\"Построения\",\"3\",\"1\",\"0\",\"1\""});
    ASSERT_TRUE(form->Открыть(path, false));
    EXPECT_EQ(status(), "Файл успешно открыт.");
    EXPECT_EQ(field("ТЛКадНомер"), "до разделов");
    EXPECT_TRUE(added("Характеристики", 2));
    // Copy 1 of every section is built, added or not: only the record that came after
    // its copy was added is placed.
    EXPECT_EQ(field("Ххарактер", 1), "");
    EXPECT_EQ(field("ХНаименованиеЗд", 1), "после раздела");
    EXPECT_FALSE(hasControl("ХНаименованиеЗд", 2));
    EXPECT_EQ(count("Заключение"), 2);
    EXPECT_TRUE(added("Заключение", 1));
    EXPECT_FALSE(added("Заключение", 2));
    EXPECT_EQ(count("Построения"), 3);
    EXPECT_TRUE(added("Построения", 1));
    EXPECT_FALSE(added("Построения", 2));
    EXPECT_TRUE(added("Построения", 3));
    // The tabs were made when the first field record came, before these copies were added.
    EXPECT_FALSE(tabs().contains("Характеристики (2)"));
    EXPECT_FALSE(tabs().contains("Построения (3)"));

    // Section records first: every added copy has its controls and its tab.
    const QString ordered =
        write("по порядку.zvt", {kSignature, "\"Раздел\",\"Заключение\",\"2\",\"1\",\"1\"",
                                 "\"Раздел\",\"Построения\",\"3\",\"1\",\"0\",\"1\"", version("Версия 06")});
    ASSERT_TRUE(form->Открыть(ordered, false));
    EXPECT_TRUE(tabs().contains("Заключение"));
    EXPECT_FALSE(tabs().contains("Заключение (2)"));
    EXPECT_TRUE(tabs().contains("Построения (3)"));
    EXPECT_FALSE(tabs().contains("Построения (2)"));
}

TEST_F(DocumentEdges, RasterFileNamesWithoutAFolder) {
    load();
    struct Case {
        QString written;
        bool rasterFolder; // the folder Растры exists beside the program
        QString read;
    };
    const Case cases[] = {
        {"plan.jpg", true, home() + "/Растры/plan.jpg"},
        {"plan.jpg", false, home() + "/plan.jpg"},
        {"", false, home() + "/"},
        {"D:\\Карты\\plan.jpg", true, "D:/Карты/plan.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.toStdString() + (c.rasterFolder ? " with Растры" : ""));
        QDir(home() + "/Растры").removeRecursively();
        if (c.rasterFolder) QDir().mkpath(home() + "/Растры");
        const QString path =
            write("растр.zvt",
                  {kSignature, version("Версия 06"),
                   "\"Растр\",\"Чертеж\",\"1\",\"10\",\"20\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\","
                   "\"8\",\"9\",\"10\",\"11\",\"12\",\"" +
                       c.written + "\""});
        ASSERT_TRUE(form->Открыть(path, false));
        const РастрРаздела& r = РастрыРазделов(1, НомерРаздела("Чертеж"));
        EXPECT_TRUE(r.Зарегистрирован);
        EXPECT_EQ(r.ИмяФайла, c.read);
    }
    QDir(home() + "/Растры").removeRecursively();
}

TEST_F(DocumentEdges, CellDecoration) {
    load();
    const QString path =
        write("ячейки.zvt", {kSignature, version("Версия 06"),
                             "\"Чертеж\",\"1\",\"ЧУТочки\",\"1\",\"ЧУЦветТочки\",\"черный\"",
                             "\"Чертеж\",\"1\",\"ЧУТочки\",\"2\",\"ЧУТипЛинии\",\"нет такой\""});
    ASSERT_TRUE(form->Открыть(path, false));
    FlexGrid* points = grid("ЧУТочки");
    ASSERT_NE(points, nullptr);
    // Black would be the grid's own colour: it is written as 1, with white text on it.
    points->setRow(1);
    points->setCol(НомерГрафы("ЧУТочки", "ЧУЦветТочки"));
    EXPECT_EQ(points->CellBackColor(), 1u);
    EXPECT_EQ(points->CellForeColor(), 16777215u);
    // A line type that no item of the list names gets no picture.
    points->setRow(2);
    points->setCol(НомерГрафы("ЧУТочки", "ЧУТипЛинии"));
    EXPECT_EQ(points->TextMatrix(2, points->Col()), "нет такой");
    EXPECT_TRUE(points->CellPicture().isNull());
    EXPECT_FALSE(ЗагрузкаТаблицы);
}

TEST_F(DocumentEdges, ValuesByFieldType) {
    load();
    const QString plain = write("простой.zvt", {kSignature, version("Версия 06")});
    ASSERT_TRUE(form->Открыть(plain, false));
    const QString builtDate = field("ТитулДатаДоговора");

    form->ВычисляемыеЗначения.insert(id("КИФИО"), "от прежнего документа");
    const QString path = write("типы.zvt", {kSignature, version("Версия 06"),
                                            "\"Содержание\",\"1\",\"МПXMLАктПрефикс\",\"две<ENTER>строки\"",
                                            "\"Титульный\",\"1\",\"ТитулДатаДоговора\",\"31/12/2015\"",
                                            "\"Титульный\",\"1\",\"КИДатаИсп\",\"1.2.2016\"",
                                            "\"Титульный\",\"1\",\"КИФИО\",\"расчетное значение\"",
                                            "\"Содержание\",\"1\",\"СДПечататьСтр\",\"ДА\"",
                                            "\"Содержание\",\"1\",\"МПАвтоПечать\",\"1\""});
    ASSERT_TRUE(form->Открыть(path, false));
    EXPECT_EQ(field("МПXMLАктПрефикс"), "две\r\nстроки");
    // A date that does not convert keeps the value the field was built with.
    EXPECT_EQ(field("ТитулДатаДоговора"), builtDate);
    EXPECT_EQ(field("КИДатаИсп"), "01.02.2016");
    // Computed fields are not read from the file, and the open document's values are gone.
    EXPECT_EQ(field("КИФИО"), "");
    EXPECT_EQ(field("СДПечататьСтр"), "1");
    EXPECT_EQ(field("МПАвтоПечать"), "0"); // only "да" ticks a box
}

TEST_F(DocumentEdges, SettingsTheFileCarries) {
    load();
    const int j = НомерНачальныйТаблицы("ЧУТочки", false) + НомерГрафы("ЧУТочки", "ЧУX") - 1;
    const QString defined = ОписаниеГраф.ШиринаПоУмолчанию[j];
    ASSERT_NE(defined, "37");
    // Column widths of the user's own stay only while the document keeps them.
    for (const char* keep : {"Да", "Нет"}) {
        SCOPED_TRACE(keep);
        ОписаниеГраф.Ширина[j] = "37";
        const QString path =
            write("ширина.zvt", {kSignature, version("Версия 06"),
                                 QString("\"Содержание\",\"1\",\"МПШиринаГраф\",\"%1\"").arg(keep)});
        ASSERT_TRUE(form->Открыть(path, false));
        EXPECT_EQ(ОписаниеГраф.Ширина[j], QString(keep) == "Да" ? QString("37") : defined);
    }

    // A document in the plans folder is named without its folder.
    QDir().mkpath(plans());
    const QString inPlans = plans() + "/В папке.zvt";
    QFile::copy(write("в папке.zvt", {kSignature, version("Версия 06")}), inPlans);
    ASSERT_TRUE(form->Открыть(inPlans, false));
    EXPECT_EQ(form->TextFile->text(), "В папке");

    // One folder for all plans: the base name alone, wherever the file lies; the
    // caller's name gets the extension of the document kind.
    QString path = write("один путь.zvt", {kSignature, version("Версия 06"),
                                           "\"Содержание\",\"1\",\"МПВсеФайлыОдинПуть\",\"да\""});
    bool convert = false;
    ИдетЗагрузка = true; // as the open command reads a file
    ASSERT_TRUE(form->Открыть(path, convert));
    ИдетЗагрузка = false;
    EXPECT_EQ(form->TextFile->text(), "один путь");
    EXPECT_EQ(path, dir + "/один путь.zvt");
}

TEST_F(DocumentEdges, OlderRecordsByVersion) {
    load();
    // Version 3: the table of appendices moved to Приложение, which gets its copy even when
    // a section record left it out; the version is switched before the records are placed.
    const QString v3 =
        write("версия3.zvt", {kSignature, "\"Раздел\",\"Приложение\",\"1\",\"0\"",
                              "\"Содержание\",\"1\",\"СДПриложения\",\"1\",\"СДНаимДокумента\",\"Договор\"",
                              version("Версия 03")});
    ASSERT_TRUE(form->Открыть(v3, false));
    EXPECT_EQ(ВерсияДокумента, 3);
    EXPECT_EQ(count("Приложение"), 1);
    EXPECT_TRUE(added("Приложение", 1));
    EXPECT_TRUE(tabs().contains("Приложение"));
    EXPECT_EQ(ОписаниеПолей.Раздел[НомерЗакладки("СДПриложения")], "Приложение");
    EXPECT_EQ(cell("СДПриложения", 1, "СДНаимДокумента"), "Договор");

    // The note column of the old point table exists in versions 2 and 3 only.
    struct Case {
        const char* version;
        bool lands;
    };
    for (const Case& c : {Case{"Версия 02", true}, Case{"Версия 03", true}, Case{"Версия 06", false}}) {
        SCOPED_TRACE(c.version);
        const QString path =
            write("примечание.zvt",
                  {kSignature, "\"Раздел\",\"Местоположение\",\"1\",\"1\"", version(c.version),
                   "\"Местоположение\",\"1\",\"МЗТочкиС\",\"1\",\"МЗПримечание\",\"примечание\""});
        ASSERT_TRUE(form->Открыть(path, false));
        FlexGrid* g = grid("МЗТочкиС");
        ASSERT_NE(g, nullptr);
        QStringList row;
        for (int col = 1; col < g->Cols(); ++col)
            row << g->TextMatrix(1, col);
        EXPECT_EQ(row.contains("примечание"), c.lands);
        if (c.lands) EXPECT_EQ(cell("МЗТочкиС", 1, "МЗСПримечание"), "примечание");
    }

    // An empty area of an older file leaves the whole characteristic as it was read.
    const QString area =
        write("площадь.zvt", {kSignature, version("Версия 06"), "\"Раздел\",\"Характеристики\",\"1\",\"1\"",
                              "\"Характеристики\",\"1\",\"ХхарактерВидПарам\",\"03 - Высота\"",
                              "\"Характеристики\",\"1\",\"Ххарактер\",\"12\"",
                              "\"Характеристики\",\"1\",\"ХПлощадьЗд\",\"\""});
    ASSERT_TRUE(form->Открыть(area, false));
    EXPECT_EQ(field("ХхарактерВидПарам"), "03 - Высота");
    EXPECT_EQ(field("Ххарактер"), "12");
}

// The conversion gets the version the file was written in: 2017 moves the zone into
// the coordinate system, every version before 06 moves the address into its table.
TEST_F(DocumentEdges, TheConversionGetsTheVersionOfTheFile) {
    load();
    struct Case {
        QString version;
        bool convertGiven; // the caller asks for a conversion
        bool zoneMoved, addressMoved, appendixAdded;
    };
    const Case cases[] = {
        {"Версия 2017", false, true, true, false},
        {"Версия 2017 (>1 кад. округа)", false, false, true, false},
        {"Версия 02", true, false, true, true},
        {"Версия 06", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.toStdString() + (c.convertGiven ? " converted on request" : ""));
        QString path = write(
            "преобразование.zvt",
            {kSignature, "\"Раздел\",\"Приложение\",\"1\",\"0\"", "\"Раздел\",\"Содержание\",\"1\",\"1\"",
             "\"Раздел\",\"Местоположение\",\"1\",\"1\"", "\"Раздел\",\"Характеристики\",\"1\",\"1\"",
             version(c.version), "\"Местоположение\",\"1\",\"МЗЗона\",\"МСК-77\"",
             "\"Характеристики\",\"1\",\"ХАдресЗд\",\"г. Москва\""});
        bool convert = c.convertGiven;
        dlg::script::clear();
        ASSERT_TRUE(form->Открыть(path, convert));
        EXPECT_TRUE(convert);
        EXPECT_EQ(ВерсияДокумента, 6);
        EXPECT_TRUE(ДокументИзменен);
        EXPECT_EQ(field("МПВерсияXML"), "Версия 06");
        EXPECT_EQ(field("МЗСистКоорд"), c.zoneMoved ? "МСК-77" : "");
        EXPECT_EQ(cell("ХАдресЗдТабл", 1, "ХАдресЗдТаблТекст"), c.addressMoved ? "г. Москва" : "");
        EXPECT_EQ(added("Приложение", 1), c.appendixAdded);
    }
}

TEST_F(DocumentEdges, ProgressInTheStatusBar) {
    load();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QStringList lines = {kSignature, version("Версия 06")};
    while (lines.size() < 120)
        lines << "\"Титульный\",\"1\",\"ТЛКадНомер\",\"" + QString::number(lines.size()) + "\"";
    const QString path = write("сто двадцать.zvt", lines);
    PaintedTexts painted(form->SB1->Panels(1));
    ASSERT_TRUE(form->Открыть(path, false));
    ASSERT_FALSE(painted.texts.isEmpty());
    EXPECT_EQ(painted.texts.first(), "Открытие файла: " + path);
    QStringList marks;
    for (const QString& t : painted.texts)
        if (t.contains('%')) marks << t;
    // 120 line breaks: a mark after every third line, 40 marks in all.
    ASSERT_EQ(marks.size(), 40);
    for (int k = 1; k <= 40; ++k)
        EXPECT_EQ(marks[k - 1], progressText(k));
    EXPECT_EQ(marks.last(), "Открытие файла: 80% " + QString(40, ':') + QString(10, '.'));
}

// What a file gave the window, a save gives back to the file.
TEST_F(DocumentEdges, SavingKeepsWhatTheFileGave) {
    load();
    // A required section whose record names no copy still has its copy 1.
    const QString path =
        write("без копий.zvt", {kSignature, "\"Раздел\",\"Титульный\",\"0\"", version("Версия 06"),
                                "\"Титульный\",\"1\",\"ТЛКадНомер\",\"77:01:1\""});
    ASSERT_TRUE(form->Открыть(path, false));
    ASSERT_EQ(field("ТЛКадНомер"), "77:01:1");
    const QString saved = dir + "/сохранен.zvt";
    ASSERT_TRUE(form->writeDocumentFile(saved));
    load();
    ASSERT_TRUE(form->Открыть(saved, false));
    EXPECT_EQ(field("ТЛКадНомер"), "77:01:1");
}

// Copy, count and row numbers of any kind in any record: the reader places what it
// can, never reaches past a table or a copy, and saves what it placed.
TEST_F(DocumentEdges, DamagedNumbersStayWithinTheDocument) {
    load();
    const QStringList sources = {"plan06.zvt", "version2017.zvt", "version02.zvt"};
    const QStringList numbers = {"-1",  "0",     "1",           "2", "3",   "300",
                                 "301", "50001", "99999999999", "",  "1,5", "x"};
    std::mt19937 random(20240612);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const QString source = sources[round % sources.size()];
        QStringList lines = cp1251::decode(bytes(testsupport::fixture("documents/" + source)))
                                .split("\r\n", Qt::SkipEmptyParts);
        for (QString& line : lines) {
            QStringList f = ПоляВКавычках(line);
            if (f.size() < 2 || random() % 2) continue;
            f[1 + int(random() % std::min<qsizetype>(3, f.size() - 1))] = numbers[random() % numbers.size()];
            line = ЗаписьВКавычках(f);
        }
        const QString path = write("повреждены числа.zvt", lines);
        dlg::script::clear();
        ASSERT_TRUE(form->Открыть(path, false));
        EXPECT_TRUE(status().startsWith("Файл успешно открыт.")) << status().toStdString();
        EXPECT_FALSE(ЗагрузкаТаблицы);
        for (int s = 0; s < КлючиРазделов.size(); ++s)
            ASSERT_LE(ЧислоЭкземпляров[size_t(s)], 300);
        // The tables grow by no more rows than the file has records.
        qsizetype rows = 0;
        form->FG.forEach([&](int, FlexGrid* g) { rows += g->Rows() - 2; });
        ASSERT_LE(rows, lines.size());
        // What was read is written so that it reads the same again.
        const QString first = dir + "/после повреждения.zvt", second = dir + "/еще раз.zvt";
        ASSERT_TRUE(form->writeDocumentFile(first));
        ASSERT_TRUE(form->Открыть(first, false));
        ASSERT_TRUE(form->writeDocumentFile(second));
        EXPECT_EQ(bytes(first), bytes(second));
    }
}

// A table of any length opens whole and is saved whole, empty rows in place:
// the tables grow by what the file's records name, not by a fixed count.
TEST_F(DocumentEdges, ALongTableOpensAndSavesWhole) {
    load();
    constexpr int kRows = 200000;
    QStringList lines = {kSignature, "\"Раздел\",\"Местоположение\",\"1\",\"1\",\"1\"", version("Версия 06")};
    lines.reserve(kRows + 8);
    for (int r = 1; r <= kRows; ++r)
        lines << "\"Местоположение\",\"1\",\"МЗТочкиС\",\"" + QString::number(r) + "\",\"МНомерТочкиС\",\"н" +
                     QString::number(r) + "\"";
    // A record naming a row far beyond what the file holds makes no rows.
    lines << "\"Местоположение\",\"1\",\"МЗТочкиС\",\"2000000000\",\"МНомерТочкиС\",\"далеко\"";
    const QString path = write("длинная таблица.zvt", lines);
    lines.clear();
    ASSERT_TRUE(form->Открыть(path, false));
    FlexGrid* g = grid("МЗТочкиС");
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->Rows(), kRows + 1);
    const int number = НомерГрафы("МЗТочкиС", "МНомерТочкиС");
    EXPECT_EQ(g->TextMatrix(kRows, number), "н200000");
    EXPECT_EQ(status(), "Файл успешно открыт. Пропущено записей с номерами за допустимыми пределами: 1.");

    // Rows added empty after the last one and a last row far below them:
    // saved, the table reads back as long as it was.
    g->setRows(2 * kRows + 1);
    g->setTextMatrix(2 * kRows, number, "последняя");
    const QString first = dir + "/сохранена.zvt", second = dir + "/еще раз.zvt";
    ASSERT_TRUE(form->writeDocumentFile(first));
    ASSERT_TRUE(form->Открыть(first, false));
    EXPECT_EQ(status(), "Файл успешно открыт.");
    g = grid("МЗТочкиС");
    ASSERT_EQ(g->Rows(), 2 * kRows + 1);
    EXPECT_EQ(g->TextMatrix(kRows, number), "н200000");
    EXPECT_EQ(g->TextMatrix(kRows + 1, number), "");
    EXPECT_EQ(g->TextMatrix(2 * kRows, number), "последняя");
    ASSERT_TRUE(form->writeDocumentFile(second));
    EXPECT_EQ(bytes(first), bytes(second));
}
