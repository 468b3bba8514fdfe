#pragma once
// Filling a copy of the declaration from a characteristics copy (main
// characteristic, quarter, purpose, readiness, cultural heritage, the address
// taken apart, the land plots) and from the customer of the title page (the
// right-holders and the representative).
#include <QList>
#include <QString>
#include <QStringList>

class Form1;

// The ten address fields of the declaration, in the order ДАдресСубъект,
// ДАдресМОТип, ДАдресМО, ДАдресНПТип, ДАдресНП, ДАдресНекомОбъед,
// ДАдресУлица, ДАдресДом, ДАдресКорпус, ДАдресИное.
QStringList КлючиАдресаДекларации();

// The address taken apart into the ten fields ("-" for what it lacks). The
// text is address XML, or with `list` the apostrophe-separated form of
// version 02. typeWords: the street keeps its type word ("МПАдресБезПреф"
// ticked); typeFirst: the type word goes before the name ("МПАдресПреф").
QStringList РазобратьАдресДекларации(const QString& text, bool list, bool typeWords, bool typeFirst);

// The declaration and characteristics keys paired by the calculate command for a version.
struct ПарыДекларации {
    QStringList декларация, источник;
};
ПарыДекларации ПоляДекларацииВерсии(int version);

// The rows of the right-holder tables made from a customers fragment:
// persons (columns 1–15 of ФизЛицо) and organisations (columns 1–17 of
// ЮрЛицо from version 06 on, except 33; columns 1–5 otherwise).
struct ЗаказчикиФрагмента {
    QList<QStringList> лица, организации;
    bool прочитан = false; // the fragment was well-formed XML
};
ЗаказчикиФрагмента РазобратьЗаказчиков(const QString& fragment, int version);

// Fills the declaration copy whose field ids start at `offset` from
// characteristics copy `copy` (none when 0 or less: the declarant alone).
void ЗаполнитьДекларацию(Form1& form, const QStringList& поляДекларации, const QStringList& поляИсточника,
                         int offset, int copy);
// Fills the right-holders and the representative of the declaration copy.
void ЗаполнитьДекларациюЗаказчик(Form1& form, int offset);
