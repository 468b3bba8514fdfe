#pragma once
// The computed-field pass: derives the hidden fields of the open document
// (rows of type "Расчет" and hidden text fields) from what the user typed,
// for the printed forms, the registry XML or the engineer data of the act.
// It reports nothing and never marks the document modified.
class Form1;

// onlyEngineer (ТолькоКИ): the run serves the engineer data of the act; forXml
// (ДляXML): it serves the registry XML of schema code xmlVersion (ВерсияXML).
void РасчетВиртуальных(Form1& form, bool onlyEngineer, bool forXml, int xmlVersion);
// The first step: conclusion, title and act lines, characteristics and object
// address texts, declaration print values.
void РасчетВиртуальныхРазделов(Form1& form, bool onlyEngineer, bool forXml, int xmlVersion);
// Called when the version-2 address texts are done; it has nothing to do.
void РасчетВиртуальныхАдрес(Form1& form);
