// Passports and extracts of objects of unfinished construction (KP_OKS "02",
// KPOKS, KVOKS, KV_OKS) into plans of versions 2, 3 and 6: finding the object,
// the prepared copies and the one question, the fields by their rules, the
// conditional parts and the closing steps.
#include "import/extracts/ImportOks.h"
#include "ImportFixture.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "import/extracts/ImportEntry.h"
#include "import/extracts/ImportOksContour.h"
#include "import/extracts/Importers.h"
#include "import/extracts/VibUch.h"

#include <QLineEdit>
#include <map>
#include <set>

namespace {

const QString kObjectMissing =
    "Данный файл невозможно импортировать в программу, так как в нем не содержатся "
    "сведения об объекте незавершенного строительства.";
const QString kQuestion =
    "В разделах для импорта данные уже заполнены. Очистить все имеющиеся данные - нажмите \"Да\", "
    "некоторые значения полей будут перезаписаны - \"Нет\", отменить импорт - \"Отмена\".";

class OksImport : public ImportWindow {
  protected:
    // Loads and imports as the entry would; OK in the insert parameters unless told otherwise.
    // parts: how "Параметры импорта" is answered when the object has conditional
    // parts with coordinates: 1 all ticked and OK, 0 Cancel, -1 not shown.
    void importDoc(pugi::xml_document& doc, bool acceptParameters = true, int parts = -1) {
        const ВыборИмпортера choice = ВыбратьИмпортер(doc);
        ASSERT_EQ(choice.Кто, Импортер::ОКС);
        ЗапускИмпорта.НачатьЗапуск();
        if (acceptParameters) acceptInsertParameters();
        if (parts >= 0)
            dlg::script::modal([parts](QDialog& d) {
                auto& w = dynamic_cast<VibUch&>(d);
                if (parts == 0) {
                    w.CancelButton_Click();
                    return int(QDialog::Rejected);
                }
                w.Отметить_Click(1);
                w.OKButton_Click();
                return int(QDialog::Accepted);
            });
        ИмпортОКС(*form, doc, choice.Выписка, choice.БезПодчеркивания);
    }
    void import(const QString& file, bool acceptParameters = true) {
        pugi::xml_document doc;
        ASSERT_TRUE(ЗагрузитьФайлXML(doc, fixture(file)).ok());
        importDoc(doc, acceptParameters);
    }
    void importText(const QByteArray& xml, int parts = -1) {
        pugi::xml_document doc;
        load(doc, xml);
        importDoc(doc, true, parts);
    }
    int tabOf(const QString& key, int copy = 1) const {
        for (int i = 1; i <= form->TS1->Count(); ++i)
            if (form->TS1->Tag(i) == key && int(ЧислоИзЦифр(form->TS1->Caption(i))) == (copy == 1 ? 0 : copy))
                return i;
        return -1;
    }
    QStringList column(const char* table, int col, int copy = 1) const {
        QStringList r;
        const FlexGrid* g = grid(table, copy);
        for (int i = 1; g && i < g->Rows(); ++i)
            r << g->TextMatrix(i, col);
        return r;
    }
    static int copies(const char* key) { return ЧислоЭкземпляров[size_t(НомерРаздела(key))]; }
    static bool added(const char* key, int copy = 1) { return ЭкземплярДобавлен.at(copy, НомерРаздела(key)); }
};

} // namespace

TEST_F(OksImport, CamelCasePassportIntoVersion3) {
    build(3);
    form->TS1->setSelectedItem(1);
    const QString startTag = form->TS1->Tag(1);
    ДокументИзменен = true; // the run never clears the mark; the entry sets it
    import("KPOKS_uncompleted.xml");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(value("ТЛКадНомер"), "40:27:040101:500");
    EXPECT_EQ(column("ИДЗдание", 1), QStringList({"40:27:040101:100"}));
    EXPECT_EQ(column("ХИДЗдание", 1), QStringList({"40:27:040101:100"}));
    EXPECT_EQ(column("ХКадНомераЗУ", 1), QStringList({"40:27:040101:296", "40:27:040101:297"}));
    EXPECT_EQ(column("ХКадКварталТабл", 1), QStringList({"40:27:040101", "40:27:040102"}));
    EXPECT_EQ(column("ХКадНомераДо", 1), QStringList({"01"}));
    EXPECT_EQ(column("ХКадНомераДо", 2), QStringList({"3033"}));
    EXPECT_EQ(value("ХНазнЗд"), "Жилой дом");
    EXPECT_EQ(value("Хготовность"), "45");
    EXPECT_EQ(column("ХхарактерТабл", 2), QStringList({"120.5"}));
    EXPECT_FALSE(column("ХхарактерТабл", 1).value(0).isEmpty());
    EXPECT_EQ(value("ХАдресЗд"), "249030,Калужская обл,Обнинск г,Киевское ш,100 д");
    EXPECT_TRUE(value("ЧАдресXML").contains("Обнинск")) << value("ЧАдресXML").toStdString();
    EXPECT_EQ(value("ХМестополХАр"), "Характеристики");
    // The contour as read: names, no label for one element, the error written with ".".
    EXPECT_EQ(column("МЗТочкиС", 2).mid(0, 4), QStringList({"1", "2", "3", "1"}));
    EXPECT_EQ(column("МЗТочкиС", 1).value(0), "");
    EXPECT_EQ(column("МЗТочкиС", 6).value(0), "0.10");
    // "Измерения" takes nothing, so it is neither added nor asked about.
    EXPECT_FALSE(added("Измерения"));

    EXPECT_EQ(status(), "Импорт успешно завершен.");
    EXPECT_TRUE(ЗапускИмпорта.ИмпортВыполнен);
    EXPECT_EQ(form->TS1->Tag(form->TS1->SelectedItem()), startTag);
    EXPECT_TRUE(ДокументИзменен);
}

TEST_F(OksImport, UnderscorePassportIntoVersion2) {
    build(2);
    import("KP_OKS_02_uncompleted.xml");
    EXPECT_EQ(column("ИДСистемыКоординат", 1), QStringList({"МСК-50 зона 1", "МСК-50 зона 2"}));
    EXPECT_EQ(column("ИДСистемыКоординат", 2), QStringList({"S1", "S2"}));
    const int cols = grid("ИДСистемыКоординат")->Cols();
    EXPECT_EQ(value("МЗСистКоорд"), "МСК-50 зона 2");
    EXPECT_EQ(column("ИДЗдание", 1), QStringList({"50:21:0110113:10", "50:21:0110113:11"}));
    EXPECT_EQ(value("ХТипОН"), "1");
    EXPECT_EQ(value("ХКадНомер"), "50:21:0110113:2001:7");
    EXPECT_EQ(value("ХКадКвартал"), "50:21:0110113");
    EXPECT_EQ(column("ХМатериалыСтен", 1), QStringList({"061001001000 - Каменные", "999 - "}));
    EXPECT_EQ(column("ФЛЧертеж", 1), QStringList({"plan1.jpg"}));
    EXPECT_EQ(column("ФЛЧертеж", 2), QStringList({"1:500"}));
    EXPECT_EQ(value("Ххарактер"), "12");
    EXPECT_FALSE(value("ХхарактерВидПарам").isEmpty());
    EXPECT_EQ(value("Хготовность"), "30");
    EXPECT_EQ(value("ХАдресЗд"), "Московская обл,Ленина ул,5 д");
    QStringList slots(16);
    slots[0] = "5000";
    slots[1] = "46000";
    slots[3] = "Московская обл";
    slots[7] = "Ленина ул";
    slots[8] = "5 д";
    EXPECT_EQ(value("ЧАдресXML"), slots.join('\''));
    // A circle unit is one point with its radius; the error of the other one with ".".
    EXPECT_EQ(column("МЗТочкиС", 2).mid(0, 2), QStringList({"1", "2"}));
    EXPECT_EQ(column("МЗТочкиС", 5).value(1), "2.50");
    EXPECT_EQ(column("МЗТочкиС", 6).value(0), "0.05");
    EXPECT_TRUE(ЗапускИмпорта.ИмпортВыполнен);

    // Once more, answered No: the systems table keeps its columns, equal
    // systems in a row are not repeated apart from the table's last row.
    dlg::script::answer(dlg::Answer::No);
    import("KP_OKS_02_uncompleted.xml");
    EXPECT_EQ(grid("ИДСистемыКоординат")->Cols(), cols);
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(OksImport, ExtractsOfBothNamingsIntoVersion6) {
    for (const char* file : {"KVOKS_uncompleted.xml", "KV_OKS_uncompleted.xml"}) {
        build(6);
        import(file);
        EXPECT_TRUE(messages().empty()) << file;
        EXPECT_FALSE(value("ТЛКадНомер").isEmpty()) << file;
        EXPECT_FALSE(column("ХАдресЗдТабл", 1).value(0).isEmpty()) << file;
        EXPECT_FALSE(column("ХАдресЗдТабл", 4).value(0).isEmpty()) << file;
        EXPECT_FALSE(column("МЗТочкиС", 3).value(0).isEmpty()) << file;
        EXPECT_EQ(column("МКоордИныхОН", 2).join(""), "") << file;
        EXPECT_TRUE(ЗапускИмпорта.ИмпортВыполнен) << file;
    }
}

TEST_F(OksImport, ThroughTheEntryEachPlanVersionIsMarkedModifiedInTheCaption) {
    const QString savedPath = sImpPath;
    const auto importThroughEntry = [this](const char* file) {
        dlg::script::files({fixture(file)});
        acceptInsertParameters();
        form->Toolbar1_ButtonMenuClick("Open", "ImpXML", 0);
    };
    const std::pair<int, const char*> cases[] = {
        {2, "KP_OKS_02_uncompleted.xml"}, {3, "KPOKS_uncompleted.xml"}, {6, "KVOKS_uncompleted.xml"}};
    for (const auto& [version, file] : cases) {
        build(version);
        form->TextFile->setText("план.zvt");
        form->ЗаголовокОкна();
        ASSERT_TRUE(form->windowTitle().startsWith("план.zvt - ")) << form->windowTitle().toStdString();
        importThroughEntry(file);
        EXPECT_TRUE(messages().empty()) << file;
        EXPECT_EQ(status(), "Импорт успешно завершен.") << file;
        EXPECT_TRUE(ЗапускИмпорта.ИмпортВыполнен) << file;
        EXPECT_TRUE(form->windowTitle().startsWith("план.zvt* - ")) << form->windowTitle().toStdString();
    }

    // Once the plan is saved, a run cancelled at the question takes nothing and leaves no mark.
    ДокументИзменен = false;
    form->ЗаголовокОкна();
    dlg::script::clear();
    dlg::script::files({fixture("KVOKS_uncompleted.xml")});
    dlg::script::answer(dlg::Answer::Cancel);
    form->Toolbar1_ButtonMenuClick("Open", "ImpXML", 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, kQuestion);
    EXPECT_FALSE(ЗапускИмпорта.ИмпортВыполнен);
    EXPECT_FALSE(ДокументИзменен);
    EXPECT_TRUE(form->windowTitle().startsWith("план.zvt - ")) << form->windowTitle().toStdString();
    sImpPath = savedPath;
}

TEST_F(OksImport, RefusalShowsTheInformationBoxAndChangesNothing) {
    build(3);
    const int tabs = form->TS1->Count();
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьФайлXML(doc, fixture("KVOKS_v03_building_177.xml")).ok());
    ЗапускИмпорта.НачатьЗапуск();
    ИмпортОКС(*form, doc, true, true);
    load(doc,
         "<KVOKS><a><Realty><Uncompleted_Construction CadastralNumber=\"1:2:3:4\"/></Realty></a></KVOKS>");
    ИмпортОКС(*form, doc, true, true);
    ASSERT_EQ(messages().size(), 2u);
    for (const dlg::Asked& m : messages()) {
        EXPECT_EQ(m.text, kObjectMissing);
        EXPECT_EQ(m.icon, dlg::Icon::Information);
    }
    EXPECT_EQ(form->TS1->Count(), tabs);
    EXPECT_FALSE(ЗапускИмпорта.ИмпортВыполнен);
    EXPECT_FALSE(ЗапускИмпорта.РазделыИзменены);

    // The object at any depth, provided its parent is Realty.
    dlg::script::clear();
    load(doc, "<KVOKS><a><b><Realty><Uncompleted CadastralNumber=\"1:2:3:4\"/></Realty></b></a></KVOKS>");
    acceptInsertParameters();
    ИмпортОКС(*form, doc, true, true);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(value("ТЛКадНомер"), "1:2:3:4");
}

// The title page is none of the sections the question is about: its number
// is written over without a word.
TEST_F(OksImport, TheTitlePagesNumberIsWrittenOverWithoutAQuestion) {
    build(6);
    set("ТЛКадНомер", "50:21:0110113:1");
    importText("<KVOKS><Realty><Uncompleted CadastralNumber=\"1:2:3:4\"/></Realty></KVOKS>");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(value("ТЛКадНомер"), "1:2:3:4");
    EXPECT_TRUE(ЗапускИмпорта.ИмпортВыполнен);
}

TEST_F(OksImport, OneQuestionItsAnswersAndTheCancelPaths) {
    build(3, {"Характеристики", "Исходные", "Местоположение"});
    grid("ХКадНомераЗУ")->setTextMatrix(1, 1, "прежний");
    grid("ИДЗдание")->setTextMatrix(1, 1, "было");

    // Cancel in the question: nothing written, no status, the run took nothing.
    form->Статус("до импорта");
    dlg::script::answer(dlg::Answer::Cancel);
    import("KPOKS_uncompleted.xml", false);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, kQuestion);
    EXPECT_EQ(messages()[0].buttons, dlg::Buttons::YesNoCancel);
    EXPECT_EQ(messages()[0].icon, dlg::Icon::Question);
    EXPECT_EQ(column("ХКадНомераЗУ", 1), QStringList({"прежний"}));
    EXPECT_EQ(status(), "до импорта");
    EXPECT_FALSE(ЗапускИмпорта.ИмпортВыполнен);

    // Yes, then Cancel in the insert parameters: nothing is lost.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    dlg::script::modal([](QDialog&) { return int(QDialog::Rejected); });
    import("KPOKS_uncompleted.xml", false);
    EXPECT_EQ(column("ХКадНомераЗУ", 1), QStringList({"прежний"}));
    EXPECT_EQ(column("ИДЗдание", 1), QStringList({"было"}));
    EXPECT_FALSE(ЗапускИмпорта.ИмпортВыполнен);

    // No: one question for all filled copies; the data are written over them.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No);
    import("KPOKS_uncompleted.xml");
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(column("ХКадНомераЗУ", 1), QStringList({"прежний", "40:27:040101:296", "40:27:040101:297"}));
    EXPECT_EQ(column("ИДЗдание", 1), QStringList({"было", "40:27:040101:100"}));
    EXPECT_EQ(copies("Характеристики"), 1);

    // Yes: the prepared copies are cleared, then filled.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    import("KPOKS_uncompleted.xml");
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(column("ХКадНомераЗУ", 1), QStringList({"40:27:040101:296", "40:27:040101:297"}));
    EXPECT_EQ(column("ИДЗдание", 1), QStringList({"40:27:040101:100"}));
    EXPECT_EQ(copies("Характеристики"), 1);
    EXPECT_EQ(dlg::script::pending(), 0u);
}

TEST_F(OksImport, CopiesFollowTheStartTab) {
    build(3, {"Характеристики", "Местоположение"});
    // Three characteristics copies and two location copies; the second
    // location names the third characteristics copy.
    form->TS1->setSelectedItem(tabOf("Характеристики"));
    form->ДобавитьРаздел("", true);
    form->ДобавитьРаздел("", true);
    form->TS1->setSelectedItem(tabOf("Местоположение"));
    form->ДобавитьРаздел("", true);
    ASSERT_EQ(copies("Характеристики"), 3);
    ASSERT_EQ(copies("Местоположение"), 2);
    set("ХМестополХАр", "Характеристики (3)", 2);
    form->TS1->setSelectedItem(tabOf("Местоположение", 2));
    // The link itself fills the start copy: written over.
    dlg::script::answer(dlg::Answer::No);
    import("KPOKS_uncompleted.xml");
    EXPECT_EQ(column("ХКадНомераЗУ", 1, 3).value(0), "40:27:040101:296");
    EXPECT_EQ(column("ХКадНомераЗУ", 1, 1).join(""), "");
    EXPECT_EQ(column("МЗТочкиС", 2, 2).value(0), "1");
    EXPECT_EQ(value("ХМестополХАр", 2), "Характеристики (3)");
    EXPECT_EQ(form->TS1->SelectedItem(), tabOf("Местоположение", 2));

    // Without a link: the last characteristics copy.
    set("ХМестополХАр", "", 2);
    dlg::script::answer(dlg::Answer::Yes);
    import("KPOKS_uncompleted.xml");
    EXPECT_EQ(value("Хготовность", 3), "45");
}

TEST_F(OksImport, ConditionalPartsGetCopiesOfTheirOwn) {
    // Where a plan holds one copy of each section, the parts are left out:
    // no refusal per part, the object's contour alone.
    build(2);
    importText(
        "<KPOKS><Realty><Uncompleted><EntitySpatial><SpatialElement><U SuNmb=\"o\"><O X=\"1\" Y=\"1\"/></U>"
        "</SpatialElement></EntitySpatial><ConditionalPartsLinear><P><EntitySpatial><SpatialElement>"
        "<U SuNmb=\"p\"><O X=\"2\" Y=\"2\"/></U></SpatialElement></EntitySpatial></P>"
        "</ConditionalPartsLinear></Uncompleted></Realty></KPOKS>");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(column("МЗТочкиС", 2), QStringList({"o"}));

    const QByteArray partsXml =
        "<KPOKS><Realty><Uncompleted CadastralNumber=\"1:2:3:4\">"
        "<ParentCadastralNumbers><CadastralNumber>1:2:3:9</CadastralNumber></ParentCadastralNumbers>"
        "<DegreeReadiness>10</DegreeReadiness>"
        "<ConditionalPartsLinear>"
        "<ConditionalPartLinear><EntitySpatial><SpatialElement>"
        "<U SuNmb=\"a1\"><O X=\"1\" Y=\"2\" DeltaGeopoint=\"0,5\" Delta_Geopoint=\"7\"/></U>"
        "<U SuNmb=\"a2\"><O X=\"3\" Y=\"4\"/></U></SpatialElement>"
        "<SpatialElement><U SuNmb=\"b1\"><O X=\"5\" Y=\"6\"/></U></SpatialElement>"
        "</EntitySpatial></ConditionalPartLinear>"
        "<Note>без координат</Note>"
        "<ConditionalPartLinear><EntitySpatial><SpatialElement>"
        "<U SuNmb=\"c1\"><O X=\"7\" Y=\"8\"/></U></SpatialElement></EntitySpatial></ConditionalPartLinear>"
        "</ConditionalPartsLinear></Uncompleted></Realty></KPOKS>";
    // Cancel in the choice: the object alone.
    build(3);
    importText(partsXml, 0);
    EXPECT_EQ(copies("Характеристики"), 1);
    EXPECT_EQ(dlg::script::pending(), 0u);

    build(3);
    importText(partsXml, 1);
    EXPECT_TRUE(ЗапускИмпорта.ИмпортВыполнен);
    ASSERT_EQ(copies("Характеристики"), 3);
    ASSERT_EQ(copies("Местоположение"), 3);
    // The object in the first copies, each part in a new pair, linked.
    EXPECT_EQ(value("Хготовность"), "10");
    EXPECT_EQ(value("ХМестополХАр", 2), "Характеристики (2)");
    EXPECT_EQ(value("ХМестополХАр", 3), "Характеристики (3)");
    for (int copy : {2, 3})
        EXPECT_EQ(column("ХКадНомераЗУ", 1, copy), QStringList({"1:2:3:9"})) << copy;
    // Labels k/N in column 1, the later of the two error attributes, as read.
    EXPECT_EQ(column("МЗТочкиС", 2, 2).mid(0, 3), QStringList({"a1", "a2", "b1"}));
    EXPECT_EQ(column("МЗТочкиС", 1, 2).mid(0, 3), QStringList({"1/2", "1/2", "2/2"}));
    EXPECT_EQ(column("МЗТочкиС", 6, 2).value(0), "0");
    EXPECT_EQ(column("МЗТочкиС", 2, 3).value(0), "c1");
    EXPECT_EQ(column("МЗТочкиС", 1, 3).value(0), "");
}

TEST_F(OksImport, EveryImportPathHasItsRule) {
    // The field map: keys with a rule of their own; every other key with a path takes the value.
    const std::map<QString, ПравилоОКС> expected = {
        {"ИДСистемыКоординат", ПравилоОКС::СистемыКоординат},
        {"ИДЗдание", ПравилоОКС::ИсходныеОбъекты},
        {"МЗСистКоорд", ПравилоОКС::СсылкаСК},
        {"МЗТочкиС", ПравилоОКС::ТочкиКонтура},
        {"МКоордИныхОН", ПравилоОКС::Нет},
        {"ХТипОН", ПравилоОКС::ВидОбъекта},
        {"ХКадКвартал", ПравилоОКС::Квартал},
        {"ХКадКварталТабл", ПравилоОКС::КварталыТаблица},
        {"ХКадНомераЗУ", ПравилоОКС::СписокНомеров},
        {"ХИДЗдание", ПравилоОКС::СписокНомеров},
        {"ХКадНомераДо", ПравилоОКС::ПрежниеНомера},
        {"ФЛЧертеж", ПравилоОКС::Планы},
        {"ХМатериалыСтен", ПравилоОКС::СтеныМатериалы},
        {"ХхарактерВидПарам", ПравилоОКС::ОсновнаяХарактеристика},
        {"ХхарактерТабл", ПравилоОКС::ОсновнаяХарактеристика},
        {"ЧАдресXML", ПравилоОКС::Адрес},
        {"ХАдресЗдТабл", ПравилоОКС::Адрес},
    };
    const QStringList valueKeys = {"ХКадНомер",   "ТЛКадНомер", "Ххарактер",
                                   "Хготовность", "ХНазнЗд",    "ХПлощадьЗд"};
    std::set<QString> ruleKeysSeen;
    const std::pair<int, int> rowsWithPaths[] = {{2, 17}, {3, 13}, {6, 13}};
    for (const auto& [version, count] : rowsWithPaths) {
        build(version);
        int rows = 0;
        for (int i = 0; i < ОписаниеПолей.ЧислоСтрок(); ++i) {
            if (ОписаниеПолей.ПутьИмпорта2.value(i).isEmpty() &&
                ОписаниеПолей.ПутьИмпорта3.value(i).isEmpty())
                continue;
            ++rows;
            const QString key = ОписаниеПолей.Закладка[i];
            const auto it = expected.find(key);
            if (it != expected.end()) {
                EXPECT_EQ(ПравилоПоляОКС(key), it->second) << key.toStdString();
                ruleKeysSeen.insert(key);
            } else {
                EXPECT_TRUE(valueKeys.contains(key)) << version << ' ' << key.toStdString();
                EXPECT_EQ(ПравилоПоляОКС(key), ПравилоОКС::Значение) << key.toStdString();
            }
        }
        EXPECT_EQ(rows, count) << version;
    }
    // No rule names a key that no definition set imports.
    for (const ПравилоКлючаОКС& r : ПравилаПолейОКС)
        EXPECT_TRUE(ruleKeysSeen.count(QString::fromUtf16(r.ключ.data(), qsizetype(r.ключ.size()))))
            << QString::fromUtf16(r.ключ.data(), qsizetype(r.ключ.size())).toStdString();
}

TEST_F(OksImport, RuleEdgeCasesInVersion2) {
    build(2);
    set("ХТипОН", "1");
    set("МЗСистКоорд", "прежняя");
    // CamelCase: the block is the text of CadastralBlock, cut like a number;
    // systems with the same name side by side give one row, apart two; a
    // reference that matches no code leaves the field; only
    // Feature_Construction clears the kind; an unknown characteristic code
    // is written as it is.
    importText(
        "<KPOKS><Realty><Uncompleted CadastralNumber=\"1:2:3:4\">"
        "<CadastralBlock> 50:21:0110113:7 </CadastralBlock>"
        "<KeyParameters><KeyParameter Type=\"zz\" Value=\"3\"/></KeyParameters>"
        "<EntitySpatial EntSys=\"none\"/>"
        "</Uncompleted></Realty>"
        "<CoordSystems><CoordSystem Name=\"A\" CsId=\"1\"/><CoordSystem Name=\"A\" CsId=\"2\"/>"
        "<CoordSystem Name=\"B\" CsId=\"3\"/><CoordSystem Name=\"A\" CsId=\"4\"/></CoordSystems></KPOKS>");
    EXPECT_EQ(value("ХКадКвартал"), "50:21:0110113");
    EXPECT_EQ(column("ИДСистемыКоординат", 1), QStringList({"A", "B", "A"}));
    EXPECT_EQ(value("МЗСистКоорд"), "прежняя");
    EXPECT_EQ(value("ХТипОН"), "1"); // no ObjectType, no Feature_Construction: unchanged
    EXPECT_EQ(value("ХхарактерВидПарам"), "zz");
    EXPECT_EQ(value("Ххарактер"), "3");

    dlg::script::answer(dlg::Answer::No);
    importText(
        "<KP_OKS Version=\"02\"><Realty><Uncompleted_Construction CadastralNumber=\"9:8\">"
        "<Feature_Construction/><Location><Code_OKATO>1</Code_OKATO><Code_KLADR>2</Code_KLADR></Location>"
        "</Uncompleted_Construction></Realty></KP_OKS>");
    EXPECT_EQ(value("ХТипОН"), "0");
    EXPECT_EQ(value("ХКадКвартал"), "9:8");
    // Only codes: no readable text, the stored form keeps them in slots 1 and 2.
    EXPECT_EQ(value("ЧАдресXML"), "2'1" + QString(14, '\''));
}

TEST_F(OksImport, ContourKeepsTheDocumentsOrderAndSkipsAParentParcel) {
    build(3, {"Местоположение"});
    // The north-west and clockwise options do not turn the contour.
    ИмпортКоординат.ПараметрыВставки.СевероЗапад = true;
    ИмпортКоординат.ПараметрыВставки.ПоЧасовой = true;
    FlexGrid* points = grid("МЗТочкиС");
    ASSERT_TRUE(points);
    pugi::xml_document doc;
    load(doc, "<X><ParentParcel><EntitySpatial><SpatialElement><U SuNmb=\"p\"><O X=\"9\" Y=\"9\"/></U>"
              "</SpatialElement></EntitySpatial></ParentParcel>"
              "<EntitySpatial><SpatialElement><U SuNmb=\"s\"><O X=\"0\" Y=\"0\"/></U>"
              "<U SuNmb=\"n\"><O X=\"10\" Y=\"0\"/></U><U SuNmb=\"e\"><O X=\"10\" Y=\"10\"/></U>"
              "<U SuNmb=\"s\"><O X=\"0\" Y=\"0\"/></U></SpatialElement></EntitySpatial></X>");
    ЗапускИмпорта.НачатьЗапуск();
    ИмпортЭлементовКонтура(*form, doc.document_element(), "EntitySpatial/SpatialElement",
                           НомерЗакладки("МЗТочкиС"), СтолбцыКонтураОКС{}, true);
    EXPECT_EQ(column("МЗТочкиС", 2), QStringList({"s", "n", "e", "s"}));
    // Nothing found: the table stays as it was.
    ИмпортЭлементовКонтура(*form, doc.document_element(), "Nothing/Here", НомерЗакладки("МЗТочкиС"),
                           СтолбцыКонтураОКС{}, true);
    EXPECT_EQ(column("МЗТочкиС", 2), QStringList({"s", "n", "e", "s"}));
}
