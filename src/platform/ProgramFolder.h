#pragma once
// The program folder ("ПапкаПрограммы"): where plans, documents, templates,
// lists and protocols live "beside the program". ZVT_HOME when set, else the
// folder of the executable when writable, else ~/.local/share/zvt.
#include <QString>

QString ПапкаПрограммы();
// Forgets the resolved folder so that the next call resolves it again (tests).
void сброситьПапкуПрограммы();
// The program folder joined with a relative path written with "\" or "/".
QString вПапкеПрограммы(const QString& relative);
