#pragma once
// Hand-made definition tables, a small XML template and the upload protocol
// for the tests of the grid-row writer and the column lookups. The active
// definitions and document state are saved and given back around each test.
#include "content/GridRowXml.h"
#include "core/DocumentState.h"
#include "core/Protocol.h"
#include "definitions/Definitions.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>
#include <sstream>

// One column of a hand-made table: key, caption, XML paths, flags, list.
struct Col {
    const char* key;
    const char* caption;
    const char* path = "";
    const char* required = "";
    const char* list = "";
};

class DefinitionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fields_ = ОписаниеПолей;
        columns_ = ОписаниеГраф;
        lists_ = Справочники;
        keys_ = КлючиРазделов;
        drawing_ = ГрафическиеРазделы;
        version_ = ВерсияДокумента;
        reset();
    }
    void TearDown() override {
        ОписаниеПолей = fields_;
        ОписаниеГраф = columns_;
        Справочники = lists_;
        КлючиРазделов = keys_;
        ГрафическиеРазделы = drawing_;
        ВерсияДокумента = version_;
    }

    // Empty definition tables and reference lists, four sections, version 6.
    void reset() {
        ОписаниеПолей = НаборОписанияПолей{};
        ОписаниеГраф = НаборОписанияГраф{};
        Справочники = ТаблицаСправочников{};
        КлючиРазделов = {QStringLiteral("Титульный"), QStringLiteral("Характеристики"),
                         QStringLiteral("План"), QStringLiteral("Чертеж")};
        ГрафическиеРазделы = {false, false, true, true};
        ВерсияДокумента = 6;
    }

    // A table field with its columns; returns the field's definition row.
    int table(const QString& key, const QString& caption, std::initializer_list<Col> cols) {
        ОписаниеПолей.Раздел << QStringLiteral("Характеристики");
        ОписаниеПолей.Закладка << key;
        ОписаниеПолей.Наименование << caption;
        ОписаниеПолей.ТипПоля << QStringLiteral("Таблица");
        for (const Col& c : cols) {
            ОписаниеГраф.Раздел << QStringLiteral("Характеристики");
            ОписаниеГраф.Таблица << key;
            ОписаниеГраф.Графа << QString::fromUtf8(c.key);
            ОписаниеГраф.Наименование << QString::fromUtf8(c.caption);
            ОписаниеГраф.Справочник << QString::fromUtf8(c.list);
            ОписаниеГраф.ПутьXML << QString::fromUtf8(c.path);
            ОписаниеГраф.ОбязательностьXML << QString::fromUtf8(c.required);
            ОписаниеГраф.МаксДлина << QString();
            ОписаниеГраф.ФорматЧисла << QString();
            ОписаниеГраф.Редактор << QString();
            ОписаниеГраф.Ширина << QStringLiteral("10");
        }
        return int(ОписаниеПолей.Закладка.size()) - 1;
    }

    void listEntry(const char* list, const char* code, const char* text) {
        Справочники.Справочник << QString::fromUtf8(list);
        Справочники.Код << QString::fromUtf8(code);
        Справочники.Текст << QString::fromUtf8(text);
        Справочники.Признак << QString();
    }

  private:
    НаборОписанияПолей fields_;
    НаборОписанияГраф columns_;
    ТаблицаСправочников lists_;
    QStringList keys_;
    QList<bool> drawing_;
    int version_ = 6;
};

class RowXmlTest : public DefinitionsTest {
  protected:
    void SetUp() override {
        DefinitionsTest::SetUp();
        section_ = КлючТекущегоРаздела;
        КлючТекущегоРаздела = QStringLiteral("Характеристики");
        startProtocol();
    }
    // Fresh definitions and a fresh protocol for the next case of a table.
    void restart() {
        reset();
        startProtocol();
    }
    void TearDown() override {
        КлючТекущегоРаздела = section_;
        DefinitionsTest::TearDown();
    }

    // The column paths of the context follow the hand-made definitions.
    void run(const QString& stroka, int num, const QStringList& cells, const char* elemMain, int vsego = 1,
             const QString& nod = QStringLiteral("Row"), QStringList header = {}) {
        context.ВыгрузкаГраф.ПутьXML = ОписаниеГраф.ПутьXML;
        context.ВыгрузкаГраф.ОбязательностьXML = ОписаниеГраф.ОбязательностьXML;
        while (header.size() < cells.size())
            header << QString();
        const pugi::xml_node main = doc.select_node(elemMain).node();
        ASSERT_TRUE(main) << elemMain;
        AddStroka(stroka, header, cells, 1, nod, main, vsego, num, context);
    }

    void load(const char* xml) { ASSERT_TRUE(doc.load_string(xml)) << xml; }

    std::string xml() const {
        std::ostringstream out;
        doc.document_element().print(out, "", pugi::format_raw | pugi::format_no_declaration);
        return out.str();
    }

    // The entries of the upload protocol, one per line, without its header.
    static QStringList entries() {
        const auto text = cp1251::readText(protocolPath(ProtocolXmlUpload));
        if (!text) return {};
        QStringList lines = text->split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return lines.mid(2);
    }

    static QString error(int n, const QString& text) {
        return QStringLiteral("Ошибка: %1. ").arg(n) + text + u'.';
    }
    static QString warning(int n, const QString& text) {
        return QStringLiteral("Предупреждение: %1. ").arg(n) + text + u'.';
    }
    // Message 13 of a column of the table "Строки" in row 1.
    static QString required(int n, const QString& column) {
        return QStringLiteral(
                   "Ошибка: %1. Некорректно заполнена таблица \"Строки\" в разделе \"Характеристики\". "
                   "Не заполнено обязательное поле \"%2\" в строке 1.")
            .arg(n)
            .arg(column);
    }

    КонтекстВыгрузкиXML context;
    pugi::xml_document doc;

  private:
    static void startProtocol() {
        ProtocolArgs args;
        args.start = true;
        args.xmlUpload = true;
        ЗаписатьПротокол(args);
    }
    QString section_;
};
