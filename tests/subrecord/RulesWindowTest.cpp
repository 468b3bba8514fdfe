// The switch rules, the request lock and the declarant choice in a loaded
// editor: states after the layout, after clicks and after list choices.
#include "EditorFixture.h"
#include "core/DocumentState.h"
#include "platform/LockedControl.h"

#include <QAction>
#include <QScrollBar>
#include <QTest>

namespace {
const char* const kG = "StatementGKN/Statement/StatementGKU/";

QString g(const char* tail) {
    return QString::fromUtf8(kG) + QString::fromUtf8(tail);
}

// Chooses the list item with the code's text.
void choose(QComboBox* list, const QString& text) {
    ASSERT_TRUE(list);
    const int i = list->findText(text, Qt::MatchStartsWith);
    ASSERT_GE(i, 0) << text.toStdString();
    list->setCurrentIndex(i);
}
} // namespace

class RulesWindow : public EditorFixture {
  protected:
    bool on(frmMDMulti* w, const QString& name, int part = 0) {
        QWidget* c = w->ЭлементУправления(w->НомерЗакладки(name), part);
        EXPECT_TRUE(c) << name.toStdString() << " part " << part;
        return c && c->isEnabled();
    }
    // The enabled states of the named fields' input controls, one letter each.
    QString states(frmMDMulti* w, const QStringList& names) {
        QString out;
        for (const QString& n : names)
            out += on(w, n) ? u'+' : u'-';
        return out;
    }
};

TEST_F(RulesWindow, StatementKindDeliveryAndCopyFollowTheirLists) {
    frmMDMulti* w = open(QStringLiteral("StatementGKN"));
    ASSERT_TRUE(w);
    const QStringList typed = {g("GKU/BasisConsideration/XMLTextNode"), g("GKU/BasisConsideration/Other"),
                               g("GKUIS/Uncompleted/XMLTextNode"),
                               QStringLiteral("StatementGKN/Statement/AdditionalDocument/NumberRegFolder"),
                               g("Delivery/XMLTextNode")};
    const QStringList delivery = {g("Delivery/LinkEmail"),         g("Delivery/OKUMFC/NameOKU"),
                                  g("Delivery/OKUMFC/AddressMFC"), g("Delivery/OKUMFC/AdditionalCopy"),
                                  g("Delivery/Copy/XMLTextNode"),  g("Delivery/ReceiptPostAddress")};
    // A new statement takes its kind from the main document's defaults; the rules follow it at once.
    auto* type = w->Cm.at(id(w, "StatementGKN/Type"));
    ASSERT_TRUE(type);
    EXPECT_EQ(type->currentText(), QStringLiteral("Постановка на учет"));
    EXPECT_EQ(states(w, delivery), "------");
    EXPECT_FALSE(w->NoSaveM);

    choose(type, QStringLiteral("Учет изменений"));
    choose(type, QStringLiteral("Постановка на учет"));
    EXPECT_TRUE(w->NoSaveM);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" *")));
    EXPECT_EQ(states(w, typed), "+---+");           // Other waits for the basis "Other"
    EXPECT_FALSE(on(w, g("GKUIS/Uncompleted"), 3)); // the side button goes with its row
    choose(w->Cm.at(id(w, "StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/XMLTextNode")),
           QStringLiteral("иное"));
    EXPECT_TRUE(on(w, g("GKU/BasisConsideration/Other")));

    choose(w->Cm.at(w->НомерЗакладки(g("Delivery/XMLTextNode"))),
           QStringLiteral("В виде документа на бумажном носителе в органе"));
    EXPECT_EQ(states(w, delivery), "-+-+++");
    choose(w->Cm.at(w->НомерЗакладки(g("Delivery/Copy/XMLTextNode"))), QStringLiteral("в ОКУ"));
    EXPECT_EQ(states(w, {g("Delivery/Copy/OKUMFC/NameOKUCopy"), g("Delivery/Copy/OKUMFC/AddressMFCCopy")}),
              "+-");

    // Kind 2: the Uncompleted row with its button; the delivery stays.
    choose(type, QStringLiteral("Учет изменений"));
    EXPECT_EQ(states(w, typed), "--+-+");
    EXPECT_TRUE(on(w, g("GKUIS/Uncompleted"), 3));
    // Kind 3: the delivery list goes off, and with it, read as nothing chosen, every delivery row.
    choose(type, QStringLiteral("Представление"));
    EXPECT_EQ(states(w, typed), "---+-");
    EXPECT_EQ(states(w, delivery), "------");
    EXPECT_EQ(states(w, {g("Delivery/Copy/OKUMFC/NameOKUCopy"), g("Delivery/Copy/OKUMFC/AddressMFCCopy")}),
              "--");
}

TEST_F(RulesWindow, CheckBoxSwitchesInEverySchemaVersion) {
    const int version = ВерсияДокумента;
    ВерсияДокумента = 2;
    frmMDMulti* w = open(QStringLiteral("GroupSnils"));
    ASSERT_TRUE(w);
    const QStringList rows = {QStringLiteral("GroupSnils/SNILS"),
                              QStringLiteral("GroupSnils/Address/XMLText"),
                              QStringLiteral("GroupSnils/Document/XMLText")};
    EXPECT_EQ(states(w, rows), "+--"); // ticked by default
    EXPECT_FALSE(on(w, QStringLiteral("GroupSnils/Address"), 3));
    auto* box = w->Ch.at(id(w, "GroupSnils/XMLTextNode"));
    box->setChecked(false);
    EXPECT_EQ(states(w, rows), "-++");
    EXPECT_TRUE(on(w, QStringLiteral("GroupSnils/Address"), 3));
    EXPECT_TRUE(w->NoSaveM);

    // While the window fills itself the click changes nothing.
    w->NoSaveM = false;
    состояниеMDMulti().ИдетЗагрузкаMDMulti = true;
    box->setChecked(true);
    состояниеMDMulti().ИдетЗагрузкаMDMulti = false;
    EXPECT_FALSE(w->NoSaveM);
    EXPECT_EQ(states(w, rows), "-++");
    ВерсияДокумента = version;

    // The grids of a position take the header colour of their state.
    frmMDMulti* p = open(QStringLiteral("PositionInObject"));
    ASSERT_TRUE(p);
    FlexGrid* plans = p->FG.at(id(p, "PositionInObject/Position/Plans"));
    FlexGrid* levels = p->FG.at(id(p, "PositionInObject/Levels"));
    ASSERT_TRUE(plans && levels);
    EXPECT_EQ(plans->ForeColorFixed(), 0x80000010u); // unticked: the object has floors
    EXPECT_EQ(levels->ForeColorFixed(), 0x80000012u);
    EXPECT_FALSE(plans->isEnabled());
    p->Ch.at(id(p, "PositionInObject/XMLTextNode"))->setChecked(true);
    EXPECT_EQ(plans->ForeColorFixed(), 0x80000012u);
    EXPECT_EQ(levels->ForeColorFixed(), 0x80000010u);
    EXPECT_TRUE(plans->isEnabled());
    EXPECT_FALSE(levels->isEnabled());

    // The counts of an attorney document, under its own kind key.
    frmMDMulti* a = open(QStringLiteral("AttorneyDocument"));
    ASSERT_TRUE(a);
    const QString count = QStringLiteral("AttorneyDocument/GKN1:Quantity/Qua1:Original/@Quantity");
    auto* electronic = a->Ch.at(id(a, "AttorneyDocument/GKN1:Quantity/Qua1:Electronically"));
    ASSERT_TRUE(electronic);
    electronic->setChecked(true);
    EXPECT_FALSE(on(a, count));
    electronic->setChecked(false);
    EXPECT_TRUE(on(a, count));
}

TEST_F(RulesWindow, RequestFieldsLockByTheWayOfReceipt) {
    frmMDMulti* w = open(QStringLiteral("Requests_GZK_Realty"));
    ASSERT_TRUE(w);
    auto control = [&](const char* name) { return w->ЭлементУправления(id(w, name), 0); };
    auto label = [&](const char* name) { return w->ЭлементУправления(id(w, name), 1); };
    const char* office = "Requests_GZK_Realty/Organization_RR/KPP_RR";
    const char* address = "Requests_GZK_Realty/Address";
    // Not in person: the office is locked but keeps its enabled look.
    EXPECT_TRUE(Заблокирован(control(office)));
    EXPECT_TRUE(control(office)->isEnabled());
    EXPECT_FALSE(label(office)->isEnabled());
    EXPECT_FALSE(Заблокирован(control(address)));
    EXPECT_TRUE(label(address)->isEnabled());

    w->Ch.at(id(w, "Requests_GZK_Realty/KindPersonal"))->setChecked(true);
    EXPECT_FALSE(Заблокирован(control(office)));
    EXPECT_TRUE(label(office)->isEnabled());
    EXPECT_TRUE(Заблокирован(control(address)));
    EXPECT_FALSE(label(address)->isEnabled());
    // A locked text box refuses typing.
    auto* box = qobject_cast<QLineEdit*>(control(address));
    box->setFocus();
    QTest::keyClicks(box, "abc");
    EXPECT_TRUE(box->text().isEmpty());
}

TEST_F(RulesWindow, DeclarantKindChoosesTheRowsShown) {
    frmMDMulti* w = open(QStringLiteral("Declarant03"));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->ОПФ1.size(), 4u);
    int person = -1, governance = -1;
    for (int r = 0; r < w->опр.ЧислоСтрок(); ++r) {
        const QString name = w->опр.sIM[r];
        if (person < 0 && name.contains(QStringLiteral("GKN1:Person")) && w->ЭлементУправления(r, 1))
            person = r;
        if (governance < 0 && name.contains(QStringLiteral("GKN1:Governance")) && w->ЭлементУправления(r, 1))
            governance = r;
    }
    ASSERT_GE(person, 0);
    ASSERT_GE(governance, 0);
    EXPECT_FALSE(w->ЭлементУправления(person, 1)->isHidden());
    EXPECT_TRUE(w->ЭлементУправления(governance, 1)->isHidden());

    w->VS1->setValue(w->VS1->maximum());
    w->ОПФ1[2]->trigger();
    EXPECT_FALSE(w->ОПФ1[0]->isChecked());
    EXPECT_TRUE(w->ОПФ1[2]->isChecked());
    EXPECT_EQ(w->VS1->value(), 0);
    EXPECT_TRUE(w->ЭлементУправления(person, 1)->isHidden());
    EXPECT_FALSE(w->ЭлементУправления(governance, 1)->isHidden());

    // The item already checked changes nothing, not even the page position.
    w->VS1->setValue(w->VS1->maximum());
    const int at = w->VS1->value();
    w->ОПФ1[2]->trigger();
    EXPECT_TRUE(w->ОПФ1[2]->isChecked());
    EXPECT_EQ(w->VS1->value(), at);
}
