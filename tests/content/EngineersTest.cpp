// The engineers list "cadastral.txt": the chooser of the title page, adding
// the engineer on screen, reading what other hands wrote into the file.
#include "content/Engineers.h"
#include "mainwindow/FieldsFixture.h"
#include "platform/Cp1251.h"

namespace {

class Engineers : public FieldsFixture {
  protected:
    void SetUp() override {
        FieldsFixture::SetUp();
        QFile::remove(ФайлСпискаКИ());
    }
    void TearDown() override {
        QFile::remove(ФайлСпискаКИ());
        FieldsFixture::TearDown();
    }
    void engineer(const QString& surname, const QString& address,
                  const QString& mail = "ki@example.invalid") {
        set("КИФФам", surname);
        set("КИФИмя", "Иван");
        set("КИФОтч", "Петрович");
        set("КИДокФЮ", "1234");
        set("КИТелефонКИ", "+7 900 000-00-00");
        set("КИАдрес", address);
        set("КИЭлАдрес", mail);
        set("КИФСНИЛС", "123-456-789 00");
        set("КИСРО", "СРО \"Кадастр\"");
    }
    QByteArray file() { return testsupport::readBytes(ФайлСпискаКИ()); }
    QStringList entries() {
        QStringList r;
        for (int i = 0; i < combo("КИВыбрать")->count(); ++i)
            r << combo("КИВыбрать")->itemText(i);
        return r;
    }
};

TEST_F(Engineers, AddedEngineersComeBackNewestFirstWithTheirTwoLineAddress) {
    build(6);
    engineer("Иванов", "г. Москва,\r\nул. Тверская, 1");
    EXPECT_EQ(ЗаписатьКИВФайл(*form), ИтогЗаписиКИ::Добавлен);
    const QByteArray first = file();
    EXPECT_TRUE(first.contains(cp1251::encode("Москва,<ENTER>ул. Тверская")));
    EXPECT_FALSE(first.endsWith("\r\n"));
    EXPECT_EQ(entries(), QStringList({"Иванов Иван Петрович (1234)"}));
    ASSERT_EQ(form->ЗаписиКИ.size(), 1);
    EXPECT_TRUE(form->ЗаписиКИ[0].contains("Москва,\r\nул. Тверская"));

    engineer("Петров", "г. Тверь");
    set("КИДатаРеестра", "12.03.2024");
    EXPECT_EQ(ЗаписатьКИВФайл(*form), ИтогЗаписиКИ::Добавлен);
    // Thirteen values from the surname to the register date; the employer, its
    // address and the register number were left empty.
    EXPECT_EQ(file(),
              cp1251::encode("Петров\tИван\tПетрович\t1234\t+7 900 000-00-00\tг. Тверь\t"
                             "ki@example.invalid\t\t\t123-456-789 00\tСРО \"Кадастр\"\t\t12.03.2024") +
                  "\r\n" + first);
    EXPECT_EQ(entries(), QStringList({"Петров Иван Петрович (1234)", "Иванов Иван Петрович (1234)"}));

    // The same engineer again: the file and the chooser stay as they are.
    const QByteArray before = file();
    combo("КИВыбрать")->addItem("лишний");
    EXPECT_EQ(ЗаписатьКИВФайл(*form), ИтогЗаписиКИ::УжеЕсть);
    EXPECT_EQ(file(), before);
    EXPECT_EQ(entries().size(), 3);

    // Choosing an entry fills the engineer's fields from its line, address included.
    ЗаполнитьСписокКИ(*form);
    set("КИФФам", "");
    set("КИАдрес", "");
    dlg::script::answer(dlg::Answer::Yes);
    combo("КИВыбрать")->setCurrentIndex(1);
    form->Cm_Click(id("КИВыбрать"));
    EXPECT_EQ(value("КИФФам"), "Иванов");
    EXPECT_EQ(value("КИАдрес"), "г. Москва,\r\nул. Тверская, 1");
}

TEST_F(Engineers, AnEngineerIsPresentOnlyAsAWholeLine) {
    build(6);
    engineer("Сидоров", "г. Тула");
    ASSERT_EQ(ЗаписатьКИВФайл(*form), ИтогЗаписиКИ::Добавлен);
    const QString record = cp1251::decode(file());
    // A last line that only begins with the record is another engineer.
    testsupport::writeBytes(ФайлСпискаКИ(), cp1251::encode("Другой\tИнженер\r\n" + record + "\tлишнее"));
    EXPECT_EQ(ЗаписатьКИВФайл(*form), ИтогЗаписиКИ::Добавлен);
    EXPECT_TRUE(cp1251::decode(file()).startsWith(record + "\r\nДругой"));
    // Written by another program with LF ends, it is still found.
    testsupport::writeBytes(ФайлСпискаКИ(), cp1251::encode("Другой\tИнженер\n" + record + "\n"));
    EXPECT_EQ(ЗаписатьКИВФайл(*form), ИтогЗаписиКИ::УжеЕсть);
}

TEST_F(Engineers, NothingIsWrittenWithoutARequiredValueOrIntoAnUnwritableFile) {
    build(6);
    for (const char* mail : {"", "-"}) {
        engineer("Иванов", "г. Москва", mail);
        EXPECT_EQ(ЗаписатьКИВФайл(*form), ИтогЗаписиКИ::НетЗначения) << mail;
        EXPECT_FALSE(QFile::exists(ФайлСпискаКИ()));
    }
    // A TAB typed into a value would cut the line on reading: it becomes a blank.
    engineer("Иванов", "г. Москва");
    set("КИФОтч", "Пет\tрович");
    ASSERT_EQ(ЗаписатьКИВФайл(*form), ИтогЗаписиКИ::Добавлен);
    EXPECT_EQ(entries(), QStringList({"Иванов Иван Пет рович (1234)"}));

    // A list that cannot be read is not overwritten.
    QFile::remove(ФайлСпискаКИ());
    QDir().mkpath(ФайлСпискаКИ());
    engineer("Кузнецов", "г. Тверь");
    EXPECT_EQ(ЗаписатьКИВФайл(*form), ИтогЗаписиКИ::НеЗаписан);
    EXPECT_TRUE(QFileInfo(ФайлСпискаКИ()).isDir());
    QDir(ФайлСпискаКИ()).removeRecursively();
}

TEST_F(Engineers, TheChooserReadsWhatTheFileHolds) {
    build(6);
    QComboBox* chooser = combo("КИВыбрать");
    chooser->addItem("прежний");
    // No file: the chooser keeps its entries.
    ЗаполнитьСписокКИ(*form);
    EXPECT_EQ(entries(), QStringList({"прежний"}));
    EXPECT_TRUE(form->ЗаписиКИ.isEmpty());

    const QString longName = QString(5000, u'Я');
    testsupport::writeBytes(ФайлСпискаКИ(), cp1251::encode("Иванов\tИван\t\t-\n"
                                                           "   \t \n"
                                                           "Одинокий\n"
                                                           "\n" +
                                                           longName +
                                                           "\tБ\tВ\t77\r\n"
                                                           "Петров\tПётр\tПетрович\t55\tтел"));
    ЗаполнитьСписокКИ(*form);
    EXPECT_EQ(entries(), QStringList({"Иванов Иван", longName + " Б В (77)", "Петров Пётр Петрович (55)"}));
    EXPECT_EQ(form->ЗаписиКИ.size(), 3);
    EXPECT_EQ(form->ЗаписиКИ[2], "Петров\tПётр\tПетрович\t55\tтел");

    testsupport::writeBytes(ФайлСпискаКИ(), QByteArray());
    ЗаполнитьСписокКИ(*form);
    EXPECT_TRUE(entries().isEmpty());
}

// A list another editor wrote in UTF-8 reads right and stays UTF-8 (its old
// lines whole); a Windows-1251 list refuses a name it cannot hold.
TEST_F(Engineers, TheListKeepsItsEncoding) {
    build(6);
    const QString old = "Ильин\tИгорь\tИльич\t77";
    const QByteArray bom("\xEF\xBB\xBF");
    for (const QByteArray& start : {QByteArray(), bom}) {
        testsupport::writeBytes(ФайлСпискаКИ(), start + (old + "\r\n").toUtf8());
        ЗаполнитьСписокКИ(*form);
        EXPECT_EQ(entries(), QStringList({"Ильин Игорь Ильич (77)"}));
        engineer("Иванов", "г. Москва");
        ASSERT_EQ(ЗаписатьКИВФайл(*form), ИтогЗаписиКИ::Добавлен);
        const QByteArray now = file();
        EXPECT_TRUE(now.startsWith(start + "Иванов\tИван\tПетрович")) << now.constData();
        EXPECT_TRUE(now.endsWith("\r\n" + (old + "\r\n").toUtf8())) << now.constData();
    }
    testsupport::writeBytes(ФайлСпискаКИ(), cp1251::encode(old));
    engineer("Ли 李", "г. Москва");
    QString error;
    EXPECT_EQ(ЗаписатьКИВФайл(*form, &error), ИтогЗаписиКИ::НеЗаписан);
    EXPECT_EQ(error, "в кодировке файла (Windows-1251) нет знака «李»");
    EXPECT_EQ(file(), cp1251::encode(old));
}

TEST_F(Engineers, VersionTwoKeepsNoList) {
    build(2);
    EXPECT_EQ(ЗаписатьКИВФайл(*form), ИтогЗаписиКИ::НеДляВерсии);
    EXPECT_FALSE(QFile::exists(ФайлСпискаКИ()));
    form->ЗаписиКИ = {"x"};
    ЗаполнитьСписокКИ(*form);
    EXPECT_EQ(form->ЗаписиКИ, QStringList({"x"}));
}

TEST_F(Engineers, ANewDocumentOffersTheEngineers) {
    testsupport::writeBytes(ФайлСпискаКИ(), cp1251::encode("Иванов\tИван\tИванович\t12"));
    for (const char* version : {"06", "03"}) {
        settings::save("Settings", "МПВерсияXML", QString("Версия ") + version);
        form->СоздатьФайл();
        EXPECT_EQ(entries(), QStringList({"Иванов Иван Иванович (12)"})) << version;
    }
}

} // namespace
