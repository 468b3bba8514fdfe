// Storing documents received for a package.
#include "exchange/SaveReceived.h"
#include "core/UserPaths.h"
#include "definitions/Definitions.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sstream>

using namespace Qt::StringLiterals;

namespace {

// Each test starts from an empty received folder and a log whose one zip element collects the
// receipts the save appends. The helpers below call the save against that element and read the
// receipts back from it.
class SaveReceived : public ::testing::Test {
  protected:
    // Removing and recreating the folder first keeps files from an earlier test from making a name
    // look taken or a temporary file look stale.
    void SetUp() override {
        folder = ПапкаПолученныхПолная();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        log.load_string("<zip filezip='/z/a.zip'/>");
        zip = log.document_element();
        // Clearing the dialog script and the status list makes each test count only the questions
        // and status lines of its own saves.
        dlg::script::clear();
        statuses.clear();
    }
    // Expects the dialog script to report nothing pending when the test ends.
    void TearDown() override { EXPECT_EQ(dlg::script::pending(), 0u); }

    // Parses the description into a document of its own on every call and passes its root element.
    // overwriteAll goes in as the fixture's field, which the save can set, as the Cancel answer in
    // AnExistingFile shows. Each status line the save reports is appended to statuses.
    QString сохранить(const char* description, const QString& content, const QString& fileName,
                      bool decrypt = false) {
        pugi::xml_document d;
        d.load_string(description);
        return СохранитьПолученныйДокумент(d.document_element(), content, fileName, zip, decrypt,
                                           overwriteAll, [this](const QString& s) { statuses << s; });
    }
    QString путь(const QString& name) const { return folder + u'/' + name; }
    // "sname|snum|sdate|file name" of every receipt, first to last.
    std::string получения() const {
        std::string s;
        // A missing attribute reads as empty text, so a receipt without sdate gives an empty third
        // field, as in Выписка|123||doc.pdf. Only the file name of sfile is kept, so the
        // expectations do not depend on the temporary folder.
        for (pugi::xml_node r = zip.first_child(); r; r = r.next_sibling())
            s += std::string(r.attribute("sname").value()) + "|" + r.attribute("snum").value() + "|" +
                 r.attribute("sdate").value() + "|" +
                 QFileInfo(QString::fromUtf8(r.attribute("sfile").value())).fileName().toStdString() + "\n";
        return s;
    }
    // Returns empty when no dialog has been shown, so a startsWith check on it fails instead of
    // reading an empty list.
    QString последнийВопрос() const {
        return dlg::script::asked().empty() ? QString() : dlg::script::asked().back().text;
    }

    QString folder;
    pugi::xml_document log;
    pugi::xml_node zip;
    // False by default, so a save onto an existing file asks the user first.
    bool overwriteAll = false;
    QStringList statuses;
};

// Content reaches the save base64-encoded; the tests compare the stored file with the decoded
// bytes.
const QString kPdf = QString::fromLatin1(QByteArray("%PDF-1.4 документ").toBase64());
const char* const kDesc = "<doc><name>Выписка</name><num>123</num></doc>";

} // namespace

TEST_F(SaveReceived, AStoredDocumentIsRecordedAsAReceipt) {
    const QString result = сохранить(kDesc, kPdf, "doc.pdf");
    // The result names both the received file name and the full path it was stored under.
    EXPECT_EQ(result,
              QStringLiteral("Полученный файл \"doc.pdf\" сохранен в файле \"%1\".").arg(путь("doc.pdf")));
    EXPECT_EQ(testsupport::readBytes(путь("doc.pdf")), QByteArray("%PDF-1.4 документ"));
    EXPECT_EQ(получения(), "Выписка|123||doc.pdf\n");
    // The receipt keeps the full stored path in UTF-8, not just the file name.
    EXPECT_STREQ(zip.first_child().attribute("sfile").value(), путь("doc.pdf").toUtf8().constData());
    EXPECT_TRUE(dlg::script::asked().empty());

    // Base64 broken over lines, as mail and SOAP carry it, is read.
    QString wrapped = kPdf;
    // Inserting CR, LF and a blank after the eighth base64 character must still decode.
    wrapped.insert(8, QStringLiteral("\r\n "));
    EXPECT_FALSE(сохранить(kDesc, wrapped, "other.pdf").isEmpty());
}

TEST_F(SaveReceived, NameDateAndNumberOfTheDescription) {
    // Fills the reference tables from data only when they are empty, so the type-code cases below
    // have something to be looked up in.
    if (Справочники.ЧислоСтрок() == 0) Справочники = СправочникиИзДанных();
    struct Case {
        const char* description;
        const char* receipt;
    };
    // In the first case, name is found below the root and only the first of two num elements is
    // taken. Its date is rewritten as dd.MM.yyyy hh:mm:ss, with the fraction and the offset
    // dropped. An unreadable date gives 01.01.1900 00:00:00. A type code found in the loaded
    // tables stands in as the name, while an unknown code leaves the default name. A namespace
    // prefix does not hide name.
    const Case cases[] = {
        {"<d><x><name>Акт</name></x><date>2020-03-15T10:20:30.123+03:00</date><num>7</num><num>8</num></d>",
         "Акт|7|15.03.2020 10:20:30|a.pdf\n"},
        {"<d><date>вчера</date></d>", "Полученный документ||01.01.1900 00:00:00|a.pdf\n"},
        {"<d><type>008001001000</type></d>", "008001001000|||a.pdf\n"},
        {"<d><type>нет такого</type></d>", "Полученный документ|||a.pdf\n"},
        {"<r:d xmlns:r='urn:x'><r:name>С префиксом</r:name></r:d>", "С префиксом|||a.pdf\n"},
    };
    for (const Case& c : cases) {
        // A fresh log per case leaves one receipt to compare, and overwriteAll lets every case
        // store a.pdf again without a question.
        log.load_string("<zip/>");
        zip = log.document_element();
        overwriteAll = true;
        EXPECT_FALSE(сохранить(c.description, kPdf, "a.pdf").isEmpty()) << c.description;
        EXPECT_EQ(получения(), c.receipt) << c.description;
    }
}

TEST_F(SaveReceived, NothingIsStoredWithoutContentOrFromBrokenBase64) {
    // Empty or blank-only content stores nothing and shows no dialog, unlike the broken base64
    // below.
    EXPECT_EQ(сохранить(kDesc, QString(), "doc.pdf"), QString());
    EXPECT_EQ(сохранить(kDesc, QStringLiteral(" \r\n"), "doc.pdf"), QString());
    EXPECT_TRUE(dlg::script::asked().empty());
    // Characters outside the alphabet, a stray asterisk and padding in the middle each give
    // exactly one critical error and no file.
    for (const QString& broken :
         {QStringLiteral("не base64"), QStringLiteral("QUJD*"), QStringLiteral("QUJD=QUJD")}) {
        dlg::script::clear();
        EXPECT_EQ(сохранить(kDesc, broken, "doc.pdf"), QString()) << broken.toStdString();
        ASSERT_EQ(dlg::script::asked().size(), 1u) << broken.toStdString();
        EXPECT_TRUE(последнийВопрос().startsWith(
            QStringLiteral("Ошибка при обновлении/получении файла outdoc. Ошибка в модуле восстановления.")));
        EXPECT_EQ(dlg::script::asked().back().icon, dlg::Icon::Critical);
    }
    // Neither kind of failure leaves a file or a receipt behind.
    EXPECT_FALSE(QFile::exists(путь("doc.pdf")));
    EXPECT_EQ(получения(), "");
}

TEST_F(SaveReceived, AnExistingFile) {
    // doc.pdf and doc (1).pdf are both taken, so a copy has to get number 2.
    testsupport::writeBytes(путь("doc.pdf"), "old");
    testsupport::writeBytes(путь("doc (1).pdf"), "old copy");
    // Two receipts already in the log, one of them naming DOC.PDF, show how an overwrite treats an
    // earlier receipt of the same path in another letter case.
    zip.append_child("receipt").append_attribute("sfile") = путь("other.pdf").toUtf8().constData();
    zip.append_child("receipt").append_attribute("sfile") = путь("DOC.PDF").toUtf8().constData();

    // Yes: a copy under the first free number, with a receipt of its own.
    dlg::script::answer(dlg::Answer::Yes);
    EXPECT_TRUE(сохранить(kDesc, kPdf, "doc.pdf").endsWith(QStringLiteral("doc (2).pdf\".")));
    EXPECT_EQ(последнийВопрос(),
              QStringLiteral("Полученный файл \"doc.pdf\" уже существует в папке \"%1\". \"Да\" - "
                             "сохранить копию, \"Нет\" - перезаписать файл, \"Отмена\" - "
                             "перезаписать всё.")
                  .arg(folder));
    EXPECT_EQ(dlg::script::asked().back().icon, dlg::Icon::Question);
    EXPECT_EQ(testsupport::readBytes(путь("doc.pdf")), QByteArray("old"));
    // The copy's receipt goes before the existing ones, which keep their order.
    EXPECT_EQ(получения(), "Выписка|123||doc (2).pdf\n|||other.pdf\n|||DOC.PDF\n");

    // No: overwritten; the receipt of that path (letter case aside) moves to the front.
    dlg::script::answer(dlg::Answer::No);
    EXPECT_FALSE(сохранить("<d><name>Новая</name></d>", kPdf, "doc.pdf").isEmpty());
    EXPECT_EQ(testsupport::readBytes(путь("doc.pdf")), QByteArray("%PDF-1.4 документ"));
    // Before this save the order was doc (2), other, DOC.PDF. Now the DOC.PDF receipt is gone and
    // the new one leads.
    EXPECT_EQ(получения(), "Новая|||doc.pdf\nВыписка|123||doc (2).pdf\n|||other.pdf\n");

    // Esc or the close box: this file is passed over.
    testsupport::writeBytes(путь("doc.pdf"), "old");
    // Closing the box returns empty, keeps the old bytes and leaves overwriteAll false.
    dlg::script::close();
    EXPECT_EQ(сохранить(kDesc, kPdf, "doc.pdf"), QString());
    EXPECT_EQ(testsupport::readBytes(путь("doc.pdf")), QByteArray("old"));
    EXPECT_FALSE(overwriteAll);

    // "Отмена": overwritten, and so is every later file, unasked.
    dlg::script::answer(dlg::Answer::Cancel);
    EXPECT_FALSE(сохранить(kDesc, kPdf, "doc.pdf").isEmpty());
    EXPECT_TRUE(overwriteAll);
    EXPECT_EQ(testsupport::readBytes(путь("doc.pdf")), QByteArray("%PDF-1.4 документ"));
    dlg::script::clear();
    // doc (1).pdf exists, but it is overwritten without a question because overwriteAll is now
    // true.
    EXPECT_FALSE(сохранить(kDesc, kPdf, "doc (1).pdf").isEmpty());
    EXPECT_TRUE(dlg::script::asked().empty());
    EXPECT_EQ(testsupport::readBytes(путь("doc (1).pdf")), QByteArray("%PDF-1.4 документ"));
}

TEST_F(SaveReceived, NoFreeNameForACopy) {
    // scan and scan (1) through scan (500) fill every number the copy search tries, so Yes cannot
    // be honoured and no receipt is written.
    testsupport::writeBytes(путь("scan"), "0");
    for (int n = 1; n <= 500; ++n)
        testsupport::writeBytes(путь(QStringLiteral("scan (%1)").arg(n)), "n");
    dlg::script::answer(dlg::Answer::Yes);
    EXPECT_EQ(сохранить(kDesc, kPdf, "scan"), QString());
    EXPECT_TRUE(последнийВопрос().startsWith(
        QStringLiteral("Ошибка при обновлении/получении файла outdoc. Не удалось сохранить файл. Ошибка: ")));
    EXPECT_EQ(получения(), "");
    // A name without extension gets its number without a dot.
    QFile::remove(путь("scan (500)"));
    dlg::script::answer(dlg::Answer::Yes);
    EXPECT_TRUE(сохранить(kDesc, kPdf, "scan").endsWith(QStringLiteral("scan (500)\".")));
}

TEST_F(SaveReceived, RefusedNamesAndFailedWrites) {
    // Each name below is refused before anything is written: one error dialog and an empty result.
    for (const QString& name :
         {QStringLiteral("../up.pdf"), QStringLiteral("a/b.pdf"), QStringLiteral("a\\b.pdf"),
          QStringLiteral(".."), QStringLiteral("x\n.pdf"), QStringLiteral("  "),
          // Marks that turn the text's direction show another name than the file's.
          QStringLiteral("doc\u202Efdp.exe"), QStringLiteral("a\u200Fb.pdf"), QStringLiteral("a\u2066b.pdf"),
          QStringLiteral("a\u061Cb.pdf"), QStringLiteral("a\u0085b.pdf"),
          // So do invisible and format characters, private-use characters and
          // noncharacters, dots and slashes of other widths, and blanks and dots
          // at either end: "doc\u200B.pdf" shows exactly as "doc.pdf" does.
          u"doc\u200B.pdf"_s, u"doc\u200D.pdf"_s, u"\uFEFFdoc.pdf"_s, u"do\u00ADc.pdf"_s, u"doc\u2028.pdf"_s,
          u"doc\u2029.pdf"_s, u"doc\uFFF9.pdf"_s, u"doc\uFFFA.pdf"_s, u"doc\uFFFB.pdf"_s, u"doc\u3164.pdf"_s,
          u"doc\u2060.pdf"_s, u"doc\uFE0F.pdf"_s, u"doc\U000E0041.pdf"_s, u"doc\uE000.pdf"_s,
          u"doc\U000F0000.pdf"_s, u"doc\uFDD0.pdf"_s, u"doc\uFFFE.pdf"_s, u"doc\U0001FFFF.pdf"_s,
          QString(QChar(0xD800)) + u"doc.pdf"_s, u"\uFF0E\uFF0E"_s, u"\uFF0E\uFF0E\uFF0Fup.pdf"_s,
          u"a\uFF0Fb.pdf"_s, u"a\uFF3Cb.pdf"_s, u"\uFE52\uFE52"_s, u" doc.pdf"_s, u"doc.pdf "_s,
          u"\u00A0doc.pdf"_s, u"doc.pdf\u3000"_s, u".doc.pdf"_s, u"doc.pdf."_s, u"doc.pdf\uFF0E"_s, u"."_s}) {
        dlg::script::clear();
        EXPECT_EQ(сохранить(kDesc, kPdf, name), QString()) << name.toStdString();
        ASSERT_EQ(dlg::script::asked().size(), 1u) << name.toStdString();
        EXPECT_TRUE(последнийВопрос().startsWith(QStringLiteral(
            "Ошибка при обновлении/получении файла outdoc. Не удалось сохранить файл. Ошибка: ")))
            << name.toStdString();
    }
    // The parent folder must not receive the escaped name, and the received folder must stay
    // empty, hidden and system files included.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/../up.pdf")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    EXPECT_EQ(получения(), "");

    // A folder that cannot be written keeps the file it has.
    testsupport::writeBytes(путь("doc.pdf"), "old");
    {
        // The folder is read-only only while bind is in scope. Permissions are restored before the
        // scope ends so the next SetUp can remove the folder.
        testsupport::PermissionsBind bind;
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        dlg::script::clear();
        // No means overwrite, so the save gets as far as writing and fails there.
        dlg::script::answer(dlg::Answer::No);
        EXPECT_EQ(сохранить(kDesc, kPdf, "doc.pdf"), QString());
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    EXPECT_TRUE(последнийВопрос().startsWith(
        QStringLiteral("Ошибка при обновлении/получении файла outdoc. Не удалось сохранить файл. Ошибка: ")));
    EXPECT_EQ(testsupport::readBytes(путь("doc.pdf")), QByteArray("old"));
    EXPECT_EQ(получения(), "");
    // The failed write leaves no temporary file beside doc.pdf.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"doc.pdf"});
}

// Names of every script, with dots, blanks and brackets inside, are taken.
TEST_F(SaveReceived, NamesOfEveryScriptAreTaken) {
    // Dots, blanks, brackets, CJK letters, an emoji outside the BMP and a name without an
    // extension are each stored under exactly that name.
    for (const QString& name : {u"Выписка № 12 от 01.02.2020.pdf"_s, u"report (1).v2.xml"_s, u"名前.pdf"_s,
                                u"\U0001F4C4 scan.pdf"_s, u"noext"_s}) {
        dlg::script::clear();
        EXPECT_NE(сохранить(kDesc, kPdf, name), QString()) << name.toStdString();
        EXPECT_TRUE(QFile::exists(путь(name))) << name.toStdString();
    }
}

TEST_F(SaveReceived, DecryptionAfterTheStore) {
    QStringList calls;
    // The decryption hook is global. It is replaced for this one call and restored right after,
    // before any expectation is checked.
    const РасшифровкаФайла before = РасшифровкаПолученныхФайлов();
    РасшифровкаПолученныхФайлов() = [&](const QString& path, bool quiet, const QString& content) {
        calls << path << (quiet ? "quiet" : "asking") << content;
        EXPECT_TRUE(QFile::exists(path)); // the stored file is there to decrypt
        return QStringLiteral("Файл расшифрован.");
    };
    const QString result = сохранить(kDesc, kPdf, "doc.pdf.enc", true);
    РасшифровкаПолученныхФайлов() = before;
    EXPECT_EQ(
        result,
        QStringLiteral("Полученный файл \"doc.pdf.enc\" сохранен в файле \"%1\".").arg(путь("doc.pdf.enc")));
    // The hook gets the stored path, quiet mode, and the content as it was received, still in
    // base64.
    EXPECT_EQ(calls, (QStringList{путь("doc.pdf.enc"), "quiet", kPdf}));
    // The status shows the decrypting line first, then the text the hook returned. The save's own
    // result stays the store message.
    EXPECT_EQ(statuses, (QStringList{"Идет расшифрование файла \"doc.pdf.enc\"...", "Файл расшифрован."}));
    EXPECT_EQ(получения(), "Выписка|123||doc.pdf.enc\n");
}

// A save cut short leaves its temporary file of the document, of its copies or
// of its decrypted file; the next save of that document removes them, and
// nothing else: not the temporary files of other names, not the user's files.
TEST_F(SaveReceived, StaleTemporaryFilesOfTheDocumentAreRemoved) {
    QStringList stale, kept{"doc.xml.enc.tmp", "doc.xml.tmp", "doc.xml.enc.old"};
    // The temporary names of the stored file, of its name without .enc, and of a numbered copy of
    // each belong to this document and must go.
    for (const char* name : {"doc.xml.enc", "doc.xml", "doc.xml (3).enc", "doc (2).xml"})
        stale << QFileInfo(cp1251::newTemporaryPathOf(путь(name))).fileName();
    // These must stay: temporary names of other files, of copy numbers that are not a plain
    // positive number (x, 0, 01), and user files that only look temporary.
    for (const char* name : {"doc.xml.enc.tmp", "other.xml", "doc (x).xml", "doc (0).xml", "doc (01).xml"})
        kept << QFileInfo(cp1251::newTemporaryPathOf(путь(name))).fileName();
    for (const QString& name : stale + kept)
        testsupport::writeBytes(путь(name), "part");
    EXPECT_FALSE(сохранить(kDesc, kPdf, "doc.xml.enc").isEmpty());
    for (const QString& name : stale)
        EXPECT_FALSE(QFile::exists(путь(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(путь(name))) << name.toStdString();
}
