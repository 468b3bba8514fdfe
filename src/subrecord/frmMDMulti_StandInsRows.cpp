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

// Only the command's name is passed on; the grid, its selection and its row count stay as they
// are.
void frmMDMulti::ВставитьСтроку() {
    командаНеГотова(QStringLiteral("Вставка строки"));
}

// Always false, the value that otherwise means nothing was deleted, so a caller never counts a row
// as removed.
bool frmMDMulti::УдалитьСтроку(bool) {
    командаНеГотова(QStringLiteral("Удаление строки"));
    return false;
}

// The index is ignored; the toolbar icon, the check states and the placed fields stay as they are.
void frmMDMulti::ВыбратьВидЗаявителя(int) {
    командаНеГотова(QStringLiteral("Выбор вида заявителя"));
}

void frmMDMulti::ЗаблокироватьПоляЗапроса() {
    // Without the KindPersonal field the call is silent; with it only the name is passed on, and
    // no field is locked.
    if (НомерЗакладки(QStringLiteral("Requests_GZK_Realty/KindPersonal")) < 0) return;
    командаНеГотова(QStringLiteral("Блокировка полей запроса"));
}

void frmMDMulti::ПрименитьЗависимостиПолей(int) {
    // The six switch field names that are looked up in turn.
    static const char16_t* switches[] = {u"GroupSnils/XMLTextNode",
                                         u"PositionInObject/XMLTextNode",
                                         u"InputData/Documents/Document/AdditionalMap/XMLTextNode",
                                         u"AttorneyDocument/GKN1:Quantity/Qua1:Electronically",
                                         u"AppliedDocument/Quantity/Qua1:Electronically",
                                         u"StatementGKN/Type"};
    // The name is passed on at most once per call, at the first switch found; when none of them is
    // present, the call is silent.
    for (const char16_t* s : switches)
        if (НомерЗакладки(QString::fromUtf16(s)) >= 0) {
            командаНеГотова(QStringLiteral("Зависимости полей"));
            return;
        }
}
