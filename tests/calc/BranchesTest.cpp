/*
 * Exercises single branches of the calculate command through CalcTest. Each test builds a blank
 * document of a given code with chosen section copies, writes source fields or grid rows, runs
 * calc on one key, and checks the values, the messages and the ДокументИзменен flag. Scripted
 * answers and modal callbacks stand in for the user, so they must be queued before the calc that
 * consumes them. Two tests change process-wide state: HOME with standard-paths test mode, or the
 * заполнитьДекларацию hook. Both put that state back at their end.
 */
#include "CalcFixture.h"

#include "content/Declaration.h"
#include "content/DeclarationFillOpener.h"
#include "import/coordinates/frmInput.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// Converts the UTF-8 source literals, Cyrillic keys included, to QString.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

TEST_F(CalcTest, SheetCountOfTheAct) {
    // The expectations work out as the act's count plus each named appendix's count, each value
    // rounded with halves to the even neighbour and a blank count taken as one. So 3 + 2 + 1 = 6,
    // and 3 + round(2.5) = 3 + 2 = 5 with the '-' row and its 5 skipped. Likewise round(2.5) = 2,
    // and round(3.5) + round(1.5) = 4 + 2 = 6. An empty act count alone gives 1.
    struct Случай {
        const char* sheets;
        QList<QStringList> appendices;
        const char* expected;
    } cases[] = {
        {"", {}, "1"},
        {"3", {{u("A"), u("2")}, {u("B"), u("")}}, "6"},
        {"3", {{u("-"), u("5")}, {u("A"), u("2,5")}}, "5"},
        {"2.5", {}, "2"},
        {"3.5 листа", {{u("A"), u("1.5")}}, "6"},
    };
    for (const Случай& c : cases) {
        // Each case starts from a fresh version 2 document with one act copy, so no earlier total
        // carries over.
        buildCopies(2, {{u("Акт"), {1}}});
        set(u("КСАкт"), u(c.sheets));
        // An empty appendix list is passed as one blank row, so the grid still has a data row
        // below the header row that fill adds itself.
        fill(u("АктСДПриложения"), c.appendices.isEmpty() ? QList<QStringList>{{}} : c.appendices);
        calc(u("КСАктВсего"));
        EXPECT_EQ(value(u("КСАктВсего")), u(c.expected)) << c.sheets;
        EXPECT_TRUE(ДокументИзменен);
    }
    // Counts no number of sheets can be are refused, and the field keeps its value.
    const struct {
        const char* sheets;
        QList<QStringList> appendices;
    } refused[] = {
        {"99999999999999999999", {}},
        {"3", {{u("A"), u("1e308")}, {u("B"), u("1e308")}}},
        {"-5", {}},
        {"1000000000", {}},
    };
    // The refused cases are a 20-digit count, two appendices of 1e308 whose sum overflows a
    // double, a negative count, and one above the 999999999 limit named in the message.
    for (const auto& c : refused) {
        // The total is preset to 7 so the test can see it survive the refusal.
        buildCopies(2, {{u("Акт"), {1}}});
        set(u("КСАктВсего"), u("7"));
        set(u("КСАкт"), u(c.sheets));
        fill(u("АктСДПриложения"), c.appendices.isEmpty() ? QList<QStringList>{{}} : c.appendices);
        // Drops the messages left from setup, so lastMessage comes from this calc alone.
        dlg::script::clear();
        calc(u("КСАктВсего"));
        EXPECT_EQ(value(u("КСАктВсего")), u("7")) << c.sheets;
        EXPECT_EQ(lastMessage(),
                  u("Количество листов не рассчитано: число листов акта вместе с приложениями "
                    "должно быть от 0 до 999999999. Проверьте количество листов акта и приложений."))
            << c.sheets;
    }
}

TEST_F(CalcTest, ActDocumentListsAndObject) {
    buildCopies(2, {{u("Акт"), {1}}, {u("Характеристики"), {1}}});
    // There is only a '-' row and a blank row, so there are no usable names: calc asks nothing and
    // leaves the flag false.
    fill(u("АктСДПриложения"), {{u("-")}, {QString()}});
    calc(u("АктИДДокументы"));
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(ДокументИзменен) << "no names: no question, no change";

    // Names are trimmed and inner runs of spaces collapsed, and '-' rows are skipped. With the
    // answer No, the names are appended after the existing Схема and the blank row does not
    // remain.
    fill(u("АктИДДокументы"), {{u(" Договор  подряда ")}, {u("-")}, {u("Акт")}});
    fill(u("АктСДПриложения"), {{u("Схема")}, {QString()}});
    dlg::script::answer(dlg::Answer::No);
    calc(u("АктСДПриложения"));
    EXPECT_EQ(column(u("АктСДПриложения")), (QStringList{u("Схема"), u("Договор подряда"), u("Акт")}));
    EXPECT_EQ(gridIn(u("АктСДПриложения"))->TextMatrix(3, 0), u("3")) << "rows renumbered";

    set(u("ТЛКадНомер"), u("-"));
    set(u("ХКадНомер"), u("16:50:1:7"));
    // A '-' in ТЛКадНомер counts as empty, so the number falls back to ХКадНомер. Once ТЛКадНомер
    // holds a number, its trimmed text wins.
    calc(u("АктКадастровый"));
    EXPECT_EQ(value(u("АктКадастровый")), u("16:50:1:7"));
    set(u("ТЛКадНомер"), u(" 16:50:1:8 "));
    calc(u("АктКадастровый"));
    EXPECT_EQ(value(u("АктКадастровый")), u("16:50:1:8"));
    set(u("АктАдрес"), u("старый"));
    // With no source for it, the act address is emptied rather than kept as typed.
    calc(u("АктАдрес"));
    EXPECT_EQ(value(u("АктАдрес")), u(""));
    // In version 2, calculating ХКадНомер copies ТЛКадНомер untrimmed.
    calc(u("ХКадНомер"));
    EXPECT_EQ(value(u("ХКадНомер")), u(" 16:50:1:8 ")) << "version 2 copies the number as typed";
}

TEST_F(CalcTest, EngineerDataIntoTheAct) {
    buildCopies(2, {{u("Акт"), {1, 2}}});
    set(u("КИТип"), u("Физическое лицо"));
    set(u("КИФамилия"), u("Сидоров"));
    set(u("КИИмя"), u("Петр"));
    set(u("КИТелефонФиз"), u("123"));
    // Calculating one engineer field of act copy 2 fills its sibling fields in the same copy. ФИО
    // is built from surname and name, ФамилияИО from surname and initial, and '-' stands in for an
    // empty source such as the mail address.
    calc(u("АктКИТелефонКИ"), 2);
    EXPECT_EQ(value(u("АктКИФИО"), 2), u("Сидоров Петр"));
    EXPECT_EQ(value(u("АктКИТелефонКИ"), 2), u("123"));
    EXPECT_EQ(value(u("АктКИАдресПочта"), 2), u("-"));
    EXPECT_EQ(value(u("АктКИФамилияИО"), 2), u("Сидоров П."));
    EXPECT_EQ(value(u("АктКИФИО"), 1), u("")) << "only the act copy of the focused field";
    EXPECT_TRUE(ДокументИзменен);

    // Versions 3 and 6 compute the engineer's name and address first.
    buildCopies(6, {{u("Акт"), {1, 2}}});
    set(u("КИФФам"), u("Иванов"));
    set(u("КИФИмя"), u("Иван"));
    set(u("КИДокФЮ"), u("77-1"));
    // АктКИСРО is set in the first act copy only; the later calc of АктЗИСРО in copy 2 reads it
    // from there.
    setIn(u("АктКИСРО"), u("СРО-1"), 1);
    calc(u("АктКИДокФЮ"));
    EXPECT_EQ(value(u("АктКИФИО")), u("Иванов Иван"));
    EXPECT_EQ(value(u("АктКИДокФЮ")), u("77-1"));
    EXPECT_EQ(value(u("АктКИАдресПочта")), u("-"));
    calc(u("АктЗИСРО"), 2);
    EXPECT_EQ(value(u("АктЗИСРО"), 2), u("СРО-1")) << "the association of the act's first copy";
    EXPECT_TRUE(modifiedInCaption());
}

TEST_F(CalcTest, ClassifierFoundInItsPlaces) {
    buildCopies(6);
    // HOME is saved so the end of the test can restore it.
    const QByteArray home = qgetenv("HOME");
    // With a fresh HOME and standard-paths test mode, system folder 5 resolves inside the test
    // home, as the assertion checks, so the files written below land there.
    qputenv("HOME", testsupport::freshDir(u("home")).toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    const QString documents = СистемнаяПапка(5);
    ASSERT_TRUE(documents.startsWith(testsupport::home())) << documents.toStdString();
    // Both candidate locations are removed first, so the not-found branch runs and changes
    // nothing.
    QDir(documents + u("/Тирлант ФИАС")).removeRecursively();
    QFile::remove(вПапкеПрограммы(u("kladr")));
    calc(u("ПутьККладр"));
    EXPECT_EQ(lastMessage(), u("Адресный классификатор (КЛАДР) не найден."));
    EXPECT_FALSE(ДокументИзменен);

    // A file named kladr in the program folder is found when the documents location has none.
    testsupport::writeBytes(вПапкеПрограммы(u("kladr")), "x");
    calc(u("ПутьККладр"));
    EXPECT_EQ(value(u("ПутьККладр")), вПапкеПрограммы(u("kladr")));
    // When both exist, kladr.mdb under the documents folder is chosen over the program-folder
    // file.
    QDir().mkpath(documents + u("/Тирлант ФИАС"));
    testsupport::writeBytes(documents + u("/Тирлант ФИАС/kladr.mdb"), "x");
    calc(u("ПутьККладр"));
    EXPECT_EQ(value(u("ПутьККладр")), documents + u("/Тирлант ФИАС/kladr.mdb"));
    EXPECT_TRUE(ДокументИзменен);
    QDir(documents + u("/Тирлант ФИАС")).removeRecursively();
    QFile::remove(вПапкеПрограммы(u("kladr")));
    QStandardPaths::setTestModeEnabled(false);
    qputenv("HOME", home);
}

TEST_F(CalcTest, TextPopupsWorkOnTheFocusedField) {
    buildCopies(6, {{u("Акт"), {1}}});
    // Old template files are removed, so their existence afterwards shows that calc wrote them.
    QFile::remove(вПапкеПрограммы(u("temp.txt")));
    QFile::remove(вПапкеПрограммы(u("tempAct.txt")));
    // Lists the visible menu entries in order, with separators as '-' and hidden entries left out.
    auto items = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions())
            if (a->isVisible()) out << (a->isSeparator() ? u("-") : a->text());
        return out;
    };
    calc(u("ЗИ"));
    // calc records the focused field's id in ПолеМеню before showing the popup.
    EXPECT_EQ(form->ПолеМеню, id(u("ЗИ")));
    EXPECT_TRUE(QFile::exists(вПапкеПрограммы(u("temp.txt"))));
    EXPECT_EQ(items(form->КРНаименование),
              (QStringList{u("Расчет по умолчанию"), u("-"), u("Редактировать шаблон")}));
    form->КРНаименование->close();
    calc(u("АктЗИ"));
    EXPECT_EQ(form->ПолеМеню, id(u("АктЗИ")));
    // The act's copy of the field gets a menu without the default-calculation entry.
    EXPECT_FALSE(items(form->ОУВидИспользования).contains(u("Расчет по умолчанию")));
    form->ОУВидИспользования->close();
    calc(u("ТЛПодготовлен"));
    EXPECT_EQ(form->ПолеМеню, id(u("ТЛПодготовлен")));
    EXPECT_TRUE(form->Техплан->isVisible());
    form->Техплан->close();
    // Showing popups alone does not mark the document changed.
    EXPECT_FALSE(ДокументИзменен);
}

// What the declaration filling was asked to do.
struct Заполнение {
    // The fields start at -2, so a recorded copy of -1 can be told apart from no call at all.
    int calls = 0, base = -2, copy = -2;
    QStringList declaration, characteristics;
};
Заполнение заполнение;
// Stands in for заполнитьДекларацию: counts calls, keeps the last arguments and reports success
// without touching the form.
bool записать(Form1&, const QStringList& d, const QStringList& c, int base, int copy) {
    заполнение = {заполнение.calls + 1, base, copy, d, c};
    return true;
}

TEST_F(CalcTest, DeclarationFilledFromAChosenCharacteristicsCopy) {
    // The real filler is saved and put back at the end, since the hook is shared by later tests.
    const ЗаполнениеДекларации real = заполнитьДекларацию;
    buildCopies(6, {{u("Декларация"), {1, 2}}, {u("Характеристики"), {1, 2, 3}}});
    заполнитьДекларацию = записать;
    заполнение = {};
    QStringList offered;
    // Checks the chooser's title and that all three characteristics copies are offered with the
    // first preselected, then picks index 1 and confirms.
    dlg::script::modal([&](QDialog& d) {
        auto& w = dynamic_cast<frmInput&>(d);
        for (int i = 0; i < w.Est->count(); ++i)
            offered << w.Est->itemText(i);
        EXPECT_EQ(w.windowTitle(), u("Рассчитать из раздела..."));
        EXPECT_EQ(w.Est->currentIndex(), 0);
        w.Est->setCurrentIndex(1);
        w.bPrint_Click();
        return int(QDialog::Accepted);
    });
    calc(u("ДОКНВид"), 2);
    EXPECT_EQ(offered, (QStringList{u("Характеристики"), u("Характеристики (2)"), u("Характеристики (3)")}));
    EXPECT_EQ(заполнение.copy, 2);
    EXPECT_EQ(заполнение.base, 1000);
    // The lists passed are version 6's paired declaration and source field lists; entry 10 pairs
    // the two table fields.
    EXPECT_EQ(заполнение.declaration, ПоляДекларацииВерсии(6).декларация);
    EXPECT_EQ(заполнение.characteristics, ПоляДекларацииВерсии(6).источник);
    EXPECT_EQ(заполнение.declaration.size(), 16);
    EXPECT_EQ(заполнение.declaration[10], u("ДХарОснТабл"));
    EXPECT_EQ(заполнение.characteristics[10], u("ХхарактерТабл"));
    EXPECT_TRUE(ДокументИзменен);

    // The flag is reset so the Cancel run is judged on its own.
    ДокументИзменен = false;
    dlg::script::modal([](QDialog& d) {
        dynamic_cast<frmInput&>(d).bCancel_Click();
        return int(QDialog::Rejected);
    });
    calc(u("ДРФ"));
    // Cancel in the chooser stops before the stub is called, so the count stays at 1.
    EXPECT_EQ(заполнение.calls, 1) << "Cancel fills nothing";
    EXPECT_FALSE(ДокументИзменен);

    // A version 2 document without characteristics copies skips the chooser and passes -1 as the
    // copy.
    buildCopies(2, {{u("Декларация"), {1}}});
    calc(u("ДПлощадь"));
    EXPECT_EQ(заполнение.copy, -1) << "no characteristics copy: the declarant alone";
    EXPECT_EQ(заполнение.declaration.size(), 11) << "version 2 pairs the short list";
    EXPECT_EQ(заполнение.declaration.last(), u("ДХарОсн"));
    // Every scripted dialog was consumed and none is left for later tests.
    EXPECT_EQ(dlg::script::pending(), 0u);
    заполнитьДекларацию = real;
}

} // namespace
