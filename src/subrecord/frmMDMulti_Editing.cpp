// The sub-record editor's editing commands: nested editing of compound
// values, the side buttons of fields and their file choosers, the copy from a
// plan entry, symbols, clearing and the section copies.
#include "subrecord/frmMDMulti.h"

#include "address/AddressCommands.h"
#include "content/CopyFromDocument.h"
#include "core/Choosers.h"
#include "core/DialogState.h"
#include "core/Files.h"
#include "core/FontSymbol.h"
#include "core/GridHelpers.h"
#include "core/SymbolInsert.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "mainwindow/CompoundValueWindow.h"
#include "mainwindow/FieldsInternal.h"
#include "mainwindow/Form1.h"
#include "platform/DatePicker.h"
#include "platform/FileSystem.h"
#include "platform/FlexGrid.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/TabStrip.h"
#include "subrecord/EditingRules.h"
#include "subrecord/EditingWindows.h"
#include "subrecord/SubrecordCommands.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <optional>

namespace {

const QString kNoEditing =
    QStringLiteral("Извините, но для данного показателя редактирование не предусмотрено.");
const QString kNoFile = QStringLiteral("Файл не выбран.");

QString тип(const ОпределенияПодзаписи& d, int row) {
    return ОпределенияПодзаписи::ячейка(d.sEM, row);
}

void предупреждение(const QString& text) {
    dlg::message(text, dlg::Buttons::Ok, dlg::Icon::Exclamation);
}

// Raises a flag for one scope and gives it back the value it had.
class Подъем {
  public:
    // Saves the flag's old value before writing the new one, so nested raises unwind in reverse
    // order and each destructor restores exactly what its own constructor saw. Copying is deleted
    // because two copies would restore the same flag twice.
    Подъем(bool& flag, bool value) : flag_(flag), prev_(flag) { flag_ = value; }
    ~Подъем() { flag_ = prev_; }
    Подъем(const Подъем&) = delete;
    Подъем& operator=(const Подъем&) = delete;

  private:
    bool& flag_;
    bool prev_;
};

// The process's current folder set while a dialog is open, the program
// folder again afterwards, each only when the folder exists.
void текущаяПапка(const QString& folder) {
    // An empty or nonexistent folder leaves the process folder as it was, with no error. The path
    // passes through локальныйПуть before it is set.
    if (!folder.isEmpty() && ФайловаяСистема().FolderExists(folder)) QDir::setCurrent(локальныйПуть(folder));
}

// The editor as a window of compound values for the copy engine.
class ОкноРедактора final : public ОкноСоставныхЗначений {
  public:
    // Keeps a reference to the editor, so it must not outlive the window; CopyFrom builds one on
    // the stack for a single copy call.
    explicit ОкноРедактора(frmMDMulti& w) : w_(w) {}
    bool главное() const override { return false; }
    // Each row getter reads one definition column at row r through ячейка, and each column getter
    // does the same for the graph columns at c.
    int числоСтрок() const override { return d().ЧислоСтрок(); }
    QString типПоля(int r) const override { return cell(d().sEM, r); }
    QString ключПоля(int r) const override { return cell(d().sIM, r); }
    QString справочник(int r) const override { return cell(d().idCSM, r); }
    QString составнаяТаблица(int r) const override { return cell(d().iorM, r); }
    QString раздел(int r) const override { return cell(d().sRM, r); }
    QString наименование(int r) const override { return cell(d().sCM, r); }
    int числоГраф() const override { return d().ЧислоГраф(); }
    QString таблицаГрафы(int c) const override { return cell(d().sRtM, c); }
    QString графа(int c) const override { return cell(d().sItM, c); }
    QString редактор(int c) const override { return cell(d().ICmm, c); }
    QString справочникГрафы(int c) const override { return cell(d().idCSTM, c); }
    int перваяГрафа(const QString& table) const override { return d().НомерНачальныйТаблицы(table); }
    int номерГрафы(const QString& table, const QString& column) const override {
        return d().НомерГрафы(table, column);
    }
    // Reads the live value of control id in slot 0: a line edit's text or a combo's current text.
    // Any other control, or none at all, gives an empty string.
    QString значение(int id) const override {
        QWidget* c = w_.ЭлементУправления(id, 0);
        if (auto* le = qobject_cast<QLineEdit*>(c)) return le->text();
        if (auto* cb = qobject_cast<QComboBox*>(c)) return cb->currentText();
        return {};
    }
    // Null when the control in slot 0 is not a FlexGrid.
    FlexGrid* таблица(int id) const override { return qobject_cast<FlexGrid*>(w_.ЭлементУправления(id, 0)); }
    int числоВкладок() const override { return w_.TS1->Count(); }
    QString тегВкладки(int t) const override { return w_.TS1->Tag(t); }
    QString подписьВкладки(int t) const override { return w_.TS1->Caption(t); }
    // The section key is first turned into a section number, then the added-copy table is read at
    // that copy and section.
    bool копияДобавлена(int copy, const QString& section) const override {
        return w_.ЭкземплярДобавленM.at(copy, d().НомерРаздела(section));
    }
    // False when the shown section has no entry in the multiple-sections map.
    bool разделНаЭкранеМножественный() const override {
        return d().МножественныеРазделыM.value(w_.ПоказанныйРаздел(), false);
    }
    QString заголовок() const override { return w_.windowTitle(); }
    // The copy engine sets the XML and text field pair here and then calls редактироватьКопию,
    // which runs Редактирование(true) on that pair.
    void задатьПаруПолей(int xmlField, int textField) override {
        w_.НомерПоляXML = xmlField;
        w_.НомерПоляТекста = textField;
    }
    void редактироватьКопию() override { w_.Редактирование(true); }

  private:
    const ОпределенияПодзаписи& d() const { return w_.опр; }
    static QString cell(const QStringList& a, int r) { return ОпределенияПодзаписи::ячейка(a, r); }
    frmMDMulti& w_;
};

// The files chosen in the open dialog `settings` describe, started in `start`
// with the field's current file named; empty when the dialog is cancelled.
QStringList выбратьФайлы(const НастройкиДиалогаФайла& settings, const QString& start, const QString& current,
                         QWidget* parent) {
    dlg::FileRequest request;
    request.title = settings.заголовок;
    request.filter = ФильтрQt(settings.фильтр);
    // The settings index is shifted down by one before it reaches the dialog, so an index of 1
    // becomes 0.
    request.filterIndex = settings.индекс - 1;
    request.folder = start;
    // Only the current file's name is prefilled; the folder comes from start.
    request.fileName = current.isEmpty() ? QString() : ФайловаяСистема().GetFileName(current);
    return dlg::openFiles(request, parent);
}

} // namespace

// A function-local static gives one set of editor hooks for the process, built on first use. When
// its адрес or копия hook is set, Редактирование and CopyFrom call it instead of their built-in
// paths.
ОкнаРедактора& окнаРедактора() {
    static ОкнаРедактора windows;
    return windows;
}

QString frmMDMulti::АдресXMLВТекст(const QString& xml) const {
    // A region code is looked up in the editor's own classifier first. The global lookup runs only
    // when that gives an empty name.
    return ::АдресXMLВТекст(xml, [this](const QString& code) {
        const QString name = НайтиВКлассификатореТекст(code, QStringLiteral("dRegionsRF"));
        return name.isEmpty() ? ::НайтиВКлассификатореТекст(code, QStringLiteral("dRegionsRF")) : name;
    });
}

// ---- nested editing ----

void frmMDMulti::Редактирование(bool itsCopy) {
    QString caption = windowTitle();
    const QString owner = УбратьЗвездочки(caption);
    const QString tabCaption = TS1->SelectedItem() > 0 ? TS1->Caption(TS1->SelectedItem()) : QString();
    // On entry ПараметрДиалога holds the plan entry index, so it is read here before the branches
    // below overwrite it with a mode. An index outside ДокументыПлана gives an empty copy XML
    // instead of a lookup.
    const int copyIndex = ПараметрДиалога;
    const bool copyValid = itsCopy && copyIndex >= 0 && copyIndex < ДокументыПлана.size();
    const QString copyXml = copyValid ? ДокументыПлана[copyIndex].XML : QString();

    // Picks the address window in this order: the registered hook, then the main window's window,
    // then a standalone one with a fresh link. РезультатДиалога is reset first, and the result
    // says whether the user accepted.
    auto адрес = [&](ВызовОкнаАдреса& call) {
        call.isOwner = owner;
        РезультатДиалога = 0;
        if (окнаРедактора().адрес) return окнаРедактора().адрес(*this, call);
        if (главное) return показатьОкноАдреса(*главное, call);
        СвязьОкнаАдреса link;
        return открытьОкноАдреса(link, call, this);
    };

    // A compound field.
    if (НомерПоляТекста > -1 && НомерПоляXML > -1 &&
        тип(опр, НомерПоляXML % 1000) == QStringLiteral("Исправить")) {
        const int row = НомерПоляXML % 1000;
        const QString kind = ОпределенияПодзаписи::ячейка(опр.idCSM, row);
        // Kinds without "Адрес" open a nested sub-record editor; address kinds fall through to the
        // address window below.
        if (!kind.contains(QStringLiteral("Адрес"))) {
            ВызовПодзаписи call;
            call.sRVers = kind;
            QString name = tabCaption + QStringLiteral(" - ") + ОпределенияПодзаписи::ячейка(опр.sCM, row);
            call.formname = УбратьЗвездочки(name);
            call.qMain = НомерПоляXML;
            call.kMain = НомерПоляТекста;
            call.rejim = 0;
            // rowMain is -1 on this path, while the table path passes the grid's current row.
            call.rowMain = -1;
            call.filtrDoc = ОпределенияПодзаписи::ячейка(опр.sFiltrM, row);
            call.isOwner = owner;
            call.itsCopy = itsCopy;
            call.индексКопии = itsCopy ? copyIndex : -1;
            РезультатДиалога = 0;
            // ПараметрДиалога now carries the definition mode; the entry goes by индексКопии.
            if (kind == QStringLiteral("Uncompleted")) {
                // For the Uncompleted kind the mode depends on the statement type field. It is 35
                // unless that field's text is the cadastral-error correction, and 0 when no such
                // field exists.
                const int type = НомерЗакладки(QStringLiteral("StatementGKN/Type"));
                ПараметрДиалога =
                    type >= 0 && текстПоля(type) != QStringLiteral("Исправление кадастровой ошибки") ? 35 : 0;
            }
            ОткрытьПодзапись(главное, call, this);
            // A result of -1 from the nested editor drops any open in-cell combo. Field
            // dependencies are reapplied whatever the result.
            if (РезультатДиалога == -1) УбратьКомбо();
            ПрименитьЗависимостиПолей(0);
            return;
        }
        ВызовОкнаАдреса call;
        // Mode 0 shows the stored XML as readable text. Other modes pass the raw XML, taken from
        // the plan entry when copying, with its <ENTER> markers turned into CRLF. Mode 3 strips
        // prefixes first.
        const int mode = РежимАдресаВида(kind);
        if (mode == 0) {
            call.исходный = АдресXMLВТекст(текстПоля(НомерПоляXML));
        } else {
            QString source = itsCopy ? copyXml : текстПоля(НомерПоляXML);
            if (itsCopy) source.replace(QStringLiteral("<ENTER>"), QStringLiteral("\r\n"));
            call.исходный = mode == 3 ? АдресБезПрефиксов(source) : source;
        }
        call.режим = mode;
        ПараметрДиалога = mode;
        call.полеЗначения = НомерПоляXML;
        call.полеТекста = НомерПоляТекста;
        if (адрес(call)) {
            QString value = call.новоеЗначение;
            // Mode 3 puts back a prefix keyed by the field's sIM name, undoing the
            // АдресБезПрефиксов step on the way in.
            if (mode == 3) value = АдресСПрефиксомПоля(value, ОпределенияПодзаписи::ячейка(опр.sIM, row));
            задатьТекстПоля(call.полеЗначения, value);
            задатьТекстПоля(call.полеТекста, ТекстАдресаБезЗапятой(call.новыйТекст));
        }
        ПрименитьЗависимостиПолей(0);
        return;
    }

    // A table row: the grid the in-cell editor serves, else the focused table.
    QWidget* focused = поля::активныйЭлемент(this);
    // With nothing focused, or with focus in the in-cell editor, the grid is FGIndexM; otherwise
    // it is the focused control's number.
    const int g = !focused || поля::редакторЯчейки(focused) ? FGIndexM : ЭлементНомер(focused);
    auto* grid = g < 0 ? nullptr : qobject_cast<FlexGrid*>(ЭлементУправления(g, 0));
    const QString table = grid ? ОпределенияПодзаписи::ячейка(опр.sIM, g % 1000) : QString();
    const СоставнаяГрафа found = grid ? НайтиСоставнуюГрафу(опр, table) : СоставнаяГрафа{};
    // Both the text and the value graph indices must be found, or the user gets kNoEditing and
    // nothing opens.
    if (found.графа < 0 || found.значение < 0) {
        dlg::message(kNoEditing, dlg::Buttons::Ok, dlg::Icon::Information);
        return;
    }
    const int row = grid->Row();
    // Rows below 1 or past the last are refused, so only rows 1..Rows()-1 can be edited.
    if (row < 1 || row >= grid->Rows()) {
        dlg::message(kNoEditing, dlg::Buttons::Ok, dlg::Icon::Information);
        return;
    }
    // Graph definition indices become the grid's column numbers. A column of 0 or less is skipped
    // when writing back below.
    const int valueColumn = НомерГрафы(table, опр.sItM[found.значение]);
    const int textColumn = НомерГрафы(table, опр.sItM[found.графа]);
    const QString cellKind = опр.idCSTM[found.графа];

    if (cellKind.contains(QStringLiteral("Адрес"))) {
        ВызовОкнаАдреса call;
        QString source = itsCopy ? copyXml : grid->TextMatrix(row, valueColumn);
        // Here <ENTER> markers are removed, while the field path turns them into line breaks.
        source.remove(QStringLiteral("<ENTER>"));
        call.исходный = source;
        call.режим = 1;
        ПараметрДиалога = 1;
        if (адрес(call)) {
            УбратьКомбо();
            // The cell writes happen under a raised ЗагрузкаТаблицыMDMulti, which the guard
            // restores at the end of the block. The combo is removed before the writes.
            const Подъем quiet(состояниеMDMulti().ЗагрузкаТаблицыMDMulti, true);
            if (valueColumn > 0) grid->setTextMatrix(row, valueColumn, АдресДляЯчейки(call.новоеЗначение));
            if (textColumn > 0) grid->setTextMatrix(row, textColumn, ТекстАдресаБезЗапятой(call.новыйТекст));
        }
        ПрименитьЗависимостиПолей(0);
        return;
    }

    ВызовПодзаписи call;
    call.sRVers = cellKind;
    // A tab "Part 2", field "Plots", row 3 and column "Address" give the title "Part 2 - Plots -
    // строка 3 - Address", with asterisks removed.
    QString name = tabCaption + QStringLiteral(" - ") + ОпределенияПодзаписи::ячейка(опр.sCM, g % 1000) +
                   QStringLiteral(" - строка ") + QString::number(row) + QStringLiteral(" - ") +
                   опр.sCtM[found.графа];
    call.formname = УбратьЗвездочки(name);
    // qMain is the grid's definition row and kMain the full grid id. filtrDoc is the window's own,
    // not the row's sFiltrM as on the field path.
    call.qMain = g % 1000;
    call.kMain = g;
    call.rejim = 0;
    call.rowMain = row;
    call.filtrDoc = filtrDoc;
    call.isOwner = owner;
    call.itsCopy = itsCopy;
    call.индексКопии = itsCopy ? copyIndex : -1;
    РезультатДиалога = 0;
    // Closing the row editor without saving is the user's choice: no message.
    ОткрытьПодзапись(главное, call, this);
    // The combo is removed whatever the nested editor returned.
    УбратьКомбо();
}

// ---- side buttons ----

void frmMDMulti::КнопкаПоля(int id) {
    // A side button dispatches first on the field type and then, for Обзор, on the redM column of
    // the field's row. Negative ids do nothing.
    if (id < 0) return;
    const int r = id % 1000;
    const QString type = тип(опр, r);
    const QString current = текстПоля(id);
    // Reset before any chooser runs, so a cancel left over from an earlier choice cannot leak into
    // the folder case.
    ВыборПапкиОтменен = false;

    ОкноВыбора window;
    window.окно = this;
    window.главное = false;
    window.статус = [this](const QString& s) { Статус(s); };
    window.текстПоля = [this](int i) { return текстПоля(i); };
    window.установитьТекстПоля = [this](int i, const QString& s) { задатьТекстПоля(i, s); };
    window.ключПоля = [this](int row) { return ОпределенияПодзаписи::ячейка(опр.sIM, row); };

    if (type == QStringLiteral("Обзор")) {
        const QString kind = ОпределенияПодзаписи::ячейка(опр.redM, r);
        // pdf and pxz pass their kind to the picture dialog, "6" uses it with no kind, "12" picks
        // an XML file, "p12" picks a key file, "5" picks a folder, and anything else goes to the
        // template chooser.
        if (kind == QStringLiteral("pdf") || kind == QStringLiteral("pxz")) return ВыбратьКартинку(id, kind);
        if (kind == QStringLiteral("6")) return ВыбратьКартинку(id, QString());
        if (kind == QStringLiteral("12")) return ВыбратьФайлXML(id);
        if (kind == QStringLiteral("p12")) {
            // The key and certificate that open received encrypted documents.
            dlg::FileRequest request;
            request.title = QStringLiteral("Файл сертификата с закрытым ключом");
            request.filter = QStringLiteral("Сертификат с закрытым ключом (*.p12 *.pfx);;Все файлы (*)");
            // The dialog starts in the current file's folder, or in the program folder when the
            // field is empty.
            request.folder =
                current.isEmpty() ? ПапкаПрограммы() : ФайловаяСистема().GetParentFolderName(current);
            const QStringList files = dlg::openFiles(request, this);
            if (files.isEmpty()) return Статус(kNoFile);
            // Only the first chosen file is kept, trimmed.
            задатьТекстПоля(id, files.first().trimmed());
            return;
        }
        if (kind == QStringLiteral("5")) {
            const QString chosen = ВыбратьПапкуПоля(window, current, true, id);
            // On cancel the old text is written back and the chooser's return value is ignored.
            задатьТекстПоля(id, ВыборПапкиОтменен ? current : chosen);
            return;
        }
        return ВыбратьШаблонПоля(window, id, current);
    }
    if (type == QStringLiteral("Исправить")) {
        // Looks for the first later definition row whose idCSM names this row's key and uses it as
        // the text field in the shown copy. For example, id 1005 in copy 2 with a match at row 9
        // gives text field 1009. If no row matches, nothing opens.
        УбратьКомбо();
        const int copy = ПоказанныйЭкземпляр();
        const QString name = ОпределенияПодзаписи::ячейка(опр.sIM, r);
        for (int v = r + 1; v < опр.ЧислоСтрок(); ++v) {
            if (опр.idCSM.value(v) != name) continue;
            НомерПоляXML = id;
            НомерПоляТекста = (copy - 1) * 1000 + v;
            Редактирование(false);
            break;
        }
        // Both numbers are cleared after the nested edit so the pair does not stay set for later
        // calls.
        НомерПоляXML = -1;
        НомерПоляТекста = -1;
        return;
    }
    if (type == QStringLiteral("Шрифт")) {
        QString font = current;
        РезультатДиалога = 0;
        // The field changes only when the font dialog is accepted.
        if (ВыбратьШрифт(font, this)) задатьТекстПоля(id, font);
        return;
    }
    if (type == QStringLiteral("Цвет")) ВыбратьЦветПоля(window, id);
}

void frmMDMulti::ВыбратьФайлXML(int id) {
    const FileSystemService& fs = ФайловаяСистема();
    const QString current = текстПоля(id).trimmed();
    QString start = current.isEmpty() ? QString() : fs.GetParentFolderName(current).trimmed();
    // The start folder is the current file's folder, else the remembered sOpenXMLPath when it
    // exists, else the export folder. The remembered path takes that start now and the chosen
    // file's folder after.
    if (start.isEmpty()) start = fs.FolderExists(sOpenXMLPath) ? sOpenXMLPath : ПапкаЭкспортаПолная();
    sOpenXMLPath = start;
    Статус(QStringLiteral("Выберите приложенный файл..."));
    текущаяПапка(sOpenXMLPath);

    const QStringList files = выбратьФайлы(ДиалогФайлаXML(), start, current, this);
    if (files.isEmpty()) {
        Статус(kNoFile);
        // Both the cancel and success paths set the process folder back to the program folder.
        текущаяПапка(ПапкаПрограммы());
        return;
    }
    const QString chosen = files.first().trimmed();
    sOpenXMLPath = fs.GetParentFolderName(chosen);
    текущаяПапка(ПапкаПрограммы());
    ОкноВыбора window;
    window.статус = [this](const QString& s) { Статус(s); };
    // When ПринятьВыбранныйФайл rejects the file, it has already reported its status; the field
    // stays as it was, but the remembered folder has already moved.
    if (!ПринятьВыбранныйФайл(window, chosen, kNoFile, kNoFile, QStringLiteral("Файл не существует.")))
        return;
    задатьТекстПоля(id, chosen);
    Статус(QStringLiteral("Файл успешно выбран."));
}

void frmMDMulti::ВыбратьКартинку(int id, const QString& kind) {
    const FileSystemService& fs = ФайловаяСистема();
    const QString raster = ПапкаРастровПолная();
    const QString current = текстПоля(id).trimmed();
    QString start;
    // A current file starts the dialog in its folder, falling back to the raster folder. An empty
    // field uses the remembered path, or the raster folder when nothing is remembered.
    if (!current.isEmpty()) {
        start = fs.GetParentFolderName(current).trimmed();
        if (start.isEmpty()) start = raster;
    } else {
        start = sOpenRisPath.isEmpty() ? raster : sOpenRisPath;
    }
    Статус(QStringLiteral("Выберите файл..."));
    // The remembered folder is replaced, when it does not exist, by the raster folder or else the
    // program folder before it becomes the process folder.
    if (!fs.FolderExists(sOpenRisPath)) sOpenRisPath = fs.FolderExists(raster) ? raster : ПапкаПрограммы();
    текущаяПапка(sOpenRisPath);

    const QStringList files = выбратьФайлы(ДиалогКартинки(kind), start, current, this);
    if (files.isEmpty()) {
        Статус(kNoFile);
        текущаяПапка(ПапкаПрограммы());
        return;
    }
    QString chosen = files.first().trimmed();
    sOpenRisPath = fs.GetParentFolderName(chosen);
    текущаяПапка(ПапкаПрограммы());
    ОкноВыбора window;
    window.статус = [this](const QString& s) { Статус(s); };
    if (!ПринятьВыбранныйФайл(window, chosen, QStringLiteral("Файл не был выбран."), kNoFile,
                              QStringLiteral("Файл не существует.")))
        return;
    // Files inside the raster folder are stored by name only. The check upper-cases both
    // сравнимыйПуть results, so "C:/R" and "c:/r/plan.png" give "plan.png".
    if (сравнимыйПуть(fs.GetParentFolderName(chosen)).toUpper() == сравнимыйПуть(raster).toUpper())
        chosen = fs.GetFileName(chosen);
    задатьТекстПоля(id, chosen);
    Статус(QStringLiteral("Файл успешно выбран."));
}

// ---- copy from a plan entry ----

void frmMDMulti::CopyFrom(bool documentXml) {
    QWidget* focused = поля::активныйЭлемент(this);
    // Uses the same focus rule as Редактирование: the in-cell editor or no focus means grid
    // FGIndexM.
    const int f = !focused || поля::редакторЯчейки(focused) ? FGIndexM : ЭлементНомер(focused);
    if (f < 0) {
        dlg::message(QStringLiteral("Сначала выберите показатель для копирования."), dlg::Buttons::Ok,
                     dlg::Icon::Exclamation);
        return;
    }
    // Without documentXml the call ends after the focus check.
    if (!documentXml) return;
    int row = -1;
    // For a table the copy targets the grid's current row, falling back to 1 when there is no grid
    // or the row is outside 1..Rows()-1. Other fields pass row -1.
    if (тип(опр, f % 1000) == QStringLiteral("Таблица")) {
        const auto* grid = qobject_cast<FlexGrid*>(ЭлементУправления(f, 0));
        row = grid ? grid->Row() : 1;
        if (!grid || row < 1 || row > grid->Rows() - 1) row = 1;
    }
    // The hook comes first; otherwise the copy needs a main window. The main window's values are
    // the source and this editor's adapter is the target.
    if (окнаРедактора().копия) return окнаРедактора().копия(*this, f, row);
    if (!главное) return;
    const std::unique_ptr<ОкноСоставныхЗначений> main = составныеЗначенияГлавного(*главное);
    ОкноРедактора editor(*this);
    КопироватьИзДокумента(*main, f, row, &editor);
}

// ---- symbols ----

void frmMDMulti::ВставкаСимвола() {
    // Saves the combo caret and selection before the symbol dialog opens; ВставитьСИМВ reads them
    // back to place the symbol.
    ЗапомнитьКаретКомбо(поля::активныйЭлемент(this), НачалоВыделенияКомбоM, ДлинаВыделенияКомбоM);
    QString symbol;
    РезультатДиалога = 0;
    if (ВыбратьСимвол(symbol, this)) ВставитьСИМВ(symbol);
}

void frmMDMulti::ВставитьСИМВ(const QString& sSimv) {
    // Packs the focused control, the FGIndexM grid, the saved combo selection and the window's
    // callbacks for ВставитьСимволВЭлемент. тихо runs the insertion's work with the table-loading
    // flag raised.
    ОкноВставкиСимвола w;
    w.активный = поля::активныйЭлемент(this);
    w.таблица = FGIndexM < 0 ? nullptr : qobject_cast<FlexGrid*>(ЭлементУправления(FGIndexM, 0));
    w.началоКомбо = НачалоВыделенияКомбоM;
    w.длинаКомбо = ДлинаВыделенияКомбоM;
    w.статус = [this](const QString& text) { Статус(text); };
    w.отметитьИзменение = [this] { отметитьИзменение(); };
    w.убратьКомбо = [this] { УбратьКомбо(); };
    w.тихо = [](const std::function<void()>& work) {
        const Подъем quiet(состояниеMDMulti().ЗагрузкаТаблицыMDMulti, true);
        work();
    };
    ВставитьСимволВЭлемент(sSimv, w);
}

// ---- clearing ----

void frmMDMulti::ОчиститьПоля(int mode) {
    // Nothing changes unless the user answers Yes. Mode -1 rebuilds the whole file through
    // СоздатьФайл; other modes clear parts through ОчиститьСведения. Afterwards NoSaveM is set and
    // the title is refreshed.
    if (dlg::message(QStringLiteral("Данное действие невозможно отменить. Очистить поля?"),
                     dlg::Buttons::YesNo, dlg::Icon::Question) != dlg::Answer::Yes)
        return;
    Статус(QStringLiteral("Идет удаление сведений..."));
    if (mode == -1)
        СоздатьФайл();
    else
        ОчиститьСведения(mode);
    Статус(QStringLiteral("Поля успешно очищены."));
    NoSaveM = true;
    ЗаголовокОкна();
}

void frmMDMulti::ОчиститьСведения(int mode) {
    // Tabs count from 1. The copy number comes from the digits in the tab caption, 1 when there
    // are none, so "Part 3" is copy 3. Sections whose copy was never added are skipped.
    for (int t = 1; t <= TS1->Count(); ++t) {
        const QString tag = TS1->Tag(t);
        const int s = НомерРаздела(tag);
        int c = int(ЧислоИзЦифр(TS1->Caption(t)));
        if (c <= 0) c = 1;
        if (!ЭкземплярДобавленM.at(c, s)) continue;
        for (int r : СтрокиОчисткиЧасти(опр, tag, mode)) {
            // Copy 3, row 12 gives control id 2012.
            const int id = (c - 1) * 1000 + r;
            // Table rows empty their whole grid; every other row just gets empty text.
            if (ОчисткаЧасти(опр.sEM[r]) == Очистка::Таблица)
                ОчиститьТаблицу(qobject_cast<FlexGrid*>(ЭлементУправления(id, 0)));
            else
                задатьТекстПоля(id, QString());
        }
    }
}

// Clears copy rr of section vk. Each definition row in the section is mapped to its control row by
// key, and keys with no control row are skipped. Dates reset to today, non-empty tables are
// cleared, text becomes empty, and Нет rows are left alone.
void frmMDMulti::очиститьВкладку(const QString& vk, int rr) {
    for (int i = 0; i < опр.ЧислоСтрок(); ++i) {
        if (опр.sRM.value(i) != vk) continue;
        const int r = НомерЗакладки(опр.sIM[i]);
        if (r < 0) continue;
        const int id = (rr - 1) * 1000 + r;
        switch (ОчисткаКопии(опр.sEM[r])) {
        case Очистка::СегодняшняяДата:
            if (auto* dt = qobject_cast<DatePicker*>(ЭлементУправления(id, 0)))
                dt->setValue(QDate::currentDate());
            break;
        case Очистка::Таблица: {
            auto* grid = qobject_cast<FlexGrid*>(ЭлементУправления(id, 0));
            if (grid && !ТаблицаПустая(grid, 0)) ОчиститьТаблицу(grid);
            break;
        }
        case Очистка::Текст:
            задатьТекстПоля(id, QString());
            break;
        case Очистка::Нет:
            break;
        }
    }
}

// Uses the same clearing rules to decide whether the tab is filled. It counts as filled when any
// clearable control differs from its cleared state: a date other than today, a non-empty table or
// non-empty text. The copy number comes from vk's digits, with 1 as the default.
bool frmMDMulti::ВкладкаЗаполнена(const QString& vk) const {
    int copy = int(ЧислоИзЦифр(vk));
    if (copy <= 0) copy = 1;
    for (int i = 0; i < опр.ЧислоСтрок(); ++i) {
        if (опр.sRM.value(i) != vk) continue;
        const int r = НомерЗакладки(опр.sIM[i]);
        if (r < 0) continue;
        const int id = (copy - 1) * 1000 + r;
        const QString type = опр.sEM[r];
        if (ОчисткаКопии(type) == Очистка::Нет) continue;
        QWidget* w = ЭлементУправления(id, 0);
        if (type == QStringLiteral("Дата")) {
            auto* dt = qobject_cast<DatePicker*>(w);
            if (dt && dt->Value().date() != QDate::currentDate()) return true;
        } else if (type == QStringLiteral("Таблица")) {
            if (!ТаблицаПустая(qobject_cast<FlexGrid*>(w), 0)) return true;
        } else if (!текстПоля(id).isEmpty()) {
            return true;
        }
    }
    return false;
}

// ---- section copies ----

void frmMDMulti::ДобавитьРаздел(const QString& key, bool withoutQuast) {
    // The main window's version notice stays quiet for a quiet add; its flag gets its value back.
    std::optional<Подъем> quietVersion;
    // The flag is raised only when there is a main window. The optional guard gives it back its
    // value on every return below.
    if (главное) quietVersion.emplace(главное->БезСообщенияВерсии, withoutQuast);
    constexpr int kTabs = 255;
    // The cap of 255 tabs warns only when the add is not quiet; the later refusals warn in every
    // case.
    if (TS1->Count() >= kTabs) {
        if (!withoutQuast)
            предупреждение(
                QStringLiteral("Невозможно добавить раздел, т.к. это превысит максимально допустимое "
                               "количество разделов: 255."));
        return;
    }
    const int selected = TS1->SelectedItem();
    const QString tag = selected > 0 ? TS1->Tag(selected) : QString();
    QString dirt = key.isEmpty() ? tag : key;
    Q_UNUSED(dirt); // the command works on the selected tab's section whatever the key says
    // The section comes from the selected tab's tag, not from key. An unknown or out-of-range
    // section returns with no message.
    const int s = int(опр.КлючиРазделовM.indexOf(tag));
    if (s < 0 || s >= ЧислоРазделовМакс) return;
    const bool multiple = опр.МножественныеРазделыM.value(s, false);
    // A single section is refused once its copy 1 has been added.
    if (!multiple && ЭкземплярДобавленM.at(1, s)) {
        Статус(QStringLiteral("Невозможно добавить раздел."));
        предупреждение(
            QStringLiteral("Невозможно добавить раздел, т.к. в документе этот раздел может быть только в "
                           "одном экземпляре."));
        return;
    }
    int& count = ЧислоЭкземпляровM[size_t(s)];
    if (count >= ЧислоКопийМакс) {
        Статус(QStringLiteral("Невозможно добавить раздел."));
        предупреждение(QStringLiteral("Невозможно добавить раздел, т.к. это превысит максимально допустимое "
                                      "количество экземпляров раздела: ") +
                       QString::number(ЧислоКопийМакс) + u'.');
        return;
    }
    // found is true when any of copies 1..max(count,1) is added. count grows only from 0 or when a
    // copy was found, and a single section stays at 1. For example, a multiple section with count
    // 2 and copy 1 added goes to count 3, and copy 3 is marked.
    bool found = false;
    for (int a = 1; a <= std::max(count, 1); ++a)
        if (ЭкземплярДобавленM.at(a, s)) found = true;
    if (count == 0 || found) count = multiple ? count + 1 : 1;
    const int tabCopy = std::max(int(ЧислоИзЦифр(selected > 0 ? TS1->Caption(selected) : QString())), 1);
    ЭкземплярДобавленM(found ? count : tabCopy, s) = true;
    // A second or later copy lays out with nadomneM raised and then builds controls for section s.
    // A first copy opens the lists instead.
    if (count > 1 && found) {
        {
            const Подъем hide(nadomneM, true);
            РазместитьЭлементыРаздела();
        }
        СоздатьЭлементыРаздела(true, s);
    } else {
        ОткрытьСписки(true, s);
    }
    const int digits = int(ЧислоИзЦифр(selected > 0 ? TS1->Caption(selected) : QString()));
    // During layout ПоследнийЭкземплярM holds the tab's copy number for a first copy and count
    // otherwise; afterwards it becomes count. A tab "Part 2" with count 1 gives 2 during layout
    // and 1 after.
    ПоследнийЭкземплярM = digits > 0 && count == 1 ? digits : count;
    РазместитьЭлементыРаздела();
    NoSaveM = true;
    ЗаголовокОкна();
    Статус(QStringLiteral("Раздел был добавлен."));
    ПоследнийЭкземплярM = count;
    // The search runs from the last tab, so the tab selected is the last one that has this tag.
    for (int t = TS1->Count(); t >= 1; --t)
        if (TS1->Tag(t) == tag) {
            TS1->setSelectedItem(t);
            break;
        }
}

void frmMDMulti::УдалитьРаздел() {
    const int selected = TS1->SelectedItem();
    const QString tag = selected > 0 ? TS1->Tag(selected) : QString();
    const int s = НомерРаздела(tag);
    const int c = ПоказанныйЭкземпляр();
    const auto refuse = [this](const QString& text) {
        предупреждение(text);
        Статус(QStringLiteral("Раздел не был удален."));
    };
    // Refuses a copy that was never added, which covers sections present from the start.
    if (!ЭкземплярДобавленM.at(c, s)) {
        refuse(QStringLiteral("Этот раздел можно только добавить, но нельзя удалить."));
        return;
    }
    // other is true when the section has another added copy besides the shown one.
    const int count = s >= 0 && s < ЧислоРазделовМакс ? ЧислоЭкземпляровM[size_t(s)] : 0;
    bool other = false;
    for (int a = 1; a <= count; ++a)
        if (a != c && ЭкземплярДобавленM.at(a, s)) other = true;
    const bool required = опр.ОбязательныеРазделыM.value(s, false);
    const QString ask = QStringLiteral("Удалить текущий раздел?");
    const QString requiredText =
        QStringLiteral("Этот раздел нельзя удалить, так как он является обязательным.");
    // This branch handles the shown copy being the only added copy of a multiple section. The
    // required check comes after the question. The copy is unmarked, its tab cleared, and layout
    // rerun with ybratM raised, without rebuilding controls.
    if (опр.МножественныеРазделыM.value(s, false) && count >= 1 && !other) {
        if (dlg::message(ask, dlg::Buttons::YesNo, dlg::Icon::Exclamation) != dlg::Answer::Yes) return;
        if (required) return refuse(requiredText);
        ЭкземплярДобавленM(c, s) = false;
        очиститьВкладку(ПоследнийРазделM, ПоследнийЭкземплярM);
        {
            const Подъем all(ybratM, true);
            РазместитьЭлементыРаздела();
        }
        NoSaveM = true;
        ЗаголовокОкна();
        Статус(QStringLiteral("Раздел удален."));
        return;
    }
    // The general path: a required section is refused only when no other copy remains. It clears
    // the tab, lays out hidden, unmarks the copy, rebuilds controls for every section, and lowers
    // the last copy number, never below 1.
    if (dlg::message(ask, dlg::Buttons::YesNo, dlg::Icon::Exclamation) != dlg::Answer::Yes) return;
    if (s >= 0) {
        if (required && !other) return refuse(requiredText);
        очиститьВкладку(ПоследнийРазделM, ПоследнийЭкземплярM);
        {
            const Подъем hide(nadomneM, true);
            РазместитьЭлементыРаздела();
        }
        ЭкземплярДобавленM(c, s) = false;
        СоздатьЭлементыРаздела(true, -1);
        ПоследнийЭкземплярM = std::max(ПоследнийЭкземплярM - 1, 1);
        РазместитьЭлементыРаздела();
        NoSaveM = true;
        ЗаголовокОкна();
        Статус(QStringLiteral("Раздел удален."));
    }
    // This reselect also runs when the tag names no section.
    for (int t = TS1->Count(); t >= 1; --t)
        if (TS1->Tag(t) == ПоследнийРазделM) {
            TS1->setSelectedItem(t);
            break;
        }
}

// Offers to add a section not yet added. It is skipped when bezvoprM is set, the section is
// negative, the copy is already added, or the QNewPart setting, "1" by default, is not "1". Yes
// adds for the selected tab through ДобавитьРаздел with an empty key, Cancel stores "0" so the
// question stops, and No does nothing.
void frmMDMulti::ДобавитьНеобязательныйРаздел(int section, int copy) {
    if (bezvoprM || section < 0) return;
    if (copy <= 0) copy = 1;
    if (ЭкземплярДобавленM.at(copy, section)) return;
    if (settings::get(QStringLiteral("User"), QStringLiteral("QNewPart"), QStringLiteral("1")) !=
        QStringLiteral("1"))
        return;
    const dlg::Answer answer = dlg::message(
        QStringLiteral(
            "Этот раздел не является обязательным в документе и заполняется по мере необходимости. "
            "Раздел необходимо сначала добавить кнопкой \"Добавить раздел\" в панели кнопок, а затем "
            "вводить его содержимое. Добавить раздел сейчас? Да/Нет, Отмена - не выводить больше это "
            "сообщение."),
        dlg::Buttons::YesNoCancel, dlg::Icon::Information);
    if (answer == dlg::Answer::Yes)
        ДобавитьРаздел(QString(), false);
    else if (answer == dlg::Answer::Cancel)
        settings::save(QStringLiteral("User"), QStringLiteral("QNewPart"), QStringLiteral("0"));
}
