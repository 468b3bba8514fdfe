/*
 * Turns tree captions into element names and slash paths, then matches such a path against the
 * XPath lists of the field and grid-column descriptions to find what a node is bound to.
 */
#include "schema/SchemaBinding.h"

#include "definitions/Definitions.h"

namespace schema {

// Example: "О М Parcel / участок" gives the head "О М Parcel" and the word after its last blank,
// "Parcel", while "AO code" gives "@code". The size checks require something after the prefix, so
// a bare "A " gets no "@".
QString ИмяУзла(const QString& caption) {
    if (caption.trimmed().isEmpty()) return {};
    const qsizetype slash = caption.indexOf(u'/');
    const QString head = (slash < 0 ? caption : caption.left(slash)).trimmed();
    const qsizetype blank = head.lastIndexOf(u' ');
    QString word = blank < 0 ? head : head.mid(blank + 1);
    if ((caption.size() > 2 && caption.startsWith(QLatin1String("A "))) ||
        (caption.size() > 3 && caption.startsWith(QLatin1String("AO "))))
        word.prepend(u'@');
    return word;
}

// Example: {"Root", "О Child", "A id"} gives "Root/Child/@id". The leading slash is cut off, and
// an empty list gives an empty string.
QString ПутьПоПодписям(const QStringList& captionsFromRoot) {
    QString path;
    for (const QString& c : captionsFromRoot)
        path += u'/' + ИмяУзла(c);
    return path.mid(1);
}

namespace {
// Each row is split at single blanks, so "a/b c/d" matches either path; empty rows are skipped.
int rowOf(const QString& path, const QStringList& paths) {
    for (int i = 0; i < paths.size(); ++i) {
        if (paths[i].isEmpty()) continue;
        for (const QString& alternative : paths[i].split(u' '))
            if (alternative == path) return i;
    }
    return -1;
}
} // namespace

Привязка НайтиПривязку(const QString& path, const НаборОписанияПолей& поля, const НаборОписанияГраф& графы) {
    Привязка b;
    if (path.isEmpty()) return b;
    if (const int i = rowOf(path, поля.ПутьXML); i >= 0) {
        b.вид = Привязка::Вид::Поле;
        b.строка = i;
        return b;
    }
    if (const int i = rowOf(path, графы.ПутьXML); i >= 0) {
        b.вид = Привязка::Вид::Графа;
        b.строка = i;
        // Set to -1 when the column's table has no Закладка entry.
        b.строкаТаблицы = int(поля.Закладка.indexOf(графы.Таблица.value(i)));
    }
    return b;
}

QString ТекстПанели(const QString& text) {
    QString out = text;
    out.replace(u'\n', QStringLiteral("\r\n    "));
    out.remove(u'\t');
    return out;
}

QString НельзяПерейти(const QString& caption, const QString& sectionKey, const QString& tableCaption,
                      bool column) {
    QString m =
        QStringLiteral("Невозможно перейти к элементу  \"") + caption.trimmed() + QStringLiteral("\" ");
    if (column) m += QStringLiteral("таблицы \"") + tableCaption.trimmed() + u'"';
    m += QStringLiteral(", так как раздел \"") + sectionKey.trimmed() + QStringLiteral("\" не добавлен.");
    return m;
}

} // namespace schema
