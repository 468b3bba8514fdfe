#pragma once
// The system's font configuration (its files and the cache of the installed
// fonts), which the first text the program draws needs.

// Reads it now, on the calling thread; later readers find it read. Safe on
// any thread, before or after the application object exists.
void ПрочитатьНастройкиШрифтов();
