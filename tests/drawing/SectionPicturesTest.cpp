// Ready pictures of the drawing sections: chosen for a field, or saved from a
// MapInfo played by the test.
#include "drawing/SectionPictures.h"
#include "core/Choosers.h"
#include "mainwindow/GridFixture.h"
#include "testsupport.h"

#include <QDir>
#include <QLineEdit>

namespace {

// A MapInfo that saves the front window where the statement says, or fails.
class FakeMapInfo : public mapinfo::Приложение {
  public:
    // Logs each call as "method: arguments joined by |" into a list the fixture owns, which must
    // outlive the fake. When not saving, it answers with no value and the text Нет окна карты.
    // Otherwise it writes "img" to the path between the first two double quotes of the first
    // argument (As "/r/a.jpeg" Type … → /r/a.jpeg) and answers with an empty value.
    explicit FakeMapInfo(QStringList& log, bool saves) : log_(log), saves_(saves) {}
    mapinfo::Ответ Вызвать(const QString& method, const QStringList& arguments) override {
        log_ << method + ": " + arguments.join('|');
        if (!saves_) return {std::nullopt, "Нет окна карты"};
        const qsizetype a = arguments.value(0).indexOf('"') + 1;
        testsupport::writeBytes(arguments.value(0).mid(a, arguments.value(0).indexOf('"', a) - a), "img");
        return {QString(), {}};
    }

  private:
    QStringList& log_;
    bool saves_;
};

class SectionPictures : public GridFixture {
  protected:
    // Adds a Чертеж copy, and each test starts with an empty Растры folder and no scripted
    // dialogs.
    void SetUp() override {
        GridFixture::SetUp();
        showSection("Чертеж");
        form->ДобавитьРаздел(QString(), false);
        showSection("Чертеж");
        rasters = testsupport::home() + "/Растры";
        QDir(rasters).removeRecursively();
        QDir().mkpath(rasters);
        dlg::script::clear();
    }
    void TearDown() override {
        // Restores the connection factory taken when the fixture was built, so later tests reach
        // the platform's own again.
        подключениеMapInfo() = saved;
        QDir(rasters).removeRecursively();
        GridFixture::TearDown();
    }
    int id() const { return НомерЗакладки("КРЧертежЧертеж"); }
    QString field() const { return form->ЗначениеПоля(id()); }
    QString lastMessage() const {
        const auto m = messages();
        return m.empty() ? QString() : m.back();
    }
    void mapInfo(bool saves, int error = 0) {
        // The lambda holds this, and TearDown replaces it before the fixture goes. Error 0 gives a
        // fake application; any other error gives no application and that code.
        подключениеMapInfo() = [this, saves, error] {
            ПодключениеMapInfo c;
            if (error == 0) c.приложение = std::make_unique<FakeMapInfo>(log, saves);
            c.ошибка = error;
            return c;
        };
    }
    QString rasters;
    QStringList log;
    // Initialised before SetUp runs, so it holds the factory as it was before any test replaced
    // it.
    std::function<ПодключениеMapInfo()> saved = подключениеMapInfo();
};

TEST_F(SectionPictures, ChosenPictureIsStoredBareInTheRasterFolder) {
    const QString inRasters = rasters + "/чертеж.png";
    testsupport::writeBytes(inRasters, "png");
    const QString elsewhere = testsupport::freshDir("картинки") + "/вид.jpg";
    testsupport::writeBytes(elsewhere, "jpg");

    sOpenRisPath.clear();
    dlg::script::files({inRasters});
    // For a file inside the raster folder, only the bare name is stored.
    ВыбратьКартинку(*form, id(), QString());
    EXPECT_EQ(field(), "чертеж.png");
    EXPECT_EQ(status(), "Файл изображения успешно выбран.");
    EXPECT_EQ(dlg::script::asked().back().title, "Вставить изображение");
    EXPECT_EQ(dlg::script::asked().back().text, rasters); // an empty remembered folder: the raster folder

    // A bare name opens the dialog in the raster folder once replacing it is agreed.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    dlg::script::files({elsewhere});
    ВыбратьКартинку(*form, id(), QString());
    // The field already holds a name, so the first question asks to replace it; after Yes the
    // dialog opens in the raster folder.
    EXPECT_EQ(dlg::script::asked()[0].text,
              "В этот раздел уже было вставлено растровое изображение (картинка). "
              "Удалить ранее выбранное изображение и выбрать другой файл?");
    EXPECT_EQ(dlg::script::asked()[1].text, rasters);
    // A file outside the folder is stored with its full path, and its folder is remembered for the
    // next dialog.
    EXPECT_EQ(field(), elsewhere);
    EXPECT_EQ(sOpenRisPath, QFileInfo(elsewhere).path());

    dlg::script::answer(dlg::Answer::No);
    // No keeps the field as it was.
    ВыбратьКартинку(*form, id(), QString());
    EXPECT_EQ(field(), elsewhere);
}

TEST_F(SectionPictures, RefusedChoicesLeaveTheField) {
    struct Case {
        QStringList chosen;
        const char* message;
    };
    // Cancelling with an empty list gives no message. A blank name, a | in the name and a missing
    // file each get their own. Every case ends with the same status and an empty field.
    const Case cases[] = {{{}, ""},
                          {{" "}, "Изображение не было вставлено."},
                          {{rasters + "/a|b.png"}, "Обнаружен недопустимый символ в имени файла |"},
                          {{rasters + "/нет.png"}, "Файл не существует."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        dlg::script::clear();
        dlg::script::files(c.chosen);
        ВыбратьКартинку(*form, id(), "pdf");
        EXPECT_EQ(status(), "Изображение не вставлено.");
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(field(), "");
    }
}

TEST_F(SectionPictures, FiltersByKind) {
    // A kind gives "all files" plus that kind alone. The empty kind gives ten entries: all files,
    // all images, then one per kind, ending with WMF.
    EXPECT_EQ(ФильтрQt(ФильтрКартинок("pdf")), "Все файлы (*);;Изображения pdf (*.pdf)");
    const QStringList all = ФильтрQt(ФильтрКартинок("")).split(";;");
    ASSERT_EQ(all.size(), 10);
    EXPECT_EQ(all[1],
              "Все изображения (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff *.cgm *.pict *.wmf *.pdf)");
    EXPECT_EQ(all[9], "Метафайл Windows (*.wmf)");
}

TEST_F(SectionPictures, MapInfoPictureGetsTheNextFreeName) {
    mapInfo(true);
    // The base name is taken, so " (1)" goes before the extension.
    testsupport::writeBytes(rasters + "/План 1 Чертеж.jpeg", "old");
    dlg::script::answer(dlg::Answer::Yes);
    КартинкаИзMapInfo(*form);
    const QString path = rasters + "/План 1 Чертеж (1).jpeg";
    ASSERT_EQ(log.size(), 1);
    // Only one statement reaches MapInfo: saving the front window to the new path as JPEG.
    EXPECT_EQ(log[0], "Do: Save Window FrontWindow() As \"" + path + "\" Type \"JPEG\"");
    EXPECT_EQ(field(), "План 1 Чертеж (1).jpeg");
    EXPECT_EQ(status(), "Импорт изображения окна карты из MapInfo успешно завершен.");
    EXPECT_TRUE(
        lastMessage().startsWith("Изображение окна карты было успешно сохранено в файле: " + path + " ."));

    // The type of the settings section; asterisks of the caption stay out of the name.
    ASSERT_TRUE(form->УстановитьЗначениеПоля(НомерЗакладки("КРТипКартинки"), "BMP"));
    // With a document file, the name becomes its base name Дом plus the caption Чертеж without its
    // asterisk. The extension and Type follow КРТипКартинки.
    form->TextFile->setText("/планы/Дом.zvt");
    const int tab = form->TS1->SelectedItem();
    form->TS1->setCaption(tab, form->TS1->Caption(tab) + "*");
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes); // replace the picture
    dlg::script::answer(dlg::Answer::Yes); // import
    КартинкаИзMapInfo(*form);
    EXPECT_EQ(field(), "Дом Чертеж.bmp");
    EXPECT_TRUE(log.back().endsWith("Type \"BMP\""));
}

TEST_F(SectionPictures, MapInfoFailures) {
    struct Case {
        bool saves;
        int error;
        const char* message;
    };
    // Error 429 gets the advice to open MapInfo, while another error and a failed save share the
    // import error. Each case leaves the same status and an empty field.
    const Case cases[] = {
        {true, 429,
         "Программа MapInfo не открыта. Откройте программу, активируйте окно карты, установите масштаб, "
         "выберите "
         "нужный фрагмент карты, придайте окну необходимые размеры и повторите попытку."},
        {true, 5, "Произошла ошибка импорта."},
        {false, 0, "Произошла ошибка импорта."}, // the statement failed: no picture, no success
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        mapInfo(c.saves, c.error);
        dlg::script::clear();
        dlg::script::answer(dlg::Answer::Yes);
        КартинкаИзMapInfo(*form);
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(status(), "Ошибка вставки изображения окна карты из MapInfo.");
        EXPECT_EQ(field(), "");
    }
    // The platform's own layer: no MapInfo runs here.
    подключениеMapInfo() = saved;
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    КартинкаИзMapInfo(*form);
    EXPECT_TRUE(lastMessage().startsWith("Программа MapInfo не открыта."));

    // Sections that cannot take a picture.
    showSection("Характеристики");
    dlg::script::clear();
    КартинкаИзMapInfo(*form);
    EXPECT_EQ(lastMessage(),
              "В этот раздел невозможно вставить изображение (картинку) из MapInfo. Выберите любой "
              "графический раздел и повторите операцию.");
    // План has no copy added, so the refusal asks to add the section first.
    showSection("План");
    dlg::script::clear();
    КартинкаИзMapInfo(*form);
    EXPECT_EQ(lastMessage(),
              "Этот раздел не был добавлен. Сначала добавьте раздел кнопкой \"Добавить раздел\" в "
              "панели инструментов, после чего повторите операцию.");
}

} // namespace
