#include "windows/ReferenceRows.h"

#include "core/Text.h"
#include "definitions/Definitions.h"
#include "platform/Cp1251.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QWidget>
#include <algorithm>
#include <chrono>

namespace {

const QString Постройки = QStringLiteral("dConstructions");

QString безКонечныхНулей(QString code) {
    while (code.endsWith(u'0'))
        code.chop(1);
    return code;
}

QStringList словаПоиска(const QString& search) {
    QStringList words;
    for (const QString& part : search.split(u' ')) {
        const QString w = part.trimmed().toLower();
        if (!w.isEmpty()) words << w;
    }
    return words;
}

bool содержитВсе(const СтрокаСправочника& row, const QStringList& words) {
    if (words.isEmpty()) return true;
    const QString haystack = (row.Код + u' ' + row.Текст).toLower();
    for (const QString& w : words)
        if (!haystack.contains(w)) return false;
    return true;
}

} // namespace

void СтрокиСправочника::Загрузить(const ТаблицаСправочников& source, const QString& listId,
                                  const QString& codePrefix) {
    Справочник = listId;
    СтрокиПоПорядку.clear();
    const int n = source.ЧислоСтрок();
    for (int i = 0; i < n; ++i) {
        if (source.Справочник[i] != listId) continue;
        const QString code = i < source.Код.size() ? source.Код[i] : QString();
        if (!codePrefix.isEmpty() && !code.startsWith(codePrefix)) continue;
        СтрокиПоПорядку.push_back({code, i < source.Текст.size() ? source.Текст[i] : QString()});
    }
    Строки = СтрокиПоПорядку;
    Найденные.clear();
    Родитель.clear();
    Добавлен.clear();
}

bool СтрокиСправочника::СтрокаПодходит(int row, const QString& search) const {
    if (row < 0 || row >= Строки.size()) return false;
    return содержитВсе(Строки[row], словаПоиска(search));
}

QString СтрокиСправочника::текстУзла(int found) const {
    const СтрокаСправочника& r = Найденные[found];
    return Справочник == Постройки ? r.Текст : r.Код + u' ' + r.Текст;
}

QList<УзелСправочника> СтрокиСправочника::ПоказатьНайденные(const QString& search) {
    const QStringList words = словаПоиска(search);
    Найденные.clear();
    for (const СтрокаСправочника& r : std::as_const(Строки))
        if (содержитВсе(r, words)) Найденные.push_back(r);
    const int n = int(Найденные.size());
    Родитель = QList<int>(n, 0);
    Добавлен = QList<bool>(n, false);
    const bool flat = Справочник == Постройки;
    for (int i = 0; i < n; ++i)
        Родитель[i] = flat ? i : НайтиРодителя(i);

    QList<УзелСправочника> nodes;
    for (int i = 0; i < n; ++i) {
        if (Родитель[i] != i) continue;
        Добавлен[i] = true;
        nodes.push_back({QStringLiteral("r%1").arg(i), QString(), текстУзла(i), false});
        добавитьДочерние(i, nodes);
    }
    return nodes;
}

int СтрокиСправочника::НайтиРодителя(int n) const {
    const int last = int(Найденные.size()) - 1;
    if (n < 0 || n > last) return n;
    auto candidate = [&](int j, const QString& head) {
        const QString& code = Найденные[j].Код;
        return code.startsWith(head) && ЗначениеЧисла(code.mid(head.size())) == 0;
    };
    QString head = Найденные[n].Код;
    for (int passes = 1; !head.isEmpty() && passes <= 100; ++passes) {
        head = безКонечныхНулей(head);
        if (head.isEmpty()) break;
        head.chop(1);
        for (int j = n - 1; j >= 0; --j)
            if (candidate(j, head)) return j;
        for (int j = n + 1; j <= last; ++j)
            if (candidate(j, head)) return j;
    }
    return n;
}

// Depth first, each child's subtree right after it, as a recursion would give;
// an explicit stack keeps the depth of the codes off the call stack.
void СтрокиСправочника::добавитьДочерние(int root, QList<УзелСправочника>& nodes) {
    struct Уровень {
        int n;          // the found row whose children are produced
        int next;       // the next found row to look at
        QString prefix; // its code without trailing zeros
        qsizetype node; // its node in `nodes`
    };
    const int count = int(Найденные.size());
    QList<Уровень> stack{{root, 0, безКонечныхНулей(Найденные[root].Код), nodes.size() - 1}};
    while (!stack.isEmpty()) {
        Уровень& top = stack.back();
        int i = top.next;
        while (i < count && (Добавлен[i] || Родитель[i] != top.n || i == top.n ||
                             !Найденные[i].Код.startsWith(top.prefix)))
            ++i;
        if (i >= count) {
            stack.pop_back();
            continue;
        }
        top.next = i + 1;
        nodes[top.node].ЕстьДочерние = true;
        Добавлен[i] = true;
        nodes.push_back(
            {QStringLiteral("r%1").arg(i), QStringLiteral("r%1").arg(top.n), текстУзла(i), false});
        stack.push_back({i, 0, безКонечныхНулей(Найденные[i].Код), nodes.size() - 1});
    }
}

void СтрокиСправочника::ВПорядкеСписка() {
    Строки = СтрокиПоПорядку;
}

void СтрокиСправочника::СортироватьПоКоду() {
    // Ascending by the value of the code; equal values keep their order.
    QList<std::pair<double, СтрокаСправочника>> keyed;
    keyed.reserve(Строки.size());
    for (const СтрокаСправочника& r : std::as_const(Строки))
        keyed.push_back({ЗначениеЧисла(r.Код), r});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        Строки[i] = std::move(keyed[i].second);
}

void СтрокиСправочника::СортироватьПоИмени() {
    // Texts compare over the length of the shorter one, so "Дом" and "Домик"
    // are equal; that equality is not transitive, and the order is the one this
    // very insertion gives.
    QStringList lowered;
    lowered.reserve(Строки.size());
    for (const СтрокаСправочника& r : std::as_const(Строки))
        lowered << r.Текст.toLower();
    auto greater = [](const QString& a, const QString& b) {
        const qsizetype k = std::min(a.size(), b.size());
        return QStringView(a).left(k).compare(QStringView(b).left(k), Qt::CaseSensitive) > 0;
    };
    for (qsizetype i = 1; i < Строки.size(); ++i) {
        СтрокаСправочника key = std::move(Строки[i]);
        QString t = std::move(lowered[i]);
        qsizetype j = i - 1;
        while (j >= 0 && greater(lowered[j], t)) {
            Строки[j + 1] = std::move(Строки[j]);
            lowered[j + 1] = std::move(lowered[j]);
            --j;
        }
        Строки[j + 1] = std::move(key);
        lowered[j + 1] = std::move(t);
    }
}

const ТаблицаСправочников& СправочникиДляПоиска(QWidget* mdMulti) {
    if (const auto* own = dynamic_cast<const ИсточникСправочников*>(mdMulti)) return own->справочникиОкна();
    return Справочники;
}

QString ФайлИсторииПоиска() {
    return вПапкеПрограммы(QStringLiteral("clsflist.txt"));
}

namespace {

// The lines of the history: a lone CR ends a line as CR LF and LF do (an
// editor of another system may have written it).
QStringList строкиИстории(const QString& text) {
    return cp1251::splitLines(cp1251::toCrlf(text));
}

} // namespace

QStringList ПрочитатьИсторию(const QString& path, QString* error) {
    QStringList out;
    const textfile::Read read = textfile::read(path);
    if (!read.ok()) {
        if (error) *error = read.error;
        return out;
    }
    for (QString line : строкиИстории(read.text)) {
        const QString clean = ОчиститьЗначение(line, true);
        if (!clean.isEmpty()) out << clean;
    }
    return out;
}

bool ДобавитьВИсторию(const QString& path, QString text, QString* error, std::chrono::milliseconds wait) {
    const QString s = ОчиститьЗначение(text, false);
    if (s.isEmpty()) return false;
    // The lock every save of the file takes, held while one instance reads and
    // appends, so that instances adding at the same moment take turns.
    cp1251::SaveLock lock(path);
    if (!lock.wait(wait)) {
        if (error) *error = QStringLiteral("файл занят другой программой");
        return false;
    }
    const textfile::Read read = textfile::read(path);
    if (!read.exists) {
        // The window made the file when it opened; one that is gone now is not
        // made again behind the user's back.
        if (error) *error = QStringLiteral("файл не найден");
        return false;
    }
    if (!read.ok()) {
        if (error) *error = read.error;
        return false;
    }
    if (!textfile::encode(s, read.encoding, error)) return false;
    const QString stored = cp1251::toCrlf(read.text);
    const QString crlf = QStringLiteral("\r\n");
    if (stored.contains(s + crlf) || stored.contains(crlf + s) || stored == s) return false;
    // A file whose last line has no line break gets one first, so that the new
    // text stands on a line of its own (a lone CR at the end is one already).
    const QString lead = stored.isEmpty() || stored.endsWith(crlf) ? QString() : crlf;
    textfile::WriteOptions options;
    options.limit = textfile::kMaxListFileBytes; // the bound the history is read within
    options.held = &lock;
    return textfile::append(path, lead + s + crlf, options, error);
}
