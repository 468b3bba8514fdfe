// The import command: the file dialog, the loader's refusals, the choice of
// importer by root and version, and what a run leaves in the plan.
#include "import/extracts/ImportEntry.h"
#include "ImportFixture.h"
#include "core/UserPaths.h"
#include "platform/Cp1251.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>

namespace {

struct Dispatch {
    const char* xml;
    Импортер who;
    int mode;
    bool extract, noUnderscore;
    const QString* message;
};

} // namespace

TEST(ImportDispatch, RootAndVersionChooseTheImporterOrTheMessage) {
    const QString* V = &СообщениеНетВерсии;
    const Dispatch cases[] = {
        {"<KP_OKS Version=\"01\"/>", Импортер::ПаспортОКС, 0, false, false, nullptr},
        {"<KP_OKS Version=\"02\"/>", Импортер::ОКС, 0, false, false, nullptr},
        {"<KP_OKS Version=\"03\"/>", Импортер::Нет, 0, false, false, V},
        {"<KP_OKS Version=\" 01\"/>", Импортер::Нет, 0, false, false, V},
        {"<KP_OKS/>", Импортер::Нет, 0, false, false, V},
        {"<KPOKS Version=\"99\"/>", Импортер::ОКС, 0, false, true, nullptr},
        {"<KVOKS/>", Импортер::ОКС, 0, true, true, nullptr},
        {"<KV_OKS/>", Импортер::ОКС, 0, true, false, nullptr},
        {"<Region_Cadastr_Vidimus_KV><eDocument Version=\"04\"/></Region_Cadastr_Vidimus_KV>",
         Импортер::Участки, 1, false, false, nullptr},
        {"<Region_Cadastr_Vidimus_KV Version=\"05\"/>", Импортер::КПТ, 1, false, false, nullptr},
        {"<Region_Cadastr Version=\"07\"><eDocument Version=\"07\"/></Region_Cadastr>", Импортер::Участки, 0,
         false, false, nullptr},
        {"<Region_Cadastr Version=\"08\"><eDocument Version=\"08\"/></Region_Cadastr>", Импортер::Нет, 0,
         false, false, V},
        {"<Region_Cadastr Version=\"07\"/>", Импортер::Нет, 0, false, false, V},
        {"<Region_Cadastr Version=\"08\"/>", Импортер::КПТ, 0, false, false, nullptr},
        {"<Region_Cadastr_Vidimus_KP Version=\"04\"/>", Импортер::КПТ, 2, false, false, nullptr},
        {"<Region_Cadastr_Vidimus_KP><eDocument/></Region_Cadastr_Vidimus_KP>", Импортер::Нет, 0, false,
         false, V},
        {"<extract_cadastral_plan_territory/>", Импортер::УчасткиXMLЕГРН, 0, false, false, nullptr},
        {"<x:Region_Cadastr xmlns:x=\"u\" Version=\"08\"/>", Импортер::УчасткиXML, 0, false, false, nullptr},
        {"<KPT/>", Импортер::УчасткиXML, 0, false, false, nullptr},
    };
    for (const Dispatch& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(ЗагрузитьXML(doc, c.xml).ok());
        const ВыборИмпортера r = ВыбратьИмпортер(doc);
        EXPECT_EQ(r.Кто, c.who) << c.xml;
        EXPECT_EQ(r.Режим, c.mode) << c.xml;
        EXPECT_EQ(r.Выписка, c.extract) << c.xml;
        EXPECT_EQ(r.БезПодчеркивания, c.noUnderscore) << c.xml;
        EXPECT_EQ(r.Сообщение, c.message ? *c.message : QString()) << c.xml;
    }
}

TEST(ImportDispatch, TheReferenceSamples) {
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьФайлXML(doc, testsupport::fixture("import/KPOKS_v04_flat.xml")).ok());
    ВыборИмпортера r = ВыбратьИмпортер(doc);
    EXPECT_EQ(r.Кто, Импортер::ОКС);
    EXPECT_FALSE(r.Выписка);
    EXPECT_TRUE(r.БезПодчеркивания);
    ASSERT_TRUE(ЗагрузитьФайлXML(doc, testsupport::fixture("import/Region_Cadastr_Vidimus_KP_v03.xml")).ok());
    r = ВыбратьИмпортер(doc);
    EXPECT_EQ(r.Кто, Импортер::Участки);
    EXPECT_EQ(r.Режим, 2);
}

class ImportEntry : public ImportWindow {
  protected:
    void SetUp() override {
        ImportWindow::SetUp();
        build(6);
        savedPath = sImpPath;
        settings::remove("User", "iImpExt1");
    }
    void TearDown() override {
        sImpPath = savedPath;
        ImportWindow::TearDown();
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = testsupport::freshDir("entry") + "/" + name;
        testsupport::writeBytes(path, bytes);
        return path;
    }
    void run(const QStringList& files) {
        dlg::script::files(files);
        form->Toolbar1_ButtonMenuClick("Open", "ImpXML", 0);
    }
    QString savedPath;
};

TEST_F(ImportEntry, CancelEmptyNameAndMissingFile) {
    sImpPath = testsupport::home() + "/no such folder";
    ЗапускИмпорта.ИмпортВыполнен = true;
    run({});
    ASSERT_FALSE(dlg::script::asked().empty());
    EXPECT_EQ(dlg::script::asked()[0].kind, "open");
    EXPECT_EQ(dlg::script::asked()[0].title, "Импорт");
    // A stored folder that is gone gives way to the import folder (or the program's).
    const QString expected = QDir(ПапкаИмпортаПолная()).exists() ? ПапкаИмпортаПолная() : ПапкаПрограммы();
    EXPECT_EQ(dlg::script::asked()[0].text, expected);
    EXPECT_EQ(sImpPath, expected);
    EXPECT_EQ(status(), "Импорт не выполнен.");
    EXPECT_FALSE(ЗапускИмпорта.ИмпортВыполнен);
    EXPECT_FALSE(settings::contains("User", "iImpExt1"));

    dlg::script::clear();
    run({""});
    EXPECT_EQ(status(), "Импорт не выполнен.");
    EXPECT_TRUE(messages().empty());

    dlg::script::clear();
    const QString missing = testsupport::freshDir("gone") + "/nothing.xml";
    run({missing});
    EXPECT_EQ(status(), "Импорт не выполнен.");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Файл не был найден.");
    EXPECT_EQ(messages()[0].icon, dlg::Icon::Exclamation);
    EXPECT_EQ(sImpPath, QFileInfo(missing).absolutePath());
    EXPECT_EQ(settings::get("User", "iImpExt1"), "1");
    EXPECT_FALSE(ДокументИзменен);
}

// A chosen path that is no file the program may read says what it is: it is
// not taken for a missing file, nor for a fault of the XML; a pipe is refused
// before it is opened, which would wait for a writer.
TEST_F(ImportEntry, AChosenPathThatCannotBeReadSaysWhy) {
    const QString folder = testsupport::freshDir("entry") + "/папка.xml";
    QDir().mkpath(folder);
    const testsupport::NamedPipe pipe(testsupport::home() + "/entry/канал.xml");
    const QString locked = testsupport::home() + "/entry/закрыт.xml";
    QFile::copy(testsupport::fixture("import/KPOKS_v04_flat.xml"), locked);
    QFile::setPermissions(locked, QFile::WriteOwner);
    const struct {
        QString path, reason;
    } cases[] = {
        {folder, "на месте файла папка"},
        {pipe.path(), "это именованный канал, не обычный файл"},
        {locked, "нет прав на чтение"},
    };
    const testsupport::PermissionsBind bind; // the superuser too reads by the file's rights
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        const QString message = "Не удалось прочитать файл \"" + c.path + "\": " + c.reason + ".";
        dlg::script::clear();
        run({c.path});
        EXPECT_EQ(status(), "Импорт не выполнен.");
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].text, message);
        EXPECT_EQ(messages()[0].icon, dlg::Icon::Exclamation);
        EXPECT_FALSE(ДокументИзменен);
        // The loader called on its own says the same, and reads nothing.
        pugi::xml_document doc;
        const ЗагрузкаXML loaded = ЗагрузитьФайлXML(doc, c.path);
        EXPECT_FALSE(loaded.ok());
        EXPECT_TRUE(loaded.Отказ);
        EXPECT_EQ(loaded.Причина, message);
    }
}

TEST_F(ImportEntry, BadFilesAndRefusedKindsChangeNothing) {
    const QByteArray files[] = {"", "<KP_OKS Version=\"01\"><Realty>", "\x89PNG\r\n\x1a\n\x01\x02",
                                "<?xml version=\"1.0\" encoding=\"x-unknown\"?><KPT/>"};
    for (const QByteArray& bytes : files) {
        dlg::script::clear();
        run({writeFile("bad.xml", bytes)});
        ASSERT_EQ(messages().size(), 1u) << bytes.constData();
        EXPECT_TRUE(messages()[0].text.startsWith("Обнаружены ошибки в формате файла. "))
            << messages()[0].text.toStdString();
        EXPECT_TRUE(messages()[0].text.endsWith(" Файл не был открыт.")) << messages()[0].text.toStdString();
        // The panel does not go on saying the import is running.
        EXPECT_EQ(status(), "Импорт не выполнен.");
        EXPECT_FALSE(ДокументИзменен);
    }
    dlg::script::clear();
    run({writeFile("v.xml", "<Region_Cadastr><eDocument Version=\"08\"/></Region_Cadastr>")});
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, СообщениеНетВерсии);
    EXPECT_EQ(status(), "Импорт не выполнен.");
    EXPECT_FALSE(ДокументИзменен);
}

TEST_F(ImportEntry, ARefusingImporterKeepsThePlanAndTheFilterPosition) {
    settings::save("User", "iImpExt1", "2");
    form->ЗаголовокОкна();
    const QString title = form->windowTitle();
    // The parcels of a newer format refuse a section that is not a drawing.
    run({writeFile("kvzu.xml", "<KVZU><Parcels/></KVZU>")});
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith("В данный раздел")) << messages()[0].text.toStdString();
    // The panel does not go on saying the import is running.
    EXPECT_EQ(status(), "Импорт не выполнен.");
    EXPECT_EQ(settings::get("User", "iImpExt1"), "2");
    // Nothing was taken: the plan is not marked modified.
    EXPECT_FALSE(ДокументИзменен);
    EXPECT_EQ(form->windowTitle(), title);

    // A stored empty position reads as 0 and is saved back as the first filter.
    settings::save("User", "iImpExt1", "");
    run({writeFile("kvzu.xml", "<KVZU><Parcels/></KVZU>")});
    EXPECT_EQ(settings::get("User", "iImpExt1"), "1");
}

TEST_F(ImportEntry, APassportRunsToTheSourceRecordAndMarksThePlan) {
    build(6, {"Исходные"});
    set("СведДокXML", "1");
    dlg::script::files({fixture("kp_oks_01.xml")});
    acceptInsertParameters();
    form->Toolbar1_ButtonMenuClick("Open", "ImpXML", 0);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(status(), "Импорт успешно завершен.");
    EXPECT_TRUE(ЗапускИмпорта.ИмпортВыполнен);
    EXPECT_TRUE(ДокументИзменен);
    const FlexGrid* docs = grid("ИДДокументы");
    ASSERT_TRUE(docs);
    EXPECT_EQ(docs->TextMatrix(1, 1),
              "Кадастровый паспорт здания, сооружения, объекта незавершенного строительства");
    EXPECT_EQ(docs->TextMatrix(1, 2), " №50/09-1234 от 15.04.2009, Отдел \"Кадастр & учет\"");
    EXPECT_TRUE(docs->TextMatrix(1, 3).contains("<IssueOrgan>Отдел \"Кадастр &amp; учет\"</IssueOrgan>"));
    // The grids are renumbered after the import.
    const FlexGrid* objects = grid("ИДЗдание");
    ASSERT_TRUE(objects);
    EXPECT_EQ(objects->TextMatrix(objects->Rows() - 1, 0), QString::number(objects->Rows() - 1));
}

// A passport written in Windows-1251 by a tool that declared UTF-8, or
// declared nothing, imports with its Cyrillic and says how it was read, naming
// the first place that is not UTF-8; bytes that are neither UTF-8 nor
// Windows-1251 are refused.
TEST_F(ImportEntry, APassportInWindows1251WithoutItsDeclarationIsReadInThatCodePage) {
    const QByteArray utf8 = testsupport::readBytes(fixture("kp_oks_01.xml"));
    const QByteArray cp = cp1251::encode(QString::fromUtf8(utf8));
    ASSERT_TRUE(cp.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* place; // of a file read as Windows-1251: the first place that is not UTF-8
    };
    const Case cases[] = {
        {"utf8.xml", utf8, nullptr},
        {"declared.xml", cp, "строка 5, позиция 13"},
        {"undeclared.xml", cp.mid(cp.indexOf('<', 1)), "строка 4, позиция 13"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        build(6, {"Исходные"});
        set("СведДокXML", "1");
        dlg::script::files({writeFile(c.name, c.bytes)});
        acceptInsertParameters();
        form->Toolbar1_ButtonMenuClick("Open", "ImpXML", 0);
        EXPECT_TRUE(messages().empty()) << c.name;
        EXPECT_EQ(status(), c.place ? QStringLiteral("Импорт успешно завершен. Файл \"") + c.name +
                                          "\" прочитан в кодировке Windows-1251: в кодировке UTF-8, "
                                          "указанной в нем или принятой без указания, он не читается (" +
                                          QString::fromUtf8(c.place) + ")."
                                    : QStringLiteral("Импорт успешно завершен."))
            << c.name;
        const FlexGrid* docs = grid("ИДДокументы");
        ASSERT_TRUE(docs);
        EXPECT_EQ(docs->TextMatrix(1, 2), " №50/09-1234 от 15.04.2009, Отдел \"Кадастр & учет\"") << c.name;
    }

    // Byte 0x98 has no character in Windows-1251.
    TearDown();
    SetUp();
    QByteArray neither = cp;
    neither.insert(neither.indexOf("<Name>") + 6, "\x98");
    run({writeFile("neither.xml", neither)});
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Обнаружены ошибки в формате файла. " +
                                      QString::number(pugi::status_bad_pcdata) +
                                      " Текст файла не в кодировке UTF-8 и не в кодировке Windows-1251. "
                                      "Строка 5, позиция 13. Файл не был открыт.");
    EXPECT_EQ(status(), "Импорт не выполнен.");
    EXPECT_FALSE(ДокументИзменен);
}

// One damaged byte in a UTF-8 passport refuses the file at its place, and the
// plan stays as it was; a passport in UTF-8 that declares windows-1251 is read
// as UTF-8, with its Cyrillic, and the status says so.
TEST_F(ImportEntry, ADamagedUtf8PassportIsRefusedAndAContradictedDeclarationIsNotFollowed) {
    const QByteArray utf8 = testsupport::readBytes(fixture("kp_oks_01.xml"));
    QByteArray damaged = utf8;
    damaged.insert(damaged.indexOf("  <Realty>"), "<!-- \xFF -->\n");
    build(6, {"Исходные"});
    set("СведДокXML", "1");
    ДокументИзменен = false;
    const QString before = grid("ИДДокументы")->TextMatrix(1, 2);
    run({writeFile("damaged.xml", damaged)});
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Обнаружены ошибки в формате файла. " +
                                      QString::number(pugi::status_bad_pcdata) +
                                      " Текст файла в кодировке UTF-8 поврежден, первое поврежденное место: "
                                      "строка 3, позиция 6. Файл не был открыт.");
    EXPECT_EQ(status(), "Импорт не выполнен.");
    EXPECT_FALSE(ДокументИзменен);
    EXPECT_FALSE(ЗапускИмпорта.ИмпортВыполнен);
    EXPECT_EQ(grid("ИДДокументы")->TextMatrix(1, 2), before);

    TearDown();
    SetUp();
    build(6, {"Исходные"});
    set("СведДокXML", "1");
    QByteArray declared = utf8;
    declared.replace("encoding=\"utf-8\"", "encoding=\"windows-1251\"");
    dlg::script::files({writeFile("declared.xml", declared)});
    acceptInsertParameters();
    form->Toolbar1_ButtonMenuClick("Open", "ImpXML", 0);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(status(),
              "Импорт успешно завершен. Файл \"declared.xml\" прочитан в кодировке UTF-8: указанная "
              "в нем кодировка windows-1251 его тексту не соответствует.");
    EXPECT_EQ(grid("ИДДокументы")->TextMatrix(1, 2), " №50/09-1234 от 15.04.2009, Отдел \"Кадастр & учет\"");
}

// A passport in UTF-8 damaged in one place that declares a single-byte page
// is read in that page, not refused, and the status says it was read in the
// page it states though its text is UTF-8 there, naming the place.
TEST_F(ImportEntry, DamagedUtf8DeclaringASinglePageIsReadInItAndTheStatusSaysSo) {
    const QByteArray utf8 = testsupport::readBytes(fixture("kp_oks_01.xml"));
    for (const char* page : {"windows-1251", "iso-8859-1"}) {
        TearDown();
        SetUp();
        build(6, {"Исходные"});
        set("СведДокXML", "1");
        QByteArray damaged = utf8;
        damaged.replace("encoding=\"utf-8\"", "encoding=\"" + QByteArray(page) + '"');
        damaged.insert(damaged.indexOf("  <Realty>"), "<!-- \xFF -->\n");
        dlg::script::files({writeFile("damaged.xml", damaged)});
        acceptInsertParameters();
        form->Toolbar1_ButtonMenuClick("Open", "ImpXML", 0);
        EXPECT_TRUE(messages().empty()) << page;
        EXPECT_EQ(status(),
                  QStringLiteral("Импорт успешно завершен. Файл \"damaged.xml\" прочитан в указанной в "
                                 "нем кодировке ") +
                      page + ": в кодировке UTF-8 он не читается (строка 3, позиция 6).")
            << page;
        const FlexGrid* docs = grid("ИДДокументы");
        ASSERT_TRUE(docs);
        // The organ's name as the page reads its UTF-8 bytes.
        const QByteArray organ = QStringLiteral("Отдел \"Кадастр & учет\"").toUtf8();
        EXPECT_EQ(docs->TextMatrix(1, 2), " №50/09-1234 от 15.04.2009, " + (QByteArray(page) == "windows-1251"
                                                                                ? cp1251::decode(organ)
                                                                                : QString::fromLatin1(organ)))
            << page;
    }
}

// A registry file over 1 GiB is refused before it is read (a sparse file: no
// gigabyte is written or allocated).
TEST_F(ImportEntry, AFileOverOneGibibyteIsRefusedUnreadWithItsNameAndSize) {
    const QString path = writeFile("huge.xml", "<KP_OKS Version=\"01\">");
    QFile f(path);
    ASSERT_TRUE(f.resize(НаибольшийФайлXML + 1));
    run({path});
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text,
              "Файл \"" + path +
                  "\" не был открыт: его размер 1 ГБ (1073741825 байт) больше наибольшего "
                  "размера файла XML для импорта (1 ГБ).");
    EXPECT_EQ(status(), "Импорт не выполнен.");
    EXPECT_FALSE(ДокументИзменен);
}

TEST_F(ImportEntry, ACancelledPassportThatAddedCopiesLeavesThePlanModified) {
    build(6, {"Характеристики"});
    set("ХНаименованиеЗд", "прежнее");
    set("СведДокXML", "1");
    dlg::script::files({fixture("kp_oks_01.xml")});
    dlg::script::answer(dlg::Answer::Cancel);
    form->Toolbar1_ButtonMenuClick("Open", "ImpXML", 0);
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_FALSE(ЗапускИмпорта.ИмпортВыполнен);
    EXPECT_EQ(status(), "Импорт не выполнен.");
    EXPECT_TRUE(ЭкземплярДобавлен(1, НомерРаздела("Местоположение")));
    EXPECT_TRUE(ДокументИзменен);
    EXPECT_EQ(value("ХНаименованиеЗд"), "прежнее");
    const FlexGrid* docs = grid("ИДДокументы");
    EXPECT_TRUE(!docs || docs->TextMatrix(1, 1).isEmpty());
}
