#pragma once
// Kinds of address elements for every level of a Russian address (0 region …
// 10 flat), as pairs of an abbreviation and a full name. Two tables that
// differ on a few levels; the first pair of a level is its default type.
#include <QStringList>
#include <array>

// Flat lists: abbreviation at even positions, full name at the following odd one.
using ПарыТиповАдреса = QStringList;
inline std::array<ПарыТиповАдреса, 11> ТипыАдресныхЭлементов, ТипыАдресныхЭлементов2;

// Fills both tables from the data compiled into the program.
void ЗаполнитьТипыАдресныхЭлементов();

// Case-insensitive lookups on one level; empty when nothing matches.
QString СокращениеТипа(const ПарыТиповАдреса& pairs, const QString& fullName);
QString ПолноеНазваниеТипа(const ПарыТиповАдреса& pairs, const QString& abbreviation);
// The level's default type word (its first abbreviation), empty for an empty level.
QString ТипПоУмолчанию(const ПарыТиповАдреса& pairs);
