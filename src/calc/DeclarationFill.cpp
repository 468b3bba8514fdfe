// The calculate command on a declaration field: the whole declaration copy is
// refilled from a copy of the characteristics and the title page.
#include "calc/Branches.h"
#include "calc/CalcCommon.h"
#include "calc/PassContext.h"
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
#include <string_view>

namespace {

struct ПараДекларации {
    std::u16string_view declaration, characteristics;
    bool shortList, longList;
};
// Pairs of the declaration field and its source, by index; the short list serves code 2.
constexpr ПараДекларации ПарыДекларации[] = {
    {u"ДПлощадь", u"ХПлощадьЗд", true, true},
    {u"ДНомКадКварт", u"ХКадКвартал", true, true},
    {u"ДНазнОНС", u"ХНазнЗд", true, true},
    {u"ДПлощадь", u"Ххарактер", true, true},
    {u"ДСтепГот", u"Хготовность", true, true},
    {u"ДХарОсн", u"ДХарОсн", true, false},
    {u"ДХарОснТабл", u"ХхарактерТабл", false, true},
    {u"ДОКНРегНомер", u"ХОКНРегНомер", false, true},
    {u"ДОКНВид", u"ХОКНВид", false, true},
    {u"ДОКННаименование", u"ХОКННаименование", false, true},
    {u"ДОКНРеквизиты", u"ХОКНРеквизиты", false, true},
    {u"ДОКНДокументы", u"ХОКНДокументы", false, true},
};

} // namespace

bool ДекларацияИзХарактеристик(ПолеКоманды& f) {
    QStringList declarationKeys, characteristicsKeys;
    const bool shortList = ВерсияДокумента < 3;
    for (const ПараДекларации& p : ПарыДекларации)
        if (shortList ? p.shortList : p.longList) {
            declarationKeys << Текст(p.declaration);
            characteristicsKeys << Текст(p.characteristics);
        }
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
    if (ЗаполнитьДекларацию(f.form, declarationKeys, characteristicsKeys, f.base(), copy))
        ОтметитьИзменение(f.form);
    return true;
}
