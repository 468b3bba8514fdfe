#pragma once
// Opens the window "Добавить дополнительные соединения" for the line table
// whose field id is in ПараметрДиалога; the window appends the chosen lines.
class Form1;

void ОткрытьДобавлениеЛиний(Form1& form);
