// The settings sheets stored and loaded range by range.
#include "EditorFixture.h"

#include "exchange/Password.h"
#include "subrecord/EditorFieldText.h"
#include "subrecord/SettingsSheets.h"
#include "subrecord/SubrecordFragment.h"

#include <QLineEdit>

namespace {

// Every key the tests below can write under the "Settings" group. SetUp and TearDown remove each
// one, so a load never restores a value that an earlier test left behind.
const QStringList kKeys = {"МПЗаявлениеОКУ",  "МПЗаявление",  "ShowOnStart",  "МППортал",
                           "МПТаймаутПортал", "МПВиРтон",     "МППароль",     "МПЛогин",
                           "МПРегионПакет",   "МПОКАТОПакет", "МПОКТМОПакет", "МПОтправительКод"};

// Each test gets a freshly opened "Настройки" editor window and a store that holds none of kKeys.
class Sheets : public EditorFixture {
  protected:
    // The store is emptied before the window opens, so the window starts against a store with none
    // of these keys. If the open fails, the ASSERT stops SetUp and gtest skips the test body.
    void SetUp() override {
        EditorFixture::SetUp();
        clearStore();
        w = open("Настройки");
        ASSERT_TRUE(w);
    }
    // The keys are removed before the base fixture tears down, so nothing written here reaches the
    // next test.
    void TearDown() override {
        clearStore();
        EditorFixture::TearDown();
    }
    static void clearStore() {
        for (const QString& k : kKeys)
            settings::remove("Settings", k);
    }
    // These helpers all look up a field by the row that id() gives for its name and pass 0 as the
    // second argument. text() reads through Элемент, while field() and setText() go through
    // ЭлементУправления.
    QWidget* field(const char* name) { return w->ЭлементУправления(id(w, name), 0); }
    QString text(const char* name) { return ТекстПоляРедактора(w->Элемент(id(w, name), 0)); }
    void setText(const char* name, const QString& v) { ЗадатьТекстПоляРедактора(field(name), v); }
    // Gives nullptr when the control is not a QCheckBox, so an ASSERT on it catches a wrong
    // control kind before any setChecked call dereferences it.
    QCheckBox* box(const char* name) {
        return qobject_cast<QCheckBox*>(w->ЭлементУправления(id(w, name), 0));
    }
    // stored() tells a missing key apart from a key saved with empty text. value() alone cannot do
    // this, and the password test needs both.
    static bool stored(const char* key) { return settings::contains("Settings", key); }
    static QString value(const char* key) { return settings::get("Settings", key); }

    frmMDMulti* w = nullptr;
};

} // namespace

// "-1" as the last field runs the range to the end of the sheet. Check boxes are stored as "1" and
// "0", and МППортал belongs to another sheet, so it stays out of the store.
TEST_F(Sheets, RoundTripOfASheet) {
    ASSERT_TRUE(field("МПЗаявлениеОКУ") && box("МПЗаявление") && box("ShowOnStart"));
    setText("МПЗаявлениеОКУ", "Кадастровая палата");
    box("МПЗаявление")->setChecked(true);
    box("ShowOnStart")->setChecked(false);
    w->СохранитьЛист("Настройки", "МПАрхивЗипВЗип", "-1");
    EXPECT_EQ(value("МПЗаявлениеОКУ"), "Кадастровая палата");
    EXPECT_EQ(value("МПЗаявление"), "1");
    EXPECT_EQ(value("ShowOnStart"), "0");
    EXPECT_FALSE(stored("МППортал")); // another sheet

    // Each widget is set to the opposite of what was saved, so the assertions only pass if the
    // load really restores every field.
    setText("МПЗаявлениеОКУ", "другое");
    box("МПЗаявление")->setChecked(false);
    box("ShowOnStart")->setChecked(true);
    w->ЗагрузитьЛист("Настройки", "МПАрхивЗипВЗип", "-1");
    EXPECT_EQ(text("МПЗаявлениеОКУ"), "Кадастровая палата");
    EXPECT_TRUE(box("МПЗаявление")->isChecked());
    EXPECT_FALSE(box("ShowOnStart")->isChecked());
}

// The end key is inclusive: МПТаймаутПортал is saved and МПОКАТОПакет, which comes after it, is
// not. Only the open-ended range "-1" reaches МПОКАТОПакет.
TEST_F(Sheets, RangeStopsAtItsLastField) {
    setText("МППортал", "https://портал");
    setText("МПТаймаутПортал", "30");
    setText("МПОКАТОПакет", "45000");
    w->СохранитьЛист("Отправка", "МППортал", "МПТаймаутПортал");
    EXPECT_EQ(value("МППортал"), "https://портал");
    EXPECT_EQ(value("МПТаймаутПортал"), "30");
    EXPECT_FALSE(stored("МПОКАТОПакет"));
    w->СохранитьЛист("Отправка", "МППортал", "-1");
    EXPECT_EQ(value("МПОКАТОПакет"), "45000");

    // The store is changed behind the window. The load covers МППортал..МППортал only, so
    // МПОКАТОПакет keeps 45000 even though the store now holds 46000.
    settings::save("Settings", "МППортал", "https://другой");
    settings::save("Settings", "МПОКАТОПакет", "46000");
    w->ЗагрузитьЛист("Отправка", "МППортал", "МППортал");
    EXPECT_EQ(text("МППортал"), "https://другой");
    EXPECT_EQ(text("МПОКАТОПакет"), "45000");

    // A sheet that has no tab stores nothing; loading it changes nothing.
    settings::remove("Settings", "МППортал");
    // An unknown sheet name matches no rows, so nothing is saved or loaded.
    w->СохранитьЛист("Нет такого", "МППортал", "-1");
    EXPECT_FALSE(stored("МППортал"));
    w->ЗагрузитьЛист("Нет такого", "МПОКАТОПакет", "-1");
    EXPECT_EQ(text("МПОКАТОПакет"), "45000");
}

// After SetUp, МПОКТМОПакет is absent from the store, so its field keeps 45300. The stored empty
// text does clear МПОКАТОПакет. "возможно" is neither "1" nor "0", so the box keeps its checked
// state.
TEST_F(Sheets, StoredEmptyClearsAbsentKeepsBadCheckTextIgnored) {
    setText("МПОКАТОПакет", "45000");
    setText("МПОКТМОПакет", "45300");
    box("МПЗаявление")->setChecked(true);
    settings::save("Settings", "МПОКАТОПакет", "");
    settings::save("Settings", "МПЗаявление", "возможно");
    w->ЗагрузитьЛист("Отправка", "МПОКАТОПакет", "-1");
    w->ЗагрузитьЛист("Настройки", "МПЗаявление", "МПЗаявление");
    EXPECT_EQ(text("МПОКАТОПакет"), "");
    EXPECT_EQ(text("МПОКТМОПакет"), "45300");
    EXPECT_TRUE(box("МПЗаявление")->isChecked());
}

// The password goes through the sheets sealed, never in clear, and comes back
// as the fixed text that stands for it.
TEST_F(Sheets, PasswordIsStoredSealedAndShownMasked) {
    // The password field must be a QLineEdit in Password echo mode, or the cast and the ASSERT
    // stop the test.
    auto* password = qobject_cast<QLineEdit*>(field("МППароль"));
    ASSERT_TRUE(password);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    setText("МПЛогин", "инженер");
    setText("МППароль", "секрет 1");
    w->СохранитьЛист("Отправка", "МПЛогин", "МППароль");
    EXPECT_EQ(value("МПЛогин"), "инженер");
    // The stored value must be non-empty and must not contain the clear text. РасшифроватьПароль
    // must still recover it exactly, trailing " 1" included.
    const QString sealed = value("МППароль");
    EXPECT_FALSE(sealed.isEmpty());
    EXPECT_FALSE(sealed.contains("секрет"));
    EXPECT_EQ(РасшифроватьПароль(sealed), "секрет 1");

    // Loaded, the field shows the stand-in; saved again untouched, the password stays.
    setText("МППароль", "");
    // After the load the field shows the fixed text kТекстПароля rather than the password. Saving
    // that text unchanged leaves the sealed value decrypting to "секрет 1".
    w->ЗагрузитьЛист("Отправка", "МППароль", "МППароль");
    EXPECT_EQ(text("МППароль"), kТекстПароля);
    w->СохранитьЛист("Отправка", "МППароль", "МППароль");
    EXPECT_EQ(РасшифроватьПароль(value("МППароль")), "секрет 1");

    // An emptied field stores the empty text and loads as an empty field.
    setText("МППароль", "");
    // An emptied field writes the key with empty text; it does not remove the key. Loading that
    // empty value then clears the field, replacing "x".
    w->СохранитьЛист("Отправка", "МППароль", "МППароль");
    EXPECT_TRUE(stored("МППароль"));
    EXPECT_EQ(value("МППароль"), "");
    setText("МППароль", "x");
    w->ЗагрузитьЛист("Отправка", "МППароль", "МППароль");
    EXPECT_EQ(text("МППароль"), "");
}

// Runs without a window or fixture: the definitions are loaded directly with rejim -1 for the
// "Настройки" kind.
TEST(SheetRows, RangeOfASheet) {
    ЗапросОпределений q;
    q.rejim = -1;
    q.sRVers = "Настройки";
    const ОпределенияПодзаписи d = ЗагрузитьОпределения(q).value();
    // Maps row numbers to their sIM names so the expected lists can be written as names.
    auto names = [&](const QList<int>& rows) {
        QStringList out;
        for (int r : rows)
            out << d.sIM[r];
        return out;
    };
    // СтрокиЛиста gives the rows from the first name to the last one within the named sheet.
    // Unnamed separator rows are omitted.
    EXPECT_EQ(names(СтрокиЛиста(d, "Отправка", "МПОбновление", "МПОКАТОПакет", true)),
              QStringList({"МПОбновление", "МПЛогин", "МППароль", "МПРегионПакет",
                           "МПОКАТОПакет"})); // the separators have no name
    // When the last name is not found, true gives an empty list. With false, the range runs to the
    // sheet's last row, which is МПОКТМОПакет.
    EXPECT_TRUE(СтрокиЛиста(d, "Отправка", "МПОбновление", "Нет такого", true).isEmpty());
    EXPECT_EQ(names(СтрокиЛиста(d, "Отправка", "МПОбновление", "Нет такого", false)).last(), "МПОКТМОПакет");
    // An unknown first name gives nothing. So does a first name that belongs to a different sheet.
    EXPECT_TRUE(СтрокиЛиста(d, "Отправка", "Нет такого", "-1", true).isEmpty());
    EXPECT_TRUE(СтрокиЛиста(d, "Настройки", "МППортал", "-1", true).isEmpty()); // rows of another sheet
    // ПолеЛистаХранится decides per field whether it goes into the store: МППутьПлана does not;
    // the password and the login do.
    EXPECT_FALSE(ПолеЛистаХранится("МППутьПлана"));
    EXPECT_TRUE(ПолеЛистаХранится("МППароль"));
    EXPECT_TRUE(ПолеЛистаХранится("МПЛогин"));
    // The sending sheet in its order, the two separators left out.
    EXPECT_EQ(names(СтрокиЛиста(d, "Отправка", "МППортал", "-1", true)),
              QStringList({"МППортал", "МПТаймаутПортал", "МПВиРтон", "МПВиРтонОбновление", "МПТаймаутСайт",
                           "МПСертификат", "CertFile", "МПОбновление", "МПЛогин", "МППароль", "МПРегионПакет",
                           "МПОКАТОПакет", "МПОКТМОПакет"}));
}
