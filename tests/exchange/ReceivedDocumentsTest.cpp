// Received documents under their package, and "Показать в папке".
#include "exchange/ReceivedDocuments.h"
#include "core/Files.h"
#include "exchange/ExchangeLog.h"
#include "exchange/LogFile.h"
#include "platform/Dialogs.h"
#include "testsupport.h"

#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Shorthand for building a QString from a UTF-8 literal.
QString q(const char* s) {
    return QString::fromUtf8(s);
}
} // namespace

TEST(ReceivedDocuments, TextsKeysAndEmptyReceipts) {
    ЗабытьЖурнал();
    // The shared log is loaded directly after ЗабытьЖурнал, so no file is read.
    ASSERT_TRUE(ЖурналОбмена.load_string(R"(<root><zvtfiles><send><zip>
        <receipt sname='Выписка' snum='12' sdate='01.02.2020 10:00:00' sfile='/r/1.xml'/>
        <receipt/>
        <other sname='не квитанция'/>
        <receipt sfile='/r/3.pdf'/>
        <receipt sname='  Уведомление  ' sdate='02.03.2021 11:00:00'/>
        <receipt snum='7'/>
      </zip></send></zvtfiles></root>)"));
    const pugi::xml_node zip = ЖурналОбмена.select_node("//zip").node();
    // Keys are the package key, "/" and the receipt's place among <receipt> elements from 1. The
    // empty receipt and <other> give no document, so the places run 1, 3, 4, 5. Text is the
    // trimmed sname, or "Полученный документ", then "№ snum" and "от sdate" when present.
    const std::vector<ПолученныйДокумент> got = ДокументыПакета(q("0 send 11"), zip);
    const struct {
        const char* key;
        const char* text;
        const char* tag;
    } expected[] = {
        {"0 send 11/1", "Выписка № 12 от 01.02.2020 10:00:00", "/r/1.xml"},
        {"0 send 11/3", "Полученный документ", "/r/3.pdf"},
        {"0 send 11/4", "Уведомление от 02.03.2021 11:00:00", ""},
        {"0 send 11/5", "Полученный документ № 7", ""},
    };
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].ключ, q(expected[i].key));
        EXPECT_EQ(got[i].текст, q(expected[i].text));
        EXPECT_EQ(got[i].тег, q(expected[i].tag));
        EXPECT_EQ(got[i].картинка, 18);
    }
    // The first receipt of package 1 never takes the key of package 11.
    EXPECT_NE(ДокументыПакета(q("0 send 1"), zip)[0].ключ, q("0 send 11"));
    // Clears the shared log and its file so later tests start with none.
    ЗабытьЖурнал();
    QFile::remove(ФайлЖурнала());
}

// A receipt of a log written by hand may carry a name that shows as another:
// the tree shows the standard name, and a file whose name would show as
// another is not offered to be shown in its folder.
TEST(ReceivedDocuments, NamesThatShowAsAnotherAreNotShown) {
    ЗабытьЖурнал();
    // The names and paths carry U+202E, U+200B and U+FF0E. A name with them is replaced by the
    // standard name with its number, and such a file loses its tag. The plain third receipt is
    // kept as written.
    const QString xml = u"<root><zvtfiles><send><zip>"
                        u"<receipt sname='Выписка\u202Eфдп' snum='1' sfile='/r/doc\u200B.pdf'/>"
                        u"<receipt sname='Уведомление' sfile='/r/\uFF0E\uFF0E'/>"
                        u"<receipt sname='Выписка' sfile='/r/doc.pdf'/>"
                        u"</zip></send></zvtfiles></root>"_s;
    ASSERT_TRUE(ЖурналОбмена.load_string(xml.toUtf8().constData()));
    const std::vector<ПолученныйДокумент> got =
        ДокументыПакета(q("0 send 0"), ЖурналОбмена.select_node("//zip").node());
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].текст, q("Полученный документ № 1"));
    EXPECT_EQ(got[0].тег, QString());
    EXPECT_EQ(got[1].текст, q("Уведомление"));
    EXPECT_EQ(got[1].тег, QString());
    EXPECT_EQ(got[2].текст, q("Выписка"));
    EXPECT_EQ(got[2].тег, q("/r/doc.pdf"));
}

TEST(ReceivedDocuments, ShownInTheFileManagerOrToldMissing) {
    std::vector<QUrl> shown, opened;
    bool managerAnswers = true;
    // Both hooks record the URLs they get instead of opening anything. The file manager's answer
    // is switched by managerAnswers.
    УстановитьПоказательФайла([&](const QUrl& u) {
        shown.push_back(u);
        return managerAnswers;
    });
    УстановитьОткрыватель([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    const QString dir = testsupport::freshDir(q("Полученные документы"));
    // "#", "&" and "%" in the name must be encoded in the URL, as the check for %23 below shows.
    const QString file = dir + q("/Ответ #1 & 50%.xml");
    testsupport::writeBytes(file, "x");
    dlg::script::clear();

    // An empty path shows nothing and asks nothing.
    ПоказатьВПапке(QString());
    ПоказатьВПапке(file);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QUrl::fromLocalFile(file));
    EXPECT_TRUE(shown[0].toString(QUrl::FullyEncoded).startsWith(q("file:///")));
    EXPECT_TRUE(shown[0].toString(QUrl::FullyEncoded).contains(q("%23")));
    EXPECT_TRUE(opened.empty());

    managerAnswers = false; // no file manager to select it: its folder opens
    ПоказатьВПапке(file);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(dir));

    // A missing file never reaches the file manager, so shown stays at 2. Instead one information
    // message names the file and its folder.
    ПоказатьВПапке(dir + q("/Удален.pdf"));
    EXPECT_EQ(shown.size(), 2u);
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_EQ(dlg::script::asked()[0].text,
              q("Файл \"Удален.pdf\", расположенный в папке \"") + dir + q("\", не найден."));
    EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Information);

    // The show hook is cleared, and the opener is left answering true without opening anything.
    УстановитьПоказательФайла(nullptr);
    УстановитьОткрыватель([](const QUrl&) { return true; });
    dlg::script::clear();
}
