/*
 * Runs the XML import, then renumbers the grids and hides the in-cell editors.
 */
#include "import/extracts/ImportCommands.h"

#include "core/GridHelpers.h"
#include "import/extracts/ImportEntry.h"
#include "mainwindow/Form1.h"

void КомандаИмпортXML(Form1& form) {
    ИмпортXML(form);
    ПронумероватьВсеТаблицы();
    form.УбратьКомбо();
}
