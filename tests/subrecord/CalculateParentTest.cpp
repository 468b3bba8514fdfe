// F9 in editors opened from the main window: the customers of the customer
// value and the numbers the request takes from the main document.
#include "EditorFixture.h"

#include "../mainwindow/FormFixture.h"
#include "core/Text.h"
#include "mainwindow/FieldsInternal.h"
#include "subrecord/Calculation.h"
#include "subrecord/EditorFieldText.h"

namespace {

// Adds a main window to the editor fixture: each test gets a Form1 built by построитьДокумент, and
// editors opened through nested() point to it and to its document, the way editors opened from the
// main window do.
class CalculateFromParent : public EditorFixture {
  protected:
    // The base set-up runs first, then the descriptions are loaded and the main form is built and
    // titled; nested() later reads that title to set isOwner.
    void SetUp() override {
        EditorFixture::SetUp();
        загрузитьОписанияОдинРаз();
        form = std::make_unique<Form1>();
        построитьДокумент(*form, 6);
        form->ЗаголовокОкна();
    }
    // The form is released only after the base tear-down, so the main window still exists while
    // the base class finishes; the editors made in nested() hold it in главное.
    void TearDown() override {
        EditorFixture::TearDown();
        form.reset();
    }
    // Builds an editor as the main window would: the kind goes to both sRVers and formname, the
    // window title with its stars removed goes to isOwner, and k goes to kMain. It returns nullptr
    // if Form_Load fails; otherwise the editor is shown at 900x700 and owned by editors, so the
    // returned pointer lasts as long as the fixture.
    frmMDMulti* nested(const QString& kind, int k) {
        auto w = std::make_unique<frmMDMulti>();
        w->sRVers = kind;
        w->formname = kind;
        QString title = form->windowTitle();
        w->isOwner = УбратьЗвездочки(title);
        w->kMain = k;
        w->главное = form.get();
        w->документ = документГлавногоОкна(*form);
        if (!w->Form_Load()) return nullptr;
        w->resize(900, 700);
        w->show();
        editors.push_back(std::move(w));
        return editors.back().get();
    }
    // The control is enabled and shown first because a disabled or hidden widget does not take
    // focus. The ASSERTs here end only this helper, not the calling test.
    static void focus(frmMDMulti* w, int field) {
        QWidget* c = w->ЭлементУправления(field, 0);
        ASSERT_TRUE(c);
        c->setEnabled(true);
        c->show();
        c->setFocus();
        ASSERT_EQ(w->ЭлементНомер(поля::активныйЭлемент(w)), field);
    }
    std::unique_ptr<Form1> form;
};

} // namespace

// Rows 1 and 3 hold customers and row 2 is empty. Answering No to the one question
// (kПервыйЗаказчик) gives all customers, one per CRLF line, with the empty row skipped, and marks
// the title with " *".
TEST_F(CalculateFromParent, CustomersFirstOrAll) {
    frmMDMulti* w = nested("Clients2017", НомерЗакладки("ЗакКР"));
    ASSERT_TRUE(w);
    const int print = id(w, "NotXML_ЗакКР");
    auto* persons = qobject_cast<FlexGrid*>(w->ЭлементУправления(id(w, "Clients/Person"), 0));
    ASSERT_TRUE(persons && print >= 0);
    persons->setRows(4);
    persons->setTextMatrix(1, 1, "Иванов");
    persons->setTextMatrix(1, 2, "Иван");
    persons->setTextMatrix(3, 1, "Петров"); // row 2 stays empty
    focus(w, print);
    dlg::script::answer(dlg::Answer::No);
    w->Расчет();
    EXPECT_EQ(ТекстПоляРедактора(w->Элемент(print, 0)), "Иванов Иван\r\nПетров");
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_EQ(dlg::script::asked()[0].text, текстыРасчета::kПервыйЗаказчик);
    EXPECT_TRUE(w->windowTitle().endsWith(" *"));

    // The field is now filled, so two answers are queued: Ok to the overwrite question, then Yes
    // to keep only the first customer.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Ok);  // the field is filled
    dlg::script::answer(dlg::Answer::Yes); // the first customer only
    w->Расчет();
    EXPECT_EQ(ТекстПоляРедактора(w->Элемент(print, 0)), "Иванов Иван");
}

// The value set on the main form lands in ReqCadNum unchanged, and no question is asked.
TEST_F(CalculateFromParent, RequestNumbersFromTheMainDocument) {
    const int cad = НомерЗакладки("ХКадНомер");
    if (cad < 0) GTEST_SKIP() << "the document has no cadastral number field";
    form->УстановитьЗначениеПоля(cad, "77:01:0001001:15");
    frmMDMulti* w = nested("Requests_GZK_Realty", -1);
    ASSERT_TRUE(w);
    const int field = id(w, "Requests_GZK_Realty/ReqCadNum");
    focus(w, field);
    w->Расчет();
    EXPECT_EQ(ТекстПоляРедактора(w->Элемент(field, 0)), "77:01:0001001:15");
    EXPECT_TRUE(dlg::script::asked().empty());
}
