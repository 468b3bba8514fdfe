#pragma once
// The open plan as the exchange log knows it: the full path of its document file,
// the sending status and counters of the main window's exchange panel, and the
// commands that open the exchange window at the plan. No widgets here: the main
// window hands in what it holds (ДокументОбмена) and shows what comes back.
#include <QString>
#include <functional>

// What the exchange commands read of the open document.
struct ДокументОбмена {
    QString имяФайла;              // the document's name box (TextFile)
    bool всеФайлыОдинПуть = false; // МПВсеФайлыОдинПуть
    QString путьПлана;             // МППутьПлана
    QString путьФайлМП;            // МППутьФайлМП
    QString путьZip;               // XMLПутьКФайлуZIP as the field holds it
};

// The full path by which the log knows the document file; "" for an empty or
// invalid name, or a bare name that should lie in an unnamed plan folder.
QString ПолныйПутьФайла(const QString& name, const ДокументОбмена& doc);

struct СтатусОтправкиИтог {
    QString текст = QStringLiteral("не отправлено.");
    int отправлено = 0;
    int новых = 0;
    // The counter is shown bold while some sent package has news not looked at.
    bool жирный() const { return новых > 0; }
    QString счетчик() const {
        return QString::number(отправлено) + QStringLiteral(" / ") + QString::number(новых);
    }
};
// The sending status of the document file at `fullPath`; a stale "file" marker
// beside sent or planned packages is removed from the log on the way.
СтатусОтправкиИтог СтатусОтправки(const QString& fullPath);

// The first panel of the main window's status bar.
using СтрокаСостояния = std::function<void(const QString&)>;

// Opens the exchange window at the document and its package.
void ОткрытьОбмен(const ДокументОбмена& doc, const СтрокаСостояния& status);
// The exchange panel's buttons: 1 "Обновить все", 2 "Подробнее...", 3 "Отправить".
void КомандаОбмена(int mode, const ДокументОбмена& doc, const СтрокаСостояния& status);
