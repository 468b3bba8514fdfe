// The exchange window driven offscreen over a small exchange log.
#include "exchange/frmExchange.h"
#include "core/Files.h"
#include "core/Unavailable.h"
#include "exchange/ExchangeLog.h"
#include "mainwindow/Copies.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "platform/StatusBarEx.h"
#include "platform/TreeViewEx.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Serializes the log without indentation so a test can compare it whole before and after a
// command, or search it for text.
QString журналСтрокой() {
    std::ostringstream out;
    ЖурналОбмена.document_element().print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

// The log holds plan A, whose file exists, with one send block of two new packages. a1 has four
// receipts: one empty, one without sfile and one naming a missing file; a2 has none. The log also
// holds /gone/b.zvt, whose file does not exist. Log saves are counted through a hook instead of
// being written.
class ExchangeWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        dlg::script::clear();
        plans = testsupport::freshDir(QStringLiteral("plans"));
        planA = plans + QStringLiteral("/Дом.zvt");
        testsupport::writeBytes(planA, "plan");
        received = testsupport::freshDir(QStringLiteral("received"));
        testsupport::writeBytes(received + QStringLiteral("/v.pdf"), "pdf");
        загрузить(
            QStringLiteral("<root date_update='01.02.2021 10:00:00'>"
                           "<zvtfiles path='%1' new='1' date_change='04.05.2021 09:08:07'>"
                           "<send id='S1'>"
                           "<zip filezip='/z/a1.zip' status='Y' new='1' typereq='Y' num='11'>"
                           "<receipt sname='Выписка' snum='12' sdate='01.02.2020 10:00:00' sfile='%2/v.pdf'/>"
                           "<receipt/><receipt sname='Без файла'/><receipt sfile='/gone/x.pdf'/></zip>"
                           "<zip filezip='/z/a2.zip' status='W' new='1' num='22'/>"
                           "</send></zvtfiles>"
                           "<zvtfiles path='/gone/b.zvt'><file/></zvtfiles>"
                           "</root>")
                .arg(planA, received));
        // The main-window hooks and the save hook are global, so SetUp keeps them and TearDown
        // puts them back.
        hooks = главноеОкноОбмена();
        saves = 0;
        saveBefore = СохранитьЖурналОбмена();
        СохранитьЖурналОбмена() = [this] { ++saves; };
    }
    void TearDown() override {
        // QPointer is null once the window has deleted itself, and this delete then does nothing.
        delete w;
        главноеОкноОбмена() = hooks;
        СохранитьЖурналОбмена() = saveBefore;
        EXPECT_EQ(dlg::script::pending(), 0u);
    }
    void загрузить(const QString& xml) {
        // reset drops the previous log before the new one is loaded.
        ЖурналОбмена.reset();
        ASSERT_TRUE(ЖурналОбмена.load_string(xml.toUtf8().constData()));
    }
    frmExchange& окно() {
        // Created lazily and given a size, so the item rectangles the mouse tests use lie inside
        // the viewport.
        if (!w) {
            w = new frmExchange;
            w->resize(1000, 700);
        }
        return *w;
    }
    // Opens the window for the plan, as the main window's command does.
    frmExchange& открытьДля(const QString& find, const QString& findZip = QString()) {
        frmExchange& x = окно();
        x.find = find;
        x.findZip = findZip;
        // The window reads find and findZip on activation; the tests below show that it clears
        // them afterwards.
        x.Form_Activate();
        return x;
    }
    QTreeWidgetItem* узел(TreeViewEx* tree, const char* key) { return tree->Node(QString::fromUtf8(key)); }
    QString текстКорня(const char* key) { return узел(окно().trMP, key)->text(0); }
    QStringList вопросы() const {
        QStringList texts;
        for (const dlg::Asked& a : dlg::script::asked())
            texts << a.text;
        return texts;
    }

    QPointer<frmExchange> w;
    QString plans, planA, received;
    ГлавноеОкноОбмена hooks;
    std::function<void()> saveBefore;
    int saves = 0;
};

} // namespace

TEST_F(ExchangeWindow, ActivationForAPlanShowsItsPackagesAndClearsNewMarks) {
    // Upper-casing the path checks that the plan is found in any letter case. 0k is the key of the
    // first plan.
    frmExchange& x = открытьДля(planA.toUpper());
    EXPECT_EQ(x.SB1->PanelText(1), QStringLiteral("Последнее обновление: 01.02.2021 10:00:00"));
    EXPECT_EQ(текстКорня("file"), QStringLiteral("Технические планы (1)"));
    QTreeWidgetItem* plan = узел(x.trMP, "0k");
    ASSERT_TRUE(plan);
    EXPECT_EQ(x.trMP->SelectedItem(), plan);
    EXPECT_TRUE(plan->parent()->isExpanded());
    // Opening the branch sets the root's picture to 15; ExpandingAll shows 17 once it is
    // collapsed.
    EXPECT_EQ(TreeViewEx::Image(plan->parent()), 15);
    EXPECT_EQ(x.Frame2->title(), QStringLiteral("Дом.zvt"));
    EXPECT_TRUE(x.find.isEmpty());

    // Packages with their status pictures; received documents beneath, keyed apart.
    ASSERT_EQ(x.trFiles->topLevelItemCount(), 2);
    QTreeWidgetItem* a1 = x.trFiles->topLevelItem(0);
    EXPECT_EQ(a1->text(0), QStringLiteral("a1.zip"));
    EXPECT_EQ(TreeViewEx::Image(a1), 28);
    EXPECT_EQ(TreeViewEx::Image(x.trFiles->topLevelItem(1)), 27);
    // Only three of the four receipts get a node, since the empty one is skipped. The third row,
    // for the receipt naming a missing file, has a key ending in 0/4 and the default name because
    // it has none.
    ASSERT_EQ(a1->childCount(), 3);
    EXPECT_EQ(a1->child(0)->text(0), QStringLiteral("Выписка № 12 от 01.02.2020 10:00:00"));
    EXPECT_EQ(TreeViewEx::Key(a1->child(2)), QStringLiteral("0k send 0/4"));
    EXPECT_EQ(a1->child(2)->text(0), QStringLiteral("Полученный документ"));
    EXPECT_TRUE(a1->isExpanded());

    // The first package is chosen: its details, and its new mark is gone.
    EXPECT_EQ(x.trFiles->SelectedItem(), a1);
    EXPECT_EQ(x.Frame3->title(), QStringLiteral("a1.zip - Постановка на учет ОКС"));
    EXPECT_EQ(x.ТекстПоля("status"), QStringLiteral("Успешно."));
    EXPECT_EQ(x.ТекстПоля("date_change"), QStringLiteral("04.05.2021 09:08:07"));
    EXPECT_FALSE(TreeViewEx::Bold(a1));
    EXPECT_TRUE(TreeViewEx::Bold(plan)); // a2 is still new
    EXPECT_EQ(текстКорня("send"), QStringLiteral("Отправленные (1 / 1)"));
    EXPECT_EQ(saves, 1);

    // A received document shows its package; the last new package clears the plan.
    x.ВыбратьПакет(a1->child(0));
    EXPECT_EQ(x.ТекстПоля("num"), QStringLiteral("11"));
    // Selecting a2 clears the last new mark. The plan loses bold, the count of new plans drops to
    // 0, no new attribute is left, and the log is saved a second time.
    x.trFiles->Select(x.trFiles->topLevelItem(1));
    x.ВыбратьПакет(x.trFiles->topLevelItem(1));
    EXPECT_EQ(x.ТекстПоля("num"), QStringLiteral("22"));
    EXPECT_FALSE(TreeViewEx::Bold(plan));
    EXPECT_EQ(текстКорня("send"), QStringLiteral("Отправленные (0 / 1)"));
    EXPECT_FALSE(журналСтрокой().contains(QStringLiteral("new=")));
    EXPECT_EQ(saves, 2);
    // These answer the main window's commands for the chosen package.
    EXPECT_EQ(x.ВыбранныйПакетТекст(), QStringLiteral("a2.zip"));
    EXPECT_EQ(x.ВыбранныйПакетПуть(), QStringLiteral("/z/a2.zip"));

    // A root shows nothing.
    x.trMP_NodeClick(узел(x.trMP, "send"));
    EXPECT_EQ(x.trFiles->topLevelItemCount(), 0);
    EXPECT_EQ(x.Frame2->title(), QString());
    EXPECT_EQ(x.ТекстПоля("wkqname"), QString());
}

TEST_F(ExchangeWindow, CountsOfSentPlansAreTakenFromTheLog) {
    // The plan itself carries no new mark, its package does: clearing the
    // package leaves the count of new plans as the log has it (not −1).
    загрузить(QStringLiteral("<root><zvtfiles path='/p/a.zvt'><send><zip filezip='/z/a.zip' new='1'/></send>"
                             "</zvtfiles></root>"));
    frmExchange& x = открытьДля(QStringLiteral("/p/a.zvt"));
    EXPECT_EQ(текстКорня("send"), QStringLiteral("Отправленные (0 / 1)"));
    // The package's own mark is cleared on activation, as in the first test.
    EXPECT_FALSE(TreeViewEx::Bold(x.trFiles->topLevelItem(0)));
}

TEST_F(ExchangeWindow, FindZipAloneKeepsThePlansAndChoosesThePackage) {
    frmExchange& x = открытьДля(planA);
    QTreeWidgetItem* plan = x.trMP->SelectedItem();
    // The path matches in any letter case, and the text after | matches the send element's id S1.
    // find is empty, so the plan selection stays.
    x.findZip = QStringLiteral("/Z/A2.ZIP|S1");
    x.Form_Activate();
    EXPECT_EQ(x.trMP->SelectedItem(), plan);
    EXPECT_EQ(x.ВыбранныйПакетПуть(), QStringLiteral("/z/a2.zip"));
    // findZip is cleared once it has been used.
    EXPECT_TRUE(x.findZip.isEmpty());
}

TEST_F(ExchangeWindow, SavedRootFlagsAreAppliedOnce) {
    // The window is created without activation, so the files root starts collapsed.
    frmExchange& x = окно();
    QTreeWidgetItem* files = узел(x.trMP, "file");
    QTreeWidgetItem* sent = узел(x.trMP, "send");
    ASSERT_FALSE(files->isExpanded());
    // Flags set before an activation expand the files root and leave the sent root closed.
    x.msWQ = {true, false};
    x.Form_Activate();
    EXPECT_TRUE(files->isExpanded());
    EXPECT_FALSE(sent->isExpanded());
    EXPECT_EQ(TreeViewEx::Image(files), 15);
    // A second activation does not apply the flags again, so the collapse made here holds.
    files->setExpanded(false);
    x.Form_Activate();
    EXPECT_FALSE(files->isExpanded());
}

TEST_F(ExchangeWindow, OpeningAPlan) {
    QStringList opened;
    int asks = 0;
    bool stay = true;
    // Returning true from СохранитьСпросить lets the open go ahead, and stay makes it refuse. asks
    // counts how often the question came.
    главноеОкноОбмена().СохранитьСпросить = [&] {
        ++asks;
        return !stay;
    };
    главноеОкноОбмена().Открыть = [&](const QString& path) {
        opened << path + (ИдетЗагрузка ? "|loading" : "");
        return true;
    };
    frmExchange& x = окно();
    // Nothing chosen and a root both get the same exclamation, and a plan whose file is gone gets
    // a critical message. None of these three asks to save.
    x.Toolbar1_ButtonClick(QStringLiteral("keyOpen")); // nothing chosen
    x.trMP->Select(узел(x.trMP, "send"));
    x.Toolbar1_ButtonClick(QStringLiteral("keyOpen")); // a root
    x.trMP->Select(узел(x.trMP, "1k"));
    x.Toolbar1_ButtonClick(QStringLiteral("keyOpen")); // its file is gone
    EXPECT_EQ(вопросы(),
              (QStringList{"Файл технического плана не выбран.", "Файл технического плана не выбран.",
                           "Невозможно открыть файл, так как он не найден."}));
    EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Exclamation);
    EXPECT_EQ(dlg::script::asked()[2].icon, dlg::Icon::Critical);

    x.trMP->Select(узел(x.trMP, "0k"));
    // The question is asked, but the answer keeps the open document, so Открыть is not called.
    x.Toolbar1_ButtonClick(QStringLiteral("keyOpen")); // the user keeps the open document
    EXPECT_TRUE(opened.isEmpty());
    stay = false;
    x.Toolbar1_ButtonClick(QStringLiteral("keyOpen"));
    // ИдетЗагрузка is true while Открыть runs and false after it. The save question came once for
    // each attempt on the existing plan.
    EXPECT_EQ(opened, QStringList{planA + "|loading"});
    EXPECT_EQ(asks, 2);
    EXPECT_FALSE(ИдетЗагрузка);
}

TEST_F(ExchangeWindow, PlacementAndRootFlagsWhenClosed) {
    const QString S = QStringLiteral("Settings");
    // Removing the placement keys first lets the test tell what closing writes.
    for (const char* k : {"frmExchangeLeft", "frmExchangeWidth", "frmExchangeState"})
        settings::remove(S, QString::fromUtf8(k));
    frmExchange& x = открытьДля(planA);
    x.show();
    x.close();
    // Closing schedules the window's deletion; sending the deferred deletions runs it now, which
    // nulls w.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(settings::get(S, QStringLiteral("frmExchangeWidth")).isEmpty());
    // A window in normal state saves its size, state 0, and each root's expanded flag as the text
    // False or True.
    EXPECT_EQ(settings::get(S, QStringLiteral("frmExchangeState")), QStringLiteral("0"));
    EXPECT_EQ(settings::get(QStringLiteral("Setting"), QStringLiteral("fileexpand")),
              QStringLiteral("False"));
    EXPECT_EQ(settings::get(QStringLiteral("Setting"), QStringLiteral("sendexpand")), QStringLiteral("True"));

    // Minimized: neither place nor size, but the state and the flags.
    for (const char* k : {"frmExchangeLeft", "frmExchangeWidth", "frmExchangeState"})
        settings::remove(S, QString::fromUtf8(k));
    frmExchange& y = окно();
    узел(y.trMP, "file")->setExpanded(true);
    y.show();
    // When minimized, the placement keys are not written, but the state and the flags are.
    y.setWindowState(Qt::WindowMinimized);
    y.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(settings::contains(S, QStringLiteral("frmExchangeWidth")));
    EXPECT_FALSE(settings::contains(S, QStringLiteral("frmExchangeLeft")));
    EXPECT_EQ(settings::get(S, QStringLiteral("frmExchangeState")), QStringLiteral("0"));
    EXPECT_EQ(settings::get(QStringLiteral("Setting"), QStringLiteral("fileexpand")), QStringLiteral("True"));
    EXPECT_EQ(settings::get(QStringLiteral("Setting"), QStringLiteral("sendexpand")),
              QStringLiteral("False"));
}

TEST_F(ExchangeWindow, TheOneWindowOfTheMainWindowsCommands) {
    // Once ПодключитьОкноОбмена is called, the main window's commands get an frmExchange; it is
    // built once and returned again on later calls.
    ПодключитьОкноОбмена();
    ОкноОбменаИнтерфейс* one = ОкноОбмена();
    ASSERT_TRUE(dynamic_cast<frmExchange*>(one));
    EXPECT_EQ(ОкноОбмена(), one);
    EXPECT_EQ(ЗагруженноеОкноОбмена(), one);
    // w takes the window so TearDown can delete it if closing does not.
    w = static_cast<frmExchange*>(one->Окно());
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the close and the deferred deletion, the loaded window is forgotten.
    EXPECT_EQ(ЗагруженноеОкноОбмена(), nullptr);
}

TEST_F(ExchangeWindow, ToolTipsAndTheMenuOfReceivedDocuments) {
    frmExchange& x = открытьДля(planA);
    x.show();
    // Item rectangles only mean something once the window is shown and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&x));
    QTreeWidgetItem* plan = узел(x.trMP, "0k");
    const QRect r = x.trMP->visualItemRect(plan);
    // Hovering over a plan node sets the tree's tool tip to the plan's full path.
    x.ПодсказкаУзла(x.trMP, r.center());
    EXPECT_EQ(x.trMP->toolTip(), planA);
    // Moving within the node keeps the tip; moving off every node empties it.
    x.trMP->setToolTip(QStringLiteral("kept"));
    x.ПодсказкаУзла(x.trMP, r.center() + QPoint(3, 1));
    EXPECT_EQ(x.trMP->toolTip(), QStringLiteral("kept"));
    x.ПодсказкаУзла(x.trMP, QPoint(5, x.trMP->viewport()->height() - 2));
    EXPECT_EQ(x.trMP->toolTip(), QString());

    // No menu over a package or an empty area; over a received document it is
    // chosen first, and a document without a file gives no menu.
    QTreeWidgetItem* a1 = x.trFiles->topLevelItem(0);
    x.МенюФайла(x.trFiles, x.trFiles->visualItemRect(a1).center());
    x.МенюФайла(x.trFiles, QPoint(5, x.trFiles->viewport()->height() - 2));
    EXPECT_FALSE(x.gr->isVisible());
    EXPECT_TRUE(x.ВыбранныйПуть.isEmpty());
    x.МенюФайла(x.trFiles, x.trFiles->visualItemRect(a1->child(1)).center());
    EXPECT_EQ(x.trFiles->SelectedItem(), a1->child(1));
    EXPECT_FALSE(x.gr->isVisible());
    x.МенюФайла(x.trFiles, x.trFiles->visualItemRect(a1->child(0)).center());
    EXPECT_EQ(x.trFiles->SelectedItem(), a1->child(0));
    // The menu keeps the document's file path for its actions.
    EXPECT_EQ(x.ВыбранныйПуть, received + QStringLiteral("/v.pdf"));
    EXPECT_TRUE(x.gr->isVisible());
    x.gr->hide();
    // For the main window's commands a received document stands for its package.
    EXPECT_EQ(x.ВыбранныйПакетПуть(), QStringLiteral("/z/a1.zip"));
    EXPECT_EQ(x.ВыбранныйПакетТекст(), QStringLiteral("a1.zip"));

    QList<QUrl> shown;
    // The opener is replaced so that opening a folder is recorded instead of launching anything.
    // The first trigger opens the folder of v.pdf; the second finds no file and shows a message
    // instead.
    УстановитьОткрыватель([&](const QUrl& u) {
        shown << u;
        return true;
    });
    x.путь->trigger();
    x.ВыбранныйПуть = QStringLiteral("/gone/x.pdf");
    x.путь->trigger();
    // Puts the default opener back.
    УстановитьОткрыватель({});
    EXPECT_EQ(shown, QList<QUrl>{QUrl::fromLocalFile(received)});
    EXPECT_EQ(вопросы(), QStringList{"Файл \"x.pdf\", расположенный в папке \"/gone\", не найден."});
}

TEST_F(ExchangeWindow, ExpandingAllWorksOnTheFocusedTree) {
    frmExchange& x = открытьДля(QStringLiteral("/gone/b.zvt"));
    x.show();
    x.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&x));
    // While another control has focus, keyExpand changes neither tree.
    x.repair->setFocus();
    x.Toolbar1_ButtonClick(QStringLiteral("keyExpand"));
    EXPECT_FALSE(узел(x.trMP, "send")->isExpanded());
    x.trMP->setFocus();
    x.Toolbar1_ButtonClick(QStringLiteral("keyExpand"));
    EXPECT_TRUE(узел(x.trMP, "send")->isExpanded());
    EXPECT_TRUE(x.trMP->hasFocus());
    // keyMinim collapses every root and sets the collapsed picture 17.
    x.Toolbar1_ButtonClick(QStringLiteral("keyMinim"));
    EXPECT_FALSE(узел(x.trMP, "send")->isExpanded());
    EXPECT_FALSE(узел(x.trMP, "file")->isExpanded());
    EXPECT_EQ(TreeViewEx::Image(узел(x.trMP, "file")), 17);
}

TEST_F(ExchangeWindow, SeveralContainersAndManyPackagesKeepTheirOwnRecords) {
    QString zips;
    // Twelve packages go in the first send, and only p1 gets a receipt. A second send holds a
    // comment and one more package.
    for (int i = 0; i < 12; ++i)
        zips += QStringLiteral("<zip filezip='/z/p%1.zip' num='n%1'>%2</zip>")
                    .arg(i)
                    .arg(i == 1 ? QStringLiteral("<receipt sname='Р'/>") : QString());
    загрузить(QStringLiteral("<root><zvtfiles path='/p/a.zvt'><send>%1</send><send><!-- note --><zip "
                             "filezip='/z/second.zip' num='второй'/></send></zvtfiles></root>")
                  .arg(zips));
    // findZip picks the package in the second send; the comment node before it is skipped.
    frmExchange& x = открытьДля(QStringLiteral("/p/a.zvt"), QStringLiteral("/z/second.zip"));
    // Package 11 and the first document of package 1 both stand in the tree.
    ASSERT_EQ(x.trFiles->topLevelItemCount(), 13);
    EXPECT_EQ(x.trFiles->topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(x.trFiles->topLevelItem(11)->text(0), QStringLiteral("p11.zip"));
    EXPECT_EQ(x.ТекстПоля("num"), QStringLiteral("второй"));
    // Choosing p11 shows its own number, so rows past ten keep their own records.
    x.ВыбратьПакет(x.trFiles->topLevelItem(11));
    EXPECT_EQ(x.ТекстПоля("num"), QStringLiteral("n11"));
}

TEST_F(ExchangeWindow, DeletingFromTheListsAndPortalCommands) {
    frmExchange& x = открытьДля(planA, QStringLiteral("/z/a2.zip"));
    const QString before = журналСтрокой();
    // The portal's commands say so in the status line, and in a box the first time in a run.
    ЗабытьПоказанноеНедоступно();
    // Both rounds write the notice to the status line; only the first round shows boxes.
    for (int run = 1; run <= 2; ++run) {
        dlg::script::clear();
        for (const char* key : {"keySend", "keyRefresh"}) {
            x.Toolbar1_ButtonClick(QString::fromUtf8(key));
            EXPECT_TRUE(
                x.SB1->PanelText(1).contains(QStringLiteral("обмен с порталом Росреестра в этой программе "
                                                            "недоступен")))
                << key;
        }
        const QStringList boxes{
            "Отправка: обмен с порталом Росреестра в этой программе недоступен.",
            "Обновление статусов: обмен с порталом Росреестра в этой программе недоступен."};
        EXPECT_EQ(вопросы(), run == 1 ? boxes : QStringList());
    }
    // The refresh submenu and the repair button leave the log unchanged.
    x.Toolbar1_ButtonMenuClick(QStringLiteral("keyRefresh"), QStringLiteral("keyRefreshZ"));
    x.repair->click();
    EXPECT_EQ(журналСтрокой(), before);
    dlg::script::clear();

    // No keeps the log as it was; the question names the chosen package.
    dlg::script::answer(dlg::Answer::No);
    x.Toolbar1_ButtonClick(QStringLiteral("keyDelete"));
    EXPECT_EQ(вопросы(), QStringList{"Удалить из списка ZIP-архив \"a2.zip\"?"});
    EXPECT_EQ(журналСтрокой(), before);
    dlg::script::answer(dlg::Answer::Yes);
    x.Toolbar1_ButtonClick(QStringLiteral("keyDelete"));
    EXPECT_FALSE(журналСтрокой().contains(QStringLiteral("a2.zip")));
    ASSERT_EQ(x.trFiles->topLevelItemCount(), 1);
    // After a2 is deleted, the plan stays chosen and a1 remains in the list.
    EXPECT_EQ(x.trMP->SelectedItem(), узел(x.trMP, "0k"));

    // With the plans' tree focused, the plan goes with all it holds.
    x.show();
    x.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&x));
    // With the plans tree focused, the delete removes the whole plan with its packages.
    x.trMP->setFocus();
    dlg::script::answer(dlg::Answer::Yes);
    x.Toolbar1_ButtonClick(QStringLiteral("keyDelete"));
    EXPECT_FALSE(журналСтрокой().contains(QStringLiteral("a1.zip")));
    EXPECT_EQ(текстКорня("send"), QStringLiteral("Отправленные (0 / 0)"));
    // Keys follow position, so b.zvt, now first, becomes 0k.
    EXPECT_EQ(x.trMP->topLevelItem(0)->childCount(), 1); // b.zvt is now 0k
    // At least two saves, one for each confirmed delete.
    EXPECT_GE(saves, 2);
}
