#pragma once
// The two values through which the modal windows of the program talk with
// their callers: what the caller hands in, and whether the user confirmed.
#include <QString>

class QWidget;

// The general in/out value of the modal windows (a mode going in, the chosen item coming out).
extern int ПараметрДиалога;
// The result of the last modal window: -1 when it was confirmed (OK), 0 when cancelled.
extern int РезультатДиалога;

// The reference-list search: going in the list name, coming out the chosen row
// (code, one blank, text; the text alone for "dConstructions").
extern QString ЗначениеВыбора;
// The code prefix that limits the rows the search lists; empty for all.
extern QString ФильтрКодаВыбора;
// The sub-record editor whose own lists the search covers; none for the main window's lists.
extern QWidget* ФормаСправочникаMDMulti;
