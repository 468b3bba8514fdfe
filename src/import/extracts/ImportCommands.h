#pragma once
// The main window's command "Импорт сведений из XML-файла...".
class Form1;

// The import, then the renumbering of the grids and the hiding of the in-cell
// editors, whatever the import's outcome.
void КомандаИмпортXML(Form1& form);
