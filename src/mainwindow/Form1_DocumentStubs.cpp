// Stand-ins of the document services until documents are read and written.
#include "mainwindow/Form1.h"

#include "core/Combos.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QLineEdit>
#include <cmath>

void Form1::ОткрытьСписки(bool, int) {}
void Form1::ОткрытьСпискиТаблиц() {
    for (size_t j = 1; j < CmT.size(); ++j)
        if (CmT[j] && int(j) < ОписаниеГраф.ЧислоСтрок() && !ОписаниеГраф.Справочник[j].isEmpty())
            ЗаполнитьКомбоСправочником(*CmT[j], ОписаниеГраф.Справочник[j], QString());
}
void Form1::ЗагрузитьНастройкиТаблиц() {}
void Form1::запомнитьПараметрыXML() {}

bool Form1::СохранитьСпросить(int* answer) {
    // Saving documents comes with the document commands; nothing to ask yet.
    if (answer) *answer = 7;
    return true;
}

void Form1::ДобавитьРаздел(const QString&, bool) { КомандаНеГотова(QStringLiteral("Добавление раздела")); }
void Form1::УдалитьРаздел(const QString&) { КомандаНеГотова(QStringLiteral("Удаление раздела")); }
