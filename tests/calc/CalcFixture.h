/*
 * Builds on FieldsFixture with helpers keyed by field name and copy number. buildCopies rebuilds
 * the form for a version code and its section copies, fill and column write and read grid rows,
 * and calc runs РасчетПоля on one field. Tests call buildCopies first, since the other helpers
 * look up controls among the elements it creates.
 */
#pragma once
// A shown main window for the calculate command: documents of any code with
// chosen section copies, the scripted answers and what the command said.
#include "calc/Calculate.h"
#include "definitions/AddressTypes.h"
#include "mainwindow/FieldsFixture.h"

#include <map>

class CalcTest : public FieldsFixture {
  protected:
    void SetUp() override {
        FieldsFixture::SetUp();
        ЗаполнитьТипыАдресныхЭлементов();
    }
    // A blank document of the code with the listed copies of each section added.
    void buildCopies(int code, const std::map<QString, QList<int>>& copies = {}) {
        ВерсияДокумента = code;
        form->ИзменитьВерсиюXML();
        form->ОчиститьФорму();
        // Copy numbers need not be contiguous: the count becomes the highest number listed, so {1,
        // 3} counts 3 while copy 2 is never marked added.
        for (const auto& [section, list] : copies) {
            const int s = НомерРаздела(section);
            ASSERT_GE(s, 0) << section.toStdString();
            for (int c : list) {
                ЭкземплярДобавлен(c, s) = true;
                ЧислоЭкземпляров[s] = std::max(ЧислоЭкземпляров[s], c);
            }
        }
        form->СоздатьЭлементыРаздела(false, 0);
        form->TS1->setSelectedItem(1);
        // Setup is not counted as a change, and leftover scripted answers and messages are
        // dropped.
        ДокументИзменен = false;
        dlg::script::clear();
    }
    void setIn(const QString& key, const QString& v, int copy) {
        form->УстановитьЗначениеПоля(id(key, copy), v);
    }
    FlexGrid* gridIn(const QString& key, int copy = 1) {
        return qobject_cast<FlexGrid*>(form->Элемент(id(key, copy), 0).control);
    }
    void fill(const QString& key, const QList<QStringList>& rows, int copy = 1) {
        FlexGrid* g = gridIn(key, copy);
        ASSERT_TRUE(g) << key.toStdString();
        // Row 0 is the header and column 0 the row number, so columns from 1 take the row's values
        // in order. A value missing from the row is written empty.
        g->setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 1; c < g->Cols(); ++c)
                g->setTextMatrix(r + 1, c, rows[r].value(c - 1));
    }
    QStringList column(const QString& key, int col = 1, int copy = 1) {
        QStringList out;
        FlexGrid* g = gridIn(key, copy);
        for (int r = 1; g && r < g->Rows(); ++r)
            out << g->TextMatrix(r, col);
        return out;
    }
    void calc(const QString& key, int copy = 1) { РасчетПоля(*form, id(key, copy)); }
    QString lastMessage() {
        const auto m = messages();
        return m.empty() ? QString() : m.back();
    }
    int tabOf(const QString& caption) {
        for (int t = 1; t <= form->TS1->Count(); ++t)
            if (form->TS1->Caption(t) == caption) return t;
        return -1;
    }
    static inline const QString Отказ =
        QStringLiteral("К сожалению, расчет для данного реквизита не предусмотрен.");
};
