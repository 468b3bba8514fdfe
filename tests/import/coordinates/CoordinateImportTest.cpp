// "Импорт координат..." in a main window: the refusals, the open dialog and
// its kept entry, the parameter dialogs, the reader chosen and what reaches
// the grid.
#include "import/coordinates/CoordinateImport.h"
#include "EncodingCases.h"
#include "FocusedWindow.h"
#include "core/DialogState.h"
#include "geometry/DrawingRecords.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/OfficeTables.h"
#include "import/coordinates/frmEx.h"
#include "import/coordinates/frmImKoor.h"
#include "import/coordinates/frmImTxt.h"
#include "import/coordinates/frmMIF.h"
#include "import/extracts/frmXMLDial.h"
#include "mainwindow/GridFixture.h"
#include "platform/Cp1251.h"
#include "platform/OutsideText.h"
#include "platform/office/TemplateFrames.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <optional>

namespace {

using Focused = FocusedWindow;

int ok(QDialog& d) {
    if (auto* e = dynamic_cast<frmEx*>(&d)) e->OKButton_Click();
    if (auto* k = dynamic_cast<frmImKoor*>(&d)) k->OKButton_Click();
    if (auto* t = dynamic_cast<frmImTxt*>(&d)) t->OKButton_Click();
    if (auto* x = dynamic_cast<frmXMLDial*>(&d)) x->OKButton_Click();
    return int(d.result());
}
int cancel(QDialog& d) {
    if (auto* k = dynamic_cast<frmImKoor*>(&d)) k->CancelButton_Click();
    if (auto* t = dynamic_cast<frmImTxt*>(&d)) t->CancelButton_Click();
    return int(d.result());
}
// The MID's columns window: names, contours and notes from columns 1, 2 and 3.
int threeMidColumns(QDialog& d) {
    auto& w = dynamic_cast<frmMIF&>(d);
    w.Combo1->setCurrentIndex(1);
    w.Combo2->setCurrentIndex(2);
    w.Combo3->setCurrentIndex(3);
    w.OKButton_Click();
    return int(d.result());
}

// The one message of a file refused as damaged UTF-8, naming its first bad place.
QStringList damagedUtf8(const QString& path, const QString& place) {
    return {"Файл \"" + path +
            "\" не прочитан: его текст в кодировке UTF-8, но в нем есть байты не этой кодировки (" + place +
            "). Сохраните файл в кодировке UTF-8 или Windows-1251 и повторите импорт."};
}

// A drawing imported: the status it ends with, an X its points give (none
// when nothing is written) and the box it shows, if any.
struct DxfCase {
    const char* what;
    QByteArray bytes;
    QString status;
    QString firstX;
    QString message = {};
};

class CoordinateImport : public GridFixture {
  protected:
    void SetUp() override {
        GridFixture::SetUp();
        ИмпортКоординат = {};
        НачальныеЗначенияИмпорта();
        settings::remove("User", "iImpExt");
        showSection("Расположение");
        form->ДобавитьРаздел(QString(), false);
        useTable("РУТочки");
        sImpPath = dir.path();
        ДокументИзменен = false;
        form->Статус("Готово.");
        dlg::script::clear();
    }
    void TearDown() override {
        ТочкиЧертежа.clear();
        КонтурыЧертежа.clear();
        ИмпортКоординат = {};
        GridFixture::TearDown();
    }
    void useTable(const char* key) {
        target = НомерЗакладки(key);
        focused = std::make_unique<Focused>(*form);
        focused->active = {true, "FG", true, target};
    }
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // The file chosen, then each dialog answered in turn; in a drawing section
    // the look of the points ("Импорт сведений") is confirmed after the insert
    // parameters.
    void run(const QString& path, std::vector<int (*)(QDialog&)> dialogs = {ok}) {
        dlg::script::files({path});
        for (size_t i = 0; i < dialogs.size(); ++i) {
            dlg::script::modal(dialogs[i]);
            if (i == 0 && drawing && dialogs[i] == ok) dlg::script::modal(ok);
        }
        КомандаИмпортКоординат(*focused);
    }
    // A MIF with its MID: the insert parameters, the look of the points and
    // the MID's columns confirmed (the names from the first column).
    void runMif(const QString& path) {
        dlg::script::files({path});
        dlg::script::modal(ok);
        dlg::script::modal(ok);
        dlg::script::modal([](QDialog& d) {
            dynamic_cast<frmMIF&>(d).OKButton_Click();
            return int(d.result());
        });
        КомандаИмпортКоординат(*focused);
    }
    QStringList column(int c) const {
        QStringList out;
        FlexGrid* g = form->таблицаПоля(target);
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, c);
        return out;
    }
    // Each drawing imported as "c.dxf" into an empty table.
    template <size_t N> void importEach(const DxfCase (&cases)[N]) {
        for (const DxfCase& c : cases) {
            form->ОчиститьТаблицу(form->таблицаПоля(target));
            dlg::script::clear();
            run(file("c.dxf", c.bytes));
            EXPECT_EQ(status(), c.status) << c.what;
            if (c.firstX.isEmpty())
                EXPECT_TRUE(column(3).join("").isEmpty()) << c.what;
            else
                EXPECT_TRUE(column(3).contains(c.firstX))
                    << c.what << ' ' << column(3).join(' ').toStdString();
            EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.what;
        }
    }
    QStringList messages() const {
        QStringList out;
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == "message") out << a.text;
        return out;
    }
    QTemporaryDir dir;
    std::unique_ptr<Focused> focused;
    int target = -1;
    bool drawing = true;
};

TEST_F(CoordinateImport, CsvIntoADrawingSectionStyledCountedAndMarked) {
    СтилиИмпорта = {};
    run(file("p.csv", "0;0\r\n0;10\r\n10;10\r\n10;0\r\n0;0\r\n"));
    EXPECT_EQ(dlg::script::pending(), 0u);
    EXPECT_EQ(status(), "Импортировано точек: 5");
    EXPECT_TRUE(ДокументИзменен);
    // Started at the north-west point and run clockwise, as the options start.
    EXPECT_EQ(column(3), (QStringList{"10.00", "10.00", "0", "0", "10.00"}));
    EXPECT_EQ(column(4), (QStringList{"0", "10.00", "10.00", "0", "0"}));
    EXPECT_EQ(column(5).value(0), "окружн.");
    EXPECT_EQ(column(6).value(0), "черный");
    EXPECT_EQ(column(7).value(0), "сплошная");
    EXPECT_EQ(settings::get("User", "iImpExt"), "1");
    EXPECT_EQ(sImpPath, QDir::toNativeSeparators(dir.path()));
}

TEST_F(CoordinateImport, OutsideDrawingSectionsNoStyleIsWritten) {
    showSection("Исходные");
    useTable("ИДГеоОснова");
    drawing = false;
    FlexGrid* g = form->таблицаПоля(target);
    run(file("p.tob", "1 100 200\r\n2 110 200\r\n"));
    EXPECT_EQ(status(), "Импортировано точек: 2");
    QStringList written;
    for (int c = 1; c < g->Cols(); ++c)
        if (!g->TextMatrix(1, c).isEmpty()) written << QString::number(c);
    EXPECT_EQ(written, (QStringList{"1", "4", "5"}));
}

TEST_F(CoordinateImport, KeptEntrySplitsTextFiles) {
    const QString path = file("P.TXT", "a b 5 6 7\r\n");
    // Entry 9 kept from the last run: the 2ТА5 total station, no text dialog.
    settings::save("User", "iImpExt", "9");
    run(path);
    EXPECT_EQ(dlg::script::pending(), 0u);
    EXPECT_EQ(status(), "Импортировано точек: 1");
    EXPECT_EQ(column(2).value(0), "5");

    // Any other entry: the text dialog; its Cancel leaves the grid alone.
    settings::save("User", "iImpExt", "4");
    const QStringList before = column(3);
    ДокументИзменен = false;
    run(path, {ok, cancel});
    EXPECT_EQ(dlg::script::pending(), 0u);
    EXPECT_EQ(status(), "Импорт не выполнен.");
    EXPECT_EQ(column(3), before);
    EXPECT_FALSE(ДокументИзменен);
}

TEST_F(CoordinateImport, EndsWithoutWriting) {
    const QString csv = file("p.csv", "1;2\r\n");
    const QString folder = dir.filePath("папка.csv");
    QDir().mkpath(folder);
    const testsupport::NamedPipe pipe(dir.filePath("канал.csv"));
    const auto choose = [&](const QString& path) {
        return [&, path] {
            dlg::script::files({path});
            КомандаИмпортКоординат(*focused);
        };
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        QString status;
        QStringList messages;
    } cases[] = {
        {"open dialog cancelled",
         [&] {
             dlg::script::push({});
             КомандаИмпортКоординат(*focused);
         },
         "Импорт не выполнен.",
         {}},
        {"insert parameters cancelled", [&] { run(csv, {cancel}); }, "Импорт не выполнен.", {}},
        // Refused before the parameters are asked; a pipe is never opened (its open would wait).
        {"a folder",
         choose(folder),
         "Импорт не выполнен.",
         {"Не удалось прочитать файл \"" + folder + "\": на месте файла папка."}},
        {"a named pipe",
         choose(pipe.path()),
         "Импорт не выполнен.",
         {"Не удалось прочитать файл \"" + pipe.path() + "\": это именованный канал, не обычный файл."}},
        {"unknown kind",
         [&] { run(file("p.xyz", "1;2")); },
         "Импорт не был выполнен.",
         {"Импорт из файла такого формата не предусмотрен."}},
        {"no point",
         [&] { run(file("e.tob", "x\r\n")); },
         "Нет ни одной точки для импорта. Пропущено строк, где X или Y не число: 1.",
         {}},
        {"no separator",
         [&] { run(file("n.csv", "1 2\r\n")); },
         "Нет ни одной точки для импорта. Пропущено строк, где X или Y не число: 1.",
         {"Неверный формат файла: нет символа-разделителя. Должен быть либо символ ; (точка с запятой), либо "
          "символ Tab."}},
    };
    for (const Case& c : cases) {
        dlg::script::clear();
        settings::remove("User", "iImpExt");
        const QString folder = sImpPath = QDir::tempPath();
        c.act();
        EXPECT_EQ(dlg::script::pending(), 0u) << c.what;
        EXPECT_EQ(status(), c.status) << c.what;
        EXPECT_EQ(messages(), c.messages) << c.what;
        EXPECT_TRUE(column(3).join("").isEmpty()) << c.what;
        EXPECT_FALSE(ДокументИзменен) << c.what;
        if (QString(c.what) == "open dialog cancelled") {
            EXPECT_FALSE(settings::contains("User", "iImpExt"));
            EXPECT_EQ(sImpPath, folder);
        }
    }

    // A typed name that does not exist: the folder moves and the entry is kept.
    dlg::script::clear();
    dlg::script::files({dir.filePath("none.csv")});
    КомандаИмпортКоординат(*focused);
    EXPECT_EQ(messages(), QStringList{"Файл не был найден."});
    EXPECT_EQ(sImpPath, QDir::toNativeSeparators(dir.path()));
    EXPECT_EQ(settings::get("User", "iImpExt"), "1");

    // A line table: refused before the open dialog.
    dlg::script::clear();
    useTable("РУЛинии");
    КомандаИмпортКоординат(*focused);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].startsWith("В выбранную Вами таблицу невозможно"));
}

TEST_F(CoordinateImport, ASkippedHeaderIsCountedInTheStatus) {
    run(file("h.csv", "Север;Восток\r\n0;0\r\n0;10,5\r\n10;10\r\n"));
    EXPECT_EQ(status(), "Импортировано точек: 3. Пропущено строк, где X или Y не число: 1.");
    EXPECT_TRUE(column(3).contains("10.00") && column(3).contains("0"));
    EXPECT_TRUE(column(4).contains("10.50"));
    EXPECT_TRUE(ДокументИзменен);
}

// A CSV header naming its columns puts X, Y and the names where it says;
// naming only one of X and Y ends the import with a box that says so.
TEST_F(CoordinateImport, ACsvHeaderNamesItsColumns) {
    run(file("n.csv", "Имя;X;Y\r\n1;100,5;200,25\r\n"));
    EXPECT_EQ(status(), "Импортировано точек: 1");
    EXPECT_EQ(column(2).value(0), "1");
    EXPECT_EQ(column(3).value(0), "100.50");
    EXPECT_EQ(column(4).value(0), "200.25");

    form->ОчиститьТаблицу(form->таблицаПоля(target));
    dlg::script::clear();
    ДокументИзменен = false;
    run(file("x.csv", "Имя;X;Высота\r\n1;100,5;200,25\r\n"));
    EXPECT_EQ(dlg::script::pending(), 0u);
    EXPECT_EQ(messages(),
              QStringList{"Неверный формат файла: в первой строке назван столбец X, но нет столбца Y."});
    EXPECT_EQ(status(), "Импорт не выполнен.");
    EXPECT_TRUE(column(3).join("").isEmpty());
    EXPECT_FALSE(ДокументИзменен);
}

// A file of points in UTF-8 keeps its names, with or without the byte-order
// mark, as one in Windows-1251 does; one that is UTF-8 but for a place is
// refused, naming the place. A MIF pair follows the Charset of its MIF.
TEST_F(CoordinateImport, FilesInUtf8KeepTheirNames) {
    const QByteArray utf8 = QStringLiteral("т1 429100.12 1302200.45\r\n").toUtf8();
    const struct {
        const char* name;
        QByteArray bytes;
        const char* note;
    } cases[] = {
        // "т1" is "С‚1" in Windows-1251, which nobody writes: UTF-8, without a word.
        {"utf8.tob", utf8, nullptr},
        {"bom.tob", "\xEF\xBB\xBF" + utf8, nullptr},
        {"cp.tob", cp1251::encode(QStringLiteral("т1 429100.12 1302200.45\r\n")), nullptr},
    };
    for (const auto& [name, bytes, note] : cases) {
        form->ОчиститьТаблицу(form->таблицаПоля(target));
        dlg::script::clear();
        const QString path = file(name, bytes);
        run(path);
        EXPECT_EQ(status(), "Импортировано точек: 1" +
                                (note ? ". Файл \"" + path + "\" " + QString::fromUtf8(note) : QString()))
            << name;
        EXPECT_EQ(column(2).value(0), "т1") << name;
        EXPECT_EQ(column(3).value(0), "429100.12") << name;
    }

    // A damaged stretch is one place however many bytes it holds; the mark is
    // no character of the first line.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* place;
    } broken[] = {
        {"broken.tob",
         QStringLiteral("пункт1 1 2\r\nт2 3 4\r\nт").toUtf8() + "\xF3" + QStringLiteral("3 5 6\r\n").toUtf8(),
         "строка 3, позиция 2"},
        {"note.csv",
         QStringLiteral("Имя;X;Y;Примечание\r\nт1;1;2;\r\nт2;3;4;").toUtf8() + QByteArray(16, '\xFF') +
             "\r\n",
         "строка 3, позиция 8"},
        {"halves.csv", QStringLiteral("пункт1;1;2\r\nт").toUtf8() + "\xED\xA0\xBD\xED\xB8\x80" + ";3;4\r\n",
         "строка 2, позиция 2"},
        {"mark.tob",
         "\xEF\xBB\xBF" + QStringLiteral("т1").toUtf8() + "\xE2" +
             QStringLiteral(" 1 2\r\nт2 3 4\r\n").toUtf8(),
         "строка 1, позиция 3"},
    };
    for (const auto& [name, bytes, place] : broken) {
        form->ОчиститьТаблицу(form->таблицаПоля(target));
        dlg::script::clear();
        const QString path = file(name, bytes);
        run(path);
        EXPECT_EQ(messages(), damagedUtf8(path, QString::fromUtf8(place))) << name;
        EXPECT_EQ(status(), "Импорт не выполнен.") << name;
        EXPECT_TRUE(column(3).join("").isEmpty()) << name;
    }

    const QString mif = file("u.mif", "Version 300\r\nCharset \"UTF-8\"\r\nDelimiter \",\"\r\nColumns 1\r\n"
                                      "  Name Char(10)\r\nData\r\nPoint 1 2\r\n");
    file("u.mid", QStringLiteral("\"т5\"\r\n").toUtf8());
    dlg::script::clear();
    runMif(mif);
    EXPECT_EQ(dlg::script::pending(), 0u);
    EXPECT_EQ(status(), "Импортировано точек: 1");
    EXPECT_EQ(column(2).value(0), "т5");
}

// A file of points in UTF-8 with a stray byte is read as Windows-1251 and the
// status says so, naming the place; one in Windows-1251 whose capitals pair
// with "—" and "±" into valid UTF-8 sequences is read, not refused.
TEST_F(CoordinateImport, Utf8ReadAsWindows1251IsToldAndWindows1251IsRead) {
    const QString stray = file(
        "stray.tob", QStringLiteral("н1 1 2\r\n2 3 4\r\n3 5 6\r\n4 7 8\r\n5").toUtf8() + "\xB9 9 10\r\n");
    const QString dashes =
        file("dashes.csv", cp1251::encode(QStringLiteral("Имя;X;Y;Примечание\r\nТ—1;1;2;М±0,10\r\nТ—2;3;4;"
                                                         "М±0,10\r\nТ—3;5;6;М±0,10\r\n")));
    struct Case {
        QString path, status;
        QStringList names;
    } cases[] = {
        {stray,
         "Импортировано точек: 5. Файл \"" + stray +
             "\" прочитан в кодировке Windows-1251: в кодировке UTF-8, указанной в нем или принятой без "
             "указания, он не читается (строка 5, позиция 2).",
         {"2", "3", "4", "5№", "РЅ1"}},
        {dashes, "Импортировано точек: 3", {"Т—1", "Т—2", "Т—3"}},
    };
    for (const Case& c : cases) {
        form->ОчиститьТаблицу(form->таблицаПоля(target));
        dlg::script::clear();
        run(c.path);
        EXPECT_EQ(messages(), QStringList{}) << c.path.toStdString();
        EXPECT_EQ(status(), c.status) << c.path.toStdString();
        QStringList names = column(2).mid(0, c.names.size());
        names.sort();
        EXPECT_EQ(names, c.names) << c.path.toStdString();
    }
}

// A MID is read in the encoding its MIF's Charset states: a Windows-1251 MID
// whose bytes the byte rule refuses (its letters pair into UTF-8 sequences
// but for one) is read by "WindowsCyrillic"; a MID in UTF-8 under
// "WindowsCyrillic" is read as UTF-8 with a note naming it, as one in
// Windows-1251 under "UTF-8" is read as Windows-1251 with a note.
TEST_F(CoordinateImport, AMidIsReadInTheCharsetItsMifStates) {
    const QString path = dir.filePath("c.mif");
    const QString mid = dir.filePath("c.mid");
    const auto mif = [](const char* charset) {
        return QByteArray("Version 300\r\nCharset \"") + charset +
               "\"\r\nDelimiter \",\"\r\nColumns 1\r\n  Name Char(10)\r\nData\r\n"
               "Point 1 2\r\nPoint 3 4\r\nPoint 5 6\r\n";
    };
    const QStringList ёNames{"ВЁ1", "ГЁ2", "Ж3"}, тNames{"т1", "т2", "т3"}, нNames{"н1", "н2", "н3"},
        рNames{"Р—1", "Р—2", "Р—3"};
    const auto midOf = [](const QStringList& names, bool utf8) {
        QByteArray out;
        for (const QString& n : names)
            out += "\"" + (utf8 ? n.toUtf8() : cp1251::encode(n)) + "\"\r\n";
        return out;
    };
    struct Case {
        const char* what;
        QByteArray mif, mid;
        QStringList names;
        QString note;
    } cases[] = {
        {"Windows-1251 by WindowsCyrillic", mif("WindowsCyrillic"), midOf(ёNames, false), ёNames, {}},
        {"UTF-8 under WindowsCyrillic", mif("WindowsCyrillic"), midOf(нNames, true), нNames,
         ". В файле \"" + mid +
             "\" указана кодировка Windows-1251, но его текст в кодировке UTF-8: он прочитан в ней."},
        // "Р—" is the UTF-8 of "З": neither reading makes a word, and the Charset is followed.
        {"Windows-1251 that reads as well in UTF-8 under WindowsCyrillic", mif("WindowsCyrillic"),
         midOf(рNames, false), рNames,
         ". Файл \"" + mid +
             "\" прочитан в указанной в нем кодировке Windows-1251; в кодировке UTF-8 он читается иначе "
             "(строка 1: \"З1\", а не \"Р—1\")."},
        {"Windows-1251 under UTF-8", mif("UTF-8"), midOf(тNames, false), тNames,
         ". В файле \"" + mid +
             "\" указана кодировка UTF-8, но его текст не в ней (строка 1, позиция 2): он прочитан в "
             "кодировке Windows-1251."},
    };
    for (const Case& c : cases) {
        form->ОчиститьТаблицу(form->таблицаПоля(target));
        dlg::script::clear();
        file("c.mif", c.mif);
        file("c.mid", c.mid);
        runMif(path);
        EXPECT_EQ(dlg::script::pending(), 0u) << c.what;
        EXPECT_EQ(messages(), QStringList{}) << c.what;
        EXPECT_EQ(status(), "Импортировано точек: 3" + c.note) << c.what;
        QStringList names = column(2).mid(0, 3);
        names.sort();
        EXPECT_EQ(names, c.names) << c.what;
    }
}

// A CSV written with the captions of the program's own coordinate tables, in
// Windows-1251, is read from the columns they name.
TEST_F(CoordinateImport, ACsvWithTheProgramsCaptionsIsReadFromItsColumns) {
    run(file("own.csv",
             cp1251::encode(QStringLiteral("№;X, м;Y, м\r\n1;6170000,10;1302000,20\r\n"
                                           "2;6170010,10;1302000,20\r\n3;6170010,10;1302010,20\r\n"))));
    EXPECT_EQ(status(), "Импортировано точек: 3");
    QStringList x = column(3).mid(0, 3), names = column(2).mid(0, 3);
    x.sort();
    names.sort();
    EXPECT_EQ(x, (QStringList{"6170000.10", "6170010.10", "6170010.10"}));
    EXPECT_EQ(names, (QStringList{"1", "2", "3"}));
}

// A file that cannot be read, or is larger than a text of points can be,
// ends the import with a box that names it and says why; nothing is written.
TEST_F(CoordinateImport, UnreadableAndOversizedFilesSayWhy) {
    const qint64 size = 513 * 1024 * 1024;
    struct Case {
        QString name;
        bool large;
        QString reason;
    } cases[] = {
        {"big.csv", true, "не прочитан: его размер 513 МБ больше допустимых 512 МБ."},
        {"big.txt", true, "не прочитан: его размер 513 МБ больше допустимых 512 МБ."},
        {"big.dxf", true, "не прочитан: его размер 513 МБ больше допустимых 512 МБ."},
        {"big.mif", true, "не прочитан: его размер 513 МБ больше допустимых 512 МБ."},
        {"big.tob", true, "не прочитан: его размер 513 МБ больше допустимых 512 МБ."},
        {"mem.csv", false, ": ошибка ввода-вывода."},
        {"mem.txt", false, ": ошибка ввода-вывода."},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        std::optional<testsupport::UnreadableFile> unreadable;
        if (c.large) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(size)); // sparse: nothing of it is in memory or on the disk
        } else {
            // Opened like any file, but every read of it fails.
            testsupport::writeBytes(path, "1 100 200\r\n");
            unreadable.emplace(path);
        }
        dlg::script::clear();
        ДокументИзменен = false;
        run(path);
        EXPECT_EQ(dlg::script::pending(), 0u) << c.name.toStdString();
        ASSERT_EQ(messages().size(), 1u) << c.name.toStdString();
        EXPECT_TRUE(messages()[0].contains(path)) << messages()[0].toStdString();
        EXPECT_TRUE(messages()[0].endsWith(c.reason)) << messages()[0].toStdString();
        EXPECT_EQ(status(), "Импорт не выполнен.") << c.name.toStdString();
        EXPECT_TRUE(column(3).join("").isEmpty()) << c.name.toStdString();
        EXPECT_FALSE(ДокументИзменен) << c.name.toStdString();
        QFile::remove(path);
    }
}

// The text dialog checks its columns against the lines of the chosen file.
TEST_F(CoordinateImport, TheTextWindowRefusesAColumnTheFileDoesNotHave) {
    const QString path = file("p.txt", "1 100 200\r\n2 110 200\r\n3 110 210\r\n");
    QStringList refusals;
    dlg::script::files({path});
    dlg::script::modal(ok); // insert parameters
    dlg::script::modal(ok); // the look of the points
    dlg::script::modal([&](QDialog& d) {
        auto& w = dynamic_cast<frmImTxt&>(d);
        w.Text2[0]->setText("1");
        w.Text2[1]->setText("2");
        w.Text2[2]->setText("4"); // the lines have three fields
        w.OKButton_Click();
        refusals = messages();
        EXPECT_EQ(РезультатДиалога, 0);
        w.Text2[2]->setText("3");
        w.OKButton_Click();
        return int(d.result());
    });
    КомандаИмпортКоординат(*focused);
    EXPECT_EQ(dlg::script::pending(), 0u);
    EXPECT_EQ(refusals, QStringList{"Номер столбца Y (4) больше количества столбцов в строках файла \"" +
                                    path + "\" (3)."});
    EXPECT_EQ(status(), "Импортировано точек: 3");
    QStringList names = column(2).mid(0, 3);
    names.sort();
    EXPECT_EQ(names, (QStringList{"1", "2", "3"})); // the names from the first field
}

TEST_F(CoordinateImport, DxfFiguresKeepTheirContours) {
    // A closed square and an open line: the square is closed in the grid, the line is not.
    const QByteArray dxf = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n70\n1\n10\n0\n20\n0\n10\n0\n20\n10\n10\n"
                           "10\n20\n10\n10\n10\n20\n0\n0\nLINE\n10\n50\n20\n60\n11\n70\n21\n80\n0\nENDSEC\n";
    run(file("d.dxf", dxf));
    EXPECT_EQ(status(), "Импортировано точек: 6");
    EXPECT_EQ(column(3), (QStringList{"10.00", "10.00", "0", "0", "10.00", "60.00", "80.00"}));
}

// An entity of a class the drawing declares is of a kind not read, wherever
// its CLASSES section stands: before the entities or after them. A name that
// is neither a kind of DXF nor a declared class is counted as not read.
TEST_F(CoordinateImport, AClassIsKnownWhereverItsSectionStands) {
    const QByteArray classes =
        "  0\r\nSECTION\r\n  2\r\nCLASSES\r\n  0\r\nCLASS\r\n  1\r\nAECC_COGO_POINT\r\n"
        "  2\r\nAeccDbCogoPoint\r\n  3\r\nCIVIL_APP\r\n 90\r\n0\r\n  0\r\nENDSEC\r\n";
    const auto drawing = [](const QByteArray& before, const QByteArray& name, const QByteArray& after) {
        return before + "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\n" + name +
               "\r\n 10\r\n2250009.90\r\n 20\r\n6170009.90\r\n"
               "  0\r\nPOINT\r\n 10\r\n2250001.10\r\n 20\r\n6170001.10\r\n"
               "  0\r\nPOINT\r\n 10\r\n2250002.20\r\n 20\r\n6170002.20\r\n  0\r\nENDSEC\r\n" +
               after + "  0\r\nEOF\r\n";
    };
    const QString notRead = "Импортировано точек: 2. Пропущено объектов, которые не удалось прочитать: 1.";
    const DxfCase cases[] = {
        {"the classes before the entities", drawing(classes, "AECC_COGO_POINT", ""), "Импортировано точек: 2",
         "6170002.20"},
        {"the classes after the entities", drawing("", "AECC_COGO_POINT", classes), "Импортировано точек: 2",
         "6170002.20"},
        {"a name no section declares", drawing("", "AECC_COGO_POINTS", classes), notRead, "6170002.20"},
        {"no classes at all", drawing("", "AECC_COGO_POINT", ""), notRead, "6170002.20"},
    };
    importEach(cases);
}

// A drawing of points: its header (version and code page when given), a
// TEXT holding `label`, then a POINT at each north and east.
QByteArray dxfOf(const QByteArray& version, const QByteArray& page, const QByteArray& label,
                 const std::vector<std::pair<QByteArray, QByteArray>>& points) {
    QByteArray out = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n";
    if (!version.isEmpty()) out += "  9\r\n$ACADVER\r\n  1\r\n" + version + "\r\n";
    if (!page.isEmpty()) out += "  9\r\n$DWGCODEPAGE\r\n  3\r\n" + page + "\r\n";
    out += "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nTEXT\r\n 10\r\n0\r\n 20\r\n0\r\n"
           "  1\r\n" +
           label + "\r\n";
    for (const auto& [north, east] : points)
        out += "  0\r\nPOINT\r\n 10\r\n" + east + "\r\n 20\r\n" + north + "\r\n";
    return out + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

const std::vector<std::pair<QByteArray, QByteArray>> kFivePoints{{"6170000.10", "1302000.10"},
                                                                 {"6170010.20", "1302000.20"},
                                                                 {"6170010.30", "1302010.30"},
                                                                 {"6170000.40", "1302010.40"},
                                                                 {"6170005.50", "1302005.50"}};

QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

// The bytes of a text in UTF-16 or UTF-32 with its mark, as a spreadsheet's
// "Unicode text" or an editor saves it.
QByteArray wide(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// A mark of UTF-16 or UTF-32 decides how every coordinate file is read: a
// list saved as "Unicode text" (Tab-separated UTF-16LE), a drawing, a MIF and
// its MID, whatever the file states. Bytes that are no character of the
// marked encoding refuse the file naming the place.
TEST_F(CoordinateImport, AFileMarkedUtf16OrUtf32IsReadInIt) {
    const QString list = "Номер точки\tX\tY\r\nн1\t6170001,10\t2250001,10\r\n"
                         "н2\t6170002,20\t2250002,20\r\nн3\t6170003,30\t2250003,30\r\n";
    const std::pair<const char*, QStringConverter::Encoding> encodings[] = {
        {"UTF-16LE", QStringConverter::Utf16LE},
        {"UTF-16BE", QStringConverter::Utf16BE},
        {"UTF-32LE", QStringConverter::Utf32LE},
        {"UTF-32BE", QStringConverter::Utf32BE},
    };
    for (const auto& [what, encoding] : encodings) {
        form->ОчиститьТаблицу(form->таблицаПоля(target));
        dlg::script::clear();
        run(file("u.csv", wide(list, encoding)));
        EXPECT_EQ(messages(), QStringList{}) << what;
        EXPECT_EQ(status(), "Импортировано точек: 3") << what;
        EXPECT_EQ(sorted(column(2).mid(0, 3)), (QStringList{"н1", "н2", "н3"})) << what;
        EXPECT_TRUE(column(3).contains("6170001.10")) << what;
    }

    // A drawing stating ANSI_1251 in UTF-16: the mark decides.
    form->ОчиститьТаблицу(form->таблицаПоля(target));
    dlg::script::clear();
    run(file("u.dxf",
             wide(QString::fromUtf8(dxfOf("AC1015", "ANSI_1251", "Участок", kFivePoints)), QStringConverter::Utf16LE)));
    EXPECT_EQ(messages(), QStringList{});
    EXPECT_EQ(status(), "Импортировано точек: 5");
    EXPECT_TRUE(column(3).contains("6170000.10"));

    // A MIF in UTF-16 states the MID's encoding: a MID without a mark follows
    // its Charset, one with a mark is read by it.
    const QString mifText = "Version 300\r\nCharset \"WindowsCyrillic\"\r\nDelimiter \",\"\r\nColumns 1\r\n"
                            "  Name Char(10)\r\nData\r\nPoint 1 2\r\nPoint 3 4\r\n";
    const QString mif = file("u.mif", wide(mifText, QStringConverter::Utf16LE));
    for (const QByteArray& mid : {cp1251::encode(QStringLiteral("\"ВЁ1\"\r\n\"ГЁ2\"\r\n")),
                                  wide(QStringLiteral("\"ВЁ1\"\r\n\"ГЁ2\"\r\n"), QStringConverter::Utf16BE)}) {
        form->ОчиститьТаблицу(form->таблицаПоля(target));
        dlg::script::clear();
        file("u.mid", mid);
        runMif(mif);
        EXPECT_EQ(messages(), QStringList{});
        EXPECT_EQ(status(), "Импортировано точек: 2");
        EXPECT_EQ(sorted(column(2).mid(0, 2)), (QStringList{"ВЁ1", "ГЁ2"}));
    }

    // Half a surrogate pair, a value past U+10FFFF, an odd last byte.
    const QByteArray sound = wide("н1\t1\t2\r\nн2\t3\t4\r\n", QStringConverter::Utf16LE);
    const struct {
        const char* what;
        QByteArray bytes;
        const char* encoding;
        const char* place;
    } damaged[] = {
        {"a lone high surrogate", sound.first(18) + QByteArray("\x3D\xD8", 2) + sound.sliced(18), "UTF-16LE",
         "строка 2, позиция 1"},
        {"an odd byte at the end", sound + 'x', "UTF-16LE", "строка 3, позиция 1"},
        {"past U+10FFFF", QByteArray("\xFF\xFE\x00\x00", 4) + QByteArray("1\0\0\0\0\0\x11\0", 8), "UTF-32LE",
         "строка 1, позиция 2"},
    };
    for (const auto& c : damaged) {
        form->ОчиститьТаблицу(form->таблицаПоля(target));
        dlg::script::clear();
        const QString path = file("d.csv", c.bytes);
        run(path);
        EXPECT_EQ(messages(), QStringList{"Файл \"" + path + "\" не прочитан: метка в его начале говорит о кодировке " +
                                          c.encoding + ", но в нем есть байты не этой кодировки (" +
                                          QString::fromUtf8(c.place) +
                                          "). Сохраните файл в кодировке UTF-8 или Windows-1251 и повторите импорт."})
            << c.what;
        EXPECT_EQ(status(), "Импорт не выполнен.") << c.what;
        EXPECT_TRUE(column(3).join("").isEmpty()) << c.what;
    }
}

// Of two columns that could give the names, the one whose caption names the
// points most exactly gives them, and the status says which one where the
// other could have or holds a word of points; a file read other than it
// states keeps its note beside the note of the names.
TEST_F(CoordinateImport, TheCaptionNamingThePointsGivesTheNamesAndEveryNoteIsKept) {
    const struct {
        const char* caption;
        const char* first; // what the first column holds
        QStringList names;
        QString status = "Импортировано точек: 3";
    } cases[] = {
        {"Название;Точка;X;Y", "ЗУ1", {"н1", "н2", "н3"},
         "Импортировано точек: 3. Имена точек взяты из столбца «Точка», а не из «Название»."},
        {"Точка стояния;Точка;X;Y", "ст1", {"н1", "н2", "н3"},
         "Импортировано точек: 3. Имена точек взяты из столбца «Точка», а не из «Точка стояния»."},
        {"Точек в контуре;Точка;X;Y", "3", {"н1", "н2", "н3"}},
        {"Point code;Point;X;Y", "FNC", {"н1", "н2", "н3"}},
        {"№ п/п;№точки;X;Y", "1", {"н1", "н2", "н3"},
         "Импортировано точек: 3. Имена точек взяты из столбца «№точки», а не из «№ п/п»."},
        {"Наименование;Координата X;Координата Y", nullptr, {"н1", "н2", "н3"}},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.caption) + "\r\n";
        for (int i = 1; i <= 3; ++i)
            text += (c.first ? QString::fromUtf8(c.first) + ';' : QString()) +
                    QString("н%1;617000%1,10;225000%1,10\r\n").arg(i);
        form->ОчиститьТаблицу(form->таблицаПоля(target));
        dlg::script::clear();
        run(file("c.csv", cp1251::encode(text)));
        EXPECT_EQ(messages(), QStringList{}) << c.caption;
        EXPECT_EQ(status(), c.status) << c.caption;
        EXPECT_EQ(sorted(column(2).mid(0, 3)), c.names) << c.caption;
    }

    // "Р—1" in Windows-1251 is the UTF-8 of "З1": read as UTF-8 with the note
    // quoting the other reading, and the note that no column gave the names.
    form->ОчиститьТаблицу(form->таблицаПоля(target));
    dlg::script::clear();
    const QString path = file("c.csv", QStringLiteral("Code;X;Y\r\nЗ1;1;2\r\nЗ2;3;4\r\n").toUtf8());
    run(path);
    EXPECT_EQ(status(), "Импортировано точек: 2. Файл \"" + path +
                            "\" прочитан в кодировке UTF-8; в кодировке Windows-1251 он читается иначе (строка 2: "
                            "\"Р—1\", а не \"З1\"). Столбец имен точек не найден, имена из файла не взяты; не "
                            "использованы столбцы: «Code».");
}

// The caption rows of the lists engineers keep (captions.txt), each with the
// column its points' names come from, the other columns whose captions name
// points, names or numbers or another point, and those describing the point.
// The names come from that column; the status names it whenever another
// could have given them or names another point, never one that describes the
// point, and names the columns passed over where none gives them.
TEST_F(CoordinateImport, EveryCaptionRowGivesTheNamesOfItsPointsColumn) {
    QFile list(QStringLiteral(ZVT_FIXTURES "/import/coordinates/captions.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    int read = 0;
    for (const QByteArray& bytes : list.readAll().split('\n')) {
        const QString line = QString::fromUtf8(bytes);
        // "# " begins a comment; "#" alone is a caption.
        if (line.isEmpty() || line.startsWith(u"# ")) continue;
        const std::string what = bytes.toStdString();
        ++read;
        const QStringList parts = line.split(u'|');
        ASSERT_TRUE(parts.size() == 3 || parts.size() == 4) << what;
        const QStringList captions = parts[0].split(u';');
        const int names = parts[1].toInt();
        QList<int> others;
        for (const QString& c : parts[2].split(u',', Qt::SkipEmptyParts))
            others << c.toInt();
        // Row r's field in column c holds c*100 + r: a name tells its column, an X its own.
        QString text = parts[0] + "\r\n";
        for (int r = 1; r <= 3; ++r) {
            QStringList fields;
            for (int c = 1; c <= captions.size(); ++c)
                fields << QString::number(c * 100 + r);
            text += fields.join(u';') + "\r\n";
        }
        form->ОчиститьТаблицу(form->таблицаПоля(target));
        dlg::script::clear();
        run(file("c.csv", cp1251::encode(text)));
        EXPECT_EQ(messages(), QStringList{}) << what;
        const int x = int(column(3).value(0).toDouble()) / 100, y = int(column(4).value(0).toDouble()) / 100;
        ASSERT_GT(x, 0) << what;
        QStringList expected;
        for (int r = 1; r <= 3; ++r)
            expected << QString::number(names > 0 ? names * 100 + r : r);
        EXPECT_EQ(sorted(column(2).mid(0, 3)), expected) << what;

        const auto quoted = [&](int c) { return u'«' + captions[c - 1] + u'»'; };
        QStringList passed;
        for (const int c : others)
            passed << quoted(c);
        if (names == 0)
            for (int c = 1; c <= captions.size(); ++c)
                if (c != x && c != y && !captions[c - 1].isEmpty()) passed << quoted(c);
        QString note;
        if (names > 0 && !passed.isEmpty())
            note = ". Имена точек взяты из столбца " + quoted(names) + ", а не из " + passed.join(", ") + '.';
        else if (names == 0 && !passed.isEmpty())
            note = ". Столбец имен точек не найден, имена из файла не взяты; не использованы столбцы: " +
                   passed.join(", ") + '.';
        EXPECT_EQ(status(), "Импортировано точек: 3" + note) << what;
        if (parts.size() == 4)
            for (const QString& c : parts[3].split(u',')) {
                ASSERT_GT(names, 0) << what;
                EXPECT_FALSE(others.contains(c.toInt())) << what;
                EXPECT_FALSE(status().contains(quoted(c.toInt()))) << what << ": " << c.toStdString();
            }
    }
    EXPECT_GT(read, 0);
}

// The "\U+" escapes of a value are opened once it is paired with its code:
// an escaped line break in a text neither shifts the pairs nor drops a
// point, and an escape the reader meets in a value it reads stands for its
// character.
TEST_F(CoordinateImport, DxfEscapesOpenAfterTheirValueIsPaired) {
    const auto three =
        std::vector<std::pair<QByteArray, QByteArray>>(kFivePoints.begin(), kFivePoints.begin() + 3);
    const DxfCase cases[] = {
        {"LF in a text", dxfOf("AC1015", "ANSI_1251", "a\\U+000Ab", kFivePoints), "Импортировано точек: 5",
         "6170000.10"},
        {"CR in a text", dxfOf("AC1015", "ANSI_1251", "a\\U+000Db", three), "Импортировано точек: 3",
         "6170000.10"},
        {"CR LF in a text", dxfOf("", "", "\\U+000D\\U+000A", three), "Импортировано точек: 3", "6170000.10"},
        {"an escaped digit of a coordinate",
         dxfOf("AC1015", "ANSI_1251", "a", {{"\\U+0036170000.10", "1302000.10"}}), "Импортировано точек: 1",
         "6170000.10"},
    };
    importEach(cases);
}

// A drawing is read in the encoding its version and code page state: a
// Windows-1251 drawing whose bytes the byte rule refuses (its letters pair
// into UTF-8 sequences but for one) is read by its ANSI_1251; a drawing of
// AC1021 or later is UTF-8 whatever page it names. A drawing whose bytes
// contradict its single-byte page is read as UTF-8 with a note; a page the
// program does not follow (UTF-7, UTF-16, EBCDIC) leaves the bytes to decide,
// with a note, and its coordinates are read as written.
TEST_F(CoordinateImport, ADxfDrawingIsReadInTheEncodingItStates) {
    const QByteArray windows = cp1251::encode(QStringLiteral("ВЁ1 ГЁ2 Ж3"));
    const QByteArray utf8 = QStringLiteral("т1").toUtf8();
    const auto three =
        std::vector<std::pair<QByteArray, QByteArray>>(kFivePoints.begin(), kFivePoints.begin() + 3);
    const QString path = dir.filePath("c.dxf");
    const auto unread = [&](const char* page, const char* encoding) {
        return "Импортировано точек: 1. В файле \"" + path + "\" указана кодовая страница " + page +
               ", которую программа не читает: текст прочитан в кодировке " + encoding + ".";
    };
    const DxfCase cases[] = {
        {"Windows-1251 of AC1015 by its code page",
         dxfOf("AC1015", "ANSI_1251", windows, three),
         "Импортировано точек: 3",
         "6170000.10",
         {}},
        // Its pairs of valid UTF-8 ("ВЁ" is U+00A8) are no Russian: Windows-1251 by its bytes too.
        {"the same bytes without a code page",
         dxfOf("AC1015", "", windows, three),
         "Импортировано точек: 3",
         "6170000.10",
         {}},
        {"UTF-8 of AC1024 naming ANSI_1251",
         dxfOf("AC1024", "ANSI_1251", utf8, three),
         "Импортировано точек: 3",
         "6170000.10",
         {}},
        {"UTF-8 of AC1015 naming ANSI_1251",
         dxfOf("AC1015", "ANSI_1251", QStringLiteral("н1").toUtf8(), three),
         "Импортировано точек: 3. В файле \"" + path +
             "\" указана кодировка Windows-1251, но его текст в кодировке UTF-8: он прочитан в ней.",
         "6170000.10",
         {}},
        // "т1" is "С‚1" in Windows-1251, which nobody writes: UTF-8 against the page stated, told.
        {"UTF-8 of a single letter under the ANSI_1251 of AC1015",
         dxfOf("AC1015", "ANSI_1251", utf8, three),
         "Импортировано точек: 3. В файле \"" + path +
             "\" указана кодировка Windows-1251, но его текст в кодировке UTF-8: он прочитан в ней.",
         "6170000.10",
         {}},
        // "З1" is "Р—1" in Windows-1251, which a person writes as well: the page is followed, told.
        {"UTF-8 that reads as well in the ANSI_1251 of AC1015",
         dxfOf("AC1015", "ANSI_1251", QStringLiteral("З1").toUtf8(), three),
         "Импортировано точек: 3. Файл \"" + path +
             "\" прочитан в указанной в нем кодировке Windows-1251; в кодировке UTF-8 он читается иначе "
             "(строка 26: \"З1\", а не \"Р—1\").",
         "6170000.10",
         {}},
        {"UTF-7",
         dxfOf("AC1015", "ANSI_65000", "a", {{"+6170002.5", "1302000.10"}}),
         unread("ANSI_65000", "Windows-1251"),
         "6170002.50",
         {}},
        {"UTF-16",
         dxfOf("AC1015", "ANSI_1200", utf8, {{"6170002.5", "1302000.10"}}),
         unread("ANSI_1200", "UTF-8"),
         "6170002.50",
         {}},
        {"EBCDIC",
         dxfOf("AC1015", "DOS037", "a", {{"6170002.5", "1302000.10"}}),
         unread("DOS037", "Windows-1251"),
         "6170002.50",
         {}},
        {"EBCDIC Latin-1",
         dxfOf("AC1015", "DOS1047", "a", {{"6170002.5", "1302000.10"}}),
         unread("DOS1047", "Windows-1251"),
         "6170002.50",
         {}},
    };
    importEach(cases);
}

// A CSV in Windows-1251 whose capitals pair with signs into valid UTF-8 of no
// Russian imports its four points under their names, without a word of the
// encoding; one whose pairs are the UTF-8 of "З" beside bytes that are no
// UTF-8, or beside pairs of no Russian, is Windows-1251 too, and the status
// says so; one that is as well the UTF-8 of Russian letters, neither reading
// making a word, is read as UTF-8 and the status quotes the other reading;
// UTF-8 of Russian names and notes with a stray byte is refused at its place.
TEST_F(CoordinateImport, ACsvInWindows1251ImportsItsNamesAndDamagedUtf8IsRefused) {
    for (const encodingcases::Case& c : encodingcases::cases()) {
        form->ОчиститьТаблицу(form->таблицаПоля(target));
        dlg::script::clear();
        ДокументИзменен = false;
        const QByteArray bytes = c.csv();
        const QString path = file("c.csv", bytes);
        run(path);
        if (c.kind == encodingcases::Kind::Damaged) {
            EXPECT_EQ(messages(), damagedUtf8(path, "строка 4, позиция 20")) << c.what;
            EXPECT_EQ(status(), "Импорт не выполнен.") << c.what;
            EXPECT_TRUE(column(3).join("").isEmpty()) << c.what;
            EXPECT_FALSE(ДокументИзменен) << c.what;
            continue;
        }
        const outsidetext::Utf8Scan scan = outsidetext::scanUtf8(bytes);
        const bool utf8 = c.kind == encodingcases::Kind::Undecided;
        EXPECT_EQ(messages(), QStringList{}) << c.what;
        EXPECT_EQ(
            status(),
            "Импортировано точек: 4" +
                (c.kind == encodingcases::Kind::Silent ? QString()
                 : utf8
                     ? ". " + outsidetext::undecidedNote(path, outsidetext::differenceOf(bytes, scan, true))
                     : ". " + outsidetext::notUtf8Note(path, outsidetext::differenceOf(bytes, scan, false))))
            << c.what;
        QStringList names = column(2).mid(0, 4), expected = c.names(utf8);
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected) << c.what;
    }
}

// UTF-8 lists of the shapes engineers write import as written: their names,
// and a status that says nothing of the encoding, but for the lists whose
// Windows-1251 reading is what a person writes too ("Р—1" of "З1").
TEST_F(CoordinateImport, GeneratedUtf8ListsImportAsWritten) {
    for (const encodingcases::List& list : encodingcases::generatedLists()) {
        const std::string what = list.text().toStdString();
        form->ОчиститьТаблицу(form->таблицаПоля(target));
        dlg::script::clear();
        const QByteArray bytes = list.text().toUtf8();
        const QString path = file("c.csv", bytes);
        run(path);
        EXPECT_EQ(messages(), QStringList{}) << what;
        const QString count = "Импортировано точек: " + QString::number(list.lines.size() - 1);
        EXPECT_EQ(status(),
                  list.readsBothWays()
                      ? count + ". " +
                            outsidetext::undecidedNote(
                                path, outsidetext::differenceOf(bytes, outsidetext::scanUtf8(bytes), true))
                      : count)
            << what;
        QStringList names = column(2).mid(0, list.lines.size() - 1), expected = list.names();
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected) << what;
    }
}

// UTF-8 of single-letter names with one name of a character written as two
// surrogate halves (as some programs write characters past U+FFFF) is UTF-8
// of Russian but for that place: refused naming it, not read as "РЅ1".
TEST_F(CoordinateImport, SingleLetterNamesInUtf8DamagedAtOnePlaceAreRefusedThere) {
    const QString path = file("c.csv", QStringLiteral("N;X;Y\r\nн1;1;2\r\nн2;3;4\r\nт").toUtf8() +
                                           "\xED\xA0\xBD\xED\xB8\x80" + ";5;6\r\n");
    ДокументИзменен = false;
    run(path);
    EXPECT_EQ(messages(), damagedUtf8(path, "строка 4, позиция 2"));
    EXPECT_EQ(status(), "Импорт не выполнен.");
    EXPECT_TRUE(column(3).join("").isEmpty());
    EXPECT_FALSE(ДокументИзменен);
}

// The files of the encoding faults as they were met, with what the status says.
TEST_F(CoordinateImport, TheStatusSaysHowAFileThatReadsTwoWaysWasRead) {
    const struct {
        const char* what;
        const char* text; // in Windows-1251
        QStringList names;
        const char* note;
    } cases[] = {
        {"one pair of the UTF-8 of a letter among pairs of no Russian",
         "Name;X;Y;Note\r\nТ—1;1;2;М±0,10\r\nТ—2;3;4;М±0,10\r\nТ—3;5;6;М±0,10\r\nР—4;7;8;М±0,10\r\n",
         {"Т—1", "Т—2", "Т—3", "Р—4"},
         "в кодировке Windows-1251; в кодировке UTF-8 он читается иначе (строка 2: \"җ1\", а не \"Т—1\")."},
        {"pairs that are the UTF-8 of a letter, neither reading making a word",
         "N;X;Y\r\nР—1;1;2\r\nР—2;3;4\r\nР—3;5;6\r\nР—4;7;8\r\n",
         {"З1", "З2", "З3", "З4"},
         "в кодировке UTF-8; в кодировке Windows-1251 он читается иначе (строка 2: \"Р—1\", а не \"З1\")."},
        {"the same with a name that is no UTF-8",
         "Name;X;Y\r\nР—1;1;2\r\nР—2;3;4\r\nР—3;5;6\r\nн4;7;8\r\n",
         {"Р—1", "Р—2", "Р—3", "н4"},
         "в кодировке Windows-1251: в кодировке UTF-8, указанной в нем или принятой без указания, он не "
         "читается (строка 5, позиция 1)."},
    };
    for (const auto& c : cases) {
        form->ОчиститьТаблицу(form->таблицаПоля(target));
        dlg::script::clear();
        const QString path = file("c.csv", cp1251::encode(QString::fromUtf8(c.text)));
        run(path);
        EXPECT_EQ(messages(), QStringList{}) << c.what;
        EXPECT_EQ(status(),
                  "Импортировано точек: 4. Файл \"" + path + "\" прочитан " + QString::fromUtf8(c.note))
            << c.what;
        QStringList names = column(2).mid(0, 4), expected = c.names;
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected) << c.what;
    }
}

// The same texts as the one label of a drawing: read in its ANSI_1251, with
// the note where they hold UTF-8 of Russian, or by its bytes where it names no
// code page; damaged UTF-8 naming no page is refused.
TEST_F(CoordinateImport, ADrawingInWindows1251IsReadAndDamagedUtf8IsRefused) {
    const auto three =
        std::vector<std::pair<QByteArray, QByteArray>>(kFivePoints.begin(), kFivePoints.begin() + 3);
    const QString path = dir.filePath("c.dxf");
    for (const char* page : {"ANSI_1251", ""})
        for (const encodingcases::Case& c : encodingcases::cases()) {
            const std::string what = std::string(*page ? "ANSI_1251: " : "no page: ") + c.what;
            const QByteArray bytes = dxfOf("AC1015", page, c.bytes(c.lines.join(u' ')), three);
            const outsidetext::Utf8Scan scan = outsidetext::scanUtf8(bytes);
            form->ОчиститьТаблицу(form->таблицаПоля(target));
            dlg::script::clear();
            run(file("c.dxf", bytes));
            if (c.kind == encodingcases::Kind::Damaged && !*page) {
                EXPECT_EQ(messages(), damagedUtf8(path, outsidetext::badPlaceText(scan))) << what;
                EXPECT_EQ(status(), "Импорт не выполнен.") << what;
                continue;
            }
            EXPECT_EQ(messages(), QStringList{}) << what;
            const QString note =
                c.kind == encodingcases::Kind::Silent ? QString()
                : c.kind == encodingcases::Kind::Undecided && !*page
                    ? ". " + outsidetext::undecidedNote(path, outsidetext::differenceOf(bytes, scan, true))
                    : ". " + outsidetext::notUtf8Note(path, outsidetext::differenceOf(bytes, scan, false),
                                                      *page ? "Windows-1251" : "");
            EXPECT_EQ(status(), "Импортировано точек: 3" + note) << what;
            EXPECT_TRUE(column(3).contains("6170000.10")) << what;
        }
}

TEST_F(CoordinateImport, MifPairs) {
    const QByteArray mif = "Data\r\nLine 1 2 3 4\r\nLine 5 6 7 8\r\nLine 9 9 8 8\r\n";
    const QString path = file("m.mif", mif);
    // No MID: the question; Yes numbers the contours in their labels.
    dlg::script::files({path});
    dlg::script::modal(ok);
    dlg::script::modal(ok); // the look of the points
    dlg::script::answer(dlg::Answer::Yes);
    КомандаИмпортКоординат(*focused);
    EXPECT_EQ(dlg::script::pending(), 0u);
    EXPECT_EQ(status(), "Импортировано точек: 6");
    EXPECT_EQ(column(1), (QStringList{"1/3", "1/3", "2/3", "2/3", "3/3", "3/3"}));

    // With a MID the column window comes instead; leaving it writes nothing.
    file("m.mid", "a\r\nb\r\nc\r\n");
    const QStringList before = column(3);
    ДокументИзменен = false;
    bool ticked = false;
    dlg::script::files({path});
    dlg::script::modal(ok);
    dlg::script::modal(ok);
    dlg::script::modal([&](QDialog& d) {
        auto& w = dynamic_cast<frmMIF&>(d);
        ticked = w.Check1->isChecked() && !w.Combo2->isEnabled();
        w.CancelButton_Click();
        return int(d.result());
    });
    КомандаИмпортКоординат(*focused);
    EXPECT_TRUE(ticked); // auto-numbering chosen last time
    EXPECT_EQ(status(), "Импорт не выполнен.");
    EXPECT_EQ(column(3), before);
    EXPECT_FALSE(ДокументИзменен);
}

TEST_F(CoordinateImport, MifKindsWithTheirMidColumns) {
    const QString path = file("k.mif", "Version 300\r\nDelimiter \",\"\r\nColumns 3\r\n  Name Char(10)\r\n"
                                       "  Kontur Char(10)\r\n  Note Char(10)\r\nData\r\n\r\n"
                                       "Region 1\r\n  4\r\n0 0\r\n0 10\r\n10 10\r\n0 0\r\n"
                                       "Pline 3\r\n20 0\r\n30 0\r\n30 10\r\n"
                                       "Ellipse 40 40 50 44\r\nPoint 0 10\r\nPoint 70 70\r\n");
    file("k.mid", "\"r\",\"K1\",\"reg\"\r\n\"l\",\"K2\",\"pl\"\r\n\"e\",\"K3\",\"ell\"\r\n"
                  "\"p1\",\"K4\",\"on\"\r\n\"p2\",\"K5\",\"alone\"\r\n");
    const auto importFile = [&] {
        dlg::script::clear();
        dlg::script::files({path});
        dlg::script::modal(ok); // insert parameters
        dlg::script::modal(ok); // the look of the points
        dlg::script::modal(threeMidColumns);
        КомандаИмпортКоординат(*focused);
        EXPECT_EQ(dlg::script::pending(), 0u);
    };
    // A region (closed), a polyline, an ellipse (its radius kept in the sign
    // column), a point on a region vertex and one alone. Skipping vertices, the
    // point on the vertex gives the vertex its note and adds no point.
    struct Case {
        bool skip;
        QString status;
        QStringList names, contours, notes;
    } cases[] = {
        {false,
         "Импортировано точек: 10",
         {"p1", "1", "2", "p1", "3", "4", "5", "e", "p1", "p2"},
         {"K1", "K1", "K1", "K1", "K2", "K2", "K2", "K3", "K4", "K5"},
         {"reg", "reg", "reg", "reg", "pl", "pl", "pl", "ell", "on", "alone"}},
        {true,
         "Импортировано точек: 9",
         {"p1", "1", "2", "p1", "3", "4", "5", "e", "p2"},
         {"K1", "K1", "K1", "K1", "K2", "K2", "K2", "K3", "K5"},
         {"reg; on", "reg", "reg", "reg; on", "pl", "pl", "pl", "ell", "alone"}},
    };
    for (const Case& c : cases) {
        form->ОчиститьТаблицу(form->таблицаПоля(target));
        ИмпортКоординат.ПараметрыВставки.ПропускатьВершины = c.skip;
        importFile();
        EXPECT_EQ(status(), c.status) << c.skip;
        EXPECT_EQ(column(2), c.names) << c.skip;
        EXPECT_EQ(column(1), c.contours) << c.skip;
        EXPECT_EQ(column(11), c.notes) << c.skip;
        EXPECT_EQ(column(5).value(7), "5") << c.skip;
        EXPECT_EQ(column(5).value(0), СтилиИмпорта.ЗнакТочки) << c.skip;
    }

    // One name for coinciding points: the same file again takes the names
    // the table already has, where a plain import would number on from 6.
    const QStringList first = column(2);
    settings::save("User", "vil", "1");
    importFile();
    settings::remove("User", "vil");
    EXPECT_EQ(column(2).mid(first.size(), 8), first.mid(0, 8));
}

// A quoted MID field holds a quote doubled: it is imported as one, in a name
// and in a note alike, and the delimiter inside the quotes divides nothing.
TEST_F(CoordinateImport, AQuoteDoubledInsideAQuotedMidFieldIsOne) {
    const QString path = file("q.mif", "Version 300\r\nDelimiter \",\"\r\nColumns 3\r\n  Name Char(40)\r\n"
                                       "  Kontur Char(10)\r\n  Note Char(40)\r\nData\r\n"
                                       "Point 2250001.10 6170001.10\r\nPoint 2250002.20 6170002.20\r\n");
    file("q.mid", cp1251::encode(QStringLiteral("\"ООО \"\"Ромашка\"\", угол\",\"К1\",\"ООО \"\"Ромашка\"\", угол\"\r\n"
                                                "\"н2\",\"К2\",\"\"\r\n")));
    dlg::script::files({path});
    dlg::script::modal(ok); // insert parameters
    dlg::script::modal(ok); // the look of the points
    dlg::script::modal(threeMidColumns);
    КомандаИмпортКоординат(*focused);
    EXPECT_EQ(status(), "Импортировано точек: 2");
    EXPECT_EQ(column(2).mid(0, 2), (QStringList{"ООО \"Ромашка\", угол", "н2"}));
    EXPECT_EQ(column(11).mid(0, 2), (QStringList{"ООО \"Ромашка\", угол", "\"\""}));
}

// A coordinate that is not a number as a whole (a letter or a degree sign in
// it, a second point, the second one missing) is never read as its leading
// part: its point is skipped and counted in the status, in MIF and DXF alike.
// A MIF object whose keyword is damaged is skipped and counted with its MID
// row, so the objects after it keep their own rows; a MIF whose objects and
// MID rows differ in number is refused, naming both counts.
TEST_F(CoordinateImport, ValuesThatAreNoNumbersAndDamagedObjectsAreSkippedAndCounted) {
    const QByteArray mifHead =
        "Version 300\r\nCharset \"WindowsCyrillic\"\r\nDelimiter \",\"\r\nColumns 1\r\n"
        "  Name Char(10)\r\nData\r\n";
    const QByteArray good1 = "Point 2250001.10 6170001.10\r\n", good3 = "Point 2250003.30 6170003.30\r\n";
    const QByteArray region = "Region 1\r\n  4\r\n2250005.50 6170005.50\r\n2250006.60 6170005.50\r\n"
                              "2250006.60 6170006.60\r\n2250005.50 6170005.50\r\n";
    const auto midOf = [](int rows) {
        QString out;
        for (int i = 1; i <= rows; ++i)
            out += "\"н" + QString::number(i) + "\"\r\n";
        return cp1251::encode(out);
    };
    // A drawing of POINTs, each given by its group 10 and 20 values ("-" leaves the group out).
    const auto dxfOfPoints = [](const std::vector<std::pair<QByteArray, QByteArray>>& points) {
        QByteArray out = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_1251\r\n"
                         "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
        for (const auto& [east, north] : points) {
            out += "  0\r\nPOINT\r\n";
            if (east != "-") out += " 10\r\n" + east + "\r\n";
            if (north != "-") out += " 20\r\n" + north + "\r\n";
            out += " 30\r\n0.0\r\n";
        }
        return out + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    };
    const auto dxfWith = [&](const QByteArray& east, const QByteArray& north) {
        return dxfOfPoints({{"2250001.10", "6170001.10"}, {east, north}, {"2250003.30", "6170003.30"}});
    };
    const QString skippedLine = "Импортировано точек: 2. Пропущено строк, где X или Y не число: 1.";
    // Name, X and Y of each point written, sorted.
    const QStringList firstAndThird{"н1 6170001.10 2250001.10", "н3 6170003.30 2250003.30"};
    const QStringList firstAndThirdXY{"6170001.10 2250001.10", "6170003.30 2250003.30"};
    struct Case {
        const char* what;
        QByteArray bytes, mid; // a drawing when mid is empty
        QString status;
        QStringList points; // "name X Y" from a MIF, "X Y" from a drawing
        QStringList messages = {};
    } cases[] = {
        {"MIF: a letter inside X", mifHead + good1 + "Point 225x0002.20 6170002.20\r\n" + good3, midOf(3),
         skippedLine, firstAndThird},
        {"MIF: a degree sign inside X",
         mifHead + good1 +
             "Point 225\xB0"
             "0002.20 6170002.20\r\n" +
             good3,
         midOf(3), skippedLine, firstAndThird},
        {"MIF: the second number missing", mifHead + good1 + "Point 2250002.20\r\n" + good3, midOf(3),
         skippedLine, firstAndThird},
        {"MIF: a second point in X", mifHead + good1 + "Point 2250002.20.5 6170002.20\r\n" + good3, midOf(3),
         skippedLine, firstAndThird},
        {"MIF: a damaged keyword", mifHead + good1 + "P\xC0oint 2250002.20 6170002.20\r\n" + good3, midOf(3),
         "Импортировано точек: 2. Пропущено объектов, которые не удалось прочитать: 1.", firstAndThird},
        {"MIF: a no-break space for the point of Y",
         mifHead + good1 + "Point 2250002\xA0" "20 6170002.20\r\n" + good3, midOf(3), skippedLine, firstAndThird},
        // The fourth row is empty: the fourth point is numbered, as a row without a name is.
        {"MIF: a keyword begun with a digit keeps its row",
         mifHead + good1 + "0oint 2250002.20 6170002.20\r\n" + good3 + "Point 2250004.40 6170004.40\r\n",
         "\"a\"\r\n\"b\"\r\n\"c\"\r\n\r\n",
         "Импортировано точек: 3. Пропущено объектов, которые не удалось прочитать: 1.",
         {"1 6170004.40 2250004.40", "a 6170001.10 2250001.10", "c 6170003.30 2250003.30"}},
        // A clause begun with a digit is still the region's: no object, no MID row of its own.
        {"MIF: a region's clause begun with a digit, a MID row too many",
         mifHead + region + "    0Pen (1,2,0)\r\n" + good1 + good3,
         midOf(4),
         "Импорт не выполнен.",
         {},
         {"Число объектов в файле MIF (3) не равно числу строк в файле MID (4): данные MID нельзя "
          "сопоставить с объектами. Импорт не выполнен."}},
        {"MIF: a region's clause begun with a digit, a MID row for each object",
         mifHead + region + "    0Pen (1,2,0)\r\n" + good1 + good3,
         midOf(3),
         "Импортировано точек: 6",
         {"1 6170006.60 2250006.60", "1 6170006.60 2250006.60", "2 6170005.50 2250006.60",
          "3 6170005.50 2250005.50", "н2 6170001.10 2250001.10", "н3 6170003.30 2250003.30"}},
        {"MIF: three objects, two MID rows",
         mifHead + good1 + "Point 2250002.20 6170002.20\r\n" + good3,
         midOf(2),
         "Импорт не выполнен.",
         {},
         {"Число объектов в файле MIF (3) не равно числу строк в файле MID (2): данные MID нельзя "
          "сопоставить с объектами. Импорт не выполнен."}},
        {"MIF: two objects, three MID rows",
         mifHead + good1 + good3,
         midOf(3),
         "Импорт не выполнен.",
         {},
         {"Число объектов в файле MIF (2) не равно числу строк в файле MID (3): данные MID нельзя "
          "сопоставить с объектами. Импорт не выполнен."}},
        {"DXF: a letter inside group 10",
         dxfWith("225x0002.20", "6170002.20"),
         {},
         skippedLine,
         firstAndThirdXY},
        {"DXF: a degree sign inside group 10",
         dxfWith("225\xB0"
                 "0002.20",
                 "6170002.20"),
         {},
         skippedLine,
         firstAndThirdXY},
        {"DXF: group 20 missing", dxfWith("2250002.20", "-"), {}, skippedLine, firstAndThirdXY},
        {"DXF: a second point in group 10",
         dxfWith("2250002.20.5", "6170002.20"),
         {},
         skippedLine,
         firstAndThirdXY},
    };
    for (const Case& c : cases) {
        form->ОчиститьТаблицу(form->таблицаПоля(target));
        dlg::script::clear();
        ДокументИзменен = false;
        if (c.mid.isEmpty()) {
            run(file("n.dxf", c.bytes));
        } else {
            file("n.mid", c.mid);
            runMif(file("n.mif", c.bytes));
        }
        EXPECT_EQ(dlg::script::pending(), 0u) << c.what;
        EXPECT_EQ(status(), c.status) << c.what;
        EXPECT_EQ(messages(), c.messages) << c.what;
        QStringList written;
        for (int r = 0; r < column(3).size(); ++r)
            if (!column(3)[r].isEmpty())
                written << (c.mid.isEmpty() ? QString() : column(2)[r] + ' ') + column(3)[r] + ' ' +
                               column(4)[r];
        written.sort();
        EXPECT_EQ(written, c.points) << c.what;
        EXPECT_EQ(ДокументИзменен, !c.points.isEmpty()) << c.what;
    }
}

// Damaged drawings through the import: a place missing one of its values is
// skipped and counted, never completed from another; a drawing whose pairs
// were lost is refused naming the line, and nothing is written. A CSV whose
// caption names its column of names in any of the ways engineers write it
// keeps the names; one that names none says so and which columns it passed
// over.
TEST_F(CoordinateImport, DamagedDrawingsAndCaptionsOfNamesAreReadAsWrittenOrTold) {
    const auto drawing = [](const QByteArray& entities) {
        return "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + entities + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    };
    const QByteArray polyline = "  0\r\nLWPOLYLINE\r\n  8\r\n0\r\n 90\r\n3\r\n 70\r\n1\r\n"
                                " 10\r\n2250001.10\r\n 20\r\n6170001.10\r\n"
                                " 20\r\n6170002.20\r\n"
                                " 10\r\n2250003.30\r\n 20\r\n6170003.30\r\n";
    const QByteArray sound =
        " 10\r\n2250001.10\r\n 20\r\n6170001.10\r\n 10\r\n2250002.20\r\n 20\r\n6170002.20\r\n";
    const QString refused = "Импорт не выполнен.";
    const auto damaged = [](int line, const QString& shown) {
        return QString("Файл «c.dxf» поврежден: в строке %1 должен стоять код группы (целое число), а стоит "
                       "«%2». Либо поврежден сам код, либо перед этой строкой потеряна или вставлена лишняя "
                       "строка. Импорт не выполнен.")
            .arg(line)
            .arg(shown);
    };
    const DxfCase drawings[] = {
        {"a vertex without its 10", drawing(polyline),
         "Импортировано точек: 2. Пропущено строк, где X или Y не число: 1.", "6170003.30"},
        {"a line without its 11",
         drawing("  0\r\nLINE\r\n 10\r\n2250001.10\r\n 20\r\n6170001.10\r\n 21\r\n6170009.90\r\n"),
         "Импортировано точек: 1. Пропущено строк, где X или Y не число: 1.", "6170001.10"},
        {"the first vertex's 20 value lost",
         drawing("  0\r\nLWPOLYLINE\r\n" + QByteArray(sound).replace("6170001.10\r\n", "")), refused, "",
         damaged(11, "2250002.20")},
        {"a code of a letter O",
         drawing("  0\r\nLWPOLYLINE\r\n" + QByteArray(sound).replace(" 20\r\n6170002", " 2O\r\n6170002")),
         refused, "", damaged(13, "2O")},
        {"a no-break space of Windows-1251 inside a value",
         drawing("  0\r\nLWPOLYLINE\r\n" + QByteArray(sound).replace("6170002.20", "6170002\xA0" "20") +
                 " 10\r\n2250003.30\r\n 20\r\n6170003.30\r\n"),
         "Импортировано точек: 2. Пропущено строк, где X или Y не число: 1.", "6170003.30"},
        {"an entity's name damaged into no kind",
         drawing("  0\r\nPOIN\r\n 10\r\n2250009.90\r\n 20\r\n6170009.90\r\n  0\r\nLWPOLYLINE\r\n" + sound),
         "Импортировано точек: 2. Пропущено объектов, которые не удалось прочитать: 1.", "6170002.20"},
        {"a comment after the section's name",
         drawing("999\r\nwritten by hand\r\n  0\r\nLWPOLYLINE\r\n" + sound), "Импортировано точек: 2",
         "6170002.20"},
    };
    importEach(drawings);

    const QString numbered = "Импортировано точек: 3. Столбец имен точек не найден, имена из файла не взяты";
    const struct {
        const char* caption;
        QString status;
        bool names = true;
    } captions[] = {
        {"№ точки;X, м;Y, м", "Импортировано точек: 3"},
        {"Имя точки;X;Y", "Импортировано точек: 3"},
        {"Название;X;Y", "Импортировано точек: 3"},
        {"№ п/п;X;Y", "Импортировано точек: 3"},
        {"Номер точки;X;Y", "Импортировано точек: 3"},
        {"\"ОБОЗНАЧЕНИЕ\";\"X\";\"Y\"", "Импортировано точек: 3"},
        {"Point ID;X;Y", "Импортировано точек: 3"},
        {"№точки;Х (м);У (м)", "Импортировано точек: 3"},
        {"Код;X;Y", numbered + "; не использованы столбцы: «Код».", false},
        {"Номер контура;X;Y", numbered + "; не использованы столбцы: «Номер контура».", false},
        {"Высота точки;X;Y", numbered + "; не использованы столбцы: «Высота точки».", false},
    };
    for (const auto& c : captions)
        for (const bool utf8 : {true, false}) {
            const QString text = QString::fromUtf8(c.caption) +
                                 "\r\nн1;6170001,10;2250001,10\r\n"
                                 "н2;6170002,20;2250002,20\r\nн3;6170003,30;2250003,30\r\n";
            form->ОчиститьТаблицу(form->таблицаПоля(target));
            dlg::script::clear();
            run(file("c.csv", utf8 ? text.toUtf8() : cp1251::encode(text)));
            EXPECT_EQ(status(), c.status) << c.caption << utf8;
            QStringList names = column(2).mid(0, 3);
            names.sort();
            if (c.names)
                EXPECT_EQ(names, (QStringList{"н1", "н2", "н3"})) << c.caption << utf8;
            else
                EXPECT_FALSE(names.contains("н1")) << c.caption << utf8;
            EXPECT_EQ(column(3).mid(0, 3).join(' ').count("617000"), 3) << c.caption << utf8;
        }
}

TEST_F(CoordinateImport, ObjectFilePlotChosen) {
    const QString path =
        file("o.qwh", cp1251::encode("ТИРЛАНТ\r\nОБРАТНАЯ\r\n\"УЧ\",1\r\nпервый\r\n\"УЧ\",2\r\n"
                                     "второй\r\n\"ТЧ\",1,0,5,5,0,a\r\n\"ТЧ\",2,0,1,2,0,b\r\n"));
    run(path, {ok, [](QDialog& d) {
                   auto& w = dynamic_cast<frmEx&>(d);
                   w.Cm1->setCurrentIndex(1);
                   w.OKButton_Click();
                   return int(d.result());
               }});
    EXPECT_EQ(dlg::script::pending(), 0u);
    EXPECT_EQ(status(), "Импортировано точек: 1");
    EXPECT_EQ(column(2).value(0), "b");
    EXPECT_FALSE(ИмпортКоординат.ПараметрыExcel.РежимУчастка);
}

TEST_F(CoordinateImport, OfficeFileNotReadEndsWithItsBox) {
    run(file("t.xlsx", "not a workbook"), {ok, ok});
    EXPECT_EQ(dlg::script::pending(), 0u);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].startsWith(QString::number(ОшибкаФормата) + ' '))
        << messages()[0].toStdString();
    EXPECT_NE(status(), "Нет ни одной точки для импорта.");
    EXPECT_FALSE(ДокументИзменен);
}

TEST_F(CoordinateImport, OfficeTables) {
    // The workbook's points from row 4 by letters; the text document's first table by column numbers.
    const QString fixtures = QStringLiteral(ZVT_FIXTURES "/import/coordinates/");
    struct Case {
        const char* file;
        bool word;
    } cases[] = {{"points.xlsx", false}, {"points.xls", false}, {"points.odt", true}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.file);
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(fixtures + c.file, path));
        ИмпортКоординат.ПараметрыExcel = {};
        ИмпортКоординат.ПараметрыExcel.Строки = {c.word ? 2 : 4, 100};
        const QStringList before = column(3);
        run(path, {ok, ok});
        EXPECT_EQ(dlg::script::pending(), 0u) << c.file;
        EXPECT_EQ(ИмпортКоординат.ПараметрыExcel.РежимWord, c.word);
        EXPECT_EQ(status(), "Импортировано точек: 3") << c.file;
        const QStringList x = column(3).mid(before.join("").isEmpty() ? 0 : before.size());
        EXPECT_EQ(x.mid(0, 4), (QStringList{"6170010.10", "6170010.10", "6170000.10", "6170010.10"}))
            << c.file;
    }
}

TEST_F(CoordinateImport, ADocThroughTheConverterOrTheBoxSayingLibreOfficeIsNeeded) {
    const QString doc = file("points.doc", "old binary document");
    const office::Преобразователь saved = office::преобразователь();
    office::преобразователь() = [](const QString&, const QString& format, const QString& out) {
        const QString converted = out + "/points." + format;
        QFile::copy(QStringLiteral(ZVT_FIXTURES "/import/coordinates/points.odt"), converted);
        return office::ИтогПреобразования{converted, 0, {}};
    };
    ИмпортКоординат.ПараметрыExcel.Строки = {2, 100};
    run(doc, {ok, ok});
    EXPECT_EQ(dlg::script::pending(), 0u);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(status(), "Импортировано точек: 3");
    EXPECT_TRUE(ДокументИзменен);

    // Without LibreOffice: the box says what is needed, and nothing is written.
    dlg::script::clear();
    ДокументИзменен = false;
    const QStringList before = column(3);
    office::преобразователь() = [](const QString&, const QString&, const QString&) {
        return office::ИтогПреобразования{{}, office::ОшибкаНетLibreOffice, {}};
    };
    run(doc, {ok, ok});
    office::преобразователь() = saved;
    EXPECT_EQ(dlg::script::pending(), 0u);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].startsWith(QString::number(ОшибкаПреобразованияDoc) + ' '));
    EXPECT_TRUE(messages()[0].contains("нужен LibreOffice")) << messages()[0].toStdString();
    EXPECT_FALSE(ДокументИзменен);
    EXPECT_EQ(column(3), before);
}

TEST_F(CoordinateImport, AnOpenCellEditorKeepsOffTheImportedCells) {
    FlexGrid* g = form->таблицаПоля(target);
    g->setRow(1);
    g->setCol(3);
    form->Cells(g, 1, 3);
    ASSERT_TRUE(form->txtEdit->isVisibleTo(form.get()));
    focused->active = {true, "txtEdit", false, -1};
    focused->lastGrid = target;
    run(file("p.tob", "1 100 200\r\n2 110 200\r\n3 110 210\r\n"));
    EXPECT_EQ(status(), "Импортировано точек: 3");
    EXPECT_FALSE(form->txtEdit->isVisibleTo(form.get()));
    EXPECT_FALSE(column(3).contains(""));
}

// «Один номер для всех совпадающих точек»: a point of a drawing lying on a
// point the document's tables hold takes its name; a second import of the
// drawing finds every name the first gave.
TEST_F(CoordinateImport, OneNumberNamesADrawingsPointsAfterTheDocumentsPoints) {
    FlexGrid* g = form->таблицаПоля(target);
    g->setRows(3);
    const char* rows[][3] = {{"н7", "6170000.10", "1302000.10"}, {"н8", "6170010.20", "1302000.20"}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 0; c < 3; ++c)
            g->setTextMatrix(r, c + 2, rows[r - 1][c]);
    const auto oneNumber = [](QDialog& d) {
        auto& k = dynamic_cast<frmImKoor&>(d);
        k.Check2->setChecked(true);
        k.OKButton_Click();
        return int(d.result());
    };
    // The second point off the first document point by less than a centimetre,
    // the fourth back on the drawing's third.
    const QByteArray dxf = dxfOf("AC1015", "", "t",
                                 {{"6170000.10", "1302000.10"},
                                  {"6170010.2049", "1302000.1951"},
                                  {"6170020.00", "1302020.00"},
                                  {"6170020.00", "1302020.00"},
                                  {"6170030.00", "1302030.00"}});
    const QString path = file("one.dxf", dxf);
    run(path, {oneNumber, ok});
    EXPECT_EQ(status(), "Импортировано точек: 5");
    // The points of no name numbered on, one number for one place.
    EXPECT_EQ(column(2).mid(0, 7), (QStringList{"н7", "н8", "н7", "н8", "9", "9", "10"}));
    const QStringList firstNames = column(2);
    run(path, {oneNumber, ok});
    EXPECT_EQ(status(), "Импортировано точек: 5");
    EXPECT_EQ(column(2).mid(7, 5), firstNames.mid(2, 5));
}

// The files of an entry of the open dialog, as the dialog lists them: the
// patterns in its last parentheses.
bool entryOffers(const QString& entry, const QString& fileName) {
    const qsizetype open = entry.lastIndexOf(u'('), close = entry.lastIndexOf(u')');
    if (open < 0 || close < open) return false;
    for (const QString& pattern : entry.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts)) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(fileName).hasMatch()) return true;
    }
    return false;
}

// Each entry of the open dialog lists a file its reader takes, and the file
// chosen under an entry is read by that entry's reader; the entry chosen is
// offered first the next time.
TEST_F(CoordinateImport, EachEntryOffersItsFilesAndTheChosenEntryIsKept) {
    struct Case {
        int entry; // from 1, as the settings keep it
        const char* name;
        ЧитательФайла reader;
    };
    const Case cases[] = {
        {1, "p.qwh", ЧитательФайла::Объекты}, {2, "p.xls", ЧитательФайла::Excel},
        {3, "p.doc", ЧитательФайла::Word},    {4, "p.txt", ЧитательФайла::Текст},
        {5, "p.csv", ЧитательФайла::CSV},     {6, "p.dxf", ЧитательФайла::DXF},
        {7, "p.mif", ЧитательФайла::MIF},     {8, "p.tob", ЧитательФайла::Leica},
        {9, "p.txt", ЧитательФайла::ТА5},     {10, "p.ods", ЧитательФайла::Excel},
        {11, "p.csv", ЧитательФайла::CSV},
    };
    const QString empty = file("none.csv", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog as the user meets it: the entries offered, the file chosen under entry c.entry.
        dlg::script::clear();
        dlg::script::push({.files = {empty}, .filterIndex = c.entry - 1});
        КомандаИмпортКоординат(*focused);
        const auto asked = dlg::script::asked();
        ASSERT_FALSE(asked.empty());
        ASSERT_EQ(asked[0].kind, "open");
        const QStringList entries = asked[0].defaultText.split(";;");
        ASSERT_GE(entries.size(), c.entry);
        EXPECT_TRUE(entryOffers(entries[c.entry - 1], c.name)) << entries[c.entry - 1].toStdString();
        EXPECT_EQ(ВыбратьЧитателя(dir.filePath(c.name), c.entry), c.reader);
        EXPECT_EQ(settings::get("User", "iImpExt"), QString::number(c.entry));
        // The next time the dialog offers the entry chosen.
        dlg::script::clear();
        КомандаИмпортКоординат(*focused);
        ASSERT_FALSE(dlg::script::asked().empty());
        EXPECT_EQ(dlg::script::asked()[0].defaultButton, c.entry);
    }
    EXPECT_TRUE(entryOffers(QStringList(ФильтрИмпортаКоординат().split(";;")).last(), "any.name"));
}

// Every extension a reader takes is offered by the entry that leads to it.
TEST(CoordinateImportDialog, EachEntryListsWhatItsReaderTakes) {
    const QStringList entries = ФильтрИмпортаКоординат().split(";;");
    using R = ЧитательФайла;
    struct Case {
        const char* extension;
        R reader;
    } cases[] = {{"qwh", R::Объекты}, {"xls", R::Excel}, {"xlsx", R::Excel}, {"ods", R::Excel},
                 {"doc", R::Word},    {"docx", R::Word}, {"odt", R::Word},   {"txt", R::Текст},
                 {"csv", R::CSV},     {"dxf", R::DXF},   {"mif", R::MIF},    {"tob", R::Leica}};
    for (const Case& c : cases) {
        const QString path = QStringLiteral("/a/p.") + c.extension;
        int offered = 0;
        for (qsizetype i = 0; i + 1 < entries.size(); ++i) { // the last entry is every file
            const QString patterns = entries[i].section(u'(', -1).chopped(1);
            if (!patterns.split(u' ').contains(QStringLiteral("*.") + c.extension)) continue;
            ++offered;
            if (ВыбратьЧитателя(path, int(i) + 1) != R::ТА5)
                EXPECT_EQ(ВыбратьЧитателя(path, int(i) + 1), c.reader) << c.extension;
        }
        EXPECT_GE(offered, 1) << c.extension;
    }
}

// Damaged MIF pairs through the import: an object whose vertex lines are not
// as many as its count is skipped and counted, and keeps its MID row; the
// header is read as written (a column named "Data", a DELIMITER whose keyword
// is damaged); a MID row without the fields COLUMNS declares is refused
// before the columns are offered; a blank last MID row is a row where an
// object needs it; MULTIPOINT objects, whose points are not imported, are
// counted.
TEST_F(CoordinateImport, DamagedMifPairsAreToldOrRefused) {
    const QByteArray head = "Version 300\r\nCharset \"WindowsCyrillic\"\r\nDelimiter \",\"\r\nColumns 1\r\n"
                            "  Name Char(10)\r\nData\r\n";
    const QByteArray head2 = "Version 300\r\nCharset \"WindowsCyrillic\"\r\nDelimiter \",\"\r\nColumns 2\r\n"
                             "  Name Char(10)\r\n  Data Char(10)\r\nData\r\n";
    const QByteArray point = "Point 2250001.10 6170001.10\r\n", point2 = "Point 2250002.20 6170002.20\r\n";
    const QByteArray vertices =
        "2250003 6170003\r\n2250004 6170003\r\n2250004 6170004\r\n2250003 6170004\r\n";
    const QByteArray names = cp1251::encode("\"н1\"\r\n\"н2\"\r\n");
    const QString skippedObject =
        "Импортировано точек: 1. Пропущено объектов, которые не удалось прочитать: 1.";
    const QString fieldShort =
        "Файл MID не соответствует файлу MIF: в строке %1 полей 1, а в разделе COLUMNS "
        "объявлено столбцов 2 (поля разделены %2). Импорт не выполнен.";
    struct Case {
        const char* what;
        QByteArray mif, mid;
        QString status;
        QStringList points;        // "name X Y", sorted
        QStringList messages = {}; // a refusal's
        bool columnsOffered = true;
    } cases[] = {
        {"a region of three vertices with four lines",
         head + "Region 1\r\n  3\r\n" + vertices + point,
         names,
         skippedObject,
         {"н2 6170001.10 2250001.10"}},
        {"a polyline of three vertices with four lines",
         head + point + "Pline 3\r\n" + vertices + "    Pen (1,2,0)\r\n",
         names,
         skippedObject,
         {"н1 6170001.10 2250001.10"}},
        {"a count of five with four lines, then a point",
         head + "Pline 5\r\n" + vertices + point,
         names,
         skippedObject,
         {"н2 6170001.10 2250001.10"}},
        {"a damaged DELIMITER keyword",
         "Version 300\r\nCharset \"WindowsCyrillic\"\r\nD\xE9"
         "elimiter \",\"\r\nColumns 2\r\n  Name Char(10)\r\n  Angle Char(10)\r\nData\r\n" +
             point + point2,
         cp1251::encode("\"н1\",\"угол\"\r\n\"н2\",\"забор\"\r\n"),
         "Импорт не выполнен.",
         {},
         {fieldShort.arg(1).arg("табуляцией")},
         false},
        {"a MID row a field short",
         head2 + point + point2,
         cp1251::encode("\"н1\",\"угол\"\r\n\"н2\"\r\n"),
         "Импорт не выполнен.",
         {},
         {fieldShort.arg(2).arg("знаком «,»")},
         false},
        {"a column named Data",
         head2 + point + point2,
         cp1251::encode("\"н1\",\"угол\"\r\n\"н2\",\"забор\"\r\n"),
         "Импортировано точек: 2",
         {"н1 6170001.10 2250001.10", "н2 6170002.20 2250002.20"}},
        {"a one-column MID whose last value is empty",
         head + point + point2 + "Point 2250003.30 6170003.30\r\n",
         "a\r\nb\r\n\r\n",
         "Импортировано точек: 3",
         {"1 6170003.30 2250003.30", "a 6170001.10 2250001.10", "b 6170002.20 2250002.20"}},
        {"MULTIPOINT objects, a collection's too",
         head + point + "Multipoint 2\r\n2250005 6170005\r\n2250006 6170006\r\n" +
             "Collection 2\r\nPline 2\r\n2250007 6170007\r\n2250008 6170008\r\nMultipoint 1\r\n2250009 "
             "6170009\r\n",
         cp1251::encode("\"н1\"\r\n\"н2\"\r\n\"н3\"\r\n"),
         "Импортировано точек: 3. Пропущено объектов MULTIPOINT, точки которых не импортируются: 2.",
         {"1 6170007.00 2250007.00", "2 6170008.00 2250008.00", "н1 6170001.10 2250001.10"}},
    };
    for (const Case& c : cases) {
        form->ОчиститьТаблицу(form->таблицаПоля(target));
        dlg::script::clear();
        ДокументИзменен = false;
        file("d.mid", c.mid);
        runMif(file("d.mif", c.mif));
        // The insert parameters and the look of the points, then the MID's columns.
        const auto modals = std::count_if(dlg::script::asked().begin(), dlg::script::asked().end(),
                                          [](const dlg::Asked& a) { return a.kind == "modal"; });
        EXPECT_EQ(modals, c.columnsOffered ? 3 : 2) << c.what;
        EXPECT_EQ(status(), c.status) << c.what;
        EXPECT_EQ(messages(), c.messages) << c.what;
        QStringList written;
        for (int r = 0; r < column(3).size(); ++r)
            if (!column(3)[r].isEmpty()) written << column(2)[r] + ' ' + column(3)[r] + ' ' + column(4)[r];
        written.sort();
        EXPECT_EQ(written, c.points) << c.what;
        EXPECT_EQ(ДокументИзменен, !c.points.isEmpty()) << c.what;
    }
}

} // namespace
