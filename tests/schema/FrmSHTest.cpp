/*
 * Tests the schema viewer window and the binding helpers it uses. The window is opened with a
 * dialog code, and the tests check what it reports when the schema file is missing, is not a
 * regular file or cannot be loaded. They also check the tree it builds from a written or installed
 * schema and its search, copy and key handling. The helpers turn tree captions into XML paths and
 * XML paths into field or column rows. The fixture clears the scripted dialogs and deletes the
 * program's xmlZVT folder before and after each test, so a schema written by one test cannot
 * answer another test's "not found" case. Scripted answers and inputs are queued before the action
 * that asks for them.
 */
#include "schema/FrmSH.h"
#include "core/DialogState.h"
#include "definitions/Definitions.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "schema/SchemaBinding.h"
#include "schema/SchemaCommands.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A small plan schema where the window looks for the plan v03.
const char* kSmallPlan = R"(<?xml version="1.0" encoding="utf-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="TP">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="Client"><xs:annotation><xs:documentation>Заказчик</xs:documentation></xs:annotation>
          <xs:complexType><xs:attribute name="Date" type="xs:date" use="required"/></xs:complexType>
        </xs:element>
        <xs:element name="Note" type="xs:string" minOccurs="0"/>
        <xs:element name="Last" type="xs:decimal" minOccurs="0"/>
      </xs:sequence>
    </xs:complexType>
  </xs:element>
</xs:schema>)";

class SchemaWindow : public ::testing::Test {
  protected:
    // Removing the folder here means the missing-schema cases really find nothing, even after a
    // test that failed halfway.
    void SetUp() override {
        dlg::script::clear();
        QDir(вПапкеПрограммы("xmlZVT")).removeRecursively();
    }
    void TearDown() override {
        dlg::script::clear();
        QDir(вПапкеПрограммы("xmlZVT")).removeRecursively();
    }
    // The dialog parameter is global and is read while the window loads, so it is set before
    // construction. The window is returned even when Form_Load fails, so tests can still check its
    // title and its tree.
    std::unique_ptr<FrmSH> open(int code) {
        ПараметрДиалога = code;
        auto w = std::make_unique<FrmSH>(nullptr);
        loaded = w->Form_Load();
        return w;
    }
    // The tests pair this TP_v03 path with open(12). The folder is created first because the
    // fixture deletes it around each test.
    void writePlan(const QByteArray& text) {
        const QString path = вПапкеПрограммы("xmlZVT/TP_v03/TP_v03.xsd");
        QDir().mkpath(QFileInfo(path).absolutePath());
        testsupport::writeBytes(path, text);
    }
    // Keeps the recorded questions of one kind in the order they were asked. For example,
    // asked("message")[1] is the second message box.
    std::vector<dlg::Asked> asked(const char* kind) const {
        std::vector<dlg::Asked> out;
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == QLatin1String(kind)) out.push_back(a);
        return out;
    }
    // Returns an empty string when nothing is current, so a comparison after a cancelled search
    // needs no null check.
    QString selected(FrmSH& w) const {
        return w.TreeView1->currentItem() ? w.TreeView1->currentItem()->text(0) : QString();
    }
    bool loaded = false;
};

TEST_F(SchemaWindow, MissingAndBrokenSchemas) {
    // With nothing written, each of these codes must give the single not-found message. Only code
    // 18 is not checked for the bare title.
    for (int code : {0, 8, 99, 18}) {
        dlg::script::clear();
        auto w = open(code);
        EXPECT_FALSE(loaded) << code;
        ASSERT_EQ(asked("message").size(), 1u) << code;
        EXPECT_EQ(asked("message")[0].text, "Файл XSD-схемы не найден.");
        EXPECT_EQ(asked("message")[0].icon, dlg::Icon::Exclamation);
        if (code != 18) EXPECT_EQ(w->windowTitle(), "Просмотр схемы ");
    }
    dlg::script::clear();
    // The file exists but declares only Other, so loading gets past the file check and fails on
    // the missing TP root. The title already names TP v.03.
    writePlan(
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"Other\"/></xs:schema>");
    auto w = open(12);
    EXPECT_FALSE(loaded) << "no empty window stays behind the message";
    ASSERT_EQ(asked("message").size(), 1u);
    EXPECT_EQ(asked("message")[0].text, "Не найден корневой элемент схемы: TP");
    EXPECT_EQ(w->TreeView1->topLevelItemCount(), 0);
    EXPECT_EQ(w->windowTitle(), "Просмотр схемы TP v.03");
}

// What stands where the schema file was expected is named; only a path where
// nothing stands is a schema not found. No window is shown after the message.
TEST_F(SchemaWindow, WhatStandsInTheSchemasPlaceIsNamed) {
    // Code 18 reads this TP_v06 path, so every case below builds its object exactly here.
    const QString path = вПапкеПрограммы("xmlZVT/TP_v06/TP_v06.xsd");
    QDir().mkpath(QFileInfo(path).absolutePath());
    const auto notRead = [&](const QString& why) {
        return "Не удалось прочитать файл \"" + path + "\": " + why + ".";
    };
    // A device or socket made beside the schema path. Its kind, as described by the helper, goes
    // into the expected message through a link.
    const QString special = QFileInfo(path).absolutePath() + "/особый";
    const QString kind = testsupport::makeSpecialFile(special);
    const struct {
        const char* what;
        std::function<void()> make;
        QString message;
    } cases[] = {
        {"missing", [] {}, "Файл XSD-схемы не найден."},
        {"a folder", [&] { QDir().mkpath(path); }, notRead("на месте файла папка")},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         notRead("это именованный канал, не обычный файл")},
        {"a link to a device or a socket", [&] { QFile::link(special, path); },
         notRead("это " + kind + ", не обычный файл")},
        {"a link to itself", [&] { QFile::link(path, path); }, notRead("путь замкнут ссылками сам на себя")},
        {"a link to nothing", [&] { QFile::link(path + ".нет", path); }, "Файл XSD-схемы не найден."},
    };
    // Both removals run after each case because a case may leave a file, a link or a folder at the
    // path. Without them the next case would meet the previous object.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dlg::script::clear();
        c.make();
        open(18);
        EXPECT_FALSE(loaded);
        ASSERT_EQ(asked("message").size(), 1u);
        EXPECT_EQ(asked("message")[0].text, c.message);
        EXPECT_EQ(asked("message")[0].icon, dlg::Icon::Exclamation);
        QFile::remove(path);
        QDir(path).removeRecursively();
    }
}

// A schema that is not loaded is told with its file and the cause, in Russian.
TEST_F(SchemaWindow, SchemaNotLoadedIsToldWithItsFileAndCause) {
    // The cases are a remote include, an import from an absolute path outside the schema folder,
    // and an empty file. The message gives the full path, and the cause names the offending
    // location or the file.
    const QString path = вПапкеПрограммы("xmlZVT/TP_v03/TP_v03.xsd");
    const QByteArray head = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">";
    const struct {
        QByteArray bytes;
        QString cause;
    } cases[] = {
        {head + "<xs:include schemaLocation=\"http://example.org/types.xsd\"/>"
                "<xs:element name=\"TP\" type=\"xs:string\"/></xs:schema>",
         "http://example.org/types.xsd: схемы подключаются только по пути к файлу в папке схем"},
        {head + "<xs:import namespace=\"urn:other\" schemaLocation=\"/etc/types.xsd\"/>"
                "<xs:element name=\"TP\" type=\"xs:string\"/></xs:schema>",
         "/etc/types.xsd: файл не найден в папке схем программы"},
        {"", "TP_v03.xsd: файл не является XML-схемой: в нем нет корневого элемента"},
    };
    for (const auto& c : cases) {
        dlg::script::clear();
        writePlan(c.bytes);
        auto w = open(12);
        EXPECT_FALSE(loaded) << "no empty window stays behind the message";
        ASSERT_EQ(asked("message").size(), 1u);
        EXPECT_EQ(asked("message")[0].text, "Схема " + path + " не загружена: " + c.cause + ".");
        EXPECT_EQ(w->TreeView1->topLevelItemCount(), 0);
    }
}

TEST_F(SchemaWindow, ShippedPlanSchema) {
    // Installs the shipped schemas into the program folder, so the v06 file exists before the
    // window opens.
    ASSERT_TRUE(schema::УстановитьСхемыПрограммы());
    EXPECT_TRUE(QFileInfo::exists(вПапкеПрограммы("xmlZVT/TP_v06/TP_v06.xsd")));
    // The schema is compiled away from the window's thread, which goes on
    // with its events meanwhile.
    bool eventDuringLoad = false;
    // A zero-delay timer fires only if the event loop runs. It turning true during open proves the
    // window kept processing events while the schema was compiled.
    QTimer::singleShot(0, [&] { eventDuringLoad = true; });
    auto w = open(schema::КодСхемыВерсии(6));
    EXPECT_TRUE(eventDuringLoad);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(w->windowTitle(), "Просмотр схемы TP v.06");
    ASSERT_EQ(w->TreeView1->topLevelItemCount(), 1);
    QTreeWidgetItem* root = w->TreeView1->topLevelItem(0);
    EXPECT_EQ(root->text(0), "TP");
    EXPECT_EQ(root->child(0)->text(0), "Uncompleted / Технический план объекта незавершенного строительства");
    EXPECT_TRUE(asked("message").empty());
    EXPECT_TRUE(w->УсловныеОбозначения.startsWith("Условные обозначения:\r\n* О - обязательный"));
    // Seven CRLF breaks, so the legend is eight lines with no trailing break.
    EXPECT_EQ(w->УсловныеОбозначения.count("\r\n"), 7);
}

TEST_F(SchemaWindow, SearchCopyAndKeys) {
    writePlan(kSmallPlan);
    auto w = open(12);
    ASSERT_TRUE(loaded);
    QStringList captions;
    for (QTreeWidgetItem* n : w->nodes)
        captions << n->text(0);
    // Each caption starts with its marks and ends with " / " and the documentation when there is
    // any. A simple type shows as its own "Type: …" child node.
    EXPECT_EQ(captions, (QStringList{"TP", "O Client / Заказчик", "AO Date", "Type: date", "Note",
                                     "Type: string", "Last", "Type: decimal"}));

    QTest::keyClick(w->TreeView1, Qt::Key_F3); // no search yet: nothing, no question
    EXPECT_TRUE(dlg::script::asked().empty());

    dlg::script::input(QStringLiteral("заказ"));
    // The input text is queued before Ctrl+F because the prompt is answered synchronously.
    QTest::keyClick(w->TreeView1, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(asked("input")[0].text, "Искать текст:");
    EXPECT_EQ(selected(*w), "O Client / Заказчик");
    dlg::script::answer(dlg::Answer::No); // not reached: the search goes on from the match
    QTest::keyClick(w->TreeView1, Qt::Key_F3);
    ASSERT_EQ(asked("message").size(), 1u);
    EXPECT_EQ(asked("message")[0].text, "Совпадений не обнаружено: заказ");
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    // Shift+F3 from the only match asks to restart. Yes wraps around to the start and lands on
    // Client again.
    QTest::keyClick(w->TreeView1, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(asked("message")[0].text, "Начать поиск с начала?");
    EXPECT_EQ(asked("message")[0].buttons, dlg::Buttons::YesNo);
    EXPECT_EQ(selected(*w), "O Client / Заказчик");

    // A text only the last node holds: F3 asks at once; No ends with the message.
    dlg::script::clear();
    // The search ignores case, so DECIMAL finds "Type: decimal", the last node. F3 then has
    // nothing after it and asks at once.
    dlg::script::input(QStringLiteral("DECIMAL"));
    w->Toolbar1_ButtonClick("keyPoi");
    EXPECT_EQ(asked("input")[0].defaultText, "заказ") << "the previous text as typed";
    EXPECT_EQ(selected(*w), "Type: decimal");
    dlg::script::answer(dlg::Answer::No);
    // Two answers queued in order: No for the restart question, then Ok for the no-match message.
    dlg::script::answer(dlg::Answer::Ok);
    QTest::keyClick(w->TreeView1, Qt::Key_F3);
    ASSERT_EQ(asked("message").size(), 2u);
    EXPECT_EQ(asked("message")[0].text, "Начать поиск с начала?");
    EXPECT_EQ(asked("message")[1].text, "Совпадений не обнаружено: DECIMAL");

    // Cancel: the empty text is in every caption, the root is selected, F3 then does nothing more.
    dlg::script::clear();
    dlg::script::input(std::nullopt);
    w->Toolbar1_ButtonClick("keyPoi");
    EXPECT_EQ(selected(*w), "TP");
    QTest::keyClick(w->TreeView1, Qt::Key_F3);
    EXPECT_TRUE(asked("message").empty());

    // Copies: the path, the name and the caption, each on the clipboard and in the box.
    w->TreeView1->setCurrentItem(w->nodes[2]);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* prompt;
        const char* text;
    } copies[] = {
        {Qt::Key_F2, Qt::NoModifier, "Путь к узлу:", "TP/Client/@Date"},
        {Qt::Key_F4, Qt::NoModifier, "Имя узла:", "@Date"},
        {Qt::Key_Insert, Qt::ControlModifier, "Имя узла / комментарий:", "AO Date"},
    };
    // Each copy opens an input box prefilled with the text. The clipboard keeps the copied text
    // even though the box is answered with "typed over".
    for (const auto& c : copies) {
        dlg::script::clear();
        dlg::script::input(QStringLiteral("typed over"));
        QTest::keyClick(w->TreeView1, c.key, c.modifiers);
        ASSERT_EQ(asked("input").size(), 1u) << c.prompt;
        EXPECT_EQ(asked("input")[0].text, c.prompt);
        EXPECT_EQ(asked("input")[0].defaultText, c.text);
        EXPECT_EQ(QApplication::clipboard()->text(), c.text);
    }
    dlg::script::clear();
    QTest::keyClick(w->TreeView1, Qt::Key_F2, Qt::ShiftModifier); // another shift state: nothing
    EXPECT_TRUE(dlg::script::asked().empty());
    // With no current item the path copy still asks, with an empty default.
    w->TreeView1->setCurrentItem(nullptr);
    dlg::script::input(std::nullopt);
    w->Toolbar1_ButtonClick("keyPS");
    EXPECT_EQ(asked("input")[0].defaultText, "");
}

TEST(SchemaBinding, NodeNames) {
    const struct {
        const char* caption;
        const char* name;
    } cases[] = {
        {"O M Contour / Контур", "Contour"},
        {"AO Date / Дата / еще", "@Date"},
        {"A Date", "@Date"},
        {"A", "A"},
        {"A Element", "@Element"}, // an element named A without marks reads like an attribute
        {"Type: tns:tName", "tns:tName"},
        {"У Н (Последовательность узлов)", "узлов)"},
        {"   ", ""},
        {"O tns:Plan", "tns:Plan"},
    };
    // Expected outcomes of ИмяУзла. The part after " / " is dropped and leading marks are
    // stripped. An A mark makes an attribute name with @, yet a lone "A" stays a name. Blank input
    // gives "".
    for (const auto& c : cases)
        EXPECT_EQ(schema::ИмяУзла(QString::fromUtf8(c.caption)), QString::fromUtf8(c.name)) << c.caption;
    // The names of the captions are joined with "/" from the root down. An empty list gives "".
    EXPECT_EQ(
        schema::ПутьПоПодписям({"STD_TP", "O Uncompleted_Construction / Объект", "Client", "AO Date / Дата"}),
        "STD_TP/Uncompleted_Construction/Client/@Date");
    EXPECT_EQ(schema::ПутьПоПодписям({}), "");
}

TEST(SchemaBinding, LookupHintAndMessage) {
    НаборОписанияПолей поля;
    поля.Закладка = {"Заказчик", "Таблица1", "Дата"};
    // A ПутьXML entry may hold several paths separated by spaces. The empty entry at row 1 binds
    // to nothing.
    поля.ПутьXML = {"TP/A/Client TP/B/Client", "", "TP/A/@Date"};
    НаборОписанияГраф графы;
    графы.Таблица = {"Таблица1", "Таблица1"};
    графы.ПутьXML = {"TP/A/Row/X", "TP/A/@Date TP/A/Row/Y"};
    using В = schema::Привязка::Вид;
    const struct {
        const char* path;
        В вид;
        int строка;
        int таблица;
    } cases[] = {
        {"TP/A/Client", В::Поле, 0, -1},
        {"TP/B/Client", В::Поле, 0, -1}, // the second alternative binds
                                         // alike
        {"tp/a/client", В::Нет, -1, -1},
        {"TP/A/@Date", В::Поле, 2, -1}, // a field row wins over a column row
        {"TP/A/Row/Y", В::Графа, 1, 1},
        {"TP/A", В::Нет, -1, -1},
        {"", В::Нет, -1, -1},
    };
    for (const auto& c : cases) {
        const schema::Привязка b = schema::НайтиПривязку(c.path, поля, графы);
        EXPECT_EQ(b.вид, c.вид) << c.path;
        EXPECT_EQ(b.строка, c.строка) << c.path;
        EXPECT_EQ(b.строкаТаблицы, c.таблица) << c.path;
    }
    // Expected output: a lone LF becomes CRLF, an existing CRLF becomes CR CR LF, tabs are
    // removed, and every line after the first gains four spaces ("    первая" becomes eight
    // spaces).
    EXPECT_EQ(schema::ТекстПанели("Поле\r\n    первая\nвторая\tстрока"),
              "Поле\r\r\n        первая\r\n    втораястрока");
    // The element name and table are trimmed. Without a table the text keeps two spaces before the
    // name and a space before the comma.
    EXPECT_EQ(schema::НельзяПерейти(" Дата ", "Заказчик", "", false),
              "Невозможно перейти к элементу  \"Дата\" , так как раздел \"Заказчик\" не добавлен.");
    EXPECT_EQ(
        schema::НельзяПерейти("X", "Раздел", " Контуры ", true),
        "Невозможно перейти к элементу  \"X\" таблицы \"Контуры\", так как раздел \"Раздел\" не добавлен.");
}

} // namespace
