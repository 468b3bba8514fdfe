// The reference-list search window driven as the user drives it: opened by a
// combo box's search, typed into, sorted, chosen from and closed in every way.
#include "windows/frmClsf.h"
#include "core/Combos.h"
#include "core/DialogState.h"
#include "definitions/Definitions.h"
#include "platform/AtomicFileSeams.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/ToolBarEx.h"
#include "testsupport.h"
#include "windows/ReferenceRows.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// Each test sees only the rows added in SetUp and no stored sort, state, history or scripted
// answer left by an earlier test; TearDown puts the program's own table back.
class FrmClsf : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = Справочники;
        Справочники = {};
        // The three 5581… codes form a chain that the window nests (the later test finds
        // 558101090100 under 558101090000). The dSort rows are given in the order 3, 10, 2 with
        // texts chosen so that list order, text order (Арбуз 10, Вишня 2, Яблоко 3) and numeric
        // code order (2, 3, 10) all differ.
        add("dTest", "558101000000", "Документы о праве");
        add("dTest", "558101090000", "Решения суда");
        add("dTest", "558101090100", "Решение арбитражного суда");
        add("dTest", "061001008000", "Шлакобетонные");
        add("dSort", "3", "Яблоко");
        add("dSort", "10", "Арбуз");
        add("dSort", "2", "Вишня");
        add("dConstructions", "1", "1.1. сооружения электроэнергетики");
        // Stored sort buttons, window position and state would otherwise carry over from the
        // previous test's reject().
        for (const char* key : {"keySortA", "keySortKod", "frmClsfLeft", "frmClsfState"})
            settings::remove("Settings", key);
        // ChoicesFillTheHistory expects the history file to be absent when it starts.
        QFile::remove(history());
        dlg::script::clear();
    }
    void TearDown() override {
        Справочники = saved;
        dlg::script::clear();
    }
    // Справочник, Код, Текст and Признак are parallel lists, so a row is one append to each of the
    // four, keeping them the same length.
    static void add(const QString& list, const QString& code, const QString& text) {
        Справочники.Справочник << list;
        Справочники.Код << code;
        Справочники.Текст << text;
        Справочники.Признак << QString();
    }
    // The program folder lies in the test program's fresh temporary folder, so the history never
    // touches a real one.
    static QString history() { return вПапкеПрограммы("clsflist.txt"); }

    // Opens the search the way a combo box's "Найти..." does and lets `act`
    // drive the shown window; the combo box gets the answer.
    void search(const QString& list, const std::function<void(frmClsf&)>& act) {
        // The box starts each search empty, so its text afterwards shows only what the search put
        // there.
        combo.clear();
        combo.setEditable(true);
        // The scripted modal call stands in for the dialog's own event loop: it shows the window,
        // lets `act` drive it and hands back the window's result as the dialog's answer. The
        // dynamic_cast throws if the dialog shown is not a frmClsf.
        dlg::script::modal([&](QDialog& d) {
            auto& w = dynamic_cast<frmClsf&>(d);
            w.show();
            act(w);
            return w.result();
        });
        // "Поле" is the field name shown in the window's title, "Найти: Поле".
        НайтиВСправочнике(combo, "Поле", list);
    }
    // Only top-level rows are listed, each by its first column, "code text".
    static QStringList topTexts(const frmClsf& w) {
        QStringList out;
        for (int i = 0; i < w.trV->topLevelItemCount(); ++i)
            out << w.trV->topLevelItem(i)->text(0);
        return out;
    }
    // Searches the whole tree for an exact "code text" match and returns the first hit, or nullptr
    // if there is none.
    static QTreeWidgetItem* node(const frmClsf& w, const QString& text) {
        const auto found = w.trV->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    // Triggering the button's action has the same effect as clicking it.
    static void clickTool(frmClsf& w, const QString& key) { w.Toolbar1->Buttons(key)->action()->trigger(); }
    // 1 while the button is pressed, 0 while it is released, as the tests read it.
    static int pressed(const frmClsf& w, const QString& key) { return w.Toolbar1->Buttons(key)->Value(); }

    ТаблицаСправочников saved;
    QComboBox combo;
};

} // namespace

TEST_F(FrmClsf, LoadsInTheStoredSortOrder) {
    // Each row stores the two sort keys, or removes them where nullptr, then checks the order and
    // buttons the window loads with. "1","1" loads with A pressed and Kod released. "-1" counts as
    // released, and "1.0" counts as pressed.
    struct Case {
        const char *a, *kod; // nullptr: not stored
        QStringList order;
        int pressedA, pressedKod;
    } cases[] = {
        {nullptr, nullptr, {"3 Яблоко", "10 Арбуз", "2 Вишня"}, 0, 0},
        {"1", "0", {"10 Арбуз", "2 Вишня", "3 Яблоко"}, 1, 0},
        {"0", "1", {"2 Вишня", "3 Яблоко", "10 Арбуз"}, 0, 1},
        {"1", "1", {"10 Арбуз", "2 Вишня", "3 Яблоко"}, 1, 0},
        {"-1", "1.0", {"2 Вишня", "3 Яблоко", "10 Арбуз"}, 0, 1},
    };
    for (const Case& c : cases) {
        // A null value removes the key rather than storing an empty one.
        for (auto [key, value] : {std::pair{"keySortA", c.a}, std::pair{"keySortKod", c.kod}})
            value ? settings::save("Settings", key, value) : settings::remove("Settings", key);
        // ЗначениеВыбора names the list that the window loads. The code filter is cleared so that
        // every row of dSort is shown.
        ЗначениеВыбора = "dSort";
        ФильтрКодаВыбора.clear();
        frmClsf w;
        EXPECT_EQ(topTexts(w), c.order);
        EXPECT_EQ(pressed(w, "keySortA"), c.pressedA);
        EXPECT_EQ(pressed(w, "keySortKod"), c.pressedKod);
        // On opening, the first row is selected.
        ASSERT_TRUE(w.trV->currentItem());
        EXPECT_EQ(w.trV->currentItem()->text(0), c.order.front());
        // Closing keeps what is pressed.
        w.reject();
        EXPECT_EQ(settings::get("Settings", "keySortA"), c.pressedA ? "1" : "0");
        EXPECT_EQ(settings::get("Settings", "keySortKod"), c.pressedKod ? "1" : "0");
        EXPECT_EQ(settings::get("Settings", "frmClsfState"), "0");
        EXPECT_TRUE(settings::contains("Settings", "frmClsfLeft"));
    }
}

TEST_F(FrmClsf, TypingSearchesAfterThePauseAndKeepsTheSelection) {
    ЗначениеВыбора = "dTest";
    frmClsf w;
    // Only the two roots are at the top, and 558101090000 sits below 558101000000.
    ASSERT_EQ(topTexts(w), QStringList({"558101000000 Документы о праве", "061001008000 Шлакобетонные"}));
    QTreeWidgetItem* lowest = node(w, "558101090100 Решение арбитражного суда");
    ASSERT_TRUE(lowest);
    EXPECT_EQ(lowest->parent()->text(0), "558101090000 Решения суда");
    EXPECT_EQ(lowest->data(0, frmClsf::РольКартинки).toInt(), 1);
    EXPECT_EQ(lowest->parent()->data(0, frmClsf::РольКартинки).toInt(), 3);
    w.trV->setCurrentItem(lowest);

    // The test takes an unchanged trV pointer to mean that the tree was not rebuilt.
    QTreeWidget* before = w.trV;
    // Each edit restarts the 500 ms timer. The spaces are trimmed before the search runs.
    w.cmFind->setEditText(" суда ");
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 500);
    EXPECT_EQ(w.trV, before); // nothing happens before the pause
    // Calling the timer's handler directly stands in for waiting out the pause.
    w.Timer1_Timer();
    EXPECT_FALSE(w.Timer1->isActive());
    // Both "Решения суда" and "Решение арбитражного суда" contain "суда", so the search shows
    // their chain, and the leaf stays selected.
    EXPECT_EQ(topTexts(w), QStringList({"558101090000 Решения суда"}));
    ASSERT_TRUE(w.trV->currentItem());
    EXPECT_EQ(w.trV->currentItem()->text(0), "558101090100 Решение арбитражного суда");

    // The same trimmed text again: no rebuild.
    before = w.trV;
    w.cmFind->setEditText("суда");
    w.Timer1_Timer();
    EXPECT_EQ(w.trV, before);

    // The selected entry gone: the first node.
    w.cmFind->setEditText("08 БЕТОН");
    w.Timer1_Timer();
    EXPECT_EQ(topTexts(w), QStringList({"061001008000 Шлакобетонные"}));
    EXPECT_EQ(w.trV->currentItem()->text(0), "061001008000 Шлакобетонные");

    // Collapsing and expanding change the pictures of nodes with children only.
    w.cmFind->setEditText("");
    w.Timer1_Timer();
    clickTool(w, "keyMinim");
    QTreeWidgetItem* root = w.trV->topLevelItem(0);
    EXPECT_FALSE(root->isExpanded());
    EXPECT_EQ(root->data(0, frmClsf::РольКартинки).toInt(), 7);
    // The leaf keeps picture 1 even though keyMinim was pressed.
    EXPECT_EQ(w.trV->topLevelItem(1)->data(0, frmClsf::РольКартинки).toInt(), 1);
    root->setExpanded(true);
    EXPECT_EQ(root->data(0, frmClsf::РольКартинки).toInt(), 3);
    // keyExpand opens the nested levels too, not just the roots.
    clickTool(w, "keyExpand");
    EXPECT_TRUE(root->child(0)->isExpanded());
}

TEST_F(FrmClsf, EnterBeforeThePauseChoosesWhatIsSelected) {
    bool pending = true;
    QString listed;
    search("dTest", [&](frmClsf& w) {
        w.trV->setCurrentItem(node(w, "061001008000 Шлакобетонные"));
        // The inserted text starts the timer. Enter stops it before any search, so the list stays
        // unfiltered and the selected row is the one chosen.
        w.cmFind->lineEdit()->insert("суда");
        QTest::keyClick(w.cmFind->lineEdit(), Qt::Key_Return);
        pending = w.Timer1->isActive();
        listed = topTexts(w).join('|');
    });
    // -1 means a row was chosen and 0 means cancel.
    EXPECT_EQ(РезультатДиалога, -1);
    EXPECT_EQ(ЗначениеВыбора, "061001008000 Шлакобетонные");
    EXPECT_FALSE(pending);
    EXPECT_EQ(listed, "558101000000 Документы о праве|061001008000 Шлакобетонные");
    // The editable box has no item with the chosen text, so its text stays empty.
    EXPECT_EQ(combo.currentText(), QString()); // the box has no such item
}

TEST_F(FrmClsf, ChoicesFillTheHistory) {
    auto choose = [&](const QString& text) {
        search("dTest", [&](frmClsf& w) {
            w.cmFind->setEditText(text); // chosen before the pause: the first node
            w.bPrint->click();
        });
    };
    EXPECT_FALSE(QFile::exists(history()));
    choose("  суда ");
    choose("-");
    choose("арбитр");
    choose("суда");
    choose("Ω");
    // Worked through: "  суда " is stored trimmed, "-" is stored, "арбитр" is stored, the second
    // "суда" is not stored again, and "Ω" has no Windows-1251 byte, so it is left out. Entries are
    // written oldest first, each ended by CRLF.
    EXPECT_EQ(testsupport::readBytes(history()), cp1251::encode("суда\r\n-\r\nарбитр\r\n"));

    QStringList offered;
    bool searching = false;
    search("dTest", [&](frmClsf& w) {
        for (int i = 0; i < w.cmFind->count(); ++i)
            offered << w.cmFind->itemText(i);
        // The history is offered as items, but the edit field opens empty.
        EXPECT_EQ(w.cmFind->currentText(), QString());
        // A text chosen from the history is searched after the pause, as typing is.
        w.Timer1->stop();
        w.cmFind->setCurrentIndex(1);
        searching = w.Timer1->isActive();
        w.bCancel->click();
    });
    // "-" is in the file but is not offered.
    EXPECT_EQ(offered, QStringList({"суда", "арбитр"}));
    EXPECT_TRUE(searching);
    EXPECT_EQ(РезультатДиалога, 0);
}

TEST_F(FrmClsf, TheHistoryKeepsItsEncodingAndAnOversizedOneIsNotRead) {
    auto choose = [&](const QString& text) {
        search("dTest", [&](frmClsf& w) {
            w.cmFind->setEditText(text);
            w.bPrint->click();
        });
    };
    // A history already stored in UTF-8 is appended in UTF-8, so "Ω-арка" can be kept this time.
    testsupport::writeBytes(history(), QString("стена\r\n").toUtf8());
    choose("Ω-арка");
    choose("арбитр");
    EXPECT_EQ(testsupport::readBytes(history()), QString("стена\r\nΩ-арка\r\nарбитр\r\n").toUtf8());
    const auto messages = [] {
        QStringList out;
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == QLatin1String("message")) out << a.text;
        return out;
    };
    EXPECT_TRUE(messages().isEmpty());

    {
        QFile f(history());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // 17 MiB, one past the 16 MB limit that the message cites. Growing the file this way
        // leaves it sparse, so it takes no disk space.
        ASSERT_TRUE(f.resize(qint64(17) << 20)); // sparse
    }
    QStringList offered;
    search("dTest", [&](frmClsf& w) {
        for (int i = 0; i < w.cmFind->count(); ++i)
            offered << w.cmFind->itemText(i);
        w.cmFind->setEditText("суда");
        w.bPrint->click();
    });
    // The oversized file is not loaded and is left as it was, so the choice that follows neither
    // reads nor rewrites it.
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(messages(),
              QStringList("История поиска из файла " + history() +
                          " не загружена: файл слишком велик (17 МБ, а читается не больше 16 МБ)."));
    EXPECT_EQ(QFileInfo(history()).size(), qint64(17) << 20);
    QFile::remove(history());
}

TEST_F(FrmClsf, AHistoryThatCannotBeWrittenStillReturnsTheChoice) {
    const QString home = ПапкаПрограммы();
    // The program folder becomes read-only. PermissionsBind makes that hold for root as well, so
    // the history cannot be created.
    QFile::setPermissions(home, QFile::ReadOwner | QFile::ExeOwner);
    {
        const testsupport::PermissionsBind bind;
        search("dTest", [&](frmClsf& w) {
            w.cmFind->setEditText("суда");
            // The search runs before the choice is made, so the chosen row is the search's first
            // node, 558101090000, rather than the unfiltered first root.
            w.Timer1_Timer();
            w.bPrint->click();
        });
    }
    // Write access comes back before the checks, so later tests and the folder's removal still
    // work.
    QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(QFile::exists(history()));
    EXPECT_EQ(РезультатДиалога, -1);
    EXPECT_EQ(ЗначениеВыбора, "558101090000 Решения суда");
}

// An entry that cannot be added to the history is not dropped without a word:
// the window says so, and the choice still comes back.
TEST_F(FrmClsf, AnEntryThatCannotBeAddedIsToldInTheWindow) {
    // The history is stored in Windows-1251, so "Ω" cannot be written to it.
    testsupport::writeBytes(history(), cp1251::encode("стена\r\n"));
    search("dTest", [&](frmClsf& w) {
        w.cmFind->setEditText("Ω");
        QTest::mouseClick(w.bPrint, Qt::LeftButton);
    });
    EXPECT_EQ(РезультатДиалога, -1);
    EXPECT_EQ(ЗначениеВыбора, "558101000000 Документы о праве");
    QStringList messages;
    for (const dlg::Asked& a : dlg::script::asked())
        if (a.kind == QLatin1String("message")) messages << a.text;
    EXPECT_EQ(messages, QStringList("Текст поиска \"Ω\" не добавлен в историю поиска в файле " + history() +
                                    ": в кодировке файла (Windows-1251) нет знака «Ω»."));
    EXPECT_EQ(testsupport::readBytes(history()), cp1251::encode("стена\r\n"));
}

// "Выбрать" returns after a wait of its own while another program keeps the
// history locked (the lock is held until it returns, a hang aside), and
// without waiting for a lock when a named pipe stands in its place; the entry
// that was not added is told.
TEST_F(FrmClsf, ChoosingNeverWaitsForTheHistoryWithoutEnd) {
    const auto messages = [] {
        QStringList out;
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == QLatin1String("message")) out << a.text;
        return out;
    };
    // The tries of the history's lock the choice makes.
    int tries = 0;
    // The seam is reset on every exit, including the early return of a failed ASSERT.
    const struct Reset {
        ~Reset() { cp1251::seams::writer() = {}; }
    } reset;
    // Counts each time a save reaches its SaveLock step.
    cp1251::seams::writer().at = [&](cp1251::seams::Step step) {
        if (step == cp1251::seams::Step::SaveLock) ++tries;
        return 0;
    };
    const auto choose = [&] {
        tries = 0;
        search("dTest", [&](frmClsf& w) {
            w.cmFind->setEditText("суда");
            w.bPrint->click();
        });
    };
    testsupport::writeBytes(history(), cp1251::encode("стена\r\n"));
    // An exclusive flock on a separate open of the file conflicts with the save's own lock, even
    // inside this process.
    const int other = ::open(QFile::encodeName(history()).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    {
        // A choice that waited without end is let go, and fails the test.
        const testsupport::HangRescue rescue("the choice to return", [other] { ::flock(other, LOCK_UN); });
        choose();
    }
    ::close(other);
    // More than one try shows that the save retried for a while before giving up.
    EXPECT_GT(tries, 1) << "the lock was not waited for";
    EXPECT_EQ(РезультатДиалога, -1);
    EXPECT_EQ(ЗначениеВыбора, "558101000000 Документы о праве");
    EXPECT_EQ(messages(), QStringList("Текст поиска \"суда\" не добавлен в историю поиска в файле " +
                                      history() + ": файл занят другой программой."));
    EXPECT_EQ(testsupport::readBytes(history()), cp1251::encode("стена\r\n"));

    QFile::remove(history());
    // A named pipe now stands where the history file was. Its knocker lets go any reader that
    // opens it, so a wrong open ends instead of hanging.
    const testsupport::NamedPipe pipe(history());
    dlg::script::clear();
    // Two messages are expected: one as the window opens (the history not loaded), then one for
    // the entry not added.
    dlg::script::answer(dlg::Answer::Ok); // the history not loaded, told as the window opens
    choose();
    EXPECT_EQ(tries, 0) << "a lock of the pipe was waited for";
    EXPECT_EQ(ЗначениеВыбора, "558101000000 Документы о праве");
    const QStringList told = messages();
    ASSERT_EQ(told.size(), 2) << told.join(" | ").toStdString();
    EXPECT_TRUE(told[1].contains("именованный канал")) << told[1].toStdString();
    EXPECT_FALSE(pipe.openedByAReader()); // an open of it would have waited for a writer
}

TEST_F(FrmClsf, SortButtonsReleaseEachOtherAndKeepTheSelection) {
    ЗначениеВыбора = "dSort";
    frmClsf w;
    // Sorting by text gives 10 Арбуз, 2 Вишня, 3 Яблоко, and Вишня stays selected through each
    // re-sort.
    w.trV->setCurrentItem(node(w, "2 Вишня"));
    clickTool(w, "keySortA");
    EXPECT_EQ(topTexts(w), QStringList({"10 Арбуз", "2 Вишня", "3 Яблоко"}));
    EXPECT_EQ(w.trV->currentItem()->text(0), "2 Вишня");
    clickTool(w, "keySortKod");
    EXPECT_EQ(pressed(w, "keySortA"), 0);
    EXPECT_EQ(topTexts(w), QStringList({"2 Вишня", "3 Яблоко", "10 Арбуз"}));
    EXPECT_EQ(w.trV->currentItem()->text(0), "2 Вишня");
    // Releasing the pressed button returns to the list order.
    clickTool(w, "keySortKod");
    EXPECT_EQ(pressed(w, "keySortKod"), 0);
    EXPECT_EQ(topTexts(w), QStringList({"3 Яблоко", "10 Арбуз", "2 Вишня"}));
    EXPECT_EQ(w.trV->currentItem()->text(0), "2 Вишня");
    // The sort keeps the search text.
    w.cmFind->setEditText("я");
    w.Timer1_Timer();
    clickTool(w, "keySortA");
    EXPECT_EQ(topTexts(w), QStringList({"2 Вишня", "3 Яблоко"}));
}

TEST_F(FrmClsf, DoubleClickChoosesOnlyANodeWithoutChildren) {
    bool stayed = false;
    search("dTest", [&](frmClsf& w) {
        auto dclick = [&](const QString& text) {
            QTreeWidgetItem* it = node(w, text);
            w.trV->scrollToItem(it);
            // The row is scrolled into view and clicked at its centre before the double click, as
            // a user's double click follows a first click.
            const QPoint at = w.trV->visualItemRect(it).center();
            QTest::mouseClick(w.trV->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(w.trV->viewport(), Qt::LeftButton, {}, at);
        };
        // Double-clicking a row with children keeps the window open with result 0 and collapses
        // the row.
        dclick("558101090000 Решения суда");
        stayed = w.isVisible() && w.result() == 0;
        // Expands the tree again so that the leaf can be seen and clicked.
        w.РазвернутьВсе(true); // the double click collapsed it
        dclick("558101090100 Решение арбитражного суда");
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(РезультатДиалога, -1);
    EXPECT_EQ(ЗначениеВыбора, "558101090100 Решение арбитражного суда");
}

TEST_F(FrmClsf, NothingFoundAsksForARowAndStays) {
    bool open = false;
    // No rows exist for dNone, so choosing has nothing to return.
    search("dNone", [&](frmClsf& w) {
        EXPECT_EQ(w.trV->topLevelItemCount(), 0);
        w.bPrint->click();
        open = w.isVisible();
        w.close();
    });
    EXPECT_TRUE(open);
    // Entry 0 of the script is the window itself, and entry 1 is the warning raised by the choice.
    ASSERT_GE(dlg::script::asked().size(), 2u);
    EXPECT_EQ(dlg::script::asked()[1].text, "Сначала выберите строку!");
    EXPECT_EQ(dlg::script::asked()[1].icon, dlg::Icon::Exclamation);
    EXPECT_EQ(РезультатДиалога, 0); // the close box leaves what the caller set

    // The kinds of constructions come back as their texts alone.
    search("dConstructions", [&](frmClsf& w) {
        w.cmFind->setEditText("1.1");
        w.Timer1_Timer();
        w.bPrint->click();
    });
    EXPECT_EQ(ЗначениеВыбора, "1.1. сооружения электроэнергетики");
}

TEST_F(FrmClsf, EscapeCancelsAndHelpOpensTheManual) {
    search("dTest", [&](frmClsf& w) {
        // Комманда2 is the help button. Entry 1 records that the manual was not found, and Escape
        // on the tree then cancels the window.
        w.Комманда2->click();
        QTest::keyClick(w.trV, Qt::Key_Escape);
    });
    EXPECT_EQ(РезультатДиалога, 0);
    ASSERT_GE(dlg::script::asked().size(), 2u);
    EXPECT_TRUE(dlg::script::asked()[1].text.startsWith("Руководство пользователя не найдено"));
    EXPECT_EQ(dlg::script::asked()[0].title, "Найти: Поле");
}
