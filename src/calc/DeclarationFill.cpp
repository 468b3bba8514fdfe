// The calculate command on a declaration field: the whole declaration copy is
// refilled from a copy of the characteristics and the title page.
#include "calc/Branches.h"
#include "calc/CalcCommon.h"
#include "calc/PassContext.h"
#include "content/Declaration.h"
#include "content/DeclarationFillOpener.h"
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "import/coordinates/frmInput.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"

#include <QComboBox>
#include <QGroupBox>


bool ДекларацияИзХарактеристик(ПолеКоманды& f) {
    const ПарыДекларации pairs = ПоляДекларацииВерсии(ВерсияДокумента);
    ПараметрДиалога = 2;
    РезультатДиалога = 0;
    int copy = -1;
    {
        frmInput window(&f.form);
        window.setWindowTitle(QStringLiteral("Рассчитать из раздела..."));
        window.Frame6->setTitle(QStringLiteral("Выберите раздел из списка:"));
        // The tab strip shows copy 1 of a section the document lacks; only copies the document has are
        // offered.
        const int section = НомерРаздела(QStringLiteral("Характеристики"));
        for (int t = 1; t <= f.form.TS1->Count(); ++t)
            if (f.form.TS1->Tag(t) == QStringLiteral("Характеристики")) {
                const QString caption = f.form.TS1->Caption(t);
                const int k = Form1::НомерЭкземпляраВкладки(caption);
                if (ЭкземплярДобавлен(k, section)) window.Est->addItem(caption, k);
            }
        if (window.Est->count() == 1) {
            copy = window.Est->itemData(0).toInt();
        } else if (window.Est->count() > 1) {
            window.Est->setCurrentIndex(0);
            dlg::exec(window);
            if (РезультатДиалога == 0) return false;
            copy = ПараметрДиалога;
        }
    }
    if (заполнитьДекларацию(f.form, pairs.декларация, pairs.источник, f.base(), copy))
        ОтметитьИзменение(f.form);
    return true;
}
