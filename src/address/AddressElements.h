#pragma once
// Type words of address elements. An element text is its name followed by
// the word(s) saying what kind of object it is («Тверская ул», «12 д»); these
// routines look the words up, make sure a text ends in an abbreviated type
// (silently, or asking the user first) and drop the type or move it in front.
// They read the tables of definitions/AddressTypes and keep no state.
#include <QString>

// True when printed address texts leave the type words of their elements out
// (the print setting "МПАдресБезПреф" is not ticked). Every routine that
// builds such a text sets it from the setting before use.
inline bool АдресНеБезПреф = false;

// The abbreviation of a type word on a level (0 region … 10 apartment):
// an abbreviation comes back as passed, a full name gives the abbreviation
// before it; empty when the level has no such word. The first looks in
// ТипыАдресныхЭлементов, the second in ТипыАдресныхЭлементов2.
QString ТипАдресаКраткий(const QString& text, int level);
QString ТипАдресаПолный(const QString& text, int level);

// The element text ending in an abbreviated type: a trailing type word (up to
// three words on levels 0–6) is abbreviated, a missing one gets the level's
// default type. Level 0 has no types: the text comes back as passed.
QString НормализоватьАдресныйЭлемент(const QString& text, int level);

// The same over ТипыАдресныхЭлементов2, but before a default type is added
// the user is asked; "Error!" when they refuse.
QString ПроверитьТипАдресногоЭлемента(const QString& text, int level);

// Asks whether the level's default type (of ТипыАдресныхЭлементов2) may be
// saved for an element without one (orWrong: without one or with a wrong
// one); false only when the user answers No.
bool askDefaultType(int level, bool orWrong);

// The text without its last word (cut), or with the last word moved to the
// front; the result keeps the blank it was split at and the callers trim it.
QString ПеренестиТипАдреса(const QString& text, bool cut);
