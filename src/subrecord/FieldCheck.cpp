/*
 * Checks one field of a sub-record before saving and writes each finding as an error or a warning
 * to a ПротоколПроверки. ПроверитьПоле builds a Проверка from the field id (definition row id %
 * 1000, copy id / 1000). Table fields go through table and cell; every other field goes through
 * plain, which runs its rules in a fixed sequence over the cleaned value v. Some rules do not
 * report but mark a partner row required by writing "1" into d.sXMLOM, so that partner meets the
 * required-field rule when it is checked after the marking field. протоколСохранения gives one
 * shared sink that forwards findings to the saving protocol.
 */
#include "subrecord/FieldCheck.h"

#include "core/Cadastral.h"
#include "core/Files.h"
#include "core/Protocol.h"
#include "core/Text.h"
#include "core/XmlFragment.h"

#include <array>
#include <cmath>

namespace {

const QString kNotXml = QStringLiteral("NotXML_");
const QString kEmail = QStringLiteral("\"name@domain.ru\" (например, ivanov@example.ru)");

// Compares against a UTF-16 literal through a view, so the literal does not need to become a
// QString.
bool is(const QString& a, const char16_t* b) {
    return a == QStringView(b);
}

// ---- messages: one builder per form, so every text stays as the user knows it ----

QString поле(const QString& head, const QString& caption, const QString& tab, const QString& tail = {}) {
    // Builds the head, the quoted caption and the quoted tab. Tails start with ". " so they read
    // as a following sentence.
    return head + QStringLiteral(" \"") + caption + QStringLiteral("\" на вкладке \"") + tab + u'"' + tail;
}
// Heads for поле. The required form kНекорректноОбяз is used by the integer and the bare-digit
// rules.
const QString kНеЗаполнено = QStringLiteral("Не заполнено обязательное поле");
const QString kНекорректно = QStringLiteral("Некорректно заполнено поле");
const QString kНекорректноОбяз = QStringLiteral("Некорректно заполнено обязательное поле");
const QString kВозможно = QStringLiteral("Возможно, некорректно заполнено поле");

QString таблица(const QString& caption, const QString& tab, const QString& tail = {}) {
    return QStringLiteral("Не заполнена обязательная таблица \"") + caption +
           QStringLiteral("\" на вкладке \"") + tab + u'"' + tail;
}
// row is the grid row as shown, data rows counting from 1 under the header. middle stands between
// the row number and the quoted column caption.
QString ячейка(const QString& table, const QString& tab, int row, const QString& middle,
               const QString& column, const QString& tail = {}) {
    return QStringLiteral("Некорректно заполнена таблица \"") + table + QStringLiteral("\" на вкладке \"") +
           tab + QStringLiteral("\". В строке ") + QString::number(row) + middle + u'"' + column + u'"' +
           tail;
}

// One check of one field. d is non-const because mark writes into sXMLOM. id is the full id, r the
// definition row, and v the cleaned value that plain sets before its rules run.
struct Проверка {
    ПоляПодзаписи& f;
    ОпределенияПодзаписи& d;
    const УсловияПроверки& c;
    ПротоколПроверки& out;
    int id = 0, r = 0;
    QString tab, caption, path, v;

    void error(const QString& m) { out.запись(m, false); }
    void warning(const QString& m) { out.запись(m, true); }

    // A partner field of the kind: its row, or -1 when the kind has none.
    int partner(const QString& name) const {
        // Returns -1 both when the kind defines no such path and when this sub-record has no
        // control on that row; ticked and partnerText treat -1 as unticked and empty.
        const int row = d.НомерЗакладки(name);
        return row >= 0 && f.естьЭлемент(row) ? row : -1;
    }
    QString partnerText(int row) const { return row >= 0 ? f.значение(row) : QString(); }
    bool ticked(int row) const { return row >= 0 && ЛогическоеЗначение(f.значение(row)); }
    void mark(const QString& name) {
        if (const int row = d.НомерЗакладки(name); row >= 0 && row < d.sXMLOM.size())
            d.sXMLOM[row] = QStringLiteral("1");
    }

    // Dictionary cells are kept as entered; others are cleaned. A lone "-" counts as empty.
    static QString cellValue(const QString& raw, bool dictionary) {
        QString v = raw;
        if (!dictionary) ОчиститьЗначение(v, false);
        return v == QStringLiteral("-") ? QString() : v;
    }

    // ---- tables ----
    void table(СеткаПоля& g) {
        // Row 0 and column 0 are headers and are skipped; cells holding only "-" count as empty.
        bool empty = true;
        for (int i = 1; i < g.Rows() && empty; ++i)
            for (int j = 1; j < g.Cols() && empty; ++j)
                if (const QString t = g.TextMatrix(i, j); !t.isEmpty() && t != QStringLiteral("-"))
                    empty = false;
        // An empty table is reported when it is required. The plans table is also required when
        // the "no floors" box is ticked, and the levels table when it is not. An empty table then
        // gets no cell checks.
        if (empty) {
            const int floors = partner(QStringLiteral("PositionInObject/XMLTextNode"));
            if (d.sXMLOM.value(r) == QStringLiteral("1"))
                error(таблица(caption, tab));
            else if (path == QStringLiteral("PositionInObject/Position/Plans") && floors >= 0 &&
                     ticked(floors))
                error(таблица(
                    caption, tab,
                    QStringLiteral(". Данная таблица является обязательной для заполнения в случае "
                                   "расположения в пределах объекта недвижимости, не имеющего этажи. При "
                                   "необходимости снимите галочку \"Объект недвижимости не имеет этажи\"")));
            else if (path == QStringLiteral("PositionInObject/Levels") && floors >= 0 && !ticked(floors))
                error(
                    таблица(caption, tab,
                            QStringLiteral(
                                ". Данная таблица является обязательной для заполнения в случае "
                                "расположения в пределах объекта недвижимости, имеющего этажность. При "
                                "необходимости установите галочку \"Объект недвижимости не имеет этажи\"")));
            return;
        }
        // start is the definition index of the table's first column: grid column j maps to start +
        // j - 1, so with start 40, column 3 is 42.
        const int start = d.НомерНачальныйТаблицы(path);
        if (start < 0) return;
        // The required, length, list, file, date and cadastral rules apply only while the grid is
        // enabled; the foreign-organisation rules apply either way.
        const bool on = g.enabled();
        // Emptiness looks at most at column 90; rows that are blank are skipped entirely.
        const int lastCol = std::min(90, g.Cols() - 1);
        for (int i = 1; i < g.Rows(); ++i) {
            bool rowEmpty = true;
            for (int j = 1; j <= lastCol && rowEmpty; ++j)
                if (const QString t = g.TextMatrix(i, j); !t.isEmpty() && t != QStringLiteral("-"))
                    rowEmpty = false;
            if (rowEmpty) continue;
            for (int j = 1; j < g.Cols(); ++j) {
                const int k = start + j - 1;
                // Grid columns past the last defined column are not checked.
                if (k >= d.ЧислоГраф()) break;
                cell(g, i, j, k, start, on);
            }
        }
    }

    void cell(СеткаПоля& g, int i, int j, int k, int start, bool on) {
        const QString col = d.sItM.value(k), colCaption = d.sCtM.value(k), dict = d.idCSTM.value(k),
                      editor = d.ICmm.value(k), limit = d.kolSimvTM.value(k);
        const QString v = cellValue(g.TextMatrix(i, j), !dict.isEmpty());
        if (on && d.sXMLOTM.value(k) == QStringLiteral("1") && v.isEmpty())
            error(ячейка(caption, tab, i, QStringLiteral(" не заполнено обязательное поле "), colCaption));
        if (on && !limit.isEmpty() && v.size() > ЧислоЯчейки(limit))
            error(ячейка(caption, tab, i, QStringLiteral(" в поле "), colCaption,
                         QStringLiteral(" количество символов должно быть не более ") + limit));
        if (on && editor == QStringLiteral("10") && !dict.isEmpty() &&
            !dict.contains(QStringLiteral("dVibrat")) && !v.isEmpty() &&
            КодИзСправочника(d.справочники, v, dict).isEmpty())
            error(ячейка(
                caption, tab, i, QStringLiteral(" в поле "), colCaption,
                QStringLiteral(" введенное значение не соответствует ни одному из списка. Выберите значение "
                               "из списка")));
        if (on && editor == QStringLiteral("10") && dict.contains(QStringLiteral("dVibrat")) &&
            dict != QStringLiteral("dVibrat") && !v.isEmpty()) {
            // The part of the dictionary key after "dVibrat" picks the file type: "dVibratJPG"
            // gives "jpg" and passes 5 to ПроверитьТипФайла, and any other suffix passes 1.
            const int kind =
                QString(dict).remove(QStringLiteral("dVibrat")).toLower() == QStringLiteral("jpg") ? 5 : 1;
            if (!ПроверитьТипФайла(v, kind))
                error(ячейка(
                    caption, tab, i, QStringLiteral(" в поле "), colCaption,
                    QStringLiteral(" значение не соответствует XML-схеме, так как необходимо прикладывать "
                                   "файлы планов в формате jpg")));
        }
        if (on && (editor == QStringLiteral("30") || col == QStringLiteral("Clients/Organization/RegDate")) &&
            !v.isEmpty() && ДатаВФорматXML(v).isEmpty())
            error(ячейка(caption, tab, i, QStringLiteral(" в поле "), colCaption,
                         QStringLiteral(" введенное значение не соответствует формату даты \"ДД.ММ.ГГГГ\"")));
        if (on && !d.sFCadNTM.value(k).isEmpty() && !v.isEmpty())
            ПроверитьКадастровыйНомер(v, ЧислоЯчейки(d.sFCadNTM.value(k)), colCaption, i, caption, true, true,
                                      false);
        // These columns may be filled only for a foreign organisation and must be filled for one;
        // INN and OGRN follow the digit rules below.
        static const QStringList foreign = {
            QStringLiteral("Clients/Organization/Country"), QStringLiteral("Clients/Organization/RegDate"),
            QStringLiteral("Clients/Organization/Email"), QStringLiteral("Clients/Organization/RegNumber"),
            QStringLiteral("NotXML_Clients/Organization/Location/XMLTextAddr")};
        const bool innOgrn = col == QStringLiteral("Clients/Organization/INN") ||
                             col == QStringLiteral("Clients/Organization/OGRN");
        if (!foreign.contains(col) && !innOgrn) return;
        // The organisation kind is read from column 1 of the same row through the dictionary of
        // the table's first column; code "4" is the foreign one.
        const bool isForeign =
            КодИзСправочника(d.справочники, g.TextMatrix(i, 1), d.idCSTM.value(start)) == QStringLiteral("4");
        if (foreign.contains(col)) {
            if (isForeign && v.isEmpty())
                error(ячейка(caption, tab, i, QStringLiteral(" не заполнено поле "), colCaption,
                             QStringLiteral(", поле заполняется обязательно для иностранных организаций")));
            else if (!isForeign && !v.isEmpty())
                error(ячейка(caption, tab, i, QStringLiteral(" заполнено поле "), colCaption,
                             QStringLiteral(", при этом организация не является иностранной")));
            return;
        }
        // Under versions 6 and 63 an empty INN or OGRN of a foreign organisation passes; otherwise
        // an empty value fails the length test below.
        if (v.isEmpty() && isForeign && (c.версия == 6 || c.версия == 63)) return;
        const QString digits = ВыделитьЧисло(v, 2);
        // The value must equal its ВыделитьЧисло(v, 2) result and have exactly the number of
        // characters set by the column's limit.
        if (digits.size() != ЧислоЯчейки(limit) || v != digits) {
            error(ячейка(caption, tab, i, QStringLiteral(" некорректно заполнено обязательное поле "),
                         colCaption,
                         QStringLiteral(". Введите ") + limit + QStringLiteral(" цифр без разделителей")));
            return;
        }
        // Reached only after the length test, so v has its first digit to check.
        if (col == QStringLiteral("Clients/Organization/OGRN") && !QStringLiteral("125").contains(v.left(1)))
            error(ячейка(caption, tab, i, QStringLiteral(" некорректно заполнено обязательное поле "),
                         colCaption, QStringLiteral(". Номер должен начинаться с цифры 1, 2 или 5")));
    }

    // ---- plain fields ----
    void plain() {
        // Values of Обзор, Исправить and dictionary fields are left uncleaned; every other value
        // is cleaned, and a lone "-" becomes empty.
        const QString kind = d.sEM.value(r);
        const QString raw = f.значение(id);
        v = raw;
        if (!(is(kind, u"Обзор") || is(kind, u"Исправить") || !d.idCSM.value(r).isEmpty()))
            ОчиститьЗначение(v, false);
        if (v == QStringLiteral("-")) v.clear();
        // The conditional rules run only for rows not flagged required, so a field never gets both
        // messages.
        if (!required()) conditional();
        fileKind();
        integer();
        length();
        // The two applied-file name paths skip the quantity rules after their own kind check.
        if (!fileWithoutKind()) quantities();
        listValue();
        if (is(kind, u"ТекстДата") && !v.isEmpty() && ДатаВФорматXML(v).isEmpty())
            error(поле(kНекорректно, caption, tab,
                       QStringLiteral(". Введенное значение не соответствует формату даты \"ДД.ММ.ГГГГ\"")));
        if ((path == QStringLiteral("МПОКАТОПакет") || path == QStringLiteral("МПОКТМОПакет")) &&
            !v.isEmpty() && ЕстьНеЦифры(v))
            error(поле(kНекорректно, caption, tab,
                       QStringLiteral(". Введенное значение содержит символы, отличные от цифр")));
        if (const QString cad = d.sFCadNM.value(r); !cad.isEmpty() && !v.isEmpty())
            ПроверитьКадастровыйНомер(v, ЧислоЯчейки(cad), caption, -1, QString(), true, true, false);
        structure(kind);
        actFile();
        requestQuantities();
        snils();
        innOgrnEmail();
    }

    // Returns true for every row flagged required, filled or not. An empty representative field of
    // the Declarant section is reported only when a representative is given.
    bool required() {
        if (d.sXMLOM.value(r) != QStringLiteral("1")) return false;
        if (!v.isEmpty()) return true;
        if (d.КлючиРазделовM.value(0) == QStringLiteral("Declarant") &&
            path.contains(QStringLiteral("Agent"))) {
            if (!c.представительПуст)
                error(поле(kНеЗаполнено, caption, tab,
                           QStringLiteral(". Если вносятся сведения о представителе организации, данное поле "
                                          "обязательно заполняется")));
        } else
            error(поле(kНеЗаполнено, caption, tab));
        return true;
    }

    void conditional() {
        // Only empty values are looked at, and never under version 2.
        if (!v.isEmpty() || c.версия == 2) return;
        if (path == QStringLiteral("InputData/Documents/Document/AdditionalMap/Scale") ||
            path == QStringLiteral("InputData/Documents/Document/AdditionalMap/DateMap")) {
            const int sw = partner(QStringLiteral("InputData/Documents/Document/AdditionalMap/XMLTextNode"));
            if (sw >= 0 && ticked(sw))
                error(поле(kНеЗаполнено, caption, tab,
                           QStringLiteral(
                               ". Данное поле является обязательным для заполнения в случае, если вносятся "
                               "сведения о картографическом материале. При необходимости снимите галочку "
                               "\"Дополнительная информация к картографическому материалу\"")));
        } else if (path == QStringLiteral("GroupSnils/SNILS") ||
                   path == QStringLiteral("GroupSnils/Address") ||
                   path == QStringLiteral("GroupSnils/Document")) {
            const int sw = partner(QStringLiteral("GroupSnils/XMLTextNode"));
            if (sw < 0) return;
            const bool s = ticked(sw);
            // SNILS is required when "СНИЛС в наличии" is ticked, and Address and Document when it
            // is not. With the box ticked and path Address, false == true holds not, so there is
            // no error.
            if ((path == QStringLiteral("GroupSnils/SNILS")) == s)
                error(поле(kНеЗаполнено, caption, tab,
                           QStringLiteral(". Данное поле является обязательным для заполнения в случае ") +
                               (s ? QStringLiteral("наличия") : QStringLiteral("отсутствия")) +
                               QStringLiteral(" СНИЛС. При необходимости ") +
                               (s ? QStringLiteral("снимите") : QStringLiteral("установите")) +
                               QStringLiteral(" галочку \"СНИЛС в наличии\"")));
        } else if (path == QStringLiteral("PositionInObject/Position/@NumberOnPlan")) {
            const int sw = partner(QStringLiteral("PositionInObject/XMLTextNode"));
            if (sw >= 0 && ticked(sw))
                error(поле(kНеЗаполнено, caption, tab,
                           QStringLiteral(
                               ". Данное поле является обязательным для заполнения в случае расположения в "
                               "пределах объекта недвижимости, не имеющего этажи. При необходимости снимите "
                               "галочку \"Объект недвижимости не имеет этажи\"")));
        }
    }

    // In pdf mode the two applied-file name paths are exempt; "pxz" mode passes type 6, whose
    // message names pdf, xml or zip.
    void fileKind() {
        if (v.isEmpty()) return;
        const QString mode = d.redM.value(r);
        if (mode == QStringLiteral("pdf")) {
            if (path == QStringLiteral("AppliedDocument/Doc4:AppliedFile/@Name") ||
                path == QStringLiteral("AttorneyDocument/Doc4:AppliedFile/@Name"))
                return;
            if (!ПроверитьТипФайла(v, 1))
                error(поле(kНекорректно, caption, tab,
                           QStringLiteral(". Формат файла не соответствует утвержденному формату pdf")));
        } else if (mode == QStringLiteral("pxz") && !ПроверитьТипФайла(v, 6))
            error(поле(
                kНекорректно, caption, tab,
                QStringLiteral(". Формат файла не соответствует утвержденным форматам pdf, xml или zip")));
    }

    void integer() {
        // An sOkrM of "-2" marks an integer field.
        if (d.sOkrM.value(r) != QStringLiteral("-2") || v.isEmpty()) return;
        QString text = QString(v).replace(u',', u'.');
        const double n = ЗначениеЧисла(text);
        QString s = ЧислоВТекст(n);
        // A fractional number is rounded, so its text differs from the entered value. The
        // comparison is with v as entered, not with the dot-replaced text.
        if (std::isfinite(n) && n != std::floor(n)) s = ОкруглитьЦелое(s);
        if (s != v) error(поле(kНекорректноОбяз, caption, tab, QStringLiteral(". Введите целое число")));
    }

    void length() {
        const QString limit = d.kolSimvM.value(r);
        if (limit.isEmpty()) return;
        // A limit ending in '=' asks for exactly ЧислоЯчейки(limit) characters and lets an empty
        // value pass; any other limit is a maximum.
        if (limit.endsWith(u'=')) {
            const int n = ЧислоЯчейки(limit);
            if (!v.isEmpty() && v.size() != n)
                error(поле(kНекорректно, caption, tab,
                           QStringLiteral(". Количество символов в строке должно быть равно ") +
                               QString::number(n)));
        } else if (v.size() > ЧислоЯчейки(limit))
            error(поле(kНекорректно, caption, tab,
                       QStringLiteral(". Количество символов в строке должно быть не более ") + limit));
    }

    // Returns true for the two applied-file name paths, even when no error is found, so plain
    // skips quantities for them.
    bool fileWithoutKind() {
        QString kindPath;
        if (path == QStringLiteral("AttorneyDocument/Doc4:AppliedFile/@Name"))
            kindPath = QStringLiteral("AttorneyDocument/Doc4:AppliedFile/@Kind");
        else if (path == QStringLiteral("AppliedDocument/Doc4:AppliedFile/@Name"))
            kindPath = QStringLiteral("AppliedDocument/Doc4:AppliedFile/@Kind");
        else
            return false;
        const int p = partner(kindPath);
        if (p >= 0 && !v.isEmpty() && partnerText(p).isEmpty())
            error(поле(kНеЗаполнено, d.sCM.value(p), tab));
        return true;
    }

    void quantities() {
        for (const QString& prefix : {QStringLiteral("AppliedDocument/Quantity/"),
                                      QStringLiteral("AttorneyDocument/GKN1:Quantity/")}) {
            if (!path.startsWith(prefix)) continue;
            const QString rest = path.mid(prefix.size());
            const int oq = partner(prefix + QStringLiteral("Qua1:Original/@Quantity")),
                      os = partner(prefix + QStringLiteral("Qua1:Original/@QuantitySheet")),
                      cq = partner(prefix + QStringLiteral("Qua1:Copy/@Quantity")),
                      cs = partner(prefix + QStringLiteral("Qua1:Copy/@QuantitySheet"));
            // The quantities are disabled exactly while the document is electronic; the box
            // itself decides too, so the rule holds whether or not the window applied it yet.
            const int electronic = partner(prefix + QStringLiteral("Qua1:Electronically"));
            // Without all four partners, for a disabled field, or for an electronic document,
            // nothing is checked; a missing electronic box counts as unticked.
            if (oq < 0 || os < 0 || cq < 0 || cs < 0 || !f.доступно(r) || ticked(electronic)) return;
            if (rest == QStringLiteral("Qua1:Copy/@QuantitySheet")) {
                // Only the copy-sheet row reports that all four are empty, so the message appears
                // once per document.
                if (!v.isEmpty() && partnerText(cq).isEmpty())
                    error(поле(kНеЗаполнено, d.sCM.value(cq), tab));
                else if (v.isEmpty() && partnerText(oq).isEmpty() && partnerText(os).isEmpty() &&
                         partnerText(cq).isEmpty())
                    error(QStringLiteral("Не заполнены обязательные поля \"") + d.sCM.value(oq) +
                          QStringLiteral("\", \"") + d.sCM.value(os) + QStringLiteral("\" и/или \"") +
                          d.sCM.value(cq) + QStringLiteral("\", \"") + d.sCM.value(cs) +
                          QStringLiteral("\" на вкладке \"") + tab +
                          QStringLiteral(
                              "\". Если документ предоставляется не в электронном виде, то необходимо "
                              "заполнить хотя бы одну из указанных пар полей"));
            } else if (rest == QStringLiteral("Qua1:Copy/@Quantity")) {
                // A filled count makes its sheet count required when that row is checked later.
                if (!v.isEmpty()) mark(prefix + QStringLiteral("Qua1:Copy/@QuantitySheet"));
            } else if (rest == QStringLiteral("Qua1:Original/@Quantity")) {
                if (!v.isEmpty()) mark(prefix + QStringLiteral("Qua1:Original/@QuantitySheet"));
            } else if (rest == QStringLiteral("Qua1:Original/@QuantitySheet")) {
                if (!v.isEmpty() && partnerText(oq).isEmpty())
                    error(поле(kНеЗаполнено, d.sCM.value(oq), tab));
            }
            return;
        }
    }

    void listValue() {
        const QString dict = d.idCSM.value(r);
        if (!is(d.sEM.value(r), u"Комбо") || dict.isEmpty() || v.isEmpty()) return;
        const QString code = КодИзСправочника(d.справочники, v, dict);
        if (code.isEmpty()) {
            error(поле(kНекорректно, caption, tab,
                       QStringLiteral(
                           ". Введенное значение не соответствует ни одному из списка. Выберите значение из "
                           "списка")));
            return;
        }
        // A document code outside the prefix c.filtrDoc is only a warning.
        if (dict.contains(QStringLiteral("dAllDocuments")) && !c.filtrDoc.isEmpty() &&
            !code.startsWith(c.filtrDoc))
            warning(поле(
                kВозможно, caption, tab,
                QStringLiteral(". Введенное значение не соответствует рекомендациям, указанным в Описании к "
                               "XML-схеме. Выберите значение из списка")));
        const QString gku = QStringLiteral("StatementGKN/Statement/StatementGKU/");
        const bool on = f.доступно(r);
        // The applied-file kinds and the StatementGKN/Type codes mark their dependants even while
        // the field is disabled; the paths after the !on test mark only for an enabled field.
        if (path == QStringLiteral("AppliedDocument/Doc4:AppliedFile/@Kind"))
            mark(QStringLiteral("AppliedDocument/Doc4:AppliedFile/@Name"));
        else if (path == QStringLiteral("AttorneyDocument/Doc4:AppliedFile/@Kind"))
            mark(QStringLiteral("AttorneyDocument/Doc4:AppliedFile/@Name"));
        else if (path == QStringLiteral("StatementGKN/Type")) {
            if (code == QStringLiteral("1"))
                mark(gku + QStringLiteral("Delivery/XMLTextNode"));
            else if (code == QStringLiteral("2") || code == QStringLiteral("4")) {
                mark(gku + QStringLiteral("GKUIS/Uncompleted"));
                mark(gku + QStringLiteral("Delivery/XMLTextNode"));
            } else if (code == QStringLiteral("3"))
                mark(QStringLiteral("StatementGKN/Statement/AdditionalDocument/NumberRegFolder"));
        } else if (!on)
            return;
        else if (path == gku + QStringLiteral("GKU/BasisConsideration/XMLTextNode")) {
            if (code == QStringLiteral("Other")) mark(gku + QStringLiteral("GKU/BasisConsideration/Other"));
        } else if (path == gku + QStringLiteral("Delivery/XMLTextNode")) {
            if (code == QStringLiteral("LinkEmail")) mark(gku + QStringLiteral("Delivery/LinkEmail"));
            if (code == QStringLiteral("OKU") || code == QStringLiteral("MFC"))
                mark(gku + QStringLiteral("Delivery/OKUMFC/NameOKU"));
            if (code == QStringLiteral("MFC") || code == QStringLiteral("PostAddress"))
                mark(gku + QStringLiteral("Delivery/OKUMFC/AddressMFC"));
        } else if (path == gku + QStringLiteral("Delivery/Copy/XMLTextNode")) {
            if (code == QStringLiteral("RefusalNameOKU") || code == QStringLiteral("RefusalMFC"))
                mark(gku + QStringLiteral("Delivery/Copy/OKUMFC/NameOKUCopy"));
            if (code == QStringLiteral("RefusalMFC") || code == QStringLiteral("RefusalPostAddress"))
                mark(gku + QStringLiteral("Delivery/Copy/OKUMFC/AddressMFCCopy"));
        }
    }

    void structure(const QString& kind) {
        const QString key = d.idCSM.value(r);
        if (!is(kind, u"Исправить") || key.isEmpty() || v.isEmpty()) return;
        // Исправить fields hold an XML fragment whose root element must match the key: document
        // keys give "Document", the address keys "Location" or "Address", Clients2017 "Clients",
        // and any other key itself.
        QString root = key;
        static const QStringList documents = {"DocumentD",   "pDocument", "pDocument06",
                                              "DocumentD03", "DocumentP", "DocumentSimple"};
        if (documents.contains(key))
            root = QStringLiteral("Document");
        else if (key == QStringLiteral("Адрес") || key == QStringLiteral("Адрес01"))
            root = QStringLiteral("Location");
        else if (key == QStringLiteral("Адрес05") || key == QStringLiteral("АдресБезНеформ05"))
            root = QStringLiteral("Address");
        else if (key == QStringLiteral("Clients2017"))
            root = QStringLiteral("Clients");
        pugi::xml_document doc;
        QString local;
        if (РазобратьФрагмент(doc, v)) {
            local = QString::fromUtf8(doc.document_element().name());
            // The prefix up to ':' is dropped: "ns:Location" gives "Location". A name without ':'
            // stays whole because indexOf gives -1. A fragment that fails to parse leaves local
            // empty and is reported.
            local = local.mid(local.indexOf(u':') + 1);
        }
        if (local != root)
            error(
                поле(kНекорректно, caption, tab,
                     QStringLiteral(
                         ". Нарушена структура поля. Нажмите кноку \"Заполнить\" и введите данные заново")));
    }

    void actFile() {
        if (path != QStringLiteral("Document/Doc1:AppliedFile/@Name")) return;
        const int p = partner(QStringLiteral("Document/Doc1:AppliedFile/@Kind"));
        if (p < 0) return;
        QString fileKind = partnerText(p);
        ОчиститьЗначение(fileKind, true);
        const QString head =
            QStringLiteral("Некорректно заполнен подраздел \"Приложенный файл\" на вкладке \"") + tab;
        // The file name and the file kind must be both filled or both empty.
        if (!v.isEmpty() && fileKind.isEmpty())
            error(head + QStringLiteral(
                             "\". При заполнении поля \"! Путь к файлу с изображением\" необходимо заполнить "
                             "поле \"! Вид файла по справочнику видов приложенных файлов\""));
        else if (v.isEmpty() && !fileKind.isEmpty())
            error(head +
                  QStringLiteral(
                      "\". При заполнении поля \"! Вид файла по справочнику видов приложенных файлов\" "
                      "необходимо заполнить поле \"! Путь к файлу с изображением\""));
    }

    void requestQuantities() {
        if (path != QStringLiteral("Applied_Document/Quantity/@Copy_Sheet")) return;
        // The error needs all four partners present and empty after cleaning; any missing partner
        // or any filled one ends the check.
        for (const char* n : {"@Original", "@Original_Sheet", "@Copy", "@Copy_Sheet"}) {
            const int p = partner(QStringLiteral("Applied_Document/Quantity/") + QString::fromUtf8(n));
            if (p < 0) return;
            QString t = partnerText(p);
            if (!ОчиститьЗначение(t, true).isEmpty()) return;
        }
        error(QStringLiteral(
                  "Некорректно заполнен подраздел \"! Количество представленных документов\" на вкладке \"") +
              tab +
              QStringLiteral(
                  "\". Необходимо заполнить хотя бы одно из полей \"Количество документов\", \"Количество "
                  "листов\", \"Количество копий\" и/или \"Количество листов в копии\""));
    }

    void snils() {
        static const QStringList masked = {"Declarant/Person/SNILS", "Declarant/Agent/SNILS",
                                           "Owner/PersonO/SNILS"};
        static const QStringList bare = {"Agent/Person2:SNILS", "GroupSnils/SNILS",
                                         "Declarant/GKN1:Person/Person2:SNILS"};
        // Masked SNILS must read "NNN-NNN-NNN NN", for example "123-456-789 01"; bare SNILS must
        // be 11 characters that equal their ВыделитьЧисло(v, 2) result.
        if (masked.contains(path) && !v.isEmpty() && !ПроверитьСНИЛС(v))
            error(поле(kНекорректно, caption, tab,
                       QStringLiteral(". Значение не соответствует формату \"NNN-NNN-NNN NN\"")));
        if (bare.contains(path) && !v.isEmpty()) {
            const QString digits = ВыделитьЧисло(v, 2);
            if (digits.size() != 11 || digits != v)
                error(поле(kНекорректноОбяз, caption, tab,
                           QStringLiteral(". Введите 11 цифр без разделителей")));
        }
        if ((path == QStringLiteral("Agent/Person2:SNILS") ||
             path == QStringLiteral("Declarant/GKN1:Person/Person2:SNILS")) &&
            v.isEmpty())
            warning(поле(kВозможно, caption, tab,
                         QStringLiteral(". Рекомендуется не оставлять данное поле пустым")));
    }

    void innOgrnEmail() {
        static const QStringList codes = {"Declarant/GKN1:Organization/Org2:INN",
                                          "Declarant/GKN1:Organization/Org2:CodeOGRN", "Notary/Not1:INN"};
        static const QStringList emails = {"StatementGKN/Statement/StatementGKU/Delivery/LinkEmail",
                                           "Declarant/GKN1:Person/Person2:Email",
                                           "Declarant/GKN1:Organization/Org2:Email",
                                           "Declarant/GKN1:Governance/Gov2:Email",
                                           "Declarant/GKN1:ForeignOrganization/Foreign1:Email",
                                           "Agent/Person2:Email"};
        if (codes.contains(path)) {
            // An empty code is the required-field rule's to report, once.
            if (v.isEmpty()) return;
            // The required count of digits comes from the field's length limit, the same way as
            // for grid cells.
            const QString limit = d.kolSimvM.value(r);
            const QString digits = ВыделитьЧисло(v, 2);
            if (digits.size() != ЧислоЯчейки(limit) || digits != v) {
                error(поле(kНекорректно, caption, tab,
                           QStringLiteral(". Введите ") + limit + QStringLiteral(" цифр без разделителей")));
                return;
            }
            // OGRN must start with 1, 2 or 5; v is non-empty here.
            if (path == QStringLiteral("Declarant/GKN1:Organization/Org2:CodeOGRN") &&
                !QStringLiteral("125").contains(v.left(1)))
                error(поле(kНекорректно, caption, tab,
                           QStringLiteral(". Номер должен начинаться с цифры 1, 2 или 5")));
            return;
        }
        if (emails.contains(path) && !v.isEmpty() && !ПроверитьEmail(v))
            error(поле(kНекорректно, caption, tab,
                       QStringLiteral(". Введите адрес электронной почты в формате ") + kEmail));
    }
};

// Errors go to the saving protocol with severity 0 and warnings with severity 1, as free text.
class ПротоколФайла final : public ПротоколПроверки {
  public:
    void запись(const QString& message, bool warning) override {
        ProtocolArgs a;
        a.text = message;
        a.form = ProtocolFreeText;
        a.severity = warning ? 1 : 0;
        a.saving = true;
        a.kind = ProtocolSaving;
        ЗаписатьПротокол(a);
    }
};

} // namespace

ПротоколПроверки& протоколСохранения() {
    // A function-local static: one sink, made on the first call and shared by every caller.
    static ПротоколФайла sink;
    return sink;
}

QString ТекстВкладки(const ОпределенияПодзаписи& d, int id) {
    // An id packs the copy above the row: 2015 is row 15 of copy 2, shown as the tab name with
    // "(3)". Copy 0 gets no suffix.
    const int r = id % 1000, k = id / 1000;
    const int s = d.НомерРаздела(d.sRM.value(r));
    QString tab = s >= 0 ? d.ИменаВкладокM.value(s) : QString();
    if (k > 0) tab += u'(' + QString::number(k + 1) + u')';
    return tab;
}

void ПроверитьПоле(ПоляПодзаписи& f, ОпределенияПодзаписи& d, int id, const УсловияПроверки& c,
                   ПротоколПроверки& out) {
    // The aggregate order is f, d, c, out, then id, r, tab, caption, path and v.
    Проверка p{f, d, c, out, 0, 0, {}, {}, {}, {}};
    p.id = id;
    p.r = id % 1000;
    p.tab = ТекстВкладки(d, id);
    // The shared КлючТекущегоРаздела is set to this tab before any rule runs.
    КлючТекущегоРаздела = p.tab;
    p.caption = d.sCM.value(p.r);
    p.path = d.sIM.value(p.r);
    if (is(d.sEM.value(p.r), u"Таблица")) {
        // A table field without a grid is passed over silently.
        if (СеткаПоля* g = f.сетка(id)) p.table(*g);
        return;
    }
    p.plain();
}

bool ПроверитьEmail(const QString& text) {
    const qsizetype at = text.indexOf(u'@');
    if (at < 1 || at == text.size() - 1) return false;
    if (text.count(u'@') > 1) return false;
    const qsizetype dot = text.indexOf(u'.', at);
    return dot >= 0 && dot != text.size() - 1;
}

bool ПроверитьСНИЛС(const QString& text) {
    // Exactly 14 characters, with '-' at 3 and 7, a space at 11 and digits elsewhere.
    if (text.size() != 14) return false;
    for (int i = 0; i < 14; ++i) {
        const QChar ch = text[i];
        if (i == 3 || i == 7) {
            if (ch != u'-') return false;
        } else if (i == 11) {
            if (ch != u' ') return false;
        } else if (!ЭтоЦифра(ch))
            return false;
    }
    return true;
}

// An empty text has no non-digits and gives false.
bool ЕстьНеЦифры(const QString& text) {
    for (const QChar ch : text)
        if (!ЭтоЦифра(ch)) return true;
    return false;
}
