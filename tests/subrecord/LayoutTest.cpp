// The page layout of the sub-record editor: the plain rules, then the window.
#include "EditorFixture.h"
#include "../mainwindow/CaptionChecks.h"
#include "mainwindow/GridHeaders.h"

#include "subrecord/EditorLayout.h"

#include "platform/Twips.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QWheelEvent>

TEST(SubrecordLayout, FrameOfTheWindow) {
    ВходРамки in;
    in.SW = 12000;
    in.SH = 9000;
    const РамкаРедактора sub = РассчитатьРамку(in);
    EXPECT_EQ(sub.TS1.top, 520);
    EXPECT_EQ(sub.TS1.height, 9000 - 945);
    EXPECT_EQ(sub.Frame1.left, 200);
    EXPECT_EQ(sub.Frame1.width, 12000 - 200 - 575);
    EXPECT_EQ(sub.Frame1.height, sub.TS1.height - 100 - 375);
    EXPECT_EQ(sub.VS1.left, sub.Frame1.left + sub.Frame1.width + 60);
    EXPECT_EQ(sub.VSFg.top, sub.VS1.top + sub.VS1.height);
    EXPECT_FALSE(sub.Frm2Виден);

    in.настройки = true;
    const РамкаРедактора set = РассчитатьРамку(in);
    EXPECT_EQ(set.TS1.top, 120);
    EXPECT_EQ(set.TS1.height, 9000 - 645);
    EXPECT_EQ(set.Frame1.height, set.TS1.height + 300 - 375 - 400);
    // The three buttons 150 below the strip, right-aligned, 150 apart.
    EXPECT_EQ(set.Комманда2.top, set.TS1.top + set.TS1.height + 150);
    EXPECT_EQ(set.Комманда2.left + set.Комманда2.width, set.TS1.left + set.TS1.width);
    EXPECT_EQ(set.CancelButton.left + set.CancelButton.width + 150, set.Комманда2.left);
    EXPECT_EQ(set.OKButton.left + set.OKButton.width + 150, set.CancelButton.left);

    in.настройки = false;
    in.панель = true;
    const РамкаРедактора pod = РассчитатьРамку(in);
    EXPECT_EQ(pod.TS1.height, sub.TS1.height - in.высотаFrm2);
    EXPECT_TRUE(pod.Frm2Виден);
    EXPECT_EQ(pod.Frm2.top, pod.TS1.top + pod.TS1.height + 80);

    // Too small a window: no negative size.
    in.SW = 100;
    in.SH = 100;
    const РамкаРедактора tiny = РассчитатьРамку(in);
    for (const Прямоугольник& r : {tiny.TS1, tiny.Frame1, tiny.VS1, tiny.Frm2}) {
        EXPECT_GE(r.width, 0);
        EXPECT_GE(r.height, 0);
    }
}

TEST(SubrecordLayout, BlockHeights) {
    const КолонкиПолей k = РассчитатьКолонки(10200); // CW = KW = 4900
    EXPECT_EQ(k.CL, 5200);
    EXPECT_EQ(k.FW, 10000);
    Измеритель m{[](const QString& t) { return double(t.size()) * 100; },
                 [](const QString&) { return 240.0; }};
    // One control row, no hint: 315.
    EXPECT_EQ(ВысотаБлока(QStringLiteral("Номер"), QString(), QStringLiteral("1"), k, m), 315);
    // A hint of one line under a three-line box.
    EXPECT_EQ(ВысотаБлока(QStringLiteral("Номер"), QStringLiteral("(подсказка)"), QStringLiteral("3"), k, m),
              945 + 240 + 50);
    // A caption of 120 characters (12000 twips) takes three lines of 4900: higher than the box.
    EXPECT_EQ(ВысотаБлока(QString(120, u'а'), QString(), QStringLiteral("1"), k, m), 3 * 240);
    // A table: its caption above the grid, wrapped at the frame's 10000, then the grid and its hint.
    EXPECT_EQ(ВысотаБлока(QString(120, u'а'), QString(), QStringLiteral("5"), k, m, true), 2 * 240 + 1575);
    EXPECT_EQ(
        ВысотаБлока(QStringLiteral("Лица"), QStringLiteral("(подсказка)"), QStringLiteral("5"), k, m, true),
        240 + 1575 + 240 + 50);
    EXPECT_EQ(ВысотаБлока(QStringLiteral("  "), QString(), QStringLiteral("5"), k, m, true), 1575);
}

TEST(SubrecordLayout, ScrollRangeAndPlacement) {
    // All rows fit: no scrolling, a page step of rows − 1.
    EXPECT_EQ(РассчитатьПрокрутку({315, 315, 315}, 5000).max, 0);
    EXPECT_EQ(РассчитатьПрокрутку({315, 315, 315}, 5000).largeChange, 2);
    EXPECT_EQ(РассчитатьПрокрутку({315}, 5000).largeChange, 1);
    // Frame of 1500: 300 + 3 × 415 > 1500, so two rows fit from the bottom.
    const ДиапазонПрокрутки r = РассчитатьПрокрутку({315, 315, 315, 315, 315, 315}, 1500);
    EXPECT_EQ(r.max, 4);
    EXPECT_EQ(r.largeChange, 1);

    QList<СтрокаПлана> rows;
    for (int i = 0; i < 6; ++i)
        rows << СтрокаПлана{10 + i, 315, false};
    const План plan = ПланРазмещения(rows, 11, 1500, false);
    ASSERT_EQ(plan.строки.size(), 6);
    EXPECT_FALSE(plan.строки[0].placed); // above the scroll position
    EXPECT_TRUE(plan.строки[1].placed);
    EXPECT_EQ(plan.строки[1].top, 300);
    EXPECT_EQ(plan.строки[2].top, 715);
    EXPECT_FALSE(plan.строки[3].placed); // 1130 + 415 crosses the bottom
    EXPECT_FALSE(plan.строки[5].placed);
    EXPECT_EQ(plan.последняяВидимая, 12);

    // A row taller than the frame at the scroll position is still placed.
    const План tall =
        ПланРазмещения({СтрокаПлана{0, 5000, false}, СтрокаПлана{1, 315, false}}, 0, 1500, false);
    EXPECT_TRUE(tall.строки[0].placed);
    EXPECT_FALSE(tall.строки[1].placed);
    EXPECT_EQ(tall.последняяВидимая, -1);
    // Hide mode places nothing; rows of another declarant kind are never placed.
    EXPECT_FALSE(ПланРазмещения(rows, 10, 1500, true).строки[0].placed);
    const План branches =
        ПланРазмещения({СтрокаПлана{0, 315, true}, СтрокаПлана{1, 315, false}}, 0, 1500, false);
    EXPECT_FALSE(branches.строки[0].placed);
    EXPECT_TRUE(branches.строки[1].placed);
    EXPECT_EQ(branches.строки[1].top, 300);
}

TEST(SubrecordLayout, DeclarantBranches) {
    EXPECT_EQ(ВеткаСтрокиЗаявителя(QStringLiteral("Declarant/GKN1:Governance/GKN1:Name"), 2), 1);
    EXPECT_EQ(ВеткаСтрокиЗаявителя(QStringLiteral("Declarant/GKN1:Person/GKN1:FIO"), 2), -1);
    EXPECT_EQ(ВеткаСтрокиЗаявителя(QStringLiteral("Declarant/@DateSign"), 2), 0);

    ЗапросОпределений q;
    q.sRVers = QStringLiteral("Declarant");
    const ОпределенияПодзаписи d = *ЗагрузитьОпределения(q);
    const ГраницыЗаявителя person = ГраницыДвухВидов(d.sIM, d.sRM, d.КлючиРазделовM, true);
    EXPECT_EQ(person.starts[0], 0);
    EXPECT_EQ(person.starts[1], 17); // the first organisation row ends the person branch
    EXPECT_TRUE(person.скрытые.contains(17));
    EXPECT_TRUE(person.скрытые.contains(50));
    const ГраницыЗаявителя org = ГраницыДвухВидов(d.sIM, d.sRM, d.КлючиРазделовM, false);
    EXPECT_EQ(org.starts[0], 17);
    EXPECT_EQ(org.starts[1], 51);
    EXPECT_TRUE(org.скрытые.contains(0));
    EXPECT_FALSE(org.скрытые.contains(17));
}

TEST(SubrecordLayout, ColumnFitting) {
    QStringList shares = {QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("-1"),
                          QStringLiteral("50")};
    // Setting off (force): the defined shares of the new width.
    ПодгонкаГраф off = ПодогнатьГрафы(10000, {1000, 0, 700, 3000}, shares, 0, 0, true);
    EXPECT_EQ(off.ширины, (QList<double>{2000, 0, 700, 5000}));
    EXPECT_EQ(off.нулевая, 1000);
    // Setting on, after a resize from 5000: each column keeps its share; a 0-wide column stays 0.
    ПодгонкаГраф on = ПодогнатьГрафы(10000, {1500, 0, 700, 2000}, shares, 0, 5000, false);
    EXPECT_EQ(on.ширины, (QList<double>{3000, 0, 700, 4000}));
    EXPECT_EQ(shares, (QStringList{QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("-1"),
                                   QStringLiteral("40")}));
}

TEST_F(EditorFixture, ATallKindScrollsARowPerStep) {
    frmMDMulti* w = open(QStringLiteral("StatementGKN"));
    ASSERT_TRUE(w);
    w->resize(800, 500);
    QApplication::processEvents();
    ASSERT_GT(w->VS1->maximum(), 0);
    const int first = w->опр.ПерваяСтрокаРазделаM[0];
    EXPECT_FALSE(w->Label.at(first)->isHidden());
    const int lastVisible = w->ПоследнееВидимоеПолеM;
    EXPECT_GT(lastVisible, first);
    EXPECT_TRUE(w->Label.at(lastVisible + 1)->isHidden());
    w->VS1->setValue(1);
    EXPECT_TRUE(w->Label.at(first)->isHidden());
    EXPECT_FALSE(w->Label.at(first + 1)->isHidden());
    EXPECT_EQ(w->Label.at(first + 1)->y(), ТвипыВПиксели(300));
    EXPECT_GT(w->ПоследнееВидимоеПолеM, lastVisible);
}

TEST_F(EditorFixture, ResizeAndInformationPanel) {
    frmMDMulti* w = open(QStringLiteral("Document"));
    ASSERT_TRUE(w);
    w->resize(900, 700);
    QApplication::processEvents();
    const int frame = w->Frame1->height();
    EXPECT_EQ(w->TS1->y(), ТвипыВПиксели(520));
    w->Toolbar1->Buttons("keyPod")->setValue(1);
    w->Toolbar1_ButtonClick(QStringLiteral("keyPod"));
    EXPECT_FALSE(w->Frm2->isHidden());
    EXPECT_LT(w->Frame1->height(), frame);
    w->resize(900, 900);
    EXPECT_FALSE(w->Frm2->isHidden());

    frmMDMulti* s = open(QStringLiteral("Настройки"));
    s->resize(900, 700);
    EXPECT_EQ(s->TS1->y(), ТвипыВПиксели(120));
    EXPECT_FALSE(s->OKButton->isHidden());
    EXPECT_LT(s->OKButton->x(), s->CancelButton->x());
}

TEST_F(EditorFixture, TabsKeepEachCopysPosition) {
    frmMDMulti* w = open(QStringLiteral("Настройки"));
    ASSERT_TRUE(w);
    w->resize(700, 300);
    QApplication::processEvents();
    ASSERT_GE(w->VS1->maximum(), 2);
    w->VS1->setValue(2);
    w->TS1->setSelectedItem(2);
    EXPECT_EQ(w->VS1->value(), 0);
    EXPECT_EQ(w->Frame1->title(), QStringLiteral("Настройки отправки на портал Росреестра"));
    w->TS1->setSelectedItem(1);
    EXPECT_EQ(w->VS1->value(), 2);
    EXPECT_EQ(w->Frame1->title(), QStringLiteral("Настройки"));
    // The fields of the tab left are hidden.
    EXPECT_TRUE(w->Label.at(w->НомерЗакладки(QStringLiteral("МПРегионПакет")))->isHidden());
}

TEST_F(EditorFixture, ResetLeavesOneTabPerSection) {
    frmMDMulti* w = open(QStringLiteral("Настройки"));
    ASSERT_TRUE(w);
    w->ОчиститьФорму();
    EXPECT_EQ(w->Label.count() + w->Text.count() + w->Ch.count(), 0);
    EXPECT_TRUE(w->CmT.isEmpty());
    ASSERT_EQ(w->TS1->Count(), 2);
    EXPECT_EQ(w->TS1->Tag(2), QStringLiteral("Отправка"));
    EXPECT_TRUE(w->ЭкземплярДобавленM(1, 1));
    EXPECT_EQ(w->ЧислоЭкземпляровM[1], 1);
    w->ПодсказкиЗакладок();
    EXPECT_EQ(w->TS1->ToolTipText(2), QStringLiteral("Настройки отправки на портал Росреестра"));
}

TEST_F(EditorFixture, GridHeightSpin) {
    frmMDMulti* w = open(QStringLiteral("Documents"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->VSFg->value(), 16384);
    EXPECT_EQ(w->VSFg->maximum(), 32767);
    const int table = id(w, "Documents");
    // No grid entered: only the position is remembered.
    w->FGIndexM = -1;
    w->VSFg->setValue(16385);
    EXPECT_EQ(w->опр.iHM[table], QStringLiteral("5"));
    ASSERT_GT(table, 0); // behind the print rows
    w->FGIndexM = table;
    w->VSFg->setValue(16386);
    EXPECT_EQ(w->опр.iHM[table], QStringLiteral("6"));
    w->опр.iHM[table] = QStringLiteral("25");
    w->VSFg->setValue(16387);
    EXPECT_EQ(w->опр.iHM[table], QStringLiteral("25"));
    w->опр.iHM[table] = QStringLiteral("3");
    w->VSFg->setValue(16386);
    EXPECT_EQ(w->опр.iHM[table], QStringLiteral("3"));
}

TEST_F(EditorFixture, DeclarantRowsOfTheChosenKind) {
    frmMDMulti* w = open(QStringLiteral("Declarant03"));
    ASSERT_TRUE(w);
    w->resize(900, 2400);
    ASSERT_EQ(w->ОПФ1.size(), 4u);
    // Governance chosen: its rows and the common ones, none of the person.
    w->ОПФ1[0]->setChecked(false);
    w->ОПФ1[2]->setChecked(true);
    w->VS1->setValue(0);
    w->РазместитьЭлементыРаздела();
    int governance = -1, person = -1;
    for (int r = 0; r < w->опр.ЧислоСтрок(); ++r) {
        if (governance < 0 && w->опр.sIM[r].contains(QStringLiteral("GKN1:Governance"))) governance = r;
        if (person < 0 && w->опр.sIM[r].contains(QStringLiteral("GKN1:Person"))) person = r;
    }
    ASSERT_GE(governance, 0);
    ASSERT_GE(person, 0);
    EXPECT_FALSE(w->Label.at(governance)->isHidden());
    EXPECT_TRUE(w->Label.at(person)->isHidden());
    // The first step of the page shows the first row of the kind at the top.
    w->resize(900, 400);
    w->VS1->setValue(0);
    const int common = w->опр.ПерваяСтрокаРазделаM[0];
    EXPECT_FALSE(w->Label.at(common)->isHidden());
    if (w->VS1->maximum() >= 1) {
        w->VS1->setValue(w->VS1->maximum());
        // At the end of the page the rows shown are still the chosen kind's, never blank.
        int visible = 0;
        for (int r = 0; r < w->опр.ЧислоСтрок(); ++r)
            if (!w->Label.at(r)->isHidden()) {
                ++visible;
                EXPECT_FALSE(w->опр.sIM[r].contains(QStringLiteral("GKN1:Person"))) << r;
            }
        EXPECT_GT(visible, 0);
    }

    // Two kinds: the organisation hides the person's rows.
    frmMDMulti* d = open(QStringLiteral("Declarant"));
    d->resize(900, 2400);
    d->ОПФ1[0]->setChecked(false);
    d->ОПФ1[1]->setChecked(true);
    d->РазместитьЭлементыРаздела();
    EXPECT_TRUE(d->Label.at(id(d, "Declarant/Person/FIO/Surname"))->isHidden());
    EXPECT_FALSE(d->Label.at(id(d, "Declarant/Organization/Name"))->isHidden());
}

namespace {
class FakeDocument : public ДокументРедактора {
  public:
    explicit FakeDocument(bool keep) : keep_(keep) {}
    QString ЗначениеПоля(const QString& key) const override {
        return key == QStringLiteral("МПШиринаГраф") && keep_ ? QStringLiteral("1") : QStringLiteral("0");
    }

  private:
    bool keep_;
};
} // namespace

TEST_F(EditorFixture, ColumnsFollowTheWidthSetting) {
    for (const bool keep : {false, true}) {
        frmMDMulti* w = open(QStringLiteral("Clients"));
        ASSERT_TRUE(w);
        w->документ = std::make_shared<FakeDocument>(keep);
        FlexGrid* g = w->FG.at(id(w, "Clients/Person"));
        ASSERT_TRUE(g);
        w->РазместитьЭлементыРаздела();
        const double share = double(g->ColWidth(1)) / (g->width() * 15.0);
        g->setColWidth(1, int(g->ColWidth(1) * 1.5));
        const double changed = double(g->ColWidth(1)) / (g->width() * 15.0);
        w->resize(1100, 700);
        const double after = double(g->ColWidth(1)) / (g->width() * 15.0);
        // Off: back to the defined share; on: the user's share is kept.
        EXPECT_NEAR(after, keep ? changed : share, 0.02) << keep;
        EXPECT_NEAR(g->ColWidth(0), g->width() * 15.0 / 10, 15);
        EXPECT_EQ(g->ColWidth(5), 0);
    }
}

TEST_F(EditorFixture, ATabOfNoSectionKeepsNoPosition) {
    frmMDMulti* w = open(QStringLiteral("Document"));
    ASSERT_TRUE(w);
    w->TS1->Add(QStringLiteral("Чужая (400)"), QStringLiteral("НетТакого"));
    w->TS1->setSelectedItem(2);
    w->VS1->setValue(0);
    w->TS1->setSelectedItem(1);
    EXPECT_EQ(w->ПрокруткаЭкземпляраM(400, 0), 0);
    // The buttons of the side kinds are hidden together.
    w->УбратьКнопки();
    w->Cmd.forEach([](int, QPushButton* b) { EXPECT_TRUE(b->isHidden()); });
}

TEST_F(EditorFixture, TheWheelScrollsThePageOfTheEditorItServes) {
    frmMDMulti* w = open(QStringLiteral("StatementGKN"));
    ASSERT_TRUE(w);
    w->resize(800, 400);
    ASSERT_GT(w->VS1->maximum(), 0);
    QWidget* field = w->ЭлементУправления(w->опр.ПерваяСтрокаРазделаM[0], 0);
    ASSERT_TRUE(field);
    field->setFocus();
    ulong time = 1000;
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        e.setTimestamp(++time); // a real wheel event carries its own time
        QApplication::sendEvent(field, &e);
    };
    wheel(-120); // towards the user: down the page
    EXPECT_EQ(w->VS1->value(), 1);
    wheel(120);
    EXPECT_EQ(w->VS1->value(), 0);
    // A nested editor takes the wheel while it is open; the outer one's page stays.
    frmMDMulti* inner = open(QStringLiteral("Notary"));
    ASSERT_TRUE(inner);
    wheel(-120);
    EXPECT_EQ(w->VS1->value(), 0);
    inner->Закрыть();
    wheel(-120);
    EXPECT_EQ(w->VS1->value(), 1);
}

TEST_F(EditorFixture, EveryKindOpensLaysOutAndRenews) {
    QStringList kinds;
    for (const ВидПодзаписи& v : ВидыПодзаписей)
        kinds << QString::fromUtf16(v.ключ);
    kinds << QStringLiteral("Настройки");
    for (const QString& kind : kinds) {
        frmMDMulti* w = open(kind);
        ASSERT_TRUE(w) << kind.toStdString();
        EXPECT_GE(w->TS1->Count(), 1);
        // The frame's sizes for any window are FrameOfTheWindow's; here every kind survives them.
        for (const QSize size : {QSize(40, 30), QSize(1400, 1000), QSize(600, 300)}) {
            w->resize(size);
            w->VS1->setValue(w->VS1->maximum());
        }
        w->Toolbar1_ButtonClick(QStringLiteral("New"));
        EXPECT_FALSE(состояниеMDMulti().ИдетЗагрузкаMDMulti);
        EXPECT_FALSE(w->NoSaveM) << kind.toStdString();
        EXPECT_GE(w->TS1->Count(), 1);
        w->Закрыть();
        EXPECT_TRUE(w->Выгружено());
    }
    EXPECT_TRUE(dlg::script::asked().empty());
}

TEST_F(EditorFixture, ColumnCaptionsAreReadWholeBetweenTheirWords) {
    for (const char* name : {"Clients", "Clients2017"}) {
        frmMDMulti* w = open(QString::fromUtf8(name));
        ASSERT_TRUE(w);
        w->resize(800, 600);
        w->TS1_Click();
        int grids = 0;
        w->FG.forEach([&](int, FlexGrid* g) {
            if (g->isHidden()) return;
            ++grids;
            ExpectColumnCaptionsFit(g, std::string(name) + ": ");
        });
        EXPECT_GT(grids, 0) << name;
    }
}

TEST_F(EditorFixture, RowsPlacedByTheirKind) {
    frmMDMulti* w = open(QStringLiteral("Document"));
    ASSERT_TRUE(w);
    ОпределенияПодзаписи& d = w->опр;
    const int date = id(w, "Document/Date"), browse = id(w, "Document/Desc");
    const int choose = id(w, "Document/NumberReg"), list = id(w, "Document/IssueOrgan");
    const int number = id(w, "Document/Number"), table = id(w, "Document/AppliedFiles");
    const int fill = id(w, "Document/Series");
    d.sEM[date] = QStringLiteral("Дата");
    d.sEM[browse] = QStringLiteral("Обзор");
    d.sEM[choose] = QStringLiteral("Выбор");
    d.sEM[fill] = QStringLiteral("Исправить");
    w->ОчиститьФорму();
    w->СоздатьЭлементыРаздела(false, 0);
    w->resize(1600, 2600);
    w->TS1_Click();
    const КолонкиПолей k = РассчитатьКолонки(w->Frame1->width() * 15.0);
    auto px = [](double twips) { return ТвипыВПиксели(twips); };
    auto at = [&](int r, int part) { return w->ЭлементУправления(r, part); };

    EXPECT_EQ(at(date, 0)->x(), px(k.CL));
    // 1335 twips, or wider where the font needs more to show a whole date.
    EXPECT_EQ(at(date, 0)->width(), std::max(px(1335), at(date, 0)->sizeHint().width()));
    EXPECT_EQ(at(list, 0)->width(), px(k.KW));
    EXPECT_EQ(at(number, 1)->x(), px(100));
    EXPECT_EQ(at(number, 1)->width(), px(k.CW));
    // The hint stands 50 under the one-line control.
    EXPECT_EQ(at(number, 2)->y(), px(at(number, 0)->y() * 15.0 + 315 + 50));
    // Side-button kinds: the box leaves room for the button at its right; the
    // button (975 twips, or wider) shows its whole caption.
    for (int r : {browse, choose, fill}) {
        QWidget* button = at(r, 3);
        EXPECT_GE(button->width(), std::max(px(975), button->sizeHint().width()))
            << qobject_cast<QPushButton*>(button)->text().toStdString();
        EXPECT_EQ(button->x() + button->width(), px(k.CL + k.KW));
    }
    EXPECT_NEAR(at(browse, 0)->width(), at(browse, 3)->x() - px(k.CL), 1);
    EXPECT_FALSE(at(browse, 3)->isHidden());
    EXPECT_FALSE(at(choose, 3)->isEnabled());
    EXPECT_TRUE(qobject_cast<QLineEdit*>(at(choose, 0))->isReadOnly());
    // A table takes the full width.
    EXPECT_EQ(at(table, 0)->x(), px(100));
    EXPECT_EQ(at(table, 0)->width(), px(k.FW));
    // Separators: a captioned one from the control column, each below its row's top.
    const int sep = d.sEM.indexOf(QStringLiteral("Разделитель"), d.ПерваяСтрокаРазделаM[0] + 2);
    ASSERT_GE(sep, 0);
    EXPECT_EQ(at(sep, 0)->x(), d.sCM[sep].trimmed().isEmpty() ? px(100) : px(k.CL));
    EXPECT_GT(at(sep, 0)->y(), at(sep, 1)->y());
}
