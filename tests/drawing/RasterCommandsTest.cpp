// The raster commands of the "Open" menu on a main window, with the viewer
// and the raster choice played by the test.
#include "drawing/RasterCommands.h"
#include "drawing/Rasters.h"
#include "geometry/DrawingRecords.h"
#include "import/coordinates/frmImPic.h"
#include "mainwindow/GridFixture.h"
#include "platform/Cp1251.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImageReader>

namespace {

// The tests share globals with the commands: hooks standing in for the viewer and the raster
// choice, the raster tables and the document's modified flag.
class RasterCommands : public GridFixture {
  protected:
    // The drawing section is shown, a section is added, and the drawing section is shown again.
    // The picture file holds only the bytes "png", so it exists but is not a readable image;
    // wherever the viewer would open it, the tests replace the viewer with a hook.
    void SetUp() override {
        GridFixture::SetUp();
        showSection("Чертеж");
        form->ДобавитьРаздел(QString(), false);
        showSection("Чертеж");
        dir = testsupport::freshDir("растры");
        picture = dir + "/скан.png";
        testsupport::writeBytes(picture, "png");
        dlg::script::clear();
        // Tests that expect the document to become modified need the flag to start false.
        ДокументИзменен = false;
        c = НомерРаздела("Чертеж");
    }
    // Every global the tests touch is put back here. Otherwise the next test would inherit a hook
    // that may capture a finished test's locals by reference, such as seen and mode in the
    // registration test.
    void TearDown() override {
        окноРегистрацииРастра() = nullptr;
        окноВыбораРастра() = nullptr;
        РастрыРазделов.reset();
        ОчиститьРастрыИсточника();
        РежимВставкиРастра = false;
        ТочкиЧертежа.clear();
        ЛинииЧертежа.clear();
        GridFixture::TearDown();
    }
    // This is the raster record of the given copy of the drawing section. Its section number is
    // kept in c by SetUp.
    РастрРаздела& record(int copy = 1) { return РастрыРазделов(copy, c); }
    // XВерхнегоКрая is set to 100 so that a later check can tell the old registration apart from a
    // new one: a fresh registration in the insert test gives 90.
    void registered(const QString& name) {
        record() = {};
        record().ИмяФайла = name;
        record().Зарегистрирован = true;
        record().XВерхнегоКрая = 100;
    }
    // If no message was shown, this returns an empty string.
    QString lastMessage() const {
        const auto m = messages();
        return m.empty() ? QString() : m.back();
    }
    // The raster choice answers with a section copy of the table it is shown over.
    void choose(const QString& section, int copy) {
        окноВыбораРастра() = [=](Form1&) {
            ИсточникРаздел = QString::number(НомерРаздела(section));
            ИсточникЭкземпляр = copy;
            return true;
        };
    }
    QString dir, picture;
    int c = 0;
};

// The open dialog offers every picture format the viewer reads under the one
// caption, the three old ones first, and then all files.
TEST(RasterFilter, ListsEveryFormatTheViewerReads) {
    const QString filter = ФильтрРастров();
    const QStringList parts = filter.split(QStringLiteral(";;"));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_TRUE(parts[0].startsWith(QStringLiteral("Растры (*.bmp *.jpg *.gif *.")))
        << parts[0].toStdString();
    EXPECT_EQ(parts[1], QStringLiteral("Все файлы (*)"));
    // "Растры (" is 8 characters. So mid(8, size - 9) drops it and the closing parenthesis,
    // leaving only the space-separated patterns.
    QStringList patterns = parts[0].mid(8, parts[0].size() - 9).split(u' ');
    for (const char* wanted : {"*.png", "*.tif", "*.tiff", "*.jpeg"})
        EXPECT_TRUE(patterns.contains(QString::fromLatin1(wanted))) << wanted;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        EXPECT_TRUE(patterns.contains("*." + QString::fromLatin1(format))) << format.constData();
    // removeDuplicates returns how many entries it removed, so zero means each pattern is listed
    // once.
    EXPECT_EQ(patterns.removeDuplicates(), 0);
}

// Each refused insert first asks whether to replace the registered raster. That question is the
// only message when the file dialog is cancelled; any refusal adds a second message.
TEST_F(RasterCommands, InsertRefusalsAndTheirStatuses) {
    struct Case {
        QStringList chosen; // the open dialog's answer; empty: cancelled
        const char* status;
        const char* message;
    };
    const Case cases[] = {
        {{}, "Растр не вставлен.", ""},
        {{"  "}, "Растр не вставлен.", "Растр не был вставлен."},
        {{"/tmp/скан?.png"}, "Растр не вставлен.", "Обнаружен недопустимый символ в имени файла ?"},
        {{"/нет/такого/скан.png"}, "Растр не вставлен.", "Файл не существует."},
    };
    registered("старый.png");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.status + std::string(" ") + k.message);
        dlg::script::clear();
        dlg::script::answer(dlg::Answer::Yes); // replace the registered raster
        dlg::script::files(k.chosen);
        ВставитьРастр(*form);
        EXPECT_EQ(status(), k.status);
        // An empty message text marks a case where the replace question is the only message.
        EXPECT_EQ(messages().size(), *k.message ? 2u : 1u);
        EXPECT_EQ(lastMessage(), *k.message ? QString(k.message)
                                            : "В этом разделе уже существует растр. Удалить его и "
                                              "зарегистрировать новый растр?");
        // The old registration stays: the record is cleared only for a good file.
        EXPECT_TRUE(record().Зарегистрирован);
        EXPECT_EQ(record().ИмяФайла, "старый.png");
    }
    EXPECT_EQ(dlg::script::pending(), 0u);

    // No keeps the old raster without a file dialog.
    dlg::script::clear();
    // The No answer keeps the old raster, so the replace question is the only request made.
    dlg::script::answer(dlg::Answer::No);
    ВставитьРастр(*form);
    EXPECT_EQ(status(), "Вставка растра отменена, оставлен прежний растр.");
    EXPECT_EQ(dlg::script::asked().size(), 1u);

    // A section without coordinate tables needs no raster.
    showSection("Характеристики");
    dlg::script::clear();
    ВставитьРастр(*form);
    EXPECT_EQ(status(), "Растр не вставлен.");
    EXPECT_EQ(lastMessage(), "В этом разделе нет таблиц с координатами точек, поэтому в растре нет "
                             "необходимости. Выберите другой раздел и повторите операцию.");
}

TEST_F(RasterCommands, InsertRegistersInTheViewerOrKeepsTheOldRecord) {
    registered("старый.png");
    QString seen;
    bool mode = false;
    окноРегистрацииРастра() = [&](Form1&) {
        seen = РастрыРазделов(ЭкземплярЧертежа, РазделЧертежа).ИмяФайла;
        mode = РежимВставкиРастра;
        РастрыРазделов(ЭкземплярЧертежа, РазделЧертежа).ВысотаРастра = 77; // measured, but not registered
    };
    dlg::script::answer(dlg::Answer::Yes);
    // The spaces around the path are trimmed: the viewer sees the bare picture path.
    dlg::script::files({" " + picture + " "});
    ВставитьРастр(*form);
    EXPECT_EQ(seen, picture);
    EXPECT_TRUE(mode);
    EXPECT_EQ(status(), "Растр не был вставлен.");
    // Left without a registration, the viewer gives the old one back.
    EXPECT_TRUE(record().Зарегистрирован);
    EXPECT_EQ(record().ИмяФайла, "старый.png");
    // The whole old record comes back, so the 77 written by the viewer is dropped.
    EXPECT_EQ(record().ВысотаРастра, 0);
    // The picture's directory is remembered even though the insert failed.
    EXPECT_EQ(sOpenRisPath, dir);

    // The two marks are 800 pixels apart and their X values 80 apart, giving 0.1 per pixel. The
    // top edge lies 100 pixels past the mark at 900 with X 80, so its X is 90. This assumes
    // vertical positions count from the bottom, as in the viewer tests.
    окноРегистрацииРастра() = [&](Form1&) {
        РастрРаздела& r = РастрыРазделов(ЭкземплярЧертежа, РазделЧертежа);
        r.ВысотаРастра = r.ШиринаРастра = 1000;
        r.ПоложениеПоВертикали = {100, 900};
        r.ПоложениеПоГоризонтали = {100, 900};
        r.КоординатаX = {0, 80};
        r.КоординатаY = {0, 80};
        ЗарегистрироватьРастр(r);
        РежимВставкиРастра = false;
    };
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    dlg::script::files({picture});
    ВставитьРастр(*form);
    EXPECT_EQ(status(), "Готово.");
    EXPECT_EQ(record().ИмяФайла, picture);
    EXPECT_DOUBLE_EQ(record().XВерхнегоКрая, 90);
}

TEST_F(RasterCommands, CopyFromASectionMarksTheDocumentModified) {
    // Copy 2 of the plan section holds a registered raster with a right-edge Y of 42, which is
    // checked after the copy.
    const int p = НомерРаздела("План");
    РастрыРазделов(2, p).ИмяФайла = "план.png";
    РастрыРазделов(2, p).Зарегистрирован = true;
    РастрыРазделов(2, p).YПравогоКрая = 42;

    // The choice window, cancelled, copies nothing.
    const int savedCopies = ЧислоЭкземпляров[size_t(p)];
    ЧислоЭкземпляров[size_t(p)] = 2;
    ЭкземплярДобавлен(2, p) = true;
    QString listed;
    // The real choice dialog is run here: the first entry of its combo box is read, and the dialog
    // is rejected.
    dlg::script::modal([&](QDialog& d) {
        listed = d.findChild<QComboBox*>("Cm1")->itemText(0);
        d.reject();
        return int(QDialog::Rejected);
    });
    РастрИзРаздела(*form);
    EXPECT_EQ(listed, "План (2)");
    EXPECT_EQ(status(), "Готово.");
    EXPECT_FALSE(record().Зарегистрирован);
    ЭкземплярДобавлен(2, p) = false;
    ЧислоЭкземпляров[size_t(p)] = savedCopies;

    // A choice hook returning false counts as cancelled: nothing is copied and the document stays
    // unmodified.
    окноВыбораРастра() = [](Form1&) { return false; };
    РастрИзРаздела(*form);
    EXPECT_EQ(status(), "Готово.");
    EXPECT_FALSE(ДокументИзменен);

    bool mode = true;
    choose("План", 2);
    auto chosen = окноВыбораРастра();
    // The wrapper keeps the choose() hook and notes the insert mode at the moment the choice is
    // made.
    окноВыбораРастра() = [&, chosen](Form1& f) {
        mode = РежимВставкиРастра;
        return chosen(f);
    };
    dlg::script::clear();
    РастрИзРаздела(*form);
    EXPECT_FALSE(mode); // the choice lists this document's rasters
    EXPECT_EQ(status(), "Растр зарегистрирован.");
    EXPECT_EQ(lastMessage(), "Растр зарегистрирован в данном разделе.");
    // The confirmation is shown with the information icon.
    EXPECT_EQ(dlg::script::asked().back().icon, dlg::Icon::Information);
    EXPECT_EQ(record().ИмяФайла, "план.png");
    EXPECT_DOUBLE_EQ(record().YПравогоКрая, 42);
    EXPECT_TRUE(ДокументИзменен);
    EXPECT_TRUE(form->windowTitle().contains('*')) << form->windowTitle().toStdString();
}

// The status texts as the status bar is painted.
class StatusWatch : public QObject {
  public:
    explicit StatusWatch(Form1& f) : form(f) { qApp->installEventFilter(this); }
    ~StatusWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && (texts.isEmpty() || texts.back() != form.SB1->PanelText(1)))
            texts << form.SB1->PanelText(1);
        return false;
    }
    Form1& form;
    QStringList texts;
};

TEST_F(RasterCommands, CopyFromAnotherDocumentFile) {
    dlg::script::files({});
    РастрИзФайла(*form);
    EXPECT_EQ(status(), "Файл плана не выбран.");

    dlg::script::files({dir + "/нет.wkq"});
    РастрИзФайла(*form);
    EXPECT_EQ(lastMessage(), "Файл не найден.");

    const QString broken = dir + "/битый.wkq";
    // Eleven bytes of a cut-off record make a file that fails to open, and the error text is
    // framed by the two fixed phrases checked below.
    testsupport::writeBytes(broken, QByteArray("\"Раздел\"\0\"", 11));
    dlg::script::clear();
    dlg::script::files({broken});
    РастрИзФайла(*form);
    EXPECT_EQ(status(), "Файл не открыт.");
    EXPECT_TRUE(lastMessage().startsWith("Возникла ошибка при открытии файла: "))
        << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().endsWith(" Файл не был открыт."));

    // 100 lines: the progress grows on every third line.
    QStringList lines = {
        "\"Тирлант:МежевойПлан\"", "\"Раздел\",\"План\",\"2\",\"0\",\"1\"",
        "\"Растр\",\"План\",\"2\",\"400\",\"600\",\"980\",\"1060\",\"490\",\"610\",\"1000\",\"500\","
        "\"100\",\"50\",\"1040\",\"600\",\"300\",\"550\",\"C:\\Планы\\скан.jpg\""};
    // Filler lines bring the file to 100 lines, enough for many progress steps.
    while (lines.size() < 100)
        lines << "\"План\",\"1\",\"ПлМасштаб\",\"500\"";
    const QString other = dir + "/другой.wkq";
    // The file is written in CP1251 with CRLF line ends.
    testsupport::writeBytes(other, cp1251::encode(lines.join("\r\n") + "\r\n"));
    bool mode = false;
    окноВыбораРастра() = [&](Form1&) {
        mode = РежимВставкиРастра;
        ИсточникРаздел = QString::number(НомерРаздела("План"));
        ИсточникЭкземпляр = 2;
        return true;
    };
    // Pending events are handled before the watch is installed, so the first recorded text comes
    // from the command.
    form->activateWindow();
    QCoreApplication::processEvents();
    StatusWatch watch(*form);
    dlg::script::clear();
    dlg::script::files({other});
    РастрИзФайла(*form);
    ASSERT_GE(watch.texts.size(), 33);
    // The bar is 50 characters wide, one ':' for each 2 percent. At 2% that is one ':' and 49
    // dots; at 66%, 33 ':' and 17 dots. The check at 68% confirms that a value which is never
    // reached is never painted.
    EXPECT_EQ(watch.texts.first(), "Открытие файла: 2% :" + QString(49, '.'));
    EXPECT_TRUE(watch.texts.contains("Открытие файла: 66% " + QString(33, ':') + QString(17, '.')));
    EXPECT_FALSE(watch.texts.contains("Открытие файла: 68% " + QString(34, ':') + QString(16, '.')));
    EXPECT_TRUE(mode); // the choice lists the file's rasters
    EXPECT_EQ(status(), "Растр зарегистрирован.");
    // The backslashes of the stored path come back as forward slashes.
    EXPECT_EQ(record().ИмяФайла, "C:/Планы/скан.jpg");
    // 300 comes from the raster line of the other file.
    EXPECT_DOUBLE_EQ(record().ПоложениеПоВертикали[1], 300);
    EXPECT_TRUE(record().Зарегистрирован);
    EXPECT_TRUE(ДокументИзменен);
    // The directory of the opened plan file is remembered.
    EXPECT_EQ(sOpenPath, dir);
}

// Each picture item of the "Open" menu reaches its own command: the first
// thing it asks for tells which one ran.
TEST_F(RasterCommands, OpenMenuItemsRunTheirCommands) {
    bool chooser = false;
    окноВыбораРастра() = [&](Form1&) {
        chooser = true;
        return false;
    };
    struct Case {
        const char* key;
        bool chooser;      // the raster choice of the section copies
        const char* asked; // the kind and title of the first request, or the start of its text
        const char* status;
    };
    const Case cases[] = {
        {"InsPic", false, "open:Вставить растр", "Растр не вставлен."},
        {"VstPic", true, "", "Готово."},
        {"VstMP", false, "open:Открыть", "Файл плана не выбран."},
        {"ImpPicMI", false, "message:Импортировать изображение окна карты из MapInfo?", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        dlg::script::clear();
        // Any question is answered No, so the MapInfo import stops at its first question.
        dlg::script::answer(dlg::Answer::No);
        chooser = false;
        form->Toolbar1_ButtonMenuClick("Open", k.key, 1);
        EXPECT_EQ(chooser, k.chooser);
        const auto asked = dlg::script::asked();
        // An empty expected text means that the command asks nothing. This applies when the choice
        // is cancelled.
        if (!*k.asked) {
            EXPECT_TRUE(asked.empty());
        } else {
            ASSERT_FALSE(asked.empty());
            // For file dialogs the title is compared; for other requests, the start of the text.
            const QString first = asked.front().kind + u':' +
                                  (asked.front().kind == "open" ? asked.front().title : asked.front().text);
            EXPECT_TRUE(first.startsWith(QString::fromUtf8(k.asked))) << first.toStdString();
        }
        // A null status means that the status is not checked.
        if (k.status) EXPECT_EQ(form->SB1->PanelText(1), QString::fromUtf8(k.status));
    }
}

} // namespace
