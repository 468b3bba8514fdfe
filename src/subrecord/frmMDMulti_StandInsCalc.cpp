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

// Passes only the literal name "Расчет" to командаНеГотова. Nothing else happens: no field, table,
// section or file is read or written, and nothing is returned, so a caller gets no sign of the
// outcome.
void frmMDMulti::Расчет() {
    командаНеГотова(QStringLiteral("Расчет"));
}
