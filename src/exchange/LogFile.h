#pragma once
// Where the exchange log is kept between runs: "exchzvt.log" in the program
// folder, sealed under the user's secret (Secrets.h), the file it replaced kept
// as "exchzvt_bak.log". The log is read at its first use in a run and written
// whenever it changed; a stored file that cannot be read is never overwritten.
#include <QString>

QString ФайлЖурнала();
QString КопияФайлаЖурнала();

// Writes the log (mainLog true) to its file when its text differs from what the
// file holds; the second log document is never stored. False when it should
// have been written and was not.
bool СохранитьЖурнал(bool mainLog = true);

// Forgets the log held in memory, as at the start of a new run (tests).
void ЗабытьЖурнал();
