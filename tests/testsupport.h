#pragma once
// Shared test set-up: every test program runs offscreen, with the program
// folder (ZVT_HOME) and the settings file in a fresh temporary folder, and the
// dialog service in scripted mode.
#include <QString>
#include <QByteArray>

namespace testsupport {
// The temporary program folder of this test program.
QString home();
// A fresh, empty folder inside it.
QString freshDir(const QString& name);
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);
QString fixture(const QString& relative);
} // namespace testsupport
