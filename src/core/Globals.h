#pragma once
// The program's global names and tables, fixed at start and never changed:
// folder names beside the program, the short name that gives the document
// extension, the signature of list files, the symbol and point-sign names.
#include <QString>
#include <QStringList>

inline const QString ЗаголовокПрограммы = QStringLiteral("Тирлант: Техплан строительства");
inline const QString ПапкаПолученных = QStringLiteral("Полученные документы");
inline const QString КраткоеИмя = QStringLiteral("ZVT");
inline const QString ПапкаДокументов = QStringLiteral("Документы ЗВТ");
inline const QString ПапкаШаблонов = QStringLiteral("Шаблоны ЗВТ");
inline const QString ПапкаПланов = QStringLiteral("Планы ЗВТ");
inline const QString ИмяПланаПоУмолчанию = QStringLiteral("План");
// The quotes belong to the value: a list file's first line must begin with all 30 characters.
inline const QString ПодписьФайла = QStringLiteral("\"Тирлант:ТехПланСтроительства\"");
// The signature text itself, as the first field of a record.
inline const QString ТекстПодписиФайла = QStringLiteral("Тирлант:ТехПланСтроительства");

inline const QStringList ИменаСимволов = {
    QStringLiteral("sqrt"), QStringLiteral("delta"), QStringLiteral("2"),     QStringLiteral("rho"),
    QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("sigma"), QStringLiteral("pi"),
    QStringLiteral("summa")};
// The characters the marks stand for, in the order of the names.
inline constexpr char16_t КодыСимволов[] = {0x221A, 0x2206, 0x00B2, 0x03C1, 0x03B1,
                                            0x03B2, 0x03C3, 0x03C0, 0x03A3};

// The text as it is shown on screen: every symbol mark ("<sqrt>", "<2>" …)
// replaced by its character. Stored and printed texts keep the marks.
QString ТекстССимволами(const QString& text);

// Point-sign names in the order of the sign kinds; compared character for character.
inline const QStringList ЗнакиТочек = {
    QStringLiteral("окружн. зал. 1 мм"), QStringLiteral("окружн. зал. 3 мм"), QStringLiteral("окружн. зал."),
    QStringLiteral("окружн."),           QStringLiteral("квадрат 2 мм"),      QStringLiteral("кв.зал. 2 мм"),
    QStringLiteral("квадрат 3 мм"),      QStringLiteral("кв.зал. 3 мм"),      QStringLiteral("точка"),
    QStringLiteral("станция"),           QStringLiteral("квадрат пол."),      QStringLiteral("треуг. вверх"),
    QStringLiteral("треуг. вниз"),       QStringLiteral("треуг. 3 мм с точкой"),
    QStringLiteral("квадр. 2 мм с точкой"), QStringLiteral("окруж. 1 мм с точкой"),
    QStringLiteral("треуг. зал. вверх")};

// The document extension, without the dot.
inline QString РасширениеДокумента() { return КраткоеИмя.toLower(); }

// The program version: major, minor and revision joined by points.
QString ВерсияПрограммы();
