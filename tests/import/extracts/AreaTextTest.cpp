// The preferred area of an Areas element as one short text.
#include "import/extracts/AreaText.h"
#include "import/extracts/ExtractXml.h"
#include "testsupport.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {
// Builds one Area element with an optional AreaCode, the value, the Unit, and an optional
// inaccuracy under the element name given.
QByteArray area(const char* code, const char* value, const char* unit = "055",
                const char* inaccuracy = nullptr, const char* inaccuracyName = "Innccuracy") {
    QByteArray a = "<Area>";
    if (code) a += QByteArray("<AreaCode>") + code + "</AreaCode>";
    a += QByteArray("<Area>") + value + "</Area><Unit>" + unit + "</Unit>";
    if (inaccuracy) a += QByteArray("<") + inaccuracyName + ">" + inaccuracy + "</" + inaccuracyName + ">";
    return a + "</Area>";
}
} // namespace

TEST(AreaText, PreferredEntryWithUnitAndInaccuracy) {
    // A Russian locale makes comma decimals local. The expected texts still use a dot, and the
    // default is set back to C at the end so later tests are not affected.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    struct Case {
        QByteArray entries;
        bool unit, shortForm;
        const char* text;
    };
    // Cases cover the entry picked: 009 over 008 and 002, the first of two 009 entries, an entry
    // without a code ahead of a later 009, and 007 among 001/008/007. Unit 055 gives "кв.м", 059
    // "га" and 050 no text. A missing or "Accuracy" inaccuracy reads as 0, while "Inaccuracy" with
    // or without a prefix is read. Without the unit flag no unit text is written. The short form
    // drops the ± part. A value of "x1" gives 0.
    const Case cases[] = {
        {area("008", "8") + area("009", "9") + area("002", "2"), true, true, "9 кв.м"},
        {area("009", "1") + area("009", "2"), true, true, "1 кв.м"},
        {area("002", "2") + area(nullptr, "5") + area("009", "9"), true, true, "5 кв.м"},
        {area("002", "2") + area(nullptr, "5"), true, true, "5 кв.м"},
        {area("001", "1") + area("008", "8") + area("007", "7"), true, true, "7 кв.м"},
        {area("009", "1234,5", "055", "12"), true, false, "1234.5 кв.м ± 12 кв.м"},
        {area("009", "3", "059", "0.5"), true, false, "3 га ± 0.5 га"},
        {area("009", "3", "050", "1"), true, false, "3  ± 1 "},
        {area("009", "3", "055"), true, false, "3 кв.м ± 0 кв.м"},
        {area("009", "3", "055", "4", "Inaccuracy"), true, false, "3 кв.м ± 4 кв.м"},
        {area("009", "3", "055", "2,5", "ns:Inaccuracy"), true, false, "3 кв.м ± 2.5 кв.м"},
        {area("009", "3", "055", "4", "Accuracy"), true, false, "3 кв.м ± 0 кв.м"},
        {area("009", "3", "055", "4"), false, false, "3  ± 4 "},
        {area("009", "x1"), true, true, "0 кв.м"},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(ЗагрузитьXML(doc, "<Areas>" + c.entries + "</Areas>").ok());
        const QString text = ПлощадиТекстом(doc.document_element(), c.unit, c.shortForm);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.entries.constData();
    }
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьXML(doc, "<Areas/>").ok());
    // An empty Areas element and a null node both give an empty text.
    EXPECT_EQ(ПлощадиТекстом(doc.document_element(), true, false), "");
    EXPECT_EQ(ПлощадиТекстом(pugi::xml_node(), true, false), "");
    QLocale::setDefault(QLocale::c());
}

TEST(AreaText, TheSamplesParcelAndItsValueReadBack) {
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьФайлXML(doc, testsupport::fixture("import/Region_Cadastr_Vidimus_KP_v03.xml")).ok());
    const pugi::xml_node areas = ПервыйЭлемент(doc, {"Parcel", "Areas"});
    const QString text = ПлощадиТекстом(areas, true, false);
    EXPECT_EQ(text, "1024 кв.м ± 56 кв.м");
    // ЗначениеПлощади reads the leading number and accepts a comma or a dot, so "1234,5 кв.м" and
    // "1234.5 кв.м ± 1 кв.м" both give 1234.5.
    EXPECT_DOUBLE_EQ(ЗначениеПлощади(text), 1024);
    EXPECT_DOUBLE_EQ(ЗначениеПлощади("1234,5 кв.м"), 1234.5);
    EXPECT_DOUBLE_EQ(ЗначениеПлощади("1234.5 кв.м ± 1 кв.м"), 1234.5);
}
