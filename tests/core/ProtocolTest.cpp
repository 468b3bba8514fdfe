/*
 * Tests the protocol files that ЗаписатьПротокол writes under home(). Each kind writes to its own
 * file and folder, in CP1251 with CRLF line ends, starting with a header. Entries are numbered and
 * counted in the global error and warning counters. A write failure shows one message per start.
 * showProtocol opens the file in a modal frmEditor and ОткрытьРедактор opens modeless ones. The
 * fixture deletes the folders and the root file before each test and clears the dialog script
 * before and after, so every test starts with nothing on disk and no scripted answers.
 */
#include "core/Protocol.h"
#include "core/Globals.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "schema/EditorBox.h"
#include "schema/frmEditor.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <cstdio>
#include <gtest/gtest.h>

using namespace testsupport;

// Readable failures: texts print as text, not as UTF-16 units.

namespace {

// Protocol files end every line with CR LF, whatever the platform.
const QString CRLF = QStringLiteral("\r\n");

// The second header line. It is built from ВерсияПрограммы() so the expected texts do not change
// with the version.
QString programLine() {
    return QStringLiteral("(сформировано программой \"Тирлант: Техплан строительства\", версия ") +
           ВерсияПрограммы() + QStringLiteral(")");
}

// The lines, each ended by CR LF, as the protocol files hold them.
QString crlfLines(const QStringList& lines) {
    // Every line, the last included, gets CRLF; an empty string in the list becomes a blank line.
    QString s;
    for (const QString& l : lines)
        s += l + CRLF;
    return s;
}

// Expected bytes go through the same encoder as the files, so comparisons are byte-exact.
QByteArray cp(const QString& s) {
    return cp1251::encode(s);
}

class Protocol : public ::testing::Test {
  protected:
    // Also called by hand inside loops to reset the disk between rows.
    void SetUp() override {
        dlg::script::clear();
        // Removes both a folder and a plain file of the same name, such as the one the
        // write-failure test puts in place of "Экспорт".
        for (const char* dir : {"Архив", "xmlZVT", "Экспорт"}) {
            const QString p = home() + u'/' + QString::fromUtf8(dir);
            QDir(p).removeRecursively();
            QFile::remove(p); // a test may have put a plain file in a folder's place
        }
        // The saving protocol lives in home() itself, not in a folder.
        QFile::remove(home() + QStringLiteral("/Протокол ошибок.txt"));
    }
    void TearDown() override { dlg::script::clear(); }

    // Starts a protocol. A zip of -1 leaves the number out of the file name, as the header table's
    // kind 4 rows show.
    static bool start(int kind, const QString& name = QString(), int zip = -1) {
        ProtocolArgs a;
        a.start = true;
        a.name = name;
        a.zipNumber = zip;
        a.kind = kind;
        return ЗаписатьПротокол(a);
    }
    // Appends one entry. In the saving rows, severity 0 is an error and 1 or -1 a warning; the
    // form chooses the sentence that wraps the text.
    static bool entry(int kind, const QString& text, int severity, int form = ProtocolFreeText) {
        ProtocolArgs a;
        a.text = text;
        a.severity = severity;
        a.form = form;
        a.kind = kind;
        return ЗаписатьПротокол(a);
    }
    static std::vector<QString> messages() {
        std::vector<QString> out;
        for (const auto& a : dlg::script::asked())
            if (a.kind == u"message") out.push_back(a.text);
        return out;
    }
};

// Each row gives a kind's file, header title and whether a blank line follows the header. Kinds 2
// and 5 share xmlZVT's file and have no blank line. A zip number of 7 is appended to the kind 4
// name.
TEST_F(Protocol, HeaderOfEveryKindAndFileName) {
    struct Case {
        int kind;
        int zip;
        const char* file;
        const char* title;
        bool emptyLine;
    };
    const Case cases[] = {
        {1, -1, "Архив/Протокол электронной подписи.txt", "Протокол электронной подписи ", true},
        {2, -1, "xmlZVT/Протокол ошибок.txt",
         "Ошибки и предупреждения при XML-выгрузке технического плана строительства:", false},
        {3, -1, "Протокол ошибок.txt", "Ошибки и предупреждения при сохранении сведений \"Документ\"", true},
        {4, -1, "Архив/Протокол формирования ZIP.txt", "Протокол формирования ZIP-архива \"Документ\"", true},
        {4, 7, "Архив/Протокол формирования ZIP7.txt", "Протокол формирования ZIP-архива \"Документ\"", true},
        {5, -1, "xmlZVT/Протокол ошибок.txt",
         "Ошибки и предупреждения при печати технического плана строительства:", false},
        {6, -1, "Экспорт/Протокол PDF.txt", "Протокол преобразования печатных документов в формат pdf", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Deletes the folders again, so each start must create its own folder.
        SetUp(); // every kind starts with its folder missing
        const QString file = QString::fromUtf8(c.file);
        EXPECT_EQ(protocolFile(c.kind, c.zip), file);
        EXPECT_EQ(protocolPath(c.kind, c.zip), home() + u'/' + file);
        // Set to 5 so the test can show that a start resets both counters to 0.
        ЧислоОшибокПротокола = 5;
        ЧислоПредупрежденийПротокола = 5;
        ASSERT_TRUE(start(c.kind, QStringLiteral("Документ"), c.zip));
        QStringList header{QString::fromUtf8(c.title), programLine()};
        if (c.emptyLine) header << QString();
        EXPECT_EQ(readBytes(home() + u'/' + file), cp(crlfLines(header)));
        EXPECT_EQ(ЧислоОшибокПротокола, 0);
        EXPECT_EQ(ЧислоПредупрежденийПротокола, 0);
    }
    EXPECT_TRUE(messages().empty());
    // Kinds outside the table, 0 and 7, have no file name.
    EXPECT_TRUE(protocolFile(7).isEmpty());
    EXPECT_TRUE(protocolFile(0).isEmpty());
}

// Errors and warnings are numbered in separate sequences, and each entry gets a closing period.
// ProtocolRequiredField and ProtocolTable wrap the text in fixed sentences. A "\n" inside the text
// splits it over CRLF lines, and the period goes after the last part.
TEST_F(Protocol, SavingProtocolNumbersErrorsAndWarningsApart) {
    ASSERT_TRUE(start(ProtocolSaving, QStringLiteral("Документ")));
    // The second start truncates the file, so only one header appears.
    ASSERT_TRUE(start(ProtocolSaving, QStringLiteral("Документ"))); // a new start replaces the file
    EXPECT_TRUE(entry(ProtocolSaving, QStringLiteral("Первая"), 0));
    EXPECT_TRUE(entry(ProtocolSaving, QStringLiteral("Вторая"), 0));
    EXPECT_TRUE(entry(ProtocolSaving, QStringLiteral("Третья"), -1));
    EXPECT_TRUE(entry(ProtocolSaving, QStringLiteral("Адрес"), 0, ProtocolRequiredField));
    EXPECT_TRUE(entry(ProtocolSaving, QStringLiteral("Помещения"), 1, ProtocolTable));
    EXPECT_TRUE(entry(ProtocolSaving, QStringLiteral("Две\nстроки"), 1));
    const QString expected = crlfLines({
        QStringLiteral("Ошибки и предупреждения при сохранении сведений \"Документ\""),
        programLine(),
        QString(),
        QStringLiteral("Ошибка: 1. Первая."),
        QStringLiteral("Ошибка: 2. Вторая."),
        QStringLiteral("Предупреждение: 1. Третья."),
        QStringLiteral("Ошибка: 3. Не заполнено обязательное поле Адрес."),
        QStringLiteral("Предупреждение: 2. Некорректно заполнена таблица Помещения."),
        QStringLiteral("Предупреждение: 3. Две"),
        QStringLiteral("строки."),
    });
    EXPECT_EQ(readBytes(protocolPath(ProtocolSaving)), cp(expected));
    // Three errors (0, 0, required field) and three warnings (-1, table, two lines).
    EXPECT_EQ(ЧислоОшибокПротокола, 3);
    EXPECT_EQ(ЧислоПредупрежденийПротокола, 3);
}

// The upload header has no blank line, so the first entry sits at index 2.
TEST_F(Protocol, UploadProtocolHasItsFirstEntryOnTheThirdLine) {
    ASSERT_TRUE(start(ProtocolXmlUpload));
    ASSERT_TRUE(entry(ProtocolXmlUpload, QStringLiteral("Нет описания"), 0));
    const auto lines = cp1251::readLines(protocolPath(ProtocolXmlUpload)).lines;
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2], QStringLiteral("Ошибка: 1. Нет описания."));
}

// This overload gets the kind through a reference. With 0 it picks the kind from the flags, as the
// rows show: signature only together with xml and saving gives 1, printing gives 5, xml without
// printing gives 2, saving alone gives 3, and no flag gives 4. The picked kind is written back
// into the reference.
TEST_F(Protocol, KindIsChosenFromTheFlagsAndStoredBack) {
    struct Case {
        bool xml, printing, saving, signature;
        int kind;
    };
    const Case cases[] = {
        {false, false, true, false, 3}, {true, false, false, false, 2},  {true, true, false, false, 5},
        {false, true, true, false, 5},  {false, false, false, false, 4}, {true, false, true, true, 1},
        {true, false, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        int kind = 0;
        ASSERT_TRUE(ЗаписатьПротокол(true, QString(), 2, 0, false, c.xml, QStringLiteral("x"), c.printing,
                                     c.saving, c.signature, -1, kind));
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(protocolKindFromFlags(c.xml, c.printing, c.saving, c.signature), c.kind);
        EXPECT_TRUE(QFile::exists(protocolPath(c.kind)));
        // A chosen kind is kept: the next entry goes to the same file whatever the flags say.
        ASSERT_TRUE(ЗаписатьПротокол(false, QStringLiteral("т"), 2, 0, false, !c.xml, QString(), !c.printing,
                                     !c.saving, !c.signature, -1, kind));
        EXPECT_EQ(kind, c.kind);
        // Signature entries have no severity word and no closing period.
        const QString line =
            c.kind == ProtocolSignature ? QStringLiteral("1. т") : QStringLiteral("Ошибка: 1. т.");
        EXPECT_TRUE(cp1251::readText(protocolPath(c.kind))->endsWith(CRLF + line + CRLF));
    }
}

// PDF entries are numbered with no severity word and no period, and blank lines are removed in one
// pass. "\r\n\r\n" leaves a single break. "a\n\n\nb" keeps one blank line, because the pass joins
// only one pair of breaks.
TEST_F(Protocol, FreeTextOfPdfProtocolIsNumberedAndLosesEmptyLines) {
    ASSERT_TRUE(start(ProtocolPdf));
    ASSERT_TRUE(entry(ProtocolPdf, QStringLiteral("Файл 1"), 0));
    ASSERT_TRUE(entry(ProtocolPdf, QStringLiteral("Файл 2"), 1));
    ASSERT_TRUE(entry(ProtocolPdf, QStringLiteral("Строка 1\r\n\r\nСтрока 2"), 0));
    ASSERT_TRUE(entry(ProtocolPdf, QStringLiteral("a\n\n\nb"), 1)); // one pass: three breaks become two
    const QString expected = crlfLines({
        QStringLiteral("Протокол преобразования печатных документов в формат pdf"),
        programLine(),
        QString(),
        QStringLiteral("1. Файл 1"),
        QStringLiteral("2. Файл 2"),
        QStringLiteral("3. Строка 1"),
        QStringLiteral("Строка 2"),
        QStringLiteral("4. a"),
        QString(),
        QStringLiteral("b"),
    });
    EXPECT_EQ(readBytes(protocolPath(ProtocolPdf)), cp(expected));
}

// The start and each entry return false, yet both entries are still counted: one error and one
// warning.
TEST_F(Protocol, WriteFailureIsReportedOncePerProtocolAndStillCounted) {
    // A plain file where the folder should be: the folder cannot be made.
    writeBytes(home() + QStringLiteral("/Экспорт"), "x");
    const QString path = protocolPath(ProtocolPdf);
    EXPECT_FALSE(start(ProtocolPdf));
    EXPECT_FALSE(entry(ProtocolPdf, QStringLiteral("Файл"), 0));
    EXPECT_FALSE(entry(ProtocolPdf, QStringLiteral("Файл"), 1));
    EXPECT_EQ(ЧислоОшибокПротокола, 1);
    EXPECT_EQ(ЧислоПредупрежденийПротокола, 1);
    auto shown = messages();
    // Three failures produce a single message box with an exclamation icon, opening with the
    // file's path.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Не удалось записать протокол ") + path))
        << shown[0].toStdString();
    EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Exclamation);

    // Once the obstacle is gone a new start succeeds and a later failure is told again.
    QFile::remove(home() + QStringLiteral("/Экспорт"));
    dlg::script::clear();
    // The new start succeeds and resets the counters; the failure message is armed again.
    EXPECT_TRUE(start(ProtocolPdf));
    EXPECT_EQ(ЧислоОшибокПротокола, 0);
    // Deleting the file after the start makes later entries fail. The two failures show one
    // message, not two.
    QFile::remove(path);
    EXPECT_FALSE(entry(ProtocolPdf, QStringLiteral("Файл"), 0));
    EXPECT_FALSE(entry(ProtocolPdf, QStringLiteral("Файл"), 0));
    EXPECT_EQ(messages().size(), 1u);
}

// SetUp removed the file and no start happened, so the entry cannot write. It is still counted,
// and the message names the path.
TEST_F(Protocol, EntryBeforeAnyStartMakesNoFileButCounts) {
    ЧислоОшибокПротокола = 0;
    EXPECT_FALSE(entry(ProtocolSaving, QStringLiteral("Ошибка"), 0));
    EXPECT_FALSE(QFile::exists(protocolPath(ProtocolSaving)));
    EXPECT_EQ(ЧислоОшибокПротокола, 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].contains(protocolPath(ProtocolSaving)));
}

// The scripted modal callback inspects the editor that showProtocol opens. It checks the flags,
// that the title is the full path, the text (with CRLF normalised), and that the status bar
// reports 1-based line numbers. It also checks word wrap and that the window is three quarters of
// the screen. The test then checks that exactly one interaction was recorded: the modal frmEditor.
TEST_F(Protocol, EditorShowsTheTextModalWithPathCaptionAndLine) {
    ASSERT_TRUE(start(ProtocolSaving, QStringLiteral("Документ")));
    ASSERT_TRUE(entry(ProtocolSaving, QStringLiteral("Первая"), 0));
    bool seen = false;
    dlg::script::modal([&](QDialog& d) {
        auto* e = qobject_cast<frmEditor*>(&d);
        EXPECT_NE(e, nullptr);
        if (!e) return int(QDialog::Rejected);
        seen = true;
        EXPECT_TRUE(e->sLog);
        EXPECT_FALSE(e->sEncode);
        EXPECT_EQ(e->windowTitle(), home() + QStringLiteral("/Протокол ошибок.txt"));
        EXPECT_EQ(e->Text1->toPlainText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                  QStringLiteral("Ошибки и предупреждения при сохранении сведений \"Документ\"\n") +
                      programLine() + QStringLiteral("\n\nОшибка: 1. Первая.\n"));
        EXPECT_EQ(e->SB1->currentMessage(), QStringLiteral("Строка 1"));
        EXPECT_EQ(e->Text1->wrapMode(), QsciScintilla::WrapWord) << "long entries wrap";
        e->Text1->setCursorPosition(3, 0); // a wrapped line is still one line
        EXPECT_EQ(e->SB1->currentMessage(), QStringLiteral("Строка 4"));
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        EXPECT_EQ(e->size(), QSize(screen.width() * 3 / 4, screen.height() * 3 / 4));
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(showProtocol(ProtocolSaving));
    EXPECT_TRUE(seen);
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_EQ(dlg::script::asked()[0].kind, QStringLiteral("modal"));
    EXPECT_EQ(dlg::script::asked()[0].text, QStringLiteral("frmEditor"));
}

// The protocol's viewer compares its save with the file it read: a protocol
// that another program's entry replaced as the viewer opened is asked about,
// and kept on "Нет".
TEST_F(Protocol, TheViewerAsksAboutAProtocolReplacedAsItOpened) {
    ASSERT_TRUE(start(ProtocolSaving, QStringLiteral("Документ")));
    const QString path = protocolPath(ProtocolSaving);
    const QByteArray other = cp1251::encode(QStringLiteral("Запись другой программы\r\n"));
    // Runs after the editor reads the file. It writes the other program's text to a side file and
    // renames it over the protocol, so the file on disk differs from what the editor read.
    frmEditor::seams::afterRead = [&](const QString& read) {
        testsupport::writeBytes(read + ".other", other);
        ASSERT_EQ(
            std::rename(QFile::encodeName(read + ".other").constData(), QFile::encodeName(read).constData()),
            0);
    };
    bool saved = true;
    QStringList asked;
    dlg::script::modal([&](QDialog& d) {
        auto* e = qobject_cast<frmEditor*>(&d);
        if (!e) return int(QDialog::Rejected);
        e->Text1->insert(QStringLiteral("Правка "));
        // "Нет" is queued before the save, so it answers the question about the replaced file. The
        // save then returns false and leaves the other program's bytes in place.
        dlg::script::answer(dlg::Answer::No);
        saved = e->СохранитьФайл(path);
        for (const dlg::Asked& a : dlg::script::asked())
            asked << a.text;
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(showProtocol(ProtocolSaving));
    // Cleared so later tests open editors without the hook.
    frmEditor::seams::afterRead = nullptr;
    EXPECT_FALSE(saved);
    EXPECT_TRUE(asked.join(u'\n').contains(QStringLiteral("изменен другой программой после открытия")))
        << asked.join(u'\n').toStdString();
    EXPECT_EQ(testsupport::readBytes(path), other);
}

// A protocol past the bound of the program's own lists is not read into the
// editor: nothing is shown, and the caller learns it.
TEST_F(Protocol, AProtocolPastTheBoundOfListsIsNotShown) {
    ASSERT_TRUE(start(ProtocolSaving, QStringLiteral("Документ")));
    const QString path = protocolPath(ProtocolSaving);
    // One byte over kTextfile's bound: showProtocol returns false without opening a dialog or
    // showing a message.
    ASSERT_TRUE(QFile::resize(path, textfile::kMaxListFileBytes + 1));
    dlg::script::clear();
    EXPECT_FALSE(showProtocol(ProtocolSaving));
    EXPECT_TRUE(dlg::script::asked().empty());
    QFile::remove(path);
}

// Two modeless calls must leave two visible editors. The title joins folder and file with one
// slash whether or not the folder ends in one.
TEST_F(Protocol, EditorModelessTwiceShowsTwoWindows) {
    ОткрытьРедактор(QStringLiteral("первый"), QStringLiteral("/tmp/a"), QStringLiteral("1.txt"), true, false,
                    0, true);
    ОткрытьРедактор(QStringLiteral("второй"), QStringLiteral("/tmp/b/"), QStringLiteral("2.txt"), true, true,
                    0, false);
    std::vector<frmEditor*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<frmEditor*>(w); e && e->isVisible()) open.push_back(e);
    ASSERT_EQ(open.size(), 2u);
    QStringList titles;
    for (frmEditor* e : open)
        titles << e->windowTitle() + u'|' + e->Text1->toPlainText();
    // Sorted, because the order of top-level widgets is not fixed.
    titles.sort();
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("/tmp/a/1.txt|первый"), QStringLiteral("/tmp/b/2.txt|второй")}));
    ASSERT_EQ(dlg::script::asked().size(), 2u);
    EXPECT_EQ(dlg::script::asked()[1].kind, QStringLiteral("show"));
    // The windows are closed and deferred deletions are flushed, so these editors do not show up
    // in the top-level widgets of later tests.
    for (frmEditor* e : open)
        e->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
