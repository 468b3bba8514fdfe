// The typing limit of a field holds the user's typing and pasting only: a value
// the program puts in (from a document, a conversion, a command) stays whole.
#include "DocumentTestSupport.h"

#include "mainwindow/TextLimit.h"
#include "platform/Cp1251.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

namespace {

class FieldLimit : public DocumentWindow {
  protected:
    QString write(const QString& name, const QStringList& lines) {
        const QString path = dir + "/" + name;
        testsupport::writeBytes(path, cp1251::encode(lines.join("\r\n") + "\r\n"));
        return path;
    }
};

} // namespace

TEST_F(FieldLimit, StoredValuesStayWholeTypingStopsAtTheLimit) {
    load();
    form->show();
    auto* box = qobject_cast<QLineEdit*>(form->Элемент(id("ТЛКадНомер"), 0).control);
    ASSERT_TRUE(box);
    ASSERT_EQ(ПределВвода(box), 40);
    const QString longNumber = "77:01:0001001:1234, 77:01:0001001:1235, 77:01:0001001:1236";
    ASSERT_GT(longNumber.size(), 40);

    const QString path = write("длинный.zvt", {"\"Тирлант:ТехПланСтроительства\",\"\",\"5.6.2\"",
                                               "\"Титульный\",\"1\",\"МПВерсияXML\",\"Версия 06\"",
                                               "\"Титульный\",\"1\",\"ТЛКадНомер\",\"" + longNumber + "\""});
    ASSERT_TRUE(form->Открыть(path, false));
    EXPECT_EQ(field("ТЛКадНомер"), longNumber) << "the document's value is shown whole";
    EXPECT_TRUE(form->УстановитьЗначениеПоля(id("ТЛКадНомер"), longNumber + "7"));
    EXPECT_EQ(field("ТЛКадНомер"), longNumber + "7") << "a command's value is set whole";

    // The user cannot make it longer, but may shorten it and type up to the limit.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    box = qobject_cast<QLineEdit*>(form->Элемент(id("ТЛКадНомер"), 0).control); // built again by the open
    ASSERT_TRUE(box);
    box->setFocus();
    box->end(false);
    QTest::keyClicks(box, "8");
    EXPECT_EQ(field("ТЛКадНомер"), longNumber + "7");
    box->selectAll();
    QTest::keyClicks(box, QString(45, u'1'));
    EXPECT_EQ(field("ТЛКадНомер"), QString(40, u'1'));
    // A paste is typing too.
    box->clear();
    QApplication::clipboard()->setText(longNumber);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field("ТЛКадНомер"), longNumber.left(40));
}
