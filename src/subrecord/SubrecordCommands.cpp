#include "subrecord/SubrecordCommands.h"

#include "mainwindow/FieldWindows.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "subrecord/frmMDMulti.h"

bool ОткрытьПодзапись(Form1* main, ВызовПодзаписи& call, frmMDMulti* parent) {
    QWidget* owner = parent ? static_cast<QWidget*>(parent) : static_cast<QWidget*>(main);
    frmMDMulti window(owner);
    window.sRVers = call.sRVers;
    window.formname = call.formname;
    window.qMain = call.qMain;
    window.kMain = call.kMain;
    window.rowMain = call.rowMain;
    window.rejim = call.rejim;
    window.filtrDoc = call.filtrDoc;
    window.isOwner = call.isOwner;
    window.itsCopy = call.itsCopy;
    window.индексКопии = call.индексКопии;
    window.главное = main;
    if (main) window.документ = документГлавногоОкна(*main);
    window.setFocusOnLogin = call.setFocusOnLogin;
    window.РодительскийРедакторM = parent;
    if (!window.Form_Load()) return false;
    dlg::exec(window);
    // A window closed by other means than its own closing (a test, the end of
    // the program) still leaves its placement and the editor stack as it should.
    if (!window.Выгружено()) window.Form_Unload();
    return window.СохраненоM;
}
