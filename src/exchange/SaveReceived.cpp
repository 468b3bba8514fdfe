/*
 * Decodes a Base64 document from a registry response into the folder of received documents and
 * records it under the package's "zip" in the log. The save reads the response's first name, type,
 * date and num, checks the content and the file name, settles a clash with an existing file by
 * asking, writes the file atomically after clearing leftovers of earlier saves, optionally
 * decrypts it, and then puts a "receipt" first under the zip.
 */
#include "exchange/SaveReceived.h"

#include "core/Globals.h"
#include "core/UserPaths.h"
#include "core/XmlFragment.h"
#include "definitions/Definitions.h"
#include "exchange/Envelope.h"
#include "exchange/Packages.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstring>

namespace {

const QString kModuleError = QStringLiteral("Ошибка при обновлении/получении файла outdoc. Ошибка в модуле "
                                            "восстановления. Ошибка: ");
const QString kSaveError =
    QStringLiteral("Ошибка при обновлении/получении файла outdoc. Не удалось сохранить файл. Ошибка: ");

// Run-time error numbers as the program has always reported them.
constexpr int kBadFileName = 52;
constexpr int kFileExists = 58;
constexpr int kAccessError = 75;
constexpr int kInvalidData = 5;

// The message is kSaveError, the number, a blank and the description.
void ошибкаСохранения(int number, const QString& description) {
    dlg::error(kSaveError + QString::number(number) + u' ' + description);
}

// Returns the part after the last colon, so "ns:date" matches "date"; a name without a colon comes
// back whole.
const char* локальноеИмя(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// The text of an element with all its descendants, as the DOM gives it.
QString текстУзла(pugi::xml_node element) {
    std::string text;
    ОбойтиПотомков(element, [&](const pugi::xml_node& n) {
        // Only text and CDATA nodes count, joined in document order: <name>A<b>B</b>C</name> gives
        // "ABC".
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
        return ШагОбхода::Внутрь;
    });
    return QString::fromUtf8(text);
}

struct Описание {
    QString name, type, date, num;
};

// The first name, type, date and num of the whole document, in one walk.
Описание прочитатьОписание(pugi::xml_node description) {
    Описание d;
    // found[] starts as null nodes; an element is kept only for the first match of each name, so a
    // later "name" does not replace an earlier one.
    pugi::xml_node found[4];
    const char* const wanted[4] = {"name", "type", "date", "num"};
    int left = 4;
    ОбойтиПотомков(description.root(), [&](const pugi::xml_node& n) {
        if (n.type() != pugi::node_element) return ШагОбхода::Мимо;
        const char* local = локальноеИмя(n.name());
        for (int i = 0; i < 4; ++i)
            if (!found[i] && std::strcmp(local, wanted[i]) == 0) {
                found[i] = n;
                --left;
            }
        // Once all four are found the walk stops, and the rest of the response is not visited.
        return left ? ШагОбхода::Внутрь : ШагОбхода::Стоп;
    });
    d.name = текстУзла(found[0]);
    d.type = текстУзла(found[1]);
    d.date = текстУзла(found[2]);
    d.num = текстУзла(found[3]);
    return d;
}

} // namespace

// A high surrogate followed by a low one is joined into one code point and both units are
// consumed; a lone half stays one unit, falls under Other_Surrogate and fails.
bool ТекстВиденКакЕсть(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        switch (QChar::category(c)) {
        case QChar::Other_Control:       // C0 and C1
        case QChar::Other_Format:        // direction marks, zero-width ones, soft hyphen, BOM, tags
        case QChar::Other_Surrogate:     // half a character
        case QChar::Other_PrivateUse:    // a font's own pictures
        case QChar::Separator_Line:      // U+2028
        case QChar::Separator_Paragraph: // U+2029
            return false;
        default:
            break;
        }
        // Noncharacters such as U+FFFE or U+FDD0 pass the category switch, so they are refused
        // here.
        if (QChar::isNonCharacter(c)) return false;
        // Characters that show as nothing though they are no format characters:
        // the Hangul fillers, the combining grapheme joiner, Khmer inherent
        // vowels, Mongolian and other variation selectors, the reserved
        // specials before U+FFF9.
        if (c == 0x034f || c == 0x115f || c == 0x1160 || c == 0x17b4 || c == 0x17b5 ||
            (c >= 0x180b && c <= 0x180f) || c == 0x3164 || (c >= 0xfe00 && c <= 0xfe0f) || c == 0xffa0 ||
            (c >= 0xfff0 && c <= 0xfff8) || (c >= 0xe0100 && c <= 0xe01ef))
            return false;
    }
    return true;
}

// The checks run on the NFKC form, so "a．．b" with fullwidth full stops reads as "a..b" and is
// refused, as are "", " x.pdf" and ".x"; callers still store the name as given.
bool ИмяПолученногоГодится(const QString& name) {
    if (!ТекстВиденКакЕсть(name)) return false;
    // What the name looks like: a fullwidth or small dot is a dot to the eye,
    // a fullwidth solidus a slash, a no-break space a blank.
    const QString seen = name.normalized(QString::NormalizationForm_KC);
    if (seen.isEmpty() || seen.trimmed() != seen || seen.startsWith(u'.') || seen.endsWith(u'.') ||
        seen.contains(QStringLiteral("..")))
        return false;
    for (QChar c : seen)
        if (c == u'/' || c == u'\\') return false;
    return true;
}

namespace {

// The names a save of the document may write: its own, the name without ".enc"
// that the decryption writes, and the copies " (n)" of both.
QStringList именаСохранения(const QString& fileName) {
    // For a name ending in ".enc" (any case) both it and the name without ".enc" are listed; each
    // then adds base " (n)" plus its extension for n from 1 to kИменКопийМакс.
    const FileSystemService& fs = ФайловаяСистема();
    QStringList own{fileName};
    if (fileName.right(4).compare(QLatin1String(".enc"), Qt::CaseInsensitive) == 0)
        own << fileName.chopped(4);
    QStringList names = own;
    for (const QString& o : own) {
        const QString base = fs.GetBaseName(o), ext = fs.GetExtensionName(o);
        const QString tail = ext.isEmpty() ? QStringLiteral(")") : QStringLiteral(").") + ext;
        for (int n = 1; n <= kИменКопийМакс; ++n)
            names << base + QStringLiteral(" (") + QString::number(n) + tail;
    }
    return names;
}

// Overwrites an existing attribute in place or appends it last, as UTF-8.
void задатьАтрибут(pugi::xml_node e, const char* name, const QString& value) {
    pugi::xml_attribute a = e.attribute(name);
    if (!a) a = e.append_attribute(name);
    a.set_value(value.toUtf8().constData());
}

// A receipt is matched by its sfile path ignoring case; a match is moved to the front, otherwise a
// new one is made there, so the first receipt is the latest save and saving a path again adds no
// second receipt. All four attributes are rewritten; a null zip records nothing.
void записатьПолучение(pugi::xml_node zip, const QString& path, const Описание& d, const QString& date) {
    if (!zip) return;
    pugi::xml_node receipt;
    for (pugi::xml_node c = zip.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && std::strcmp(c.name(), "receipt") == 0 &&
            QString::fromUtf8(c.attribute("sfile").value()).compare(path, Qt::CaseInsensitive) == 0) {
            receipt = c;
            break;
        }
    if (receipt) {
        if (receipt != zip.first_child()) zip.prepend_move(receipt);
    } else {
        receipt = zip.prepend_child("receipt");
    }
    задатьАтрибут(receipt, "sname", d.name);
    задатьАтрибут(receipt, "sdate", date);
    задатьАтрибут(receipt, "snum", d.num);
    задатьАтрибут(receipt, "sfile", path);
}

} // namespace

// A function-local static, so a replacement set through the returned reference holds for every
// later save; the default passes a local copy of path to РасшифроватьФайлДиалог.
РасшифровкаФайла& РасшифровкаПолученныхФайлов() {
    static РасшифровкаФайла decrypt = [](const QString& path, bool quiet, const QString& content) {
        QString target = path;
        return РасшифроватьФайлДиалог(target, quiet, content);
    };
    return decrypt;
}

QString СохранитьПолученныйДокумент(pugi::xml_node description, const QString& content,
                                    const QString& fileName, pugi::xml_node zip, bool decrypt,
                                    bool& overwriteAll, const std::function<void(const QString&)>& status) {
    if (!description) return {};
    const Описание d = прочитатьОписание(description);
    QString name = d.name;
    // Name falls back to the classifier entry for type in "dAllDocuments", then to "Полученный
    // документ"; stored carries that name into the receipt while num stays as read.
    if (name.isEmpty() && !d.type.isEmpty())
        name = НайтиВКлассификаторе(d.type, QStringLiteral("dAllDocuments"), false);
    if (name.isEmpty()) name = QStringLiteral("Полученный документ");
    Описание stored = d;
    stored.name = name;
    QString date;
    if (!d.date.isEmpty()) {
        qint32 fraction = 0;
        // The fraction is discarded; a date that does not read is shown as the fallback of
        // РазобратьДатуISO.
        date = РазобратьДатуISO(d.date, fraction).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    // Empty content, like a null description above, returns "" without a message.
    if (content.isEmpty()) return {};

    // Whitespace from line-wrapped Base64 is removed before a strict decode; toLatin1 turns
    // characters outside Latin-1 into '?', so such content fails with number 5.
    QByteArray base64 = content.toLatin1();
    base64.removeIf([](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; });
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        dlg::error(kModuleError + QString::number(kInvalidData) +
                   QStringLiteral(" Содержимое документа не является текстом в кодировке Base64."));
        return {};
    }
    const QByteArray bytes = decoded.decoded;
    if (bytes.isEmpty()) return {};

    if (!ИмяПолученногоГодится(fileName)) {
        ошибкаСохранения(kBadFileName, QStringLiteral("Недопустимое имя файла \"%1\".").arg(fileName));
        return {};
    }
    const FileSystemService& fs = ФайловаяСистема();
    const QString folder = ПапкаПолученныхПолная();
    QString target = fs.BuildPath(folder, fileName);
    // With overwriteAll already set the question is skipped and the file is overwritten. None
    // returns ""; No overwrites; Cancel overwrites and sets overwriteAll for later saves; Yes
    // takes a free copy name.
    if (fs.FileExists(target) && !overwriteAll) {
        const dlg::Answer a = dlg::messageEscapeNone(
            QStringLiteral("Полученный файл \"%1\" уже существует в папке \"%2\". \"Да\" - сохранить копию, "
                           "\"Нет\" - перезаписать файл, \"Отмена\" - перезаписать всё.")
                .arg(fileName, folder),
            dlg::Buttons::YesNoCancel, dlg::Icon::Question);
        if (a == dlg::Answer::None) return {};
        if (a == dlg::Answer::Cancel) overwriteAll = true;
        if (a == dlg::Answer::Yes) {
            const std::optional<QString> free = СвободноеИмяКопии(target);
            if (!free) {
                ошибкаСохранения(
                    kFileExists,
                    QStringLiteral("Нет свободного имени для копии файла \"%1\".").arg(fileName));
                return {};
            }
            target = *free;
        }
    }
    // What earlier saves of this document left when they were cut short goes.
    cp1251::removeLeftoverTemporaries(folder, именаСохранения(fileName));
    QString error;
    if (!cp1251::writeFileAtomically(target, bytes, &error)) {
        ошибкаСохранения(kAccessError, QStringLiteral("Файл \"%1\" не записан: %2.").arg(target, error));
        return {};
    }
    const QString result =
        QStringLiteral("Полученный файл \"%1\" сохранен в файле \"%2\".").arg(fileName, target);
    // The status panel shows the progress text and then the decryption's answer, which is empty
    // when no decryption function is set; the receipt is written whatever the answer.
    if (decrypt) {
        if (status) status(QStringLiteral("Идет расшифрование файла \"%1\"...").arg(fs.GetFileName(target)));
        const QString answer =
            РасшифровкаПолученныхФайлов() ? РасшифровкаПолученныхФайлов()(target, true, content) : QString();
        if (status) status(answer);
    }
    // target is the final path, so a copy " (n)" is what the receipt names.
    записатьПолучение(zip, target, stored, date);
    return result;
}
