// The template menus of the conclusion and act fields: what they offer and
// what choosing an item does.
#include "mainwindow/FieldsFixture.h"
#include "platform/Cp1251.h"

namespace {

class TemplateMenus : public FieldsFixture {
  protected:
    void TearDown() override {
        QFile::remove(path("temp.txt"));
        QFile::remove(path("tempAct.txt"));
        FieldsFixture::TearDown();
    }
    static QString path(const QString& name) { return testsupport::home() + "/" + name; }
    void rightClick(const QString& key) {
        form->TextM_MouseUp(id(key), 2, QPoint());
        if (form->КРНаименование) form->КРНаименование->hide();
        if (form->ОУВидИспользования) form->ОУВидИспользования->hide();
    }
};

TEST_F(TemplateMenus, PlanTemplatesAreExpandedIntoTheConclusion) {
    build(6, {"Заключение"});
    QFile::remove(path("temp.txt"));
    rightClick("ЗИ");
    EXPECT_TRUE(QFile::exists(path("temp.txt")));
    EXPECT_EQ(form->ПунктыШаблонов, QStringList({"Расчет по умолчанию", "", "-", "Редактировать шаблон"}));

    set("ТЛПодготовлен", "Иванов");
    testsupport::writeBytes(
        path("temp.txt"),
        cp1251::encode("Подготовлен: <ТЛПодготовлен>#\r\n\r\n\r\n\r\nРасчет по умолчанию\r\n"));
    rightClick("ЗИ");
    ASSERT_EQ(form->ПунктыШаблонов, QStringList({"Расчет по умолчанию", "Подготовлен: <ТЛПодготовлен>#",
                                                 "Расчет по умолчанию", "-", "Редактировать шаблон"}));
    EXPECT_EQ(form->ПолеМеню, id("ЗИ"));
    form->МенюШаблонТекста(1);
    EXPECT_EQ(value("ЗИ"), "Подготовлен: Иванов#");
    // A template that reads as a command is that command.
    dlg::script::answer(dlg::Answer::No);
    form->МенюШаблонТекста(2);
    EXPECT_EQ(messages(), std::vector<QString>(
                              {"Заключение кадастрового инженера уже было заполнено. Заполнить заново?"}));
    EXPECT_EQ(value("ЗИ"), "Подготовлен: Иванов#");
}

// Templates written in UTF-8 (with or without the byte order mark) read as their text.
TEST_F(TemplateMenus, TemplatesInUtf8) {
    build(6, {"Заключение", "Акт"});
    testsupport::writeBytes(path("temp.txt"), QByteArray("\xEF\xBB\xBFИзмерения выполнены\r\n\r\nИтог"));
    testsupport::writeBytes(path("tempAct.txt"), QByteArray("Границы согласованы\n"));
    rightClick("ЗИ");
    EXPECT_EQ(form->ПунктыШаблонов, QStringList({"Расчет по умолчанию", "Измерения выполнены", "Итог", "-",
                                                 "Редактировать шаблон"}));
    rightClick("АктЗИ");
    EXPECT_EQ(form->ПунктыШаблонов, QStringList({"Границы согласованы", "-", "Редактировать шаблон"}));
}

TEST_F(TemplateMenus, ActTemplatesReadFromAFileWithLineFeeds) {
    build(6, {"Акт"});
    testsupport::writeBytes(path("tempAct.txt"), cp1251::encode("A\nB\n\n\nC\n"));
    rightClick("АктЗИ");
    EXPECT_EQ(form->ПунктыШаблонов, QStringList({"A\nB", "C", "-", "Редактировать шаблон"}));
    int visible = 0;
    for (QAction* a : form->ОУВидИспользования1)
        visible += a->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 4);
    form->МенюШаблонАкта(1);
    EXPECT_EQ(value("АктЗИ"), "C");

    // Fewer templates hide the items of the earlier ones.
    testsupport::writeBytes(path("tempAct.txt"), QByteArray());
    rightClick("АктЗИ");
    visible = 0;
    for (QAction* a : form->ОУВидИспользования1)
        visible += a->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 2);
}

} // namespace
