// The section engine on a small definition set whose rows, heights, captions
// and explanations are known: the controls the builder makes, the numbers of
// the page layout, tab switching with saved scroll positions, the form reset
// and clearing a copy. The real definition tables are put back afterwards.
#include "core/DocumentState.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "mainwindow/TextLimit.h"
#include "platform/DatePicker.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Settings.h"
#include "platform/TabStrip.h"
#include "platform/ToolBarEx.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr OleColor kHighlight = 0xC0FFFF;
constexpr OleColor kWindowBack = 0x80000005;
constexpr OleColor kButtonText = 0x80000012;
constexpr OleColor kButtonShadow = 0x80000010;
constexpr OleColor kCompound = 0x80C0FF;

// One definition row: section, key, caption, explanation, type, height in lines,
// highlight, mode, maximum length, compound table.
struct Строка {
    const char *section, *key, *caption, *explanation, *type, *height, *highlight, *mode, *maxLen, *compound;
};

// Sections: Лист (required) shows every field type in one tall page; Параметры
// (required) holds the settings the engine reads; Контур (optional, several
// copies) has a table of compound values; Ряды (required, several copies) is a
// stack of one-line rows for the scroll numbers; Пустой has no rows at all.
const Строка kRows[] = {
    {"Лист", "ЛСНомер", "Номер объекта", "", "Текст", "1", "1", "", "40", ""},
    {"Лист", "ЛСАдрес", "Адрес", "улица, дом, корпус", "Текст", "2", "", "", "", ""},
    {"Лист", "ЛССумма", "Сумма", "", "Расчет", "0", "", "", "", ""},
    {"Лист", "ЛСДата", "Дата подготовки", "", "Дата", "1", "", "", "", ""},
    {"Лист", "", "", "", "Разделитель", "1", "", "", "", ""},
    {"Лист", "", "Сведения об исполнителе", "", "Разделитель", "1", "", "", "", ""},
    {"Лист", "ЛСЗаметка", "Заметка", "", "Текст", "1", "", "1", "нет", ""},
    {"Лист", "ЛСВид", "Вид объекта", "", "Комбо", "1", "", "1", "", ""},
    {"Лист", "ЛСФлаг", "Признак", "", "ГалочкаДа", "1", "", "1", "", ""},
    {"Лист", "ЛСФайл", "Файл схемы", "", "Обзор", "1", "", "1", "", ""},
    {"Лист", "", "Заголовок группы", "", "Надпись", "1", "", "", "", ""},
    {"Лист", "ЛСВремя", "Время", "", "Время", "1", "", "pdf", "", ""},
    {"Лист", "ЛССтарое", "Прежнее значение", "", "ТекстН", "2", "", "", "", ""},
    {"Лист", "ЛСИсправить", "Исправление", "нажмите «Заполнить»", "Исправить", "1", "", "", "", ""},
    {"Лист", "ЛСОКАТО", "ОКАТО", "", "ИсправитьОКАТО", "1", "", "", "11", ""},
    {"Лист", "ЛСВидКод", "Код вида", "", "Комбо", "1", "", "", "255", ""},
    {"Лист", "ЛСПризнак2", "Второй признак", "", "ГалочкаНет", "1", "", "", "", ""},
    {"Лист", "", "Сведения о здании", "", "", "1", "", "", "", ""},
    {"Лист", "ЛСТаблица", "Таблица только для чтения", "заполняется программой", "Таблица", "3", "", "1", "",
     ""},
    {"Параметры", "МПШиринаГраф", "Сохранять ширину граф таблиц", "", "ГалочкаНет", "1", "", "", "", ""},
    {"Параметры", "МПВсеФайлыОдинПуть", "Все файлы в одной папке", "", "ГалочкаНет", "1", "", "", "", ""},
    {"Параметры", "МППутьПлана", "Папка плана", "", "Обзор", "1", "", "", "", ""},
    {"Контур", "КТНомер", "Номер контура", "", "Текст", "1", "", "", "", ""},
    {"Контур", "КТТочки", "Точки контура", "", "Таблица", "4", "", "", "", "1"},
    {"Контур", "КТЗаметка", "Заметка к контуру", "", "Текст", "1", "", "1", "", ""},
    {"Контур", "КТФайл", "Файл контура", "(схема)", "Обзор", "1", "", "", "", ""},
    {"Ряды", "РДПервый", "Ряд 1", "", "Текст", "1", "", "", "", ""},
    {"Ряды", "РДВторой", "Ряд 2", "", "Текст", "1", "", "", "", ""},
    {"Ряды", "РДТретий", "Ряд 3", "", "Текст", "1", "", "", "", ""},
    {"Ряды", "РДЧетвертый", "Ряд 4", "", "Текст", "1", "", "", "", ""},
    {"Ряды", "РДПятый", "Ряд 5", "", "Текст", "1", "", "", "", ""},
    {"Ряды", "РДШестой", "Ряд 6", "", "Текст", "1", "", "", "", ""},
};

// Grid columns: table, key, header, width, editor.
struct Графа {
    const char *table, *key, *header, *width, *editor;
};
const Графа kColumns[] = {
    {"ЛСТаблица", "ЛСТГрафа1", "Графа 1", "40", ""},
    {"ЛСТаблица", "ЛСТСкрытая", "Не показывается", "-1", "10"},
    {"ЛСТаблица", "ЛСТГрафа2", "Графа 2", "45", "10"},
    {"КТТочки", "КТНомерТочки", "Номер точки", "20", ""},
    {"КТТочки", "КТСостав", "Состав", "30", "20"},
    {"КТТочки", "КТX", "X, м", "15", ""},
    {"КТТочки", "КТОписание", "Описание", "20", "20"},
    {"КТТочки", "КТСкрытая", "Служебная", "0", ""},
};
constexpr int kListColumn = 2;   // ЛСТГрафа2, a column with a list editor
constexpr int kNoListColumn = 1; // ЛСТСкрытая: no column, no list editor

class Layout : public ::testing::Test {
  protected:
    void SetUp() override {
        saved.fields = ОписаниеПолей;
        saved.grids = ОписаниеГраф;
        saved.hints = ТаблицаПодсказок;
        saved.keys = КлючиРазделов;
        saved.names = НазванияРазделов;
        saved.labels = ЯрлыкиРазделов;
        saved.required = ОбязательныеРазделы;
        saved.multiple = МножественныеРазделы;
        saved.coordinates = РазделыСКоординатами;
        saved.graphic = ГрафическиеРазделы;
        saved.firstRows = ПерваяСтрокаРаздела;
        saved.autoFile = СтрокаАвтоФайла;
        saved.version = ВерсияДокумента;
        saved.modified = ДокументИзменен;
        saved.noShow = ДобавлениеРазделаБезПоказа;
        saved.gridLoad = ЗагрузкаТаблицы;

        ОписаниеПолей = {};
        for (const Строка& r : kRows) {
            НаборОписанияПолей& d = ОписаниеПолей;
            d.Раздел << r.section;
            d.Закладка << r.key;
            d.Наименование << r.caption;
            d.Пояснение << r.explanation;
            d.ТипПоля << r.type;
            d.Высота << r.height;
            d.ВысотаПоУмолчанию << r.height;
            d.ВысотаНаФорме << r.height;
            d.Выделение << r.highlight;
            d.РежимПоля << r.mode;
            d.МаксДлина << r.maxLen;
            d.СоставнаяТаблица << r.compound;
            for (QStringList* empty :
                 {&d.ПутьXML, &d.ОбязательностьXML, &d.Справочник, &d.ФорматЧисла, &d.ПутьИмпорта1,
                  &d.ПутьИмпорта2, &d.ПутьXMLАкта, &d.ОбязательностьXMLАкта, &d.ПутьИмпорта3})
                *empty << QString();
        }
        ОписаниеГраф = {};
        for (const Графа& c : kColumns) {
            НаборОписанияГраф& g = ОписаниеГраф;
            g.Раздел << ОписаниеПолей.Раздел[НомерЗакладкиВФикстуре(c.table)];
            g.Таблица << c.table;
            g.Графа << c.key;
            g.Наименование << c.header;
            g.Ширина << c.width;
            g.ШиринаПоУмолчанию << c.width;
            g.Редактор << c.editor;
            for (QStringList* empty :
                 {&g.ФорматЧисла, &g.МаксДлина, &g.Справочник, &g.ПутьXML, &g.ОбязательностьXML})
                *empty << QString();
        }
        ТаблицаПодсказок = {};
        auto hint = [](const char* section, const char* key, const char* text) {
            ТаблицаПодсказок.Раздел << section;
            ТаблицаПодсказок.Закладка << key;
            ТаблицаПодсказок.Текст << text;
            ТаблицаПодсказок.Таблица << QString();
        };
        hint("Лист", "", "Титульный лист плана.");
        hint("Лист", "ЛСНомер", "Номер объекта по порядку.");

        КлючиРазделов = {"Лист", "Параметры", "Контур", "Ряды", "Пустой"};
        ЯрлыкиРазделов = {"Лист", "Параметры", "Контур", "Ряды", "Пустой"};
        НазванияРазделов = {"Титульный лист", "Параметры программы", "Контуры объекта", "Ряды полей",
                            "Пустой раздел"};
        ОбязательныеРазделы = {true, true, false, true, false};
        МножественныеРазделы = {false, false, true, true, false};
        РазделыСКоординатами = {false, false, false, false, false};
        ГрафическиеРазделы = {false, false, false, false, false};
        ВерсияДокумента = 6;
        ВычислитьПервыеСтрокиРазделов();
        НомерНачальныйТаблицы(QString(), true);
        ВычислитьПервыеГрафы();
        СтрокаАвтоФайла = -1;
        ЗагрузкаТаблицы = false;
        ДобавлениеРазделаБезПоказа = false;
        settings::save("User", "QNewPart", "0"); // no offer to add optional sections
        dlg::script::clear();

        form = std::make_unique<Form1>();
        form->Toolbar1->Buttons("keyPod")->setValue(0);
        form->Toolbar1->Buttons("keyPortal")->setValue(0);
        form->show();
        clientSize(900, 800);
        form->ОчиститьФорму();
    }

    void TearDown() override {
        form.reset();
        ОписаниеПолей = saved.fields;
        ОписаниеГраф = saved.grids;
        ТаблицаПодсказок = saved.hints;
        КлючиРазделов = saved.keys;
        НазванияРазделов = saved.names;
        ЯрлыкиРазделов = saved.labels;
        ОбязательныеРазделы = saved.required;
        МножественныеРазделы = saved.multiple;
        РазделыСКоординатами = saved.coordinates;
        ГрафическиеРазделы = saved.graphic;
        ПерваяСтрокаРаздела = saved.firstRows;
        СтрокаАвтоФайла = saved.autoFile;
        ВерсияДокумента = saved.version;
        ДокументИзменен = saved.modified;
        ДобавлениеРазделаБезПоказа = saved.noShow;
        ЗагрузкаТаблицы = saved.gridLoad;
        НомерНачальныйТаблицы(QString(), true);
    }

    static int НомерЗакладкиВФикстуре(const char* key) {
        for (int i = 0; i < int(std::size(kRows)); ++i)
            if (QString::fromUtf8(kRows[i].key) == QString::fromUtf8(key)) return i;
        return -1;
    }

    // Gives the window's client area (the twips origin of the furniture) an exact size.
    void clientSize(int w, int h) {
        form->setMinimumSize(1, 1); // narrower than the toolbar and status bar would allow
        const QSize extra = form->size() - form->Client->size();
        form->resize(w + extra.width(), h + extra.height());
        ASSERT_EQ(form->Client->size(), QSize(w, h)) << "the window refused the size";
    }
    // The page frame in twips, as the furniture rule gives it without hint or exchange panel.
    double frameWidth() const { return form->Client->width() * 15.0 - 2 * 100 - 575; }
    double frameHeight() const {
        const double SH = form->Client->height() * 15.0 + 420 + 345; // toolbar and status bar included
        return (SH - 2 * 100 - 400 - 345) - 100 - 375;
    }
    double captionWidth() const { return frameWidth() * 0.5 - 200; }
    double fieldLeft() const { return frameWidth() * 0.5 + 100; }
    double fieldWidth() const { return frameWidth() * 0.5 - 200; }
    double rowWidth() const { return frameWidth() - 200; }
    double lineHeight() const { return QFontMetrics(form->Frame1->font()).height() * 15.0; }
    double pageWidth() const { return form->Client->width() * 15.0 - 975; }

    // Copy c of a section counted and added (before a build).
    static void addCopy(const char* section, int c) {
        const int s = НомерРаздела(section);
        ЧислоЭкземпляров[s] = std::max(ЧислоЭкземпляров[s], c);
        ЭкземплярДобавлен(c, s) = true;
    }
    void build() { form->СоздатьЭлементыРаздела(false, 0); }
    int tabOf(const QString& caption) const {
        for (int i = 1; i <= form->TS1->Count(); ++i)
            if (form->TS1->Caption(i) == caption) return i;
        return -1;
    }
    void show(const QString& tab) {
        const int i = tabOf(tab);
        ASSERT_GT(i, 0) << tab.toStdString();
        form->TS1->setSelectedItem(i);
    }
    // Selects a tab without its Click: the layout is then called by the test.
    void selectQuietly(const QString& tab) {
        const QSignalBlocker quiet(form->TS1);
        form->TS1->setCurrentIndex(tabOf(tab) - 1);
    }
    void lay(const QString& key, int copy) { form->РазместитьЭлементыРаздела(key, copy); }

    static int row(const char* key) { return НомерЗакладки(key); }
    QWidget* part(int id, int n) const { return form->Элемент(id, n).control; }
    double onPage(int r) const { return ЗначениеЧисла(ОписаниеПолей.ВысотаНаФорме[r]); }
    FlexGrid* grid(int id) const { return form->FG.at(id); }
    OleColor cellColour(FlexGrid* g, int r, int c) const {
        const ПодъемЗагрузкиТаблицы quiet;
        g->setRow(r);
        g->setCol(c);
        return g->CellBackColor();
    }

    std::unique_ptr<Form1> form;

  private:
    struct {
        НаборОписанияПолей fields;
        НаборОписанияГраф grids;
        НаборПодсказок hints;
        QStringList keys, names, labels;
        QList<bool> required, multiple, coordinates, graphic;
        std::array<int, 101> firstRows{};
        int autoFile = -1, version = 6;
        bool modified = false, noShow = false, gridLoad = false;
    } saved;
};

// A pixel value standing for a position in twips: exact where the twips make
// whole pixels, otherwise within one pixel of rounding.
::testing::AssertionResult atTwips(int px, double twips) {
    const double want = twips / TwipsPerPixel;
    const bool whole = std::fmod(twips, TwipsPerPixel) == 0;
    if (whole ? px == int(want) : std::abs(px - want) < 1.0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << px << " px where " << twips << " twips (" << want << " px) are due";
}

#define EXPECT_RECT(W, L, T, WD, HT)                                                                         \
    do {                                                                                                     \
        const QWidget* w_ = (W);                                                                             \
        ASSERT_TRUE(w_);                                                                                     \
        EXPECT_TRUE(atTwips(w_->x(), (L))) << "left";                                                        \
        EXPECT_TRUE(atTwips(w_->y(), (T))) << "top";                                                         \
        EXPECT_TRUE(atTwips(w_->width(), (WD))) << "width";                                                  \
        EXPECT_TRUE(atTwips(w_->height(), (HT))) << "height";                                                \
    } while (0)

} // namespace

// ---- builder ----

TEST_F(Layout, BuilderGivesEachTypeItsControls) {
    build();
    const int number = row("ЛСНомер");
    auto* text = qobject_cast<QLineEdit*>(part(number, 0));
    ASSERT_TRUE(text);
    EXPECT_EQ(ПределВвода(text), 40);
    EXPECT_EQ(text->toolTip(), "Номер объекта по порядку.");
    EXPECT_EQ(text->palette().color(QPalette::Base), colorFromOle(kHighlight));
    EXPECT_EQ(qobject_cast<QLabel*>(part(number, 1))->text(), "Номер объекта");
    EXPECT_EQ(part(number, 1)->toolTip(), "Номер объекта по порядку.");
    EXPECT_TRUE(qobject_cast<QLabel*>(part(number, 1))->alignment() & Qt::AlignLeft);
    EXPECT_FALSE(part(number, 2));
    EXPECT_FALSE(part(number, 3));

    // Two lines: a multi-line box; the explanation has its label.
    const int address = row("ЛСАдрес");
    ASSERT_TRUE(qobject_cast<QPlainTextEdit*>(part(address, 0)));
    EXPECT_EQ(part(address, 0)->palette().color(QPalette::Base), colorFromOle(kWindowBack));
    EXPECT_EQ(qobject_cast<QLabel*>(part(address, 2))->text(), "улица, дом, корпус");
    EXPECT_EQ(ПределВвода(qobject_cast<QLineEdit*>(part(row("ЛСЗаметка"), 0))), 32767)
        << "a length that is no number counts as 0: no limit";

    // Read-only (mode 1): lists, check boxes, grids and buttons disabled, text boxes and captions not.
    EXPECT_TRUE(part(row("ЛСЗаметка"), 0)->isEnabled());
    EXPECT_TRUE(part(row("ЛСЗаметка"), 1)->isEnabled());
    EXPECT_FALSE(part(row("ЛСВид"), 0)->isEnabled());
    EXPECT_FALSE(part(row("ЛСФлаг"), 0)->isEnabled());
    EXPECT_TRUE(qobject_cast<QCheckBox*>(part(row("ЛСФлаг"), 0))->isChecked());
    EXPECT_FALSE(qobject_cast<QCheckBox*>(part(row("ЛСПризнак2"), 0))->isChecked());
    EXPECT_TRUE(part(row("ЛСФайл"), 0)->isEnabled());
    EXPECT_FALSE(part(row("ЛСФайл"), 3)->isEnabled());
    EXPECT_EQ(qobject_cast<QPushButton*>(part(row("ЛСФайл"), 3))->text(), "Обзор...");
    EXPECT_FALSE(part(row("ЛСТаблица"), 0)->isEnabled());
    EXPECT_FALSE(part(row("ЛСТаблица"), 2)->isEnabled());
    // A chooser kind in the mode column is no read-only mark.
    EXPECT_TRUE(part(row("ЛСВремя"), 0)->isEnabled());

    // Combo limits travel in the Tag.
    EXPECT_EQ(part(row("ЛСВид"), 0)->property("Tag").toInt(), -1);
    EXPECT_EQ(part(row("ЛСВидКод"), 0)->property("Tag").toInt(), 255);

    // Dates show today, times the time of day.
    auto* date = qobject_cast<DatePicker*>(part(row("ЛСДата"), 0));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->Format(), DatePicker::ShortDate);
    EXPECT_EQ(date->Value().date(), QDate::currentDate());
    auto* time = qobject_cast<DatePicker*>(part(row("ЛСВремя"), 0));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->Format(), DatePicker::Time);
    EXPECT_LE(std::abs(time->Value().time().secsTo(QTime::currentTime())), 60);

    // Исправить: hidden box, "Заполнить", no caption; ИсправитьОКАТО keeps box, length and caption.
    const int fix = row("ЛСИсправить"), okato = row("ЛСОКАТО");
    EXPECT_EQ(qobject_cast<QPushButton*>(part(fix, 3))->text(), "Заполнить");
    EXPECT_EQ(qobject_cast<QLabel*>(part(fix, 1))->text(), "");
    EXPECT_EQ(qobject_cast<QLabel*>(part(fix, 2))->text(), "нажмите «Заполнить»");
    EXPECT_EQ(qobject_cast<QPushButton*>(part(okato, 3))->text(), "Заполнить");
    EXPECT_EQ(qobject_cast<QLabel*>(part(okato, 1))->text(), "ОКАТО");
    EXPECT_EQ(ПределВвода(qobject_cast<QLineEdit*>(part(okato, 0))), 11);
    // ТекстН: a single-line box whatever its height, no caption, no button.
    const int old = row("ЛССтарое");
    EXPECT_TRUE(form->Text.at(old));
    EXPECT_FALSE(form->TextM.at(old));
    EXPECT_EQ(qobject_cast<QLabel*>(part(old, 1))->text(), "");
    EXPECT_FALSE(part(old, 3));

    // Надпись: only its centred caption; Расчет and a caption line: only a left caption.
    const int heading = ПерваяСтрокаРаздела[0] + 10, sum = row("ЛССумма"),
              captionLine = ПерваяСтрокаРаздела[0] + 17;
    EXPECT_EQ(part(heading, 0), part(heading, 1));
    EXPECT_TRUE(qobject_cast<QLabel*>(part(heading, 1))->alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(form->Text.at(heading) || form->Cm.at(heading) || form->Cmd.at(heading));
    for (int r : {sum, captionLine}) {
        EXPECT_TRUE(form->Элемент(r, 0).control == nullptr) << r;
        EXPECT_TRUE(qobject_cast<QLabel*>(part(r, 1))->alignment() & Qt::AlignLeft) << r;
        EXPECT_FALSE(part(r, 3));
    }
    EXPECT_TRUE(form->Элемент(sum, 0).computed);
    // Separators: a line and a caption.
    EXPECT_TRUE(form->Line.at(ПерваяСтрокаРаздела[0] + 4));
    EXPECT_TRUE(part(ПерваяСтрокаРаздела[0] + 5, 1));

    // Nothing is shown before a layout.
    int shown = 0;
    for (QWidget* w : form->Frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible()) ++shown;
    EXPECT_EQ(shown, 0);
}

TEST_F(Layout, BuilderAppendsGridColumnsAndListEditors) {
    build();
    const double P = pageWidth();
    // Контур has no added copy: its copy 1 has a grid with the header in button shadow.
    FlexGrid* points = grid(row("КТТочки"));
    ASSERT_TRUE(points);
    ASSERT_EQ(points->Cols(), 6);
    EXPECT_EQ(points->Rows(), 2);
    EXPECT_EQ(points->TextMatrix(0, 2), "Состав");
    EXPECT_EQ(points->TextMatrix(1, 0), "1");
    EXPECT_EQ(points->ForeColorFixed(), kButtonShadow);
    const int widths[] = {20, 30, 15, 20, 0};
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(points->ColWidth(c), ТвипыВПиксели(std::nearbyint(widths[c - 1] * P / 100)) * 15) << c;
    EXPECT_EQ(points->ColWidth(0), ТвипыВПиксели(std::nearbyint(P / 10)) * 15);

    // Лист is required and so added: button-text header; the column of width -1 is left out.
    FlexGrid* readOnly = grid(row("ЛСТаблица"));
    ASSERT_TRUE(readOnly);
    ASSERT_EQ(readOnly->Cols(), 3);
    EXPECT_EQ(readOnly->TextMatrix(0, 2), "Графа 2");
    EXPECT_EQ(readOnly->ForeColorFixed(), kButtonText);
    EXPECT_EQ(readOnly->BackColor(), kWindowBack);
    // The list editor of a column with editor 10; none for the column that has no grid column.
    const int list = НомерНачальныйТаблицы("ЛСТаблица", false) + kListColumn;
    const int noList = НомерНачальныйТаблицы("ЛСТаблица", false) + kNoListColumn;
    ASSERT_GT(int(form->CmT.size()), list);
    ASSERT_TRUE(form->CmT[list]);
    EXPECT_FALSE(form->CmT[list]->isVisible());
    EXPECT_TRUE(int(form->CmT.size()) <= noList || !form->CmT[noList]);
}

TEST_F(Layout, BuilderMakesCopiesTabsAndTabOrder) {
    const int s = НомерРаздела("Контур");
    ЧислоЭкземпляров[s] = 3;
    ЭкземплярДобавлен(1, s) = true;
    ЭкземплярДобавлен(3, s) = true;
    build();
    const int number = row("КТНомер"), file = row("КТФайл");
    EXPECT_TRUE(part(number, 0));
    EXPECT_FALSE(part(1000 + number, 0)) << "copy 2 is counted but not added";
    EXPECT_TRUE(part(2000 + number, 0));

    QStringList captions, tags;
    for (int i = 1; i <= form->TS1->Count(); ++i) {
        captions << form->TS1->Caption(i);
        tags << form->TS1->Tag(i);
    }
    EXPECT_EQ(captions, QStringList({"Лист", "Параметры", "Контур", "Контур (3)", "Ряды", "Пустой"}));
    EXPECT_EQ(tags, QStringList({"Лист", "Параметры", "Контур", "Контур", "Ряды", "Пустой"}));
    EXPECT_EQ(form->TS1->ToolTipText(4), "Контуры объекта");
    EXPECT_EQ(Form1::НомерЭкземпляраВкладки("Контур (3)"), 3);

    // Tab order: row by row, each row across its shown copies; a box before its button.
    auto order = [&](int id, int n) { return part(id, n)->property("TabIndex").toInt(); };
    EXPECT_EQ(order(ПерваяСтрокаРаздела[0], 0), 0);
    EXPECT_EQ(order(2000 + number, 0), order(number, 0) + 1);
    EXPECT_EQ(order(file, 3), order(file, 0) + 1);
    EXPECT_EQ(order(2000 + file, 0), order(file, 3) + 1);
    EXPECT_FALSE(part(ПерваяСтрокаРаздела[0] + 4, 0)->property("TabIndex").isValid())
        << "separators have none";

    // A copy added later counts from 0 again: its controls come first in the tab order.
    ЧислоЭкземпляров[s] = 4;
    ЭкземплярДобавлен(4, s) = true;
    form->СоздатьЭлементыРаздела(true, s);
    EXPECT_EQ(order(3000 + number, 0), 0);
    EXPECT_EQ(order(3000 + row("КТТочки"), 0), 1);
    EXPECT_EQ(order(3000 + row("КТЗаметка"), 0), 2);
    EXPECT_EQ(order(3000 + file, 0), 3);
    EXPECT_EQ(order(3000 + file, 3), 4);
    EXPECT_EQ(grid(3000 + row("КТТочки"))->Cols(), 6);
    EXPECT_EQ(grid(3000 + row("КТТочки"))->ForeColorFixed(), kButtonText);
    EXPECT_EQ(tabOf("Контур (4)"), tabOf("Контур (3)") + 1);

    // The delete command's call only rebuilds the tabs: those of the added copies.
    const int labels = form->Label.count();
    ЭкземплярДобавлен(3, s) = false;
    form->СоздатьЭлементыРаздела(true, -1);
    EXPECT_EQ(form->Label.count(), labels);
    EXPECT_EQ(tabOf("Контур (3)"), -1);
    EXPECT_GT(tabOf("Контур (4)"), 0);
    ЭкземплярДобавлен(1, s) = false;
    form->СоздатьЭлементыРаздела(true, -1);
    EXPECT_EQ(tabOf("Контур"), -1) << "copy 1 has no tab of its own once another copy is the only one added";
    EXPECT_EQ(form->TS1->Tag(tabOf("Контур (4)")), "Контур");
    EXPECT_TRUE(part(2000 + number, 0)) << "the controls of a deleted copy stay";
}

TEST_F(Layout, NewCopyKeepsTheColumnProportionsOfTheNearestAddedCopy) {
    addCopy("Контур", 1);
    addCopy("Контур", 2);
    addCopy("Контур", 3);
    build();
    const int s = НомерРаздела("Контур"), points = row("КТТочки");
    const int first = НомерНачальныйТаблицы("КТТочки", false);
    form->УстановитьЗначениеПоля(row("МПШиринаГраф"), "1");
    // The user widened the columns of copy 2; copy 3 is then deleted.
    FlexGrid* two = grid(1000 + points);
    two->resize(600, two->height());
    two->setColWidth(1, 1500);
    two->setColWidth(2, 3000);
    two->setColWidth(3, 900);
    two->setColWidth(4, 1800);
    ЭкземплярДобавлен(3, s) = false;

    ЧислоЭкземпляров[s] = 4;
    ЭкземплярДобавлен(4, s) = true;
    form->СоздатьЭлементыРаздела(true, s);
    const double gridWidth = 600 * 15.0;
    const QStringList kept = {QString::number(int(std::nearbyint(1500 * 100 / gridWidth))),
                              QString::number(int(std::nearbyint(3000 * 100 / gridWidth))),
                              QString::number(int(std::nearbyint(900 * 100 / gridWidth))),
                              QString::number(int(std::nearbyint(1800 * 100 / gridWidth))), "0"};
    EXPECT_EQ(ОписаниеГраф.Ширина.mid(first, 5), kept) << "proportions of the grid's own width";
    FlexGrid* four = grid(3000 + points);
    const double P = pageWidth();
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(four->ColWidth(c), ТвипыВПиксели(std::nearbyint(kept[c - 1].toDouble() * P / 100)) * 15)
            << c;

    // With copies 2 and 4 gone too, copy 1 gives the proportions.
    FlexGrid* one = grid(points);
    one->resize(500, one->height());
    one->setColWidth(1, 750);
    ЭкземплярДобавлен(2, s) = false;
    ЭкземплярДобавлен(4, s) = false;
    ЧислоЭкземпляров[s] = 5;
    ЭкземплярДобавлен(5, s) = true;
    form->СоздатьЭлементыРаздела(true, s);
    EXPECT_EQ(ОписаниеГраф.Ширина[first], QString::number(int(std::nearbyint(750 * 100 / 7500.0))));

    // Not ticked: the widths the table holds.
    form->УстановитьЗначениеПоля(row("МПШиринаГраф"), "0");
    const QStringList before = ОписаниеГраф.Ширина;
    ЧислоЭкземпляров[s] = 6;
    ЭкземплярДобавлен(6, s) = true;
    form->СоздатьЭлементыРаздела(true, s);
    EXPECT_EQ(ОписаниеГраф.Ширина, before);
    EXPECT_EQ(grid(5000 + points)->ColWidth(1),
              ТвипыВПиксели(std::nearbyint(before[first].toDouble() * P / 100)) * 15);
}

// ---- layout ----

TEST_F(Layout, RowsStackFromThePageTop) {
    build();
    show("Лист");
    ASSERT_EQ(form->РазмещенРаздел, "Лист");
    EXPECT_EQ(form->Frame1->title(), "Титульный лист");
    const double lh = lineHeight();
    ASSERT_LT(lh, 315) << "the fixture expects one caption line to be lower than a row";
    ASSERT_LT(QFontMetrics(form->Frame1->font()).horizontalAdvance("Таблица только для чтения") * 15.0,
              captionWidth());

    // Furniture of the window.
    EXPECT_RECT(form->Frame1, 200, 100 + 800 - 420, frameWidth(), frameHeight());
    EXPECT_RECT(form->VS1, 200 + frameWidth() + 60, 900 - 420 + 80, 275,
                frameHeight() - 80 - form->VSFg->height() * 15.0);

    const int number = row("ЛСНомер"), address = row("ЛСАдрес"), date = row("ЛСДата");
    // The first row stands at 300.
    EXPECT_EQ(onPage(number), 315);
    EXPECT_RECT(part(number, 1), 100, 300, captionWidth(), 315);
    EXPECT_RECT(part(number, 0), fieldLeft(), 300, fieldWidth(), 315);
    // The next one 100 below it; two lines plus its explanation.
    const double addressTop = 300 + 315 + 100;
    EXPECT_EQ(onPage(address), 630 + lh + 50);
    EXPECT_RECT(part(address, 0), fieldLeft(), addressTop, fieldWidth(), 630);
    EXPECT_RECT(part(address, 2), fieldLeft(), addressTop + 630 + 50, fieldWidth(), lh);
    EXPECT_RECT(part(address, 1), 100, addressTop, captionWidth(), onPage(address));
    // A computed row takes no height but its gap.
    EXPECT_EQ(ОписаниеПолей.ВысотаНаФорме[row("ЛССумма")], "0");
    EXPECT_TRUE(part(row("ЛССумма"), 1)->isVisible());
    const double dateTop = addressTop + onPage(address) + 100 + 0 + 100;
    EXPECT_TRUE(atTwips(part(date, 0)->y(), dateTop));
    // A wide window: the date picker keeps its largest width, or what a whole date needs in its font.
    EXPECT_TRUE(atTwips(part(date, 0)->x(), fieldLeft()));
    EXPECT_EQ(part(date, 0)->width(), std::max(ТвипыВПиксели(1335), part(date, 0)->minimumWidth()));
    EXPECT_TRUE(atTwips(part(date, 0)->height(), 315));

    // Every row fits: no scrolling, large change n − 1.
    const int R = ПерваяСтрокаРаздела[1] - ПерваяСтрокаРаздела[0];
    EXPECT_EQ(form->VS1->maximum(), 0);
    EXPECT_EQ(form->VS1->pageStep(), R - 1);
    EXPECT_EQ(form->ПоследнийВидимыйЭлемент, ПерваяСтрокаРаздела[1] - 1);
}

TEST_F(Layout, PlacementAndStateFollowTheFieldType) {
    build();
    show("Лист");
    const int first = ПерваяСтрокаРаздела[0];
    auto top = [&](int r) { return part(r, 1)->y() * 15.0; }; // the caption's top, whole pixels

    // Separators: the whole row without a caption, the caption column with one; half a row down.
    QWidget* bare = form->Line.at(first + 4);
    QWidget* titled = form->Line.at(first + 5);
    ASSERT_TRUE(bare->isVisible());
    EXPECT_TRUE(atTwips(bare->x(), 100));
    EXPECT_TRUE(atTwips(bare->width(), rowWidth()));
    EXPECT_LE(std::abs(bare->geometry().center().y() - part(first + 4, 1)->y() - 157.5 / 15), 1.0);
    EXPECT_TRUE(atTwips(titled->x(), fieldLeft()));
    EXPECT_TRUE(atTwips(titled->width(), captionWidth()));
    EXPECT_LE(std::abs(titled->geometry().center().y() - part(first + 5, 1)->y() - 157.5 / 15), 1.0);

    // Read-only text: locked, left enabled; read-only list, check box and grid: disabled.
    auto* note = qobject_cast<QLineEdit*>(part(row("ЛСЗаметка"), 0));
    EXPECT_TRUE(note->isReadOnly());
    EXPECT_TRUE(note->isEnabled());
    EXPECT_FALSE(part(row("ЛСЗаметка"), 1)->isEnabled()) << "the caption of a read-only row";
    EXPECT_FALSE(part(row("ЛСВид"), 0)->isEnabled());
    EXPECT_FALSE(part(row("ЛСФлаг"), 0)->isEnabled());
    EXPECT_FALSE(part(row("ЛСТаблица"), 0)->isEnabled());
    EXPECT_TRUE(part(row("ЛСВидКод"), 0)->isEnabled());
    EXPECT_TRUE(part(row("ЛСВремя"), 0)->isEnabled());
    // A chooser ignores read-only: box open, button enabled.
    const int file = row("ЛСФайл");
    EXPECT_FALSE(qobject_cast<QLineEdit*>(part(file, 0))->isReadOnly());
    EXPECT_TRUE(part(file, 0)->isEnabled());
    EXPECT_TRUE(part(file, 3)->isEnabled());
    // The side button is 975 wide, or as wide as its caption needs.
    const double button = std::max(975.0, part(file, 3)->sizeHint().width() * 15.0);
    EXPECT_RECT(part(file, 0), fieldLeft(), top(file), fieldWidth() - button, 315);
    EXPECT_RECT(part(file, 3), fieldLeft() + fieldWidth() - button, top(file), button, 315);
    // Combo: the input column, its own height.
    const int kind = row("ЛСВид");
    EXPECT_TRUE(atTwips(part(kind, 0)->x(), fieldLeft()));
    EXPECT_TRUE(atTwips(part(kind, 0)->width(), fieldWidth()));
    EXPECT_EQ(part(kind, 0)->y(), part(kind, 1)->y());
    // Check box: moved, its size left as it is.
    QWidget* flag = part(row("ЛСФлаг"), 0);
    EXPECT_TRUE(atTwips(flag->x(), fieldLeft()));
    EXPECT_EQ(flag->y(), part(row("ЛСФлаг"), 1)->y());
    flag->resize(37, 19);
    lay("Лист", 1);
    EXPECT_EQ(flag->size(), QSize(37, 19));
    // Grid: its caption across the row above it, the grid below, its lines high, then its explanation.
    const int table = row("ЛСТаблица");
    const double lh = lineHeight();
    EXPECT_RECT(part(table, 1), 100, top(table), rowWidth(), lh);
    EXPECT_RECT(part(table, 0), 100, top(table) + lh, rowWidth(), 945);
    EXPECT_TRUE(atTwips(part(table, 2)->y(), top(table) + lh + 945 + 50));
    EXPECT_EQ(onPage(table), lh + 945 + lh + 50);
    // Надпись: its label is the field and takes the input column.
    EXPECT_RECT(part(first + 10, 1), fieldLeft(), top(first + 10), fieldWidth(), 315);

    // Исправить shows caption, button and explanation, never its box; ТекстН never its box.
    const int fix = row("ЛСИсправить");
    EXPECT_FALSE(part(fix, 0)->isVisible());
    EXPECT_TRUE(part(fix, 1)->isVisible());
    EXPECT_TRUE(part(fix, 2)->isVisible());
    EXPECT_TRUE(part(fix, 3)->isVisible());
    EXPECT_FALSE(part(row("ЛССтарое"), 0)->isVisible());
    EXPECT_TRUE(part(row("ЛСОКАТО"), 0)->isVisible());
    EXPECT_TRUE(part(row("ЛСОКАТО"), 3)->isVisible());

    // A narrow window: the date picker takes the input column when it is narrower than 1335.
    clientSize(230, 800);
    int copy = 1;
    form->РазместитьЭлементыРаздела("Лист", copy);
    ASSERT_LT(fieldWidth(), 1335);
    // Never narrower than a whole date.
    QWidget* narrow = part(row("ЛСДата"), 0);
    EXPECT_EQ(narrow->width(), std::max(ТвипыВПиксели(fieldWidth()), narrow->minimumWidth()));
}

TEST_F(Layout, TheRowCrossingTheFrameBottomIsHiddenWithAllAfterIt) {
    build();
    show("Ряды");
    const int first = ПерваяСтрокаРаздела[3], R = 6;
    ASSERT_EQ(ПерваяСтрокаРаздела[4] - first, R);
    // All six rows fit a tall page.
    for (int k = 0; k < R; ++k)
        EXPECT_TRUE(atTwips(part(first + k, 1)->y(), 300 + 415 * k)) << k;
    const QRect lastPlace = part(first + 5, 0)->geometry();

    // A page about 1000 high: the first row stands at 300 and ends at 715; the second
    // would end at 1130 and is hidden with every row after it.
    clientSize(900, 110);
    ASSERT_GT(frameHeight(), 715);
    ASSERT_LT(frameHeight(), 1130);
    lay("Ряды", form->РазмещенЭкземпляр);
    EXPECT_TRUE(part(first, 1)->isVisible());
    EXPECT_TRUE(part(first, 0)->isVisible());
    for (int k = 1; k < R; ++k) {
        EXPECT_FALSE(part(first + k, 0)->isVisible()) << k;
        EXPECT_FALSE(part(first + k, 1)->isVisible()) << k;
    }
    EXPECT_EQ(form->ПоследнийВидимыйЭлемент, first);
    EXPECT_EQ(form->VS1->maximum(), R - 1);
    EXPECT_EQ(form->VS1->pageStep(), 1);
    // The crossing row was placed before it was hidden; the rows after it keep their place.
    EXPECT_TRUE(atTwips(part(first + 1, 1)->y(), 715));
    EXPECT_EQ(part(first + 5, 0)->geometry(), lastPlace);

    // Scroll value k hides the first k rows and puts row k at the top.
    form->VS1->setValue(2);
    EXPECT_FALSE(part(first, 1)->isVisible());
    EXPECT_FALSE(part(first + 1, 1)->isVisible());
    EXPECT_TRUE(part(first + 2, 1)->isVisible());
    EXPECT_TRUE(atTwips(part(first + 2, 1)->y(), 300));
    EXPECT_EQ(form->ПоследнийВидимыйЭлемент, first + 2);

    // Three rows fit (300 + 3 × 415 = 1545): maximum R − 3, large change 2.
    clientSize(900, 150);
    ASSERT_GE(frameHeight(), 1545);
    ASSERT_LT(frameHeight(), 1960);
    lay("Ряды", form->РазмещенЭкземпляр);
    EXPECT_EQ(form->VS1->maximum(), R - 3);
    EXPECT_EQ(form->VS1->pageStep(), 2);
    EXPECT_TRUE(part(first + 4, 1)->isVisible());
    EXPECT_FALSE(part(first + 5, 1)->isVisible());

    // A last row of no height is counted without a height.
    ОписаниеПолей.Высота[first + 5] = "0";
    ОписаниеПолей.ВысотаНаФорме[first + 5] = "0";
    lay("Ряды", form->РазмещенЭкземпляр);
    EXPECT_EQ(form->VS1->maximum(), R - 4);
    EXPECT_EQ(form->VS1->pageStep(), 3);
    ОписаниеПолей.Высота[first + 5] = "1";

    // A page lower than 400: no row stays visible, the maximum is the row count.
    form->VS1->setValue(0);
    const int lastShown = form->ПоследнийВидимыйЭлемент;
    clientSize(900, 70);
    ASSERT_LT(frameHeight(), 400);
    lay("Ряды", form->РазмещенЭкземпляр);
    EXPECT_EQ(form->VS1->maximum(), R);
    EXPECT_EQ(form->VS1->pageStep(), 1);
    for (int k = 0; k < R; ++k)
        EXPECT_FALSE(part(first + k, 1)->isVisible()) << k;
    EXPECT_EQ(form->ПоследнийВидимыйЭлемент, lastShown);

    // An empty section: nothing to scroll.
    clientSize(900, 800);
    show("Пустой");
    EXPECT_EQ(form->VS1->maximum(), 0);
    EXPECT_EQ(form->VS1->pageStep(), 1);
}

// A table that starts on the page but does not end on it is drawn, cut at the
// page's edge (its grid scrolls the rest); the rows after it stay hidden.
TEST_F(Layout, ATableCrossingThePageBottomIsShownCutAtTheEdge) {
    addCopy("Контур", 1);
    build();
    clientSize(900, 800);
    show("Контур");
    const int number = row("КТНомер"), points = row("КТТочки"), note = row("КТЗаметка");
    FlexGrid* g = grid(points);
    ASSERT_TRUE(g->isVisible());
    const int fullHeight = g->height();
    const int gridTop = g->y();

    // A page that ends some 40 pixels below the grid's top.
    clientSize(900, (gridTop * 15 + 100 + 40 * 15 + 655) / 15);
    lay("Контур", form->РазмещенЭкземпляр);
    ASSERT_EQ(g->y(), gridTop);
    ASSERT_LT(frameHeight(), gridTop * 15.0 + fullHeight * 15.0);
    EXPECT_TRUE(g->isVisible());
    EXPECT_TRUE(part(points, 1)->isVisible()); // its caption
    EXPECT_GE(g->height(), 30);
    EXPECT_LT(g->height(), fullHeight);
    EXPECT_LE(g->geometry().bottom(), form->Frame1->height());
    EXPECT_FALSE(part(note, 0)->isVisible());
    EXPECT_FALSE(part(note, 1)->isVisible());
    // Enter from the field above scrolls the page rather than going into the cut grid.
    EXPECT_EQ(form->ПоследнийВидимыйЭлемент, number);

    // Scrolled to the top of a page lower than the whole table, the grid is still drawn.
    form->VS1->setValue(1);
    EXPECT_FALSE(part(number, 0)->isVisible());
    EXPECT_TRUE(g->isVisible());
    EXPECT_LE(g->geometry().bottom(), form->Frame1->height());
    EXPECT_EQ(form->ПоследнийВидимыйЭлемент, points);

    // On a tall page the grid gets its whole height back.
    clientSize(900, 800);
    form->VS1->setValue(0);
    lay("Контур", form->РазмещенЭкземпляр);
    EXPECT_EQ(g->height(), fullHeight);
    EXPECT_TRUE(part(note, 0)->isVisible());
}

TEST_F(Layout, CaptionLinesCountByWholeTwips) {
    build();
    show("Ряды");
    const int r = ПерваяСтрокаРаздела[3];
    const QFontMetrics fm(form->Frame1->font());
    const double lh = lineHeight();
    ASSERT_GT(2 * lh, 315) << "two caption lines must outgrow the row";
    // The caption column, whole twips, of a client area w pixels wide.
    auto column = [](int w) { return std::nearbyint((w * 15.0 - 775) * 0.5 - 200); };
    auto layAt = [&](int w) {
        clientSize(w, 800);
        lay("Ряды", form->РазмещенЭкземпляр);
    };

    // The column never comes to whole pixels, so a caption is never exactly one column
    // wide; but at odd window widths it is a multiple of 5 twips, and a caption of
    // 3 × 5k twips is exactly three columns wide: it counts as four lines.
    QString caption = "Кадастровый номер";
    while (fm.horizontalAdvance(caption) < 400 || fm.horizontalAdvance(caption) % 3 != 1)
        caption += fm.horizontalAdvance(caption) < 400 ? " здания" : ".";
    const int px = fm.horizontalAdvance(caption);
    const int exact = 2 * ((px + 116) / 3) + 1;
    ASSERT_EQ(3 * column(exact), px * 15.0);
    ОписаниеПолей.Наименование[r] = caption;
    ОписаниеПолей.Пояснение[r + 1] = caption;
    layAt(exact);
    EXPECT_EQ(onPage(r), 4 * lh) << "a caption exactly three columns wide";
    EXPECT_EQ(onPage(r + 1), 315 + 4 * lh + 50) << "an explanation exactly three columns wide";
    EXPECT_TRUE(atTwips(part(r, 1)->height(), 4 * lh));
    layAt(exact + 1);
    EXPECT_EQ(onPage(r), 3 * lh) << "the column a pixel wider";
    EXPECT_EQ(onPage(r + 1), 315 + 3 * lh + 50);

    // Around one column: the widest column not wider than the caption gives two lines,
    // the next one a single line.
    caption = "Кадастровый номер";
    while (fm.horizontalAdvance(caption) < 300)
        caption += " здания";
    ОписаниеПолей.Наименование[r] = caption;
    ОписаниеПолей.Пояснение[r + 1] = caption;
    const double width = fm.horizontalAdvance(caption) * 15.0;
    int w = 300;
    while (column(w + 1) <= width)
        ++w;
    ASSERT_LE(column(w), width);
    layAt(w);
    EXPECT_EQ(onPage(r), 2 * lh);
    EXPECT_EQ(onPage(r + 1), 315 + 2 * lh + 50);
    layAt(w + 1);
    EXPECT_EQ(onPage(r), 315) << "narrower than its column: one line";
    EXPECT_EQ(onPage(r + 1), 315 + lh + 50);
}

TEST_F(Layout, HideModeAndCopiesThatAreNotOnThePage) {
    build();
    clientSize(900, 150);
    show("Лист");
    const int first = ПерваяСтрокаРаздела[0], end = ПерваяСтрокаРаздела[1];
    const int lastShown = form->ПоследнийВидимыйЭлемент;
    ASSERT_LT(lastShown, end - 1);
    auto anyShown = [&](int copyOffset, int from, int to) {
        for (int r = from; r < to; ++r)
            for (int n = 0; n < 4; ++n)
                if (QWidget* w = part(copyOffset + r, n); w && w->isVisible()) return true;
        return false;
    };
    ASSERT_TRUE(anyShown(0, first, end));

    // Hide mode hides every part, yet fits the furniture and the scroll range.
    clientSize(900, 140);
    form->СкрытьЭлементы = true;
    lay("Лист", form->РазмещенЭкземпляр);
    form->СкрытьЭлементы = false;
    EXPECT_FALSE(anyShown(0, first, end));
    EXPECT_EQ(form->ПоследнийВидимыйЭлемент, lastShown);
    EXPECT_TRUE(atTwips(form->Frame1->height(), frameHeight()));
    EXPECT_GT(form->VS1->maximum(), 0);

    // A copy of another section than the selected tab's is hidden without hide mode.
    clientSize(900, 800);
    lay("Лист", form->РазмещенЭкземпляр);
    ASSERT_TRUE(anyShown(0, first, end));
    selectQuietly("Ряды");
    lay("Лист", form->РазмещенЭкземпляр);
    EXPECT_FALSE(anyShown(0, first, end));
}

TEST_F(Layout, CopiesBeyondTheCountOrNotAddedAreLeftAlone) {
    for (int c = 1; c <= 4; ++c)
        addCopy("Контур", c);
    build();
    const int s = НомерРаздела("Контур"), first = ПерваяСтрокаРаздела[s], end = ПерваяСтрокаРаздела[s + 1];
    show("Контур (4)");
    ASSERT_TRUE(part(3000 + first, 1)->isVisible());
    show("Контур");
    ASSERT_FALSE(part(3000 + first, 1)->isVisible());

    // Three copies counted: copy 4 is not touched, the closing services still run.
    ЧислоЭкземпляров[s] = 3;
    const int path = row("МППутьПлана");
    qobject_cast<QLineEdit*>(part(path, 0))->setReadOnly(false);
    lay("Контур", 4);
    EXPECT_FALSE(part(3000 + first, 1)->isVisible());
    EXPECT_TRUE(qobject_cast<QLineEdit*>(part(path, 0))->isReadOnly()) << "path fields locked at the close";
    ЧислоЭкземпляров[s] = 4;

    // Copy 2 deleted (no longer added): left alone unless the tab is being shown.
    ЭкземплярДобавлен(2, s) = false;
    const QRect before = part(1000 + first, 1)->geometry();
    form->ВкладкаПоказывается = false;
    lay("Контур", 2);
    EXPECT_FALSE(part(1000 + first, 1)->isVisible());
    EXPECT_EQ(part(1000 + first, 1)->geometry(), before);
    form->ВкладкаПоказывается = true;
    lay("Контур", 2);
    ASSERT_TRUE(part(1000 + first, 1)->isVisible());
    // Laid out as not added: captions, explanations, buttons and inputs disabled,
    // a read-only text box keeps its state, the grid header greyed.
    const int note = row("КТЗаметка"), file = row("КТФайл"), points = row("КТТочки");
    for (int r = first; r < end; ++r)
        EXPECT_FALSE(part(1000 + r, 1)->isEnabled()) << r;
    EXPECT_FALSE(part(1000 + row("КТНомер"), 0)->isEnabled());
    EXPECT_FALSE(part(1000 + file, 0)->isEnabled());
    EXPECT_FALSE(part(1000 + file, 2)->isEnabled());
    EXPECT_FALSE(part(1000 + file, 3)->isEnabled());
    EXPECT_TRUE(part(1000 + note, 0)->isEnabled());
    EXPECT_TRUE(qobject_cast<QLineEdit*>(part(1000 + note, 0))->isReadOnly());
    EXPECT_FALSE(part(1000 + points, 0)->isEnabled());
    EXPECT_EQ(grid(1000 + points)->ForeColorFixed(), kButtonShadow);
    // An added copy's rows are enabled, its grid header in button text.
    form->СкрытьЭлементы = true;
    lay("Контур", 2);
    form->СкрытьЭлементы = false;
    lay("Контур", 1);
    EXPECT_TRUE(part(row("КТНомер"), 0)->isEnabled());
    EXPECT_TRUE(part(file, 2)->isEnabled());
    EXPECT_EQ(grid(points)->ForeColorFixed(), kButtonText);

    // Copy 1 of a section without added copies is laid out, disabled, without the tab flag.
    for (int c = 1; c <= 4; ++c)
        ЭкземплярДобавлен(c, s) = false;
    form->ВкладкаПоказывается = false;
    lay("Контур", 1);
    EXPECT_TRUE(part(row("КТНомер"), 1)->isVisible());
    EXPECT_FALSE(part(row("КТНомер"), 0)->isEnabled());
    // Copy 0 stands for copy 1, and the caller learns it.
    int copy = 0;
    form->РазместитьЭлементыРаздела("Контур", copy);
    EXPECT_EQ(copy, 1);
}

TEST_F(Layout, CompoundCellsAreColouredUnderTheGridGuard) {
    addCopy("Контур", 1);
    build();
    const int points = row("КТТочки");
    FlexGrid* g = grid(points);
    {
        const ПодъемЗагрузкиТаблицы quiet;
        g->setRows(4);
    }
    QList<bool> guardDuringMoves;
    QObject::connect(g, &FlexGrid::RowColChange, g, [&] { guardDuringMoves << ЗагрузкаТаблицы; });
    show("Контур");
    ASSERT_TRUE(g->isVisible());
    EXPECT_FALSE(ЗагрузкаТаблицы);
    ASSERT_FALSE(guardDuringMoves.isEmpty());
    EXPECT_FALSE(guardDuringMoves.contains(false)) << "the grid's handlers must see the guard raised";
    // Columns 2 and 4 hold compound values (editor 20); the header and other columns are plain.
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(cellColour(g, r, 2), kCompound) << r;
        EXPECT_EQ(cellColour(g, r, 4), kCompound) << r;
        EXPECT_NE(cellColour(g, r, 1), kCompound) << r;
        EXPECT_NE(cellColour(g, r, 3), kCompound) << r;
    }
    EXPECT_NE(cellColour(g, 0, 2), kCompound);

    // A guard raised by the caller stays raised; a column the grid lacks is passed over.
    {
        const ПодъемЗагрузкиТаблицы quiet;
        g->setCols(4);
        g->setRows(6);
    }
    ЗагрузкаТаблицы = true;
    lay("Контур", form->РазмещенЭкземпляр);
    EXPECT_TRUE(ЗагрузкаТаблицы);
    ЗагрузкаТаблицы = false;
    EXPECT_EQ(cellColour(g, 5, 2), kCompound);
    EXPECT_EQ(g->Cols(), 4);
}

TEST_F(Layout, SettingsPathLockingComesAfterTheRows) {
    build();
    show("Параметры");
    const int path = row("МППутьПлана");
    // The row itself is laid out unlocked; the path rule then locks it.
    EXPECT_TRUE(qobject_cast<QLineEdit*>(part(path, 0))->isReadOnly());
    EXPECT_FALSE(part(path, 3)->isEnabled());
    form->УстановитьЗначениеПоля(row("МПВсеФайлыОдинПуть"), "1");
    lay("Параметры", form->РазмещенЭкземпляр);
    EXPECT_FALSE(qobject_cast<QLineEdit*>(part(path, 0))->isReadOnly());
    EXPECT_TRUE(part(path, 3)->isEnabled());
}

// ---- tabs and scrolling ----

TEST_F(Layout, EachCopyKeepsItsScrollPosition) {
    addCopy("Ряды", 2);
    build();
    clientSize(900, 150); // three of six rows on the page
    const int first = ПерваяСтрокаРаздела[3];
    show("Ряды");
    form->VS1->setValue(1);
    show("Ряды (2)");
    // Copy 1 is hidden before copy 2 is laid out; the frame caption stays.
    EXPECT_FALSE(part(first + 1, 1)->isVisible());
    EXPECT_EQ(form->Frame1->title(), "Ряды полей");
    EXPECT_EQ(form->VS1->value(), 0);
    EXPECT_TRUE(atTwips(part(1000 + first, 1)->y(), 300));
    EXPECT_TRUE(part(1000 + first, 1)->isVisible());
    form->VS1->setValue(2);
    EXPECT_EQ(form->РазмещенЭкземпляр, 2);

    show("Лист");
    EXPECT_FALSE(part(1000 + first + 2, 1)->isVisible());
    EXPECT_EQ(ПрокруткаЭкземпляра(2, 3), 2);
    EXPECT_EQ(ПрокруткаЭкземпляра(1, 3), 1);

    show("Ряды (2)");
    EXPECT_EQ(form->VS1->value(), 2);
    EXPECT_TRUE(atTwips(part(1000 + first + 2, 1)->y(), 300));
    EXPECT_TRUE(part(1000 + first + 2, 1)->isVisible());
    EXPECT_FALSE(part(1000 + first + 1, 1)->isVisible());
    show("Ряды");
    EXPECT_EQ(form->РазмещенЭкземпляр, 1);
    EXPECT_EQ(form->VS1->value(), 1);
    EXPECT_TRUE(part(first + 1, 1)->isVisible());
    EXPECT_TRUE(atTwips(part(first + 1, 1)->y(), 300));
    for (int k = 0; k < 6; ++k)
        EXPECT_FALSE(part(1000 + first + k, 1)->isVisible()) << k;

    // A saved position beyond the page's range opens the copy from its top,
    // for another section and for another copy of the same one.
    ПрокруткаЭкземпляра(1, 0) = 5000;
    show("Лист");
    EXPECT_EQ(form->VS1->value(), 0);
    EXPECT_TRUE(part(ПерваяСтрокаРаздела[0], 1)->isVisible());
    show("Ряды");
    ПрокруткаЭкземпляра(2, 3) = 5000;
    show("Ряды (2)");
    EXPECT_EQ(form->РазмещенЭкземпляр, 2);
    EXPECT_EQ(form->VS1->value(), 0);
    EXPECT_TRUE(part(1000 + first, 1)->isVisible());
    EXPECT_TRUE(atTwips(part(1000 + first, 1)->y(), 300));
    EXPECT_FALSE(part(first + 1, 1)->isVisible());
}

TEST_F(Layout, ShowingACopyThatIsNotAddedOffersToAddIt) {
    settings::save("User", "QNewPart", "1");
    build();
    dlg::script::answer(dlg::Answer::No);
    show("Контур");
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_TRUE(part(row("КТНомер"), 1)->isVisible());
    // While the program adds copies itself no offer is made.
    dlg::script::clear();
    ДобавлениеРазделаБезПоказа = true;
    show("Лист");
    show("Контур");
    EXPECT_TRUE(dlg::script::asked().empty());
}

// ---- reset and clearing ----

TEST_F(Layout, ResetForgetsCopiesAndBringsGridsBack) {
    addCopy("Контур", 1);
    addCopy("Контур", 2);
    build();
    clientSize(900, 150);
    show("Контур (2)");
    form->VS1->setValue(1);
    show("Лист");
    const int s = НомерРаздела("Контур");
    ASSERT_EQ(ПрокруткаЭкземпляра(2, s), 1);
    FlexGrid* g = grid(row("КТТочки"));
    {
        const ПодъемЗагрузкиТаблицы quiet;
        g->setRows(9);
        g->setCols(12);
    }
    form->ОчиститьФорму();
    EXPECT_EQ(form->Text.count() + form->FG.count() + form->Label.count() + form->Cmd.count(), 0);
    EXPECT_EQ(int(form->CmT.size()), 1);
    QStringList captions;
    for (int i = 1; i <= form->TS1->Count(); ++i) {
        captions << form->TS1->Caption(i);
        EXPECT_EQ(form->TS1->Tag(i), КлючиРазделов[i - 1]);
        EXPECT_EQ(form->TS1->ToolTipText(i), "");
    }
    EXPECT_EQ(captions, ЯрлыкиРазделов);
    EXPECT_EQ(ЧислоЭкземпляров[s], 0);
    EXPECT_FALSE(ЭкземплярДобавлен(1, s));
    EXPECT_FALSE(ЭкземплярДобавлен(2, s));
    EXPECT_EQ(ЧислоЭкземпляров[НомерРаздела("Ряды")], 1);
    EXPECT_TRUE(ЭкземплярДобавлен(1, НомерРаздела("Ряды")));
    EXPECT_EQ(ПрокруткаЭкземпляра(2, s), 0);

    build();
    g = grid(row("КТТочки"));
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->Cols(), 6);
    EXPECT_FALSE(part(1000 + row("КТНомер"), 0));
    EXPECT_EQ(ПределВвода(qobject_cast<QLineEdit*>(part(row("КТНомер"), 0))), 32767);
}

TEST_F(Layout, ClearingACopyEmptiesItsValuesOnly) {
    addCopy("Контур", 1);
    addCopy("Контур", 2);
    build();
    const int number = row("КТНомер"), file = row("КТФайл"), points = row("КТТочки");
    for (int copy : {0, 1000}) {
        form->УстановитьЗначениеПоля(copy + number, "К1");
        form->УстановитьЗначениеПоля(copy + file, "/tmp/схема.pdf");
        grid(copy + points)->setTextMatrix(1, 1, "н1");
    }
    form->очиститьВкладку("Контур", 2);
    EXPECT_EQ(form->ЗначениеПоля(1000 + number), "");
    EXPECT_EQ(form->ЗначениеПоля(1000 + file), "");
    EXPECT_EQ(grid(1000 + points)->TextMatrix(1, 1), "");
    EXPECT_EQ(grid(1000 + points)->Rows(), 2);
    EXPECT_EQ(form->ЗначениеПоля(number), "К1") << "copy 1 is untouched";
    EXPECT_EQ(grid(points)->TextMatrix(1, 1), "н1");

    // Dates go back to today; check boxes and computed values stay; lists empty.
    const int date = row("ЛСДата"), flag = row("ЛСПризнак2"), sum = row("ЛССумма"), kind = row("ЛСВидКод");
    form->УстановитьЗначениеПоля(date, "01.02.2003");
    form->УстановитьЗначениеПоля(flag, "1");
    form->УстановитьЗначениеПоля(sum, "12,5");
    form->УстановитьЗначениеПоля(kind, "жилое");
    form->УстановитьЗначениеПоля(row("ЛСОКАТО"), "45000000000");
    form->очиститьВкладку("Лист", 1);
    EXPECT_EQ(form->ЗначениеПоля(date), QDate::currentDate().toString("dd.MM.yyyy"));
    EXPECT_EQ(form->ЗначениеПоля(flag), "1");
    EXPECT_EQ(form->ЗначениеПоля(sum), "12,5");
    EXPECT_EQ(form->ЗначениеПоля(kind), "");
    EXPECT_EQ(form->ЗначениеПоля(row("ЛСОКАТО")), "");
    EXPECT_TRUE(ЭкземплярДобавлен(1, НомерРаздела("Лист")));
}
