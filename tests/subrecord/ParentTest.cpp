// The print rows an editor takes from the window that opened it.
#include "EditorFixture.h"

#include "../mainwindow/FormFixture.h"
#include "core/Text.h"

namespace {

// Each test gets a fresh main window built with document 6 and the "Исходные" set, with its
// caption set up so caption(form.get()) can serve as an editor's owner name.
class Parents : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        загрузитьОписанияОдинРаз();
        form = std::make_unique<Form1>();
        построитьДокумент(*form, 6, {QStringLiteral("Исходные")});
        form->ЗаголовокОкна();
    }
    void TearDown() override {
        EditorFixture::TearDown();
        form.reset();
    }
    // Builds an editor the way an opener would: the kind as both sRVers and formname, the opener's
    // caption, the q/k/row of the opening field and an optional parent editor. Returns nullptr
    // when Form_Load fails; otherwise `editors` owns the window, so the pointer stays valid for
    // the rest of the test.
    frmMDMulti* nested(const QString& kind, const QString& owner, int q, int k, int row,
                       frmMDMulti* parent = nullptr) {
        auto w = std::make_unique<frmMDMulti>();
        w->sRVers = kind;
        w->formname = kind;
        w->isOwner = owner;
        w->qMain = q;
        w->kMain = k;
        w->rowMain = row;
        w->главное = form.get();
        w->РодительскийРедакторM = parent;
        if (!w->Form_Load()) return nullptr;
        editors.push_back(std::move(w));
        return editors.back().get();
    }
    // The owner string that editors match is the window title passed through УбратьЗвездочки.
    QString caption(QWidget* w) {
        QString t = w->windowTitle();
        return УбратьЗвездочки(t);
    }
    std::unique_ptr<Form1> form;
};

} // namespace

// A field of the main window gives one print row at index 1 and no parent grid.
TEST_F(Parents, MainWindowFieldAndGridRow) {
    const int field = НомерЗакладки(QStringLiteral("ЗакКР"));
    ASSERT_GE(field, 0);
    // q and row of -1 mark the opener as a plain field rather than a grid row; k is the field's
    // index.
    frmMDMulti* w = nested(QStringLiteral("Clients2017"), caption(form.get()), -1, field, -1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->опр.sIM.value(1), QStringLiteral("NotXML_ЗакКР"));
    EXPECT_EQ(w->опр.iHM.value(1), QStringLiteral("3"));
    EXPECT_EQ(w->РодительскаяТаблицаM, nullptr);

    // A grid row of the main window: one print field per compound column.
    const int table = НомерЗакладки(QStringLiteral("ИДДокументы"));
    FlexGrid* grid = qobject_cast<FlexGrid*>(form->ЭлементУправления(table, 0));
    ASSERT_TRUE(grid);
    frmMDMulti* row =
        nested(QStringLiteral("InputData/Documents/Document06"), caption(form.get()), table, table, 1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->опр.sIM.mid(1, 2),
              (QStringList{QStringLiteral("NotXML_ИДокНаим"), QStringLiteral("NotXML_ИДДРеквДокумента")}));
    EXPECT_EQ(row->опр.sCM.value(2), QStringLiteral("! Реквизиты документа"));
    EXPECT_EQ(row->РодительскаяТаблицаM, grid);
    // A caption that is no open window's: the separators alone.
    frmMDMulti* none = nested(QStringLiteral("Encumbrance"), QStringLiteral("Чужое окно"), -1, field, -1);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->опр.ЧислоСтрок(), 2);
}

TEST_F(Parents, AnotherEditorFieldAndGridRow) {
    frmMDMulti* outer = nested(QStringLiteral("Declarant"), caption(form.get()), -1, -1, -1);
    ASSERT_TRUE(outer);
    outer->show();
    const int doc = outer->НомерЗакладки(QStringLiteral("Declarant/Person/Document"));
    // The parent editor is named explicitly, and its field's print name gets the NotXML_ prefix.
    frmMDMulti* inner = nested(QStringLiteral("DocumentD"), caption(outer), -1, doc, -1, outer);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->опр.sIM.value(1), QStringLiteral("NotXML_Declarant/Person/Document"));
    EXPECT_EQ(inner->опр.sCM.value(1), QStringLiteral("! Документ, удостоверяющий личность"));
    EXPECT_EQ(inner->опр.shm.value(1), QString());
    // Found by the caption alone when the opener names no editor.
    frmMDMulti* byCaption = nested(QStringLiteral("DocumentD"), caption(outer), -1, doc, -1);
    ASSERT_TRUE(byCaption);
    EXPECT_EQ(byCaption->РодительскийРедакторM, outer);
    EXPECT_EQ(byCaption->опр.sIM.value(1), QStringLiteral("NotXML_Declarant/Person/Document"));

    frmMDMulti* list = nested(QStringLiteral("Documents"), caption(form.get()), -1, -1, -1);
    const int table = list->НомерЗакладки(QStringLiteral("Documents"));
    frmMDMulti* rowEditor = nested(QStringLiteral("Document"), caption(list), table, table, 1, list);
    ASSERT_TRUE(rowEditor);
    // The list's own field name already carries NotXML_, so the row editor's copy has the prefix
    // twice.
    EXPECT_EQ(rowEditor->опр.sIM.value(1), QStringLiteral("NotXML_NotXML_Documents/Document"));
    EXPECT_EQ(rowEditor->опр.ЧислоСтрок(), 16 + 3);
    // The row editor's parent table is the list editor's grid at that same index.
    EXPECT_EQ(rowEditor->РодительскаяТаблицаM, list->FG.at(table));
}
