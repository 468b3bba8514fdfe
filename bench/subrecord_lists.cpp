// Filling a list of the sub-record editor from the largest document
// classifier (546 entries), against QComboBox::addItems of the same texts;
// and one save of the user list file of 20,000 records (a few new items
// appended, the rest known), against the least that save can cost (read,
// decode, a set of its lines, the backup and the file written safely). The
// items and the files are checked equal.
// Run: scripts/bench subrecord_lists
#include "BenchSupport.h"

#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "platform/TextFile.h"
#include "subrecord/SubrecordUserFiles.h"
#include "subrecord/frmMDMulti.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QSet>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {
const QString kList = QStringLiteral("dAllDocuments06");
}

namespace {

QByteArray items(const QComboBox& combo) {
    QString t;
    for (int i = 0; i < combo.count(); ++i)
        t += combo.itemText(i) + u'\n';
    return t.toUtf8();
}

void registerFill() {
    auto editor = std::make_shared<frmMDMulti>();
    editor->опр.справочники = таблицыПодзаписей().справочники;
    // The texts the list shows, ready.
    QStringList texts;
    {
        QComboBox shown;
        editor->ЗаполнитьСправочник(&shown, kList);
        for (int i = 0; i < shown.count(); ++i)
            texts << shown.itemText(i);
    }
    auto program = std::make_shared<QComboBox>(), bare = std::make_shared<QComboBox>();
    bench::compare("fill_list", "list filled from the classifier (546 entries) / QComboBox::addItems", 3,
                   {[program] { program->clear(); },
                    [editor, program] { editor->ЗаполнитьСправочник(program.get(), kList); },
                    [program] { return items(*program); }},
                   {[bare] { bare->clear(); }, [bare, texts] { bare->addItems(texts); },
                    [bare] { return items(*bare); }},
                   15);
}

// A list file of 20,000 records as years of saves leave it.
QString bigListFile() {
    const QString path = ФайлСписковПодзаписи();
    QStringList lines{userListHeader()};
    for (int i = 0; i < 20000; ++i)
        lines << userListLine({QStringLiteral("Document"), QStringLiteral("Document/Name")},
                              QStringLiteral("Договор подряда № %1 от 01.02.2020, \"кавычки\"").arg(i));
    cp1251::writeLines(path, lines);
    return path;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The plainest safe replacement of a file: write, fsync, rename.
void replaceFile(const QString& path, const QByteArray& bytes) {
    const QByteArray target = QFile::encodeName(path), temporary = target + ".tmp";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()) std::fprintf(stderr, "write\n");
    ::fsync(fd);
    ::close(fd);
    ::rename(temporary.constData(), target.constData());
}

// One save of a 20,000-record list file (fifty known items and one new),
// against the least the same save can cost: the file read and decoded, its
// lines put in a set, the new line found, the backup and the file each
// replaced safely with their bytes.
void registerSave() {
    QList<QStringList> records;
    for (int i = 0; i < 50; ++i)
        records << QStringList{
            QStringLiteral("Document"), QStringLiteral("Document/Name"),
            QStringLiteral("Договор подряда № %1 от 01.02.2020, \"кавычки\"").arg(i * 400)};
    records << QStringList{QStringLiteral("Document"), QStringLiteral("Document/Name"),
                           QStringLiteral("Новый")};
    const QString path = bigListFile();
    const QString backup = textfile::backupPath(path);
    bench::compare("save_list", "save of the 20,000-record list file / read, set, write backup and file", 3,
                   {[] { bigListFile(); },
                    [path, records] {
                        if (!ДописатьСписокПодзаписи(path, records)) std::fprintf(stderr, "not saved\n");
                    },
                    [path] { return fileBytes(path); }},
                   {[] { bigListFile(); },
                    [path, backup, records] {
                        const QByteArray old = fileBytes(path);
                        const QStringList lines = cp1251::decode(old).split(QStringLiteral("\r\n"));
                        QSet<QString> known(lines.begin(), lines.end());
                        QString added;
                        for (const QStringList& r : records) {
                            const QString line = userListLine(r.mid(0, r.size() - 1), r.last());
                            if (!known.contains(line)) {
                                known.insert(line);
                                added += line + QStringLiteral("\r\n");
                            }
                        }
                        replaceFile(backup, old);
                        replaceFile(path, old + cp1251::encode(added));
                    },
                    [path] { return fileBytes(path); }},
                   9);
}

} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    registerFill();
    registerSave();
    bench::runAndReport();
    bench::printTally();
    return 0;
}
