// The main window's exchange panel, exchange key and support mail key.
#include "exchange/ExchangeLog.h"
#include "exchange/ExchangeWindow.h"
#include "exchange/LogFile.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/StatusBarEx.h"
#include "platform/ToolBarEx.h"
#include "testsupport.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Window : public ОкноОбменаИнтерфейс {
  public:
    QStringList found;
    void Form_Activate() override {
        found << find;
        find.clear();
    }
    void Toolbar1_ButtonClick(const QString&) override {}
    QString ВыбранныйПакетТекст() const override { return {}; }
    QString ВыбранныйПакетПуть() const override { return {}; }
    void ПоказатьДокументы(const QString&, pugi::xml_node) override {}
    QWidget* Окно() override { return nullptr; }
};

// A main window loaded with no exchange log, in memory or on disk.
void загрузитьБезЖурнала(Form1& form) {
    ЗабытьЖурнал();
    QFile::remove(ФайлЖурнала());
    dlg::script::clear();
    form.Form_Load();
}

} // namespace

// Reading the log derives its key: the start shows the window first and fills
// the panel's status after the first paint.
TEST(MainWindowExchange, TheStartReadsTheLogAfterTheWindowIsPainted) {
    Form1 form;
    загрузитьБезЖурнала(form);
    ASSERT_FALSE(form.frmPortal->isHidden());
    EXPECT_FALSE(ЖурналОбмена.document_element());
    form.show();
    // However long the first paint takes on a busy machine (a hang aside).
    EXPECT_TRUE(testsupport::eventsUntil([] { return bool(ЖурналОбмена.document_element()); },
                                         "the exchange log to be read"));
    form.close();
}

TEST(MainWindowExchange, PanelStatusKeysAndMail) {
    Form1 form;
    загрузитьБезЖурнала(form);
    const QString plan = testsupport::freshDir(QStringLiteral("планы")) + QStringLiteral("/Объект.zvt");
    form.TextFile->setText(plan);
    ASSERT_TRUE(ЖурналЗагружен(true));
    pugi::xml_node e = ЖурналОбмена.document_element().append_child("zvtfiles");
    e.append_attribute("path").set_value(plan.toUpper().toUtf8().constData());
    pugi::xml_node zip = e.append_child("send").append_child("zip");
    zip.append_attribute("num").set_value("12");
    zip.append_attribute("new").set_value("1");
    zip.append_attribute("status").set_value("Y");

    form.btnSend->setEnabled(true);
    form.Toolbar1->Buttons(QStringLiteral("keyPortal"))->setValue(1);
    form.ЗагрузкаЗавершена = true;
    form.Toolbar1_ButtonClick(QStringLiteral("keyPortal"));
    EXPECT_EQ(form.status->text(), QStringLiteral("успешно."));
    EXPECT_EQ(form.lblSendUpd->text(), QStringLiteral("1 / 1"));
    EXPECT_TRUE(form.lblSendUpd->font().bold());
    EXPECT_FALSE(form.btnSend->isEnabled());
    EXPECT_FALSE(form.btnRefresh->isEnabled());

    // A document opened while the panel shows: its own status.
    ASSERT_TRUE(form.writeDocumentFile(plan));
    form.lblSendUpd->setText(QStringLiteral("-"));
    ASSERT_TRUE(form.Открыть(plan, false));
    EXPECT_EQ(form.lblSendUpd->text(), QStringLiteral("1 / 1"));

    // The exchange key: the window at the plan, or the status bar's word that there is none.
    form.Toolbar1_ButtonClick(QStringLiteral("keyMail"));
    EXPECT_EQ(form.SB1->PanelText(1), QStringLiteral("Окно обмена информацией с Росреестром недоступно."));
    Window* window = nullptr;
    УстановитьСоздателяОкнаОбмена([&] { return window = new Window; });
    form.Toolbar1_ButtonClick(QStringLiteral("keyMail"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->found, QStringList{plan});
    form.btnInfo_Click();
    EXPECT_EQ(window->found.size(), 2);
    ОкноОбменаЗакрыто(window);
    delete window;
    УстановитьСоздателяОкнаОбмена(nullptr);

    // The support mail key opens its form over the main window.
    dlg::script::clear();
    form.Toolbar1_ButtonClick(QStringLiteral("keySendMail"));
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_EQ(dlg::script::asked()[0].kind, QStringLiteral("modal"));
    EXPECT_EQ(dlg::script::asked()[0].text, QStringLiteral("frmTPmail"));
    dlg::script::clear();
    ЗабытьЖурнал();
    QFile::remove(ФайлЖурнала());
}
