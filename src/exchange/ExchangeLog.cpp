#include "exchange/ExchangeLog.h"

#include "core/XmlFragment.h"
#include "core/XmlPaths.h"
#include "exchange/Envelope.h"
#include "exchange/LogFile.h"
#include "exchange/Password.h"
#include "exchange/Secrets.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/OutsideFile.h"
#include "platform/ProgramFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sstream>
#include <string>
#include <string_view>

pugi::xml_document ЖурналОбмена;

namespace {

// Asked for by nobody yet, but kept apart so that it can never disturb the main log.
pugi::xml_document ДокументЖурналаВторой;

const char* const kRootName = "root";
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

// What the stored file holds as this run knows it: the text last read from it or
// written to it, and the file's size and time then. A file that differs from
// that was written by someone else and is read before it is replaced.
struct StoredState {
    bool known = false;
    QString text;
    qint64 size = -1;
    QDateTime modified;
    // The file state whose failure was last told, so that a window activated
    // again after the message does not bring the message back at once.
    QString toldFailure;
};
StoredState& stored() {
    static StoredState s;
    return s;
}

QString fileStamp(const QFileInfo& info) {
    return QString::number(info.size()) + u'@' + info.lastModified().toString(Qt::ISODateWithMs);
}

void remember(const QString& text) {
    const QFileInfo info(ФайлЖурнала());
    StoredState& s = stored();
    s.known = true;
    s.text = text;
    s.size = info.exists() ? info.size() : -1;
    s.modified = info.exists() ? info.lastModified() : QDateTime();
}

bool unchangedSinceKnown() {
    const QFileInfo info(ФайлЖурнала());
    const StoredState& s = stored();
    if (!s.known) return false;
    if (!info.exists()) return s.size < 0;
    return info.size() == s.size && info.lastModified() == s.modified;
}

bool hasExpectedRoot(const pugi::xml_document& doc) {
    return std::string_view(doc.document_element().name()) == kRootName;
}

// The log's whole text: the declaration, then the elements on one line.
QString textOf(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    QString text = QString::fromStdString(out.str());
    if (doc.first_child().type() != pugi::node_declaration) text.prepend(QString::fromLatin1(kDeclaration));
    return text;
}

bool parse(pugi::xml_document& doc, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return doc.load_buffer(utf8.constData(), size_t(utf8.size()),
                           pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8) &&
           doc.document_element();
}

enum class Reading { NoFile, Read, CannotOpen, Corrupt };

const QString kUnavailable = QStringLiteral("Функции отправки запросов на портал Росреестра недоступны.");

// Why the stored file could not be read, in the user's words, naming the file.
QString whyUnsealed(ОтказРаспечатывания why, const QString& log) {
    const QString key = ФайлСекретаПаролей();
    switch (why) {
    case ОтказРаспечатывания::НетСекрета:
        return QStringLiteral("Журнал обмена \"") + log + QStringLiteral("\" зашифрован ключом из файла \"") +
               key +
               QStringLiteral("\", а этого файла больше нет. Без него журнал не прочитать: сведения об "
                              "отправленных пакетах из него утрачены.\nЧтобы начать новый журнал, удалите "
                              "или переместите файл \"") +
               log + QStringLiteral("\".");
    case ОтказРаспечатывания::СекретНеЧитается:
        return QStringLiteral("Не удалось прочитать файл ключа \"") + key +
               QStringLiteral("\", которым зашифрован журнал обмена \"") + log +
               QStringLiteral("\": нет прав на чтение.");
    case ОтказРаспечатывания::СекретПоврежден:
        return QStringLiteral("Файл ключа \"") + key +
               QStringLiteral("\", которым зашифрован журнал обмена \"") + log +
               QStringLiteral("\", поврежден: журнал не прочитать.");
    case ОтказРаспечатывания::НеЗапечатано:
        return QStringLiteral("Файл журнала обмена \"") + log +
               QStringLiteral("\" поврежден: в нем нет зашифрованного журнала.");
    case ОтказРаспечатывания::НеОткрывается:
    case ОтказРаспечатывания::Нет:
        break;
    }
    return QStringLiteral("Журнал обмена \"") + log + QStringLiteral("\" не открывается ключом из файла \"") +
           key +
           QStringLiteral("\": журнал поврежден или зашифрован другим ключом (например, ключ был утерян и "
                          "создан заново). Прочитать его больше нельзя.\nЧтобы начать новый журнал, удалите "
                          "или переместите файл \"") +
           log + QStringLiteral("\".");
}

// The stored log in `doc` (which is left empty unless the file was read); what
// went wrong, for the user, in *problem.
Reading readStored(pugi::xml_document& doc, QString* text, QString* problem = nullptr) {
    doc.reset();
    const QString path = ФайлЖурнала();
    // No log yet is nothing at the path, or an empty file; a pipe, a device, a
    // socket or a folder in its place is told by the read below and never replaced.
    const outside::Чтение there = outside::проверить(path);
    if (there.нетФайла() || (there.ok() && there.размер == 0)) return Reading::NoFile;
    QString error;
    const std::optional<QByteArray> bytes = ПрочитатьФайлБайты(path, &error);
    if (!bytes) {
        if (problem)
            *problem = QStringLiteral("Не удалось прочитать файл журнала обмена \"") + path +
                       QStringLiteral("\": ") + error + u'.';
        return Reading::CannotOpen;
    }
    ОтказРаспечатывания why = ОтказРаспечатывания::Нет;
    const QString plain = РасшифроватьМодульОтправки(QString::fromLatin1(*bytes), &why);
    if (why != ОтказРаспечатывания::Нет) {
        if (problem) *problem = whyUnsealed(why, path);
        return Reading::CannotOpen;
    }
    if (!parse(doc, plain) || !hasExpectedRoot(doc)) {
        doc.reset();
        if (problem)
            *problem = QStringLiteral("Файл журнала обмена \"") + path +
                       QStringLiteral("\" поврежден: в нем нет журнала, который программа может прочитать.");
        return Reading::Corrupt;
    }
    if (text) *text = plain;
    return Reading::Read;
}

void tellOnce(const QString& message) {
    const QString stamp = fileStamp(QFileInfo(ФайлЖурнала()));
    if (stored().toldFailure == stamp) return;
    stored().toldFailure = stamp;
    dlg::error(message);
}

// Builds the log anew from the stored file or as an empty log; leaves it empty
// when the file is there but cannot be read, saying why.
void СоздатьЖурнал(pugi::xml_document& doc, bool mainLog) {
    doc.reset();
    if (mainLog) {
        QString text, problem;
        switch (readStored(doc, &text, &problem)) {
        case Reading::Read:
            remember(text);
            stored().toldFailure.clear();
            return;
        case Reading::CannotOpen:
        case Reading::Corrupt:
            tellOnce(problem + u'\n' + kUnavailable);
            return;
        case Reading::NoFile:
            break;
        }
    }
    doc.load_string((kDeclaration + std::string("<root/>")).c_str(),
                    pugi::parse_default | pugi::parse_declaration);
}

int number(pugi::xml_node element, const char* name) {
    return element.attribute(name).as_int(0);
}

void setAttribute(pugi::xml_node element, const char* name, int value) {
    pugi::xml_attribute a = element.attribute(name);
    if (!a) a = element.append_attribute(name);
    a.set_value(value);
}

// The version of the program that last opened the log; event identifiers of a
// log older than the threshold are cleared.
void ВерсияЖурнала(pugi::xml_document& doc) {
    pugi::xml_node root = doc.select_node("//root").node();
    if (!root) return;
    const int major = number(root, "major"), minor = number(root, "minor"),
              revision = number(root, "revision");
    constexpr int kMajor = 0, kMinor = 0, kRevision = 0;
    const bool older = major < kMajor || (major == kMajor && minor < kMinor) ||
                       (major == kMajor && minor == kMinor && revision < kRevision);
    if (older) {
        for (const pugi::xpath_node& n : doc.select_nodes("//certificates")) {
            pugi::xml_node c = n.node();
            pugi::xml_attribute a = c.attribute("lastEventID");
            if (!a) a = c.append_attribute("lastEventID");
            a.set_value("");
        }
    }
    setAttribute(root, "major", ZVT_VERSION_MAJOR);
    setAttribute(root, "minor", ZVT_VERSION_MINOR);
    setAttribute(root, "revision", ZVT_VERSION_PATCH);
    СохранитьЖурнал(true);
}

bool wantedMatch(int n) {
    if (СчетчикУзлов == n) return true;
    ++СчетчикУзлов;
    return false;
}

pugi::xml_node НайтиУзелЖурналаРекурсивно(pugi::xml_node element, std::string_view lastStep,
                                          std::string_view parentStep, int n) {
    if (element.type() != pugi::node_element) return {};
    const bool attributeMode = !lastStep.empty() && lastStep.front() == '@';
    std::string attributeName;
    for (char c : lastStep)
        if (c != '@') attributeName += c;
    auto carries = [&](const pugi::xml_node& e) {
        return parentStep == e.name() && e.attribute(attributeName.c_str());
    };

    if (attributeMode) {
        if (carries(element) && wantedMatch(n)) return element;
    } else if (lastStep == element.name() && parentStep == element.parent().name()) {
        if (wantedMatch(n)) return element;
    }

    // The log is walked on a fixed stack: a hand-edited file may nest deeply.
    pugi::xml_node found;
    ОбойтиПотомков(element, [&](const pugi::xml_node& e) {
        if (e.type() != pugi::node_element) return ШагОбхода::Мимо;
        const bool match =
            attributeMode ? carries(e) : lastStep == e.name() && parentStep == e.parent().name();
        if (!match) return ШагОбхода::Внутрь;
        if (wantedMatch(n)) {
            found = e;
            return ШагОбхода::Стоп;
        }
        return attributeMode ? ШагОбхода::Внутрь : ШагОбхода::Мимо;
    });
    return found;
}

} // namespace

QString ФайлЖурнала() {
    return вПапкеПрограммы(QStringLiteral("exchzvt.log"));
}

QString КопияФайлаЖурнала() {
    return вПапкеПрограммы(QStringLiteral("exchzvt_bak.log"));
}

bool СохранитьЖурнал(bool mainLog) {
    if (!mainLog || !hasExpectedRoot(ЖурналОбмена)) return true;
    const QString text = textOf(ЖурналОбмена);
    const QString path = ФайлЖурнала();
    if (!unchangedSinceKnown()) {
        // Someone else wrote the file (or this run never read it): it is replaced
        // only when it is a log this program can read, so nothing unreadable is lost.
        pugi::xml_document other;
        QString otherText;
        const Reading r = readStored(other, &otherText);
        if (r == Reading::CannotOpen || r == Reading::Corrupt) return false;
        if (r == Reading::Read)
            remember(otherText);
        else
            remember(QString());
    }
    if (stored().known && stored().text == text && QFileInfo::exists(path)) return true;
    const std::optional<QString> sealed = ЗашифроватьМодульОтправки(text);
    if (!sealed) return false;
    if (QFileInfo::exists(path)) {
        const std::optional<QByteArray> previous = ПрочитатьФайлБайты(path);
        if (!previous) return false;
        cp1251::AtomicFile copy(КопияФайлаЖурнала(), 0600);
        copy.write(previous->constData(), previous->size());
        if (!copy.commit()) return false;
    }
    const QByteArray bytes = sealed->toLatin1();
    cp1251::AtomicFile file(path, 0600);
    file.write(bytes.constData(), bytes.size());
    if (!file.commit()) return false;
    remember(text);
    return true;
}

void ЗабытьЖурнал() {
    ЖурналОбмена.reset();
    ДокументЖурналаВторой.reset();
    stored() = StoredState{};
}

bool ЖурналЗагружен(bool mainLog) {
    pugi::xml_document& doc = mainLog ? ЖурналОбмена : ДокументЖурналаВторой;
    if (!hasExpectedRoot(doc)) СоздатьЖурнал(doc, mainLog);
    if (!hasExpectedRoot(doc)) return false;
    if (mainLog) {
        ВерсияЖурнала(doc);
        СохранитьЖурнал(true);
    }
    return true;
}

pugi::xml_node НайтиУзелЖурнала(pugi::xml_node start, const QString& path, int n) {
    СчетчикУзлов = 0;
    const QStringList parts = path.split(u'/');
    // Without a parent step nothing can match: the document node has no element name.
    if (parts.size() < 2 || parts[parts.size() - 2].isEmpty()) return {};
    const std::string lastStep = parts.last().toStdString();
    const std::string parentStep = parts[parts.size() - 2].toStdString();
    return НайтиУзелЖурналаРекурсивно(start, lastStep, parentStep, n);
}
