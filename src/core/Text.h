#pragma once
// Text and value helpers called on every text taken from fields, cells,
// definition tables and imported files. None of them fails or reports: a text
// that does not fit gives the documented fallback. Where a helper takes its
// argument by reference it also stores a changed form of it back.
#include <QByteArray>
#include <QString>
#include <optional>

// The leading number of a text: blanks, tabs and line feeds are skipped, then
// a sign, digits with one ".", an exponent (E or D); "&H"/"&O" read hex/octal.
// 0 when the text does not begin with a number. The comma is no decimal point.
double ЗначениеЧисла(const QString& text);
double ЗначениеЧисла(QStringView text);
// A number as the program writes it: at most 15 significant digits, "." as the
// point, no trailing zeros, no point when whole.
QString ЧислоВТекст(double value);
// The value rounded half away from zero (halfEven: an exact half to the even
// digit) to `digits` decimals, written with exactly that many decimals and "."
// as the point. Rounding works on the decimal text of the number, so 1.005
// gives 1.01 as a person expects (and 1.00 with halfEven).
QString ОкруглитьДесятичное(double value, int digits, bool halfEven = false);

// The whole number nearest to the value (an exact half to the even
// neighbour) when it lies within [min, max]; nothing for a value outside or
// no number at all. Numbers read from fields and files become integers here
// or through the clamp below: a cast of a double out of range is undefined.
std::optional<qint64> ЦелоеВПределах(double value, qint64 min, qint64 max);
// The same, out-of-range values brought to the nearer bound and no number to min.
qint64 ЦелоеОграниченное(double value, qint64 min, qint64 max);

double ЧислоИзЦифр(const QString& text);
QString УбратьДвойныеПробелы(QString& value);
QString ПослеДвоеточия(QString& text, bool shortForm);
QString ВыделитьЧисло(const QString& text, int mode);
QString ИзUTF8(const QByteArray& bytes);
QString ОчиститьЗначение(QString& text, bool dashToEmpty);
QString ОкруглитьЦелое(QString& text);
QString УбратьЗвездочки(QString& text);
QString ДатаВФорматXML(const QString& text);
QString Формат2Знака(QString& text);
bool ЛогическоеЗначение(const QString& text);

// Whole-word helpers that many callers need.
inline bool ЭтоЦифра(QChar c) {
    return c >= u'0' && c <= u'9';
}
// Trimming removes spaces only (tabs and line breaks stay).
QString ОбрезатьПробелы(const QString& text);

// What a box shows of a stored text: the whole text up to `limit` characters;
// of a longer one its start and a line that says it is cut for display only
// (a box lays out a text of megabytes for minutes). Empty when the text is
// shown whole.
constexpr qsizetype kПоказыватьЗнаков = 20000;
QString НачалоДлинногоТекста(const QString& text, qsizetype limit = kПоказыватьЗнаков);
