#pragma once
// The main window's copy command: with docxml false it copies the focused
// field or table, or every copyable field and table of the section copy on
// screen, from another copy of the same section; with docxml true it copies a
// compound value from another place of the plan into the focused compound
// field or table row.
class Form1;

void CopyFrom(Form1& form, bool docxml);
