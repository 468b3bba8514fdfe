/*
 * Gives each import test a fresh main window, shown at a fixed size, and resets the shared import
 * state, the dialog script and the "QNewPart" setting before it. The document flags are cleared
 * after it. build writes a blank document of a given version and sections. The field helpers reach
 * a section copy's field by its key, and messages and status read what a run reported.
 */
#pragma once
// A main window with a blank document of a version, for the importers to
// write into, and small helpers to read what they wrote.
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/frmImKoor.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportState.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "mainwindow/FormFixture.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Settings.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <memory>

class ImportWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        загрузитьОписанияОдинРаз();
        settings::save("User", "QNewPart", "0");
        dlg::script::clear();
        ЗапускИмпорта = СостояниеИмпорта{};
        ИмпортКоординат.ПараметрыВставки = ПараметрыВставки{};
        form = std::make_unique<Form1>();
        form->resize(1300, 850);
        form->show();
    }
    void TearDown() override {
        // The window is destroyed first, so flags it sets while closing are still cleared.
        form.reset();
        ДокументИзменен = false;
        ЗагрузкаТаблицы = false;
        dlg::script::clear();
    }
    // Queues OK in "Параметры вставки" as the window shows it.
    static void acceptInsertParameters() {
        dlg::script::modal([](QDialog& d) {
            // A reference dynamic_cast throws if the shown dialog is not frmImKoor, which fails
            // the test.
            dynamic_cast<frmImKoor&>(d).OKButton_Click();
            return int(QDialog::Accepted);
        });
    }
    void build(int version, const QStringList& sections = {}) {
        построитьДокумент(*form, version, sections);
        // Clearing here keeps the build's own edits and dialogs out of what a test then checks.
        ДокументИзменен = false;
        dlg::script::clear();
    }
    FlexGrid* grid(const char* key, int copy = 1) const {
        // Copy n of a field is its tab number plus (n-1)*1000, so copy 2 of tab 57 is 1057.
        return form->таблицаПоля((copy - 1) * 1000 + НомерЗакладки(key));
    }
    QString value(const char* key, int copy = 1) const {
        return form->ЗначениеПоля((copy - 1) * 1000 + НомерЗакладки(key));
    }
    void set(const char* key, const QString& v, int copy = 1) {
        form->УстановитьЗначениеПоля((copy - 1) * 1000 + НомерЗакладки(key), v);
    }
    // Column texts of a row from column 1 on.
    static QStringList row(const FlexGrid* g, int r) {
        QStringList cells;
        // A null grid gives an empty list, and column 0 is skipped.
        for (int c = 1; g && c < g->Cols(); ++c)
            cells << g->TextMatrix(r, c);
        return cells;
    }
    QString status() const { return form->SB1->PanelText(1); }
    // Keeps only "message" entries and drops file dialogs such as "open".
    std::vector<dlg::Asked> messages() const {
        std::vector<dlg::Asked> r;
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == "message") r.push_back(a);
        return r;
    }
    static void load(pugi::xml_document& doc, const QByteArray& xml) {
        ASSERT_TRUE(ЗагрузитьXML(doc, xml).ok()) << xml.constData();
    }
    static QString fixture(const QString& name) { return testsupport::fixture("import/" + name); }

    std::unique_ptr<Form1> form;
};
