/*
 * Turns a region name into its two-digit code through one shared search over the region table. The
 * three front ends differ only in what they do when the name is empty or matches nothing. The
 * plain RegionCod answers "99" or "98" without asking. The window's versions ask first and give
 * "Error!" when the user says No, and RegionCod2 also joins the code to the name.
 */
#include "address/RegionCodes.h"

#include "platform/Dialogs.h"

namespace {

enum class Found { Code, Missing, NotFound };

// The name is lowered once and the table is walked in order, so the first matching pair wins and
// the table's order settles overlapping fragments. For example, «нижний новгород г» passes
// «нижегород» without a match, then matches «Нижний Новгород» and gives 52 before «Новгород» is
// reached.
Found search(const QString& name, QString& code) {
    const QString lower = name.toLower();
    // A lone "-" counts as a missing region, the same as an empty name.
    if (lower.isEmpty() || lower == QStringLiteral("-")) return Found::Missing;
    for (const ПараРегиона& pair : ТаблицаРегионов) {
        const QString c = QString::fromUtf16(pair.код);
        // A name that is exactly a code, such as "77", matches directly, because lowering leaves
        // digits alone. Fragments are stored capitalised and are lowered here before the
        // containment test.
        if (c == lower || lower.contains(QString::fromUtf16(pair.фрагмент).toLower())) {
            code = c;
            return Found::Code;
        }
    }
    return Found::NotFound;
}

// Any answer but No keeps the value.
bool agreed(const QString& question) {
    return dlg::message(question, dlg::Buttons::YesNo, dlg::Icon::Question) != dlg::Answer::No;
}

} // namespace

QString RegionCod(const QString& name) {
    QString code;
    switch (search(name, code)) {
    case Found::Code:
        return code;
    case Found::Missing:
        return QStringLiteral("99");
    case Found::NotFound:
        break;
    }
    return QStringLiteral("98");
}

namespace addressWindow {

QString RegionCod(const QString& name) {
    QString code;
    switch (search(name, code)) {
    case Found::Code:
        return code;
    case Found::Missing:
        return agreed(QStringLiteral(
                   "Значение в поле \"Регион\" отсутствует. \"Да\" - сохранить значение - \"99 - "
                   "значение отсутствует\", \"Нет\" - отменить сохранение."))
                   ? QStringLiteral("99")
                   : QStringLiteral("Error!");
    case Found::NotFound:
        break;
    }
    return agreed(QStringLiteral(
               "Значение в поле \"Регион\" не соответствует ни одному из списка. \"Да\" - сохранить "
               "значение - \"98 - неопределено\", \"Нет\" - отменить сохранение."))
               ? QStringLiteral("98")
               : QStringLiteral("Error!");
}

QString RegionCod2(const QString& name) {
    QString code;
    switch (search(name, code)) {
    case Found::Code:
        return code + u'!' + name;
    case Found::Missing:
        return agreed(QStringLiteral(
                   "Значение в поле \"! Регион\" отсутствует. \"Да\" - сохранить значение - \"99 - "
                   "Значение отсутствует\", \"Нет\" - отменить сохранение."))
                   ? QStringLiteral("99")
                   : QStringLiteral("Error!");
    case Found::NotFound:
        break;
    }
    return agreed(
               QStringLiteral("Значение в поле \"! Регион\" не соответствует ни одному из списка. \"Да\" - "
                              "сохранить значение - \"98 - Неопределено\", \"Нет\" - отменить сохранение."))
               ? QStringLiteral("98!") + name.toLower()
               : QStringLiteral("Error!");
}

} // namespace addressWindow
// The array's size is fixed at 92, so an initializer with fewer pairs would leave the trailing
// pairs null. This assertion rejects such a table at compile time.
static_assert(ТаблицаРегионов.back().код != nullptr, "every pair of the table is filled");
