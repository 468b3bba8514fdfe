/*
 * Builds full paths of the working folders beside the program and keeps eight user values, which a
 * table ties to their settings keys and defaults. Reading fills every global from section User.
 * Writing stores only the entries marked writtenBack, so the archive folder is read but never
 * saved. The default getters are called at read time, for each key.
 */
#include "core/UserPaths.h"

#include "core/Globals.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"

// Shared with the rest of the program through the header; each is an empty string until the read
// fills it.
QString sOpenPath, sOpenRisPath, sImpPath, sExpPath, sTmpPath, sOpenXMLPath, sOpenZIPPath, sTxtLineW;

namespace {
const QString User = QStringLiteral("User");

// One row of the table: the settings key, the global it fills, the function that gives its value
// when the key is missing, and whether it is saved back.
struct UserValue {
    const char16_t* key;
    QString* value;
    QString (*defaultValue)();
    bool writtenBack;
};

// Kept as typed, with a comma; it is held as text here and is not parsed.
QString defaultLineWidth() {
    return QStringLiteral("0,5");
}

// In the order the settings store is read and written.
const UserValue userValues[] = {
    {u"sOpenPath", &sOpenPath, ПапкаПлановПолная, true},
    {u"sOpenRisPath", &sOpenRisPath, ПапкаРастровПолная, true},
    {u"sImpPath", &sImpPath, ПапкаИмпортаПолная, true},
    {u"sExpPath", &sExpPath, ПапкаЭкспортаПолная, true},
    {u"sTmpPath", &sTmpPath, ПапкаШаблоновПолная, true},
    {u"sOpenXMLPath", &sOpenXMLPath, ПапкаЭкспортаПолная, true},
    {u"sOpenZIPPath", &sOpenZIPPath, ПапкаАрхиваПолная, false},
    {u"sTxtLineW", &sTxtLineW, defaultLineWidth, true},
};
} // namespace

QString ПапкаПлановПолная() {
    return вПапкеПрограммы(ПапкаПланов);
}
QString ПапкаРастровПолная() {
    return вПапкеПрограммы(QStringLiteral("Растры"));
}
QString ПапкаДокументовПолная() {
    return вПапкеПрограммы(ПапкаДокументов);
}
QString ПапкаИмпортаПолная() {
    return вПапкеПрограммы(QStringLiteral("Импорт"));
}
QString ПапкаЭкспортаПолная() {
    return вПапкеПрограммы(QStringLiteral("Экспорт"));
}
QString ПапкаАрхиваПолная() {
    return вПапкеПрограммы(QStringLiteral("Архив"));
}
QString ПапкаПолученныхПолная() {
    return вПапкеПрограммы(ПапкаПолученных);
}
QString ПапкаШаблоновПолная() {
    return вПапкеПрограммы(ПапкаШаблонов);
}

QStringList РабочиеПапки() {
    return {ПапкаПлановПолная(),   ПапкаРастровПолная(), ПапкаДокументовПолная(), ПапкаИмпортаПолная(),
            ПапкаЭкспортаПолная(), ПапкаАрхиваПолная(),  ПапкаПолученныхПолная()};
}

void СоздатьРабочиеПапки() {
    const FileSystemService& fs = ФайловаяСистема();
    // Existence is checked first, so an existing folder is left untouched; the result of
    // CreateFolder is ignored.
    for (const QString& folder : РабочиеПапки())
        if (!fs.FolderExists(folder)) fs.CreateFolder(folder);
}

void ПрочитатьПапкиПользователя() {
    for (const UserValue& v : userValues)
        *v.value = settings::get(User, QString::fromUtf16(v.key), v.defaultValue());
}

void ЗаписатьПапкиПользователя() {
    for (const UserValue& v : userValues)
        if (v.writtenBack) settings::save(User, QString::fromUtf16(v.key), *v.value);
}
