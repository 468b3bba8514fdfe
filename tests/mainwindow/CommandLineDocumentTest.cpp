// A document named on the command line (as a registered file type passes it):
// found in the folder the program was started in, opened in place of the
// blank plan, and saved back to that very file, wherever the current folder is
// by the time of the save.
#include "DocumentTestSupport.h"

#include <QDir>
#include <QFileInfo>

TEST_F(DocumentWindow, ADocumentNamedOnTheCommandLineIsOpenedFromTheStartFolderAndSavedThere) {
    // The name as each start gives it.
    const QString started = QDir::currentPath();
    struct Case {
        QStringList arguments;
        QString document;
    };
    const Case cases[] = {
        {{"zvt"}, {}},
        {{"zvt", ""}, {}},
        {{"zvt", "план.zvt"}, started + "/план.zvt"},
        {{"zvt", "папка/../план.zvt"}, started + "/план.zvt"},
        {{"zvt", dir + "/план.zvt"}, dir + "/план.zvt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(документКоманднойСтроки(c.arguments), c.document) << c.arguments.join(' ').toStdString();

    // A start in the test's folder: the plan there, not one of the program folder's by that name.
    const QString start = testsupport::freshDir("command-line-start");
    ASSERT_TRUE(QFile::copy(testsupport::fixture("documents/plan06.zvt"), start + "/план.zvt"));
    QFile::setPermissions(start + "/план.zvt", QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QDir::setCurrent(start));
    const QString document = документКоманднойСтроки({"zvt", "план.zvt"});
    ASSERT_EQ(document, start + "/план.zvt");
    ASSERT_TRUE(QDir::setCurrent(home())); // the program's work moves the current folder

    form.reset(новоеГлавноеОкно(document));
    EXPECT_TRUE(form->ПланВерсииОткрыт) << "the blank plan would take the document's place";
    dlg::script::clear();
    ASSERT_TRUE(открытьДокументКоманднойСтроки(*form, document));
    EXPECT_FALSE(ИдетЗагрузка);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(form->documentFilePath(), document);

    form->УстановитьЗначениеПоля(id("ТЛКадНомер"), "из командной строки");
    ДокументИзменен = true;
    ASSERT_TRUE(form->saveDocument());
    EXPECT_TRUE(bytes(document).contains(cp1251::encode("из командной строки")));
    EXPECT_FALSE(QFileInfo::exists(home() + "/план.zvt"));
    EXPECT_FALSE(QFileInfo::exists(plans() + "/план.zvt"));
}
