// The template menus of the conclusion and act fields: what they offer and
// what choosing an item does.
#include "content/Templates.h"
#include "mainwindow/FieldsFixture.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "schema/EditorBox.h"
#include "schema/frmEditor.h"

#include <QMenu>
#include <algorithm>
#include <cstdio>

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

// The template's editor compares its save with the bytes it read: a file
// that took the template's place between the read and the window's laying out
// is asked about, and kept on "Нет".
TEST_F(TemplateMenus, TheTemplatesEditorAsksAboutAFileThatTookItsPlaceAsItOpened) {
    build(6, {"Заключение"});
    const QString file = path("temp.txt");
    testsupport::writeBytes(file, cp1251::encode("Итог\r\n"));
    rightClick("ЗИ");
    frmEditor::seams::afterRead = [&](const QString& read) {
        testsupport::writeBytes(read + ".other", cp1251::encode("Другой\r\n"));
        ASSERT_EQ(
            std::rename(QFile::encodeName(read + ".other").constData(), QFile::encodeName(read).constData()),
            0);
    };
    form->МенюШаблонТекста(int(form->ПунктыШаблонов.indexOf("Редактировать шаблон")));
    frmEditor::seams::afterRead = nullptr;
    auto* editor = form->findChild<frmEditor*>();
    ASSERT_TRUE(editor);
    editor->Text1->insert(QStringLiteral("Правка "));
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No);
    EXPECT_FALSE(editor->СохранитьФайл(file));
    const auto& asked = dlg::script::asked();
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const dlg::Asked& a) {
        return a.text.contains(QStringLiteral("изменен другой программой после открытия"));
    }));
    EXPECT_EQ(testsupport::readBytes(file), cp1251::encode("Другой\r\n"));
    editor->close();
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

// The items a template file gives: templates parted by empty lines, however
// many, whatever the line ends.
TEST(TemplateMenuItems, TemplatesArePartedByEmptyLines) {
    const QString plan = "Расчет по умолчанию", edit = "Редактировать шаблон";
    struct Case {
        QString text;
        bool act;
        QStringList items;
    };
    const Case cases[] = {
        {"", false, {plan, "", "-", edit}},
        {"", true, {"", "-", edit}},
        {"A\nB\n\n\nC\n", true, {"A\nB", "C", "-", edit}},
        {"A\r\n\r\n\r\n\r\nB1\r\nB2\r\n", false, {plan, "A", "B1\nB2", "-", edit}},
        {"A\n\n\n\n\n\nB\n\n", true, {"A", "B", "-", edit}},
        {"\nA", true, {"\nA", "-", edit}},
        {"\n\nA", false, {plan, "", "A", "-", edit}},
        // A carriage return of its own is no line end.
        {"a\r\rb\r\r\nc\r", true, {"a\r\rb\r\nc\r", "-", edit}},
        {"-\r\n\r\n&", true, {"-", "&", "-", edit}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ПунктыМенюШаблонов(c.text, c.act), c.items) << c.text.toStdString();

    // Ten megabytes of templates: every one in its place.
    QString large;
    constexpr int kCount = 400000;
    for (int k = 0; k < kCount; ++k)
        large += "шаблон " + QString::number(k) + "\r\nвторая строка" + (k % 3 ? "\r\n\r\n" : "\n\n\n\n");
    ASSERT_GT(large.size(), 10'000'000);
    const QStringList items = ПунктыМенюШаблонов(large, true);
    ASSERT_EQ(items.size(), kCount + 2);
    for (int k : {0, 1, 2, 3, kCount / 2, kCount - 1})
        EXPECT_EQ(items[k], "шаблон " + QString::number(k) + "\nвторая строка");
}

TEST(TemplateMenuItems, ACaptionIsOneLineOfAtMostAScreen) {
    EXPECT_EQ(ПодписьШаблона("А & Б\r\nВ\nГ"), "А && Б В Г");
    const QString caption = ПодписьШаблона(QString(100000, u'ж'));
    EXPECT_EQ(caption, QString(200, u'ж') + u'…');
}

// A long template file gives a menu of a page of templates, the rest a page
// at a time in submenus made when they are opened; every template can be chosen.
TEST_F(TemplateMenus, ALongListIsShownAPageAtATime) {
    build(6, {"Заключение"});
    constexpr int kCount = 1000;
    QStringList templates;
    for (int k = 1; k <= kCount; ++k)
        templates << "Шаблон " + QString::number(k);
    testsupport::writeBytes(path("temp.txt"), cp1251::encode(templates.join("\r\n\r\n")));
    rightClick("ЗИ");
    ASSERT_EQ(form->ПунктыШаблонов.size(), kCount + 3);

    QMenu* menu = form->КРНаименование;
    QStringList shown;
    QAction* last = nullptr;
    while (menu) {
        const QList<QAction*> actions = menu->actions();
        EXPECT_LE(actions.size(), 43);
        QMenu* next = nullptr;
        for (QAction* a : actions) {
            if (a->menu()) {
                next = a->menu();
                EXPECT_EQ(a->text(), "Еще шаблоны");
            } else {
                shown << (a->isSeparator() ? "-" : a->text());
                if (a->text() == "Шаблон " + QString::number(kCount)) last = a;
            }
        }
        if (next) Q_EMIT next->aboutToShow();
        menu = next;
    }
    // In the order of the file; the separator and the editing item end the first menu.
    QStringList expected = form->ПунктыШаблонов;
    expected.move(expected.size() - 2, 40);
    expected.move(expected.size() - 1, 41);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(form->КРНаименование1.size(), 43u);

    ASSERT_NE(last, nullptr);
    last->trigger();
    EXPECT_EQ(value("ЗИ"), "Шаблон 1000");
}

} // namespace
