#pragma once
// Small painted toolbar pictures: a word on a coloured plate.
#include <QColor>
#include <QIcon>
#include <QString>

QIcon ЗначокСТекстом(const QString& text, const QColor& plate, int pointSize = 7);
// The picture of the version button for a schema-version code.
QIcon ЗначокВерсии(int version);
