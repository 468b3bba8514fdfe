// A stored compound value may be anything a user's document holds: reading it
// into the fields of an editor, checking every field, making its readable text
// and building it again must never fail, and what is built again must parse.
#include "../subrecord/FragmentFakes.h"

#include "core/XmlFragment.h"
#include "subrecord/FieldCheck.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

namespace {
struct Discard : ПротоколПроверки {
    void запись(const QString&, bool) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    ТекстИзXML(text);
    for (const char* kind : {"Document", "PositionInObject", "Clients2017", "Declarant03", "StatementGKN"}) {
        FakeFields f(QString::fromUtf8(kind));
        const QString key = f.d.КлючиРазделовM.value(0);
        ПрочитатьФрагмент(f, ТекстДляОткрытия(text, key, true), true);
        // Every rule of every field over whatever the value read holds.
        Discard none;
        for (int r = 0; r < f.d.ЧислоСтрок(); ++r)
            if (!f.d.sIM[r].isEmpty()) ПроверитьПоле(f, f.d, r, УсловияПроверки{}, none);
        const QString again = built(f, 0);
        pugi::xml_document doc;
        if (!again.isEmpty() && !РазобратьФрагмент(doc, again)) __builtin_trap();
    }
    return 0;
}
