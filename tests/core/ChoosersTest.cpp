/*
 * Tests the file and folder choosers and their helpers. ФильтрQt turns pipe-separated filters into
 * Qt form, and ПроверитьИмяФайла cleans the name part of a path. ВыбратьZIPАрхив,
 * ВыбратьФайлПриложения, ВыбратьФайлИзображения and ВыбратьПапкуПоля run dialogs whose answers
 * come from the dlg::script queue. FakeWindow supplies the ОкноВыбора callbacks, so tests read
 * back the field texts and the status line. Each test queues files, folder input and message
 * answers, then checks the return value, the recorded dialogs and the globals
 * ВыбраноНесколькоФайлов, ВыборПапкиОтменен, sOpenRisPath and sOpenZIPPath. TearDown fails any
 * test that leaves a queued answer unused.
 */
#include "core/Choosers.h"
#include "core/DocumentState.h"
#include "core/Files.h"
#include "core/UserPaths.h"
#include "definitions/Definitions.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

namespace {

// A window with fields in a table and a status bar that remembers its text.
struct FakeWindow {
    // Field texts by id. value() reads a missing id as empty, so contains() shows whether a
    // chooser wrote the field at all.
    QHash<int, QString> fields;
    QString status;
    QString tab = "Титульный";
    std::function<QString(int)> key; // empty: the main window's definition keys

    // Every lambda captures this, so the FakeWindow must outlive the returned view. Passing false
    // marks a window other than the main one; FolderOfAField combines that with its own key
    // callback.
    ОкноВыбора view(bool main = true) {
        ОкноВыбора w;
        w.главное = main;
        w.статус = [this](const QString& s) { status = s; };
        w.текстПоля = [this](int id) { return fields.value(id); };
        w.установитьТекстПоля = [this](int id, const QString& s) { fields[id] = s; };
        w.ключПоля = key;
        w.разделГлавного = [this] { return tab; };
        return w;
    }
};

class Choosers : public ::testing::Test {
  protected:
    // Runs once for the suite. Version 6 is set before the descriptions are loaded and applied,
    // because НомерЗакладки resolves field keys from them.
    static void SetUpTestSuite() {
        ВерсияДокумента = 6;
        ЗагрузитьОписаниеПолей();
        ПрименитьВерсиюОписаний();
    }
    void SetUp() override {
        dlg::script::clear();
        // Each test gets an empty folder with three PDFs, one JPEG and one ZIP. Names such as
        // "нет.pdf" are never created and stand for missing files.
        dir = testsupport::freshDir("choose");
        for (const char* f : {"a.pdf", "b.pdf", "c.pdf", "d.jpg", "e.zip"})
            touch(f);
        QDir().mkpath(ПапкаРастровПолная());
        // The raster folder is created and remembered as the start folder, which the attachment
        // dialog checks compare against.
        sOpenRisPath = ПапкаРастровПолная();
        ВыбраноНесколькоФайлов = false;
        ВерсияДокумента = 6;
    }
    void TearDown() override {
        // Every scripted file list, input and answer must have been used; an unused one means the
        // code asked fewer questions than the test assumed.
        EXPECT_EQ(dlg::script::pending(), 0u) << "a scripted answer was not asked for";
    }

    void touch(const char* name) { testsupport::writeBytes(dir + "/" + QString::fromUtf8(name), "x"); }
    QString f(const char* name) const { return dir + "/" + QString::fromUtf8(name); }
    // Texts of all recorded dialogs of one kind, oldest first.
    QStringList asked(const QString& kind) const {
        QStringList texts;
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == kind) texts << a.text;
        return texts;
    }
    // Returns the newest open or folder dialog. When there is none, it returns a static empty
    // record, so callers can read title and text without checking.
    const dlg::Asked& lastDialog() const {
        static dlg::Asked none;
        for (auto it = dlg::script::asked().rbegin(); it != dlg::script::asked().rend(); ++it)
            if (it->kind == "open" || it->kind == "folder") return *it;
        return none;
    }

    QString dir;
    FakeWindow win;
};

} // namespace

TEST(ChooserFilters, ConvertToQtForm) {
    // Each name|pattern pair becomes "name (patterns)" and pairs are joined by ";;". For example,
    // "Все файлы (*.*)|*.*" gives "Все файлы (*)", with "*.*" becoming "*" and the pattern not
    // repeated.
    EXPECT_EQ(ФильтрQt("Все файлы (*.*)|*.*|ZIP-файл|*.zip"), "Все файлы (*);;ZIP-файл (*.zip)");
    // Semicolons between patterns become spaces and the trailing one is dropped:
    // "*.tif;*.tiff;...;" becomes "(*.tif *.tiff ...)".
    EXPECT_EQ(ФильтрQt("Графические файлы|*.tif;*.tiff;*.jpg;*.dwg;*.pdf;|Все файлы (*.*)|*.*"),
              "Графические файлы (*.tif *.tiff *.jpg *.dwg *.pdf);;Все файлы (*)");
    EXPECT_EQ(ФильтрQt("Образы (PDF)|*.pdf;"), "Образы (PDF) (*.pdf)") << "a name in brackets stays";
    EXPECT_EQ(ФильтрQt(""), "");
}

TEST(ChooserFileName, ChecksTheFileNamePartOnly) {
    struct Case {
        const char* path;
        const char* forbidden;
        const char* result;
    };
    const Case cases[] = {
        {"C:\\a\\b.pdf", "", "C:\\a\\b.pdf"},
        {"C:\\a:b.pdf", ":", "C:\\ab.pdf"},
        {"C:\\a\\", "\\", "C:\\a"},
        {"/home/u/План 1.pdf", "", "/home/u/План 1.pdf"}, // "/" separates folders on Linux
        {"/home/u/", "/", "/home/u"},
        {"/mnt/c:/d\"x/b.pdf", "", "/mnt/c:/d\"x/b.pdf"}, // the folder part is not checked
        {"/d/a\"b.pdf", "\"", "/d/ab.pdf"},
        {"/d/\"b.pdf\"", "\"", "/d/b.pdf"},
        {"/d/a?b*.pdf", "*", "/d/ab.pdf"},
        {"/d/a::b<c>d|e.pdf", "|", "/d/abcde.pdf"}, // every forbidden character goes
        {"/d/[1] (2).pdf", "", "/d/[1] (2).pdf"},
        {"C:a.pdf", "", "C:a.pdf"},
        {"b?.pdf", "?", "b.pdf"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // bad starts as "?" so each case shows that the call overwrites it. It receives the last
        // forbidden character removed, or empty when nothing was removed.
        QString bad = "?";
        // Only the part after the last separator is cleaned. A trailing separator is removed and
        // reported, as in "/home/u/" → "/home/u". A drive prefix with no separator, as in
        // "C:a.pdf", is left alone.
        EXPECT_EQ(ПроверитьИмяФайла(QString::fromUtf8(c.path), bad), QString::fromUtf8(c.result)) << c.path;
        EXPECT_EQ(bad, QString::fromUtf8(c.forbidden)) << c.path;
    }
}

TEST_F(Choosers, ZipArchive) {
    const int id = НомерЗакладки("XMLПутьКФайлуZIP");
    const int folderField = НомерЗакладки("XMLПапкаДляАрхива");
    ASSERT_GE(id, 0);
    ASSERT_GE(folderField, 0);

    // An empty field and a folder name relative to the program folder (the
    // current folder holds an "Архив" too: tests/main.cpp).
    QDir().mkpath(ПапкаАрхиваПолная());
    // Surrounding spaces are trimmed, and the relative name resolves against the program folder,
    // which is why the dialog below opens at ПапкаАрхиваПолная.
    win.fields[folderField] = "  Архив ";
    // An empty file list stands for a cancelled dialog.
    dlg::script::files({}); // cancelled
    ВыбратьZIPАрхив(win.view(), id);
    EXPECT_EQ(lastDialog().title, "Выберите ZIP-архив");
    EXPECT_EQ(lastDialog().text, ПапкаАрхиваПолная());
    EXPECT_EQ(win.status, "ZIP-архив не выбран.");
    EXPECT_FALSE(win.fields.contains(id)) << "a cancel leaves the field alone";

    dlg::script::files({f("e.zip")});
    ВыбратьZIPАрхив(win.view(), id);
    EXPECT_EQ(win.fields[id], f("e.zip"));
    EXPECT_EQ(win.status, "ZIP-архив успешно выбран.");
    // A successful pick remembers the archive's folder for the next dialog.
    EXPECT_EQ(sOpenZIPPath, dir);

    // A filled field starts in its folder; a missing archive is refused.
    dlg::script::files({f("нет.zip")});
    // With the field filled, the dialog starts in that file's folder. A picked archive that does
    // not exist is refused with a message, and the field keeps its old path.
    ВыбратьZIPАрхив(win.view(), id);
    EXPECT_EQ(lastDialog().text, dir);
    EXPECT_EQ(win.fields[id], f("e.zip"));
    EXPECT_EQ(asked("message").last(), "ZIP-архив не существует.");
    EXPECT_EQ(win.status, "ZIP-архив не выбран.");

    // The folder of the archive the field names comes before the folder of
    // the last choice; a name relative to the program folder is taken there,
    // not in the current folder.
    const QString elsewhere = testsupport::freshDir("choose-elsewhere");
    QDir(testsupport::home()).mkpath("Пакеты");
    struct Case {
        QString field;
        QString start;
    };
    const Case cases[] = {
        {f("e.zip"), dir},
        {" Пакеты/старый.zip ", testsupport::home() + "/Пакеты"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        // The remembered folder is set elsewhere each time, so the start folder can only come from
        // the field's own path.
        sOpenZIPPath = elsewhere;
        win.fields[id] = c.field;
        dlg::script::files({});
        ВыбратьZIPАрхив(win.view(), id);
        EXPECT_EQ(lastDialog().text, c.start);
        EXPECT_EQ(win.fields[id], c.field);
    }
}

TEST_F(Choosers, SeveralFilesIntoOneCell) {
    struct Case {
        const char* current;
        dlg::Answer answer; // None: no question expected
        QString result;
    };
    const QString b = f("b.pdf"), c = f("c.pdf");
    // For one cell, files are joined with "|". "Да" keeps the old value first, "Нет" drops it and
    // leaves a leading "|", and "Отмена" returns it unchanged. An empty value or "-" asks nothing.
    const Case cases[] = {
        {"a.pdf", dlg::Answer::Yes, "a.pdf|" + b + "|" + c},
        {"a.pdf", dlg::Answer::No, "|" + b + "|" + c},
        {"a.pdf", dlg::Answer::Cancel, "a.pdf"},
        {"", dlg::Answer::None, "|" + b + "|" + c},
        {"-", dlg::Answer::None, "|" + b + "|" + c}, // a dash is an empty cell
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.current);
        // Cleared per case so the message count covers only this call.
        dlg::script::clear();
        dlg::script::files({b, c});
        if (k.answer != dlg::Answer::None) dlg::script::answer(k.answer);
        EXPECT_EQ(ВыбратьФайлПриложения(win.view(), k.current, true, 0), k.result);
        EXPECT_TRUE(ВыбраноНесколькоФайлов);
        EXPECT_EQ(asked("message").size(), k.answer == dlg::Answer::None ? 0 : 1);
        if (k.answer != dlg::Answer::None) {
            EXPECT_TRUE(asked("message")[0].startsWith("В эту ячейку уже был(и) добавлен(ы) файл(ы)."));
            EXPECT_EQ(dlg::script::asked().back().buttons, dlg::Buttons::YesNoCancel);
        }
    }
}

TEST_F(Choosers, SeveralFilesOnePerRow) {
    const QString b = f("b.pdf"), c = f("c.pdf");
    dlg::script::files({b, c});
    dlg::script::answer(dlg::Answer::No);
    // "Нет": the row keeps its file and every picked file gets a row.
    EXPECT_EQ(ВыбратьФайлПриложения(win.view(), "a.pdf", false, 0), "/***/a.pdf/***/" + b + "/***/" + c);
    EXPECT_EQ(asked("message"), QStringList{"В эту строку уже был добавлен файл. Перезаписать?"});
    EXPECT_EQ(win.status, "Файлы успешно выбраны.");

    dlg::script::files({b, c});
    dlg::script::answer(dlg::Answer::Yes);
    EXPECT_EQ(ВыбратьФайлПриложения(win.view(), "a.pdf", false, 0), "/***/" + b + "/***/" + c);

    // Missing files are named and skipped; the others are still taken.
    dlg::script::clear();
    dlg::script::files({f("нет.pdf"), b});
    EXPECT_EQ(ВыбратьФайлПриложения(win.view(), "", false, 0), "/***/" + b);
    EXPECT_EQ(asked("message"), QStringList{"Файл нет.pdf не найден."});
    // A pick stores the folder of the picked files as the remembered raster folder.
    EXPECT_EQ(sOpenRisPath, dir);

    // Nothing that can be taken: the value stays and is no list.
    dlg::script::files({f("нет.pdf"), f("нет2.pdf")});
    EXPECT_EQ(ВыбратьФайлПриложения(win.view(), "a.pdf", false, 0), "a.pdf");
    EXPECT_FALSE(ВыбраноНесколькоФайлов);
    EXPECT_EQ(win.status, "Файл не выбран.");
}

TEST_F(Choosers, OneAttachment) {
    const QString b = f("b.pdf");
    struct Case {
        const char* current;
        bool severalInOneCell;
        QStringList picked;
        std::vector<dlg::Answer> answers;
        QString result;
        QString message; // the one box shown, if any
    };
    const Case cases[] = {
        {"", false, {b}, {}, b, ""},
        {"-", false, {b}, {}, b, ""},
        {"a.pdf",
         false,
         {b},
         {dlg::Answer::No},
         "a.pdf",
         "В эту строку уже был добавлен файл. Перезаписать?"},
        {"a.pdf", false, {b}, {dlg::Answer::Yes}, b, "В эту строку уже был добавлен файл. Перезаписать?"},
        {"a.pdf", true, {b}, {dlg::Answer::Yes}, "a.pdf|" + b, ""},
        {"a.pdf", true, {b}, {dlg::Answer::No}, b, ""},
        {"a.pdf", true, {b}, {dlg::Answer::Cancel}, "a.pdf", ""},
        {"a.pdf", false, {f("нет.pdf")}, {}, "a.pdf", "Файл не найден."},
        {"a.pdf", false, {}, {}, "a.pdf", ""}, // cancelled
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.current << " " << k.severalInOneCell << " " << k.result.toStdString());
        dlg::script::clear();
        // The flag is set beforehand so the check below can tell the cases apart: any pick clears
        // it, and a cancel leaves it set.
        ВыбраноНесколькоФайлов = true;
        dlg::script::files(k.picked);
        for (dlg::Answer a : k.answers)
            dlg::script::answer(a);
        EXPECT_EQ(ВыбратьФайлПриложения(win.view(), k.current, k.severalInOneCell, 3), k.result);
        EXPECT_EQ(ВыбраноНесколькоФайлов, k.picked.isEmpty()) << "a cancel leaves the flag as it was";
        // Rows with an empty message skip this check. In the one-cell rows a question is still
        // asked and its scripted answer consumed, as TearDown requires, but its text is not
        // compared.
        if (!k.message.isEmpty()) EXPECT_EQ(asked("message").value(0), k.message);
        if (k.picked.isEmpty()) EXPECT_EQ(win.status, "Файл не выбран.");
    }
}

TEST_F(Choosers, AttachmentDialogTextsByTabAndVersion) {
    struct Case {
        const char* tab;
        int version;
        const char* title;
    };
    const Case cases[] = {
        {"Приложение", 6, "Выбрать файл"},
        {"Приложение", 63, "Выбрать файл изображения"},
        {"Титульный", 6, "Выбрать файл изображения"},
    };
    for (const Case& c : cases) {
        dlg::script::clear();
        win.tab = c.tab;
        ВерсияДокумента = c.version;
        dlg::script::files({});
        ВыбратьФайлПриложения(win.view(), "", false, 0);
        EXPECT_EQ(lastDialog().title, c.title) << c.tab << " " << c.version;
        EXPECT_EQ(lastDialog().text, ПапкаРастровПолная());
    }
}

TEST_F(Choosers, Pictures) {
    // Several: the raw list of the dialog, every listed file checked to exist.
    dlg::script::files({f("a.pdf"), f("нет.jpg"), f("d.jpg")});
    const QString raw = ВыбратьФайлИзображения(win.view(), "x", true);
    EXPECT_TRUE(ВыбраноНесколькоФайлов);
    // With several files, the raw result is the folder, then each existing name, separated by NUL
    // characters. The missing file is named in a message and left out.
    EXPECT_EQ(raw, dir + QChar(0) + "a.pdf" + QChar(0) + "d.jpg");
    // ФайлыСписка turns that raw form back into full paths. A plain path without NUL comes back as
    // a one-item list, and an empty string gives an empty list.
    EXPECT_EQ(ФайлыСписка(raw), (QStringList{f("a.pdf"), f("d.jpg")}));
    EXPECT_EQ(asked("message"), QStringList{"Файл нет.jpg не найден."});
    EXPECT_EQ(win.status, "Файлы успешно выбраны.");

    dlg::script::clear();
    dlg::script::files({f("нет.jpg"), f("нет2.jpg")});
    // When none of the picked files exist, the current value is returned and the flag is cleared.
    EXPECT_EQ(ВыбратьФайлИзображения(win.view(), "x", true), "x");
    EXPECT_FALSE(ВыбраноНесколькоФайлов);

    struct Case {
        const char* current;
        QStringList picked;
        dlg::Answer answer;
        QString result;
        const char* message;
    };
    const Case cases[] = {
        {"", {f("d.jpg")}, dlg::Answer::None, f("d.jpg"), ""},
        {"x", {f("d.jpg")}, dlg::Answer::No, "x", "В эту строку уже был добавлен файл. Перезаписать?"},
        {"x",
         {f("d.jpg")},
         dlg::Answer::Yes,
         f("d.jpg"),
         "В эту строку уже был добавлен файл. Перезаписать?"},
        {"x", {f("нет.jpg")}, dlg::Answer::None, "x", "Файл не существует."},
        {"x", {}, dlg::Answer::None, "x", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.result.toStdString());
        dlg::script::clear();
        dlg::script::files(k.picked);
        if (k.answer != dlg::Answer::None) dlg::script::answer(k.answer);
        EXPECT_EQ(ВыбратьФайлИзображения(win.view(), k.current, true), k.result);
        EXPECT_EQ(asked("message").value(0), QString::fromUtf8(k.message));
    }
    EXPECT_EQ(ФайлыСписка(""), QStringList{});
    EXPECT_EQ(ФайлыСписка("/d/a.jpg"), QStringList{"/d/a.jpg"});
}

TEST_F(Choosers, FolderOfAField) {
    const int id = НомерЗакладки("МППутьДокументы");
    ASSERT_GE(id, 0);
    QDir().mkpath(ПапкаДокументовПолная());
    QDir().mkpath(ПапкаАрхиваПолная());
    struct Case {
        QString text;
        QString start;
    };
    const Case cases[] = {
        {"", ПапкаДокументовПолная()},
        {dir + "/нет", ПапкаДокументовПолная()},
        {dir, dir},
        {"Архив", ПапкаАрхиваПолная()}, // in the program folder, not in the current one
    };
    for (const Case& c : cases) {
        dlg::script::clear();
        win.fields[id] = c.text;
        dlg::script::input(std::nullopt);
        EXPECT_EQ(ВыбратьПапкуПоля(win.view(), c.text, true, id), c.text);
        EXPECT_TRUE(ВыборПапкиОтменен);
        EXPECT_EQ(lastDialog().text, c.start) << c.text.toStdString();
    }

    // The rules by key: a sub-record editor names its fields by path.
    struct KeyCase {
        const char* key;
        QString start;
    };
    const KeyCase keys[] = {{"МППутьПлана", ПапкаПлановПолная()},
                            {"МППутьФайлМП", ПапкаПлановПолная()},
                            {"МППутьXMLПапка", ПапкаЭкспортаПолная()},
                            {"Другое", ПапкаПрограммы()}};
    for (const KeyCase& k : keys) {
        dlg::script::clear();
        win.fields.clear();
        // A window other than the main one picks the start folder by the key its callback returns;
        // the id 2005 is only passed to that callback. An unknown key falls back to the program
        // folder.
        win.key = [&](int) { return QString::fromUtf8(k.key); };
        dlg::script::input(std::nullopt);
        ВыбратьПапкуПоля(win.view(false), "", true, 2005);
        EXPECT_EQ(lastDialog().text, k.start) << k.key;
    }
    // Reset so later views use the definition keys again.
    win.key = {};

    // A chosen folder over a filled value asks first; a field's folder is not remembered.
    dlg::script::clear();
    // Kept to show that choosing a field's folder does not change the remembered raster folder.
    const QString before = sOpenRisPath;
    dlg::script::input(dir);
    dlg::script::answer(dlg::Answer::No);
    // Over a filled value the overwrite question is asked first, and "Нет" returns the old text.
    EXPECT_EQ(ВыбратьПапкуПоля(win.view(), "/old", true, id), "/old");
    EXPECT_EQ(asked("message"), QStringList{"В эту строку уже был добавлен файл или папка. Перезаписать?"});
    dlg::script::input(dir);
    EXPECT_EQ(ВыбратьПапкуПоля(win.view(), "", true, id), dir);
    EXPECT_FALSE(ВыборПапкиОтменен);
    EXPECT_EQ(win.status, "Папка успешно выбрана.");
    EXPECT_EQ(sOpenRisPath, before);
}

TEST_F(Choosers, FolderOfACell) {
    sOpenRisPath = dir + "/нет";
    dlg::script::input(dir);
    // For a cell, "-" counts as empty, so no question is asked. The remembered folder does not
    // exist, so the dialog falls back to the raster folder, and the chosen folder becomes the new
    // remembered one.
    EXPECT_EQ(ВыбратьПапкуПоля(win.view(), "-", false, -1), dir);
    EXPECT_EQ(lastDialog().text, ПапкаРастровПолная()) << "a remembered folder that is gone";
    EXPECT_EQ(sOpenRisPath, dir) << "a cell's folder is remembered";
    EXPECT_EQ(asked("message"), QStringList{});
}
