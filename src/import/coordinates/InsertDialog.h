#pragma once
// The one way every importer asks "Параметры вставки" before it writes points:
// modal, fitted to the section of the main window's selected tab. On OK the
// shared ПараметрыВставки hold the user's choice and РезультатДиалога is -1;
// on Cancel or any other close РезультатДиалога is 0 and nothing is changed.
class MainWindowGrids;

// True on OK.
bool ПоказатьПараметрыВставки(MainWindowGrids& window);
