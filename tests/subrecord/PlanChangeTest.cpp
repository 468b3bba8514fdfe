// A value saved in the sub-record editor is a change of the plan: the main
// window is marked modified, its caption shows it, closing asks, and the plan
// saved and opened again holds the new value, every time the editor saves.
#include "../mainwindow/DocumentTestSupport.h"
#include "mainwindow/FieldsInternal.h"
#include "platform/ToolBarEx.h"
#include "subrecord/frmMDMulti.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

QToolButton* toolButton(const QToolBar* bar, const QString& tip) {
    for (QToolButton* b : bar->findChildren<QToolButton*>())
        if (b->defaultAction() && b->defaultAction()->toolTip() == tip) return b;
    return nullptr;
}

// The user's way through the editor of a document row: the print name and
// details typed over, "Сохранить и закрыть" clicked, the question about the
// missing electronic part answered OK.
std::function<int(QDialog&)> editRow(const QString& name, const QString& details) {
    return [=](QDialog& d) {
        auto& w = dynamic_cast<frmMDMulti&>(d);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        const std::pair<const char*, QString> typed[] = {{"NotXML_ИДокНаим", name},
                                                         {"NotXML_ИДДРеквДокумента", details}};
        for (const auto& [key, text] : typed) {
            auto* box = qobject_cast<QLineEdit*>(w.ЭлементУправления(w.НомерЗакладки(key), 0));
            EXPECT_TRUE(box && box->isVisible()) << key;
            if (!box) return int(QDialog::Rejected);
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            for (QChar c : text) // typed as the keyboard of the system gives Cyrillic letters
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        dlg::script::answer(dlg::Answer::Ok);
        QToolButton* save = toolButton(w.Toolbar1, QStringLiteral("Сохранить и закрыть"));
        EXPECT_TRUE(save);
        if (save) QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_TRUE(w.Выгружено());
        return int(QDialog::Accepted);
    };
}

} // namespace

TEST_F(DocumentWindow, EverySaveOfADocumentRowMarksThePlanAndIsSavedWithIt) {
    load(1600, 1000);
    const QString path = fixture("plan06.zvt", "план.zvt");
    ASSERT_TRUE(form->Открыть(path, false));
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const int tab = tabOf("Исходные");
    QTest::mouseClick(form->TS1, Qt::LeftButton, {}, form->TS1->tabRect(tab - 1).center());
    FlexGrid* docs = grid("ИДДокументы");
    ASSERT_TRUE(docs && docs->isVisible());
    ASSERT_FALSE(form->windowTitle().contains('*'));

    const QString values[][2] = {{"Акт приемки", "№ 7 от 03.03.2017"}, {"Акт приемки", "№ 8 от 04.04.2018"}};
    for (const auto& [name, details] : values) {
        SCOPED_TRACE(details.toStdString());
        dlg::script::clear();
        QTest::mouseClick(docs->viewport(), Qt::LeftButton, {},
                          docs->visualRect(docs->model()->index(0, 0)).center());
        ASSERT_EQ(QApplication::focusWidget(), form->txtEdit);
        dlg::script::modal(editRow(name, details));
        QTest::mouseDClick(form->txtEdit, Qt::LeftButton);
        EXPECT_EQ(cell("ИДДокументы", 1, "ИДокНаим"), name);
        EXPECT_EQ(cell("ИДДокументы", 1, "ИДДРеквДокумента"), details);
        EXPECT_TRUE(ДокументИзменен);
        EXPECT_TRUE(form->windowTitle().startsWith("план* - ")) << form->windowTitle().toStdString();

        // Closing asks about the change; "Да" saves the plan.
        dlg::script::clear();
        dlg::script::answer(dlg::Answer::Yes);
        ASSERT_TRUE(form->Form_QueryUnload());
        EXPECT_EQ(messages().size(), 1u);
        EXPECT_FALSE(ДокументИзменен);
        EXPECT_FALSE(form->windowTitle().contains('*'));
    }

    load(1600, 1000);
    ASSERT_TRUE(form->Открыть(path, false));
    EXPECT_EQ(cell("ИДДокументы", 1, "ИДокНаим"), "Акт приемки");
    EXPECT_EQ(cell("ИДДокументы", 1, "ИДДРеквДокумента"), "№ 8 от 04.04.2018");
}
