// The open plan in the exchange log: its full path, the exchange panel's status
// line and counter, and the commands that drive the exchange window.
#include "exchange/SendStatus.h"
#include "exchange/ExchangeLog.h"
#include "exchange/ExchangeWindow.h"
#include "exchange/LogFile.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "testsupport.h"

#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// The literals in this file are UTF-8, so Cyrillic text goes through fromUtf8.
QString q(const char* s) {
    return QString::fromUtf8(s);
}
} // namespace

TEST(FullPath, FolderAndExtensionByTheSettings) {
    const QString d = testsupport::freshDir(q("Папка D"));
    const QString p = testsupport::freshDir(q("Папка плана"));
    // The fallback plans folder under home is created for the case whose files folder does not
    // exist.
    QDir(testsupport::home()).mkpath(q("Планы ЗВТ"));
    const QString plans = testsupport::home() + q("/Планы ЗВТ");
    // The name is trimmed and gets .zvt unless it already ends in it in any letter case, so
    // plan.txt becomes plan.txt.zvt. Without all, an absolute name is used as given. With all, a
    // plan folder replaces the name's own folder; with no plan folder, an absolute name keeps its
    // folder and a bare name gives empty. A files folder that does not exist falls back to Планы
    // ЗВТ under home. An empty name, or one with ? or <, gives empty.
    const struct {
        const char* name;
        bool all;
        QString plan, files, expected;
    } cases[] = {
        {"План 1", false, "", d, d + q("/План 1.zvt")},
        {"  План 1  ", false, "", d, d + q("/План 1.zvt")},
        {"a.b", false, "", d, d + q("/a.b.zvt")},
        {"plan.ZVT", false, "", d, d + q("/plan.ZVT")},
        {"plan.txt", false, "", d, d + q("/plan.txt.zvt")},
        {"/x/y/p.zvt", false, p, d, q("/x/y/p.zvt")},
        {"/x/y/p", true, p, d, p + q("/p.zvt")},
        {"/x/y/p", true, "", d, q("/x/y/p.zvt")},
        {"p", true, "", d, ""},
        {"p", true, p, "", p + q("/p.zvt")},
        {"p", false, p, q("/нет такой папки"), plans + q("/p.zvt")},
        // Relative folders and names lie in the program folder, not in the current one.
        {"p", false, "", q("Папка D"), d + q("/p.zvt")},
        {"p", true, q("Папка плана"), "", p + q("/p.zvt")},
        {"Планы ЗВТ/p", false, "", d, plans + q("/p.zvt")},
        {"", false, "", d, ""},
        {"a?b", false, "", d, ""},
        {"a<b", false, "", d, ""},
    };
    for (const auto& c : cases) {
        // Only the three fields the path depends on are set, on a fresh document each time.
        ДокументОбмена doc;
        doc.всеФайлыОдинПуть = c.all;
        doc.путьПлана = c.plan;
        doc.путьФайлМП = c.files;
        EXPECT_EQ(ПолныйПутьФайла(q(c.name), doc), c.expected) << c.name << " all=" << c.all;
    }
}

TEST(SendingStatus, FromTheLog) {
    // Starts from an empty log in memory, so the status reads only the XML loaded here.
    ЗабытьЖурнал();
    ASSERT_TRUE(ЖурналОбмена.load_string(R"(<root>
      <zvtfiles path='/p/file.zvt'><file/></zvtfiles>
      <zvtfiles path='/p/sent.zvt'><send><zip num='5' new='1' textst='Успешно.'/><zip/></send></zvtfiles>
      <zvtfiles path='/p/w.zvt'><send><zip num='1' status='W'/></send></zvtfiles>
      <zvtfiles path='/p/q.zvt'><send><zip num='1' status='Q'/><zip num='2' status='Y' new='1'/></send></zvtfiles>
      <zvtfiles path='/p/none.zvt'><send><zip num='1'/></send></zvtfiles>
      <zvtfiles path='/p/plan.zvt'><plan><zip filezip='/p/a.zip'/></plan></zvtfiles>
      <zvtfiles path='/p/both.zvt'><file>/p/old.zip</file><send><zip num='3' status='N' new='0'/><zip num='4' new='1'/><zip num='5' new='1'/></send><plan/><file/></zvtfiles>
      <zvtfiles path='/p/uncounted.zvt'><send><zip status='Y'/></send></zvtfiles>
      <zvtfiles path='/p/emptysend.zvt'><send/></zvtfiles>
      <zvtfiles><send><zip num='9' status='Y'/></send></zvtfiles>
    </root>)"));
    // The counter gives the number of zip elements in send that carry num, then how many of those
    // are new; the line is bold whenever that second number is above zero. The text follows the
    // first zip: its textst with a lower-case first letter, W as processing, N as failure, an
    // unknown letter such as Q as it stands, and no status at all as unknown. A plan holding a zip
    // adds the note about tasks. Paths match in any letter case.
    const struct {
        const char* path;
        const char* text;
        const char* counter;
        bool bold;
    } cases[] = {
        {"/p/file.zvt", "не отправлено.", "0 / 0", false},
        {"/p/sent.zvt", "успешно.", "1 / 1", true},
        {"/P/SENT.ZVT", "успешно.", "1 / 1", true},
        {"/p/w.zvt", "обрабатывается.", "1 / 0", false},
        {"/p/q.zvt", "Q", "2 / 1", true},
        {"/p/none.zvt", "неизвестно. Попробуйте обновить сведения.", "1 / 0", false},
        {"/p/plan.zvt", "не отправлено. Есть задания на отправку.", "0 / 0", false},
        {"/p/both.zvt", "неудача. Есть задания на отправку.", "3 / 2", true},
        {"/p/uncounted.zvt", "не отправлено.", "0 / 0", false},
        {"/p/emptysend.zvt", "не отправлено.", "0 / 0", false},
        {"/p/absent.zvt", "не отправлено.", "0 / 0", false},
        {"", "не отправлено.", "0 / 0", false}, // an element without path is passed over
    };
    for (const auto& c : cases) {
        const СтатусОтправкиИтог s = СтатусОтправки(q(c.path));
        EXPECT_EQ(s.текст, q(c.text)) << c.path;
        EXPECT_EQ(s.счетчик(), q(c.counter)) << c.path;
        EXPECT_EQ(s.жирный(), c.bold) << c.path;
    }
    // The stale markers beside sent and planned packages are gone; a lone marker stays.
    EXPECT_FALSE(ЖурналОбмена.select_node("//zvtfiles[@path='/p/both.zvt']/file"));
    EXPECT_TRUE(ЖурналОбмена.select_node("//zvtfiles[@path='/p/file.zvt']/file"));
    // Dropping the log and its file keeps this log out of later tests.
    ЗабытьЖурнал();
    QFile::remove(ФайлЖурнала());
}

namespace {

// The exchange window as the commands see it.
class FakeWindow : public ОкноОбменаИнтерфейс {
  public:
    // A snapshot of what the command had set on the window at the moment it was activated.
    struct Activation {
        QString find, findZip;
        std::array<bool, 2> msWQ;
    };
    std::vector<Activation> activations;
    QStringList keys;
    QString selectedText, selectedPath;
    QWidget widget;

    // Clears find and findZip after recording them, so a later check can tell whether a command
    // set them again.
    void Form_Activate() override {
        activations.push_back({find, findZip, msWQ});
        find.clear();
        findZip.clear();
    }
    void Toolbar1_ButtonClick(const QString& key) override { keys << key; }
    QString ВыбранныйПакетТекст() const override { return selectedText; }
    QString ВыбранныйПакетПуть() const override { return selectedPath; }
    void ПоказатьДокументы(const QString&, pugi::xml_node) override {}
    // The widget is a member, so it lives and dies with the fake.
    QWidget* Окно() override { return &widget; }
};

// Installs a creator that builds a FakeWindow and keeps it in window, so each test can read what
// the commands did to it.
class Commands : public ::testing::Test {
  protected:
    FakeWindow* window = nullptr;
    QStringList statuses;
    ДокументОбмена doc;
    СтрокаСостояния status = [this](const QString& t) { statuses << t; };

    void SetUp() override {
        УстановитьСоздателяОкнаОбмена([this] { return window = new FakeWindow; });
        doc.имяФайла = q("План");
        doc.путьФайлМП = testsupport::freshDir(q("планы"));
        // A lone dash as the package path; the first test shows that it does not count as a
        // package.
        doc.путьZip = q(" - ");
        dlg::script::clear();
    }
    void TearDown() override {
        // A window loaded by a test is reported closed before it is deleted, so the next test's
        // commands create a fresh one.
        if (ОкноОбменаИнтерфейс* w = ЗагруженноеОкноОбмена()) {
            ОкноОбменаЗакрыто(w);
            delete w;
        }
        УстановитьСоздателяОкнаОбмена(nullptr);
        // The root flags a test saved are removed again.
        settings::remove(q("Setting"), q("fileexpand"));
        settings::remove(q("Setting"), q("sendexpand"));
        dlg::script::clear();
    }
    // Where the commands are expected to point the window: the files folder plus the name with
    // .zvt.
    QString full() const { return doc.путьФайлМП + q("/План.zvt"); }
};

} // namespace

TEST_F(Commands, OpenSetsTheWindowAtTheDocumentAndShowsIt) {
    // A saved "-1" for fileexpand comes back as the first root flag set; sendexpand is absent and
    // stays false.
    settings::save(q("Setting"), q("fileexpand"), q("-1"));
    ОткрытьОбмен(doc, status);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->activations.size(), 1u);
    EXPECT_EQ(window->activations[0].find, full());
    EXPECT_EQ(window->activations[0].findZip, QString()) << "a lone dash is no package";
    EXPECT_EQ(window->activations[0].msWQ, (std::array<bool, 2>{true, false}));
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    // The dialog script records showing the window as an entry of kind show.
    EXPECT_EQ(dlg::script::asked()[0].kind, q("show"));

    // The same window again, not a second one.
    FakeWindow* first = window;
    // A path with |7 reaches findZip unchanged.
    doc.путьZip = q("/zip/пакет.zip|7");
    ОткрытьОбмен(doc, status);
    EXPECT_EQ(window, first);
    EXPECT_EQ(window->activations.back().findZip, q("/zip/пакет.zip|7"));
    // While a window can be created, opening never writes to the status line.
    EXPECT_TRUE(statuses.isEmpty());
}

TEST_F(Commands, ModesOfThePanelButtons) {
    // Mode 1 sets find again and presses refresh; mode 2 only brings the window up.
    КомандаОбмена(1, doc, status);
    EXPECT_EQ(window->keys, QStringList{q("keyRefresh")});
    EXPECT_EQ(window->find, full()) << "set again for the refresh";

    window->keys.clear();
    КомандаОбмена(2, doc, status);
    EXPECT_TRUE(window->keys.isEmpty());

    // Sending without a package: the message, nothing pressed.
    dlg::script::clear();
    // Mode 3 with no package chosen shows the window, then a critical message, and presses
    // nothing.
    КомандаОбмена(3, doc, status);
    EXPECT_EQ(window->activations.back().find, full());
    ASSERT_EQ(dlg::script::asked().size(), 2u); // shown, then the message
    EXPECT_EQ(dlg::script::asked()[1].text,
              q("Отправка невозможна, т.к. ZIP-архив не сформирован и/или путь к нему не введен в поле "
                "\"Имя файла ZIP-архива\" в разделе \"Титульный\"."));
    EXPECT_EQ(dlg::script::asked()[1].icon, dlg::Icon::Critical);
    // A selection whose text says the archive is not formed counts as no package.
    window->selectedText = q("ZIP-архив не сформирован");
    КомандаОбмена(3, doc, status);
    EXPECT_TRUE(window->keys.isEmpty());

    // With a package: the question, and the key only on Yes.
    window->selectedText = q("пакет.zip");
    window->selectedPath = q("/данные/архивы/пакет.zip");
    // No first, then Yes. Only the Yes press reaches the window, so keys holds a single keySend.
    for (dlg::Answer a : {dlg::Answer::No, dlg::Answer::Yes}) {
        dlg::script::clear();
        dlg::script::answer(a);
        КомандаОбмена(3, doc, status);
        ASSERT_EQ(dlg::script::asked().size(), 2u);
        EXPECT_EQ(dlg::script::asked()[1].text,
                  q("Отправить ZIP-архив \"пакет.zip\", сохраненный в папке \"/данные/архивы\"?"));
        EXPECT_EQ(dlg::script::asked()[1].buttons, dlg::Buttons::YesNo);
    }
    EXPECT_EQ(window->keys, QStringList{q("keySend")});
}

TEST_F(Commands, WithoutTheWindowTheStatusBarSaysSo) {
    // Without a creator, both commands only report on the status line and show no dialog.
    УстановитьСоздателяОкнаОбмена(nullptr);
    ОткрытьОбмен(doc, status);
    КомандаОбмена(3, doc, status);
    EXPECT_EQ(statuses, QStringList(2, q("Окно обмена информацией с Росреестром недоступно.")));
    EXPECT_TRUE(dlg::script::asked().empty());
}
