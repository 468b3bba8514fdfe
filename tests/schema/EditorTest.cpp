#include "EncodingCases.h"
#include "platform/AtomicFileSeams.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/OutsideText.h"
#include "schema/EditorBox.h"
#include "schema/EditorText.h"
#include "schema/frmEditor.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QStatusBar>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <QToolBar>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class Editor : public ::testing::Test {
  protected:
    void SetUp() override {
        dlg::script::clear();
        dir = testsupport::freshDir("editor");
        e = std::make_unique<frmEditor>();
    }
    void TearDown() override { dlg::script::clear(); }

    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir + u'/' + name;
        testsupport::writeBytes(path, bytes);
        return path;
    }
    QString status() const { return e->SB1->currentMessage(); }
    // A new window with the file opened and shown: its text box, none when
    // the file was not opened.
    EditorBox* openShown(const QString& path) {
        e = std::make_unique<frmEditor>();
        if (!e->ОткрытьФайл(path)) return nullptr;
        e->show();
        return e->Text1;
    }
    bool buttonShown(const char* key) const {
        return e->Toolbar1->findChild<QAction*>(QString::fromLatin1(key))->isVisible();
    }
    // One key event for each character (QTest's own reads Latin letters only).
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, e->Text1, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(e->Text1, k, m); }
    // A point of the text box's view on the place `at`.
    QPoint pointAt(qsizetype at) const {
        EditorBox* box = e->Text1;
        return {int(box->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, long(at))),
                int(box->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, long(at))) + 2};
    }
    // Text dragged from outside and dropped at the place `at` of the text box.
    void drop(qsizetype at, const QString& text) {
        EditorBox* box = e->Text1;
        const QPoint point = pointAt(at);
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &enter);
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &move);
        QDropEvent dropped(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &dropped);
    }
    // The system's selection holds `text`, and the middle button is clicked
    // at the place `at`. Where the platform keeps no selection (offscreen),
    // the box takes it from its seam.
    void middleClick(qsizetype at, const QString& text) {
        QMimeData data;
        data.setText(text);
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        else
            EditorBox::seams::selection = &data;
        QTest::mouseClick(e->Text1->viewport(), Qt::MiddleButton, Qt::NoModifier, pointAt(at));
        EditorBox::seams::selection = nullptr;
    }
    std::vector<dlg::Asked> asked(const char* kind) const {
        std::vector<dlg::Asked> out;
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == QLatin1String(kind)) out.push_back(a);
        return out;
    }

    QString dir;
    std::unique_ptr<frmEditor> e;
};

TEST_F(Editor, LoadOfEmptyText) {
    e->sLog = true;
    e->Form_Load();
    EXPECT_EQ(e->Text1->toPlainText(), QString());
    EXPECT_EQ(status(), "Строка 1");
    EXPECT_FALSE(e->marked());
    EXPECT_FALSE(buttonShown("Macro"));
}

TEST_F(Editor, CaptionsByKind) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* prefix;
        bool documentButtons;
    } cases[] = {
        {"tp.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TP Version=\"06\"/>\r\n",
         "Технический план: ", true},
        {"st.xml", "<StatementGKN/>", "Заявление: ", true},
        {"act.xml", "<InspectionAct/>", "Акт обследования: ", true},
        {"other.xml", "<Other/>", "", true}, // XML of no kind: the caption falls back to the path
        {"temp.txt", "Шаблон", "", false},
    };
    for (const Case& c : cases) {
        const QString path = file(c.name, c.bytes);
        e = std::make_unique<frmEditor>();
        e->ОткрытьФайл(path);
        EXPECT_EQ(e->windowTitle(), QString::fromUtf8(c.prefix) + path) << c.name;
        EXPECT_EQ(status(), "Файл успешно открыт.") << c.name;
        const bool kindKnown = *c.prefix != 0;
        EXPECT_EQ(buttonShown("keySign"), kindKnown) << c.name;
        EXPECT_EQ(e->sLog, !kindKnown) << c.name;
    }
    e = std::make_unique<frmEditor>();
    e->ОткрытьФайл(dir + "/missing.xml");
    EXPECT_EQ(status(), "Не удалось прочитать файл.");
    EXPECT_TRUE(e->sLog);
    EXPECT_EQ(e->windowTitle(), "Редактор XML") << "a file not read lends the window no name";
    EXPECT_EQ(e->Text1->toPlainText(), QString());
    dlg::script::clear();
}

TEST_F(Editor, Encodings) {
    const QByteArray cyr1251 = cp1251::encode(QStringLiteral("Строка utf-8"));
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
        bool utf8;
    } cases[] = {
        {"declared UTF-8", QStringLiteral("<?xml encoding=\"UTF-8\"?><a>ё</a>").toUtf8(),
         QStringLiteral("<?xml encoding=\"UTF-8\"?><a>ё</a>"), true},
        {"UTF-8 named anywhere", QStringLiteral("текст в utf-8").toUtf8(), QStringLiteral("текст в utf-8"),
         true},
        {"the label alone is not enough: Windows-1251 bytes", cyr1251, QStringLiteral("Строка utf-8"), false},
        {"no label: Windows-1251", cp1251::encode(QStringLiteral("Протокол")), QStringLiteral("Протокол"),
         false},
        {"byte order mark kept", QByteArray("\xEF\xBB\xBF") + QStringLiteral("utf-8 ж").toUtf8(),
         QString(QChar(0xFEFF)) + QStringLiteral("utf-8 ж"), true},
    };
    for (const Case& c : cases) {
        const editortext::Decoded d = editortext::decode(c.bytes);
        EXPECT_EQ(d.text, c.text) << c.what;
        EXPECT_EQ(d.utf8, c.utf8) << c.what;
    }
}

namespace {
// The text in UTF-16 (`width` 2) or UTF-32 (4) of either byte order, written
// unit by unit.
QByteArray inUnits(const QString& text, int width, bool bigEndian) {
    QByteArray out;
    const auto put = [&](char32_t unit) {
        for (int k = 0; k < width; ++k)
            out += char(unit >> 8 * (bigEndian ? width - 1 - k : k));
    };
    if (width == 2)
        for (const QChar c : text)
            put(c.unicode());
    else
        for (const char32_t c : text.toUcs4())
            put(c);
    return out;
}
} // namespace

// The encoding is decided as XML decides it: the mark or the declaration, and
// with neither UTF-8; a declared encoding the codec library reads is read in
// it; Windows-1251 for bytes that are not UTF-8 otherwise, with a note where a
// declaration is not followed or UTF-8 of Russian was read so. The file is
// saved in the encoding it was read in: unchanged it gives back its bytes, and
// a letter typed at its end is written in that encoding.
TEST_F(Editor, EncodingDecidedAsXmlDoesAndKeptBySave) {
    const QByteArray moscow1251 = cp1251::encode(QStringLiteral("Москва"));
    const QByteArray moscow = QStringLiteral("Москва").toUtf8();
    const QByteArray cp = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    const QByteArray bom = "\xEF\xBB\xBF";
    const auto declared = [](const char* codec) {
        return "<?xml version='1.0' encoding='" + QByteArray(codec) + "'?>\r\n<a>" +
               QStringEncoder(codec).encode(QStringLiteral("Москва")) + "</a>";
    };
    const QString opened = QStringLiteral("Файл успешно открыт.");
    const QString mark(QChar(0xFEFF));
    const QString border = QStringLiteral("<r><a>Граница №5</a></r>");
    const QString declaredBorder = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n") + border;
    // Beyond the first plane: a pair of surrogates in UTF-16.
    const QString farBorder = mark + QStringLiteral("<r><a>\U0001D538 Граница</a></r>");
    struct Case {
        const char* what;
        QByteArray bytes;
        bool utf8;
        QString status;
        const char* codec = "windows-1251"; // of a text not in UTF-8
        QString text = {};                  // shown, when not the bytes read in `codec`
    } cases[] = {
        {"UTF-8 without a declaration", "<a>" + moscow + "</a>", true, opened},
        {"Windows-1251 without a declaration", "<a>" + moscow1251 + "</a>", false, opened},
        {"Windows-1251 declared so", cp + "<a>" + moscow1251 + "</a>", false, opened},
        {"UTF-8 declared so", utf8 + "<a>" + moscow + "</a>", true, opened},
        {"UTF-8 after its mark", bom + "<a>" + moscow + "</a>", true, opened},
        {"plain ASCII without a declaration", "<a>Moscow</a>", true, opened},
        {"plain ASCII declared Windows-1251", cp + "<a>Moscow</a>", false, opened},
        {"UTF-8 declared Windows-1251", cp + "<a>" + moscow + "</a>", true,
         "Файл открыт. В файле указана кодировка windows-1251, но его текст в кодировке UTF-8: он открыт в "
         "ней."},
        {"Windows-1251 declared UTF-8", utf8 + "<a>" + moscow1251 + "</a>", false,
         "Файл открыт. В файле указана кодировка UTF-8, но его текст не в ней (строка 2, позиция 4): он "
         "открыт "
         "в кодировке Windows-1251."},
        {"UTF-8 damaged in a place", "<a>" + moscow + "</a>\r\n<b>" + QByteArray(16, '\xFF') + "</b>", false,
         "Файл открыт. Текст файла в кодировке UTF-8 поврежден, первое поврежденное место: строка 2, "
         "позиция 4. Файл открыт в кодировке Windows-1251."},
        {"UTF-8 of one Russian letter and a stray byte",
         "<a>" + QStringLiteral("н1").toUtf8() + "</a>\r\n<b>\xB9</b>", false,
         "Файл открыт. Файл \"enc.xml\" прочитан в кодировке Windows-1251: в кодировке UTF-8, указанной в "
         "нем "
         "или принятой без указания, он не читается (строка 2, позиция 4)."},
        {"KOI8-R declared so", declared("KOI8-R"), false, opened, "koi8-r"},
        {"ISO-8859-5 declared so", declared("ISO-8859-5"), false, opened, "iso-8859-5"},
        // Weighed against the page declared: in Windows-1251 the bytes ("Р—1")
        // would read as the page's, in KOI8-R ("п≈1") they read as the UTF-8
        // they are.
        {"UTF-8 of a Russian letter declared KOI8-R",
         "<?xml version='1.0' encoding='KOI8-R'?>\r\n<a>" + QStringLiteral("З1").toUtf8() + "</a>", true,
         "Файл открыт. В файле указана кодировка koi8-r, но его текст в кодировке UTF-8: он открыт в ней."},
        {"plain ASCII declared KOI8-R", "<?xml version='1.0' encoding='KOI8-R'?><a>Moscow</a>", false, opened,
         "koi8-r"},
        {"an encoding the program does not read",
         "<?xml version='1.0' encoding='x-unknown'?>\r\n<a>" + moscow1251 + "</a>", false,
         "Файл открыт. В файле указана кодировка x-unknown, которую программа не читает: он открыт в "
         "кодировке Windows-1251."},
        // EBCDIC: the declaration itself would be shown as other letters.
        // A byte astray in the name is shown, not left unseen.
        {"an encoding whose name holds a byte of no text",
         "<?xml version='1.0' encoding='UTF-\x98"
         "8'?>\r\n<a>" +
             moscow1251 + "</a>",
         false,
         "Файл открыт. В файле указана кодировка utf-\\x988, которую программа не читает: он открыт в "
         "кодировке Windows-1251."},
        {"an encoding that reads ASCII as other characters",
         "<?xml version='1.0' encoding='IBM037'?>\r\n<a>Moscow</a>", false,
         "Файл открыт. В файле указана кодировка ibm037, которую программа не читает: он открыт в "
         "кодировке Windows-1251."},
        // A needless switch back to ASCII is read, and not written again.
        {"an encoding whose save would not give back the bytes",
         "<?xml version='1.0' encoding='ISO-2022-JP'?>\r\n<a>\x1B(BMoscow</a>", false,
         "Файл открыт. В файле указана кодировка iso-2022-jp, которую программа не читает: он открыт в "
         "кодировке Windows-1251."},
        {"UTF-16LE after its mark", inUnits(mark + border, 2, false), false, opened, "UTF-16LE",
         mark + border},
        {"UTF-16BE after its mark", inUnits(mark + border, 2, true), false, opened, "UTF-16BE",
         mark + border},
        {"UTF-32LE after its mark", inUnits(mark + border, 4, false), false, opened, "UTF-32LE",
         mark + border},
        {"UTF-32BE after its mark", inUnits(mark + border, 4, true), false, opened, "UTF-32BE",
         mark + border},
        {"UTF-16LE without a mark", inUnits(declaredBorder, 2, false), false, opened, "UTF-16LE",
         declaredBorder},
        {"UTF-16BE without a mark", inUnits(declaredBorder, 2, true), false, opened, "UTF-16BE",
         declaredBorder},
        {"UTF-16LE of a character beyond the first plane", inUnits(farBorder, 2, false), false, opened,
         "UTF-16LE", farBorder},
        // The mark decides, not the declaration.
        {"UTF-16BE declared Windows-1251", inUnits(mark + QString::fromLatin1(cp) + border, 2, true), false,
         opened, "UTF-16BE", mark + QString::fromLatin1(cp) + border},
    };
    for (const Case& c : cases) {
        const QString path = file("enc.xml", c.bytes);
        e = std::make_unique<frmEditor>();
        ASSERT_TRUE(e->ОткрытьФайл(path)) << c.what;
        EXPECT_EQ(e->sEncode, c.utf8) << c.what;
        EXPECT_EQ(status(), c.status) << c.what;
        // The mark is a character of the text, as it is of the file.
        const QString shown = !c.text.isEmpty() ? c.text
                              : c.utf8 ? (c.bytes.startsWith(bom) ? QString(QChar(0xFEFF)) : QString()) +
                                             QString::fromUtf8(c.bytes)
                                       : QStringDecoder(c.codec).decode(c.bytes);
        if (c.status == opened) EXPECT_EQ(e->Text1->toPlainText(), shown) << c.what;
        ASSERT_TRUE(e->СохранитьФайл(path)) << c.what;
        EXPECT_EQ(testsupport::readBytes(path), c.bytes) << c.what;
        e->Text1->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        e->Text1->insert(QStringLiteral("ж"));
        ASSERT_TRUE(e->СохранитьФайл(path)) << c.what;
        EXPECT_EQ(testsupport::readBytes(path),
                  c.bytes +
                      (c.utf8 ? QByteArray("\xD0\xB6") : QStringEncoder(c.codec).encode(QStringLiteral("ж"))))
            << c.what;
    }
    // A character the declared encoding has no place for is not saved as another.
    const QString path = file("koi.xml", declared("KOI8-R"));
    e = std::make_unique<frmEditor>();
    ASSERT_TRUE(e->ОткрытьФайл(path));
    e->Text1->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    e->Text1->insert(QStringLiteral("€"));
    dlg::script::clear();
    EXPECT_FALSE(e->СохранитьФайл(path));
    ASSERT_EQ(asked("message").size(), 1u);
    EXPECT_EQ(asked("message")[0].text,
              "Текст содержит символы, которые нельзя записать в кодировке koi8-r. Файл не сохранен.");
    EXPECT_EQ(testsupport::readBytes(path), declared("KOI8-R"));
}

// Windows-1251 whose pairs are valid UTF-8 of no Russian opens in
// Windows-1251, declared so or not, without a note, and what is typed into it
// is saved in Windows-1251, as every other reader of the file reads it;
// Windows-1251 whose pairs are the UTF-8 of "З" beside bytes that are no UTF-8
// or pairs of no Russian likewise, with the note; Windows-1251 that is as well
// the UTF-8 of Russian letters, neither reading making a word, opens in the
// windows-1251 it declares, and saves what is typed in it, or where it
// declares nothing in UTF-8 with the note quoting the other reading; UTF-8 of
// Russian with a stray byte opens in Windows-1251 with the note of its damage,
// or of the page it declares.
TEST_F(Editor, Windows1251OpensAndSavesAsWrittenWhetherDeclaredOrNot) {
    using encodingcases::Kind;
    const QString typed = QStringLiteral("<Note>Граница</Note>");
    for (const char* declared : {"windows-1251", ""})
        for (const encodingcases::Case& c : encodingcases::cases()) {
            const std::string what = std::string(*declared ? declared : "no declaration") + ": " + c.what;
            const QString text = encodingcases::xmlOfLines(c.lines, declared);
            const QByteArray bytes = c.bytes(text);
            const outsidetext::Utf8Scan scan = outsidetext::scanUtf8(bytes);
            const bool utf8 = c.kind == Kind::Undecided && !*declared;
            const QString path = file("enc.xml", bytes);
            e = std::make_unique<frmEditor>();
            ASSERT_TRUE(e->ОткрытьФайл(path)) << what;
            EXPECT_EQ(e->sEncode, utf8) << what;
            const QString note =
                c.kind == Kind::Silent ? QString()
                : utf8 ? outsidetext::undecidedNote("enc.xml", outsidetext::differenceOf(bytes, scan, true))
                : c.kind == Kind::Damaged && !*declared
                    ? "Текст файла в кодировке UTF-8 поврежден, первое поврежденное место: " +
                          outsidetext::badPlaceText(scan) + ". Файл открыт в кодировке Windows-1251."
                    : outsidetext::notUtf8Note("enc.xml", outsidetext::differenceOf(bytes, scan, false),
                                               declared);
            EXPECT_EQ(status(), note.isEmpty() ? "Файл успешно открыт." : "Файл открыт. " + note) << what;
            EXPECT_EQ(e->Text1->toPlainText(), utf8 ? QString::fromUtf8(bytes) : cp1251::decode(bytes))
                << what;
            ASSERT_TRUE(e->СохранитьФайл(path)) << what;
            EXPECT_EQ(testsupport::readBytes(path), bytes) << what;
            e->Text1->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
            e->Text1->insert(typed);
            ASSERT_TRUE(e->СохранитьФайл(path)) << what;
            EXPECT_EQ(testsupport::readBytes(path), bytes + (utf8 ? typed.toUtf8() : cp1251::encode(typed)))
                << what;
        }
}

TEST_F(Editor, SaveGivesBackTheBytesReadAndJustTheEdit) {
    QByteArray oneLine = "<?xml version=\"1.0\" encoding=\"utf-8\"?><TP Version=\"06\">";
    for (int i = 0; i < 3000; ++i)
        oneLine += "<Point><X>" + QByteArray::number(i) + "</X><Y>ъ</Y></Point>";
    oneLine += "</TP>";
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"crlf.txt", cp1251::encode(QStringLiteral("первая\r\nвторая\r\n"))},
        {"lf.xml", QStringLiteral("<?xml encoding=\"utf-8\"?>\n<a>я</a>\n").toUtf8()},
        {"bom.xml", QByteArray("\xEF\xBB\xBF<?xml encoding=\"utf-8\"?>\r\n<a/>")},
        {"nul.txt", QByteArray("before\0after\r\n", 14)},
        {"oneline.xml", oneLine},
    };
    for (const auto& c : cases) {
        const QString path = file(c.name, c.bytes);
        e = std::make_unique<frmEditor>();
        e->ОткрытьФайл(path);
        ASSERT_TRUE(e->СохранитьФайл(path)) << c.name;
        EXPECT_EQ(testsupport::readBytes(path), c.bytes) << c.name;
    }
    // The one-line document is shown in lines of display; an edit in its middle
    // saves as that edit alone, and an Enter there ends a line as the file does.
    EXPECT_GT(e->Text1->lines(), 10);
    EXPECT_GT(e->Text1->displayBreaks(), 0);
    const QString path = dir + "/oneline.xml";
    const qsizetype at = oneLine.indexOf("<X>1500<");
    const qsizetype shownAt = e->Text1->text().toUtf8().indexOf("<X>1500<");
    e->Text1->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(shownAt + 3));
    type("9");
    EXPECT_TRUE(e->marked());
    ASSERT_TRUE(e->СохранитьФайл(path));
    QByteArray expected = oneLine;
    expected.insert(at + 3, '9');
    EXPECT_EQ(testsupport::readBytes(path), expected);
}

// Base64 of bytes that do not repeat, `length` characters: a line with no
// "><" and no blank, as an attachment of a registry file comes.
QByteArray base64Line(qsizetype length) {
    QByteArray raw(length * 3 / 4 + 3, Qt::Uninitialized);
    quint32 x = 12345;
    for (char& c : raw) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 23);
    }
    return raw.toBase64().left(length);
}

// The display breaks of a long line: none parts a UTF-8 character, comes
// beside a CR or LF or leaves a shown line much longer than the limit, and
// each stands where the line is best broken (after "><", a blank, else
// anywhere between characters).
TEST(EditorText, DisplayBreaksOfLongLines) {
    constexpr qsizetype limit = 100;
    const QByteArray words = QStringLiteral("участок под жилую застройку ").toUtf8().repeated(40);
    const struct Case {
        const char* what;
        QByteArray bytes;
        const char* before; // the byte before each break, empty for any
        bool broken;
    } cases[] = {
        {"elements on one line", QByteArray("<a>1</a>").repeated(100), ">", true},
        {"base64 on one line", "<a>" + base64Line(2000) + "</a>", "", true},
        {"text with blanks", "<a>" + words + "</a>", " ", true},
        {"two-byte letters with no blank", QStringLiteral("ж").toUtf8().repeated(500), "", true},
        {"three-byte signs with no blank", QStringLiteral("№").toUtf8().repeated(500), "", true},
        {"four-byte characters with no blank", QStringLiteral("x\U0001F600").toUtf8().repeated(300), "",
         true},
        {"long lines ending in CR LF", (base64Line(1000) + "\r\n").repeated(3), "", true},
        {"long lines ending in CR", (base64Line(1000) + "\r").repeated(3), "", true},
        {"a line a little longer than the limit", base64Line(limit + 10), "", false},
        // The only blank or ">" in reach stands last before the line's end.
        {"a blank just before CR LF", (base64Line(limit + 2) + " \r\n").repeated(3), "", false},
        {"a \">\" just before LF", (base64Line(limit + 2) + ">\n").repeated(3), "", false},
        {"short lines", (base64Line(limit) + "\r\n").repeated(20), "", false},
    };
    for (const Case& c : cases) {
        const std::vector<qsizetype> places = editortext::displayBreakPlaces(c.bytes, limit);
        EXPECT_EQ(!places.empty(), c.broken) << c.what;
        qsizetype lineStart = 0, longest = 0;
        auto place = places.begin();
        for (qsizetype at = 0; at <= c.bytes.size(); ++at) {
            const bool lineEnd = at == c.bytes.size() || c.bytes[at] == '\r' || c.bytes[at] == '\n';
            const bool displayBreak = place != places.end() && *place == at;
            if (displayBreak) {
                ++place;
                const auto isEnd = [](char b) { return b == '\r' || b == '\n'; };
                ASSERT_TRUE(at > 0 && at < c.bytes.size()) << c.what;
                EXPECT_NE(static_cast<unsigned char>(c.bytes[at]) & 0xC0, 0x80) << c.what << " at " << at;
                EXPECT_FALSE(isEnd(c.bytes[at - 1]) || isEnd(c.bytes[at])) << c.what << " at " << at;
                if (*c.before) EXPECT_EQ(c.bytes[at - 1], *c.before) << c.what << " at " << at;
            }
            if (lineEnd || displayBreak) {
                longest = std::max(longest, at - lineStart);
                lineStart = at + (lineEnd ? 1 : 0);
            }
        }
        EXPECT_EQ(place, places.end()) << c.what << ": places in order";
        EXPECT_LE(longest, limit * 3 / 2) << c.what;
    }
}

// A file of long lines with no "><" (an attachment in base64, a long text of
// one element) is shown in lines of display, and every reader of the text sees
// the file: the save, the change mark, the line number, the search and its
// selection, a copy, typing beside a break, deleting one and the undo.
TEST_F(Editor, LongLinesShownBrokenAreTheFileToEveryReader) {
    const QByteArray text = QStringLiteral("кадастровый№квартал").toUtf8().repeated(500);
    const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Doc>\r\n<Attachment>" +
                             base64Line(30000) + "</Attachment>\r\n<Note>" + text + "</Note>\r\n</Doc>\r\n";
    const QString path = file("attachment.xml", bytes);
    const std::vector<qsizetype> places =
        editortext::displayBreakPlaces(bytes, editortext::kDisplayLineLimit);
    ASSERT_GT(places.size(), 5u);
    EditorBox* box = nullptr;
    const auto open = [&] {
        box = openShown(path);
        ASSERT_TRUE(box);
    };
    // The place in the text box of byte `at` of the file, after the breaks before it.
    const auto shown = [&](qsizetype at) {
        return at + (std::upper_bound(places.begin(), places.end(), at) - places.begin());
    };
    const auto go = [&](qsizetype pos) {
        box->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    };
    const auto charOf = [&](qsizetype at) { return QString::fromUtf8(bytes.left(at)).size(); };
    open();
    EXPECT_EQ(box->displayBreaks(), qsizetype(places.size()));
    for (int line = 0; line < box->lines(); ++line)
        EXPECT_LE(box->SendScintilla(QsciScintilla::SCI_LINELENGTH, line),
                  editortext::kDisplayLineLimit * 3 / 2);
    EXPECT_EQ(box->documentBytes(), bytes);
    ASSERT_TRUE(e->СохранитьФайл(path));
    EXPECT_EQ(testsupport::readBytes(path), bytes);

    // Lines of the file, not of the display.
    const qsizetype noteAt = bytes.indexOf("<Note>");
    go(shown(noteAt) - 1);
    EXPECT_EQ(status(), "Строка 3");
    go(shown(bytes.indexOf("</Note>")));
    EXPECT_EQ(status(), "Строка 4");

    // A word across a break is found and selected as the file has it, and
    // copied so.
    const QByteArray across = bytes.mid(places[1] - 6, 12);
    dlg::script::input(QString::fromLatin1(across));
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(asked("message").empty());
    EXPECT_EQ(box->selectedPlainText(), QString::fromLatin1(across));
    EXPECT_EQ(box->selectionStartChar(), charOf(places[1] - 6));
    EXPECT_EQ(status(), "Строка 3");
    box->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(across));
    // The same in Russian text broken between letters.
    const qsizetype inNote = charOf(*std::upper_bound(places.begin(), places.end(), noteAt));
    box->selectChars(inNote - 2, 4);
    EXPECT_EQ(box->selectedPlainText(), QString::fromUtf8(bytes).mid(inNote - 2, 4));
    EXPECT_EQ(status(), "Строка 4");

    // Typed just before a break and just after one: the file gets the two characters.
    go(shown(places[3]) - 1);
    type("Y");
    go(shown(places[2]));
    type("Z");
    EXPECT_TRUE(e->marked());
    QByteArray expected = bytes;
    expected.insert(places[3], 'Y');
    expected.insert(places[2], 'Z');
    ASSERT_TRUE(e->СохранитьФайл(path));
    EXPECT_EQ(testsupport::readBytes(path), expected);
    EXPECT_EQ(box->displayBreaks(), qsizetype(places.size()));

    // A break deleted is no change of the file; undone, it is a break again.
    testsupport::writeBytes(path, bytes);
    open();
    go(shown(places[0]));
    key(Qt::Key_Backspace);
    EXPECT_EQ(box->displayBreaks(), qsizetype(places.size()) - 1);
    EXPECT_FALSE(e->marked());
    EXPECT_EQ(box->documentBytes(), bytes);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->displayBreaks(), qsizetype(places.size()));
    EXPECT_EQ(box->documentBytes(), bytes);
    EXPECT_FALSE(e->marked());
    key(Qt::Key_Y, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->documentBytes(), bytes);
    // Text and a break deleted together, another edit, both undone.
    box->SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<unsigned long>(shown(places[1]) - 3),
                       static_cast<long>(shown(places[1]) + 4));
    key(Qt::Key_Delete);
    type("q");
    EXPECT_TRUE(e->marked());
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->documentBytes(), bytes);
    EXPECT_EQ(box->displayBreaks(), qsizetype(places.size()));
    key(Qt::Key_Y, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->documentBytes(), bytes);
    ASSERT_TRUE(e->СохранитьФайл(path));
    EXPECT_EQ(testsupport::readBytes(path), bytes);
}

// Two byte strings alike, else where they part: long files are not printed whole.
::testing::AssertionResult sameBytes(const QByteArray& got, const QByteArray& expected) {
    if (got == expected) return ::testing::AssertionSuccess();
    qsizetype at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure()
           << got.size() << " bytes, " << expected.size() << " expected; from byte " << at << ": \""
           << got.mid(at, 40).toStdString() << "\" against \"" << expected.mid(at, 40).toStdString() << "\"";
}

// A character of four bytes (two UTF-16 units) before, at or after a display
// break: the search selects just it, text typed over it replaces just it, and
// a selection placed beside it holds what the document holds there.
TEST_F(Editor, CharactersOfFourBytesBesideADisplayBreak) {
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
    const QString emoji = QStringLiteral("\U0001F600");
    // The line is broken 5,000 bytes on when nothing better comes.
    constexpr qsizetype kBreakAt = editortext::kDisplayLineLimit * 5 / 4;
    struct Case {
        const char* what;
        qsizetype emojiAt; // in the second line; -1: a short line, not broken
    } cases[] = {
        {"past the break", 6106},
        {"just after the break", kBreakAt},
        {"just before the break", kBreakAt - 4},
        {"no break", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype as = (c.emojiAt < 0 ? 106 : c.emojiAt) - 106;
        const QByteArray bytes = declaration + "<r><a>" + QByteArray(as, 'A') + QByteArray(100, 'B') +
                                 emoji.toUtf8() + QByteArray(100, 'C') + "</a><b>" +
                                 QStringLiteral("после").toUtf8() + "</b></r>";
        const std::vector<qsizetype> places =
            editortext::displayBreakPlaces(bytes, editortext::kDisplayLineLimit);
        if (c.emojiAt < 0) {
            ASSERT_TRUE(places.empty());
        } else {
            ASSERT_EQ(places.size(), 1u);
            ASSERT_EQ(places[0], declaration.size() + kBreakAt);
        }
        const QString text = QString::fromUtf8(bytes);
        const qsizetype emojiChar = text.indexOf(emoji);
        const QString path = file("far.xml", bytes);
        EditorBox* box = openShown(path);
        ASSERT_TRUE(box);

        dlg::script::input(emoji);
        key(Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(asked("message").empty());
        EXPECT_EQ(box->selectedPlainText(), emoji);
        EXPECT_EQ(box->selectionStartChar(), emojiChar);
        type(QStringLiteral("Ы"));
        key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(sameBytes(testsupport::readBytes(path),
                              QString(text).replace(emoji, QStringLiteral("Ы")).toUtf8()));

        testsupport::writeBytes(path, bytes);
        ASSERT_TRUE(e->ОткрытьФайл(path));
        for (const auto& [start, length] : {std::pair{emojiChar + 2, 3},
                                            {emojiChar - 3, 3},
                                            {emojiChar, 2},
                                            {emojiChar - 1, 4},
                                            {emojiChar + 2, 0}}) {
            box->selectChars(start, length);
            EXPECT_EQ(box->selectionStartChar(), start) << start << "+" << length;
            EXPECT_EQ(box->selectedPlainText(), text.mid(start, length)) << start << "+" << length;
        }
        type(QStringLiteral("Ж"));
        key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(
            sameBytes(testsupport::readBytes(path), QString(text).insert(emojiChar + 2, u'Ж').toUtf8()));
    }
}

// Text typed where two display breaks stand side by side (a whole shown line
// deleted) is the file's, whatever is undone and redone beside it: a break
// never takes a typed character, and deleted text given back by an undo
// between two breaks is text again.
TEST_F(Editor, TextTypedBetweenTwoDisplayBreaksIsTheFiles) {
    const QByteArray bytes = "<a>" + base64Line(20000) + "</a>\r\n";
    const std::vector<qsizetype> places =
        editortext::displayBreakPlaces(bytes, editortext::kDisplayLineLimit);
    ASSERT_EQ(places.size(), 4u);
    const QString path = file("b64.xml", bytes);
    for (const auto& [what, typed] :
         {std::pair{"a letter", QByteArray("X")}, {"Enter", QByteArray("\r\n")}}) {
        SCOPED_TRACE(what);
        testsupport::writeBytes(path, bytes);
        EditorBox* box = openShown(path);
        ASSERT_TRUE(box);
        // The third shown line selected and deleted: its two breaks meet.
        key(Qt::Key_Home, Qt::ControlModifier);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_End, Qt::ShiftModifier);
        key(Qt::Key_Delete);
        if (typed == "X")
            type("X");
        else
            key(Qt::Key_Return);
        // A break taken away at the start of the fifth shown line, and given back.
        key(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Backspace);
        EXPECT_EQ(box->displayBreaks(), 3);
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box->displayBreaks(), 4);
        key(Qt::Key_S, Qt::ControlModifier);
        QByteArray edited = bytes;
        edited.replace(places[1], places[2] - places[1], typed);
        EXPECT_TRUE(sameBytes(testsupport::readBytes(path), edited));

        // The typing and the deletion undone: the deleted text is back as text.
        key(Qt::Key_Z, Qt::ControlModifier);
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(sameBytes(box->documentBytes(), bytes));
        EXPECT_EQ(box->displayBreaks(), 4);
        key(Qt::Key_Y, Qt::ControlModifier);
        key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(sameBytes(box->documentBytes(), edited));
        key(Qt::Key_Z, Qt::ControlModifier);
        key(Qt::Key_Z, Qt::ControlModifier);
        key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(sameBytes(testsupport::readBytes(path), bytes));
    }
}

// Commands of the text box that rewrite or copy text across a display break
// (a case change, a selection duplicated, a line duplicated or swapped, lines
// moved, cut or copied) keep the break a break: the file gets just the edit,
// in each encoding and each kind of line end, lines that end in several ways
// too. The case change maps Russian letters too.
TEST_F(Editor, CommandsAcrossADisplayBreakKeepItABreak) {
    // Letters of both cases on either side of the first break, 5,000
    // characters after the "<A>" that begins the shown line.
    const QString line = QString::fromLatin1(base64Line(12000)).replace(5000 - 3 - 3, 9, "aBcDeFgHi");
    const QString note = QStringLiteral("земельный участок");
    const struct Kind {
        const char* what;
        const char* codec;
        QStringList eols; // of the lines in turn
    } kinds[] = {{"UTF-8, CR LF", "UTF-8", {"\r\n"}},
                 {"Windows-1251, LF", "windows-1251", {"\n"}},
                 {"UTF-16LE, CR LF", "UTF-16LE", {"\r\n"}},
                 {"Windows-1251, CR", "windows-1251", {"\r"}},
                 {"UTF-8, CR LF and LF in turn", "UTF-8", {"\r\n", "\n"}},
                 {"UTF-8, LF, CR and CR LF", "UTF-8", {"\n", "\r", "\r\n"}}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        const QStringList lines = {QStringLiteral("<?xml version=\"1.0\" encoding=\"") +
                                       (QByteArray(k.codec) == "UTF-16LE" ? "UTF-16" : k.codec) + "\"?>",
                                   "<Doc>", "<A>" + line + "</A>", "<Note>" + note + "</Note>", "</Doc>"};
        QString text;
        for (qsizetype i = 0; i < lines.size(); ++i)
            text += lines[i] + k.eols[i % k.eols.size()];
        const auto bytesOf = [&](const QString& t) { return QByteArray(QStringEncoder(k.codec).encode(t)); };
        const QString path = file("cmd.xml", bytesOf(text));
        const std::vector<qsizetype> places =
            editortext::displayBreakPlaces(text.toUtf8(), editortext::kDisplayLineLimit);
        ASSERT_GE(places.size(), 2u);
        // The text is ASCII up to the note: a byte of the UTF-8 is a character.
        const qsizetype first = places[0];
        ASSERT_EQ(text.mid(first - 3, 9), "aBcDeFgHi");
        // The shown line after the first break and the one before it, swapped.
        const auto swapped = [&] {
            const qsizetype start = text.indexOf("<A>");
            return text.left(start) + text.mid(first, places[1] - first) + text.mid(start, first - start) +
                   text.mid(places[1]);
        };
        struct Command {
            const char* what;
            std::function<void(EditorBox*)> run;
            QString expected;
            int breaksGained = 0; // a break copied, or gone with a shown line cut
        };
        const auto across = [&](EditorBox* box) { box->selectChars(first - 3, 9); };
        const QString piece = text.mid(first - 3, 9);
        const auto keys = [&](Qt::Key key, Qt::KeyboardModifiers m) {
            return [this, key, m](EditorBox*) { QTest::keyClick(e->Text1, key, m); };
        };
        const Command commands[] = {
            {"Ctrl+Shift+U",
             [&](EditorBox* box) {
                 across(box);
                 keys(Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier)(box);
             },
             QString(text).replace(first - 3, 9, piece.toUpper())},
            {"Ctrl+U",
             [&](EditorBox* box) {
                 across(box);
                 keys(Qt::Key_U, Qt::ControlModifier)(box);
             },
             QString(text).replace(first - 3, 9, piece.toLower())},
            {"Ctrl+D",
             [&](EditorBox* box) {
                 across(box);
                 keys(Qt::Key_D, Qt::ControlModifier)(box);
             },
             QString(text).insert(first + 6, piece), 1},
            {"Ctrl+Shift+U on Russian letters",
             [&](EditorBox* box) {
                 box->selectChars(text.indexOf(note), note.size());
                 keys(Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier)(box);
             },
             QString(text).replace(note, note.toUpper())},
            {"Ctrl+U on Russian letters",
             [&](EditorBox* box) {
                 box->selectChars(text.indexOf("<Doc>"), text.size());
                 keys(Qt::Key_U, Qt::ControlModifier)(box);
                 box->selectChars(text.indexOf(note), note.size());
                 keys(Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier)(box);
                 box->selectChars(text.indexOf(note), note.size());
                 keys(Qt::Key_U, Qt::ControlModifier)(box);
             },
             text.left(text.indexOf("<Doc>")) + text.mid(text.indexOf("<Doc>")).toLower()},
            // The shown line after the first break swapped with the one before it.
            {"Ctrl+T",
             [&](EditorBox* box) {
                 box->selectChars(first + 1, 0);
                 keys(Qt::Key_T, Qt::ControlModifier)(box);
             },
             swapped()},
            // The second shown line of the long line cut and pasted back before it.
            {"Ctrl+L, Ctrl+V",
             [&](EditorBox* box) {
                 box->selectChars(first + 1, 0);
                 keys(Qt::Key_L, Qt::ControlModifier)(box);
                 keys(Qt::Key_Up, Qt::NoModifier)(box);
                 keys(Qt::Key_Home, Qt::NoModifier)(box);
                 keys(Qt::Key_V, Qt::ControlModifier)(box);
             },
             swapped(), -1},
        };
        for (const Command& c : commands) {
            SCOPED_TRACE(c.what);
            testsupport::writeBytes(path, bytesOf(text));
            EditorBox* box = openShown(path);
            ASSERT_TRUE(box);
            const qsizetype breaks = box->displayBreaks();
            c.run(box);
            EXPECT_EQ(box->displayBreaks(), breaks + c.breaksGained);
            EXPECT_TRUE(sameBytes(box->documentBytes(), c.expected.toUtf8()));
            key(Qt::Key_S, Qt::ControlModifier);
            EXPECT_TRUE(sameBytes(testsupport::readBytes(path), bytesOf(c.expected)));
            // Undone, the file as it was, its breaks breaks again.
            for (int i = 0; i < 6; ++i)
                key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(box->displayBreaks(), breaks);
            EXPECT_TRUE(sameBytes(box->documentBytes(), text.toUtf8()));
        }
    }
}

// A document whose lines end in more than one way is shown with display
// breaks as any other: saved unchanged it gives back its bytes; a line end of
// its own that a duplicate copies stays the file's beside a break copied as a
// break, a copy takes the text without its breaks and a paste puts it in
// with the line end of the document's first line.
TEST_F(Editor, ADocumentOfMixedLineEndsIsShownBrokenAndKeepsItsBytes) {
    for (const QByteArray& other : {QByteArray("\n"), QByteArray("\r")}) {
        SCOPED_TRACE(other == "\n" ? "CR LF and LF" : "CR LF and CR");
        const QByteArray bytes = "<a>\r\n<b>" + base64Line(12000) + "</b>" + other + "<c>" +
                                 base64Line(9000) + "</c>\r\n</a>" + other;
        const std::vector<qsizetype> places =
            editortext::displayBreakPlaces(bytes, editortext::kDisplayLineLimit);
        ASSERT_EQ(places.size(), 3u);
        const QString path = file("mixed.xml", bytes);
        EditorBox* box = openShown(path);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->displayBreaks(), qsizetype(places.size()));
        for (int line = 0; line < box->lines(); ++line)
            EXPECT_LE(box->SendScintilla(QsciScintilla::SCI_LINELENGTH, line),
                      editortext::kDisplayLineLimit * 3 / 2);
        ASSERT_TRUE(e->СохранитьФайл(path));
        EXPECT_TRUE(sameBytes(testsupport::readBytes(path), bytes));

        // From before the file's own line end after "</b>" to past the first
        // break of the next line, duplicated: one more break, and the file's
        // line end twice.
        const qsizetype end = bytes.indexOf("</b>") + 4;
        const qsizetype broken = *std::upper_bound(places.begin(), places.end(), end);
        box->selectChars(end - 10, broken + 5 - (end - 10));
        key(Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(box->displayBreaks(), qsizetype(places.size()) + 1);
        key(Qt::Key_S, Qt::ControlModifier);
        const QByteArray piece = bytes.mid(end - 10, broken + 5 - (end - 10));
        EXPECT_TRUE(sameBytes(testsupport::readBytes(path), QByteArray(bytes).insert(broken + 5, piece)));
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box->displayBreaks(), qsizetype(places.size()));
        EXPECT_TRUE(sameBytes(box->documentBytes(), bytes));

        // Copied without the break; pasted at the end with CR LF for its line end.
        box->selectChars(end - 10, broken + 5 - (end - 10));
        key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(piece));
        key(Qt::Key_End, Qt::ControlModifier);
        key(Qt::Key_V, Qt::ControlModifier);
        key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(
            sameBytes(testsupport::readBytes(path), bytes + QByteArray(piece).replace(other, "\r\n")));
    }
}

// The longest shown line of the text box, in bytes.
qsizetype longestShownLine(EditorBox* box) {
    qsizetype longest = 0;
    for (long line = 0; line < box->lines(); ++line)
        longest = std::max<qsizetype>(
            longest,
            box->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)) -
                box->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    return longest;
}

// A line longer than the longest shown, whatever puts it in (a paste of the
// whole text cut, a paste by the keys or the box's menu or a drop from
// outside, typing, two lines joined, a redo), gets display breaks in the same
// step as the edit: a key at its end lays out a short line; an undo takes the
// breaks away with the edit, and the file gets just the text, in its own line
// ends whatever those of the text put in.
TEST_F(Editor, ALongLinePutInByAnEditIsShownBroken) {
    const QByteArray bytes = "<a>\r\n<b>" + base64Line(30000) + "</b>\r\n</a>\r\n";
    const QString path = file("long.xml", bytes);
    ASSERT_TRUE(e->ОткрытьФайл(path));
    e->show();
    EditorBox* box = e->Text1;
    const qsizetype opened = box->displayBreaks();
    ASSERT_GE(opened, 6);
    constexpr qsizetype kShown = editortext::kDisplayLineLimit * 3 / 2;

    // Ctrl+A, Ctrl+X, Ctrl+V: the text back, broken as it was opened; undone
    // and redone, the same.
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_X, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->displayBreaks(), opened);
    EXPECT_LE(longestShownLine(box), kShown);
    EXPECT_TRUE(sameBytes(box->documentBytes(), bytes));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->displayBreaks(), 0);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->displayBreaks(), opened);
    key(Qt::Key_Y, Qt::ControlModifier);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(box->displayBreaks(), opened);
    EXPECT_LE(longestShownLine(box), kShown);
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(sameBytes(testsupport::readBytes(path), bytes));

    // After "<a>": a scan's base64 pasted or dropped from outside; the
    // longest line one byte short of broken, typed on; two lines joined.
    const qsizetype after = 3;
    const auto goAfter = [&] {
        key(Qt::Key_Home, Qt::ControlModifier);
        box->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(after));
    };
    const auto paste = [&](const QByteArray& text) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
        goAfter();
        key(Qt::Key_V, Qt::ControlModifier);
    };
    const auto dropAfter = [&](const QByteArray& text) {
        goAfter();
        drop(after, QString::fromLatin1(text));
    };
    const QByteArray scan = base64Line(20000);
    const QByteArray nearly = base64Line(editortext::kLongestShownLine - after);
    const QByteArray two = base64Line(9000) + "\r\n" + base64Line(9000);
    const struct Case {
        const char* what;
        std::function<void()> edit;
        QByteArray expected;
        int undo; // Ctrl+Z to the text laid in
    } cases[] = {
        {"pasted", [&] { paste(scan); }, QByteArray(bytes).insert(after, scan), 1},
        {"pasted from the box's menu",
         [&] {
             QGuiApplication::clipboard()->setText(QString::fromLatin1(scan));
             goAfter();
             box->paste();
         },
         QByteArray(bytes).insert(after, scan), 1},
        {"dropped", [&] { dropAfter(scan); }, QByteArray(bytes).insert(after, scan), 1},
        {"dropped with line ends of its own, which become the file's",
         [&] { dropAfter(scan + "\n" + scan + "\r" + scan); },
         QByteArray(bytes).insert(after, scan + "\r\n" + scan + "\r\n" + scan), 1},
        {"typed on",
         [&] {
             paste(nearly);
             EXPECT_EQ(box->displayBreaks(), opened);
             type("Q");
         },
         QByteArray(bytes).insert(after, nearly + "Q"), 2},
        {"joined",
         [&] {
             paste(two);
             EXPECT_EQ(box->displayBreaks(), opened);
             box->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(after + 9000));
             key(Qt::Key_Delete);
         },
         QByteArray(bytes).insert(after, QByteArray(two).remove(9000, 2)), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        EXPECT_GT(box->displayBreaks(), opened);
        EXPECT_LE(longestShownLine(box), kShown);
        EXPECT_TRUE(sameBytes(box->documentBytes(), c.expected));
        // A key at the end of the long line, and the file saved.
        box->selectChars(c.expected.indexOf("\r\n"), 0);
        type("Z");
        key(Qt::Key_S, Qt::ControlModifier);
        QByteArray typed = c.expected;
        typed.insert(typed.indexOf("\r\n"), 'Z');
        EXPECT_TRUE(sameBytes(testsupport::readBytes(path), typed));
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(sameBytes(box->documentBytes(), c.expected));
        for (int i = 0; i < c.undo; ++i)
            key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box->displayBreaks(), opened);
        EXPECT_TRUE(sameBytes(box->documentBytes(), bytes));
    }
}

// Text put in from outside (pasted by either key, by the box's menu, by the
// middle button or into a rectangle, or dropped) that holds characters XML
// allows in no document: the rest goes in, the status says which were left out
// and how many until the caret moves on, and the file saved holds none of
// them, also as the text's last character. Tab, LF and CR stay, and so do the
// specials U+FFFC and U+FFFD beside the non-characters.
TEST_F(Editor, CharactersXmlForbidsAreLeftOutOfTextFromOutsideAndSaid) {
    const QByteArray bytes = "<b>text</b>\r\n";
    constexpr qsizetype at = 5; // "<b>te|xt</b>"
    const auto text = [](std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); };
    const QString said = QStringLiteral("Вставлен текст без недопустимых в XML символов ");
    const struct Text {
        const char* what;
        QString put;
        QByteArray saved; // what the file gets at `at`
        QString note;     // none: the line indicator
    } texts[] = {
        {"a NUL", text(std::u16string_view(u"a\0b", 3)), "ab", said + "(пропущено 1): NUL — 1."},
        {"controls and non-characters", text(std::u16string_view(u"x\0\0y\u0007\tz\uFFFE\uFFFFя", 10)),
         "xy\tz\xD1\x8F", said + "(пропущено 5): NUL — 2, U+0007 — 1, U+FFFE — 1, U+FFFF — 1."},
        {"more kinds than the status names", text(u"\u0001\u0002\u0003\u001F\u001B!"), "!",
         said + "(пропущено 5): U+0001 — 1, U+0002 — 1, U+0003 — 1, U+001B — 1 и другие."},
        {"tab and line ends", text(u"1\t2\n3\r4"), "1\t2\r\n3\r\n4", {}},
        {"U+FFFC and U+FFFD", text(u"\uFFFC\uFFFD"), "\xEF\xBF\xBC\xEF\xBF\xBD", {}},
        {"U+FFFE the last", text(u"я\uFFFE"), "\xD1\x8F", said + "(пропущено 1): U+FFFE — 1."},
        {"U+FFFF the last", text(u"\uFFFD\uFFFF"), "\xEF\xBF\xBD", said + "(пропущено 1): U+FFFF — 1."},
    };
    const auto paste = [&](const QString& put, const std::function<void()>& how) {
        QGuiApplication::clipboard()->setText(put);
        e->Text1->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(at));
        how();
    };
    const struct Way {
        const char* what;
        std::function<void(const QString&)> put;
    } ways[] = {
        {"Ctrl+V", [&](const QString& put) { paste(put, [&] { key(Qt::Key_V, Qt::ControlModifier); }); }},
        {"Shift+Insert",
         [&](const QString& put) { paste(put, [&] { key(Qt::Key_Insert, Qt::ShiftModifier); }); }},
        {"the box's menu", [&](const QString& put) { paste(put, [&] { e->Text1->paste(); }); }},
        {"the middle button", [&](const QString& put) { middleClick(at, put); }},
        {"into a rectangle",
         [&](const QString& put) {
             paste(put, [&] {
                 for (const int m : {QsciScintilla::SCI_SETRECTANGULARSELECTIONANCHOR,
                                     QsciScintilla::SCI_SETRECTANGULARSELECTIONCARET})
                     e->Text1->SendScintilla(m, static_cast<unsigned long>(at));
                 ASSERT_TRUE(e->Text1->SendScintilla(QsciScintilla::SCI_SELECTIONISRECTANGLE));
                 key(Qt::Key_V, Qt::ControlModifier);
             });
         }},
        {"dropped", [&](const QString& put) { drop(at, put); }},
    };
    for (const Way& way : ways)
        for (const Text& t : texts) {
            SCOPED_TRACE(std::string(way.what) + ", " + t.what);
            const QString path = file("b.xml", bytes);
            ASSERT_TRUE(openShown(path));
            way.put(t.put);
            QApplication::processEvents(); // the box painted, its caret told
            if (t.note.isEmpty())
                EXPECT_TRUE(status().startsWith("Строка ")) << status().toStdString();
            else
                EXPECT_EQ(status(), t.note);
            key(Qt::Key_Left);
            QApplication::processEvents();
            EXPECT_TRUE(status().startsWith("Строка ")) << status().toStdString();
            key(Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(status(), "Файл сохранен.");
            EXPECT_TRUE(sameBytes(testsupport::readBytes(path), QByteArray(bytes).insert(at, t.saved)));
        }
}

// Enter and a letter typed right before and right after a display break, in
// every kind of line ends: the new line is shown at once (no line end of the
// document makes one with a break), and the file gets just what was typed.
TEST_F(Editor, EnterAndTypingAtADisplayBreakInEveryKindOfLineEnds) {
    const struct Kind {
        const char* what;
        QByteArray eol, other; // of the first line and of the long one
    } kinds[] = {
        {"LF", "\n", "\n"},        {"CR", "\r", "\r"},
        {"CR LF", "\r\n", "\r\n"}, {"CR LF and LF", "\r\n", "\n"},
        {"LF and CR", "\n", "\r"}, {"CR and LF", "\r", "\n"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        const QByteArray bytes =
            "<a>" + k.eol + "<b>" + base64Line(16000) + "</b>" + k.other + "</a>" + k.eol;
        const std::vector<qsizetype> places =
            editortext::displayBreakPlaces(bytes, editortext::kDisplayLineLimit);
        ASSERT_EQ(places.size(), 3u);
        const QString path = file("kinds.xml", bytes);
        EditorBox* box = openShown(path);
        ASSERT_TRUE(box);
        // The place in the text box of byte `at`, after the breaks at it and before.
        const auto go = [&](qsizetype at, int before) {
            box->SendScintilla(
                QsciScintilla::SCI_GOTOPOS,
                static_cast<unsigned long>(
                    at + (std::upper_bound(places.begin(), places.end(), at) - places.begin()) - before));
        };
        const int lines = box->lines();
        // From the last break to the first, so that no place of the file moves.
        go(places[2], 0);
        key(Qt::Key_Return);
        EXPECT_EQ(box->lines(), lines + 1) << "Enter after a break";
        EXPECT_EQ(box->lineOfSelectionEnd(), 3);
        go(places[1], 1);
        key(Qt::Key_Return);
        EXPECT_EQ(box->lines(), lines + 2) << "Enter before a break";
        go(places[0], 0);
        type("Q");
        go(places[0], 1);
        type("W");
        EXPECT_EQ(box->lines(), lines + 2);
        EXPECT_EQ(box->displayBreaks(), 3);
        key(Qt::Key_S, Qt::ControlModifier);
        QByteArray expected = bytes;
        expected.insert(places[2], k.eol).insert(places[1], k.eol).insert(places[0], "WQ");
        EXPECT_TRUE(sameBytes(testsupport::readBytes(path), expected));
    }
}

// Enter makes one new line, on screen and in the file, where the document's
// own line end would make one line end with a neighbour (a CR before an LF,
// an LF after a CR): the neighbour's kind goes in there; elsewhere the
// document's own.
TEST_F(Editor, EnterMakesOneNewLineWhereALoneCrAndALoneLfMeet) {
    const struct Case {
        const char* what;
        QByteArray bytes;
        qsizetype at; // the caret's place
        QByteArray expected;
    } cases[] = {
        {"before an LF, the first line ending in CR", "<a>\r<b/>\n<c/>\r</a>\n", 8,
         "<a>\r<b/>\n\n<c/>\r</a>\n"},
        {"after a CR, the first line ending in LF", "<a>\n<b/>\r<c/>\n</a>\r", 9,
         "<a>\n<b/>\r\r<c/>\n</a>\r"},
        {"before a CR, the first line ending in CR", "<a>\r<b/>\n<c/>\r</a>\n", 13,
         "<a>\r<b/>\n<c/>\r\r</a>\n"},
        {"after an LF, the first line ending in LF", "<a>\n<b/>\r<c/>\n</a>\r", 14,
         "<a>\n<b/>\r<c/>\n\n</a>\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file("meet.xml", c.bytes);
        EditorBox* box = openShown(path);
        ASSERT_TRUE(box);
        const int lines = box->lines();
        box->selectChars(c.at, 0);
        key(Qt::Key_Return);
        EXPECT_EQ(box->lines(), lines + 1);
        EXPECT_EQ(box->lineOfSelectionEnd(),
                  int(c.expected.left(c.at + 1).count('\r') + c.expected.left(c.at + 1).count('\n') + 1));
        key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(testsupport::readBytes(path), c.expected);
    }
}

// The byte order mark is the file's, not text: Delete at the start of the
// document deletes the first character, a cut or a selection from the start
// leaves it, and every save keeps it.
TEST_F(Editor, TheByteOrderMarkCannotBeDeletedNorSelected) {
    const QString mark(QChar(0xFEFF));
    const QString text = QStringLiteral("<?xml version=\"1.0\"?>\r\n<a>Граница</a>\r\n");
    const struct Kind {
        const char* what;
        QByteArray bytes;
        const char* codec;
    } kinds[] = {
        {"UTF-16LE", inUnits(mark + text, 2, false), "UTF-16LE"},
        {"UTF-16BE", inUnits(mark + text, 2, true), "UTF-16BE"},
        {"UTF-32LE", inUnits(mark + text, 4, false), "UTF-32LE"},
        {"UTF-8", (mark + text).toUtf8(), "UTF-8"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        const auto saved = [&](const QString& t) {
            return QByteArray(QStringEncoder(k.codec).encode(mark + t));
        };
        const QString path = file("mark.xml", k.bytes);
        EditorBox* box = openShown(path);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->toPlainText(), mark + text);
        key(Qt::Key_Home, Qt::ControlModifier);
        key(Qt::Key_Delete);
        EXPECT_TRUE(e->marked());
        key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(testsupport::readBytes(path), saved(text.mid(1)));
        // Selected from the start (and the mark asked for by the document's
        // places), cut: the mark stays, the clipboard has the text.
        key(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Right, Qt::ShiftModifier);
        key(Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), text.mid(1, 4));
        box->selectChars(0, 3);
        EXPECT_EQ(box->selectedPlainText(), text.mid(5, 2));
        EXPECT_EQ(box->selectionStartChar(), 1);
        key(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(box->selectedPlainText(), text.mid(5));
        key(Qt::Key_Delete);
        key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(testsupport::readBytes(path), saved(QString()));
        // Opened again, the mark is there; a backspace at the start deletes nothing.
        ASSERT_TRUE(e->ОткрытьФайл(path));
        key(Qt::Key_Backspace);
        EXPECT_FALSE(e->marked());
        EXPECT_EQ(e->Text1->documentBytes(), mark.toUtf8());
    }
}

// A file that cannot be read is not opened: the reason is told, and the window
// keeps what it showed, so that no save can replace the file with a text that
// is not its content.
TEST_F(Editor, FileThatCannotBeReadIsNotOpenedNorSavedOver) {
    const QString good = file("good.txt", "good\r\n");
    const QString folder = dir + "/folder.xml";
    QDir().mkpath(folder);
    // Sparse files: 1.5 GB and 300 MB of nothing, both past what the window holds.
    const QString big = dir + "/big.xml", over = dir + "/over.xml";
    const std::map<QString, qint64> sparse = {{big, qint64(3) << 29}, {over, qint64(300) << 20}};
    for (const auto& [path, size] : sparse) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
    }
    // 6 MiB of empty elements: a tree of 102 MB, 17 times the file.
    const QString bomb = file("bomb.xml", QByteArray("<a/>").repeated(1536 * 1024));
    const QString locked = file("locked.xml", "<secret/>");
    QFile::setPermissions(locked, {});
    // A pipe would hold an open for reading until something writes into it.
    const testsupport::NamedPipe pipe(dir + "/pipe.xml");
    // Text in UTF-16 or UTF-32 that is not whole: the text box, holding UTF-8,
    // could not keep what is there, and a save would write something else.
    const QString mark(QChar(0xFEFF));
    const QString cut = file("cut.xml", inUnits(mark + QStringLiteral("<a>я</a>"), 2, false) + '\n');
    const QString loneHigh = file(
        "high.xml",
        inUnits(mark + QStringLiteral("<a>\n<b>") + QChar(0xD800) + QStringLiteral("x</b></a>"), 2, true));
    const QString loneLow = file("low.xml", inUnits(QStringLiteral("<?xml version='1.0'?><a>") +
                                                        QChar(0xDC00) + QStringLiteral("</a>"),
                                                    2, false));
    const QString pairCut =
        file("pair.xml", inUnits(mark + QStringLiteral("<a/>") + QChar(0xD83D), 2, false));
    const QString pastLast =
        file("past.xml", inUnits(mark + QStringLiteral("<a>"), 4, false) + QByteArray("\0\0\x11\0", 4));
    const QString surrogate32 =
        file("sur32.xml", inUnits(mark + QStringLiteral("<a>"), 4, true) + QByteArray("\0\0\xD8\0", 4));
    // A byte astray before the eleventh character: every unit after it is
    // made of halves of two characters, valid units of other scripts.
    QByteArray astray =
        inUnits(mark + QStringLiteral("<?xml version='1.0' encoding='UTF-16'?>\n<a>Граница</a>"), 2, false);
    astray.insert(2 + 2 * 10, '\x41');
    const QString stray = file("stray.xml", astray);
    const auto damaged = [](const char* codec, const char* place) {
        return QStringLiteral("его текст в кодировке ") + QLatin1String(codec) +
               QStringLiteral(" поврежден, первое поврежденное место: ") + QString::fromUtf8(place);
    };
    struct Case {
        QString path;
        QString reason;
    } cases[] = {
        {dir + "/missing.xml", "файл не найден"},
        {folder, "на месте файла папка"},
        {big, "файл слишком велик (1,5 ГБ, а читается не больше 256 МБ)"},
        {over, "файл слишком велик (300 МБ, а читается не больше 256 МБ)"},
        {bomb, "его дерево из 1572864 элементов XML заняло бы в памяти 102 МБ, а дерево файла размером 6 МБ "
               "может занимать не больше 64 МБ"},
        {locked, "нет прав на чтение"},
        {pipe.path(), "это именованный канал, не обычный файл"},
        {cut, damaged("UTF-16LE", "строка 1, позиция 9")},
        {loneHigh, damaged("UTF-16BE", "строка 2, позиция 4")},
        {loneLow, damaged("UTF-16LE", "строка 1, позиция 25")},
        {pairCut, damaged("UTF-16LE", "строка 1, позиция 5")},
        {stray, damaged("UTF-16LE", "строка 1, позиция 11")},
        {pastLast, damaged("UTF-32LE", "строка 1, позиция 4")},
        {surrogate32, damaged("UTF-32BE", "строка 1, позиция 4")},
    };
    const testsupport::PermissionsBind bind; // the superuser too reads by the file's rights
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        const qint64 before = QFileInfo(c.path).isFile() ? QFileInfo(c.path).size() : -1;
        // Over an open file: the window keeps it.
        e = std::make_unique<frmEditor>();
        dlg::script::clear();
        dlg::script::files({good});
        key(Qt::Key_O, Qt::ControlModifier);
        dlg::script::files({c.path});
        key(Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(asked("message").size(), 1u) << c.reason.toStdString();
        EXPECT_EQ(asked("message")[0].text, "Файл " + c.path + " не открыт: " + c.reason + ".");
        EXPECT_EQ(e->windowTitle(), good);
        EXPECT_EQ(e->Text1->toPlainText(), "good\r\n");
        type("Z");
        key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(testsupport::readBytes(good), "Zgood\r\n");
        testsupport::writeBytes(good, "good\r\n");

        // Into an empty window: it stays without a file, so Save asks where.
        e = std::make_unique<frmEditor>();
        dlg::script::clear();
        dlg::script::files({c.path});
        key(Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(e->sfl, QString());
        key(Qt::Key_S, Qt::ControlModifier); // answered with no name
        EXPECT_EQ(asked("save").size(), 1u);
        EXPECT_EQ(QFileInfo(c.path).exists(), c.path != dir + "/missing.xml");
        if (QFileInfo(c.path).isFile()) EXPECT_EQ(QFileInfo(c.path).size(), before);
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(big);
    QFile::remove(over);
}

// A save cut short by a kill leaves its temporary file beside the document;
// the next save of that document removes it, and only it: the user's own
// "tp.xml.tmp" stays.
TEST_F(Editor, SaveRemovesTheTemporaryFileOfASaveCutShort) {
    const QString path = file("tp.xml", "<TP/>");
    testsupport::writeBytes(cp1251::newTemporaryPathOf(path), "<TP><cut");
    testsupport::writeBytes(path + ".tmp", "MY OWN NOTES");
    e->ОткрытьФайл(path);
    type("x");
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(testsupport::readBytes(path), "x<TP/>");
    EXPECT_EQ(testsupport::readBytes(path + ".tmp"), "MY OWN NOTES");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList({"tp.xml", "tp.xml.tmp"}));
}

// A document opened through a link is saved into the file the link leads to;
// what a save that replaced the link was writing when it was cut short goes too.
TEST_F(Editor, SaveThroughALinkRemovesWhatACutShortSaveOfTheLinkLeft) {
    const QString target = file("other.xml", "<TP/>"), link = dir + "/tp.xml";
    ASSERT_TRUE(QFile::link(target, link));
    const QString left = cp1251::newTemporaryPathOf(link);
    testsupport::writeBytes(left, "<TP><cut");
    e->ОткрытьФайл(link);
    type("x");
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(testsupport::readBytes(target), "x<TP/>");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFile::exists(left));
}

TEST_F(Editor, SaveRefusesWhatWindows1251CannotHold) {
    const QString path = file("prot.txt", cp1251::encode(QStringLiteral("Протокол\r\n")));
    e->ОткрытьФайл(path);
    e->Text1->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    e->Text1->insert(QStringLiteral("€ ✓"));
    EXPECT_FALSE(e->СохранитьФайл(path));
    ASSERT_EQ(asked("message").size(), 1u);
    EXPECT_TRUE(asked("message")[0].text.contains("Windows-1251"));
    EXPECT_EQ(testsupport::readBytes(path), cp1251::encode(QStringLiteral("Протокол\r\n")));
}

TEST_F(Editor, ChangeMark) {
    e->sLog = true;
    e->sd = dir;
    e->sfl = "a.txt";
    e->txt = "abc\r\ndef";
    e->Form_Load();
    EXPECT_EQ(e->windowTitle(), dir + "/a.txt");
    e->Text1->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_FALSE(e->marked()) << "empty lines added at the end";
    type("x");
    EXPECT_EQ(e->windowTitle(), dir + "/a.txt *");
    key(Qt::Key_Backspace);
    type("y");
    EXPECT_EQ(e->windowTitle(), dir + "/a.txt *") << "one mark, kept after undoing the edit by hand";
}

// The mark of a file opened and saved: the text compared with is the one read,
// then the one saved; empty lines added at the end are no change.
TEST_F(Editor, ChangeMarkOfAFileOpenedAndSaved) {
    QByteArray oneLine = "<?xml version=\"1.0\" encoding=\"utf-8\"?><TP Version=\"06\">";
    for (int i = 0; i < 600; ++i)
        oneLine += "<Point><X>" + QByteArray::number(i) + "</X><Y>ъ</Y></Point>";
    oneLine += "</TP>";
    for (const QByteArray& bytes : {QByteArray("<TP Version=\"06\"/>\r\n<!-- ж -->"), oneLine}) {
        const QString path = file("tp.xml", bytes);
        e = std::make_unique<frmEditor>();
        e->ОткрытьФайл(path);
        const QString title = e->windowTitle();
        EXPECT_EQ(title, "Технический план: " + path);
        key(Qt::Key_End, Qt::ControlModifier);
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        EXPECT_FALSE(e->marked()) << "empty lines added at the end";
        key(Qt::Key_Home, Qt::ControlModifier);
        key(Qt::Key_Delete);
        EXPECT_EQ(e->windowTitle(), title + " *") << "a character taken away";
        key(Qt::Key_Z, Qt::ControlModifier);
        key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(e->windowTitle(), title);
        EXPECT_EQ(testsupport::readBytes(path), bytes + "\r\n\r\n");
        key(Qt::Key_End, Qt::ControlModifier);
        key(Qt::Key_Backspace);
        EXPECT_FALSE(e->marked()) << "an empty line of the saved text taken away";
        key(Qt::Key_Backspace);
        key(Qt::Key_Backspace);
        type("<");
        EXPECT_TRUE(e->marked()) << "the saved text is the one compared with";
    }
}

// A document of `points` points on one line (display breaks come into it),
// and one of `lines` lines.
QByteArray oneLineDocument(int points) {
    QByteArray t = "<?xml version=\"1.0\" encoding=\"utf-8\"?><TP Version=\"06\">";
    for (int i = 0; i < points; ++i)
        t += "<Point><X>" + QByteArray::number(i) + "</X><Y>ъ</Y></Point>";
    return t + "</TP>";
}
QByteArray linesDocument(int lines) {
    QByteArray t;
    for (int i = 0; i < lines; ++i)
        t += "строка " + QByteArray::number(i) + "\r\n";
    return t;
}

// The change mark of texts longer than a few lines, with display breaks or
// not: the comparison reads the text where it lies in the text box, so every
// place of a change counts, and so do the line breaks at the end it leaves out.
TEST_F(Editor, ChangeMarkOfLongTexts) {
    const QByteArray oneLine = oneLineDocument(900);
    const QByteArray lines = linesDocument(300) + "конец";
    const QByteArray breaks = QByteArray("\r\n").repeated(40);
    struct Case {
        const char* what;
        QByteArray bytes;
        std::function<void()> edit;
        bool marked;
    };
    const auto at = [this](qsizetype pos) {
        e->Text1->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    };
    const auto end = [this] { key(Qt::Key_End, Qt::ControlModifier); };
    const std::vector<Case> cases = {
        {"on one line: a character in the middle", oneLine,
         [&] {
             at(oneLine.size() / 2);
             type("x");
         },
         true},
        {"on one line: a line break at the end", oneLine,
         [&] {
             end();
             key(Qt::Key_Return);
         },
         false},
        {"on one line: the first character", oneLine,
         [&] {
             at(0);
             key(Qt::Key_Delete);
         },
         true},
        {"in lines: a line break added at the end", lines,
         [&] {
             end();
             key(Qt::Key_Return);
         },
         false},
        {"in lines: many line breaks added at the end", lines,
         [&] {
             end();
             for (int i = 0; i < 40; ++i)
                 key(Qt::Key_Return);
         },
         false},
        {"in lines: many line breaks and a character", lines,
         [&] {
             end();
             for (int i = 0; i < 40; ++i)
                 key(Qt::Key_Return);
             type("x");
         },
         true},
        {"ending in many breaks: one taken away", lines + breaks,
         [&] {
             end();
             key(Qt::Key_Backspace);
         },
         false},
        {"ending in many breaks: a character before them", lines + breaks,
         [&] {
             at(lines.size());
             type("x");
         },
         true},
        {"ending in many breaks: a line of the middle taken away", lines + breaks,
         [&] {
             at(100);
             key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
         },
         true},
    };
    for (const Case& c : cases) {
        e = std::make_unique<frmEditor>();
        e->ОткрытьФайл(file("long.xml", c.bytes));
        e->show();
        ASSERT_FALSE(e->marked()) << c.what;
        c.edit();
        EXPECT_EQ(e->marked(), c.marked) << c.what;
    }
}

// Replacements that keep the length of the text: the comparison finds a
// change at any place, the display breaks and the breaks at the end left out.
TEST(EditorBoxMark, ReplacementsOfTheSameLength) {
    const QByteArray oneLine = oneLineDocument(900);
    const QByteArray lines = linesDocument(300);
    const QByteArray withBreaks = lines + QByteArray("\r\n").repeated(40);
    struct Case {
        const char* what;
        QByteArray bytes;
        qsizetype at; // byte of the text laid in, -1 for the end of the text box
        QByteArray with;
        bool differs;
    } cases[] = {
        {"on one line, in the middle", oneLine, oneLine.size() / 2, "#", true},
        {"on one line, the same byte", oneLine, oneLine.size() / 2, "=", false},
        {"on one line, the first byte", oneLine, 0, "(", true},
        {"on one line, the last byte", oneLine, -1, "]", true},
        {"in lines, the last byte before the breaks", lines, lines.size() - 3, "X", true},
        {"in lines, a break at the end for another", lines, lines.size() - 2, "\n", false},
        {"ending in many breaks, the last byte of text", withBreaks, lines.size() - 3, "X", true},
        {"ending in many breaks, one of them", withBreaks, withBreaks.size() - 2, "\n", false},
    };
    for (const Case& c : cases) {
        EditorBox box;
        QByteArray bytes = c.bytes;
        if (c.with == "=") bytes[bytes.size() / 2] = '=';
        box.setDocument(bytes);
        // The place in the text box: display breaks before it shift it.
        const std::vector<qsizetype> places =
            editortext::displayBreakPlaces(bytes, editortext::kDisplayLineLimit);
        const long pos =
            c.at < 0 ? box.SendScintilla(QsciScintilla::SCI_GETLENGTH) - 1
                     : long(c.at + (std::upper_bound(places.begin(), places.end(), c.at) - places.begin()));
        // Each replacement is a deletion and an insertion, the mark asked only after both.
        box.SendScintilla(QsciScintilla::SCI_DELETERANGE, static_cast<unsigned long>(pos), 1L);
        box.SendScintilla(QsciScintilla::SCI_INSERTTEXT, static_cast<unsigned long>(pos), c.with.constData());
        EXPECT_EQ(box.differsFromLoaded(), c.differs) << c.what;
    }
}

// The first edit of a large text leaves the text box's buffer as the edit
// left it: the mark's comparison moves no part of the text.
TEST_F(Editor, TheFirstEditMovesNoTextOfTheBuffer) {
    QByteArray oneLine = oneLineDocument(4000);
    for (const QByteArray& bytes : {oneLine, oneLine.replace("</Point>", "</Point>\r\n")}) {
        e = std::make_unique<frmEditor>();
        e->ОткрытьФайл(file("big.xml", bytes));
        e->show();
        const long middle = e->Text1->SendScintilla(QsciScintilla::SCI_GETLENGTH) / 2;
        e->Text1->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(middle));
        type("x");
        ASSERT_TRUE(e->marked());
        EXPECT_EQ(e->Text1->SendScintilla(QsciScintilla::SCI_GETGAPPOSITION), middle + 1);
        EXPECT_EQ(e->Text1->documentBytes().size(), bytes.size() + 1);
    }
}

TEST_F(Editor, SaveQuestionBeforeTheTextGoes) {
    const QString a = file("a.txt", "first\r\n");
    const QString b = file("b.txt", "second\r\n");
    e->ОткрытьФайл(a);
    e->show();
    type("Z");
    ASSERT_TRUE(e->marked());

    dlg::script::answer(dlg::Answer::Cancel);
    e->ОткрытьФайл(b);
    EXPECT_EQ(e->sfl, "a.txt") << "Cancel keeps the edited text";
    EXPECT_TRUE(e->Text1->toPlainText().startsWith("Z"));
    ASSERT_EQ(asked("message").size(), 1u);
    EXPECT_EQ(asked("message")[0].text, "Электронный документ не был сохранен. Сохранить?");
    EXPECT_EQ(asked("message")[0].icon, dlg::Icon::Exclamation);
    EXPECT_EQ(status(), "Готово.");

    dlg::script::answer(dlg::Answer::Cancel);
    e->close();
    EXPECT_TRUE(e->isVisible());
    dlg::script::answer(dlg::Answer::Cancel);
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(e->Text1->toPlainText().startsWith("Z"));

    dlg::script::answer(dlg::Answer::Yes);
    e->Toolbar1_ButtonClick("Open");
    EXPECT_EQ(testsupport::readBytes(a), "Zfirst\r\n") << "Yes saves first";
    EXPECT_FALSE(e->marked());
    ASSERT_EQ(asked("open").size(), 1u); // then the open dialog (answered with nothing)

    type("W");
    dlg::script::answer(dlg::Answer::No);
    e->close();
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(testsupport::readBytes(a), "Zfirst\r\n") << "No drops the edit";
    EXPECT_EQ(asked("message").size(), 5u) << "one question per command";
}

// A file another program changed after the editor read or saved it, or put
// in its place, is not saved over without a question: "Нет" writes nothing
// and keeps the mark, "Да" writes, in place of a link rather than into the
// file it leads to. The same for a text the caller laid in from its file.
TEST_F(Editor, AFileChangedByAnotherProgramIsReplacedOnlyOnYes) {
    const QString question = " изменен другой программой после открытия. Заменить его?";
    const QString path = dir + "/tp.xml", other = dir + "/other.xml", moved = dir + "/moved.xml";
    const QByteArray read = "<TP Version=\"06\"/>\r\n";
    const QByteArray theirs = "<Other/>\r\n";
    // Other bytes of the file's size, written by `put`, then given its
    // modification time back.
    auto sameSizeAndTime = [&](const std::function<void(const QByteArray&)>& put) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        testsupport::pastFileClockTick(testsupport::home()); // past the stamp's clock tick
        put("<TP Version=\"07\"/>\r\n");
        const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    };
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a colleague's version",
         [&] { testsupport::writeBytes(path, "<TP Version=\"06\"><!-- коллега --></TP>\r\n"); }},
        {"a link to another file in its place",
         [&] {
             QFile::remove(path);
             ASSERT_TRUE(QFile::link(other, path));
         }},
        {"a file of the same size and time moved into place",
         [&] {
             sameSizeAndTime([&](const QByteArray& b) {
                 testsupport::writeBytes(moved, b);
                 ASSERT_EQ(
                     ::rename(QFile::encodeName(moved).constData(), QFile::encodeName(path).constData()), 0);
             });
         }},
        {"edited in place, its time set back",
         [&] {
             sameSizeAndTime([&](const QByteArray& b) {
                 QFile f(path);
                 ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                 ASSERT_EQ(f.write(b), b.size());
             });
         }},
    };
    for (const Change& change : changes) {
        for (const bool laidIn : {false, true}) {
            SCOPED_TRACE(std::string(change.what) + (laidIn ? ", laid in by the caller" : ", opened"));
            QFile::remove(path);
            testsupport::writeBytes(path, read);
            testsupport::writeBytes(other, theirs);
            e = std::make_unique<frmEditor>();
            if (laidIn) {
                e->txt = QString::fromUtf8(read);
                e->sd = dir;
                e->sfl = "tp.xml";
                e->sEncode = true;
                e->Form_Load();
            } else {
                ASSERT_TRUE(e->ОткрытьФайл(path));
            }
            dlg::script::clear();
            type("<!-- my edit -->");
            ASSERT_TRUE(e->marked());
            change.make();
            const QByteArray newer = testsupport::readBytes(path);
            const bool link = QFileInfo(path).isSymLink();

            dlg::script::answer(dlg::Answer::No);
            key(Qt::Key_S, Qt::ControlModifier);
            ASSERT_EQ(asked("message").size(), 1u);
            EXPECT_EQ(asked("message")[0].text, "Файл " + path + question);
            EXPECT_EQ(asked("message")[0].defaultButton, 2);
            EXPECT_EQ(testsupport::readBytes(path), newer);
            EXPECT_EQ(QFileInfo(path).isSymLink(), link);
            EXPECT_TRUE(e->marked());
            EXPECT_EQ(status(), "Файл не сохранен.");

            dlg::script::answer(dlg::Answer::Yes);
            key(Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(asked("message").size(), 2u);
            EXPECT_TRUE(testsupport::readBytes(path).startsWith("<!-- my edit -->"));
            EXPECT_FALSE(QFileInfo(path).isSymLink()) << "the link itself replaced";
            EXPECT_EQ(testsupport::readBytes(other), theirs) << "the file a link led to is never written";
            EXPECT_FALSE(e->marked());
            EXPECT_EQ(status(), "Файл сохранен.");

            // Saved: the file is the editor's own again, until someone else writes it.
            type("a");
            key(Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(asked("message").size(), 2u);
            type("b");
            const QByteArray again = "<TP Version=\"06\"><!-- снова коллега --></TP>\r\n";
            testsupport::writeBytes(path, again);
            dlg::script::answer(dlg::Answer::No);
            key(Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(asked("message").size(), 3u);
            EXPECT_EQ(testsupport::readBytes(path), again);
            EXPECT_EQ(dlg::script::pending(), 0u);
        }
    }
}

// The stamp a save compares with is that of the bytes the window shows: a
// file another program puts in their place the moment after they are read
// (renamed over them, or written into the same file) is asked about on a
// save and kept on "Нет".
TEST_F(Editor, TheStampIsOfTheBytesReadNotOfAFileThatTookTheirPlace) {
    const QString path = dir + "/tp.xml", moved = dir + "/moved.xml";
    const QByteArray read = "<TP Version=\"06\"/>\r\n";
    const QByteArray theirs = "<TP Version=\"06\"><!-- коллега --></TP>\r\n";
    const std::pair<const char*, std::function<void()>> replacements[] = {
        {"renamed over it",
         [&] {
             testsupport::writeBytes(moved, theirs);
             ASSERT_EQ(::rename(QFile::encodeName(moved).constData(), QFile::encodeName(path).constData()),
                       0);
         }},
        {"written into it",
         [&] {
             testsupport::pastFileClockTick(testsupport::home()); // past the stamp's clock tick
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             ASSERT_EQ(f.write(theirs), theirs.size());
         }},
    };
    for (const auto& [what, replace] : replacements) {
        SCOPED_TRACE(what);
        testsupport::writeBytes(path, read);
        e = std::make_unique<frmEditor>();
        int calls = 0;
        frmEditor::seams::afterRead = [&](const QString&) {
            if (calls++ == 0) replace();
        };
        const bool opened = e->ОткрытьФайл(path);
        frmEditor::seams::afterRead = nullptr;
        ASSERT_TRUE(opened);
        ASSERT_EQ(calls, 1);
        EXPECT_EQ(e->Text1->documentBytes(), read);
        dlg::script::clear();
        type("<!-- my edit -->");
        dlg::script::answer(dlg::Answer::No);
        key(Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(asked("message").size(), 1u);
        EXPECT_EQ(asked("message")[0].text,
                  "Файл " + path + " изменен другой программой после открытия. Заменить его?");
        EXPECT_EQ(testsupport::readBytes(path), theirs);
        EXPECT_TRUE(e->marked());
    }
}

// A text saved under another name, by "Сохранить как..." or as a new text,
// replaces a file that bears that name only on "Да"; "Нет" writes nothing
// and the window keeps its own file and its mark. A link there is replaced,
// not written through.
TEST_F(Editor, SavingUnderTheNameOfAnotherFileAsksFirst) {
    const QString mine = dir + "/mine.xml", other = dir + "/other.xml", link = dir + "/link.xml";
    const QString target = dir + "/target.xml";
    const QByteArray theirs = "<Other/>\r\n";
    struct Case {
        const char* what;
        bool newText;   // a text of no file, saved by Ctrl+S
        QString chosen; // the name the save dialog gives
    };
    const Case cases[] = {
        {"Save as over another file", false, other},
        {"Save as over a link to another file", false, link},
        {"a new text saved over another file", true, other},
    };
    for (const Case& c : cases) {
        for (const dlg::Answer a : {dlg::Answer::No, dlg::Answer::Yes}) {
            const bool yes = a == dlg::Answer::Yes;
            SCOPED_TRACE(std::string(c.what) + (yes ? ", Да" : ", Нет"));
            for (const QString& f : {mine, other, link, target})
                QFile::remove(f);
            testsupport::writeBytes(mine, "<Mine/>\r\n");
            testsupport::writeBytes(other, theirs);
            testsupport::writeBytes(target, theirs);
            ASSERT_TRUE(QFile::link(target, link));
            e = std::make_unique<frmEditor>();
            if (c.newText) {
                e->Form_Load();
                EXPECT_EQ(e->windowTitle(), "Редактор XML") << "a window of no file";
            } else {
                ASSERT_TRUE(e->ОткрытьФайл(mine));
            }
            type("<!-- my edit -->");
            ASSERT_TRUE(e->marked());
            dlg::script::clear();
            dlg::script::input(c.chosen);
            dlg::script::answer(a);
            if (c.newText)
                key(Qt::Key_S, Qt::ControlModifier);
            else
                e->Toolbar1_ButtonClick("mSaveAs");
            ASSERT_EQ(asked("message").size(), 1u);
            EXPECT_EQ(asked("message")[0].text, "Файл " + c.chosen + " уже существует. Заменить его?");
            EXPECT_EQ(asked("message")[0].defaultButton, 2);
            EXPECT_EQ(testsupport::readBytes(c.chosen).startsWith("<!-- my edit -->"), yes);
            EXPECT_EQ(QFileInfo(c.chosen).isSymLink(), c.chosen == link && !yes);
            EXPECT_EQ(testsupport::readBytes(target), theirs) << "the file a link led to is never written";
            EXPECT_EQ(testsupport::readBytes(mine), "<Mine/>\r\n");
            EXPECT_EQ(e->marked(), !yes);
            EXPECT_EQ(e->shownPath(), yes ? c.chosen : c.newText ? QString() : mine);
            EXPECT_EQ(status(), yes ? "Файл сохранен." : "Файл не сохранен.");
            EXPECT_EQ(dlg::script::pending(), 0u);
        }
    }
}

// The editor's save holds the lock every save of the file takes from its
// check to the rename: while another program's save holds it all the time the
// save waits, the save is refused with a message and writes nothing; a new
// name another program's save takes while this one writes is asked about.
TEST_F(Editor, ASaveAtOnceWithAnotherProgramsWritesNothingUnasked) {
    using cp1251::seams::Step;
    const QString mine = file("mine.xml", "<Mine/>\r\n"), fresh = dir + "/new.xml";
    struct Case {
        const char* what;
        QString path;
        QString told;
        QByteArray left; // at a new path afterwards (its file: as the first save left it)
    };
    const Case cases[] = {
        {"its file saved by another program all the time", mine,
         "Файл " + mine + " сохраняет другая программа. Сохранение отменено, повторите его позже.",
         "<Mine/>\r\n"},
        {"a new name taken meanwhile, kept", fresh, "Файл " + fresh + " уже существует. Заменить его?",
         "<Theirs/>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(fresh);
        e = std::make_unique<frmEditor>();
        ASSERT_TRUE(e->ОткрытьФайл(mine));
        // Saved once: the status says so until the next save says otherwise.
        type("<!-- my edit -->");
        ASSERT_TRUE(e->СохранитьФайл(mine));
        ASSERT_EQ(status(), "Файл сохранен.");
        const QByteArray savedOnce = testsupport::readBytes(mine);
        type("<!-- my edit -->");
        const int held =
            c.path == mine ? ::open(QFile::encodeName(mine).constData(), O_RDONLY | O_CLOEXEC) : -1;
        if (held >= 0) ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        cp1251::seams::writer().lockWait = std::chrono::milliseconds(300);
        cp1251::seams::writer().at = [&](Step step) {
            if (step == Step::Rename && !QFileInfo::exists(fresh))
                testsupport::writeBytes(fresh, "<Theirs/>\r\n");
            return 0;
        };
        dlg::script::clear();
        dlg::script::input(c.path);
        QString under; // the status while the message is up
        dlg::Reply r;
        r.meanwhile = [&](const dlg::Asked&) {
            under = status();
            return dlg::Answer::None;
        };
        dlg::script::push(std::move(r));
        e->Toolbar1_ButtonClick("mSaveAs");
        cp1251::seams::writer() = {};
        if (held >= 0) ::close(held);
        ASSERT_EQ(asked("message").size(), 1u);
        EXPECT_EQ(asked("message")[0].text, c.told);
        if (held >= 0) EXPECT_EQ(under, "Файл не сохранен.");
        EXPECT_EQ(testsupport::readBytes(c.path), c.path == mine ? savedOnce : c.left);
        EXPECT_TRUE(e->marked());
        EXPECT_EQ(status(), "Файл не сохранен.");
    }
}

// "Сохранить?" before the text goes: the status tells how the save ended, and
// a save that ended is not reported as an error, nor an error as done.
TEST_F(Editor, EachEndOfTheSaveQuestionHasItsOwnStatus) {
    const QString path = dir + "/tp.xml";
    struct Case {
        const char* what;
        std::function<void()> before; // after the edit
        std::vector<dlg::Answer> answers;
        bool saved;
        QString status;
    };
    const Case cases[] = {
        {"saved", [] {}, {dlg::Answer::Yes}, true, "Файл сохранен."},
        {"a colleague's version replaced",
         [&] { testsupport::writeBytes(path, "<TP Version=\"07\"/>\r\n"); },
         {dlg::Answer::Yes, dlg::Answer::Yes},
         true,
         "Файл сохранен."},
        {"a colleague's version kept",
         [&] { testsupport::writeBytes(path, "<TP Version=\"07\"/>\r\n"); },
         {dlg::Answer::Yes, dlg::Answer::No},
         false,
         "Файл не сохранен."},
        {"the folder made read-only",
         [&] { QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner); },
         {dlg::Answer::Yes, dlg::Answer::Ok},
         false,
         "Возникла ошибка при сохранении файла."},
        {"not saved", [] {}, {dlg::Answer::Cancel}, false, "Готово."},
    };
    testsupport::PermissionsBind bind;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        testsupport::writeBytes(path, "<TP Version=\"06\"/>\r\n");
        e = std::make_unique<frmEditor>();
        ASSERT_TRUE(e->ОткрытьФайл(path));
        e->show();
        type("<!-- my edit -->");
        c.before();
        dlg::script::clear();
        for (const dlg::Answer a : c.answers)
            dlg::script::answer(a);
        e->close();
        EXPECT_EQ(e->isVisible(), !c.saved) << "closed once saved";
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(asked("message").size(), c.answers.size());
        EXPECT_EQ(testsupport::readBytes(path).startsWith("<!-- my edit -->"), c.saved);
        EXPECT_EQ(dlg::script::pending(), 0u);
    }
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Editor, SearchAndItsKeys) {
    e->sLog = true;
    e->txt = "Первая строка\r\nвторая СТРОКА\r\nконец";
    e->Form_Load();
    e->show();
    // F3 with nothing remembered asks, like Ctrl+F; capitals find small letters.
    dlg::script::input(QStringLiteral("СТРОКА"));
    key(Qt::Key_F3);
    ASSERT_EQ(asked("input").size(), 1u);
    EXPECT_EQ(asked("input")[0].text, "Введите слово или фразу:");
    EXPECT_EQ(asked("input")[0].title, "Поиск");
    EXPECT_EQ(e->Text1->selectedText(), "строка");
    key(Qt::Key_F3, Qt::ShiftModifier); // searches on
    EXPECT_EQ(e->Text1->selectedText(), "СТРОКА");
    EXPECT_EQ(status(), "Строка 2");
    key(Qt::Key_F3, Qt::ControlModifier); // nothing
    EXPECT_EQ(e->Text1->selectedText(), "СТРОКА");
    key(Qt::Key_F3); // wraps to the top
    EXPECT_EQ(e->Text1->selectionStartChar(), 7);
    EXPECT_EQ(asked("input").size(), 1u);

    // The selection is proposed; a word found once is found again under the caret.
    e->Text1->selectChars(e->Text1->text().indexOf("конец"), 5);
    dlg::script::input(QStringLiteral("конец"));
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(asked("input").back().text, "Введите слово или фразу:");
    EXPECT_EQ(e->Text1->selectedText(), "конец");
    EXPECT_TRUE(asked("message").empty());

    // Not found: the message, and the text is forgotten.
    dlg::script::input(QStringLiteral("нет такого"));
    e->Toolbar1_ButtonClick("keyFind");
    ASSERT_EQ(asked("message").size(), 1u);
    EXPECT_EQ(asked("message")[0].text, "Значение не найдено.");
    EXPECT_EQ(asked("message")[0].icon, dlg::Icon::Information);
    dlg::script::input(std::nullopt); // F3 asks again; Cancel keeps the selection
    key(Qt::Key_F3);
    EXPECT_EQ(asked("input").size(), 4u);
    EXPECT_EQ(e->Text1->selectedText(), "конец");

    // A letter whose lower case is two characters ("İ") stands before the
    // word: the word found is the one selected, not a place one character early.
    e = std::make_unique<frmEditor>();
    e->sLog = true;
    e->txt = QStringLiteral("<n>İstanbul İzmir</n>\r\n<m>Граница</m>");
    e->Form_Load();
    e->show();
    dlg::script::input(QStringLiteral("граница"));
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(e->Text1->selectedPlainText(), "Граница");
}

TEST_F(Editor, LineIndicatorFontAndKeys) {
    e->sLog = true;
    e->txt = "1\r\n2\n3\r\n4\r\n5\r\n";
    e->Form_Load();
    e->show();
    e->Text1->setCursorPosition(2, 0);
    EXPECT_EQ(status(), "Строка 3");
    e->Text1->setSelection(1, 0, 4, 1);
    EXPECT_EQ(status(), "Строка 5");
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(e->Text1->selectedText(), e->txt);

    for (int i = 0; i < 30; ++i)
        e->Toolbar1_ButtonClick("keyUp");
    EXPECT_EQ(e->fontSize(), 40);
    for (int i = 0; i < 30; ++i)
        e->Toolbar1_ButtonClick("keyDown");
    EXPECT_EQ(e->fontSize(), 4);

    dlg::script::files({file("x.txt", cp1251::encode(QStringLiteral("новый")))});
    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(e->Text1->toPlainText(), QString("новый"));
    EXPECT_EQ(e->sfl, "x.txt");

    type("q");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e->Text1->toPlainText(), QString("новый"));
    e->Toolbar1_ButtonClick("Macro");
    EXPECT_EQ(status(), "Проверка электронного документа по XML-схеме: команда в этой программе недоступна.");
}

TEST(EditorText, CountAndTrailingBreaks) {
    EXPECT_EQ(frmEditor::StrUtils_GetCountSubStrings("a\r\nb\r\nc", "\r\n", 1), 2);
    EXPECT_EQ(frmEditor::StrUtils_GetCountSubStrings("a\r\nb\r\nc", "\r\n", 3), 1);
    EXPECT_EQ(frmEditor::StrUtils_GetCountSubStrings("aaaa", "aa", 1), 2);
    EXPECT_TRUE(editortext::sameText(u"abc\r\n\r\n", u"abc"));
    EXPECT_FALSE(editortext::sameText(u"abc\r\nx", u"abc"));
}

// The change mark compares the UTF-8 bytes of the text box without decoding
// them: it must say what the comparison of the decoded texts says, a byte
// order mark being a character of the text.
TEST(EditorText, BytesCompareAsTheirTexts) {
    const QString texts[] = {"",
                             "\n",
                             "\r\n",
                             "\n\n",
                             "a\n",
                             "a\n\n",
                             "ab\n\n",
                             "abc\r\n\r\n",
                             "abc",
                             "abc\n\r\n",
                             "abc\r",
                             "ж\n\n",
                             "жё\n\n",
                             "жёз\n\n",
                             "ж\r\n\r\n",
                             QStringLiteral("\U0001F600\n\n"),
                             QStringLiteral("a\U0001F600\n\n"),
                             "\r\n\r\n\r\n",
                             "x\r\n\n\r\n",
                             "abc\r\nx",
                             QStringLiteral("\uFEFF<\n"),
                             QStringLiteral("\uFEFF<\n\n")};
    for (const QString& a : texts)
        for (const QString& b : texts)
            EXPECT_EQ(editortext::sameText(QByteArrayView(a.toUtf8()), QByteArrayView(b.toUtf8())),
                      editortext::sameText(QStringView(a), QStringView(b)))
                << a.toStdString() << " / " << b.toStdString();
}

// The text box is filled as UTF-8 when decode() would decode the bytes as UTF-8.
TEST(EditorText, Utf8AsDecodeTellsIt) {
    const QByteArray cases[] = {
        "utf-8 plain",
        "UTF-8 \xD0\xB6",
        "utf-8 overlong \xC0\xAF",
        "utf-8 surrogate \xED\xA0\x80",
        "utf-8 cut \xD0",
        "utf-8 past the last character \xF4\x90\x80\x80",
        "utf-8 noncharacter \xEF\xBF\xBF",
        "\xEF\xBB\xBFutf-8 with its mark",
        QByteArray("utf-8 \0 nul", 12),
        "no label \xD0\xB6",
        "utf-8 in Windows-1251 \xF1\xF2",
    };
    for (const QByteArray& c : cases)
        EXPECT_EQ(editortext::isUtf8(c), editortext::decode(c).utf8) << c.toStdString();
}

} // namespace
