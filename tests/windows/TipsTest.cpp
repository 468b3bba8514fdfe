// The tips list and the tips window: reading, the shuffle, stepping round the
// list, the look of a link, what a click opens and the setting at closing.
#include "windows/Tips.h"
#include "core/Files.h"
#include "platform/Dialogs.h"
#include "platform/LazyIcons.h"
#include "platform/LazyIcons.h"
#include "platform/Settings.h"
#include "windows/frmDoYouKnow.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Builds a tip in member order Text, HasHyperlink, Hyperlink, HyperlinkText. HasHyperlink is true
// exactly when link text is given.
Совет tip(const QString& text, const QString& link = {}, const QString& address = {}) {
    return {text, !link.isEmpty(), address, link};
}

// Writes tips in the XML form ПрочитатьСоветы reads, with each field escaped so that & and <
// survive. A tip without a link writes only HasHyperlink 0 and drops any address.
QByteArray listOf(const QList<Совет>& tips) {
    QByteArray xml = "<root>";
    for (const Совет& t : tips) {
        xml += "<tip><Text>" + t.Text.toHtmlEscaped().toUtf8() + "</Text>";
        xml += t.HasHyperlink ? "<HasHyperlink>1</HasHyperlink><HyperlinkText>" +
                                    t.HyperlinkText.toHtmlEscaped().toUtf8() + "</HyperlinkText><Hyperlink>" +
                                    t.Hyperlink.toHtmlEscaped().toUtf8() + "</Hyperlink>"
                              : QByteArray("<HasHyperlink>0</HasHyperlink>");
        xml += "</tip>";
    }
    return xml + "</root>";
}

// The characters of the box with their look: underlined blue, or plain black 10 pt.
QString looks(const QTextEdit& box) {
    QString out;
    QTextCursor c(box.document());
    const QString text = box.toPlainText();
    for (int i = 0; i < text.size(); ++i) {
        // charFormat() gives the format of the character before the cursor, so position i + 1
        // reads character i.
        c.setPosition(i + 1);
        const QTextCharFormat f = c.charFormat();
        // Only the exact colour 0,0,255 with underline counts as link style. Any other mix, such
        // as blue without underline, gives '?'.
        if (f.fontUnderline() && f.foreground().color() == QColor(0, 0, 255))
            out += u'L';
        else if (!f.fontUnderline() && f.foreground().color() == Qt::black && f.fontPointSize() == 10 &&
                 f.fontFamilies().toStringList() == QStringList{"MS Sans Serif"})
            out += u'.';
        else
            out += u'?';
    }
    return out;
}

// Each test starts with no stored ShowOnStart and no scripted dialogs, and with an opener that
// records URLs instead of opening them.
class TipsWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        opened.clear();
        УстановитьОткрыватель([this](const QUrl& url) {
            opened << url.toString();
            // Reports success, as if the address had opened.
            return true;
        });
        settings::remove("Settings", "ShowOnStart");
        dlg::script::clear();
    }
    void TearDown() override {
        // Put back an opener that opens nothing, so later tests never reach a real one.
        УстановитьОткрыватель([](const QUrl&) { return true; });
        dlg::script::clear();
    }
    // A window over the tips in this order (the shuffle undone by its own seed).
    std::unique_ptr<frmDoYouKnow> window(const QList<Совет>& tips) {
        auto w = std::make_unique<frmDoYouKnow>(nullptr, 7u, listOf(tips));
        // The shuffled list is replaced by the tips as given, so indexes match the caller's order.
        w->Советы = tips;
        w->ПоказатьСовет(false);
        // Redraws the box from the replaced list before the test looks at it.
        w->ПоказатьСовет(true);
        return w;
    }
    // Every URL handed to the opener, in order.
    QStringList opened;
};

} // namespace

// Each case is parsed and compared whole. An escaped &amp; comes back as &, a missing element
// gives an empty field, and HasHyperlink counts only as exactly "1". Without a link the address is
// dropped, tips nested deeper still count in document order, and a broken document gives no tips.
TEST(Tips, ReadingTakesWhatEachTipHolds) {
    struct Case {
        const char* name;
        QByteArray xml;
        QList<Совет> tips;
    } cases[] = {
        {"a tip with a link",
         "<root><tip><Text>Читайте справку</Text><HasHyperlink>1</HasHyperlink>"
         "<HyperlinkText>справку</HyperlinkText><Hyperlink>https://example.invalid/?a=1&amp;b=2</Hyperlink>"
         "</tip></root>",
         {{"Читайте справку", true, "https://example.invalid/?a=1&b=2", "справку"}}},
        {"missing elements give empty fields",
         "<root><tip/><tip><HasHyperlink>1</HasHyperlink></tip></root>",
         {{"", false, "", ""}, {"", true, "", ""}}},
        {"only \"1\" gives a link",
         "<root><tip><Text>а</Text><HasHyperlink>true</HasHyperlink><Hyperlink>http://x.invalid</Hyperlink></"
         "tip>"
         "<tip><Text>б</Text><HasHyperlink> 1</HasHyperlink><Hyperlink>http://x.invalid</Hyperlink></tip>"
         "<tip><Text>в</Text><Hyperlink>http://x.invalid</Hyperlink></tip></root>",
         {{"а", false, "", ""}, {"б", false, "", ""}, {"в", false, "", ""}}},
        {"tips anywhere, in document order",
         "<root><tip><Text>1</Text></tip><group><tip><Text>2</Text></tip></group><tip><Text>3</Text></tip></"
         "root>",
         {tip("1"), tip("2"), tip("3")}},
        {"no XML", "<root><tip>", {}},
        {"an empty list", "<root/>", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ПрочитатьСоветы(c.xml), c.tips) << c.name;
}

// The shipped list holds 10 to 15 tips, each with text. Every link leads to the manual, and its
// link text appears in the tip.
TEST(Tips, TheProgramsOwnListLinksOnlyToItsManual) {
    const QList<Совет> tips = ПрочитатьСоветы(СписокСоветов());
    EXPECT_GE(tips.size(), 10);
    EXPECT_LE(tips.size(), 15);
    for (const Совет& t : tips) {
        EXPECT_FALSE(t.Text.isEmpty());
        if (!t.HasHyperlink) continue;
        EXPECT_EQ(ВидСсылкиСовета(t.Hyperlink), ВидСсылки::Руководство) << t.Hyperlink.toStdString();
        EXPECT_TRUE(t.Text.contains(t.HyperlinkText)) << t.HyperlinkText.toStdString();
    }
}

// For every length from 1 to 6 and seeds 1 to 40, the shuffle must be a single cycle through all
// tips, and the same seed must give the same order.
TEST(Tips, TheShuffleIsOneCycleThroughAllTips) {
    for (int n = 1; n <= 6; ++n)
        for (quint32 seed = 1; seed <= 40; ++seed) {
            QList<Совет> tips;
            for (int i = 0; i < n; ++i)
                tips << tip(QString::number(i));
            ПеремешатьСоветы(tips, seed);
            // Following "the tip now at i came from j" from 0 visits every tip once.
            int at = 0, steps = 0;
            do {
                at = tips[at].Text.toInt();
                ++steps;
            } while (at != 0 && steps <= n);
            EXPECT_EQ(steps, n > 1 ? n : 1) << "n " << n << " seed " << seed;
            QList<Совет> again;
            for (int i = 0; i < n; ++i)
                again << tip(QString::number(i));
            ПеремешатьСоветы(again, seed);
            // The same seed gives the same order.
            EXPECT_EQ(again, tips);
        }
    QList<Совет> none;
    ПеремешатьСоветы(none, 1);
    EXPECT_TRUE(none.isEmpty());
    // With two tips, the only single cycle is the swap, so the second tip ends up first whatever
    // the seed.
    QList<Совет> two = {tip("первый"), tip("второй")};
    ПеремешатьСоветы(two, 12345);
    EXPECT_EQ(two[0].Text, "второй");
}

// Only http, https (in any letter case) and mailto are addresses, and only zvt:manual is the
// manual. file, javascript, ftp, bare paths and the empty string give no link.
TEST(Tips, OnlyTheManualAndWebOrMailAddressesAreLinks) {
    struct Case {
        QString address;
        ВидСсылки kind;
    } cases[] = {
        {"http://example.invalid/", ВидСсылки::Адрес},
        {"HTTPS://example.invalid/a", ВидСсылки::Адрес},
        {"mailto:help@example.invalid", ВидСсылки::Адрес},
        {"zvt:manual", ВидСсылки::Руководство},
        {"file:///etc/passwd", ВидСсылки::Нет},
        {"javascript:alert(1)", ВидСсылки::Нет},
        {"ftp://example.invalid", ВидСсылки::Нет},
        {"C:\\Program Files\\x.exe", ВидСсылки::Нет},
        {"/usr/bin/xterm", ВидСсылки::Нет},
        {"", ВидСсылки::Нет},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ВидСсылкиСовета(c.address), c.kind) << c.address.toStdString();
}

TEST_F(TipsWindow, StepsRoundTheShuffledList) {
    // The box opens on Советы[0], the first tip of the list as shuffled with seed 3.
    frmDoYouKnow w(nullptr, 3u, listOf({tip("а"), tip("б"), tip("в")}));
    EXPECT_EQ(w.windowTitle(), dlg::programTitle());
    ASSERT_EQ(w.Советы.size(), 3);
    EXPECT_EQ(w.txt->toPlainText(), w.Советы[0].Text);
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        w.btnNext->click();
        seen << w.txt->toPlainText();
    }
    // Four Next clicks from index 0 give 1, 2, 0, 1, because the index wraps at the end.
    EXPECT_EQ(seen, QStringList({w.Советы[1].Text, w.Советы[2].Text, w.Советы[0].Text, w.Советы[1].Text}));
    // The index is 1 here, so the first Previous reaches 0 and the second wraps to 2.
    w.btnPrevious->click();
    w.btnPrevious->click();
    EXPECT_EQ(w.txt->toPlainText(), w.Советы[2].Text); // from the first back to the last

    // Two tips always start with the second of the list; one tip shows itself again.
    frmDoYouKnow two(nullptr, std::nullopt, listOf({tip("первый"), tip("второй")}));
    // With no seed given, two tips still come out swapped, because a single cycle of two is the
    // swap.
    EXPECT_EQ(two.txt->toPlainText(), "второй");
    frmDoYouKnow one(nullptr, std::nullopt, listOf({tip("один")}));
    one.btnNext->click();
    one.btnPrevious->click();
    EXPECT_EQ(one.txt->toPlainText(), "один");
    // An empty list: an empty box, and the buttons do nothing.
    frmDoYouKnow none(nullptr, std::nullopt, "<root/>");
    none.btnNext->click();
    none.btnPrevious->click();
    EXPECT_EQ(none.txt->toPlainText(), "");
    EXPECT_EQ(none.ТекущийСовет, 0);
}

// Each look string has one mark per character: 'L' for link style, '.' for plain. Only the first
// match of the link text, case included, is styled. In "см. справку и справку", "см. " is 4
// characters, so characters 4 to 10 are L.
TEST_F(TipsWindow, TheLinkIsTheFirstOccurrenceOfItsText) {
    struct Case {
        Совет t;
        QString look;
    } cases[] = {
        {tip("Без ссылки"), ".........."},
        {tip("см. справку и справку", "справку", "http://a.invalid"), "....LLLLLLL.........."},
        {tip("справку", "справку", "http://a.invalid"), "LLLLLLL"},
        {tip("нет её", "справку", "http://a.invalid"), "......"},
        {tip("Справку см.", "справку", "http://a.invalid"), "..........."}, // letter case counts
    };
    for (const Case& c : cases) {
        auto w = window({c.t});
        EXPECT_EQ(looks(*w->txt), c.look) << c.t.Text.toStdString();
    }
    // Showing the next tip drops the look of the last one's link.
    auto w = window({tip("справку", "справку", "http://a.invalid"), tip("простой")});
    // Next shows the plain seven-character tip, whose look must show no trace of the link.
    w->btnNext->click();
    EXPECT_EQ(looks(*w->txt), ".......");
}

// txt_Click takes a character position. Only a position within the link text opens the address,
// and only when it is a web or mail address. In "в конце ссылка" the link covers 8 to 13, so
// position 14, just past it, still counts, while 4 does not.
TEST_F(TipsWindow, AClickOnTheLinkOpensOnlyTheTipsOwnAddress) {
    const QString address = "https://example.invalid/a?b=1&c=2";
    struct Case {
        Совет t;
        int position;
        QStringList opened;
    } cases[] = {
        {tip("ссылка в начале", "ссылка", address), 3, {address}},
        {tip("в середине ссылка текста", "ссылка", address), 13, {address}},
        {tip("в конце ссылка", "ссылка", address), 14, {address}},
        {tip("в конце ссылка", "ссылка", address), 4, {}}, // outside the link
        {tip("без ссылки вовсе"), 5, {}},
        {tip("файл ссылка", "ссылка", "file:///etc/passwd"), 8, {}},
        {tip("ссылка", "ссылка", "/usr/bin/xterm"), 3, {}},
    };
    for (const Case& c : cases) {
        opened.clear();
        auto w = window({c.t});
        w->txt_Click(c.position);
        EXPECT_EQ(opened, c.opened) << c.t.Text.toStdString() << " " << c.position;
        // After a click that opened the address, the cursor sits at position 1.
        if (!c.opened.isEmpty()) EXPECT_EQ(w->txt->textCursor().position(), 1);
    }

    // The manual is opened by the program itself; a real click finds the link under the mouse.
    opened.clear();
    // zvt:manual never reaches the opener. The program handles it itself and here reports that the
    // manual was not found.
    auto w = window({tip("Читайте руководство", "руководство", "zvt:manual")});
    // Shown, so cursorRect gives real coordinates for the mouse event.
    w->show();
    QTextCursor c(w->txt->document());
    // Position 12 lies inside "руководство", which covers characters 8 to 18, so the click at that
    // character's centre must land on the link.
    c.setPosition(12);
    const QPoint at = w->txt->cursorRect(c).center();
    QTest::mouseClick(w->txt->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_TRUE(dlg::script::asked()[0].text.startsWith("Руководство пользователя не найдено"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(TipsWindow, TheTipCannotBeEdited) {
    auto w = window({tip("совет")});
    w->show();
    w->txt->setFocus();
    // Typing and Backspace in the focused box leave the text unchanged.
    QTest::keyClicks(w->txt, "abc");
    QTest::keyClick(w->txt, Qt::Key_Backspace);
    EXPECT_EQ(w->txt->toPlainText(), "совет");
}

// For each way of closing and each tick state, the box opens unticked whatever is stored. Closing
// then stores the opposite of the tick: ticked stores "0", unticked stores "1".
TEST_F(TipsWindow, EveryWayOfClosingStoresTheChoice) {
    const std::function<void(frmDoYouKnow&)> ways[] = {
        [](frmDoYouKnow& w) { w.btnClose->click(); },
        [](frmDoYouKnow& w) { QTest::keyClick(&w, Qt::Key_Escape); },
        [](frmDoYouKnow& w) { w.close(); },
    };
    for (const auto& way : ways)
        for (bool ticked : {true, false}) {
            // The stored value is the opposite of what closing must write, so the final check sees
            // a fresh write.
            settings::save("Settings", "ShowOnStart", ticked ? "1" : "0");
            frmDoYouKnow w(nullptr, 1u, listOf({tip("а"), tip("б")}));
            EXPECT_FALSE(w.chkShowOnStart->isChecked());
            w.show();
            w.chkShowOnStart->setChecked(ticked);
            QTest::keyClick(&w, Qt::Key_Return); // Enter steps on and closes nothing
            EXPECT_TRUE(w.isVisible());
            way(w);
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(settings::get("Settings", "ShowOnStart"), ticked ? "0" : "1");
        }
}

// The picture is the style's information picture, looked up when the window is first drawn.
TEST(Tips, PictureLookedUpForTheFirstPaint) {
    frmDoYouKnow w(nullptr, 1u, "<tips/>");
    QLabel* label = nullptr;
    for (QLabel* l : w.findChildren<QLabel*>())
        if (dynamic_cast<КартинкаСтиля*>(l)) label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->pixmap().isNull()) << "nothing looked up before the window is drawn";
    (void)w.grab();
    // Compared with the information icon of the window's own style at 24 by 24.
    EXPECT_EQ(label->pixmap().toImage(),
              w.style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24).toImage());
}
