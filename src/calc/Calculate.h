#pragma once
// The calculate command (F9, the toolbar's "Calculate"): fills the focused
// field or table from the rest of the document, or, on a declaration tab of
// the tab strip, copies a whole declaration from another copy.
class Form1;

void Расчет(Form1& form);
// The third stage alone: the branch of the field `id` (НомерЭлемента) runs.
void РасчетПоля(Form1& form, int id);
