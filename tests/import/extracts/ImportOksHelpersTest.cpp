// The shared services of the construction-object import: fresh section copies,
// field nodes by import path, one-column tables from a node, reference texts.
#include "import/extracts/ImportOksHelpers.h"
#include "ImportFixture.h"
#include "core/Text.h"
#include "core/XmlPaths.h"

namespace {

class OksHelpers : public ImportWindow {
  protected:
    int selectedCopy() const {
        const int c = int(ЧислоИзЦифр(form->TS1->Caption(form->TS1->SelectedItem())));
        return c == 0 ? 1 : c;
    }
    QString selectedTag() const { return form->TS1->Tag(form->TS1->SelectedItem()); }
    static int copies(const char* key) { return ЧислоЭкземпляров[size_t(НомерРаздела(key))]; }
};

} // namespace

TEST(OksReferenceText, TrimmedCodeAndListCaseCounts) {
    загрузитьОписанияОдинРаз();
    EXPECT_EQ(ТекстСправочника("061001001000", "dWall"), "Каменные");
    EXPECT_EQ(ТекстСправочника(" 061001001000 ", " dWall "), "Каменные");
    EXPECT_EQ(ТекстСправочника("061001001000", "DWALL"), "");
    EXPECT_EQ(ТекстСправочника("nope", "dWall"), "");
}

TEST(OksPathIndex, FindsInOneWalkWhatEachPathFindsOnItsOwn) {
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьXML(doc, "<R Code=\"r\"><a:X xmlns:a=\"u\"><a:Y Id=\"1\"><Z/></a:Y></a:X>"
                                  "<Q><Y Id=\"2\" a:Name=\"n\" xmlns:a=\"u\"/><X><Y>second</Y></X></Q>"
                                  "<Y Id=\"3\"/></R>")
                    .ok());
    const pugi::xml_node root = doc.document_element();
    // Element and attribute steps, prefixes, the root itself, one step, misses and a repeated path.
    const QStringList paths{"R/X/Y", "X/Y",     "Q/Y", "Y/@Id", "Q/Y/@Name", "Y/@Name", "R",
                            "@Code", "R/@Code", "Y",   "X/Z",   "Y/@None",   "",        "X/Y"};
    const УзлыПутей index(root, paths);
    for (const QString& path : paths) {
        const pugi::xml_node own = НайтиУзелXML(root, path, 0);
        EXPECT_EQ(index.найти(path), own) << path.toStdString();
    }
    EXPECT_EQ(index.найти("X/Y").attribute("Id").as_int(), 1);
    EXPECT_EQ(index.найти("Q/Y/@Name").attribute("Id").as_int(), 2);
    EXPECT_EQ(index.найти("R/@Code"), root);
    // A path not given is looked for on its own.
    EXPECT_EQ(index.найти("Y/Z"), НайтиУзелXML(root, "Y/Z", 0));
    EXPECT_TRUE(index.найти("Y/Z"));
}

TEST_F(OksHelpers, FieldNodeByNamingAndTableFilledFromChildren) {
    build(2, {"Характеристики"});
    const int r = НомерЗакладки("ХКадНомераЗУ");
    pugi::xml_document doc;
    load(doc, "<KV_OKS><a:Realty xmlns:a=\"u\"><a:Uncompleted_Construction><a:Parent_CadastralNumbers>"
              "<a:CadastralNumber>1:1:1:1</a:CadastralNumber><a:CadastralNumber>1:1:1:2</a:CadastralNumber>"
              "<a:CadastralNumber>1:1:1:3</a:CadastralNumber></a:Parent_CadastralNumbers>"
              "</a:Uncompleted_Construction></a:Realty>"
              "<Realty><Uncompleted><ParentCadastralNumbers><N>9</N></ParentCadastralNumbers></Uncompleted>"
              "</Realty></KV_OKS>");
    const pugi::xml_node root = doc.document_element();
    EXPECT_EQ(ЛокальноеИмя(УзелПоляXML(r, root, false)), "Parent_CadastralNumbers");
    EXPECT_EQ(ЛокальноеИмя(УзелПоляXML(r, root, true)), "ParentCadastralNumbers");
    EXPECT_FALSE(УзелПоляXML(НомерЗакладки("ХМатериалыСтен"), root, true)); // no CamelCase path
    EXPECT_FALSE(УзелПоляXML(-1, root, false));

    FlexGrid* g = grid("ХКадНомераЗУ");
    ASSERT_TRUE(g);
    // An empty last row takes the first value, one row per further value.
    ЗаполнитьТаблицуИзУзла(*form, r, root, false, r);
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(row(g, 1).value(0), "1:1:1:1");
    EXPECT_EQ(row(g, 3).value(0), "1:1:1:3");
    // Rows held before are kept, the new ones follow.
    ЗаполнитьТаблицуИзУзла(*form, r, root, true, r);
    EXPECT_EQ(g->Rows(), 5);
    EXPECT_EQ(row(g, 4).value(0), "9");
    // No node: the table stays as it was.
    ЗаполнитьТаблицуИзУзла(*form, r, doc.document_element().first_child().first_child(), true, r);
    EXPECT_EQ(g->Rows(), 5);
}

TEST_F(OksHelpers, GoToSectionReadiesAnEmptyCopy) {
    build(3, {"Характеристики"});
    const int before = form->TS1->SelectedItem();
    const int tabs = form->TS1->Count();
    ПерейтиВРаздел(*form, "НетТакого");
    EXPECT_EQ(form->TS1->SelectedItem(), before);
    EXPECT_EQ(form->TS1->Count(), tabs);

    // An added empty first copy is selected and used.
    ПерейтиВРаздел(*form, "Характеристики");
    EXPECT_EQ(selectedTag(), "Характеристики");
    EXPECT_EQ(selectedCopy(), 1);
    EXPECT_EQ(copies("Характеристики"), 1);

    // A filled first copy: a new copy is added and selected.
    set("Хготовность", "50");
    ПерейтиВРаздел(*form, "Характеристики");
    EXPECT_EQ(selectedTag(), "Характеристики");
    EXPECT_EQ(selectedCopy(), 2);
    EXPECT_EQ(copies("Характеристики"), 2);

    // A first copy not yet part of the document becomes part of it.
    const int location = НомерРаздела("Местоположение");
    ASSERT_FALSE(ЭкземплярДобавлен.at(1, location));
    ПерейтиВРаздел(*form, "Местоположение");
    EXPECT_EQ(selectedTag(), "Местоположение");
    EXPECT_TRUE(ЭкземплярДобавлен.at(1, location));
}
