// Object files of the sibling surveying program: a signature line, the form
// line, plot records ("УЧ") with their caption on the next line and point
// records ("ТЧ") naming the plot they belong to.
#include "core/Text.h"
#include "import/coordinates/CoordinateReaders.h"

namespace {

// The fields of a record: split at commas outside quotes, the quotes dropped.
QStringList поля(const QString& line) {
    QStringList out = ПоляMID(line, QStringLiteral(","));
    for (QString& f : out)
        f.remove(u'"');
    return out;
}

int номер(const QStringList& fields) {
    return int(ЦелоеОграниченное(ЗначениеЧисла(fields.value(1)), INT_MIN, INT_MAX));
}

} // namespace

УчасткиФайлаОбъектов РазобратьФайлОбъектов(const QString& text) {
    УчасткиФайлаОбъектов out;
    out.строки = СтрокиТекста(text);
    const QStringList& lines = out.строки;
    if (lines.value(0).left(7).toUpper() != u"ТИРЛАНТ") {
        out.ошибка = QStringLiteral("Файл не является файлом программы \"Тирлант\".");
        return out;
    }
    if (lines.value(1).toUpper() != u"ОБРАТНАЯ") {
        out.ошибка =
            QStringLiteral("В файле программы \"Тирлант\" не содержатся координаты точек. Для получения "
                           "координат в программе \"Тирлант\" конвертируйте в Обратную геодезическую "
                           "задачу.");
        return out;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(u"\"УЧ\"")) continue;
        out.подписи << lines.value(i + 1);
        out.номера << номер(поля(lines[i]));
    }
    if (out.номера.isEmpty())
        out.ошибка = QStringLiteral(
            "В этом файле программы \"Тирлант\" не содержатся данные об участках и координатах точек.");
    return out;
}

ТочкиИзФайла ТочкиУчастка(const QStringList& lines, int plot) {
    ТочкиИзФайла out;
    for (const QString& line : lines) {
        if (!line.startsWith(u"\"ТЧ\"")) continue;
        const QStringList f = поля(line);
        if (номер(f) != plot) continue;
        const std::optional<double> x = ЧислоЦеликом(f.value(3)), y = ЧислоЦеликом(f.value(4));
        if (!x || !y) {
            ++out.пропущено;
            continue;
        }
        ТочкаИмпорта t;
        t.Имя = f.value(6);
        t.X = *x;
        t.Y = *y;
        out.точки.push_back(std::move(t));
    }
    return out;
}
