#pragma once
// The program folder ("ПапкаПрограммы"): where plans, documents, templates,
// lists and protocols live "beside the program". ZVT_HOME when set, else the
// folder of the executable when it is writable and no build folder, else
// ~/.local/share/zvt.
#include <QString>

QString ПапкаПрограммы();
// Forgets the resolved folder so that the next call resolves it again (tests).
void сброситьПапкуПрограммы();
// The program folder joined with a relative path written with "\" or "/".
QString вПапкеПрограммы(const QString& relative);
// A folder or file as a field names it: a relative one lies in the program
// folder, whatever folder the program was started from; an absolute one stands
// as it is (FileSystemService::ResolvePath).
QString путьОтПапкиПрограммы(const QString& path);

// The rule behind ПапкаПрограммы: `zvtHome` when not empty; else `executableFolder`
// when it is a writable folder that is not a build folder (one holding
// CMakeCache.txt, which builds and their scripts clear); else `fallback`.
QString выбратьПапкуПрограммы(const QString& zvtHome, const QString& executableFolder,
                              const QString& fallback);
