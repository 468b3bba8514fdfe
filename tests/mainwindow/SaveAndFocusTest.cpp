// Saving the plan: a file another program changed since it was opened or saved
// is replaced only when the engineer says so.
#include "DocumentTestSupport.h"

#include "platform/Cp1251.h"

namespace {

class SaveAndFocus : public DocumentWindow {
  protected:
    QString question(const QString& path) const {
        return "Файл " + path + " изменен другой программой после открытия. Заменить его?";
    }
};

TEST_F(SaveAndFocus, APlanChangedOnDiskIsReplacedOnlyWhenTheEngineerSaysSo) {
    load();
    const QString path = fixture("plan06.zvt", "p.zvt");
    ASSERT_TRUE(form->Открыть(path, false));
    dlg::script::clear();

    // Nothing changed on disk: saved without a question.
    form->УстановитьЗначениеПоля(id("ТЛКадНомер"), "моя правка");
    ДокументИзменен = true;
    EXPECT_TRUE(form->Form_KeyDown(83, 2)); // Ctrl+S
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_FALSE(ДокументИзменен);
    const QByteArray mine = bytes(path);

    // A colleague copies a newer version over it, of the same size even.
    QByteArray newer = mine;
    newer.replace(cp1251::encode("моя правка"), cp1251::encode("его правка"));
    ASSERT_NE(newer, mine);
    ASSERT_EQ(newer.size(), mine.size());
    struct Step {
        dlg::Answer answer;
        bool saved;
    };
    for (const Step& step : {Step{dlg::Answer::No, false}, Step{dlg::Answer::Yes, true}}) {
        SCOPED_TRACE(step.saved ? "Да" : "Нет");
        testsupport::writeBytes(path, newer);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(f.fileTime(QFileDevice::FileModificationTime).addSecs(5),
                                  QFileDevice::FileModificationTime));
        f.close();
        form->УстановитьЗначениеПоля(id("ТЛКадНомер"), "моя правка");
        ДокументИзменен = true;
        form->ЗаголовокОкна();
        dlg::script::clear();
        dlg::script::answer(step.answer);
        EXPECT_TRUE(form->Form_KeyDown(83, 2));
        EXPECT_EQ(messages(), QStringList{question(path)});
        EXPECT_EQ(dlg::script::asked()[0].defaultButton, 2);
        EXPECT_EQ(bytes(path), step.saved ? mine : newer);
        EXPECT_EQ(ДокументИзменен, !step.saved) << "the plan stays marked changed";
        EXPECT_EQ(form->windowTitle().contains('*'), !step.saved);
        EXPECT_EQ(status(), step.saved ? "Файл успешно сохранен." : "Файл не сохранен.");
    }

    // Its own save is what the next save compares with.
    dlg::script::clear();
    ДокументИзменен = true;
    EXPECT_TRUE(form->saveDocument());
    EXPECT_TRUE(messages().isEmpty());

    // Closing: "Да" to saving, then "Нет" to replacing the colleague's file,
    // keeps the window open with the plan unsaved.
    testsupport::writeBytes(path, newer + "\r\n");
    ДокументИзменен = true;
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    dlg::script::answer(dlg::Answer::No);
    EXPECT_FALSE(form->Form_QueryUnload());
    EXPECT_EQ(messages().size(), 2);
    EXPECT_EQ(messages().value(1), question(path));
    EXPECT_EQ(bytes(path), newer + "\r\n");
    EXPECT_TRUE(ДокументИзменен);

    // A new plan has no file of its own to compare with.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No); // "save the changes?" before the new plan
    form->СоздатьФайл();
    form->TextFile->setText(dir + "/p");
    testsupport::writeBytes(path, newer);
    ДокументИзменен = true;
    dlg::script::clear();
    EXPECT_TRUE(form->saveDocument());
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace
