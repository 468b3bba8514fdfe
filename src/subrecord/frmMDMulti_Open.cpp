// The sub-record editor's open and save: the value read from its parent (a
// main-window field, a parent editor's field, a grid row, the copy buffer or
// the settings store), a new empty record, the question to save, and the
// save that writes the fragment and the print texts back into the parent.
#include "subrecord/frmMDMulti.h"

#include "content/CopyFromDocument.h"
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Protocol.h"
#include "core/Text.h"
#include "core/XmlFragment.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/FieldsInternal.h"
#include "mainwindow/Form1.h"
#include "platform/Cp1251.h"
#include "platform/FlexGrid.h"
#include "platform/LockedControl.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"
#include "subrecord/SaveChecks.h"
#include "subrecord/SubrecordFragment.h"
#include "subrecord/SubrecordSave.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The entry of the plan's copy buffer that "Копировать из..." chose.
std::optional<ЗаписьБуфераКопий> записьПлана(int index) {
    // An index outside the plan's list gives no entry, so the editor opens with its print fields
    // and stored text left empty.
    if (index < 0 || index >= ДокументыПлана.size()) return std::nullopt;
    return ЗаписьБуфераКопий{ДокументыПлана[index].Текст, ДокументыПлана[index].XML};
}

// This is the settings group for both the settings mode (read at open, written at save) and the
// declarant's remembered default text.
const QString kSettings = QStringLiteral("Settings");
// A definition name with this prefix marks a print field that is kept out of the fragment. The
// rest of the name is the key that is matched against the parent's print fields and columns.
const QString kNotXml = QStringLiteral("NotXML_");

// Adapts a FlexGrid to the fragment code's grid interface. Writes to cells outside the grid are
// dropped here instead of reaching the grid.
class Сетка final : public СеткаПоля {
  public:
    explicit Сетка(FlexGrid* g) : g_(g) {}
    int Rows() const override { return g_->Rows(); }
    int Cols() const override { return g_->Cols(); }
    QString TextMatrix(int r, int c) const override { return g_->TextMatrix(r, c); }
    void setTextMatrix(int r, int c, const QString& t) override {
        if (r >= 0 && r < g_->Rows() && c >= 0 && c < g_->Cols()) g_->setTextMatrix(r, c, t);
    }
    void setRows(int n) override { g_->setRows(n); }
    bool enabled() const override { return g_->isEnabled(); }

  private:
    FlexGrid* g_;
};

// The editor's fields as the fragment code reads and writes them.
class ПоляОкна final : public ПоляПодзаписи {
  public:
    explicit ПоляОкна(frmMDMulti& w) : w_(w) {}
    const ОпределенияПодзаписи& определения() const override { return w_.опр; }
    // A section index outside 0..ЧислоРазделовМакс-1 reads as zero copies instead of indexing past
    // the array.
    int числоКопий(int s) const override {
        return s >= 0 && s < ЧислоРазделовМакс ? w_.ЧислоЭкземпляровM[size_t(s)] : 0;
    }
    // Copy numbers start at 1, so copy 0 or a negative section counts as not added.
    bool копияЕсть(int s, int c) const override { return s >= 0 && c >= 1 && w_.ЭкземплярДобавленM(c, s); }
    bool естьЭлемент(int id) const override { return bool(w_.Элемент(id, 0)); }
    QString значение(int id) const override { return w_.ЗначениеПоля(id); }
    void задать(int id, const QString& v) override { w_.УстановитьЗначениеПоля(id, v); }
    // Locked by the request lock (a list or check box keeps its enabled look), read-only or disabled.
    bool заблокировано(int id) const override {
        QWidget* c = w_.ЭлементУправления(id, 0);
        return c && (Заблокирован(c) || !c->isEnabled());
    }
    bool доступно(int id) const override {
        QWidget* c = w_.ЭлементУправления(id, 0);
        return c && c->isEnabled();
    }
    // Each call makes a new adapter owned by сетки_. The returned pointer stays valid while this
    // ПоляОкна lives, because the vector holds unique_ptrs and moving them does not move the
    // adapters.
    СеткаПоля* сетка(int id) override {
        auto* g = qobject_cast<FlexGrid*>(w_.ЭлементУправления(id, 0));
        if (!g) return nullptr;
        сетки_.push_back(std::make_unique<Сетка>(g));
        return сетки_.back().get();
    }

  private:
    frmMDMulti& w_;
    std::vector<std::unique_ptr<Сетка>> сетки_;
};

// The main document as the statement defaults read it.
class ДокументГлавного final : public ГлавныйДокумент {
  public:
    // The main window may be null. Every lookup then answers as if the field were missing: an
    // empty value, copy 0 or an empty table.
    explicit ДокументГлавного(const Form1* f) : f_(f) {}
    QString значение(const QString& name, int copy) const override {
        const int r = НомерЗакладки(name);
        return f_ && r >= 0 && copy >= 1 ? f_->ЗначениеПоля(НомерПоля(copy, r)) : QString();
    }
    int перваяКопия(const QString& section) const override {
        const int s = НомерРаздела(section);
        if (!f_ || s < 0) return 0;
        // Scans copies 1 to 300 of the section and returns the first one added, or 0 when none is.
        for (int c = 1; c <= 300; ++c)
            if (ЭкземплярДобавлен(c, s)) return c;
        return 0;
    }
    bool таблицаПуста(const QString& name, int copy) const override {
        const int r = НомерЗакладки(name);
        // No window, an unknown field name or a copy below 1 all count as an empty table.
        if (!f_ || r < 0 || copy < 1) return true;
        return ТаблицаПустая(qobject_cast<FlexGrid*>(f_->ЭлементУправления(НомерПоля(copy, r), 0)), 0);
    }
    int версия() const override { return ВерсияДокумента; }

  private:
    const Form1* f_;
};

// Where the value of an editor lives, checked before anything is written.
struct Цель {
    // A parent editor always takes precedence over the main window in every accessor below.
    Form1* главное = nullptr;
    frmMDMulti* редактор = nullptr;
    FlexGrid* таблица = nullptr;
    QString ошибка;
    bool естьРодитель() const { return главное || редактор; }
    QString значение(int id) const {
        return редактор ? редактор->ЗначениеПоля(id) : главное ? главное->ЗначениеПоля(id) : QString();
    }
    bool естьПоле(int id) const {
        return редактор ? bool(редактор->Элемент(id, 0)) : главное && bool(главное->Элемент(id, 0));
    }
    void задать(int id, const QString& v) const {
        // The value is read back after the write, so writing the value the parent already holds
        // does not mark it modified.
        const QString before = значение(id);
        if (редактор)
            редактор->УстановитьЗначениеПоля(id, v);
        else if (главное)
            главное->УстановитьЗначениеПоля(id, v);
        if (значение(id) != before) изменено = true;
    }
    void задатьЯчейку(int row, int col, const QString& v) const {
        // The table must be non-null here, since no check is made; each caller tests it first.
        if (таблица->TextMatrix(row, col) == v) return;
        таблица->setTextMatrix(row, col, v);
        изменено = true;
    }
    // What the parent stores has changed: the parent editor or the plan is
    // marked modified and shows it in its caption, for fields and grid rows alike.
    void отметитьИзменение() const {
        if (!изменено) return;
        if (редактор) {
            редактор->NoSaveM = true;
            редактор->ЗаголовокОкна();
        } else if (главное)
            главное->отметитьИзменение();
    }
    // Mutable so the const setters can record a change, which отметитьИзменение reads once at the
    // end.
    mutable bool изменено = false; // a write changed what the parent stores
};

} // namespace

// ---- the parent ----

namespace {
// A parent editor is preferred, and the main window is used only when there is none. The parent
// grid is taken either way, so a grid row can belong to either parent.
Цель родитель(frmMDMulti& w) {
    Цель t;
    if (w.РодительскийРедакторM)
        t.редактор = w.РодительскийРедакторM.data();
    else if (w.главное)
        t.главное = w.главное;
    t.таблица = w.РодительскаяТаблицаM.data();
    return t;
}

// The parent's column of a print field K in the edited grid row; 0 when none.
int графаРодителя(const Цель& t, const frmMDMulti& w, const QString& key) {
    // With a parent editor, the row name comes from that editor's definitions at qMain % 1000.
    // With the main window, it comes from the field descriptions' tab list at kMain % 1000. In
    // both cases the key then picks the column, and 0 means no match.
    if (t.редактор)
        return t.редактор->НомерГрафы(ОпределенияПодзаписи::ячейка(t.редактор->опр.sIM, w.qMain % 1000), key);
    if (t.главное) return НомерГрафы(поля::at(ОписаниеПолей.Закладка, w.kMain % 1000), key);
    return 0;
}

// The key of the parent's print field of a plain field.
QString ключПечатиРодителя(const Цель& t, const frmMDMulti& w) {
    // A negative kMain means the editor has no print field in the parent, and the key is empty.
    if (w.kMain < 0) return QString();
    if (t.редактор) return ОпределенияПодзаписи::ячейка(t.редактор->опр.sIM, w.kMain % 1000);
    return поля::at(ОписаниеПолей.Закладка, w.kMain % 1000);
}
} // namespace

// ---- open ----

// Unless the main window keeps the user's column widths, the grids get their defined ones.
void frmMDMulti::определенныеШирины() {
    // With no main document the widths are always reset to the defined ones.
    if (!документ || !ЛогическоеЗначение(документ->ЗначениеПоля(QStringLiteral("МПШиринаГраф"))))
        ПодогнатьШиринуГраф(-1, true, false);
}

void frmMDMulti::Открыть() {
    Статус(QStringLiteral("Открытие"));
    СостояниеMDMulti& state = состояниеMDMulti();
    // This flag stays set while values are loaded. It is cleared on a failed read and again at the
    // end of the open.
    state.ЗагрузкаТаблицыMDMulti = true;
    ОчиститьФорму();
    СоздатьЭлементыРаздела(false, 0);
    ПоляОкна fields(*this);
    const QString key = опр.КлючиРазделовM.value(0);
    const Цель parent = родитель(*this);
    std::optional<ЗаписьБуфераКопий> copy;
    // Opening from a copy uses the supplied copy-buffer callback when one is set, and the plan's
    // buffer otherwise.
    if (itsCopy) copy = записьБуфераКопий ? записьБуфераКопий(индексКопии) : записьПлана(индексКопии);

    // The print fields of the parent.
    if (rejim == 0 && (parent.таблица || rowMain == -1))
        for (int r = 0; r < опр.ЧислоСтрок(); ++r) {
            const QString name = опр.sIM[r];
            if (!name.startsWith(kNotXml)) continue;
            // When rowMain is -1 the value sits in a plain field, and kMain is its print field.
            // Otherwise the print field is the parent grid's column whose key matches, and 0 or
            // less skips the row.
            const int j = rowMain == -1 ? kMain : графаРодителя(parent, *this, name.mid(kNotXml.size()));
            if (j <= 0) continue;
            // With a copy, every print field gets the copy's print text; if the entry is missing,
            // the cleared field stays empty.
            if (itsCopy) {
                if (copy) УстановитьЗначениеПоля(r, copy->Текст);
            } else if (rowMain == -1)
                УстановитьЗначениеПоля(r, parent.значение(kMain));
            else if (parent.таблица && rowMain < parent.таблица->Rows())
                УстановитьЗначениеПоля(r, parent.таблица->TextMatrix(rowMain, j));
        }

    // The stored text.
    QString text;
    // Only mode 0 reads a stored text. Any other mode reads the settings store further down.
    if (rejim == 0) {
        if (itsCopy)
            text = copy ? copy->XML : QString();
        else if (rowMain == -1)
            text = qMain >= 0 ? parent.значение(qMain) : QString();
        else if (parent.таблица && rowMain >= 1 && rowMain < parent.таблица->Rows())
            text = parent.таблица->TextMatrix(rowMain, parent.таблица->Cols() - 1);
        // Every source, including an empty one, passes through ТекстДляОткрытия, so a default can
        // only apply when it returns empty.
        text = ТекстДляОткрытия(text, key, itsCopy);
    }

    // Defaults of an empty value.
    bool fromSetting = false;
    // Defaults apply only when nothing was stored.
    if (text.isEmpty()) {
        if (key == QStringLiteral("Declarant")) {
            if (const int r = НомерЗакладки(QStringLiteral("Declarant/GKN1:IncomingDate")); r >= 0)
                УстановитьЗначениеПоля(r, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        } else if (key == QStringLiteral("Requests_GZK_Realty") && ВерсияДокумента > 2) {
            if (const int r = НомерЗакладки(QStringLiteral("Requests_GZK_Realty/ReqКолМеж")); r >= 0)
                УстановитьЗначениеПоля(r, QStringLiteral("1"));
        }
        if (key == QStringLiteral("Uncompleted") || key == QStringLiteral("StatementGKN"))
            ЗаполнитьЗаявлениеПоУмолчанию(fields, ДокументГлавного(главное));
        // A declarant with no stored text falls back to the text remembered in settings. If that
        // exists, the editor opens as unsaved; if not, only the first applicant-type action is
        // ticked.
        if (key == QStringLiteral("Declarant") && rejim == 0) {
            text =
                ТекстДляОткрытия(settings::get(kSettings, QStringLiteral("МПЗаявительСведXML")), key, false);
            fromSetting = !text.isEmpty();
            if (!fromSetting)
                for (size_t i = 0; i < ОПФ1.size(); ++i)
                    ОПФ1[i]->setChecked(i == 0);
        }
    }

    if (rejim != 0)
        ПрочитатьНастройки(
            fields, [](const QString& k, const QString& def) { return settings::get(kSettings, k, def); });
    else if (!text.isEmpty()) {
        // A failed read reports a damaged value and keeps whatever was already placed in the form.
        // The load flag is cleared here before the modal message.
        const ИтогЧтения read = ПрочитатьФрагмент(fields, text, itsCopy);
        if (!read.загружен) {
            state.ЗагрузкаТаблицыMDMulti = false;
            dlg::message(
                QStringLiteral("Возникла ошибка при открытии: сведения электронного документа повреждены. "
                               "Для корректной работы программы введите данные заново."),
                dlg::Buttons::Ok, dlg::Icon::Exclamation);
            Статус(QStringLiteral("При открытии возникли ошибки."));
        } else if (read.видЗаявителя >= 0)
            for (size_t i = 0; i < ОПФ1.size(); ++i)
                ОПФ1[i]->setChecked(int(i) == read.видЗаявителя);
    }

    ПронумероватьВсеТаблицы();
    if (TS1->Count() > 0) TS1->setSelectedItem(1);
    определенныеШирины();
    // Values taken from settings or from a copy are not yet in the parent, so NoSaveM is set and
    // closing the editor asks to save.
    NoSaveM = fromSetting || (itsCopy && rejim == 0);
    ЗаголовокОкна();
    // A finding reported while opening (a damaged value, an unreadable list
    // file) stays in the status bar.
    if (SB1->PanelText(1) == QStringLiteral("Открытие")) Статус(QStringLiteral("Открыто."));
    state.ЗагрузкаТаблицыMDMulti = false;
}

void frmMDMulti::ОткрытьЗаново() {
    УбратьКомбо();
    // Cancelling the question keeps the current values; No or a successful Yes reloads from the
    // parent.
    if (СохранитьСпросить() == dlg::Answer::Cancel) return;
    Открыть();
}

// ---- new empty record ----

void frmMDMulti::СоздатьФайл() {
    ОчиститьФорму();
    СоздатьЭлементыРаздела(false, 0);
    // Default grid rows come from tablM.txt in the program folder, read as CP1251. A missing or
    // unreadable file leaves the grids empty.
    const QString path = QDir(ПапкаПрограммы()).filePath(QStringLiteral("tablM.txt"));
    if (QFile::exists(path))
        if (const std::optional<QString> text = cp1251::readText(path)) {
            ПоляОкна fields(*this);
            СостояниеMDMulti& state = состояниеMDMulti();
            // The previous flag value is restored instead of cleared, so a call made during an
            // open does not end that open's loading state.
            const bool guard = state.ЗагрузкаТаблицыMDMulti;
            state.ЗагрузкаТаблицыMDMulti = true;
            // Every grid that the defaults filled has its rows renumbered; a row number with no
            // grid is skipped.
            for (int r : ЗаполнитьТаблицыПоУмолчанию(fields, РазобратьТаблицыПоУмолчанию(*text)))
                if (FlexGrid* g = FG.at(r)) ПронумероватьСтроки(*g, r);
            state.ЗагрузкаТаблицыMDMulti = guard;
        }
    ПронумероватьВсеТаблицы();
    if (TS1->Count() > 0) TS1->setSelectedItem(1);
    определенныеШирины();
}

// ---- the question to save ----

dlg::Answer frmMDMulti::СохранитьСпросить() {
    dlg::Answer answer = dlg::Answer::None;
    // With nothing unsaved, no question is asked and None is returned.
    if (!NoSaveM) return answer;
    Статус(QStringLiteral("Сведения не сохранены!"));
    answer = dlg::message(QStringLiteral("Сведения не были сохранены. Сохранить?"), dlg::Buttons::YesNoCancel,
                          dlg::Icon::Exclamation);
    if (answer == dlg::Answer::Yes) {
        bool close = false;
        // A failed save turns the answer into Cancel, so the caller stops just as if the user had
        // cancelled.
        if (!Сохранить(close)) answer = dlg::Answer::Cancel;
    }
    // Both Yes and No set the dialog result; Cancel leaves it unchanged.
    if (answer != dlg::Answer::Cancel) РезультатДиалога = -1;
    Статус(QStringLiteral("Готово."));
    return answer;
}

// ---- save ----

void frmMDMulti::СохранитьИЗакрыть(bool p) {
    bool close = p;
    // Сохранить can clear the close request when it stops, so the editor closes only after a
    // successful save with close still requested.
    if (!Сохранить(close) || !close) return;
    Закрыть();
}

bool frmMDMulti::Сохранить(bool& closeRequest) {
    const QString key = опр.КлючиРазделовM.value(0);
    // Every stop clears the close request, optionally shows a status, and makes the save return
    // false.
    auto stop = [&](const QString& status) {
        closeRequest = false;
        if (!status.isEmpty()) Статус(status);
        return false;
    };
    const Цель target = родитель(*this);
    ХодПроверок checks;
    checks.главноеРодитель = !target.редактор && target.главное;
    checks.редакторРодитель = target.редактор;
    checks.настройки = rejim != 0;
    checks.filtrDoc = filtrDoc;
    УсловияПроверки conditions;
    conditions.версия = ВерсияДокумента;
    conditions.filtrDoc = filtrDoc;
    if (key == QStringLiteral("Declarant") && rejim == 0) {
        std::vector<bool> ticked;
        for (QAction* a : ОПФ1)
            ticked.push_back(a->isChecked());
        // The declarant's applicant type comes from which ОПФ1 actions are ticked, and the checks
        // and the fragment both use it.
        checks.видЗаявителя = ИндексВидаЗаявителя(опр.НовыйЗаявительM, ticked);
    }
    ProtocolArgs protocol;
    protocol.start = true;
    protocol.saving = true;
    protocol.name = formname;
    ЗаписатьПротокол(protocol);
    Статус(QStringLiteral("Сохранение..."));
    // The repaint shows the "saving" status before the checks run.
    repaint();

    ПоляОкна fields(*this);
    bool dataPresent = true;
    if (rejim == 0) {
        // In mode 0 the required-field marks are reset first. The first pass runs only when some
        // data is entered, and settings mode always counts as electronic.
        СброситьОтметкиОбязательности(опр);
        dataPresent = ДанныеЕсть(fields, checks.видЗаявителя);
        if (dataPresent && ПервыйПроход(fields, checks, conditions) == ИтогЭтапа::Стоп)
            return stop(checks.статус);
    } else
        checks.электронные = true;
    if (checks.электронные) {
        const ИтогЭтапа r = ПроверитьПоляСохранения(fields, опр, checks, conditions, протоколСохранения());
        // СтопКакЕсть returns without touching the close request or the status, while Стоп goes
        // through stop.
        if (r == ИтогЭтапа::СтопКакЕсть) return false;
        if (r == ИтогЭтапа::Стоп) return stop(checks.статус);
    }

    // The document is filled only in mode 0 with electronic data; otherwise it stays empty.
    pugi::xml_document doc;
    QString warning;
    if (checks.электронные) {
        if (rejim == 0) {
            const ИтогСборки built = ПостроитьФрагмент(fields, checks.видЗаявителя, doc);
            if (!built.ошибка.isEmpty()) {
                dlg::message(QStringLiteral("Сохранение невозможно: ") + built.ошибка + u'.',
                             dlg::Buttons::Ok, dlg::Icon::Exclamation);
                return stop(QStringLiteral("Сохранение не выполнено."));
            }
        } else
            warning = ЗаписатьНастройки(fields, [](const QString& k, const QString& v) {
                          settings::save(kSettings, k, v);
                      }).ошибка;
    }
    // The consistency check runs only when data is present, in either mode.
    if (dataPresent && ПроверитьСогласованность(fields, checks, протоколСохранения()) == ИтогЭтапа::Стоп)
        return stop(checks.статус);

    if (rejim == 0) {
        // Every target is checked before anything is written, so that a
        // failure never leaves the parent half written.
        const Цель& parent = target;
        QString error;
        // The parent, its field or its grid row is checked first, and any missing one stops the
        // save with nothing written.
        if (!parent.естьРодитель())
            error = QStringLiteral("окно, открывшее сведения, уже закрыто");
        else if (rowMain == -1 && qMain >= 0 && !parent.естьПоле(qMain))
            error = QStringLiteral("не найдено поле для записи сведений");
        else if (rowMain != -1 && parent.таблица && rowMain >= parent.таблица->Rows())
            error = QStringLiteral("не найдена строка таблицы для записи сведений");
        if (!error.isEmpty()) {
            dlg::message(QStringLiteral("При сохранении данных произошла ошибка: ") + error + u'.',
                         dlg::Buttons::Ok, dlg::Icon::Exclamation);
            return stop(QStringLiteral("Сохранено с ошибками."));
        }

        // Print fields.
        const QString printKey = ключПечатиРодителя(parent, *this);
        for (int r = 0; r < опр.ЧислоСтрок(); ++r) {
            const QString name = опр.sIM[r];
            // Print-field rows without a widget in this editor are skipped.
            if (!name.startsWith(kNotXml) || !Элемент(r, 0)) continue;
            QString value = ЗначениеПоля(r);
            ОчиститьЗначение(value, true);
            const QString k = name.mid(kNotXml.size());
            if (rowMain == -1) {
                // For a plain field, only the print field whose key matches the parent's print key
                // is written, into kMain.
                if (k == printKey && parent.естьПоле(kMain)) parent.задать(kMain, value);
            } else if (parent.таблица && rowMain >= 1) {
                // For a grid row, each print field goes to the column whose key matches. Column 0
                // and columns past the grid's width are skipped.
                if (const int col = графаРодителя(parent, *this, k); col > 0 && col < parent.таблица->Cols())
                    parent.задатьЯчейку(rowMain, col, value);
            }
        }

        // The fragment, or its clearing when nothing electronic is entered
        // (an empty root too: the parent must not keep a value the user removed).
        const QString text = checks.электронные ? ТекстФрагмента(doc, key) : QString();
        // A plain field writes the fragment into qMain, and a grid row writes it into the last
        // column. A grid row of 0, or a missing table when rowMain is not -1, writes no fragment.
        if (!parent.таблица || rowMain < 1) {
            if (rowMain == -1 && qMain >= 0) parent.задать(qMain, text);
        } else
            parent.задатьЯчейку(rowMain, parent.таблица->Cols() - 1, text);

        // The print texts of declarants and statements, into the parent that exists.
        if (kMain >= 0 && parent.естьПоле(kMain)) {
            // A declarant's print text is written unless this is a new-declarant editor with a
            // fragment. It becomes empty for no fragment, "Физическое лицо" when the first
            // applicant type is ticked, and "Организация" otherwise.
            if (key == QStringLiteral("Declarant") && (!опр.НовыйЗаявительM || text.isEmpty())) {
                const bool person = !ОПФ1.empty() && ОПФ1[0]->isChecked();
                parent.задать(kMain, text.isEmpty() ? QString()
                                     : person       ? QStringLiteral("Физическое лицо")
                                                    : QStringLiteral("Организация"));
            } else if (key == QStringLiteral("Requests_GZK_Realty") || key == QStringLiteral("StatementGKN"))
                parent.задать(kMain, text.isEmpty() ? QString() : QStringLiteral("заявление заполнено"));
        }
        // The parent is marked modified only if one of the writes above changed a stored value.
        parent.отметитьИзменение();
    }

    // The warning from a failed settings write appears only here, after every step has passed.
    if (!warning.isEmpty())
        dlg::message(QStringLiteral("Настройки сохранены, но ") + warning + u'.', dlg::Buttons::Ok,
                     dlg::Icon::Exclamation);
    РезультатДиалога = -1;
    Статус(QStringLiteral("Сохранено успешно."));
    // Clearing NoSaveM means a later СохранитьСпросить returns at once without asking.
    NoSaveM = false;
    СохраненоM = true;
    ЗаголовокОкна();
    // The items typed into free lists and the changed widths are remembered for the next values.
    СохранитьСписки();
    СохранитьСпискиТаблиц();
    СохранитьНастройки();
    return true;
}
