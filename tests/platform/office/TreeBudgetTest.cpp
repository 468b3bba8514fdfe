// What the XML tree of an office part costs, counted from its bytes before the
// tree is built, and the bound the trees of one file share.
#include "platform/office/TreeBudget.h"
#include "platform/office/TemplateFrames.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

// The nodes and attributes of the tree pugixml makes of the bytes, as the table reader loads them.
office::СоставXML parsed(const QByteArray& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_buffer(xml.constData(), size_t(xml.size()))) << xml.constData();
    office::СоставXML c;
    struct Walker : pugi::xml_tree_walker {
        office::СоставXML& c;
        explicit Walker(office::СоставXML& c) : c(c) {}
        bool for_each(pugi::xml_node& n) override {
            ++c.узлы;
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                ++c.атрибуты;
            return true;
        }
    } walker(c);
    doc.traverse(walker);
    return c;
}

// The count is the parser's where markup is plain, and more, never fewer,
// where the text holds what looks like markup.
TEST(TreeBudget, NodesAndAttributesAreCountedBeforeTheTreeIsMade) {
    struct Case {
        const char* xml;
        std::uint64_t nodes, attributes;
    } cases[] = {
        {"<a/>", 1, 0},
        {"<r><a/><a/><a/></r>", 4, 0},
        {R"(<c r="A1" t='s'><v>1</v></c>)", 3, 2},
        {"<a>\r\n  <b> </b>\n</a>", 2, 0},
        {R"(<a b="x=y>z" c='"'>t</a>)", 2, 2},
        {"<?xml version=\"1.0\"?><a>x<!-- <b/> -->y</a>", 3, 0},
        {"<a><![CDATA[<b c=\"d\">]]></a>", 2, 0},
        {"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&lt;b&gt;</a>", 3,
         0}, // "]" after the first ">": more, not fewer
        {"<a>x > y</a>", 2, 0},
    };
    for (const Case& c : cases) {
        const office::СоставXML counted = office::СосчитатьXML(c.xml);
        EXPECT_EQ(counted.узлы, c.nodes) << c.xml;
        EXPECT_EQ(counted.атрибуты, c.attributes) << c.xml;
        const office::СоставXML tree = parsed(c.xml);
        EXPECT_GE(counted.узлы, tree.узлы) << c.xml;
        EXPECT_GE(counted.атрибуты, tree.атрибуты) << c.xml;
    }
}

// A part of empty elements costs its bytes and 64 bytes an element: the
// trees of one file's parts take from one bound, and the part that would
// pass it is refused with its name, its elements and what it would take.
TEST(TreeBudget, TheTreesOfAFileShareOneBound) {
    QByteArray part;
    for (int i = 0; i < 1000; ++i)
        part += "<a/>";
    const std::uint64_t cost = office::ПамятьДерева(std::uint64_t(part.size()), office::СосчитатьXML(part));
    EXPECT_EQ(cost, 4000u + 1000u * 64);

    office::БюджетДеревьев budget(2 * cost + 100);
    QString why;
    EXPECT_TRUE(budget.взять("xl/workbook.xml", part, &why));
    EXPECT_TRUE(budget.взять("xl/_rels/workbook.xml.rels", part, &why));
    EXPECT_FALSE(budget.взять("xl/worksheets/sheet1.xml", part, &why));
    EXPECT_EQ(why,
              "часть \"xl/worksheets/sheet1.xml\" из 1000 элементов XML заняла бы в памяти 66 КБ, а части "
              "документа вместе могут занимать не больше 132 КБ (прочитанные уже занимают 132 КБ)");
    EXPECT_TRUE(budget.взять("small.xml", "<a/>", &why)); // what is left still serves

    office::БюджетДеревьев whole;
    EXPECT_FALSE(whole.взять("content.xml", QByteArray("<a/>").repeated(8 * 1024 * 1024), &why)); // 544 MB
}

// The frames of a template are read under the same bound.
TEST(TreeBudget, TheContentOfATemplateToo) {
    const office::РамкиШаблона r =
        office::ТекстовыеРамкиСодержимого("<r>" + QByteArray("<a/>").repeated(9'000'000) + "</r>");
    EXPECT_EQ(r.ошибка, office::ОшибкаСодержимоеВелико);
    EXPECT_EQ(r.описание,
              "Содержимое документа ODF в файле шаблона не прочитано: часть \"content.xml\" из 9000001 "
              "элементов XML заняла бы в памяти 583 МБ, а части документа вместе могут занимать не "
              "больше 512 МБ.");
    EXPECT_TRUE(office::ТекстовыеРамкиСодержимого("<r><a/></r>").ok());
}

} // namespace
