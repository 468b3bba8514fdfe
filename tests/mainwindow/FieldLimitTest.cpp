// The typing limit of a field holds the user's typing and pasting only: a value
// the program puts in (from a document, a conversion, a command) stays whole,
// whatever its length.
#include "DocumentTestSupport.h"

#include "core/Records.h"
#include "mainwindow/FieldsInternal.h"
#include "mainwindow/TextLimit.h"
#include "platform/Cp1251.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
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
    // Saves the open document under the name and opens it again in a new window.
    void saveAndReopen(const QString& name) {
        form->TextFile->setText(dir + "/" + name);
        ДокументИзменен = true;
        ASSERT_TRUE(form->saveDocument());
        EXPECT_EQ(status(), "Файл успешно сохранен.");
        load();
        ASSERT_TRUE(form->Открыть(dir + "/" + name + ".zvt", false));
    }
    // The keys whose fields do not hold their expected values, with the lengths they hold.
    QStringList differing(const QMap<QString, QString>& expected) const {
        QStringList out;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const QString held = field(it.key());
            if (held != it.value())
                out << it.key() + ": " + QString::number(held.size()) + " of " +
                           QString::number(it.value().size());
        }
        return out;
    }
};

const QString kSignature = "\"Тирлант:ТехПланСтроительства\",\"\",\"5.6.2\"";

// A text of the given length that names its field, with quotes and commas the file escapes.
QString longValue(const QString& key, qsizetype size) {
    QString v = key + ":";
    const QString piece = " значение \"в кавычках\", 0123456789;";
    v.reserve(size + piece.size());
    while (v.size() < size)
        v += piece;
    v.truncate(size - 1);
    return v + u'.';
}

// The records of a document of version 06 with copy 1 of every section and the given field values.
QStringList documentOf(const QMap<QString, QString>& values) {
    QStringList lines{kSignature};
    for (const QString& section : КлючиРазделов)
        lines << ЗаписьВКавычках({"Раздел", section, "1", "1", "1"});
    lines << ЗаписьВКавычках({"Титульный", "1", "МПВерсияXML", "Версия 06"});
    for (auto it = values.begin(); it != values.end(); ++it)
        lines << ЗаписьВКавычках({ОписаниеПолей.Раздел[НомерЗакладки(it.key())], "1", it.key(), it.value()});
    return lines;
}

} // namespace

// Every field that holds a text keeps a stored value far longer than a box's
// own default maximum (32,767) through open, save and open; one field of each
// kind holds a megabyte.
TEST_F(FieldLimit, StoredValuesOfAnyLengthSurviveOpenSaveOpen) {
    load();
    QMap<QString, QString> values;
    QSet<QString> kinds;
    for (int r = 0; r < ОписаниеПолей.Закладка.size(); ++r) {
        const QString key = ОписаниеПолей.Закладка[r], type = ОписаниеПолей.ТипПоля[r];
        if (key.isEmpty() || key == "МПВерсияXML" || (!поля::текстовыйТип(type) && type != "Комбо")) continue;
        const QString kind = type + " " + ОписаниеПолей.Высота[r];
        values.insert(key, longValue(key, kinds.contains(kind) ? 40000 : 1 << 20));
        kinds.insert(kind);
    }
    ASSERT_GT(values.size(), 200);
    ASSERT_GE(kinds.size(), 8);

    ASSERT_TRUE(form->Открыть(write("длинные.zvt", documentOf(values)), false));
    EXPECT_EQ(differing(values), QStringList());
    saveAndReopen("сохраненные");
    EXPECT_EQ(differing(values), QStringList());
}

// A compound value of 2,000 customers and a statement of the same size come
// back byte for byte; the save that wrote them says so.
TEST_F(FieldLimit, LongCompoundValuesSurviveOpenSaveOpen) {
    QString clients = "<Clients>", statement = "<Requests_GZK_Realty><Declarant>";
    for (int i = 1; i <= 2000; ++i) {
        const QString n = QString::number(i).rightJustified(4, u'0');
        clients += "<Person><FamilyName>Иванов" + n + "</FamilyName><FirstName>Иван</FirstName></Person>";
        statement += "<Person><FamilyName>Петров" + n + "</FamilyName></Person>";
    }
    clients += "</Clients>";
    statement += "</Declarant></Requests_GZK_Realty>";
    ASSERT_GT(clients.size(), 144000);
    const QMap<QString, QString> values{{"ТЛЗаказчикXML", clients}, {"XMLЗаявлениеXML", statement}};

    load();
    ASSERT_TRUE(form->Открыть(write("заказчики.zvt", documentOf(values)), false));
    EXPECT_EQ(differing(values), QStringList());
    saveAndReopen("заказчики сохраненные");
    EXPECT_EQ(differing(values), QStringList());
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

// A list with a length (its tag) stops typing there; leaving it keeps a longer stored text.
TEST_F(FieldLimit, ListsKeepALongerStoredTextWhenLeft) {
    const QString number = "77:01:0001001:1234, 77:01:0001001:1235";
    load();
    ASSERT_TRUE(form->Открыть(write("акт.zvt", documentOf({{"АктКадастровый", number}})), false));
    auto* list = qobject_cast<QComboBox*>(form->Элемент(id("АктКадастровый"), 0).control);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->property("Tag").toInt(), 40);
    ASSERT_EQ(field("АктКадастровый"), number);
    form->Cm_LostFocus(id("АктКадастровый"));
    EXPECT_EQ(field("АктКадастровый"), number);
    // Typing stops at the length.
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), QString(45, u'5'));
    EXPECT_EQ(field("АктКадастровый"), QString(40, u'5'));
}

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
