/*
 * Tests the cadastral-number checks. СимволыНомера filters the characters of a value.
 * РазобратьКадастровыйНомер classifies a value against an expected kind and returns a code string.
 * ПроверитьКадастровыйНомер writes any mismatch into a protocol file and returns the value as
 * given. Each check opens a fresh protocol with startProtocol, runs, and reads the file back
 * through entries; the lines after the header are compared with texts built by warning and error.
 * SetUp fixes the globals КлючТекущегоРаздела and ВерсияДокумента because the expected texts name
 * the section and one text depends on the version.
 */
#include "core/Cadastral.h"
#include "core/DocumentState.h"
#include "core/Protocol.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "testsupport.h"

#include <QFile>
#include <gtest/gtest.h>

// Readable failures: texts print as text, not as UTF-16 units.

namespace {

// Every expected field message embeds this text. The section name here must match the key SetUp
// puts into КлючТекущегоРаздела, or every comparison fails.
const QString kField = QStringLiteral("поле \"Кадастровый номер\" в разделе \"Сведения\",");

// Builds one expected warning line from its running number and the tail. For example, warning(1, "
// x") gives "Предупреждение: 1. Возможно, некорректно заполнено " + kField + " x.".
QString warning(int n, const QString& body) {
    return QStringLiteral("Предупреждение: ") + QString::number(n) +
           QStringLiteral(". Возможно, некорректно заполнено ") + kField + body + u'.';
}
// Same shape as warning, but with the error prefix and without "Возможно". The cases use it for
// values that fit no format, and strict mode uses it for the doubtful quarter.
QString error(int n, const QString& body) {
    return QStringLiteral("Ошибка: ") + QString::number(n) + QStringLiteral(". Некорректно заполнено ") +
           kField + body + u'.';
}

// Only the version-2 case expects this note after the object-number warning. The same value at
// version 6 ends at "объекта недвижимости".
const QString kObjectNote = QStringLiteral(
    ". Кадастровый номер объекта недвижимости, расположенного на ЗУ, должен быть актуальным номером здания, "
    "сооружения или объекта незавершенного строительства. Условные номера, номера, содержащие буквы, номера "
    "помещений (например, квартир) не следует указывать в XML-документе. Эти номера можно указать в "
    "заключении "
    "кадастрового инженера");

class Cadastral : public ::testing::Test {
  protected:
    void SetUp() override {
        dlg::script::clear();
        КлючТекущегоРаздела = QStringLiteral("Сведения");
        // ShapesAndMessagesByKind changes this global per case, so each test starts from version 6
        // again.
        ВерсияДокумента = 6;
    }
    void TearDown() override {
        // Restored here too, so a test that changed the version does not leak it into the next
        // test.
        ВерсияДокумента = 6;
        dlg::script::clear();
    }
    // A fresh protocol of the kind, and its entries after the header lines.
    static void startProtocol(int kind) {
        // ASSERT_TRUE inside a helper returns only from the helper. The calling test keeps running
        // even if the protocol could not be opened.
        int k = kind;
        ASSERT_TRUE(ЗаписатьПротокол(true, QString(), 2, 0, false, false, QStringLiteral("Проверка"), false,
                                     false, false, -1, k));
    }
    static QStringList entries(int kind) {
        // The upload protocol has two header lines and the other kinds have three. Slicing at 2 or
        // 3 leaves only the entries that the checks wrote.
        QStringList lines = cp1251::readLines(protocolPath(kind)).lines;
        return lines.mid(kind == ProtocolXmlUpload ? 2 : 3);
    }
};

TEST_F(Cadastral, NumberCharacters) {
    // Letters and spaces go, while digits, ':', '(', ')' and '/' stay. For example, " (12)/3 ЗУ:x"
    // becomes "(12)/3:". An empty value stays empty.
    EXPECT_EQ(СимволыНомера(QStringLiteral("77:01:0001001:12а")), QStringLiteral("77:01:0001001:12"));
    EXPECT_EQ(СимволыНомера(QStringLiteral(" (12)/3 ЗУ:x")), QStringLiteral("(12)/3:"));
    EXPECT_EQ(СимволыНомера(QString()), QString());
}

TEST_F(Cadastral, ShapesAndMessagesByKind) {
    // One row per case: the expected kind, the value, the code from РазобратьКадастровыйНомер, and
    // the protocol lines in order. The code "-1" goes only with the error rows.
    struct Case {
        int kind;
        QString value;
        QString code;
        QStringList entries; // written into the saving protocol, in order
        int version = 6;
    };
    // %1 appears twice, so a single arg() fills both the reported value and the saved value.
    const QString charWarning =
        QStringLiteral(" введено значение \"%1\", где найдены символы, не являющиеся цифрами "
                       "или знаком \":\". Сохраненное значение: %1");
    const std::vector<Case> cases = {
        {1, "77:01:0001001", "1", {}},
        {1, "77:01:001001", "1", {}},
        {1,
         "77:1:0001001",
         "11",
         {warning(1,
                  " введен кадастровый квартал, при этом значение \"77:1:0001001\" не соответствует формату "
                  "кадастрового квартала ХХ:ХХ:ХХХХХХХ. Требуется: кадастровый квартал")}},
        {2,
         "77:01:0001001",
         "1",
         {warning(1, " введен кадастровый квартал \"77:01:0001001\". Требуется: кадастровый номер земельного "
                     "участка")}},
        {2, "77:01:0001001:", "2", {}},
        {2,
         "7701",
         "-1",
         {error(1, " введено значение \"7701\", не соответствующее формату кадастрового номера земельного "
                   "участка")}},
        {2,
         "",
         "-1",
         {error(
             1,
             " введено значение \"\", не соответствующее формату кадастрового номера земельного участка")}},
        {2, "77:01:0001001:12а", "2", {warning(1, charWarning.arg("77:01:0001001:12а"))}},
        {4, "77:01:0001001:1234", "2", {}},
        {5, "77:01:0001001:1234", "2", {}},
        {5,
         "77:01:001:5",
         "21",
         {warning(1, " введен кадастровый номер ОН в формате номера земельного участка, при этом значение "
                     "\"77:01:001:5\" не соответствует формату кадастрового номера земельного участка "
                     "ХХ:ХХ:ХХХХХХХ:N. Требуется: кадастровый номер помещения")}},
        {4, "77:01:0001001:12:3", "4", {}},
        {4,
         "77:01:0001001:12:ЗУ1",
         "3",
         {warning(1,
                  " введено обозначение образуемого земельного участка или части \"77:01:0001001:12:ЗУ1\". "
                  "Требуется: кадастровый номер объекта недвижимости")}},
        {4,
         "77:01:0001001:12:ЗУ1",
         "3",
         {warning(1,
                  " введено обозначение образуемого земельного участка или части \"77:01:0001001:12:ЗУ1\". "
                  "Требуется: кадастровый номер объекта недвижимости" +
                      kObjectNote)},
         2},
        {3, ":ЗУ1", "3", {}},
        {3, " :ЗУ1", "3", {warning(1, charWarning.arg(" :ЗУ1"))}},
        // The designation keeps its letters: the value is reported as typed and stays as typed.
        {3,
         "77:01:0001001:ЗУ1",
         "2",
         {warning(1, charWarning.arg("77:01:0001001:ЗУ1")),
          warning(
              2, " введен кадастровый номер земельного участка \"77:01:0001001:ЗУ1\". Требуется: обозначение "
                 "образуемого земельного участка или части")}},
        // More parts than any number has is reported, not passed over.
        {5,
         "1:2:3:4:5:6:7",
         "61",
         {warning(1, " введено значение \"1:2:3:4:5:6:7\", содержащее больше частей, чем допускает формат. "
                     "Требуется: кадастровый номер помещения")}},
        {0, "77:01", "0", {}},
        {0,
         "77:01:0001001:1:2:3",
         "5",
         {warning(
             1,
             " введен кадастровый номер помещения \"77:01:0001001:1:2:3\". Требуется: кадастровый район")}},
        {4,
         "77:01:0001001:1:2:3:4",
         "61",
         {warning(
             1,
             " введено значение \"77:01:0001001:1:2:3:4\", содержащее больше частей, чем допускает формат. "
             "Требуется: кадастровый номер объекта недвижимости")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QString("kind %1 «%2» version %3").arg(c.kind).arg(c.value).arg(c.version).toStdString());
        // Both calls below read the global version, so it is set per case before either runs.
        ВерсияДокумента = c.version;
        EXPECT_EQ(РазобратьКадастровыйНомер(c.value, c.kind), c.code);

        // A new protocol per call means entries sees only this call's lines and numbering starts
        // at 1 again.
        startProtocol(ProtocolSaving);
        // Every row expects the value back unchanged, even with letters or an error; the outcome
        // shows only in the protocol. Row -1 and an empty table name select the field form of the
        // message.
        EXPECT_EQ(ПроверитьКадастровыйНомер(c.value, c.kind, QStringLiteral("Кадастровый номер"), -1,
                                            QString(), true, true, false),
                  c.value);
        EXPECT_EQ(entries(ProtocolSaving), c.entries);

        // Without the write flag nothing is written and the result is the same.
        startProtocol(ProtocolSaving);
        // With the write flag off, the same value comes back, no line is written, and the error
        // and warning counters must both stay at zero.
        EXPECT_EQ(ПроверитьКадастровыйНомер(c.value, c.kind, QStringLiteral("Кадастровый номер"), -1,
                                            QString(), true, false, false),
                  c.value);
        EXPECT_TRUE(entries(ProtocolSaving).isEmpty());
        EXPECT_EQ(ЧислоОшибокПротокола + ЧислоПредупрежденийПротокола, 0);
    }
    // No check in the table may open a dialog.
    EXPECT_TRUE(dlg::script::asked().empty());
}

TEST_F(Cadastral, StrictModeWritesTheDoubtAsAnError) {
    startProtocol(ProtocolSaving);
    // The last flag turns the quarter-format warning into an error with the same text. It is
    // counted as one error and no warning.
    ПроверитьКадастровыйНомер(QStringLiteral("77:1:0001001"), 1, QStringLiteral("Кадастровый номер"), -1,
                              QString(), true, true, true);
    EXPECT_EQ(entries(ProtocolSaving),
              QStringList{
                  error(1, " введен кадастровый квартал, при этом значение \"77:1:0001001\" не соответствует "
                           "формату кадастрового квартала ХХ:ХХ:ХХХХХХХ. Требуется: кадастровый квартал")});
    EXPECT_EQ(ЧислоОшибокПротокола, 1);
    EXPECT_EQ(ЧислоПредупрежденийПротокола, 0);
}

TEST_F(Cadastral, TableCellGoesToTheUploadProtocol) {
    // The saving protocol is deleted first, so its absence at the end shows that the table message
    // went only to the upload protocol.
    QFile::remove(protocolPath(ProtocolSaving));
    startProtocol(ProtocolXmlUpload);
    // A row number and a table name switch to the table form of the message: the table and section
    // come first, then the field and row number.
    EXPECT_EQ(ПроверитьКадастровыйНомер(QStringLiteral("77:01:0001001"), 2, QStringLiteral("Номер"), 3,
                                        QStringLiteral("Помещения"), false, true, false),
              QStringLiteral("77:01:0001001"));
    EXPECT_EQ(
        entries(ProtocolXmlUpload),
        QStringList{QStringLiteral(
            "Предупреждение: 1. Возможно, некорректно заполнена таблица \"Помещения\" в разделе "
            "\"Сведения\". "
            "В поле \"Номер\" строки 3 введен кадастровый квартал \"77:01:0001001\". Требуется: кадастровый "
            "номер земельного участка.")});
    EXPECT_FALSE(QFile::exists(protocolPath(ProtocolSaving)));
}

} // namespace
