/*
 * Compiles a schema and builds its tree inside a child process bounded in time and memory, and
 * brings the tree back as bytes. The child packs the outcome, the error, the target namespace and
 * the nodes into one flat string. The parent unpacks it with a bounds check on every field. A
 * helper thread with the compile stack starts the child while the calling thread runs an event
 * loop. Each way the child can end is then turned into a result or a Russian error naming the
 * file.
 */
#include "schema/SchemaLoad.h"

#include "platform/BoundedChild.h"
#include "platform/OutsideFile.h"
#include "schema/SchemaModel.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <memory>
#include <new>
#include <string_view>

using platform::взятьИзДанных;
using platform::положитьВДанные;

namespace {

// Writes a 64-bit length in UTF-16 code units, then the raw code units in the machine's byte
// order; takeText reads this same layout back.
void putText(std::string& out, const QString& text) {
    положитьВДанные(out, std::uint64_t(text.size()));
    out.append(reinterpret_cast<const char*>(text.constData()), size_t(text.size()) * sizeof(QChar));
}

bool takeText(std::string_view& in, QString& text) {
    std::uint64_t length = 0;
    // The length is compared with the remaining bytes divided by the size of a QChar rather than
    // multiplied, so a huge length cannot overflow; a length that runs past the data fails.
    if (!взятьИзДанных(in, length) || length > in.size() / sizeof(QChar)) return false;
    text = QString(reinterpret_cast<const QChar*>(in.data()), qsizetype(length));
    in.remove_prefix(size_t(length) * sizeof(QChar));
    return true;
}

// What the child hands back: the outcome, the error and namespace, the nodes.
std::string packed(const SchemaModel& model, bool found, const SchemaTree* tree) {
    // The first byte is '1' when the root was found and '0' otherwise; unpacked refuses any other
    // first byte.
    std::string out(1, found ? '1' : '0');
    putText(out, model.error());
    putText(out, model.targetNamespace());
    // A missing tree is written as zero nodes, so the reader needs no separate flag.
    const std::uint64_t count = tree ? tree->nodes.size() : 0;
    положитьВДанные(out, count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const SchemaNode& n = tree->nodes[size_t(i)];
        положитьВДанные(out, std::int64_t(n.parent));
        putText(out, n.key);
        putText(out, n.text);
    }
    return out;
}

// Fails on a truncated field, on a node count the remaining bytes cannot hold, on a bad parent
// index or on leftover bytes; r may be partly filled on failure.
bool unpacked(std::string_view in, ЗагруженнаяСхема& r) {
    if (in.empty() || (in[0] != '0' && in[0] != '1')) return false;
    r.ok = in[0] == '1';
    in.remove_prefix(1);
    std::uint64_t count = 0;
    if (!takeText(in, r.error) || !takeText(in, r.targetNamespace) || !взятьИзДанных(in, count)) return false;
    // Each node takes at least its three sizes.
    if (count > in.size() / (3 * sizeof(std::uint64_t))) return false;
    r.nodes.resize(size_t(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        SchemaNode& n = r.nodes[size_t(i)];
        std::int64_t parent = 0;
        // Parent -1 marks the root, and any other parent must come earlier in the list, so every
        // parent exists and no cycle can form; node 3, for example, may only name parents -1 to 2.
        if (!взятьИзДанных(in, parent) || parent < -1 || parent >= std::int64_t(i)) return false;
        n.parent = int(parent);
        if (!takeText(in, n.key) || !takeText(in, n.text)) return false;
    }
    // Bytes left after the last node mean the data does not match packed's layout, so the whole
    // result fails.
    return in.empty();
}

} // namespace

ЗагруженнаяСхема ЗагрузитьСхемуВГраницах(const QString& path, const QString& rootName,
                                         const QStringList& folders, SchemaDictionaries& dictionaries,
                                         ГраницыРазбораСхемы bounds) {
    // Runs in the child and compiles on the current thread, so the stack it relies on is that of
    // the thread that starts the child.
    const auto work = [&]() -> std::string {
        SchemaModel model;
        const bool found = model.loadOnThisThread(path, rootName, folders);
        // An out-of-memory compile leaves the child by exception instead of coming back as a
        // packed result.
        if (model.outOfMemory()) throw std::bad_alloc();
        if (!found) return packed(model, false, nullptr);
        SchemaTree tree(model, dictionaries);
        tree.build(rootName);
        return packed(model, true, &tree);
    };
    // The child is forked by a thread whose stack holds the library's
    // recursion; the window's thread goes on painting until it is back.
    platform::ИтогДочернего child;
    std::unique_ptr<QThread> thread(QThread::create(
        [&] { child = platform::ВыполнитьВДочернемПроцессе(work, bounds.bytes, bounds.seconds); }));
    // Gives the helper the compile stack size that loadOnThisThread requires of the thread it runs
    // on.
    thread->setStackSize(SchemaModel::kCompileStackBytes);
    QEventLoop wait;
    QObject::connect(thread.get(), &QThread::finished, &wait, &QEventLoop::quit);
    thread->start();
    // The finished signal reaches the loop queued on this thread, so the quit is handled even if
    // the thread ends just before exec; user input is held back while other events such as
    // painting still run.
    if (!thread->isFinished()) wait.exec(QEventLoop::ExcludeUserInputEvents);
    // Makes sure the thread has fully ended, so `child` is read only after its assignment is
    // complete and the thread object can be destroyed.
    thread->wait();

    ЗагруженнаяСхема r;
    const QString tooComplex =
        QFileInfo(path).fileName() + QStringLiteral(": схема слишком сложна для разбора: ");
    switch (child.конец) {
    case platform::ИтогДочернего::Конец::Выполнено:
        // A half-decoded result is cleared whole, so no partial nodes or namespace reach the
        // caller.
        if (!unpacked(child.данные, r)) {
            r = {};
            r.error = QFileInfo(path).fileName() + QStringLiteral(": разбор схемы вернул неполный результат");
        }
        break;
    case platform::ИтогДочернего::Конец::Память:
        r.error = tooComplex + QStringLiteral("ей не хватило ") + outside::размер(qint64(bounds.bytes)) +
                  QStringLiteral(" памяти");
        break;
    case platform::ИтогДочернего::Конец::Время:
        r.error = tooComplex + QStringLiteral("она не разобрана за ") + platform::секундДочернего(child);
        break;
    case platform::ИтогДочернего::Конец::Сбой:
        r.error = QFileInfo(path).fileName() + QStringLiteral(": разбор схемы прервался сбоем");
        break;
    }
    return r;
}
