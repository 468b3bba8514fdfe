/*
 * Handles the user's list and layout files where no window is needed. File names in the program
 * folder are chosen by version. Quoted list lines are cut and built here. The column-list file is
 * updated by appending built-in default blocks, dropping certain lines and taking out a block the
 * later versions do not use. Writes go through textfile::rewrite, keeping a backup.
 */
#include "mainwindow/UserFiles.h"

#include "core/Globals.h"
#include "core/Records.h"
#include "platform/Cp1251.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"

#include <QFile>

QString comboListsFile(int version) {
    // Any version below 3, including 2, gets the older name.
    return вПапкеПрограммы(version < 3 ? QStringLiteral("listzvt.txt") : QStringLiteral("listzvt03.txt"));
}

QString columnListsFile(int version) {
    return вПапкеПрограммы(version < 3 ? QStringLiteral("listtzvt.txt") : QStringLiteral("listtzvt03.txt"));
}

QString backupFileName(const QString& path) {
    return textfile::backupPath(локальныйПуть(path));
}

bool rewriteUserFile(const QString& path, const QStringList& lines, QString* error) {
    textfile::WriteOptions options;
    options.backup = true;
    return textfile::rewrite(path, cp1251::crlfLines(lines), options, error);
}

QString userListHeader() {
    return ЗаписьВКавычках({ТекстПодписиФайла, QString(), ВерсияПрограммы()});
}

bool isUserListHeader(const QString& line) {
    return line.startsWith(ПодписьФайла);
}

std::optional<UserListLine> cutUserListLine(const QString& line, int keys) {
    UserListLine r;
    QString rest = line;
    // Each key is taken as quoted, with no comma inside. mid(1, comma - 2) drops both quotes. For
    // "a","b" with one key, the comma at 3 gives key a and leaves "b". A comma at 0, or none,
    // rejects the line.
    for (int k = 0; k < keys; ++k) {
        const qsizetype comma = rest.indexOf(u',');
        if (comma <= 0) return std::nullopt;
        r.keys << rest.mid(1, comma - 2);
        rest = rest.mid(comma + 1);
    }
    // An empty item is just its two quotes.
    if (rest.size() < 3) return std::nullopt;
    QString item = rest.mid(1, rest.size() - 2);
    // Doubled quotes inside the item collapse to one.
    item.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    r.item = ВосстановитьПереводы(item);
    return r;
}

QString userListLine(const QStringList& keys, const QString& item) {
    QString v = item;
    QString line = QStringLiteral("\"");
    for (const QString& k : keys)
        line += k + QStringLiteral("\",\"");
    // The keys are written as they are; only the item's line breaks are escaped.
    return line + ЭкранироватьПереводы(v) + u'"';
}

const std::vector<DefaultColumnItems>& defaultColumnItems() {
    // Built once, on the first call, as a function-local static.
    static const std::vector<DefaultColumnItems> items = {
        {QStringLiteral("Измерения"),
         QStringLiteral("ИРМетод"),
         QStringLiteral("ИРММетодОпредКоорд"),
         {QStringLiteral("Геодезический метод"), QStringLiteral("Метод спутниковых геодезических измерений"),
          QStringLiteral("Фотограмметрический метод"), QStringLiteral("Картометрический метод"),
          QStringLiteral("GPS - технологии")},
         true},
        {QStringLiteral("Измерения"),
         QStringLiteral("ИРТочностьТочек"),
         QStringLiteral("ИРТФормулаСрКвадПог"),
         {QStringLiteral("Mt=<sqrt>(Ms<2>+(Mb<2>/p<2>)*S<2>+Mo<2>)"), QStringLiteral("Mt=<sqrt>mx<2>-my<2>")},
         false},
    };
    return items;
}

namespace {

QStringList blockLines(const DefaultColumnItems& d) {
    QStringList lines;
    for (const QString& item : d.items)
        lines << userListLine({d.section, d.table, d.column}, item);
    return lines;
}

// Position of the block as consecutive lines from `from` on; -1 when absent.
qsizetype findBlock(const QStringList& lines, const QStringList& block, qsizetype from) {
    // An empty block never matches, so a default with no items adds nothing.
    if (block.isEmpty()) return -1;
    // The loop bound keeps the whole block within the list at every start index.
    for (qsizetype i = from; i + block.size() <= lines.size(); ++i) {
        bool all = true;
        for (qsizetype k = 0; k < block.size() && all; ++k)
            all = lines[i + k] == block[k];
        if (all) return i;
    }
    return -1;
}

} // namespace

QStringList updatedColumnListLines(const QStringList& lines, int version, bool addDefaults) {
    QStringList out = lines;
    // A file left empty gets its header back, or nothing after it would be read.
    if (out.isEmpty()) out << userListHeader();
    if (addDefaults)
        for (const DefaultColumnItems& d : defaultColumnItems()) {
            // Blocks marked below-version-3 are appended only for version 2.
            if (d.belowVersion3 && version != 2) continue;
            const QStringList block = blockLines(d);
            // The search starts at 1 to skip the header. A block is appended whole unless all its
            // lines stand together in order, so a block the user edited is appended again.
            if (findBlock(out, block, 1) < 0) out += block;
        }
    // out is never empty here, so out[0], the header, is kept unfiltered.
    QStringList result{out[0]};
    for (qsizetype i = 1; i < out.size(); ++i)
        if (!out[i].contains(QStringLiteral("ФЛИмяФайла"))) result << out[i];
    // The later versions take the methods out; where the block stood an empty
    // line stays, as the user may have put his own items round it.
    if (addDefaults && version != 2)
        for (const DefaultColumnItems& d : defaultColumnItems()) {
            if (!d.belowVersion3) continue;
            const QStringList block = blockLines(d);
            // Every occurrence is replaced. The next search starts at at + 1, past the empty line
            // just inserted.
            for (qsizetype at = findBlock(result, block, 1); at >= 0; at = findBlock(result, block, at + 1)) {
                result.remove(at, block.size());
                result.insert(at, QString());
            }
        }
    return result;
}

std::optional<int> layoutWidth(const QString& text) {
    const QString t = text.trimmed();
    // Only one or two digits after trimming, so the value is 0 to 99. " 07 " gives 7, while "-1",
    // "100" and "5%" give none.
    if (t.isEmpty() || t.size() > 2) return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    return t.toInt();
}
