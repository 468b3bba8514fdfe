#include "content/Templates.h"

#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/TemplateDocument.h"

#include <QList>
#include <variant>
#include <vector>

const QString kНеверныеСкобки =
    QStringLiteral(" Неверное количество открывающих \"[\" и закрывающих \"]\" скобок. Проверьте шаблон.");

namespace {

QString cell(const QStringList& column, int row) {
    return row >= 0 && row < column.size() ? column[row] : QString();
}

// The first column row whose key is exactly the name; -1 when none.
int columnRow(const QString& name) {
    if (name.isEmpty()) return -1;
    return int(ОписаниеГраф.Графа.indexOf(name));
}

// The row of a field key; an empty name (a mark of digits alone) is no key,
// although rows without a key (separators) exist.
int fieldRow(const QString& name) {
    return name.trimmed().isEmpty() ? -1 : НомерЗакладки(name);
}

int sectionOfRow(int row) {
    return row < 0 ? -1 : НомерРаздела(cell(ОписаниеПолей.Раздел, row));
}

// A piece of a template read once: literal text, a mark that names a field or
// column, or a table part. Templates are read into pieces, so characters of
// the user's text never act as delimiters.
struct Literal {
    QString text;
};
struct Ref {
    QString table, column;
};
using PartPiece = std::variant<Literal, Ref>;
struct Key {
    QString name;
};
struct TablePart {
    QList<PartPiece> pieces;
};
using Piece = std::variant<Literal, Key, TablePart>;

// Counts of the brackets from each position to the end and the last "}", so
// that every bracket is judged without reading the rest of the text again.
struct Scan {
    explicit Scan(const QString& t) : open(t.size() + 2, 0), shut(t.size() + 2, 0) {
        for (qsizetype k = t.size() - 1; k >= 0; --k) {
            open[size_t(k)] = open[size_t(k) + 1] + (t[k] == u'[' ? 1 : 0);
            shut[size_t(k)] = shut[size_t(k) + 1] + (t[k] == u']' ? 1 : 0);
        }
        lastBrace = int(t.lastIndexOf(u'}'));
    }
    std::vector<int> open, shut;
    int lastBrace = -1;
};

class Expander {
  public:
    explicit Expander(const ДокументШаблонов& d) : doc(d) {}

    QString expand(const QString& text, int start) {
        QString result;
        const int n = int(text.size());
        const Scan scan(text);
        for (int i = start; i < n; ++i) {
            const QChar ch = text[i];
            if (ch == u'<') {
                int end = 0;
                const QString name = ИмяМетки(text, i, &end);
                i = end + 1;
                result += mark(name);
            } else if (ch == u'[') {
                int close = 0;
                if (!closing(text, scan, i, n, &close)) return result + kНеверныеСкобки;
                result += block(text.mid(i + 1, close - i - 1), false);
                i = close;
            } else if (ch == u'{') {
                // A part without its "}" writes nothing, and its "{" is lost.
                if (scan.lastBrace < i) continue;
                const int close = tablePart(text, i, &result);
                if (close > i) i = close;
            } else if (ch != u']') {
                result += ch;
            }
        }
        return result;
    }

  private:
    const ДокументШаблонов& doc;
    QString lastTableSection; // the section of the table looked up last, for the message of a part

    QList<int> copiesOf(int section) const {
        return section < 0 ? QList<int>() : doc.добавленныеКопии(section);
    }
    int gridId(int copy, int row) const { return (copy - 1) * 1000 + row; }
    // The cell of data row `row` of a column of a grid; "" when the grid has no such row.
    QString cellOf(int id, int row, const Ref& ref) const {
        if (row < 1 || row >= doc.строкТаблицы(id)) return QString();
        return doc.ячейка(id, row, НомерГрафы(ref.table, ref.column));
    }

    // A mark outside blocks: the first added copy.
    QString mark(const QString& rawName) {
        const QString name = rawName.trimmed();
        const int row = fieldRow(rawName);
        if (row >= 0) {
            const QList<int> copies = copiesOf(sectionOfRow(row));
            if (copies.isEmpty())
                return QStringLiteral("не добавлен ни один раздел \"") + cell(ОписаниеПолей.Раздел, row) +
                       QStringLiteral("\" с меткой <") + name + u'>';
            return doc.значениеПоля(gridId(copies.first(), row));
        }
        const int c = columnRow(rawName);
        if (c >= 0) {
            const QString table = cell(ОписаниеГраф.Таблица, c);
            const int tableRow = НомерЗакладки(table);
            const QList<int> copies = tableRow < 0 ? QList<int>() : copiesOf(sectionOfRow(tableRow));
            if (copies.isEmpty())
                return QStringLiteral("Ни один раздел с меткой <") + name + QStringLiteral("> не включен.");
            return cellOf(gridId(copies.first(), tableRow), 1, {table, rawName});
        }
        return u'<' + name + QStringLiteral(" метка не найдена>");
    }

    // The closing bracket of the block whose "[" stands at i within text[.. n):
    // false when the brackets from there on do not pair up.
    static bool closing(const QString& text, const Scan& scan, int i, int n, int* close) {
        if (scan.open[size_t(i)] != scan.shut[size_t(i) + 1]) return false;
        const int c = int(text.indexOf(u']', i + 1));
        if (c < 0 || c >= n) return false;
        const int inner = int(text.indexOf(u'[', i + 1));
        if (inner >= 0 && inner < c) {
            const int c2 = int(text.indexOf(u']', c + 1));
            if (c2 < 0 || c2 >= n) return false;
            *close = c2;
        } else {
            *close = c;
        }
        return true;
    }

    // Reads a table part from the "{" at i; returns the index of its "}", or
    // -1 when the text has none (then nothing is written).
    int readPart(const QString& text, int i, QList<PartPiece>* pieces, QList<QString>* tables) {
        const int n = int(text.size());
        for (int p = i + 1; p < n; ++p) {
            const QChar ch = text[p];
            if (ch == u'}') return p;
            if (ch == u'<') {
                int end = 0;
                const QString name = ИмяМетки(text, p, &end);
                p = end + 1;
                const int c = columnRow(name);
                if (c >= 0) {
                    pieces->append(Ref{cell(ОписаниеГраф.Таблица, c), name});
                    tables->append(cell(ОписаниеГраф.Таблица, c));
                } else {
                    pieces->append(Literal{u'<' + name.trimmed() + QStringLiteral(" не найдена>")});
                }
            } else {
                if (pieces->isEmpty() || !std::holds_alternative<Literal>(pieces->last()))
                    pieces->append(Literal{});
                std::get<Literal>(pieces->last()).text += ch;
            }
        }
        return -1;
    }

    // The rows of a part read from the grid `id`.
    QString partRows(int id, const QList<PartPiece>& pieces) const {
        QString out;
        const int rows = doc.строкТаблицы(id);
        // Column numbers once per part; -1 stands for a literal.
        QList<int> columns;
        for (const PartPiece& piece : pieces) {
            const auto* ref = std::get_if<Ref>(&piece);
            columns << (ref ? НомерГрафы(ref->table, ref->column) : -1);
        }
        for (int r = 1; r < rows; ++r)
            for (qsizetype k = 0; k < pieces.size(); ++k) {
                if (columns[k] < 0)
                    out += std::get<Literal>(pieces[k]).text;
                else
                    out += doc.ячейка(id, r, columns[k]);
            }
        return out;
    }

    // A table part outside blocks; returns the index of its "}" or -1.
    int tablePart(const QString& text, int i, QString* result) {
        QList<PartPiece> pieces;
        QList<QString> tables;
        const int close = readPart(text, i, &pieces, &tables);
        if (close < 0) return -1;
        int grid = -1;
        for (const QString& table : tables) {
            const int row = НомерЗакладки(table);
            lastTableSection = cell(ОписаниеПолей.Раздел, row);
            const QList<int> copies = row < 0 ? QList<int>() : copiesOf(sectionOfRow(row));
            if (!copies.isEmpty()) {
                grid = gridId(copies.first(), row);
                break;
            }
        }
        if (grid < 0)
            *result +=
                QStringLiteral("Раздел \"") + lastTableSection + QStringLiteral("\" с таблицей не добавлен");
        else
            *result += partRows(grid, pieces);
        return close;
    }

    // ---- blocks ----

    QList<Piece> precompile(const QString& text) {
        QList<Piece> pieces;
        auto literal = [&](const QString& t) {
            if (t.isEmpty()) return;
            if (pieces.isEmpty() || !std::holds_alternative<Literal>(pieces.last())) pieces.append(Literal{});
            std::get<Literal>(pieces.last()).text += t;
        };
        const int n = int(text.size());
        const Scan scan(text);
        for (int i = 0; i < n; ++i) {
            const QChar ch = text[i];
            if (ch == u'<') {
                int end = 0;
                const QString raw = ИмяМетки(text, i, &end);
                i = end + 1;
                const QString name = raw.trimmed();
                const int row = fieldRow(raw);
                if (row >= 0) {
                    if (!copiesOf(sectionOfRow(row)).isEmpty())
                        pieces.append(Key{raw});
                    else
                        literal(QStringLiteral("не добавлен ни один раздел \"") +
                                cell(ОписаниеПолей.Раздел, row) + QStringLiteral("\" с меткой <") + name +
                                u'>');
                } else if (const int c = columnRow(raw); c >= 0) {
                    const int tableRow = НомерЗакладки(cell(ОписаниеГраф.Таблица, c));
                    if (tableRow >= 0 && !copiesOf(sectionOfRow(tableRow)).isEmpty())
                        pieces.append(Key{raw});
                    else
                        literal(QStringLiteral("Ни один раздел с меткой таблицы <") + name +
                                QStringLiteral("> не включен."));
                } else {
                    literal(u'<' + name + QStringLiteral(" метка не найдена>"));
                }
            } else if (ch == u'[') {
                int close = 0;
                if (!closing(text, scan, i, n, &close)) {
                    literal(kНеверныеСкобки);
                    return pieces;
                }
                literal(block(text.mid(i + 1, close - i - 1), true));
                i = close;
            } else if (ch == u'{') {
                if (scan.lastBrace < i) continue;
                QList<PartPiece> part;
                QList<QString> tables;
                const int close = readPart(text, i, &part, &tables);
                if (close < 0) continue;
                bool passed = false;
                for (const QString& table : tables) {
                    const int row = НомерЗакладки(table);
                    if (row >= 0 && !copiesOf(sectionOfRow(row)).isEmpty()) {
                        passed = true;
                        break;
                    }
                }
                if (passed)
                    pieces.append(TablePart{part});
                else
                    literal(QStringLiteral("Метки для таблицы неверны"));
                i = close;
            } else {
                literal(QString(ch));
            }
        }
        return pieces;
    }

    // The copy of a section for repetition r (from 1); 0 when there is none.
    int copyFor(int section, int r) const {
        const QList<int> copies = copiesOf(section);
        if (copies.isEmpty()) return 0;
        if (!МножественныеРазделы.value(section, false)) return copies.first();
        return r <= copies.size() ? copies[r - 1] : 0;
    }

    // The definition row and section of a key token: a field, else the grid field of a column.
    struct Owner {
        int row = -1;       // the field's row, or the table's row for a column
        bool field = false; // a field key
        QString table;
    };
    static Owner ownerOf(const QString& name) {
        if (const int row = fieldRow(name); row >= 0) return {row, true, QString()};
        const int c = columnRow(name);
        const QString table = cell(ОписаниеГраф.Таблица, c);
        return {c < 0 ? -1 : НомерЗакладки(table), false, table};
    }
    static QString tableOf(const TablePart& part) {
        for (const PartPiece& p : part.pieces)
            if (const auto* ref = std::get_if<Ref>(&p)) return ref->table;
        return QString();
    }

    QString block(const QString& text, bool nested) {
        const QList<Piece> pieces = precompile(text);
        int repetitions = 0;
        bool tokens = false;
        for (const Piece& p : pieces) {
            int row = -1;
            if (const auto* key = std::get_if<Key>(&p))
                row = ownerOf(key->name).row;
            else if (const auto* part = std::get_if<TablePart>(&p))
                row = НомерЗакладки(tableOf(*part));
            else
                continue;
            tokens = true;
            repetitions = std::max(repetitions, int(copiesOf(sectionOfRow(row)).size()));
        }
        QString out;
        if (!tokens) {
            for (const Piece& p : pieces)
                out += std::get<Literal>(p).text;
            return out;
        }
        for (int r = 1; r <= repetitions; ++r)
            for (const Piece& p : pieces) {
                if (const auto* l = std::get_if<Literal>(&p)) {
                    out += l->text;
                } else if (const auto* key = std::get_if<Key>(&p)) {
                    const Owner o = ownerOf(key->name);
                    const int copy = copyFor(sectionOfRow(o.row), r);
                    if (copy > 0) {
                        out += o.field ? doc.значениеПоля(gridId(copy, o.row))
                                       : cellOf(gridId(copy, o.row), 1, {o.table, key->name});
                    } else if (o.field && repetitions == 1) {
                        out += QStringLiteral("Раздел \"") +
                               cell(nested ? ОписаниеПолей.Наименование : ОписаниеПолей.Раздел, o.row) +
                               QStringLiteral("\" не добавлен.");
                    }
                } else {
                    const auto& part = std::get<TablePart>(p);
                    const int row = НомерЗакладки(tableOf(part));
                    const int copy = copyFor(sectionOfRow(row), r);
                    if (copy > 0)
                        out += partRows(gridId(copy, row), part.pieces);
                    else if (repetitions == 1)
                        out += QStringLiteral("Раздел \"") + cell(ОписаниеПолей.Раздел, row) +
                               QStringLiteral("\" не добавлен.");
                }
            }
        return out;
    }
};

} // namespace

QString ИмяМетки(const QString& text, int pos, int* end) {
    const int close = int(text.indexOf(u'>', pos + 1));
    if (close < 0) {
        if (end) *end = int(text.size()) - 1;
        return text.mid(pos + 1);
    }
    if (end) *end = close - 1;
    QString name = text.mid(pos + 1, close - pos - 1);
    while (!name.isEmpty() && name.back() >= u'0' && name.back() <= u'9')
        name.chop(1);
    return name;
}

QString РазобратьШаблон(const ДокументШаблонов& document, const QString& text, int start) {
    return Expander(document).expand(text, std::max(0, start));
}

QStringList ПунктыМенюШаблонов(const QString& text, bool act) {
    QStringList items;
    if (!act) items << QStringLiteral("Расчет по умолчанию");
    const QStringView t(text);
    const qsizetype n = t.size();
    // The length of a line break at i, 0 for none.
    auto lineBreakAt = [&](qsizetype i) -> qsizetype {
        if (t[i] == u'\n') return 1;
        return t[i] == u'\r' && i + 1 < n && t[i + 1] == u'\n' ? 2 : 0;
    };
    QString current;
    for (qsizetype i = 0; i < n;) {
        const qsizetype lf = t.indexOf(u'\n', i);
        if (lf < 0) {
            current += t.mid(i);
            break;
        }
        const qsizetype end = lf > i && t[lf - 1] == u'\r' ? lf - 1 : lf;
        current += t.mid(i, end - i);
        qsizetype breaks = 1, j = lf + 1;
        for (qsizetype b; j < n && (b = lineBreakAt(j)) > 0; j += b)
            ++breaks;
        // Line ends at the end of the file part the last template from the separator.
        if (j == n) break;
        if (breaks == 1) {
            current += u'\n';
        } else {
            items << current;
            current.clear();
        }
        i = j;
    }
    // The last template ends where the file does.
    items << current << QStringLiteral("-") << QStringLiteral("Редактировать шаблон");
    return items;
}

QString ПодписьШаблона(const QString& item) {
    constexpr qsizetype kLongest = 200;
    QString caption = item.left(kLongest);
    caption.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    caption.replace(u'\n', u' ');
    caption.replace(u'&', QStringLiteral("&&"));
    if (item.size() > kLongest) caption += u'…';
    return caption;
}
