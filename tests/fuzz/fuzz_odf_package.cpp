// The ODF package that print opens (a document or template made elsewhere)
// comes as any bytes: read whole within its bounds, or refused with a reason;
// what is read is written back and reads again the same. The template frame
// reader takes the same file through the same zip layer.
#include "InputFile.h"
#include "platform/office/OdfPackage.h"
#include "platform/office/TemplateFrames.h"

#include <QFile>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = входнойФайл(QStringLiteral("t.odt"), QByteArrayView(data, qsizetype(size)));
    if (path.isEmpty()) return 0;
    office::ТекстовыеРамкиODF(path);
    QString error;
    const std::optional<office::ПакетODF> package = office::ПакетODF::Прочитать(path, &error);
    if (!package) {
        if (error.isEmpty()) __builtin_trap();
        return 0;
    }
    const QString copy = путьВходногоФайла(QStringLiteral("copy.odt"));
    if (!package->Записать(copy, &error)) __builtin_trap();
    const std::optional<office::ПакетODF> again = office::ПакетODF::Прочитать(copy, &error);
    if (!again) __builtin_trap();
    for (const QString& part : package->части())
        if (part != QLatin1String("mimetype") && again->часть(part) != package->часть(part)) __builtin_trap();
    return 0;
}
