// The start builds the page it shows first before the window is painted and
// the other pages after: a page reached early is built on the spot, and a
// page built late is the same as one built at once.
#include "DocumentTestSupport.h"

#include "core/Text.h"
#include "mainwindow/UserFiles.h"
#include "platform/Cp1251.h"
#include "platform/DatePicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class DeferredSections : public DocumentWindow {
  protected:
    void write(const QString& name, const QStringList& lines) {
        testsupport::writeBytes(home() + "/" + name, cp1251::encode(lines.join("\r\n") + "\r\n"));
    }
    // What a control shows and how it stands, as one line.
    static QString describe(const QString& family, int id, QWidget* w) {
        QString d = family + QString::number(id) + u' ' + QString::fromLatin1(w->metaObject()->className()) +
                    (w->isHidden() ? " hidden" : " shown") + (w->isEnabled() ? " on" : " off") +
                    " tab=" + w->property("TabIndex").toString() + " tip=" + w->toolTip();
        const QRect g = w->geometry();
        if (!w->isHidden())
            d += QString(" at %1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
        if (auto* le = qobject_cast<QLineEdit*>(w))
            d += " text=" + le->text() + (le->isReadOnly() ? " ro" : "");
        if (auto* te = qobject_cast<QPlainTextEdit*>(w)) d += " text=" + te->toPlainText();
        if (auto* cb = qobject_cast<QComboBox*>(w)) {
            d += " text=" + cb->currentText() + " items=";
            for (int i = 0; i < cb->count(); ++i)
                d += cb->itemText(i) + u'|';
        }
        if (auto* ch = qobject_cast<QCheckBox*>(w)) d += ch->isChecked() ? " checked" : " unchecked";
        if (auto* b = qobject_cast<QPushButton*>(w)) d += " caption=" + b->text();
        if (auto* l = qobject_cast<QLabel*>(w)) d += " caption=" + l->text();
        if (auto* dt = qobject_cast<DatePicker*>(w))
            d += dt->Format() == DatePicker::Time ? QString(" time")
                                                  : " date=" + dt->Value().date().toString();
        if (auto* g = qobject_cast<FlexGrid*>(w)) {
            d += QString(" %1x%2 width=%3").arg(g->Rows()).arg(g->Cols()).arg(g->width());
            for (int c = 0; c < g->Cols(); ++c)
                d += QString(" [%1 %2]").arg(g->TextMatrix(0, c)).arg(g->ColWidth(c));
            for (int r = 1; r < g->Rows(); ++r)
                for (int c = 0; c < g->Cols(); ++c)
                    d += u'/' + g->TextMatrix(r, c);
        }
        return d;
    }
    QStringList snapshot() const {
        QStringList lines;
        auto add = [&](const char* family, const auto& controls) {
            controls.forEach(
                [&](int id, QWidget* w) { lines << describe(QString::fromLatin1(family), id, w); });
        };
        add("Text", form->Text);
        add("TextM", form->TextM);
        add("Cm", form->Cm);
        add("DT", form->DT);
        add("Ch", form->Ch);
        add("FG", form->FG);
        add("Cmd", form->Cmd);
        add("Label", form->Label);
        add("LabelH", form->LabelH);
        add("Line", form->Line);
        for (size_t j = 0; j < form->CmT.size(); ++j)
            if (QComboBox* c = form->CmT[j]) lines << describe("CmT", int(j), c);
        lines << "caption " + form->windowTitle() << "tab " + QString::number(form->TS1->SelectedItem());
        return lines;
    }
    // The user's lists, remembered values and default rows reach pages built early and late.
    void userFilesForEveryPage() {
        const QString header = userListHeader();
        write("listzvt03.txt",
              {header, "\"Чертеж\",\"ЧУМасштаб\",\"1:500\"", "\"Титульный\",\"КИВыбрать\",\"нет\""});
        write("tabl03.txt", {"|ИДГеоОснова", "1//a//b*2//c"});
        settings::save("Settings", "ШБПриложение", "шаблон приложения");
        settings::save("Settings", "МПВсеФайлыОдинПуть", "1");
    }
    void TearDown() override {
        settings::remove("Settings", "ШБПриложение");
        DocumentWindow::TearDown();
    }
};

TEST_F(DeferredSections, APageBuiltAfterTheStartIsTheSameAsOneBuiltAtOnce) {
    userFilesForEveryPage();
    load();
    const int late = id("ЧУМасштаб");
    ASSERT_GE(late, 0);
    EXPECT_FALSE(form->Cm.built(late)) << "the drawing page waits for the first paint";
    EXPECT_TRUE(form->Label.built(id("МПВерсияXML"))) << "the first page is built at once";
    EXPECT_TRUE(form->Label.built(id("ШБПриложение"))) << "a remembered value builds its page at once";
    form->ПостроитьОтложенныеРазделы();
    EXPECT_TRUE(form->Cm.built(late));
    EXPECT_FALSE(ДокументИзменен);
    const QStringList built = snapshot();

    // The same new plan built at once, as the start builds it.
    ИдетЗагрузка = true;
    form->СоздатьФайл();
    ИдетЗагрузка = false;
    EXPECT_FALSE(ДокументИзменен);
    const QStringList atOnce = snapshot();
    ASSERT_EQ(built.size(), atOnce.size());
    for (qsizetype i = 0; i < built.size(); ++i)
        EXPECT_EQ(built[i], atOnce[i]);
    EXPECT_TRUE(built.join('\n').contains("1:500|")) << "the user's list reaches a late page";
}

TEST_F(DeferredSections, AControlReachedBeforeItsPageIsBuiltBuildsThePage) {
    load();
    const QString caption = form->windowTitle();
    const int sourceGrid = id("ИДГеоОснова");
    ASSERT_FALSE(form->FG.built(sourceGrid));
    FlexGrid* g = form->FG.at(sourceGrid);
    ASSERT_TRUE(g);
    EXPECT_GT(g->Cols(), 2);
    EXPECT_TRUE(g->isHidden());
    // The whole page came with it, and building it edited nothing.
    EXPECT_TRUE(form->Label.built(sourceGrid));
    EXPECT_FALSE(ДокументИзменен);
    EXPECT_EQ(form->windowTitle(), caption);
    // A value written into a page not built yet lands in its field.
    const int act = id("АктКИФИО");
    ASSERT_FALSE(form->Cm.built(act));
    EXPECT_TRUE(form->УстановитьЗначениеПоля(act, "Иванов И.И."));
    EXPECT_EQ(form->ЗначениеПоля(act), "Иванов И.И.");
    // A check box of a page not built reads as it will be built.
    const int keepWidths = id("МПШиринаГраф");
    ASSERT_FALSE(form->Ch.built(keepWidths));
    EXPECT_EQ(form->ЗначениеПоля(keepWidths), "1");
}

TEST_F(DeferredSections, TheOtherPagesAreBuiltAfterTheFirstPaint) {
    load();
    const int lastPage = id("АктКИФИО");
    ASSERT_FALSE(form->Cm.built(lastPage));
    form->show();
    // However long the pages take on a busy machine (a hang aside).
    ASSERT_TRUE(
        testsupport::eventsUntil([&] { return form->Cm.built(lastPage); }, "the last page to be built"));
    EXPECT_FALSE(ДокументИзменен);
}

} // namespace
