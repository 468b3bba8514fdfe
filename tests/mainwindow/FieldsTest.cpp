// Editing the fields of the main window, driven offscreen on documents built
// the way a new document is built: events of the field controls, number rules,
// governed fields, settings paths, side buttons, clipboard, the editing
// command, symbols and the modified mark.
#include "FieldsFixture.h"
#include "schema/EditorBox.h"

namespace {

class Fields : public FieldsFixture {};

} // namespace

// ---- events and the modified mark ----

TEST_F(Fields, RealChangesMarkTheDocumentCursorMovesDoNot) {
    build(6);
    QLineEdit* name = line("КИФФам");
    ASSERT_TRUE(name);
    name->setText("Иванов");
    ДокументИзменен = false;
    form->ЗаголовокОкна();
    ASSERT_FALSE(modifiedInCaption());

    // Moving the caret or selecting changes nothing.
    name->setCursorPosition(2);
    name->selectAll();
    name->setText("Иванов");
    EXPECT_FALSE(ДокументИзменен);
    EXPECT_FALSE(modifiedInCaption());

    // Typing does, and the caption shows it.
    focus(name);
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, "a");
    EXPECT_EQ(name->text(), "Ивановa");
    EXPECT_TRUE(ДокументИзменен);
    EXPECT_TRUE(modifiedInCaption()) << form->windowTitle().toStdString();

    // Each family: a multi-line box, a date, a check box, a combo.
    struct {
        const char* key;
        std::function<void(QWidget*)> change;
    } cases[] = {
        {"ЗИ", [](QWidget* w) { qobject_cast<QPlainTextEdit*>(w)->setPlainText("Заключение"); }},
        {"МПШиринаГраф", [](QWidget* w) { qobject_cast<QCheckBox*>(w)->toggle(); }},
        {"АктВидЗак", [](QWidget* w) { qobject_cast<QComboBox*>(w)->setEditText("Юридическое лицо"); }},
    };
    for (const auto& c : cases) {
        ДокументИзменен = false;
        c.change(control(c.key));
        EXPECT_TRUE(ДокументИзменен) << c.key;
    }
    // A multi-line box whose document is set to the same text is not changed.
    ДокументИзменен = false;
    qobject_cast<QPlainTextEdit*>(control("ЗИ"))->setPlainText("Заключение");
    EXPECT_FALSE(ДокументИзменен);
    // A date: changed marks, the same date does not.
    int dateField = -1;
    for (int r = 0; r < ОписаниеПолей.ЧислоСтрок() && dateField < 0; ++r)
        if (ОписаниеПолей.ТипПоля[r] == "Дата" && form->DT.at(r)) dateField = r;
    ASSERT_GE(dateField, 0);
    DatePicker* date = form->DT.at(dateField);
    ДокументИзменен = false;
    date->setValue(date->Value().date());
    EXPECT_FALSE(ДокументИзменен);
    date->setValue(QDate(2020, 5, 1));
    EXPECT_TRUE(ДокументИзменен);
}

TEST_F(Fields, BuildingADocumentRaisesNoClickOfItsBoxes) {
    // Ticked boxes and today's dates are the fields' starting values, not edits.
    build(2);
    EXPECT_FALSE(ДокументИзменен);
    EXPECT_TRUE(messages().empty()); // the purpose group of version 02 asks nothing
    EXPECT_EQ(value("ТЛУчет"), "1");
}

TEST_F(Fields, TextFieldNumberRulesWhenTheFieldIsLeft) {
    struct Case {
        int version;
        const char* key;
        const char* typed;
        const char* left;
    } cases[] = {
        {2, "Хготовность", "12,5", "13"},
        {2, "Хготовность", "12,4", "12"},
        {2, "Хготовность", "-0,5", "-1"},
        {2, "Хготовность", " - ", "-"},
        {2, "Хготовность", "   ", ""},
        {2, "Хготовность", "- - -", "-"},
        {6, "МПредГлубина", "- 2,64", "-2.6"},
        {6, "МПредГлубина", "2", "2.0"},
        {6, "МПредГлубина", "0,96", "1.0"},
        {6, "МПредВысота", "12,96", "13.0"},
        {6, "ШБТитульный", "  a  b ", "  a  b "},
    };
    int built = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.typed);
        if (built != c.version) build(built = c.version);
        QLineEdit* box = line(c.key);
        ASSERT_TRUE(box);
        box->setText(c.typed);
        ДокументИзменен = false;
        form->Text_LostFocus(id(c.key));
        EXPECT_EQ(box->text().toStdString(), c.left);
        // Rounding is a change of the value; a text left as it was is none.
        EXPECT_EQ(ДокументИзменен, QString(c.typed) != c.left);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(Fields, CharacteristicValueRoundsByItsKind) {
    build(2, {"Характеристики"});
    QLineEdit* v = line("Ххарактер");
    ASSERT_TRUE(v);
    const QString message =
        "Возможно, некорректно заполнено поле \"" + ОписаниеПолей.Наименование[НомерЗакладки("Ххарактер")] +
        "\" в разделе \"Характеристики\". Невозможно определить правило округления показателя, "
        "т.к. не заполнено или некорретно заполнено поле \"* Вид параметра (характеристики)\" в "
        "разделе \"Характеристики\".";
    // No kind chosen: the message, the cleaned text stays.
    v->setText(" 12,34 ");
    form->Text_LostFocus(id("Ххарактер"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], message);
    EXPECT_EQ(v->text(), "12,34");
    // An empty value or a dash has nothing to round: no message.
    for (const char* nothing : {"", "-", "  "}) {
        dlg::script::clear();
        v->setText(nothing);
        form->Text_LostFocus(id("Ххарактер"));
        EXPECT_TRUE(messages().empty()) << nothing;
    }
    struct {
        const char* kind;
        const char* typed;
        const char* left;
    } cases[] = {{"Объем", "12,5", "13"},
                 {"Высота", "7,49", "7"},
                 {"Глубина", "2,64", "2.6"},
                 {"Площадь", "3", "3.0"}};
    for (const auto& c : cases) {
        combo("ХхарактерВидПарам")->setEditText(c.kind);
        v->setText(c.typed);
        form->Text_LostFocus(id("Ххарактер"));
        EXPECT_EQ(v->text().toStdString(), c.left) << c.kind;
    }
}

TEST_F(Fields, ComboLeftIsCleanedAndKeepsALongerText) {
    build(6, {"Акт"});
    QComboBox* box = combo("АктВидЗак");
    ASSERT_TRUE(box);
    box->setEditText("  Юридическое   лицо  ");
    form->Cm_LostFocus(id("АктВидЗак"));
    EXPECT_EQ(box->currentText(), "Юридическое лицо");
    box->setEditText(" - -  ");
    form->Cm_LostFocus(id("АктВидЗак"));
    EXPECT_EQ(box->currentText(), "-");
    // A maximum length of 5 limits typing only.
    box->setProperty("Tag", 5);
    box->setEditText("Физическое лицо");
    form->Cm_LostFocus(id("АктВидЗак"));
    EXPECT_EQ(box->currentText(), "Физическое лицо");
    box->setProperty("Tag", -1);
    box->setEditText("Физическое лицо");
    form->Cm_LostFocus(id("АктВидЗак"));
    EXPECT_EQ(box->currentText(), "Физическое лицо");
}

TEST_F(Fields, EnterMovesToTheNextFieldSkippingSeparators) {
    build(6, {"Акт"});
    showSection("Акт");
    combo("АктВидЗак")->setEditText("Физическое лицо");
    // From the customer kind the next row is a separator; the surname follows it.
    focus(combo("АктВидЗак"));
    QTest::keyClick(combo("АктВидЗак"), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), control("АктФЛФам"));
    // Enter in a single-line field moves on too.
    QTest::keyClick(control("АктФЛФам"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), control("АктФЛИмя"));
    // Other keys do not.
    QTest::keyClick(control("АктФЛИмя"), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), control("АктФЛИмя"));
}

// ---- governed fields ----

TEST_F(Fields, ActCustomerKindGovernsItsRows) {
    build(6, {"Акт"});
    QComboBox* kind = combo("АктВидЗак");
    ASSERT_TRUE(kind);
    auto enabled = [&](const QString& key) {
        const int i = id(key);
        if (ОписаниеПолей.ТипПоля[i % 1000] == "Разделитель") return form->Label.at(i)->isEnabled();
        return control(key)->isEnabled() && form->Label.at(i)->isEnabled();
    };
    const QStringList person = {"АктФизЛицо", "АктФЛФам", "АктФЛИмя", "АктФЛОтч", "АктФЛСнилс"};
    const QStringList organisation = {"АктОрг", "АктЗакОргНаим"};
    struct {
        const char* choice;
        bool person, organisation, foreign;
    } cases[] = {
        {"Физическое лицо", true, false, false},
        {"Юридическое лицо", false, true, false},
        {"Орган государственной власти", false, true, false},
        {"Иностранное юридическое лицо", false, true, true},
        {"", false, false, false},
        {"нечто другое", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        kind->setEditText(c.choice);
        for (const QString& k : person)
            EXPECT_EQ(enabled(k), c.person) << k.toStdString();
        for (const QString& k : organisation)
            EXPECT_EQ(enabled(k), c.organisation) << k.toStdString();
        EXPECT_EQ(enabled("АктИЮЛСтрана"), c.foreign);
    }
    // A disabled field keeps its value.
    kind->setEditText("Физическое лицо");
    set("АктФЛФам", "Петров");
    kind->setEditText("Юридическое лицо");
    EXPECT_FALSE(control("АктФЛФам")->isEnabled());
    kind->setEditText("Физическое лицо");
    EXPECT_EQ(value("АктФЛФам"), "Петров");
    EXPECT_TRUE(control("АктФЛФам")->isEnabled());
}

TEST_F(Fields, TitlePageKindsOfVersion02) {
    build(2);
    auto on = [&](const QString& key) {
        const int i = id(key);
        const bool caption = form->Label.at(i)->isEnabled();
        if (ОписаниеПолей.ТипПоля[i % 1000] == "Разделитель") return caption;
        EXPECT_EQ(control(key)->isEnabled(), caption) << key.toStdString();
        return caption;
    };
    combo("ЗакТип")->setEditText("Физическое лицо");
    for (const char* k : {"ЗакНаим", "ЗакСНИЛС", "ЗакСтрана"})
        EXPECT_TRUE(on(k)) << k;
    for (const char* k : {"ЗакПредст", "ЗакФамилия", "ЗакИмя", "ЗакОтчество", "ЗакДолжность"})
        EXPECT_FALSE(on(k)) << k;
    combo("ЗакТип")->setEditText("Орган государственной власти, орган местного самоуправления");
    for (const char* k : {"ЗакНаим", "ЗакСНИЛС", "ЗакСтрана", "ЗакПредст", "ЗакФамилия", "ЗакДолжность"})
        EXPECT_TRUE(on(k)) << k;

    combo("КИТип")->setEditText("Юридическое лицо");
    const int first = НомерЗакладки("ТЛКИФиз"), split = НомерЗакладки("КИОрг"),
              last = НомерЗакладки("КИОргОтчество");
    ASSERT_TRUE(first >= 0 && first < split && split < last);
    for (int r = first; r <= last; ++r) {
        SCOPED_TRACE(ОписаниеПолей.Закладка[r].toStdString());
        EXPECT_EQ(form->Label.at(r)->isEnabled(), r >= split);
    }
    // On a page laid out again the rules of the shown copy hold.
    showSection("Содержание");
    showSection("Титульный");
    EXPECT_FALSE(form->Label.at(first)->isEnabled());
    EXPECT_TRUE(form->Label.at(split)->isEnabled());
}

// ---- check boxes ----

TEST_F(Fields, PurposeGroupTicksTheClickedBoxAndOffersItsSections) {
    build(2);
    // The focus is elsewhere: the box that was clicked is the one that counts.
    focus(control("ТЛПодготовлен"));
    QCheckBox* change = form->Ch.at(id("ТЛИзменение"));
    ASSERT_TRUE(change);
    dlg::script::answer(dlg::Answer::No);
    change->click();
    EXPECT_EQ(value("ТЛИзменение"), "1");
    EXPECT_EQ(value("ТЛУчет"), "0");
    EXPECT_EQ(value("ТЛЧасти"), "0");
    EXPECT_TRUE(ДокументИзменен);
    // Clicking the ticked box leaves it ticked.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No);
    change->click();
    EXPECT_EQ(value("ТЛИзменение"), "1");
    EXPECT_EQ(value("ТЛУчет"), "0");

    // The question lists the missing sections in the purpose's order.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No);
    form->Ch.at(id("ТЛУчет"))->click();
    const auto m = messages();
    ASSERT_EQ(m.size(), 1u);
    const QString caption = form->Label.at(id("ТЛУчет"))->text();
    QStringList missing;
    for (const char* s : {"Титульный", "Содержание", "Исходные", "Измерения", "Местоположение",
                          "Характеристики", "Расположение", "Чертеж"})
        if (!ЭкземплярДобавлен(1, НомерРаздела(s))) missing << QString("\"") + s + "\"";
    ASSERT_FALSE(missing.isEmpty());
    EXPECT_EQ(m[0], "Для оформления технического плана " + caption + " необходимо заполнить разделы: \n" +
                        missing.join(", ") + ".\nДобавить эти разделы?");
    EXPECT_EQ(value("ТЛУчет"), "1");
    EXPECT_EQ(value("ТЛИзменение"), "0");
}

TEST_F(Fields, ChecksWhileLoadingChangeNothing) {
    build(6);
    ИдетЗагрузка = true;
    form->Ch.at(id("МПШиринаГраф"))->toggle();
    EXPECT_FALSE(ДокументИзменен);
    ИдетЗагрузка = false;
}

// ---- settings paths ----

TEST_F(Fields, OneFolderSettingLocksThePathFieldsAndMovesThePlanFolder) {
    build(6);
    QCheckBox* one = form->Ch.at(id("МПВсеФайлыОдинПуть"));
    ASSERT_TRUE(one);
    ASSERT_FALSE(one->isChecked());
    auto locked = [&](const QString& key) {
        const bool ro = line(key)->isReadOnly();
        EXPECT_EQ(form->Элемент(id(key), 3).control->isEnabled(), !ro) << key.toStdString();
        return ro;
    };
    const QString plans = ПапкаПлановПолная();

    form->TextFile->setText("План 5");
    one->click();
    EXPECT_EQ(value("МППутьПлана"), plans);
    EXPECT_EQ(form->TextFile->text(), "План 5");
    for (const char* k : {"МППутьФайлМП", "МППутьДокументы", "МППутьXMLПапка"})
        EXPECT_TRUE(locked(k)) << k;
    for (const char* k : {"МППутьПлана", "МППутьНовыхПланов"})
        EXPECT_FALSE(locked(k)) << k;

    // Clearing: the plan folder goes back in front of the name, unless it is the default one.
    one->click();
    EXPECT_EQ(form->TextFile->text(), "План 5");
    for (const char* k : {"МППутьФайлМП", "МППутьДокументы", "МППутьXMLПапка"})
        EXPECT_FALSE(locked(k)) << k;
    for (const char* k : {"МППутьПлана", "МППутьНовыхПланов"})
        EXPECT_TRUE(locked(k)) << k;

    form->TextFile->setText("/d/Work/План 2.zvt");
    one->click();
    EXPECT_EQ(value("МППутьПлана"), "/d/Work");
    EXPECT_EQ(form->TextFile->text(), "План 2");
    one->click();
    EXPECT_EQ(form->TextFile->text(), "/d/Work/План 2");

    // Laying the settings page out keeps the locks and touches no text.
    one->click();
    set("МППутьФайлМП", "/x/y");
    showSection("Содержание");
    EXPECT_TRUE(locked("МППутьФайлМП"));
    EXPECT_EQ(value("МППутьФайлМП"), "/x/y");
    EXPECT_EQ(value("МППутьПлана"), "/d/Work");
}

TEST_F(Fields, ClassifierFileChoice) {
    build(6);
    const QString dir = testsupport::freshDir("кладр");
    const QString base = dir + "/KLADR.mdb";
    testsupport::writeBytes(base, "x");
    const int kladr = id("ПутьККладр");
    set("ПутьККладр", "");

    // An empty field opens in the program folder.
    dlg::script::files({base});
    form->КнопкаПоля(kladr);
    EXPECT_EQ(dlg::script::asked().front().text, testsupport::home());
    EXPECT_EQ(dlg::script::asked().front().title, "Выберите файл");
    EXPECT_EQ(value("ПутьККладр"), base);
    EXPECT_EQ(status(), "Файл КЛАДР успешно выбран.");

    // A file deleted meanwhile: the old path stays.
    dlg::script::clear();
    dlg::script::files({dir + "/нет.mdb"});
    form->КнопкаПоля(kladr);
    EXPECT_EQ(dlg::script::asked().front().text, dir);
    EXPECT_EQ(messages(), std::vector<QString>{"Файл не существует."});
    EXPECT_EQ(status(), "Файл не выбран.");
    EXPECT_EQ(value("ПутьККладр"), base);

    dlg::script::clear();
    form->КнопкаПоля(kladr); // cancelled
    EXPECT_EQ(status(), "Файл не выбран.");
    EXPECT_TRUE(messages().empty());
}

TEST_F(Fields, XmlFileChoiceStartsWhereItShould) {
    build(6);
    const int field = id("XMLПутьКФайлу");
    const QString home = testsupport::home();
    auto startFolder = [&] {
        dlg::script::clear();
        form->КнопкаПоля(field); // cancelled
        EXPECT_EQ(status(), "Файл не выбран.");
        return dlg::script::asked().empty() ? QString() : dlg::script::asked().front().text;
    };
    sOpenXMLPath = home + "/нет такой";
    set("МППутьXMLПапка", "");
    EXPECT_EQ(startFolder(), ПапкаЭкспортаПолная());
    EXPECT_EQ(sOpenXMLPath, ПапкаЭкспортаПолная()); // kept although the dialog was cancelled
    QDir().mkpath(home + "/Выгрузка");
    sOpenXMLPath = home + "/нет такой";
    set("МППутьXMLПапка", "Выгрузка");
    EXPECT_EQ(startFolder(), home + "/Выгрузка");
    // A relative path in the field lies in the program folder too.
    set("МППутьXMLПапка", "");
    set("XMLПутьКФайлу", "Выгрузка/a.xml");
    EXPECT_EQ(startFolder(), home + "/Выгрузка");

    // A field holding a path opens in its folder; the chosen file is written.
    const QString dir = testsupport::freshDir("xml");
    testsupport::writeBytes(dir + "/b.xml", "<b/>");
    set("XMLПутьКФайлу", dir + "/a.xml");
    dlg::script::clear();
    dlg::script::files({dir + "/b.xml"});
    form->КнопкаПоля(field);
    EXPECT_EQ(dlg::script::asked().front().text, dir);
    EXPECT_EQ(value("XMLПутьКФайлу"), dir + "/b.xml");
    EXPECT_EQ(status(), "XML-файл успешно выбран.");
    EXPECT_EQ(sOpenXMLPath, dir);
}

TEST_F(Fields, XmlEditorCommand) {
    build(6);
    auto shown = [] {
        int n = 0;
        for (const dlg::Asked& a : dlg::script::asked())
            n += a.kind == "show";
        return n;
    };
    settings::remove("User", "LastFileXML");
    form->Статус("—");
    dlg::script::answer(dlg::Answer::Cancel);
    form->ОткрытьРедакторXML();
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(status(), "—");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].endsWith("\"Отмена\" - не открывать."));

    const QString last = testsupport::freshDir("последний") + "/tp.xml";
    testsupport::writeBytes(last,
                            QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?><План>ё</План>").toUtf8());
    settings::save("User", "LastFileXML", last);
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Cancel); // an empty editor
    form->ОткрытьРедакторXML();
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(status(), "Редактор XML открыт.");
    EXPECT_EQ(dlg::script::asked().front().defaultButton, 2);
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes); // the last document
    form->ОткрытьРедакторXML();
    bool found = false;
    for (frmEditor* e : form->findChildren<frmEditor*>())
        found = found || e->Text1->toPlainText().contains("<План>ё</План>");
    EXPECT_TRUE(found);
    EXPECT_EQ(form->findChildren<frmEditor*>().size(), 2); // a new window every time

    // The status says the editor is open while it is, not after.
    for (frmEditor* e : form->findChildren<frmEditor*>())
        QTest::keyClick(e, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form->findChildren<frmEditor*>().isEmpty());
    EXPECT_EQ(status(), "Готово.");

    // A last document that cannot be read opens no editor: the reason is told.
    {
        QFile big(last);
        ASSERT_TRUE(big.open(QIODevice::ReadWrite));
        ASSERT_TRUE(big.resize(qint64(3) << 29)); // sparse: 1.5 GB of nothing
    }
    form->Статус("—");
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    form->ОткрытьРедакторXML();
    EXPECT_TRUE(form->findChildren<frmEditor*>().isEmpty());
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1],
              "Файл " + last + " не открыт: файл слишком велик (1,5 ГБ, а читается не больше 256 МБ).");
    EXPECT_EQ(status(), "—");
    QFile::remove(last);
    settings::remove("User", "LastFileXML");
}

// ---- side buttons ----

TEST_F(Fields, TemplateButtonChoosesFilterFolderAndName) {
    build(6);
    const int field = id("ШБТитульный");
    const QString templates = ПапкаШаблоновПолная();
    QDir().mkpath(templates);
    const QString inside = templates + "/Титул.ott";
    const QString elsewhereDir = testsupport::freshDir("мои шаблоны");
    const QString elsewhere = elsewhereDir + "/Титул.xlt";
    testsupport::writeBytes(inside, "x");
    testsupport::writeBytes(elsewhere, "x");
    sTmpPath = testsupport::home() + "/нет такой папки";
    settings::save("User", "iTmpExt", "7");

    dlg::script::files({inside});
    form->КнопкаПоля(field);
    EXPECT_EQ(dlg::script::asked().front().title, "Открыть");
    EXPECT_EQ(dlg::script::asked().front().text, templates); // the missing folder fell back
    EXPECT_EQ(value("ШБТитульный"), "Титул.ott");            // inside the templates folder: the bare name
    EXPECT_EQ(status(), "Выбран файл шаблона: Титул.ott");
    EXPECT_EQ(settings::get("User", "iTmpExt"), "1"); // a stored 7 opened the first filter

    dlg::script::clear();
    dlg::script::files({elsewhere});
    form->КнопкаПоля(field);
    EXPECT_EQ(value("ШБТитульный"), elsewhere);
    EXPECT_EQ(sTmpPath, elsewhereDir);

    // Another extension asks; No keeps the field.
    const QString doc = elsewhereDir + "/Письмо.doc";
    testsupport::writeBytes(doc, "x");
    dlg::script::clear();
    dlg::script::files({doc});
    dlg::script::answer(dlg::Answer::No);
    form->КнопкаПоля(field);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].startsWith("Файл шаблона MS Word должен иметь расширение \"dot\""));
    EXPECT_EQ(dlg::script::asked().back().defaultButton, 2);
    EXPECT_EQ(value("ШБТитульный"), elsewhere);
    EXPECT_EQ(status(), "Файл шаблона не был выбран.");

    dlg::script::clear();
    form->КнопкаПоля(field); // cancelled
    EXPECT_EQ(value("ШБТитульный"), elsewhere);
    EXPECT_EQ(status(), "Файл шаблона не был выбран.");
}

TEST_F(Fields, SideButtonsByKind) {
    build(6);
    // Drawing sections pick a picture, whatever their key's case.
    QString picture;
    окнаПолей().картинка = [&](Form1&, int i, const QString& kind) {
        picture = ОписаниеПолей.Закладка[i % 1000] + "/" + kind;
    };
    form->КнопкаПоля(id("КРЧертежЧертеж"));
    EXPECT_EQ(picture, "КРЧертежЧертеж/");
    form->КнопкаПоля(id("ГППостроенияПДФ"));
    EXPECT_EQ(picture, "ГППостроенияПДФ/pdf");

    // A folder field keeps its text when the browser is cancelled.
    set("МППутьФайлМП", "/где/то");
    form->КнопкаПоля(id("МППутьФайлМП"));
    EXPECT_EQ(value("МППутьФайлМП"), "/где/то");
    const QString chosen = testsupport::freshDir("папка");
    dlg::script::clear();
    dlg::script::input(chosen);
    dlg::script::answer(dlg::Answer::Yes);
    form->КнопкаПоля(id("МППутьФайлМП"));
    EXPECT_EQ(value("МППутьФайлМП"), chosen);

    // Colours: cancelled keeps the field; chosen writes the colour number.
    set("МПЦветТочек", "255");
    dlg::script::clear();
    form->КнопкаПоля(id("МПЦветТочек"));
    EXPECT_EQ(value("МПЦветТочек"), "255");
    EXPECT_EQ(status(), "Цвет не был выбран.");
    dlg::script::modal([](QDialog& d) {
        qobject_cast<QColorDialog*>(&d)->setCurrentColor(QColor(1, 2, 3));
        return int(QDialog::Accepted);
    });
    form->КнопкаПоля(id("МПЦветТочек"));
    EXPECT_EQ(value("МПЦветТочек"), QString::number(1 + 2 * 256 + 3 * 65536));

    // Fonts: the window closed without OK keeps the field.
    set("МПШрифтТочек", "Arial");
    dlg::script::clear();
    form->КнопкаПоля(id("МПШрифтТочек"));
    EXPECT_EQ(value("МПШрифтТочек"), "Arial");
}

TEST_F(Fields, CompoundFieldsOpenTheirEditors) {
    build(6);
    std::vector<ВызовПодзаписи> calls;
    окнаПолей().подзапись = [&](Form1&, ВызовПодзаписи& c) {
        calls.push_back(c);
        return false;
    };
    // The statement, reached through its text field.
    form->КнопкаПоля(id("XMLЗаявлениеXML"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].qMain, id("XMLЗаявлениеXML"));
    EXPECT_EQ(calls[0].kMain, id("XMLЗаявление"));
    EXPECT_EQ(calls[0].sRVers, "Requests_GZK_Realty");
    EXPECT_EQ(calls[0].rowMain, -1);
    EXPECT_FALSE(calls[0].formname.contains('*'));
    EXPECT_EQ(form->НомерПоляXML, -1);
    EXPECT_EQ(form->НомерПоляТекста, -1);
    // With the StatementGKN setting an empty statement opens that kind.
    settings::save("Settings", "МПЗаявлениеВерсия", "-1");
    form->КнопкаПоля(id("XMLЗаявлениеXML"));
    EXPECT_EQ(calls.back().sRVers, "StatementGKN");
    settings::remove("Settings", "МПЗаявлениеВерсия");
    // A field editor that returns without saving is followed by nothing.
    EXPECT_TRUE(messages().empty());

    // The settings window, whatever the ids hold.
    form->НомерПоляXML = 5;
    form->Редактирование(false, true, true);
    EXPECT_EQ(calls.back().sRVers, "Настройки");
    EXPECT_EQ(calls.back().rejim, -1);
    EXPECT_TRUE(calls.back().setFocusOnLogin);
    form->НомерПоляXML = -1;

    // Both ids at a field that is not compound: the warning.
    form->НомерПоляXML = id("КИФФам");
    form->НомерПоляТекста = id("XMLЗаявление");
    form->Редактирование(false, false, false);
    form->НомерПоляXML = form->НомерПоляТекста = -1;
    EXPECT_EQ(messages(),
              std::vector<QString>{"Извините, но для данного показателя редактирование не предусмотрено."});
    // No ids and an ordinary field focused: the warning too.
    dlg::script::clear();
    focus(control("КИФФам"));
    form->Редактирование(false, false, false);
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(Fields, AddressOfAFieldIsCleanedAndWritten) {
    build(3, {"Характеристики"});
    ВызовОкнаАдреса seen;
    окнаПолей().адрес = [&](Form1&, ВызовОкнаАдреса& c) {
        seen = c;
        c.новоеЗначение = "<Address/>";
        c.новыйТекст = " г. Москва, ул. Ленина, ";
        return true;
    };
    set("ЧАдресXML", "<Old/>");
    form->КнопкаПоля(id("ЧАдресXML"));
    EXPECT_EQ(seen.режим, 1);
    EXPECT_EQ(seen.исходный, "<Old/>");
    EXPECT_EQ(value("ЧАдресXML"), "<Address/>");
    EXPECT_EQ(value("ХАдресЗд"), "г. Москва, ул. Ленина");
    EXPECT_EQ(ПараметрДиалога, 1);

    // Version 02: the address window itself, in side-button mode, over the pair.
    build(2, {"Характеристики"});
    seen = {};
    form->КнопкаПоля(id("ЧАдресXML"));
    EXPECT_EQ(seen.режим, 0);
    EXPECT_EQ(seen.полеЗначения, id("ЧАдресXML"));
    EXPECT_EQ(seen.полеТекста, id("ХАдресЗд"));
    EXPECT_EQ(value("ЧАдресXML"), "<Address/>");
}

TEST_F(Fields, LockedCompoundTextClearsOrOpensItsEditor) {
    build(6);
    ASSERT_EQ(НомерЗакладки("XMLЗаявление"), НомерЗакладки("XMLЗаявлениеXML") + 1);
    set("XMLЗаявлениеXML", "<x/>");
    set("XMLЗаявление", "Заявление");
    QLineEdit* text = line("XMLЗаявление");
    text->setReadOnly(true);
    int opened = 0;
    окнаПолей().подзапись = [&](Form1&, ВызовПодзаписи&) { return ++opened, false; };

    // Ctrl+C, Esc and F1 open nothing.
    EXPECT_FALSE(form->Text_KeyDown(id("XMLЗаявление"), 67, 2));
    EXPECT_FALSE(form->Text_KeyDown(id("XMLЗаявление"), 27, 0));
    EXPECT_FALSE(form->Text_KeyDown(id("XMLЗаявление"), 112, 0));
    EXPECT_FALSE(form->Text_KeyDown(id("XMLЗаявление"), 16, 1));
    EXPECT_EQ(opened, 0);
    // Delete answered No changes nothing; Yes clears the text and its XML holder.
    dlg::script::answer(dlg::Answer::No);
    EXPECT_TRUE(form->Text_KeyDown(id("XMLЗаявление"), 46, 0));
    EXPECT_EQ(value("XMLЗаявление"), "Заявление");
    dlg::script::answer(dlg::Answer::Yes);
    EXPECT_TRUE(form->Text_KeyDown(id("XMLЗаявление"), 8, 0));
    EXPECT_EQ(value("XMLЗаявление"), "");
    EXPECT_EQ(value("XMLЗаявлениеXML"), "");
    EXPECT_EQ(messages().back(), "Очистить сведения для печатного и электронного документа в данном поле?");
}

// ---- combo boxes ----

TEST_F(Fields, EngineerChooserFillsTheEngineerFieldsOnly) {
    build(6);
    QComboBox* chooser = combo("КИВыбрать");
    ASSERT_TRUE(chooser);
    const int first = НомерЗакладки("КИФФам"), last = НомерЗакладки("КИДатаРеестра");
    ASSERT_GT(last, first);
    QStringList record;
    for (int r = first; r <= last + 2; ++r)
        record << "v" + QString::number(r - first);
    form->ЗаписиКИ = {record.join('\t'), "Сидоров\tИван"};
    chooser->addItems({"Петров", "Сидоров Иван"});
    const QString after = form->ЗначениеПоля(last + 1);

    dlg::script::answer(dlg::Answer::No);
    chooser->setCurrentIndex(0);
    form->Cm_Click(id("КИВыбрать"));
    EXPECT_EQ(messages().back(), "Заполнить данные о кадастровом инженере \"Петров\"?");
    EXPECT_EQ(value("КИФФам"), "");
    EXPECT_EQ(chooser->currentText(), "");
    EXPECT_FALSE(ДокументИзменен);

    dlg::script::answer(dlg::Answer::Yes);
    chooser->setCurrentIndex(0);
    form->Cm_Click(id("КИВыбрать"));
    EXPECT_EQ(value("КИФФам"), "v0");
    EXPECT_EQ(form->ЗначениеПоля(first + 1), "v1");
    EXPECT_EQ(form->ЗначениеПоля(last + 1), after); // the record stops at the last engineer field
    EXPECT_EQ(chooser->currentText(), "");

    // A shorter record leaves the other fields as they were.
    dlg::script::answer(dlg::Answer::Yes);
    chooser->setCurrentIndex(1);
    form->Cm_Click(id("КИВыбрать"));
    EXPECT_EQ(value("КИФФам"), "Сидоров");
    EXPECT_EQ(form->ЗначениеПоля(first + 2), "v2");
}

TEST_F(Fields, FocusOnTheCoordinateSystemListWritesNothing) {
    build(6);
    FlexGrid* table = grid("ИДСистемыКоординат");
    QComboBox* box = combo("МЗСистКоорд");
    ASSERT_TRUE(table && box);
    table->setRows(4);
    table->setTextMatrix(1, 1, "A");
    table->setTextMatrix(2, 1, "-");
    table->setTextMatrix(3, 1, "B");
    box->setEditText("B");
    ДокументИзменен = false;
    form->Cm_GotFocus(id("МЗСистКоорд"));
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), "A");
    EXPECT_EQ(box->itemText(1), "B");
    EXPECT_EQ(box->currentIndex(), 1);
    box->setEditText("C");
    ДокументИзменен = false;
    form->Cm_GotFocus(id("МЗСистКоорд"));
    EXPECT_EQ(box->currentText(), "C");
    EXPECT_EQ(box->count(), 2);

    // An empty table offers the single field and is not written.
    table->setRows(2);
    table->setTextMatrix(1, 1, "");
    set("ИДСистемаКоординат", "МСК-50");
    box->setEditText("МСК-50");
    ДокументИзменен = false;
    form->Cm_GotFocus(id("МЗСистКоорд"));
    EXPECT_EQ(box->count(), 1);
    EXPECT_EQ(box->currentText(), "МСК-50");
    EXPECT_EQ(table->TextMatrix(1, 1), "");
    EXPECT_FALSE(ДокументИзменен);
}

TEST_F(Fields, SearchItemRestoresTheFlagAndMarksOnlyARealChoice) {
    build(6);
    // A list long enough to carry "Найти...".
    int row = -1;
    for (int r = 0; r < ОписаниеПолей.ЧислоСтрок() && row < 0; ++r)
        if (ОписаниеПолей.ТипПоля[r] == "Комбо" && form->Cm.at(r) && form->Cm.at(r)->count() > 0 &&
            form->Cm.at(r)->itemText(0) == "Найти...")
            row = r;
    ASSERT_GE(row, 0);
    QComboBox* box = form->Cm.at(row);
    box->setCurrentIndex(2);
    const QString before = box->currentText();
    ДокументИзменен = false;
    ИдетЗагрузка = false;
    box->setCurrentIndex(0); // "Найти..."; the search window is cancelled
    form->Cm_Click(row);
    EXPECT_EQ(box->currentText(), before);
    EXPECT_FALSE(ДокументИзменен);
    EXPECT_FALSE(ИдетЗагрузка);
    ИдетЗагрузка = true;
    box->setCurrentIndex(0);
    form->Cm_Click(row);
    EXPECT_TRUE(ИдетЗагрузка); // given back as it was
    ИдетЗагрузка = false;
}

// ---- clipboard ----

TEST_F(Fields, CopyAndPasteOfTableBlocks) {
    build(6);
    showSection("Исходные");
    form->VS1->setValue(НомерЗакладки("ИДСредстваИзмерений") - ПерваяСтрокаРаздела[НомерРаздела("Исходные")]);
    FlexGrid* g = grid("ИДСредстваИзмерений");
    ASSERT_TRUE(g);
    ASSERT_TRUE(g->isVisible());
    ASSERT_GE(g->Cols(), 4);
    // The grid itself keeps the focus: no in-cell editor is floated over it.
    ПодъемЗагрузкиТаблицы quiet;
    form->АктивнаяТаблица = id("ИДСредстваИзмерений");
    g->setRows(4); // two filled rows and an empty one
    const char* cells[2][3] = {{"a", "b", "c"}, {"d", "", "f"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            g->setTextMatrix(r + 1, c + 1, cells[r][c]);
    focus(g);
    ВыделитьЯчейки(*g, 2, 3, 1, 1);
    dlg::script::answer(dlg::Answer::Yes);
    form->КопироватьВБуфер();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a\tb\tc\r\nd\t\tf");
    EXPECT_EQ(status(), "Копирование в буфер обмена выполнено.");

    // Pasting the block below: the rows are added and the status says so.
    ВыделитьЯчейки(*g, 3, 1, 3, 1);
    dlg::script::answer(dlg::Answer::Yes); // widen the selection
    ДокументИзменен = false;
    EXPECT_TRUE(form->Вставить(true));
    EXPECT_EQ(g->Rows(), 5);
    EXPECT_EQ(g->TextMatrix(3, 1), "a");
    EXPECT_EQ(g->TextMatrix(4, 3), "f");
    EXPECT_EQ(status(), "Вставка успешно выполнена.");
    EXPECT_TRUE(ДокументИзменен);

    // Refused: the block paste's own text stays.
    ВыделитьЯчейки(*g, 1, 1, 1, 1);
    dlg::script::answer(dlg::Answer::Cancel);
    form->Вставить(true);
    EXPECT_EQ(status(), "Вставка не выполнена.");

    // A single word into three selected cells, and in front of one cell's text.
    QGuiApplication::clipboard()->setText("x");
    ВыделитьЯчейки(*g, 1, 1, 1, 3);
    dlg::script::answer(dlg::Answer::Yes);
    form->Вставить(true);
    EXPECT_EQ(messages().back(), "Вставить текст во все выделенные ячейки?");
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(g->TextMatrix(1, c), "x");
    ВыделитьЯчейки(*g, 2, 1, 2, 1);
    form->Вставить(true);
    EXPECT_EQ(g->TextMatrix(2, 1), "xd");
}

TEST_F(Fields, CopyAndPasteOfSingleValues) {
    build(6);
    QLineEdit* name = line("КИФФам");
    name->setText("Иванов");
    focus(name);
    name->setSelection(0, 3);
    form->КопироватьВБуфер();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Ива");
    EXPECT_EQ(status(), "Копирование в буфер обмена выполнено.");
    name->deselect();
    QGuiApplication::clipboard()->setText("прежнее");
    form->КопироватьВБуфер();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "прежнее");
    EXPECT_EQ(status(), "Копирование в буфер обмена не выполнено.");

    // Two lines into a single-line field: one line, the clipboard keeps its text.
    QGuiApplication::clipboard()->setText("Петров\r\nСидоров");
    name->setText("Иванов");
    name->setSelection(0, 2);
    ДокументИзменен = false;
    EXPECT_TRUE(form->Вставить(false));
    EXPECT_EQ(name->text(), "Петров Сидорованов");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Петров\r\nСидоров");
    EXPECT_EQ(status(), "Вставка успешно выполнена.");
    EXPECT_TRUE(ДокументИзменен);

    // A multi-line field keeps the line break.
    auto* memo = qobject_cast<QPlainTextEdit*>(control("ТЛПодготовлен"));
    memo->clear();
    focus(memo);
    form->Вставить(true);
    EXPECT_EQ(value("ТЛПодготовлен"), "Петров\r\nСидоров");

    // A locked field takes nothing.
    name->setReadOnly(true);
    focus(name);
    form->Вставить(true);
    EXPECT_EQ(name->text(), "Петров Сидорованов");
    EXPECT_EQ(status(), "Вставка не выполнена.");

    // Empty clipboard; the tab strip's caption.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(form->Вставить(true));
    EXPECT_EQ(status(), "Буфер обмена пуст. Вставка не выполнена.");
    focus(form->TS1);
    form->КопироватьВБуфер();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), form->TS1->Caption(form->TS1->SelectedItem()));
}

// ---- menus, symbols, panel ----

TEST_F(Fields, TemplateMenusAndPurposes) {
    build(6);
    QFile::remove(testsupport::home() + "/temp.txt");
    form->ЗаполнитьМенюШаблонов("");
    EXPECT_TRUE(QFile::exists(testsupport::home() + "/temp.txt"));
    EXPECT_EQ(form->ПунктыШаблонов, QStringList({"Расчет по умолчанию", "", "-", "Редактировать шаблон"}));
    testsupport::writeBytes(testsupport::home() + "/temp.txt", "A\r\n\r\n\r\n\r\nB1\r\nB2\r\n");
    form->ЗаполнитьМенюШаблонов("");
    EXPECT_EQ(form->ПунктыШаблонов,
              QStringList({"Расчет по умолчанию", "A", "B1\nB2", "-", "Редактировать шаблон"}));
    int visible = 0;
    for (QAction* a : form->КРНаименование1)
        visible += a->isVisible();
    EXPECT_EQ(visible, 5);
    testsupport::writeBytes(testsupport::home() + "/temp.txt", "A");
    form->ЗаполнитьМенюШаблонов("");
    visible = 0;
    for (QAction* a : form->КРНаименование1)
        visible += a->isVisible();
    EXPECT_EQ(visible, 4); // the surplus item is hidden

    // A template goes in at the caret; a purpose replaces the whole text.
    auto* memo = qobject_cast<QPlainTextEdit*>(control("ЗИ"));
    memo->setPlainText("начало конец");
    QTextCursor c = memo->textCursor();
    c.setPosition(7);
    memo->setTextCursor(c);
    form->TextM_MouseUp(id("ЗИ"), 2, QPoint());
    EXPECT_EQ(form->ПолеМеню, id("ЗИ"));
    form->КРНаименование->hide();
    form->МенюШаблонТекста(1);
    EXPECT_EQ(memo->toPlainText(), "начало Aконец");

    form->TextM_MouseUp(id("ТЛПодготовлен"), 2, QPoint());
    form->Техплан->hide();
    set("ТЛПодготовлен", "своё");
    form->МенюВыбратьТекст(1);
    EXPECT_EQ(value("ТЛПодготовлен"), form->ФразыЦелиРабот[1]);
}

TEST_F(Fields, SymbolGoesInAtTheKeptComboSelection) {
    build(6, {"Акт"});
    showSection("Акт");
    QComboBox* box = combo("АктВидЗак");
    box->setEditText("abcdef");
    focus(box);
    box->lineEdit()->setSelection(2, 2);
    НомерВыбранногоСимвола = 2; // the plus-minus sign
    dlg::script::modal([](QDialog& d) {
        qobject_cast<frmSim*>(&d)->OKButton_Click();
        return int(QDialog::Accepted);
    });
    form->ВставкаСимвола();
    EXPECT_EQ(box->currentText(), QString("ab") + QChar(0xB1) + "ef");
    EXPECT_EQ(status(), "Вставка успешно выполнена.");

    // Cancelled: nothing.
    dlg::script::clear();
    form->ВставкаСимвола();
    EXPECT_EQ(box->currentText(), QString("ab") + QChar(0xB1) + "ef");

    // A check box takes no symbol.
    showSection("Содержание");
    focus(form->Ch.at(id("МПШиринаГраф")));
    form->ВставитьСИМВ("<pi>");
    EXPECT_EQ(status(), "Вставка не выполнена.");
}

TEST_F(Fields, ExchangePanelButtons) {
    build(6);
    std::vector<int> modes;
    окнаПолей().обмен = [&](Form1&, int mode) { modes.push_back(mode); };
    form->btnRefresh_Click();
    form->btnInfo_Click();
    EXPECT_EQ(modes, std::vector<int>({1, 2}));
    ДокументИзменен = false;
    dlg::script::answer(dlg::Answer::No); // the save question, when there is one: do not save, go on
    form->btnSend_Click();
    dlg::script::clear();
    EXPECT_TRUE(ДокументИзменен);
    EXPECT_EQ(modes.back(), 3);

    form->ЗагрузкаЗавершена = true;
    ToolBarButton* portal = form->Toolbar1->Buttons("keyPortal");
    portal->setVisible(true);
    portal->setValue(1);
    form->Form_Resize();
    form->btnMinPan_Click();
    EXPECT_EQ(portal->Value(), 0);
    EXPECT_TRUE(form->frmPortal->isHidden());
}

TEST_F(Fields, GridHeightSpinnerAndAutosaveMinutes) {
    form->resize(1200, 1000); // a page high enough for a table of 25 rows with its captions
    build(6);
    const int table = id("ИДДокументы");
    showSection("Исходные");
    form->АктивнаяТаблица = table;
    ОписаниеПолей.Высота[table] = "25";
    form->VSFg->stepDown(); // fewer rows
    EXPECT_EQ(ОписаниеПолей.Высота[table], "24");
    form->VSFg->stepUp();
    form->VSFg->stepUp();
    EXPECT_EQ(ОписаниеПолей.Высота[table], "25"); // at most 25
    ОписаниеПолей.Высота[table] = "3";
    form->VSFg->stepDown();
    EXPECT_EQ(ОписаниеПолей.Высота[table], "3"); // at least 3

    set("МПАвтоФайл", "90");
    EXPECT_EQ(form->СколькоМинут(), 60);
    set("МПАвтоФайл", "2.5");
    EXPECT_EQ(form->СколькоМинут(), 2);
}

TEST_F(Fields, ColumnWidthsFollowTheSetting) {
    build(6);
    showSection("Исходные");
    FlexGrid* g = grid("ИДДокументы");
    const int first = НомерНачальныйТаблицы("ИДДокументы", false);
    ASSERT_GE(first, 0);
    const double width = ПикселиВТвипыЧисло(g->width());
    QCheckBox* keep = form->Ch.at(id("МПШиринаГраф"));
    ASSERT_TRUE(keep->isChecked());
    // Setting switched off: every column back to its defined share at once.
    g->setColWidth(1, 100);
    keep->setChecked(false);
    EXPECT_NEAR(g->ColWidth(1), width * ЗначениеЧисла(ОписаниеГраф.ШиринаПоУмолчанию[first]) / 100, 16);
    EXPECT_NEAR(g->ColWidth(0), width / 10, 16);

    // Setting on: a resize keeps each column's share of the table.
    keep->setChecked(true);
    g->setColWidth(1, int(width / 5));
    form->ШиринаТаблицыДо = width / 1.1;
    form->ПодогнатьШиринуГраф(-1, false, false);
    form->ШиринаТаблицыДо = 0;
    EXPECT_EQ(ОписаниеГраф.Ширина[first], "22"); // 20 % of the old width, which was 10 % narrower
    EXPECT_NEAR(g->ColWidth(1), width * 0.22, 16);
}

TEST_F(Fields, SourceDataTablesAreCutToTheirVersion) {
    build(6);
    FlexGrid* g = grid("ИДГеоОснова");
    g->setCols(12);
    form->ВычисляемыеЗначения.insert(5, "x");
    form->СтолбцыИсходныхДанных(true);
    EXPECT_TRUE(form->ВычисляемыеЗначения.isEmpty());
    EXPECT_EQ(g->Cols(), 12);
    form->СтолбцыИсходныхДанных(false);
    EXPECT_EQ(g->Cols(), 9);
}
