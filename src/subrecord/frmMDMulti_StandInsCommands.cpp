// Commands of the editor that are not built yet: each says so in the status bar
// and changes nothing.
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/Files.h"
#include "core/Placement.h"
#include "core/Text.h"
#include "core/Wheel.h"
#include "definitions/Definitions.h"
#include "mainwindow/FieldsInternal.h"
#include "mainwindow/Form1.h"
#include "mainwindow/UserPaths.h"
#include "platform/Cp1251.h"
#include "platform/DatePicker.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/Settings.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"
#include "platform/ToolBarEx.h"
#include "platform/Twips.h"
#include "subrecord/frmMDMulti.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <exception>

// The bool argument is ignored; the call does the same for either value.
void frmMDMulti::Редактирование(bool) {
    командаНеГотова(QStringLiteral("Редактирование вложенных сведений"));
}

// The name is taken from sCM at row id % 1000 and set in quotes. Example: id 2007 reads row 7, so
// every copy of a field gives the same text.
void frmMDMulti::КнопкаПоля(int id) {
    командаНеГотова(QStringLiteral("Кнопка поля \"") + ОпределенияПодзаписи::ячейка(опр.sCM, id % 1000) +
                    u'"');
}

// The field id is ignored.
void frmMDMulti::ОчиститьПоля(int) {
    командаНеГотова(QStringLiteral("Очистка полей"));
}

// The section key and the flag are ignored.
void frmMDMulti::ДобавитьРаздел(const QString&, bool) {
    командаНеГотова(QStringLiteral("Добавление раздела"));
}

void frmMDMulti::УдалитьРаздел() {
    командаНеГотова(QStringLiteral("Удаление раздела"));
}

void frmMDMulti::ВставкаСимвола() {
    командаНеГотова(QStringLiteral("Вставка символа"));
}

void frmMDMulti::CopyFrom(bool) {
    командаНеГотова(QStringLiteral("Копирование из документов плана"));
}

// A negative section or an already added copy returns without a word; only a copy that is missing
// reaches командаНеГотова.
void frmMDMulti::ДобавитьНеобязательныйРаздел(int section, int copy) {
    // Every section of the editor's kinds is always present, so an added copy is the rule.
    if (section < 0 || ЭкземплярДобавленM(copy, section)) return;
    командаНеГотова(QStringLiteral("Добавление необязательного раздела"));
}
