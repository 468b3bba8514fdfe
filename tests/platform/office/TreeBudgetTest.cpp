// What the XML tree of an office part or a whole file costs, counted from its
// bytes before the tree is built, and the bounds the trees are held to.
#include "platform/office/TreeBudget.h"
#include "platform/Cp1251.h"
#include "platform/office/OdfPackage.h"
#include "platform/office/TemplateFrames.h"

#include "fuzz/TreeCount.h"
#include "testsupport.h"

#include <QFileInfo>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <random>

namespace {

QByteArray encoded(const QString& text, QStringConverter::Encoding encoding, bool mark) {
    QStringEncoder encoder(encoding,
                           mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

QByteArray utf16le(const QString& text) {
    return encoded(text, QStringConverter::Utf16LE, true);
}

// Where markup is plain, the count is the parser's: an element for each tag
// that is not an end tag, a node for each text, and an attribute for each
// "=" (with one more for an attribute a parse may stop at).
TEST(TreeBudget, PlainMarkupIsCountedAsTheParserBuildsIt) {
    struct Case {
        const char* xml;
        std::uint64_t nodes, attributes;
    } cases[] = {
        {"<a/>", 1, 1},
        {"<r><a/><a/><a/></r>", 4, 1},
        {R"(<c r="A1" t='s'><v>1</v></c>)", 3, 3},
        {"<a>\r\n  <b> </b>\n</a>", 2, 1},
        {"<a>x</a>", 2, 1},
    };
    for (const Case& c : cases) {
        const office::СоставXML counted = office::СосчитатьXML(c.xml, office::ЧтениеXML::Своё());
        EXPECT_EQ(counted.узлы, c.nodes) << c.xml;
        EXPECT_EQ(counted.атрибуты, c.attributes) << c.xml;
        EXPECT_EQ(counted.текст, std::strlen(c.xml)) << c.xml;
        EXPECT_FALSE(counted.объявлениеТипа) << c.xml;
    }
}

// No quote, comment, section, declaration or encoding puts the count below
// the tree any parse builds: a quote in a document type's comment once hid
// every element after it, and a UTF-16 character whose bytes hold a quote
// ("∀" is 00 22) put a byte-wise count out of step.
TEST(TreeBudget, TheCountIsNeverBelowTheTreeOfAnyParse) {
    const QString elements = QStringLiteral("<r><a/><a/><a/></r>");
    const QByteArray cases[] = {
        R"(<a b="x=y>z" c='"'>t</a>)",
        "<?xml version=\"1.0\"?><a>x<!-- <b/> -->y</a>",
        "<a><![CDATA[<b c=\"d\">]]></a>",
        "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&lt;b&gt;</a>",
        "<a>x > y</a>",
        "<a b",
        "<a b c=\"1\" d/>",
        "<a><b>x",
        "<!DOCTYPE r [<!-- \" -->]>" + elements.toUtf8(),
        "<!DOCTYPE r [<!ENTITY e '<a/>'>]><r>&e;<a/></r>",
        "<r/><!DOCTYPE r><a/>",
        utf16le(QStringLiteral("<r><c a=\"∀\"/><a/><a/><a/></r>")),
        utf16le(QStringLiteral("<r a='∀'>") + elements + QStringLiteral("</r>")),
        encoded(QStringLiteral("<r a='∀'>") + elements + QStringLiteral("</r>"), QStringConverter::Utf16BE,
                true),
        encoded(QStringLiteral("<r a='∀'>") + elements + QStringLiteral("</r>"), QStringConverter::Utf16LE,
                false),
        encoded(QStringLiteral("<r a='\u3c00'>x<a/>\u2000</r>"), QStringConverter::Utf16BE, false),
        encoded(QStringLiteral("<r a='∀'>") + elements + QStringLiteral("</r>"), QStringConverter::Utf32LE,
                true),
        encoded(QStringLiteral("<r a='∀'>") + elements + QStringLiteral("</r>"), QStringConverter::Utf32BE,
                false),
        QByteArray("\xFF\xFE<\0r\0>\0\0\xD8x\0<\0/\0r\0>\0", 20), // a lone surrogate, dropped
        QByteArray("<r>\0<a/></r>", 12),
    };
    for (const QByteArray& xml : cases)
        for (const ParseOfBytes& parse : kParsesOfBytes) {
            const office::СоставXML counted = office::СосчитатьXML(xml, readingOf(parse.encoding));
            const office::СоставXML tree = builtTree(xml, parse.options, parse.encoding);
            EXPECT_GE(counted.узлы, tree.узлы) << xml.toHex(' ').constData() << " " << parse.options;
            EXPECT_GE(counted.атрибуты, tree.атрибуты) << xml.toHex(' ').constData() << " " << parse.options;
        }
    // The three elements after the document type are all there.
    EXPECT_GE(
        office::СосчитатьXML("<!DOCTYPE r [<!-- \" -->]>" + elements.toUtf8(), office::ЧтениеXML::Своё())
            .узлы,
        4u);
    // The text the parser keeps is its UTF-8 copy, whatever the bytes were.
    const QString wide = QStringLiteral("<r a='∀'>\u3c00") + elements + QStringLiteral("</r>");
    EXPECT_GE(office::СосчитатьXML(utf16le(wide), office::ЧтениеXML::Своё()).текст,
              std::uint64_t(wide.toUtf8().size()));
}

// Texts made of pieces of markup at random, in every encoding the parser
// reads, often cut short: the count is never below a tree.
TEST(TreeBudget, NoMadeUpTextPutsTheCountBelowTheTree) {
    const QString pieces[] = {"<a",
                              "<b x='1'",
                              " y=\"2\"",
                              ">",
                              "/>",
                              "</a>",
                              "</b>",
                              "\"",
                              "'",
                              "=",
                              "<!--",
                              "-->",
                              "<![CDATA[",
                              "]]>",
                              "<?p",
                              "?>",
                              " ",
                              "\n",
                              "x",
                              "&lt;",
                              "<!DOCTYPE r [",
                              "]>",
                              "<!ENTITY e 'v'>",
                              "∀",
                              "\u3c00",
                              "\u2000",
                              "<?xml version='1.0'?>",
                              "<",
                              "!",
                              "/"};
    const QStringConverter::Encoding encodings[] = {QStringConverter::Utf8, QStringConverter::Utf16LE,
                                                    QStringConverter::Utf16BE, QStringConverter::Utf32LE,
                                                    QStringConverter::Utf32BE};
    std::mt19937 random(20261213);
    int below = 0;
    for (int i = 0; i < 20000 && below < 5; ++i) {
        QString text;
        const int count = int(random() % 24) + 1;
        for (int k = 0; k < count; ++k)
            text += pieces[random() % std::size(pieces)];
        QByteArray xml = encoded(text, encodings[random() % std::size(encodings)], random() % 2);
        if (random() % 4 == 0 && xml.size() > 1) xml.chop(qsizetype(random() % 3));
        if (countBelowTree(xml)) {
            ++below;
            ADD_FAILURE() << xml.toHex(' ').constData();
        }
    }
}

// The encoding the count reads bytes in for the parser's own reading is the
// one the parser guesses: from a mark or the first bytes, or ISO-8859-1 named
// where the parser finds the name in a declaration at the very start.
TEST(TreeBudget, TheParsersOwnEncodingIsFoundAsTheParserFindsIt) {
    const QString text = QStringLiteral("<r a='1'>é</r>");
    const QByteArray cases[] = {
        "<?xml version=\"1.0\" encoding=\"latin1\"?><a/>",
        "<?xml v=\">\" encoding=\"latin1\"?><a/>",
        "<?xml v=\"?\" encoding=\"latin1\"?><a/>",
        "<?xml v=\"en\" encoding=\"latin1\"?><a/>",
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"latin1\"?><a/>",
        " <?xml version=\"1.0\" encoding=\"latin1\"?><a/>",
        "<?xml\tencoding = 'ISO-8859-1'?><a/>",
        "<?xml encoding=\"Iso-8859-1\"?><a/>",
        "<?xml encoding=\"LATIN1\"?><a/>",
        "<?xml encoding=\"latin1 \"?><a/>",
        "<?xml encoding=latin1?><a/>",
        "<?xml encoding='latin1\"?><a/>",
        "<?xmlencoding='latin1'?><a/>",
        "<?xml encoding='windows-1251'?><a/>",
        "<?xml encoding='latin1'",
        "<?xm",
        "<a/",
        encoded(text, QStringConverter::Utf16LE, true),
        encoded(text, QStringConverter::Utf16LE, false),
        encoded(text, QStringConverter::Utf16BE, true),
        encoded(text, QStringConverter::Utf16BE, false),
        encoded(text, QStringConverter::Utf32LE, true),
        encoded(text, QStringConverter::Utf32LE, false),
        encoded(text, QStringConverter::Utf32BE, true),
        encoded(text, QStringConverter::Utf32BE, false),
        encoded(QStringLiteral("<?xml version='1.0'?><a/>"), QStringConverter::Utf16BE, false),
    };
    for (const QByteArray& xml : cases) {
        pugi::xml_encoding read = pugi::encoding_auto;
        builtTree(xml, pugi::parse_default, pugi::encoding_auto, &read);
        EXPECT_EQ(pugiEncoding(office::КодировкаПарсера(xml)), read) << xml.toHex(' ').constData();
    }
}

// The text is counted as the UTF-8 the parser is given: a code page's byte
// becomes two or three bytes ("№" three), ISO-8859-1 read by the parser two
// past ASCII, UTF-16 and UTF-32 what their characters take, and a text is
// copied whole past a zero byte. What a reading does not convert is counted
// as it stands.
TEST(TreeBudget, TheTextIsCountedAsTheParserIsGivenIt) {
    const office::ДлиныUTF8 page = office::ДлиныСтраницы(cp1251::decode);
    const auto asPage = office::ЧтениеXML::ПоБайтам(page);
    const auto own = office::ЧтениеXML::Своё();
    const QString text = QStringLiteral("<a b=\"№ 5\">«Т—1» М±0,10 Ёё\u00a0</a>");
    const QByteArray latin = "<a>caf\xE9 \xAB\xBB</a>";
    const auto latin1 = [](const QByteArray& bytes) { return QString::fromLatin1(bytes).toUtf8(); };
    struct Case {
        const char* what;
        QByteArray bytes;
        office::ЧтениеXML reading;
        QByteArray given; // what the parser gets
    } cases[] = {
        {"Windows-1251", cp1251::encode(text), asPage, text.toUtf8()},
        {"Windows-1251 with a zero byte", cp1251::encode(text) + '\0' + cp1251::encode(text), asPage,
         text.toUtf8() + '\0' + text.toUtf8()},
        {"UTF-8 as it stands", text.toUtf8(), office::ЧтениеXML::ПоБайтам(office::ДлиныКакЕсть()),
         text.toUtf8()},
        {"the same, by the parser", text.toUtf8(), own, text.toUtf8()},
        {"ISO-8859-1 named", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + latin, own,
         latin1("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + latin)},
        {"ISO-8859-1 named after a \">\"", "<?xml v=\">\" encoding=\"latin1\"?>" + latin, own,
         latin1("<?xml v=\">\" encoding=\"latin1\"?>" + latin)},
        {"ISO-8859-1 named after a \"?\": UTF-8", "<?xml v=\"?\" encoding=\"latin1\"?>" + latin, own,
         "<?xml v=\"?\" encoding=\"latin1\"?>" + latin},
        {"ISO-8859-1 named after a UTF-8 mark: UTF-8",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"latin1\"?>" + latin, own,
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"latin1\"?>" + latin},
        {"UTF-16 with its mark", utf16le(text), own, (QChar(0xFEFF) + text).toUtf8()},
        {"UTF-32 without a mark", encoded(text, QStringConverter::Utf32BE, false), own, text.toUtf8()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(office::СосчитатьXML(c.bytes, c.reading).текст, std::uint64_t(c.given.size())) << c.what;
}

// Bytes are looked at many at a time: markup counts the same wherever it
// falls among them.
TEST(TreeBudget, MarkupCountsTheSameWhereverItStands) {
    const QByteArray xml = "<r a=\"1\"><b>x</b> <c/>>\n y<d>\t</d></r>";
    const office::СоставXML alone = office::СосчитатьXML(xml, office::ЧтениеXML::Своё());
    EXPECT_EQ(alone.узлы, 7u); // r, b, c, d; "x", and "> y" twice: after each ">"
    EXPECT_EQ(alone.атрибуты, 2u);
    for (int shift = 1; shift < 40; ++shift) {
        const office::СоставXML shifted = office::СосчитатьXML(
            QByteArray(shift, ' ') + xml + QByteArray(shift, '\n'), office::ЧтениеXML::Своё());
        EXPECT_EQ(shifted.узлы, alone.узлы) << shift;
        EXPECT_EQ(shifted.атрибуты, alone.атрибуты) << shift;
    }
    // So do a document type, a zero byte, and bytes of a code page that take
    // two or three bytes of UTF-8 each.
    const office::ДлиныUTF8 page = office::ДлиныСтраницы(cp1251::decode);
    const QString typed = QStringLiteral("<!DOCTYPE r><r a=\"№\">«Ёлка» — ёж №\u00a0ё</r>");
    for (int shift = 0; shift < 40; ++shift) {
        const QByteArray bytes = QByteArray(shift, ' ') + cp1251::encode(typed) + QByteArray(shift, '\n');
        const office::СоставXML c = office::СосчитатьXML(bytes, office::ЧтениеXML::ПоБайтам(page));
        EXPECT_EQ(c.текст, std::uint64_t(2 * shift + typed.toUtf8().size())) << shift;
        EXPECT_EQ(c.узлы, 3u) << shift; // the type, r and its text
        EXPECT_TRUE(c.объявлениеТипа) << shift;
        const QByteArray cut =
            QByteArray(shift, ' ') + "<r>" + QByteArray(1, '\0') + "<!DOCTYPE r><a/><a/></r>";
        const office::СоставXML before = office::СосчитатьXML(cut, office::ЧтениеXML::Своё());
        EXPECT_EQ(before.узлы, 2u) << shift; // r and the zero after its ">": nothing after the zero
        EXPECT_FALSE(before.объявлениеТипа) << shift;
        EXPECT_EQ(before.текст, std::uint64_t(cut.size())) << shift;
    }
}

// A part of empty elements costs its bytes and 64 bytes an element: the
// trees of one file's parts take from one bound, and the part that would
// pass it is refused with its name, its elements and what it would take.
TEST(TreeBudget, TheTreesOfAFileShareOneBound) {
    QByteArray part;
    for (int i = 0; i < 1000; ++i)
        part += "<a/>";
    const std::uint64_t cost = office::ПамятьДерева(office::СосчитатьXML(part, office::ЧтениеXML::Своё()));
    EXPECT_EQ(cost, 4000u + 1000u * 64 + 40);

    office::БюджетДеревьев budget(2 * cost + 200);
    QString why;
    EXPECT_TRUE(budget.взять("xl/workbook.xml", part, office::ЧтениеXML::Своё(), &why));
    EXPECT_TRUE(budget.взять("xl/_rels/workbook.xml.rels", part, office::ЧтениеXML::Своё(), &why));
    EXPECT_FALSE(budget.взять("xl/worksheets/sheet1.xml", part, office::ЧтениеXML::Своё(), &why));
    EXPECT_EQ(why,
              "часть \"xl/worksheets/sheet1.xml\" из 1000 элементов XML заняла бы в памяти 66 КБ, а части "
              "документа вместе могут занимать не больше 133 КБ (прочитанные уже занимают 133 КБ)");
    EXPECT_TRUE(
        budget.взять("small.xml", "<a/>", office::ЧтениеXML::Своё(), &why)); // what is left still serves

    office::БюджетДеревьев whole;
    EXPECT_FALSE(whole.взять("content.xml", QByteArray("<a/>").repeated(8 * 1024 * 1024),
                             office::ЧтениеXML::Своё(), &why)); // 544 MB
}

// Office parts never declare a document type: one that does is refused by
// name, in whatever encoding, before its elements are weighed.
TEST(TreeBudget, APartWithADocumentTypeIsRefused) {
    const QString doctype = QStringLiteral("<!DOCTYPE r [<!-- \" -->]><r><a/></r>");
    for (const QByteArray& xml :
         {doctype.toUtf8(), utf16le(doctype), encoded(doctype, QStringConverter::Utf32BE, false)}) {
        office::БюджетДеревьев budget;
        QString why;
        EXPECT_FALSE(budget.взять("xl/worksheets/sheet1.xml", xml, office::ЧтениеXML::Своё(), &why))
            << xml.toHex(' ').constData();
        EXPECT_EQ(why, "в части \"xl/worksheets/sheet1.xml\" есть объявление типа документа (<!DOCTYPE>), а "
                       "части документа читаются без него");
    }
    office::БюджетДеревьев budget;
    QString why;
    EXPECT_TRUE(budget.взять("content.xml", "<r><!-- <!doctype --><a>DOCTYPE</a></r>",
                             office::ЧтениеXML::Своё(), &why))
        << why.toStdString();
}

// A whole file's tree may take 7 times the file, at least 64 MiB and at most
// 2 GiB: registry documents take 2.3 to 4.6 times theirs, a file of empty
// elements 17 times.
TEST(TreeBudget, AFilesTreeIsBoundByTheFilesSize) {
    constexpr std::uint64_t MiB = 1024 * 1024;
    EXPECT_EQ(office::ПределДереваФайла(0), 64 * MiB);
    EXPECT_EQ(office::ПределДереваФайла(9 * MiB), 64 * MiB);
    EXPECT_EQ(office::ПределДереваФайла(100 * MiB), 700 * MiB);
    EXPECT_EQ(office::ПределДереваФайла(1024 * MiB), 2048 * MiB);
    EXPECT_EQ(office::ПределДереваФайла(std::uint64_t(1) << 62), 2048 * MiB);

    // 6 MiB of empty elements: 1.5 million of them, 102 MB of tree.
    const QByteArray bomb = QByteArray("<a/>").repeated(1536 * 1024);
    EXPECT_EQ(office::ДеревоФайлаНеВместится(bomb, office::ЧтениеXML::Своё()),
              "его дерево из 1572864 элементов XML заняло бы в памяти 102 МБ, а дерево файла размером 6 МБ "
              "может занимать не больше 64 МБ");
    // 800 thousand of them, 54 MB, fit the least bound.
    EXPECT_EQ(
        office::ДеревоФайлаНеВместится(QByteArray("<a/>\n").repeated(800 * 1024), office::ЧтениеXML::Своё()),
        QString());
}

// The frames of a template are read under the same bound.
TEST(TreeBudget, TheContentOfATemplateToo) {
    const office::РамкиШаблона r =
        office::ТекстовыеРамкиСодержимого("<r>" + QByteArray("<a/>").repeated(9'000'000) + "</r>");
    EXPECT_EQ(r.ошибка, office::ОшибкаСодержимоеВелико);
    EXPECT_EQ(r.описание,
              "Содержимое документа ODF в файле шаблона не прочитано: часть \"content.xml\" из 9000001 "
              "элементов XML заняла бы в памяти 584 МБ, а части документа вместе могут занимать не "
              "больше 512 МБ.");
    EXPECT_TRUE(office::ТекстовыеРамкиСодержимого("<r><a/></r>").ok());
}

// A template's content is weighed by the tree of its text, not by what it
// takes on disk: content of empty elements packed into a few kilobytes is
// refused by the count, whether the template is read as it is or from the
// file a binary template is converted into.
TEST(TreeBudget, ATemplateIsWeighedByItsContentsTreeNotByItsSizeOnDisk) {
    const QString dir = testsupport::freshDir("packed-template");
    office::ПакетODF package = office::ПакетODF::НовыйТекстовый();
    package.задатьЧасть("content.xml", "<r>" + QByteArray("<a/>").repeated(9'000'000) + "</r>");
    const QString ott = dir + "/шаблон.ott";
    ASSERT_TRUE(package.Записать(ott));
    EXPECT_LT(QFileInfo(ott).size(), 256 * 1024); // 36 MB of text packed

    struct Converter {
        office::Преобразователь saved = office::преобразователь();
        ~Converter() { office::преобразователь() = saved; }
    } converter;
    office::преобразователь() = [&](const QString&, const QString&, const QString&) {
        return office::ИтогПреобразования{ott};
    };
    for (const QString& path : {ott, dir + "/шаблон.dot"}) {
        const office::РамкиШаблона r = office::ТекстовыеРамкиШаблона(path);
        EXPECT_EQ(r.ошибка, office::ОшибкаСодержимоеВелико) << path.toStdString();
        EXPECT_EQ(r.описание,
                  "Содержимое документа ODF в файле шаблона не прочитано: часть \"content.xml\" из 9000001 "
                  "элементов XML заняла бы в памяти 584 МБ, а части документа вместе могут занимать не "
                  "больше 512 МБ.")
            << path.toStdString();
    }
}

} // namespace
