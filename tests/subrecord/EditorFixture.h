#pragma once
// Sub-record editors loaded offscreen the way an opener loads them, with the
// dialog service scripted.
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Settings.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"
#include "platform/ToolBarEx.h"
#include "subrecord/frmMDMulti.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

class EditorFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dlg::script::clear();
        ПараметрДиалога = 0;
        РезультатДиалога = 0;
    }
    void TearDown() override {
        editors.clear();
        dlg::script::clear();
    }
    // An editor of the kind (settings mode for "Настройки"), loaded and shown.
    frmMDMulti* open(const QString& kind, bool show = true) {
        auto w = std::make_unique<frmMDMulti>();
        w->sRVers = kind;
        w->formname = QStringLiteral("Раздел - ") + kind;
        if (kind == QStringLiteral("Настройки")) {
            w->rejim = -1;
            w->formname = kind;
        }
        w->isOwner = QStringLiteral("никто");
        if (!w->Form_Load()) return nullptr;
        // The placement the load restored may be any earlier test's.
        w->resize(900, 700);
        if (show) w->show();
        QApplication::processEvents();
        editors.push_back(std::move(w));
        return editors.back().get();
    }
    QString status(frmMDMulti* w) const { return w->SB1->PanelText(1); }
    // The id of the first copy's field by name.
    static int id(frmMDMulti* w, const char* name) { return w->НомерЗакладки(QString::fromUtf8(name)); }

    std::vector<std::unique_ptr<frmMDMulti>> editors;
};
