/*
 * Tests the font dialog frmFont, the symbol dialog frmSim and their wrappers ВыбратьШрифт and
 * ВыбратьСимвол. These share state through the globals ИмяШрифта, НомерВыбранногоСимвола,
 * ВыбранныйСимвол and РезультатДиалога, which each test sets before use. dlg::script::modal hands
 * the built dialog to a callback that moves the selection, presses a button or key, and returns
 * the dialog's result for the wrapper to read.
 */
#include "core/FontSymbol.h"
#include "core/DialogState.h"
#include "platform/Dialogs.h"

#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Sorts ignoring letter case, with an exact comparison as the tie-break so that families differing
// only in case keep a fixed order. List1 must show the families in this same order.
QStringList sortedFamilies() {
    QStringList f = QFontDatabase::families();
    std::sort(f.begin(), f.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return f;
}
} // namespace

TEST(FontDialog, PreselectsAndReturnsTheFontAsInstalled) {
    const QStringList families = sortedFamilies();
    dlg::script::clear();

    // An empty name should preselect Times New Roman when it is installed, otherwise the first
    // row.
    ИмяШрифта.clear();
    {
        frmFont d;
        EXPECT_EQ(d.windowTitle(), "Выбор шрифта");
        ASSERT_EQ(d.List1->count(), families.size());
        for (int i = 0; i < d.List1->count(); ++i)
            EXPECT_EQ(d.List1->item(i)->text(), families[i]);
        // The skip comes after the count check, so even a system without fonts checks that the
        // list matches.
        if (families.isEmpty()) GTEST_SKIP() << "no fonts installed";
        const int tnr = families.indexOf("Times New Roman");
        EXPECT_EQ(d.List1->currentRow(), tnr >= 0 ? tnr : 0) << "empty means Times New Roman, else the first";
        // Building and closing the dialog without OK leaves РезультатДиалога at 0.
        EXPECT_EQ(РезультатДиалога, 0);
    }

    // Another letter case finds the font; OK gives it as installed.
    const QString wanted = families.last();
    // The upper-cased name must still find the family. After OK the name is rewritten to the
    // installed spelling and РезультатДиалога becomes -1.
    QString name = wanted.toUpper();
    dlg::script::modal([&](QDialog& dialog) {
        auto& d = static_cast<frmFont&>(dialog);
        EXPECT_EQ(d.List1->currentItem()->text(), wanted);
        EXPECT_EQ(d.Label1->text(), wanted + "\nОбразец шрифта");
        EXPECT_EQ(d.Label1->font().family(), wanted);
        // The sample label shows the chosen family at 12 points.
        EXPECT_EQ(d.Label1->font().pointSize(), 12);
        d.OKButton->click();
        return d.result();
    });
    EXPECT_TRUE(ВыбратьШрифт(name));
    EXPECT_EQ(name, wanted);
    EXPECT_EQ(РезультатДиалога, -1);

    // Cancel after moving the selection leaves the name as it was.
    name = wanted;
    dlg::script::modal([&](QDialog& dialog) {
        auto& d = static_cast<frmFont&>(dialog);
        d.List1->setCurrentRow(0);
        d.CancelButton->click();
        return d.result();
    });
    EXPECT_FALSE(ВыбратьШрифт(name));
    EXPECT_EQ(name, wanted);
    EXPECT_EQ(ИмяШрифта, wanted);
    EXPECT_EQ(РезультатДиалога, 0);

    // OK with nothing selected: nothing chosen, the name emptied.
    ИмяШрифта = wanted;
    // OKButton_Click is called directly with no current row. It is expected to choose nothing and
    // empty ИмяШрифта.
    frmFont d;
    d.List1->clearSelection();
    d.List1->setCurrentRow(-1);
    d.OKButton_Click();
    EXPECT_EQ(РезультатДиалога, 0);
    EXPECT_EQ(ИмяШрифта, "");
}

TEST(SymbolDialog, RemembersTheLastSymbol) {
    dlg::script::clear();
    // Reset so the first dialog opens on row 0, as the check at 428 expects.
    НомерВыбранногоСимвола = 0;
    {
        frmSim d;
        EXPECT_EQ(d.windowTitle(), "Вставка символа");
        ASSERT_EQ(d.List1->count(), 10);
        EXPECT_EQ(d.List1->item(0)->text(), "Корень");
        EXPECT_EQ(d.List1->item(9)->text(), "Сумма (сигма)");
        EXPECT_EQ(d.List1->currentRow(), 0) << "the first dialog of a run opens on Корень";
    }
    struct Case {
        int row;
        const char* inserted;
    };
    // Each case gives a list row and the text ВыбратьСимвол should write. The rows are visited out
    // of order so that each new dialog must open on the one just chosen.
    const Case cases[] = {{8, "<pi>"}, {2, "±"}, {3, "<2>"}, {9, "<summa>"}, {0, "<sqrt>"}};
    for (const Case& c : cases) {
        dlg::script::modal([&](QDialog& dialog) {
            auto& d = static_cast<frmSim&>(dialog);
            d.show(); // Enter presses the default button of a shown dialog
            d.List1->setCurrentRow(c.row);
            QTest::keyClick(d.List1, Qt::Key_Return);
            return d.result();
        });
        QString text;
        EXPECT_TRUE(ВыбратьСимвол(text));
        EXPECT_EQ(text, QString::fromUtf8(c.inserted));
        EXPECT_EQ(НомерВыбранногоСимвола, c.row);
        frmSim next;
        EXPECT_EQ(next.List1->currentRow(), c.row) << "opens again on the last choice";
    }
    // The inserted texts are stored as UTF-16 arrays; row 2 is a single character.
    EXPECT_EQ(QString::fromUtf16(СимволыВставки[2].inserted), QString(QChar(0x00B1)));

    // Esc keeps the remembered symbol; OK without a selection gives nothing.
    НомерВыбранногоСимвола = 4;
    dlg::script::modal([&](QDialog& dialog) {
        auto& d = static_cast<frmSim&>(dialog);
        d.List1->setCurrentRow(7);
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    QString text = "keep";
    EXPECT_FALSE(ВыбратьСимвол(text));
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(НомерВыбранногоСимвола, 4);

    // 12 lies beyond the ten rows, so nothing is selected. OK then gives result 0 and an empty
    // ВыбранныйСимвол. The value is reset to 0 afterwards for later tests.
    НомерВыбранногоСимвола = 12;
    frmSim none;
    EXPECT_EQ(none.List1->currentRow(), -1) << "a position beyond the list selects nothing";
    none.OKButton_Click();
    EXPECT_EQ(РезультатДиалога, 0);
    EXPECT_EQ(ВыбранныйСимвол, "");
    НомерВыбранногоСимвола = 0;
}
