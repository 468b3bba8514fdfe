// The main window as a new user meets it, at the common screen sizes: every
// tab, every control and every table cell can be seen whole and reached by
// the mouse.
#include "CaptionChecks.h"
#include "DocumentTestSupport.h"
#include "mainwindow/GridHeaders.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class WindowLayout : public DocumentWindow {
  protected:
    Form1& open(QSize size) {
        load(size.width(), size.height());
        form->show();
        form->Form_Activate();
        form->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(form->size(), size);
        return *form;
    }
    void showTab(int t) {
        form->TS1->setSelectedItem(t);
        QApplication::processEvents();
    }
    // What the mouse meets at a point of a widget of the window.
    QWidget* under(QWidget* w, QPoint p) const { return form->childAt(w->mapTo(form.get(), p)); }
    static QRect cellRect(FlexGrid* g, int row, int col) {
        return g->visualRect(g->model()->index(row - 1, col - 1));
    }
};

} // namespace

TEST_F(WindowLayout, EveryTabIsReachedByMouse) {
    for (QSize size : {QSize(1000, 700), QSize(1280, 720)}) {
        SCOPED_TRACE(size.width());
        open(size);
        TabStrip* strip = form->TS1;
        const int last = strip->Count();
        ASSERT_EQ(strip->Caption(last), "Акт");
        // The scroll arrows stand in the row of the tabs, seen whole, uncovered.
        QToolButton* right = nullptr;
        for (QToolButton* arrow : strip->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            if (!arrow->isVisible()) continue;
            EXPECT_LE(arrow->geometry().bottom(), strip->tabRect(0).bottom());
            const QRect inner =
                arrow->rect().adjusted(2, 2, -2, -2); // neighbouring arrows overlap by a pixel
            for (QPoint corner : {inner.topLeft(), inner.bottomRight(), inner.center()})
                EXPECT_EQ(under(arrow, corner), arrow)
                    << "an arrow is covered at " << corner.y() << " by "
                    << (under(arrow, corner) ? under(arrow, corner)->metaObject()->className() : "nothing");
            if (!right || arrow->x() > right->x()) right = arrow;
        }
        ASSERT_TRUE(right) << "the tabs do not fit: scroll arrows are needed";
        for (int n = 0; n < 30 && strip->tabRect(last - 1).right() > right->x() - right->width(); ++n)
            QTest::mouseClick(right, Qt::LeftButton);
        const QPoint onLast = strip->tabRect(last - 1).center();
        ASSERT_EQ(under(strip, onLast), strip);
        QTest::mouseClick(strip, Qt::LeftButton, {}, onLast);
        EXPECT_EQ(strip->SelectedItem(), last);
        EXPECT_EQ(form->Frame1->title(), "Акт обследования");
    }
}

TEST_F(WindowLayout, NothingIsCutAtCommonScreenSizes) {
    for (QSize size : {QSize(1280, 720), QSize(1600, 900)}) {
        open(size);
        for (int t = 1; t <= form->TS1->Count(); ++t) {
            showTab(t);
            SCOPED_TRACE((QString::number(size.width()) + " " + form->TS1->Caption(t)).toStdString());
            const QRect page = form->Frame1->contentsRect();
            for (QWidget* w : form->Frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!w->isVisible()) continue;
                EXPECT_TRUE(page.contains(w->geometry())) << w->objectName().toStdString();
                if (auto* b = qobject_cast<QPushButton*>(w))
                    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
                auto* g = qobject_cast<FlexGrid*>(w);
                if (!g) continue;
                // Every column caption fits its section, wrapped between its words
                // (a word too wide for its column is drawn smaller, never broken).
                ExpectColumnCaptionsFit(g, std::string());
                // The first data row shows whole below the caption row, unless the
                // grid is cut at the page's bottom.
                if (g->geometry().bottom() >= form->Frame1->height() - 10) continue;
                const QRect first = cellRect(g, 1, 1);
                EXPECT_GE(first.top(), 0);
                EXPECT_LE(first.bottom(), g->viewport()->height()) << g->objectName().toStdString();
            }
        }
    }
}

TEST_F(WindowLayout, TableCaptionsStandAboveTheirGridsAndEveryCellTakesAClick) {
    open(QSize(1280, 720));
    showTab(tabOf("Исходные"));
    int grids = 0;
    for (FlexGrid* g : form->Frame1->findChildren<FlexGrid*>(Qt::FindDirectChildrenOnly)) {
        if (!g->isVisible()) continue;
        ++grids;
        const int id = form->ЭлементНомер(g);
        QWidget* caption = form->Элемент(id, 1).control;
        ASSERT_TRUE(caption && caption->isVisible());
        EXPECT_LE(caption->geometry().bottom(), g->geometry().top()) << "the caption stands above its grid";
        for (int c = 1; c < g->Cols(); ++c) {
            if (g->ColWidth(c) == 0) continue;
            const QRect cell = cellRect(g, 1, c);
            for (QPoint p : {QPoint(cell.left() + 3, cell.center().y()), cell.center()}) {
                form->УбратьКомбо(); // the editor floating over the current cell
                QWidget* met = under(g->viewport(), p);
                ASSERT_EQ(met, g->viewport())
                    << "column " << c << " of " << g->objectName().toStdString() << " meets "
                    << (met ? met->metaObject()->className() : "nothing");
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
                EXPECT_EQ(g->Col(), c);
            }
        }
    }
    EXPECT_GE(grids, 2);
}

TEST_F(WindowLayout, TheFirstWindowOnASmallScreenShowsThePlansNameBox) {
    open(QSize(1024, 576)); // the first size on a 1280 × 720 screen: 80 % of it
    ASSERT_TRUE(form->TextFile);
    QLineEdit* box = form->TextFile;
    const auto seen = [&] {
        const QRect r(box->mapTo(form.get(), QPoint(0, 0)), box->size());
        return box->isVisible() && form->rect().contains(r) &&
               form->childAt(r.center()) == static_cast<QWidget*>(box);
    };
    EXPECT_TRUE(seen()) << "the box went behind the toolbar's overflow";
    // Narrower, yet wide enough for a plan's name.
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance("План 100") + 10);
    // A wider window gives the box its whole width back.
    form->resize(1280, 720);
    QApplication::processEvents();
    EXPECT_TRUE(seen());
    EXPECT_EQ(box->width(), ТвипыВПиксели(3000));
}
