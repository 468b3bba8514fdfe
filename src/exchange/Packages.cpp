/*
 * Turns a document-file entry of the exchange log into rows of the package tree and fields of its
 * detail panel, and reads the dates the log keeps. ПакетыЗаписи lists the entry's "file" markers
 * and the "zip" packages of its "send" and "plan" children, saving in each row the child positions
 * it came from. ЭлементПакета follows those positions back to the node, so both must see the same
 * entry. ПакетыЗаписи first deletes filezip-less packages from the log itself. СведенияЗаписи
 * fills the panel from the entry and one chosen record.
 */
#include "exchange/Packages.h"

#include "core/Text.h"
#include "platform/FileSystem.h"

#include <QRegularExpression>
#include <cstring>
#include <limits>

namespace {

QString атрибут(pugi::xml_node n, const char* name) {
    return QString::fromUtf8(n.attribute(name).value());
}

bool элемент(pugi::xml_node n, const char* name) {
    return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0;
}

// Counts every node kind, not only elements, as ПакетыЗаписи counts positions; null past the last
// child or for a negative position.
pugi::xml_node ребенок(pugi::xml_node parent, int position) {
    if (position < 0) return {};
    pugi::xml_node c = parent.first_child();
    for (int i = 0; c && i < position; ++i)
        c = c.next_sibling();
    return c;
}

// Goes from last to first, so the saved previous sibling stays valid after a removal; the removal
// shifts the positions of later children.
void убратьПакетыБезФайла(pugi::xml_node container) {
    for (pugi::xml_node c = container.last_child(); c;) {
        pugi::xml_node prev = c.previous_sibling();
        if (элемент(c, "zip") && атрибут(c, "filezip").isEmpty()) container.remove_child(c);
        c = prev;
    }
}

// With "path|id", the path followed by "|" must appear in findZip, case ignored, and the id after
// the first "|" must equal the container's id unless it is empty; otherwise the whole findZip must
// equal filezip, case ignored. E.g. "C:\a.zip|7" matches filezip "c:\A.ZIP" in a send with id="7".
bool выбран(const QString& findZip, const QString& filezip, pugi::xml_node container) {
    if (findZip.isEmpty()) return false;
    if (findZip.toLower().contains(filezip.toLower() + u'|')) {
        const QString id = findZip.mid(findZip.indexOf(u'|') + 1);
        return id.isEmpty() || id == атрибут(container, "id");
    }
    return findZip.compare(filezip, Qt::CaseInsensitive) == 0;
}

QString текстЭлемента(pugi::xml_node n) {
    return QString::fromUtf8(n.text().get());
}

} // namespace

ПакетыПлана ПакетыЗаписи(pugi::xml_node entry, const QString& planKey, const QString& findZip) {
    ПакетыПлана result;
    const FileSystemService& fs = ФайловаяСистема();
    // A second "send" or "plan" of the entry numbers its packages on from the
    // first one's, so that no two entries share a key.
    int sendOffset = 0, planOffset = 0;
    int position = 0;
    // position counts every child of the entry, matching ребенок in ЭлементПакета; a marker at
    // position 1 of plan "3k" gets key "3k file 1".
    for (pugi::xml_node c = entry.first_child(); c; c = c.next_sibling(), ++position) {
        if (элемент(c, "file")) {
            const QString text = текстЭлемента(c);
            ЗаписьПакета p;
            p.key = planKey + QStringLiteral(" file ") + QString::number(position);
            p.text = text.isEmpty() ? НетАрхива : fs.GetFileName(text);
            p.tag = text.isEmpty() ? НетАрхива : text;
            p.container = position;
            result.entries.push_back(p);
            if (!findZip.isEmpty() && findZip.compare(p.tag, Qt::CaseInsensitive) == 0)
                result.select = int(result.entries.size()) - 1;
            continue;
        }
        const bool send = элемент(c, "send");
        if (!send && !элемент(c, "plan")) continue;
        убратьПакетыБезФайла(c);
        int& offset = send ? sendOffset : planOffset;
        int item = 0;
        // item counts every child left after the pruning, non-zip ones included, so ребенок can
        // find the zip again.
        for (pugi::xml_node z = c.first_child(); z; z = z.next_sibling(), ++item) {
            if (!элемент(z, "zip")) continue;
            const QString filezip = атрибут(z, "filezip");
            ЗаписьПакета p;
            p.key = planKey + u' ' + QString::fromUtf8(c.name()) + u' ' + QString::number(offset + item);
            p.text = fs.GetFileName(filezip);
            p.tag = filezip;
            p.image = КартинкаСтатуса(атрибут(z, "status"));
            p.bold = атрибут(z, "new") == QStringLiteral("1");
            p.receipts = bool(z.first_child());
            p.container = position;
            p.item = item;
            result.entries.push_back(p);
            if (выбран(findZip, filezip, c)) result.select = int(result.entries.size()) - 1;
        }
        // The offset grows by the child count, not the zip count: a first send with three children
        // gives "send 0" to "send 2", a second starts at "send 3".
        offset += item;
    }
    return result;
}

// A negative item marks a file-marker row. The result is null when the nodes at the saved
// positions are not of the expected kind.
pugi::xml_node ЭлементПакета(pugi::xml_node entry, const ЗаписьПакета& p) {
    pugi::xml_node container = ребенок(entry, p.container);
    if (p.item < 0) return элемент(container, "file") ? container : pugi::xml_node();
    if (!элемент(container, "send") && !элемент(container, "plan")) return {};
    pugi::xml_node zip = ребенок(container, p.item);
    return элемент(zip, "zip") ? zip : pugi::xml_node();
}

// Exact codes Y, N and W; anything else, an empty status included, gives the folder image.
int КартинкаСтатуса(const QString& status) {
    if (status == QStringLiteral("Y")) return КартинкаУспешно;
    if (status == QStringLiteral("N")) return КартинкаНеудача;
    if (status == QStringLiteral("W")) return КартинкаОбрабатывается;
    return КартинкаПапки;
}

QString ТекстСтатуса(const QString& status) {
    if (status == QStringLiteral("Y")) return QStringLiteral("Успешно.");
    if (status == QStringLiteral("N")) return QStringLiteral("Неудача.");
    if (status == QStringLiteral("W")) return QStringLiteral("Обрабатывается.");
    return QStringLiteral("Не отправлено.");
}

// "Y" and "I" have their own texts, any other non-blank value gets the additional-documents text,
// and blank gives nothing.
QString ВидЗаявки(const QString& typereq) {
    const QString kind = typereq.trimmed();
    if (kind.isEmpty()) return {};
    if (kind == QStringLiteral("Y")) return QStringLiteral(" - Постановка на учет ОКС");
    if (kind == QStringLiteral("I")) return QStringLiteral(" - Изменение ОКС");
    return QStringLiteral(" Представление дополнительных документов");
}

// A null record leaves the caption empty and fills only the frWkq fields, which come from the
// entry.
СведенияПакета СведенияЗаписи(pugi::xml_node entry, pugi::xml_node record, const QString& entryText) {
    СведенияПакета s;
    const FileSystemService& fs = ФайловаяСистема();
    const bool fileCase = элемент(record, "file");
    if (fileCase)
        s.caption = entryText;
    else if (record)
        s.caption = entryText + ВидЗаявки(атрибут(record, "typereq"));

    for (const ПолеСведений& f : ПоляСведений) {
        const QString frame = QString::fromUtf16(f.frame);
        const QString box = QString::fromUtf16(f.box);
        const std::string attr = box.toStdString();
        QString value;
        if (frame == QStringLiteral("frWkq")) {
            const QString path = атрибут(entry, "path");
            if (box == QStringLiteral("wkqname"))
                value = fs.GetFileName(path);
            else if (box == QStringLiteral("wkqpath"))
                value = fs.GetParentFolderName(path);
            else if (box == QStringLiteral("date_change"))
                value = ДатаДляПоказа(атрибут(entry, "date_change"));
            else
                value = атрибут(entry, attr.c_str());
        } else if (!record) {
            continue;
        } else if (frame == QStringLiteral("frZIP")) {
            // A file marker keeps its archive path as text, a package keeps it in filezip; for a
            // marker, other frZIP boxes show that path.
            const QString path = fileCase ? текстЭлемента(record) : атрибут(record, "filezip");
            if (box == QStringLiteral("filename"))
                value = fs.GetFileName(path);
            else if (box == QStringLiteral("zippath"))
                value = fs.GetParentFolderName(path);
            else
                value = fileCase ? path : атрибут(record, attr.c_str());
        } else if (box == QStringLiteral("status")) {
            value = ТекстСтатуса(атрибут(record, "status"));
        } else if (box == QStringLiteral("date_o") || box == QStringLiteral("datet")) {
            value = ДатаДляПоказа(атрибут(record, attr.c_str()));
            const pugi::xml_attribute sec = record.attribute("sec");
            // A "sec" that is no number adds nothing.
            static const QRegularExpression number(QStringLiteral("^\\s*[0-9]"));
            if (box == QStringLiteral("datet") && !value.isEmpty() && sec &&
                number.match(QString::fromUtf8(sec.value())).hasMatch())
                value += u'.' + ЧислоВТекст(ЗначениеЧисла(QString::fromUtf8(sec.value())));
        } else {
            value = атрибут(record, attr.c_str());
        }
        s.values.insert(box, value);
    }
    return s;
}

// Accepts d.m.yyyy (one separator ".", "/" or "-" used twice) or yyyy-m-d, each with an optional
// time H:MM[:SS]. The year-first form may add a fraction and a zone, which are dropped. A missing
// time counts as zero; an impossible date or time gives nothing.
std::optional<QDateTime> ДатаЖурнала(const QString& text) {
    static const QRegularExpression dmy(QStringLiteral(
        "^\\s*(\\d{1,2})([./-])(\\d{1,2})\\2(\\d{4})(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    static const QRegularExpression ymd(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?(?:\\.\\d+)?"
        "(?:Z|[+-]\\d{2}:?\\d{2})?)?\\s*$"));
    int y = 0, m = 0, d = 0;
    QString h, mi, sec;
    if (const auto a = dmy.match(text); a.hasMatch()) {
        d = a.captured(1).toInt();
        m = a.captured(3).toInt();
        y = a.captured(4).toInt();
        h = a.captured(5);
        mi = a.captured(6);
        sec = a.captured(7);
    } else if (const auto b = ymd.match(text); b.hasMatch()) {
        y = b.captured(1).toInt();
        m = b.captured(2).toInt();
        d = b.captured(3).toInt();
        h = b.captured(4);
        mi = b.captured(5);
        sec = b.captured(6);
    } else {
        return std::nullopt;
    }
    const QDate date(y, m, d);
    const QTime time(h.toInt(), mi.toInt(), sec.toInt());
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time);
}

// Text that is no recognised date is shown unchanged.
QString ДатаДляПоказа(const QString& text) {
    if (const auto dt = ДатаЖурнала(text)) return dt->toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    return text;
}

// Splits at the first two "-" and the next "T", moves the digits after "." into fraction, cuts the
// time at its zone, and reads H:m:s or H:m. For "…T10:20:30.125+03:00" this gives 10:20:30 with
// fraction 125. A missing separator, a non-number or an invalid date or time gives `unread`.
QDateTime РазобратьДатуISO(const QString& text, qint32& fraction) {
    fraction = 0;
    const QDateTime unread(QDate(1900, 1, 1), QTime(0, 0));
    const int y = text.indexOf(u'-');
    if (y < 0) return unread;
    const int m = text.indexOf(u'-', y + 1);
    if (m < 0) return unread;
    const int t = text.indexOf(u'T', m + 1);
    if (t < 0) return unread;
    QString time = text.mid(t + 1);
    QString fractionText;
    if (const int dot = time.indexOf(u'.'); dot >= 0) {
        fractionText = time.mid(dot + 1);
        time.truncate(dot);
    }
    for (QChar cut : {QChar(u'-'), QChar(u'+'), QChar(u'Z')})
        if (const int i = time.indexOf(cut); i >= 0) time.truncate(i);
    if (!fractionText.isEmpty()) {
        for (QChar cut : {QChar(u' '), QChar(u'-'), QChar(u'+'), QChar(u'Z')})
            if (const int i = fractionText.indexOf(cut); i >= 0) fractionText.truncate(i);
        fraction = qint32(ЦелоеОграниченное(ЗначениеЧисла(fractionText), std::numeric_limits<qint32>::min(),
                                            std::numeric_limits<qint32>::max()));
    }
    auto whole = [](const QString& part, bool& ok) { return part.trimmed().toInt(&ok); };
    bool okY = false, okM = false, okD = false;
    const QDate date(whole(text.left(y), okY), whole(text.mid(y + 1, m - y - 1), okM),
                     whole(text.mid(m + 1, t - m - 1), okD));
    if (!okY || !okM || !okD || !date.isValid()) return unread;
    QTime clock = QTime::fromString(time.trimmed(), QStringLiteral("H:m:s"));
    if (!clock.isValid()) clock = QTime::fromString(time.trimmed(), QStringLiteral("H:m"));
    if (!clock.isValid()) return unread;
    return QDateTime(date, clock);
}

// Collapses doubled single quotes until none is left, then strips one quote at each end, in place.
// E.g. 'a''b' gives a'b.
QString УбратьКавычки(QString& text) {
    while (text.contains(QStringLiteral("''")))
        text.replace(QStringLiteral("''"), QStringLiteral("'"));
    if (text.startsWith(u'\'')) text.remove(0, 1);
    if (text.endsWith(u'\'')) text.chop(1);
    return text;
}
