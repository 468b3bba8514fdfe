#pragma once
// Window geometry is kept in twips (1/1440 inch), as the program has always
// stored it; this is the one place where twips become pixels and back.
#include <QtGlobal>

constexpr double TwipsPerPixel = 15.0; // 96 pixels per inch

inline int ТвипыВПиксели(double twips) { return qRound(twips / TwipsPerPixel); }
inline double ПикселиВТвипыЧисло(int pixels) { return pixels * TwipsPerPixel; }
