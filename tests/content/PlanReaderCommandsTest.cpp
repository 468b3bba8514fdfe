// The plan XML readers writing into the fields of an open document.
#include "content/PlanReaders.h"
#include "mainwindow/FormFixture.h"
#include "platform/FlexGrid.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class PlanReaderCommandsTest : public ::testing::Test {
  protected:
    // Loads the descriptions once and builds a version 2 document with the Характеристики and
    // Местоположение sections, then clears ДокументИзменен so each test sees only the changes it
    // causes.
    void SetUp() override {
        загрузитьОписанияОдинРаз();
        form = std::make_unique<Form1>();
        построитьДокумент(*form, 2, {QStringLiteral("Характеристики"), QStringLiteral("Местоположение")});
        ДокументИзменен = false;
    }
    // Resets the shared ДокументИзменен flag and sets ВерсияДокумента back to 6, because these
    // tests rebuild the document under other versions and these globals outlive the form.
    void TearDown() override {
        form.reset();
        ДокументИзменен = false;
        ВерсияДокумента = 6;
    }
    // Reads a field's value by its key, which НомерЗакладки first turns into the field's number.
    QString value(const char* key) const { return form->ЗначениеПоля(НомерЗакладки(QString::fromUtf8(key))); }
    std::unique_ptr<Form1> form;
};

TEST_F(PlanReaderCommandsTest, GeneralDataGoesIntoTheTitleAndCharacteristics) {
    // ХТипОН starts as "1" with the flag cleared, so the expected "0" below proves
    // Feature_Construction was written and the expected true flag proves the write marks the
    // document changed.
    ASSERT_TRUE(form->УстановитьЗначениеПоля(НомерЗакладки(QStringLiteral("ХТипОН")), QStringLiteral("1")));
    ДокументИзменен = false;
    pugi::xml_document doc;
    ASSERT_TRUE(
        doc.load_string("<STD_TP><Feature_Construction/><Contractor><Cadastral_Engineer/></Contractor>"
                        "<Client><Person><FIO><Surname>Петров</Surname><First>Иван</First></FIO></Person>"
                        "</Client></STD_TP>"));
    ЗагрузитьОбщиеСведенияXML(*form, doc.document_element());
    EXPECT_EQ(value("ХТипОН"), QStringLiteral("0"));
    EXPECT_EQ(value("КИТип"), QStringLiteral("Физическое лицо"));
    EXPECT_EQ(value("ЗакТип"), QStringLiteral("Физическое лицо"));
    // The surname and first name are joined with one space.
    EXPECT_EQ(value("ЗакНаим"), QStringLiteral("Петров Иван"));
    EXPECT_TRUE(ДокументИзменен);
}

TEST_F(PlanReaderCommandsTest, CoordinateSystemNamesComeFromTheSourceTable) {
    // Version 6 has no parts' coordinate system: its code reads as empty.
    построитьДокумент(*form, 6, {QStringLiteral("Исходные"), QStringLiteral("Местоположение")});
    // The source coordinate-system table is a grid: the name is in column 1 and the code is in its
    // last column.
    auto* grid = qobject_cast<FlexGrid*>(
        form->Элемент(НомерЗакладки(QStringLiteral("ИДСистемыКоординат")), 0).control);
    ASSERT_TRUE(grid);
    ASSERT_GE(grid->Cols(), 3);
    const int last = grid->Cols() - 1;
    // Both data rows carry code 71.1, so the expected МСК-71 shows that the first matching row
    // supplies the name.
    grid->setRows(3);
    grid->setTextMatrix(1, 1, QStringLiteral("МСК-71"));
    grid->setTextMatrix(1, last, QStringLiteral("71.1"));
    grid->setTextMatrix(2, 1, QStringLiteral("Местная"));
    grid->setTextMatrix(2, last, QStringLiteral("71.1"));
    // The computed value supplies the МЗКодСК code that is matched against the grid's last column.
    form->ВычисляемыеЗначения.insert(НомерЗакладки(QStringLiteral("МЗКодСК")), QStringLiteral("71.1"));
    ЗаполнитьСистемыКоординат(*form);
    EXPECT_EQ(value("МЗСистКоорд"), QStringLiteral("МСК-71"));
    EXPECT_EQ(grid->TextMatrix(1, last), QStringLiteral("71.1")); // the codes stay
}

} // namespace
