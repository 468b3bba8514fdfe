/*
 * Google Test cases that drive the platform widgets through Qt's test helpers: the tab strip, tool
 * bar, status bar, image lists and combos, combo popups and the date picker. Each test builds a
 * widget, usually shows it and pumps events so its geometry exists, then drives it with synthetic
 * mouse and key input or with setter calls. It then checks indexes, texts and the signals raised.
 * The tested APIs number items from one, with 0 or null meaning none, while Qt calls such as
 * tabRect and actions().at stay zero-based. Event order is captured in string logs or QSignalSpy
 * counts, so the tests pin both what is emitted and what the widget reports at that moment.
 */
#include "platform/ComboPopup.h"
#include "platform/DatePicker.h"
#include "platform/ImageCombo.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"
#include "platform/ToolBarEx.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A tab strip with three tabs that notes its events with the tab selected at
// that moment, and cancels BeforeClick on request.
class TabFixture : public ::testing::Test {
  protected:
    // The three tabs are added and shown before the handlers are connected, so set-up never
    // reaches the log. Each test starts with tab 1 selected and an empty log.
    void SetUp() override {
        strip.resize(400, 200);
        // Arguments are caption, tag and tooltip, as the first test reads them back. The third tab
        // shares the second's tag, so tags need not be unique.
        strip.Add(QStringLiteral("Титульный"), QStringLiteral("Титульный"), QStringLiteral("Титульный лист"));
        strip.Add(QStringLiteral("Чертеж"), QStringLiteral("Чертеж"));
        strip.Add(QStringLiteral("Чертеж (3)"), QStringLiteral("Чертеж"));
        strip.show();
        // Lets the strip lay out its tabs so tabRect returns real positions for clickTab.
        QApplication::processEvents();
        // The handler runs before the selection moves, so SelectedItem still names the old tab.
        // Setting cancel to true keeps the old tab and suppresses Click.
        QObject::connect(&strip, &TabStrip::BeforeClick, &strip, [this](bool& cancel) {
            log.push_back("Before@" + std::to_string(strip.SelectedItem()));
            cancel = cancelNext;
        });
        QObject::connect(&strip, &TabStrip::Click, &strip,
                         [this] { log.push_back("Click@" + std::to_string(strip.SelectedItem())); });
    }
    // Takes the strip's one-based tab number and converts it to Qt's zero-based tabRect before
    // clicking the tab's centre.
    void clickTab(int index) {
        QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.tabRect(index - 1).center());
    }
    TabStrip strip;
    // Entries read "Before@n" or "Click@n", where n is the tab selected when the signal fired.
    Log log;
    // Read by every BeforeClick and kept until a test resets it, so one true value cancels every
    // later change.
    bool cancelNext = false;
};

TEST_F(TabFixture, TabsAreNumberedFromOneAndKeepCaptionTagAndTooltip) {
    EXPECT_EQ(strip.Count(), 3);
    EXPECT_EQ(strip.SelectedItem(), 1);
    EXPECT_EQ(strip.Caption(3), QStringLiteral("Чертеж (3)"));
    EXPECT_EQ(strip.Tag(3), QStringLiteral("Чертеж"));
    EXPECT_EQ(strip.ToolTipText(1), QStringLiteral("Титульный лист"));
    // A tag past the last tab reads as an empty string rather than failing.
    EXPECT_EQ(strip.Tag(4), QString());
    strip.setToolTipText(2, QStringLiteral("Чертеж земельного участка"));
    EXPECT_EQ(strip.ToolTipText(2), QStringLiteral("Чертеж земельного участка"));
    // Inserting at position 2 returns 2, and the old second tab shifts to 3, which is why
    // Caption(3) now reads "Чертеж".
    EXPECT_EQ(strip.Add(QStringLiteral("Акт"), QStringLiteral("Акт"), QString(), 2), 2);
    EXPECT_EQ(strip.Caption(3), QStringLiteral("Чертеж"));
    // Adding tabs and setting tooltips raise neither BeforeClick nor Click.
    EXPECT_TRUE(log.empty());
}

TEST_F(TabFixture, BeforeClickSeesTheOldTabAndCanCancel) {
    clickTab(2);
    // Clicking tab 2 from tab 1 logs Before@1, taken before the move, then Click@2, taken after
    // it.
    EXPECT_EQ(log, (Log{"Before@1", "Click@2"}));
    log.clear();

    cancelNext = true;
    clickTab(3);
    // The cancelled click logs only BeforeClick, and the selection stays on tab 2.
    EXPECT_EQ(log, (Log{"Before@2"}));
    EXPECT_EQ(strip.SelectedItem(), 2);
    // setSelectedItem reports a cancelled change by returning false and leaving the selection
    // where it was.
    EXPECT_FALSE(strip.setSelectedItem(1));
    EXPECT_EQ(strip.SelectedItem(), 2);
    log.clear();

    // Code selects with the same events; selecting the shown tab shows it again.
    cancelNext = false;
    EXPECT_TRUE(strip.setSelectedItem(3));
    EXPECT_TRUE(strip.setSelectedItem(3));
    // Both calls return true and each raises the full pair, so re-selecting tab 3 is not filtered
    // out.
    EXPECT_EQ(log, (Log{"Before@2", "Click@3", "Before@3", "Click@3"}));
    log.clear();

    // A press on the selected tab and keys past the ends change nothing.
    clickTab(3);
    // Tab 3 is the last tab, so Right has nowhere to go and raises nothing.
    QTest::keyClick(&strip, Qt::Key_Right);
    EXPECT_TRUE(log.empty());
    QTest::keyClick(&strip, Qt::Key_Left);
    // Left from tab 3 moves to tab 2 with the same pair a mouse click gives.
    EXPECT_EQ(log, (Log{"Before@3", "Click@2"}));
}

TEST_F(TabFixture, RebuildingTheTabsRaisesNothing) {
    strip.setSelectedItem(3);
    log.clear();
    // After this Remove, the assertions only check that some tab is selected, not which one.
    strip.Remove(3); // the selected tab goes, another becomes selected quietly
    EXPECT_EQ(strip.Count(), 2);
    EXPECT_GE(strip.SelectedItem(), 1);
    strip.Clear();
    // An empty strip reports 0 as its selection.
    EXPECT_EQ(strip.SelectedItem(), 0);
    strip.Add(QStringLiteral("Титульный"), QStringLiteral("Титульный"));
    strip.Add(QStringLiteral("План"), QStringLiteral("План"));
    // The first tab added to an empty strip becomes selected without raising events.
    EXPECT_EQ(strip.SelectedItem(), 1);
    EXPECT_TRUE(log.empty());
    // An index past the end returns false before any BeforeClick is raised.
    EXPECT_FALSE(strip.setSelectedItem(5));
    EXPECT_TRUE(log.empty());
}

// A strip reaching down under a page: tabs that do not fit are reached with
// scroll arrows that stand in the row of the tabs, not down the strip's height.
TEST_F(TabFixture, TabsThatDoNotFitAreReachedWithArrowsInTheTabRow) {
    // Eight tabs in the 400-pixel strip; the assertion below makes the overflow a precondition,
    // since the arrows appear only then.
    for (const char* caption : {"Местоположение", "Характеристики", "Заключение", "Декларация", "Акт"})
        strip.Add(QString::fromUtf8(caption), QString::fromUtf8(caption));
    QApplication::processEvents();
    const int last = strip.Count();
    ASSERT_GT(strip.tabRect(last - 1).right(), strip.width()) << "the tabs must not fit";
    const int rowHeight = strip.tabRect(0).height();
    QToolButton* right = nullptr;
    // The strip's direct QToolButton children are taken as its scroll arrows. Each must sit at the
    // top of the tab row, be exactly one row high and lie in the right half. The rightmost one is
    // kept as the right arrow.
    for (QToolButton* arrow : strip.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        ASSERT_TRUE(arrow->isVisible());
        EXPECT_EQ(arrow->y(), 0);
        EXPECT_EQ(arrow->height(), rowHeight);
        EXPECT_GT(arrow->x(), strip.width() / 2);
        if (!right || arrow->x() > right->x()) right = arrow;
    }
    ASSERT_TRUE(right);
    // The right arrow brings the last tab into view; a click on it selects it.
    for (int n = 0; n < 20 && strip.tabRect(last - 1).right() > strip.width() - 2 * right->width(); ++n)
        QTest::mouseClick(right, Qt::LeftButton);
    ASSERT_LE(strip.tabRect(last - 1).right(), strip.width() - 2 * right->width());
    clickTab(last);
    EXPECT_EQ(strip.SelectedItem(), last);
    // The same after the strip is resized.
    strip.resize(300, 250);
    QApplication::processEvents();
    for (QToolButton* arrow : strip.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        EXPECT_EQ(arrow->height(), rowHeight);
}

// Buttons are numbered from one, and the separator counts as a button: Open is 1, the separator 2,
// keyPod 3, keyV 4.
TEST(ToolBarEx, ButtonsAndMenuItemsDispatchByKey) {
    ToolBarEx bar;
    ToolBarButton* open =
        bar.AddButton(QStringLiteral("Open"), ToolBarButton::DropDown, QStringLiteral("Открыть... (Ctrl+O)"));
    bar.AddSeparatorButton();
    ToolBarButton* pod = bar.AddButton(QStringLiteral("keyPod"), ToolBarButton::Check);
    ToolBarButton* keyV = bar.AddButton(QStringLiteral("keyV"));
    ASSERT_TRUE(open && pod && keyV);
    // A duplicate key returns null and adds nothing, which leaves the count at 4.
    EXPECT_EQ(bar.AddButton(QStringLiteral("Open")), nullptr); // keys are unique
    EXPECT_EQ(bar.ButtonsCount(), 4);
    EXPECT_EQ(bar.Buttons(3), pod);
    EXPECT_EQ(bar.Buttons(QStringLiteral("keypod")), nullptr); // exact keys
    bar.show();
    QApplication::processEvents();

    // AddButtonMenu takes key, text and an optional one-based position; without a position the
    // item is appended.
    ASSERT_NE(open->AddButtonMenu(QStringLiteral("Open"), QStringLiteral("Открыть...")), nullptr);
    ASSERT_NE(
        open->AddButtonMenu(QStringLiteral("ImpXML"), QStringLiteral("Импорт сведений из XML-файла...")),
        nullptr);
    // Text "-" makes a separator. Inserting it at 2 pushes ImpXML to 3.
    ASSERT_NE(open->AddButtonMenu(QStringLiteral("sepImp"), QStringLiteral("-"), 2), nullptr);
    // With three items, position 6 is rejected.
    EXPECT_EQ(open->AddButtonMenu(QString(), QStringLiteral("далеко"), 6), nullptr); // past the end + 1
    // A menu key already used on this button is rejected like a duplicate button key.
    EXPECT_EQ(open->AddButtonMenu(QStringLiteral("ImpXML"), QStringLiteral("ещё раз")), nullptr);
    // An empty key is allowed, and the item lands at position 4.
    ASSERT_NE(open->AddButtonMenu(QString(), QStringLiteral("/home/user/План 1.zvt"), 4), nullptr);
    EXPECT_EQ(open->ButtonMenusCount(), 4);
    EXPECT_EQ(open->ButtonMenus(2)->Key(), QStringLiteral("sepImp"));
    EXPECT_TRUE(open->ButtonMenus(2)->action()->isSeparator());
    // The separator keeps its key and its Text "-", while its action carries no text.
    EXPECT_EQ(open->ButtonMenus(2)->action()->text(), QString()); // no "-" drawn by the line
    EXPECT_EQ(open->ButtonMenus(2)->Text(), QStringLiteral("-"));
    // The QMenu holds the items in the same order: zero-based action 2 is item 3, ImpXML.
    EXPECT_EQ(open->menu()->actions().at(2), open->ButtonMenus(QStringLiteral("ImpXML"))->action());

    std::vector<std::string> clicks;
    QObject::connect(&bar, &ToolBarEx::ButtonClick, &bar, [&](const QString& key) {
        // Logs the key with pod's value at click time, which shows whether the check state flipped
        // before the signal.
        clicks.push_back(key.toStdString() + "=" + std::to_string(pod->Value()));
    });
    QObject::connect(
        &bar, &ToolBarEx::ButtonMenuClick, &bar, [&](const QString& button, const QString& item, int index) {
            // Logs button key, item key and the item's one-based position. The empty-key item
            // therefore shows as "Open/#4".
            clicks.push_back(button.toStdString() + "/" + item.toStdString() + "#" + std::to_string(index));
        });
    open->ButtonMenus(QStringLiteral("ImpXML"))->action()->trigger();
    open->ButtonMenus(4)->action()->trigger();
    // widgetForAction returns the QToolButton that QToolBar made for the action, so it can be
    // clicked as a user would.
    auto* podButton = qobject_cast<QToolButton*>(bar.widgetForAction(pod->action()));
    ASSERT_NE(podButton, nullptr);
    QTest::mouseClick(podButton, Qt::LeftButton); // a check button toggles before its click
    pod->setValue(1);                             // by code: no click
    QTest::mouseClick(podButton, Qt::LeftButton);
    // Trace: the first click flips pod from 0 to 1 and logs keyPod=1. setValue(1) logs nothing.
    // The second click flips it to 0 and logs keyPod=0.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Open/ImpXML#3", "Open/#4", "keyPod=1", "keyPod=0"}));

    // Start-up makes keyV a drop-down button: the menu is offered beside it.
    keyV->AddButtonMenu(QStringLiteral("keyVTP"), QStringLiteral("Выгрузить в XML техплан..."));
    auto* keyVButton = qobject_cast<QToolButton*>(bar.widgetForAction(keyV->action()));
    // Menu items on a plain button do not yet attach the menu to its QToolButton.
    EXPECT_EQ(keyVButton->menu(), nullptr);
    keyV->setButtonStyle(ToolBarButton::DropDown);
    // Switching to DropDown attaches the same QMenu and sets split-button popup mode.
    EXPECT_EQ(keyVButton->menu(), keyV->menu());
    EXPECT_EQ(keyVButton->popupMode(), QToolButton::MenuButtonPopup);

    keyV->setToolTipText(QStringLiteral("Выгрузить в XML техплан..."));
    EXPECT_EQ(keyV->ToolTipText(), QStringLiteral("Выгрузить в XML техплан..."));
    open->ButtonMenus(1)->setVisible(false);
    EXPECT_FALSE(open->ButtonMenus(1)->Visible());
    // Left and Width report each button's place in the bar; pod was added after Open, so it lies
    // further right.
    EXPECT_GT(pod->Left(), open->Left());
    EXPECT_GT(pod->Width(), 0);
}

// The bar along a window's top edge paints its own edge lines; it looks as the
// style draws a tool bar there.
TEST(ToolBarEx, TheTopBarLooksAsTheStyleDrawsIt) {
    // The expected pixels come from Fusion's tool bar, so other styles are skipped.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        GTEST_SKIP() << "the edge lines are those of the Fusion style";
    // Builds a fresh fixed top tool bar with one action in its own window and grabs its pixels.
    // The window takes the bar as a child, so the grab must happen before the lambda returns and
    // the window is destroyed.
    const auto painted = [](QToolBar* bar) {
        QMainWindow window;
        bar->setMovable(false);
        bar->addAction(QStringLiteral("Открыть"));
        window.addToolBar(Qt::TopToolBarArea, bar);
        window.resize(400, 120);
        window.show();
        QApplication::processEvents();
        return bar->grab().toImage();
    };
    const QImage ours = painted(new ToolBarEx), style = painted(new QToolBar);
    ASSERT_FALSE(ours.isNull());
    // Requires pixel-for-pixel equality with a plain QToolBar in the same place.
    EXPECT_EQ(ours, style);
}

TEST(StatusBarEx, PanelsAreNumberedFromOne) {
    StatusBarEx bar;
    // AddPanel returns the new panel's one-based number.
    EXPECT_EQ(bar.AddPanel(QString(), 1), 1);
    EXPECT_EQ(bar.AddPanel(QStringLiteral("06")), 2);
    bar.setPanelText(1, QStringLiteral("Файл успешно открыт."));
    // Setting text on panel 3, which does not exist, is ignored, and reading it gives an empty
    // string.
    bar.setPanelText(3, QStringLiteral("нет такой"));
    bar.setPanelToolTipText(2, QStringLiteral("Версия"));
    EXPECT_EQ(bar.PanelText(1), QStringLiteral("Файл успешно открыт."));
    EXPECT_EQ(bar.PanelText(2), QStringLiteral("06"));
    EXPECT_EQ(bar.PanelText(3), QString());
    EXPECT_EQ(bar.PanelToolTipText(2), QStringLiteral("Версия"));
    // Number 0 gives null, since panels count from one.
    EXPECT_EQ(bar.Panels(0), nullptr);
}

// A status holding a name typed by the user shows it letter for letter.
TEST(StatusBarEx, APanelShowsItsTextAsWritten) {
    StatusBarEx bar;
    bar.AddPanel(QString(), 1);
    // The text mixes markup-like and wildcard characters that a rich-text label would interpret or
    // hide.
    const QString text = QStringLiteral("Имя файла изменено: a<b>c|d*e? x&nbsp;y");
    bar.setPanelText(1, text);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar.Panels(1));
    ASSERT_TRUE(face);
    // The accessible name shows what the panel actually presents, so a match means nothing was
    // parsed as markup.
    EXPECT_EQ(face->text(QAccessible::Name), text) << "what the panel shows";
    EXPECT_EQ(bar.Panels(1)->textFormat(), Qt::PlainText);
}

// A note longer than the window is cut at the panel's edge: the panel's
// tooltip gives the whole of it (the place it names comes last), while a
// text that fits, or a panel with a tooltip of its own, shows no such tip.
TEST(StatusBarEx, ACutTextIsReadInTheTooltip) {
    QMainWindow window;
    auto* bar = new StatusBarEx(&window);
    window.setStatusBar(bar);
    bar->AddPanel(QString(), 1, 200);
    bar->AddPanel(QStringLiteral("06"), 0, 120);
    window.resize(640, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QLabel* panel = bar->Panels(1);
    // Hides any earlier tip and waits until it is gone, so a stale tip cannot be read. It then
    // sends the label a ToolTip help event at its centre and returns the shown tip text, or an
    // empty string.
    const auto hover = [](QLabel* label) {
        QToolTip::hideText();
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); });
        const QPoint at = label->rect().center();
        QHelpEvent e(QEvent::ToolTip, at, label->mapToGlobal(at));
        QApplication::sendEvent(label, &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QString note =
        QStringLiteral("Файл \"/home/engineer/Документы/координаты участка <b>&.csv\" прочитан в "
                       "кодировке UTF-8; в кодировке Windows-1251 он читается иначе (строка 2: "
                       "\"Р—1\", а не \"З1\").");
    bar->setPanelText(1, note);
    // Makes sure the note really overflows the panel; otherwise no tip would be expected.
    ASSERT_GT(panel->fontMetrics().horizontalAdvance(note), panel->width()) << "the note is cut";
    EXPECT_EQ(bar->PanelText(1), note);
    const QString tip = hover(panel);
    // The tip is the note converted from plain text, so markup and quotes in it display literally.
    EXPECT_EQ(tip, Qt::convertFromPlainText(note, Qt::WhiteSpaceNormal))
        << "the whole note, its letters as written";
    QTextDocument shown;
    // Parsing the tip as HTML and reading it back as plain text must give the exact note again.
    shown.setHtml(tip);
    EXPECT_EQ(shown.toPlainText(), note);
    // The automatic tip is not reported as the panel's own tooltip.
    EXPECT_EQ(bar->PanelToolTipText(1), QString()) << "no tooltip of its own is set";

    bar->setPanelText(1, QStringLiteral("Готово."));
    EXPECT_EQ(hover(panel), QString()) << "a text that fits";

    bar->setPanelText(1, note);
    bar->setPanelToolTipText(1, QStringLiteral("Координата X"));
    // A tooltip set on the panel wins over the automatic one, even for an overflowing text.
    EXPECT_EQ(hover(panel), QStringLiteral("Координата X")) << "a tooltip of its own";
    // Hides the tip so it does not carry into later tests.
    QToolTip::hideText();
}

TEST(ImageToch, ListsHoldTheStylePictures) {
    // The three style lists hold 17, 10 and 7 pictures, and list 4 holds none.
    EXPECT_EQ(ImageToch(1).Count(), 17);
    EXPECT_EQ(ImageToch(2).Count(), 10);
    EXPECT_EQ(ImageToch(3).Count(), 7);
    EXPECT_EQ(ImageToch(4).Count(), 0);
    // Index 0 and an index past the count give null pixmaps, since pictures are numbered from one.
    EXPECT_TRUE(ImageToch(1).ListImages(0).isNull());
    EXPECT_TRUE(ImageToch(3).ListImages(8).isNull());
    // The colour swatches show the colour words' screen colours.
    const QRgb expected[] = {qRgb(0, 0, 0),   qRgb(255, 0, 0),   qRgb(0, 204, 255), qRgb(0, 255, 0),
                             qRgb(0, 102, 0), qRgb(255, 255, 0), qRgb(0, 0, 127)};
    for (int i = 1; i <= 7; ++i) {
        const QImage img = ImageToch(3).ListImages(i).toImage();
        // Samples each swatch's centre pixel against the colour at the same position in expected.
        EXPECT_EQ(img.pixel(img.width() / 2, img.height() / 2), expected[i - 1]) << i;
    }
    // Every sign and line picture draws something, and no two are alike.
    for (int list : {1, 2}) {
        for (int i = 1; i <= ImageToch(list).Count(); ++i) {
            const QImage a = ImageToch(list).ListImages(i).toImage();
            // Each picture must differ from a new image of the same size and format.
            EXPECT_NE(a, QImage(a.size(), a.format())) << list << ":" << i;
            // Compares picture i with every earlier picture j in the same list.
            for (int j = 1; j < i; ++j)
                EXPECT_NE(a, ImageToch(list).ListImages(j).toImage()) << i << "/" << j;
        }
    }
}

// The style lists are drawn when a picture is first asked for: the size a
// combo takes for its icons before that is the size the pictures come out at,
// and a picture added to such a list comes after the drawn ones.
TEST(ImageToch, SizeKnownBeforeDrawingIsTheDrawnSize) {
    for (int list = 1; list <= 3; ++list) {
        ImageCombo combo;
        combo.setImageList(&ImageToch(list));
        for (int i = 1; i <= ImageToch(list).Count(); ++i)
            EXPECT_EQ(ImageToch(list).ListImages(i).size(), combo.iconSize()) << list << ":" << i;
        EXPECT_EQ(ImageToch(list).PictureSize(), combo.iconSize());
    }
    QPixmap extra(5, 5);
    // The list is built from a count, a picture size and a drawing callback that receives the
    // one-based number; picture 1 is red, picture 2 blue.
    ImageList drawn(2, QSize(4, 4), [](int n) {
        QPixmap pm(4, 4);
        pm.fill(n == 1 ? Qt::red : Qt::blue);
        return pm;
    });
    EXPECT_EQ(drawn.Count(), 2);
    // An added picture goes after the drawn ones and keeps its own 5x5 size.
    drawn.Add(extra);
    ASSERT_EQ(drawn.Count(), 3);
    EXPECT_EQ(drawn.ListImages(1).toImage().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(drawn.ListImages(2).toImage().pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(drawn.ListImages(3).size(), QSize(5, 5));
    // A default-built list reports an empty picture size.
    EXPECT_EQ(ImageList().PictureSize(), QSize());
}

TEST(ImageCombo, ItemsCarryPicturesAndAFreeTextKeepsTheSelection) {
    ImageCombo combo;
    combo.setImageList(&ImageToch(3));
    const QStringList words = {"черный", "красный", "голубой", "зеленый", "т.зеленый", "желтый", "синий"};
    for (int i = 0; i < words.size(); ++i)
        combo.ComboItemsAdd(words[i], i + 1);
    combo.ComboItemsAdd(QStringLiteral("палитра..."));
    EXPECT_EQ(combo.ComboItemsCount(), 8);
    EXPECT_EQ(combo.ComboItemText(7), QStringLiteral("синий"));
    EXPECT_EQ(combo.ComboItemImage(7), 7);
    EXPECT_EQ(combo.ComboItemImage(8), 0);

    QSignalSpy clicks(&combo, &ImageCombo::Click);
    QSignalSpy changes(&combo, &ImageCombo::Change);
    combo.setSelectedItem(7);
    EXPECT_EQ(combo.SelectedItem(), 7);
    // SelectedItem counts from one, while ListIndex gives Qt's zero-based index: item 7 is index
    // 6.
    EXPECT_EQ(combo.ListIndex(), 6);
    EXPECT_EQ(combo.Text(), QStringLiteral("синий"));
    EXPECT_EQ(combo.SelectedPicture().toImage(), ImageToch(3).ListImages(7).toImage());

    // A colour number as the text of "палитра...": the item stays, without a picture.
    combo.setSelectedItem(8);
    combo.setText(QStringLiteral("16711680"));
    EXPECT_EQ(combo.SelectedItem(), 8);
    EXPECT_EQ(combo.Text(), QStringLiteral("16711680"));
    EXPECT_TRUE(combo.SelectedPicture().isNull());
    EXPECT_EQ(clicks.count(), 0); // code raises no Click
    // setSelectedItem and setText from code raise neither Click nor Change.
    EXPECT_EQ(changes.count(), 0);

    combo.show();
    combo.setFocus();
    combo.setSelectedItem(1);
    // The user's Down key moves from item 1 to 2 and raises one Click.
    QTest::keyClick(&combo, Qt::Key_Down); // the user picks the next item
    EXPECT_EQ(combo.SelectedItem(), 2);
    EXPECT_EQ(clicks.count(), 1);
    combo.lineEdit()->clear();
    QTest::keyClicks(&combo, QStringLiteral("25"));
    EXPECT_EQ(combo.Text(), QStringLiteral("25"));
    // After the two typed characters, Change has counted 2.
    EXPECT_EQ(changes.count(), 2);

    // Clearing the items resets the selection to 0 and leaves no picture.
    combo.ComboItemsClear();
    EXPECT_EQ(combo.ComboItemsCount(), 0);
    EXPECT_EQ(combo.SelectedItem(), 0);
    EXPECT_TRUE(combo.SelectedPicture().isNull());
}

TEST(ImageCombo, TabAndEnterReachKeyDownAndCanBeSwallowed) {
    QWidget window;
    auto* combo = new ImageCombo(&window);
    auto* next = new QLineEdit(&window);
    std::vector<int> keys;
    bool swallow = true;
    // The handler receives the key by reference. Setting it to 0 swallows Tab (9) and Enter (13),
    // as the test name pairs them.
    QObject::connect(combo, &ImageCombo::KeyDown, combo, [&](int& key, int) {
        keys.push_back(key);
        if (swallow && (key == 9 || key == 13)) key = 0;
    });
    window.show();
    // Makes the window active so focus moves and key events behave as they do for a user.
    QApplication::setActiveWindow(&window);
    combo->setFocus();
    QApplication::processEvents();
    QTest::keyClick(combo, Qt::Key_Tab);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(keys, (std::vector<int>{9, 13}));
    EXPECT_TRUE(combo->hasFocus()); // the swallowed Tab moved no focus

    swallow = false;
    QTest::keyClick(combo, Qt::Key_Tab);
    EXPECT_EQ(keys, (std::vector<int>{9, 13, 9}));
    // The unswallowed Tab moves focus to the line edit created after the combo.
    EXPECT_TRUE(next->hasFocus());
}

TEST(ComboPopup, AnOpenListIsAsWideAsItsLongestItem) {
    // Applied to the whole application before the combos are built; the plain QComboBox below is
    // widened as well.
    СпискиПоШиринеСтрок(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    const QString longest = QStringLiteral("Пунктирная линия с точкой");
    QComboBox plain;
    plain.addItems({QStringLiteral("Новый контур"), longest, QStringLiteral("-")});
    ImageCombo pictured;
    pictured.setImageList(&ImageToch(2));
    pictured.ComboItemsAdd(longest, 3);
    for (QComboBox* combo : {&plain, static_cast<QComboBox*>(&pictured)}) {
        // A 60-pixel combo is narrower than the longest item, so the popup has to be wider than
        // the combo itself.
        combo->setFixedWidth(60);
        combo->show();
        combo->showPopup();
        QWidget* popup = combo->view()->window();
        ASSERT_TRUE(popup->isVisible());
        const int text = combo->view()->fontMetrics().horizontalAdvance(longest);
        EXPECT_GT(popup->width(), text) << "the longest item is shown whole";
        // The list viewport must be at least as wide as the column's own size hint, so no item is
        // cut.
        EXPECT_GE(combo->view()->viewport()->width(), combo->view()->sizeHintForColumn(0));
        combo->hidePopup();
        combo->hide();
    }
}

// A list whose items are longer than the screen stays inside the work area
// less a margin on each side, its long items elided.
TEST(ComboPopup, AnOpenListStaysInsideTheScreenLessAMargin) {
    СпискиПоШиринеСтрок(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    QComboBox combo;
    const QRect area = combo.screen()->availableGeometry();
    const QString word = QStringLiteral("Документ, подтверждающий право заявителя ");
    QString longest;
    // Repeats the phrase until the item is at least twice the work area's width.
    while (combo.fontMetrics().horizontalAdvance(longest) < 2 * area.width())
        longest += word;
    combo.addItems({QStringLiteral("Короткий"), longest});
    combo.setFixedWidth(120);
    // Places the combo mid-screen near the top, so the popup could spill past the right edge.
    combo.move(area.left() + area.width() / 2, area.top() + 10);
    combo.show();
    combo.showPopup();
    QWidget* popup = combo.view()->window();
    ASSERT_TRUE(popup->isVisible());
    // The popup is held within the work area, less ПолеСпискаНаЭкране on each side.
    EXPECT_LE(popup->width(), area.width() - 2 * ПолеСпискаНаЭкране);
    EXPECT_GE(popup->geometry().left(), area.left() + ПолеСпискаНаЭкране);
    EXPECT_LE(popup->geometry().right(), area.right() - ПолеСпискаНаЭкране);
    // Long items are shortened in the middle once the width is capped.
    EXPECT_EQ(combo.view()->textElideMode(), Qt::ElideMiddle);
    combo.hidePopup();
}

TEST(DatePicker, ShowsDayFirstAndReportsChanges) {
    DatePicker picker;
    QSignalSpy changes(&picker, &DatePicker::Change);
    picker.setValue(QDate(2024, 3, 5));
    // Dates are shown as day.month.year with two-digit day and month.
    EXPECT_EQ(picker.text(), QStringLiteral("05.03.2024"));
    EXPECT_EQ(picker.Value().date(), QDate(2024, 3, 5));
    EXPECT_EQ(changes.count(), 1);
    picker.setValue(QDate(2024, 3, 5));
    // Setting the same value again raises no Change.
    EXPECT_EQ(changes.count(), 1); // the same value changes nothing

    // Clearing to empty counts as a change and leaves Value invalid.
    picker.setEmpty();
    EXPECT_TRUE(picker.IsEmpty());
    EXPECT_FALSE(picker.Value().isValid());
    EXPECT_EQ(picker.text().trimmed(), QString());
    EXPECT_EQ(changes.count(), 2);

    picker.setFormat(DatePicker::Time);
    picker.setValue(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    // In Time format the same picker shows only hours, minutes and seconds.
    EXPECT_EQ(picker.text(), QStringLiteral("14:07:09"));
    EXPECT_FALSE(picker.IsEmpty());
}

// Keys typed into a shown picker, as the user types them.
TEST(DatePicker, TakesTypedDates) {
    QWidget window;
    auto* picker = new DatePicker(&window);
    // Forty pixels is too narrow for a date; the picker must widen itself, as checked after the
    // cases.
    picker->setGeometry(10, 10, 40, 24); // narrower than a date: the picker widens itself
    window.resize(300, 60);
    window.show();
    window.activateWindow();
    // Typed keys only reach the picker in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    picker->setFocus();
    QLineEdit* edit = picker->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    // Clicks just past a prefix of the shown text to put the cursor in a section. For
    // "12.11.2026", the prefixes are "12", "12.11" and "12.11.202", so the clicks land at the end
    // of the day, the end of the month and inside the year.
    auto clickInto = [&](int section) { // 0 day, 1 month, 2 year
        const int x[] = {2, 5, 9};
        const QString probe = picker->text().left(x[section]);
        QTest::mouseClick(edit, Qt::LeftButton, {},
                          QPoint(edit->fontMetrics().horizontalAdvance(probe) + 4, edit->height() / 2));
    };
    struct Case {
        const char* name;
        QDate before;
        bool selectAll;
        int section; // clicked when nothing is selected
        const char* typed;
        QDate after;
    } cases[] = {
        {"whole date over the selection", {2026, 11, 12}, true, 0, "15.11.2026", {2026, 11, 15}},
        {"whole date without separators", {2026, 11, 12}, true, 0, "31122026", {2026, 12, 31}},
        {"a day the shown month has not", {2026, 11, 12}, true, 0, "31.12.2026", {2026, 12, 31}},
        {"short sections ended by separators", {2026, 11, 12}, true, 0, "1/2/2025", {2025, 2, 1}},
        {"into an empty box", {}, false, 0, "05.03.2024", {2024, 3, 5}},
        {"a clicked day", {2026, 11, 12}, false, 0, "01", {2026, 11, 1}},
        {"a clicked month", {2026, 11, 12}, false, 1, "3", {2026, 3, 12}},
        {"a clicked year", {2026, 11, 12}, false, 2, "2027", {2027, 11, 12}},
        {"the day then on into the month", {2026, 11, 12}, false, 0, "0704", {2026, 4, 7}},
        {"a two-digit year is not taken", {2026, 11, 12}, true, 0, "15.11.26", {2026, 11, 15}},
    };
    // Each case sets its starting value while the picker has no focus, then refocuses. It then
    // selects everything with Ctrl+A or clicks into a section, except for the empty box, and
    // types.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picker->clearFocus();
        if (c.before.isValid())
            picker->setValue(c.before);
        else
            picker->setEmpty();
        picker->setFocus();
        if (c.selectAll)
            QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
        else if (c.before.isValid())
            clickInto(c.section);
        QTest::keyClicks(picker, c.typed);
        // Trace for "0704": typing "07" fills the day, input runs on into the month as "04", and
        // the year stays, giving 7 April 2026.
        EXPECT_EQ(picker->Value().date(), c.after) << picker->text().toStdString();
    }
    // "31.12.2026" is shown whole.
    picker->setValue(QDate(2026, 12, 31));
    // Moves the cursor to the end without selecting. If the field were too narrow, this would
    // scroll the text, and the left edge would no longer map to position 0.
    edit->end(false);
    // The edit is at least as wide as the full date plus four pixels.
    EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(QStringLiteral("31.12.2026")) + 4);
    EXPECT_EQ(edit->cursorPositionAt(QPoint(3, edit->height() / 2)), 0) << "not scrolled";
}

} // namespace
