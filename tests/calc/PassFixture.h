#pragma once
// A main window with a document of any schema code whose section copies are
// chosen by the test, and the reading, writing and table filling the tests of
// the computed-field pass share.
#include "calc/ComputedFields.h"
#include "core/DocumentState.h"
#include "core/Protocol.h"
#include "definitions/AddressTypes.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "mainwindow/FormFixture.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

class PassTest : public ::testing::Test {
  protected:
    void SetUp() override {
        загрузитьОписанияОдинРаз();
        ЗаполнитьТипыАдресныхЭлементов();
        settings::save("User", "QNewPart", "0");
        dlg::script::clear();
        form = std::make_unique<Form1>();
        form->resize(1200, 800);
    }
    void TearDown() override {
        form.reset();
        ДокументИзменен = false;
        ИдетЗагрузка = false;
        КлючТекущегоРаздела.clear();
        dlg::script::clear();
    }
    // A blank document of the code with the listed copies of each section added.
    void build(int code, const std::map<QString, QList<int>>& copies = {}) {
        ВерсияДокумента = code;
        form->ИзменитьВерсиюXML();
        form->ОчиститьФорму();
        for (const auto& [section, list] : copies) {
            const int s = НомерРаздела(section);
            ASSERT_GE(s, 0) << section.toStdString();
            for (int c : list) {
                ЭкземплярДобавлен(c, s) = true;
                ЧислоЭкземпляров[s] = std::max(ЧислоЭкземпляров[s], c);
            }
        }
        form->СоздатьЭлементыРаздела(false, 0);
        ДокументИзменен = false;
    }
    static int id(const QString& key, int copy = 1) {
        const int row = НомерЗакладки(key);
        return row < 0 ? -1 : (copy - 1) * 1000 + row;
    }
    QString get(const QString& key, int copy = 1) const { return form->ЗначениеПоля(id(key, copy)); }
    void set(const QString& key, const QString& value, int copy = 1) {
        ASSERT_GE(id(key, copy), 0) << key.toStdString();
        form->УстановитьЗначениеПоля(id(key, copy), value);
    }
    FlexGrid* grid(const QString& key, int copy = 1) const {
        return qobject_cast<FlexGrid*>(form->Элемент(id(key, copy), 0).control);
    }
    // Puts the rows into a table (columns from 1), one data row per list.
    void fill(const QString& key, const QList<QStringList>& rows, int copy = 1) {
        FlexGrid* g = grid(key, copy);
        ASSERT_TRUE(g) << key.toStdString();
        g->setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 1; c < g->Cols(); ++c)
                g->setTextMatrix(r + 1, c, rows[r].value(c - 1));
    }
    void print() { РасчетВиртуальных(*form, false, false, 0); }
    void forXml() { РасчетВиртуальных(*form, false, true, ВерсияДокумента); }
    void engineerOnly() { РасчетВиртуальных(*form, true, false, 0); }

    std::unique_ptr<Form1> form;
};
