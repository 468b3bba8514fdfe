#pragma once
// Files, folders and processes beyond plain reading and writing: the user
// manual, documents opened with their program, running a program and waiting
// for its end, document display names, special folders, numbered copies
// ("План (12)"), the kinds of attachment a field accepts, the folder browser
// and the recent-documents list.
#include <QString>
#include <QStringList>
#include <functional>

class QProcess;
class QUrl;
class QWidget;

// Opens an address (a file or a web page) with the program the desktop assigns;
// true when it was handed over. Tests install their own so that nothing is launched.
using ОткрывательАдресов = std::function<bool(const QUrl&)>;
// An empty function restores the desktop's own opener.
void УстановитьОткрыватель(ОткрывательАдресов opener);
bool ОткрытьАдрес(const QUrl& url);
// A document file with the program its type is associated with.
bool ОткрытьДокумент(const QString& path);

// The manual file for a schema-version code, in the program folder ("" never:
// the base manual when no variant is present).
QString ФайлРуководства(int version);
// Opens the user manual of the current document's version, or says why it cannot.
void ОткрытьРуководство();

// The end of a program that was run.
struct ИтогЗапуска {
    bool started = false; // the program could be started
    bool crashed = false; // it ended by a signal or crashed
    int exitCode = -1;    // its exit code when it ended normally
    QString error;        // what went wrong, for the caller's message
    // The program ran and ended by itself (whatever its code).
    bool ended() const { return started && !crashed; }
};
// Runs a program with its arguments (no shell, no quoting) and waits for its
// end while the window events go on; the wait sleeps in the event loop. A
// program that cannot be started or that crashes is a failure, never code 0.
ИтогЗапуска ЗапуститьИЖдать(const QString& program, const QStringList& arguments);
// Waits for the end of a started process the same way.
ИтогЗапуска ЖдатьПроцесс(QProcess& process);

// The display name of a document: the base name. A name without the document
// extension gets "." and КраткоеИмя added in `name` itself. "" for "".
QString ИмяФайлаДокумента(QString& name);

// The path of a special folder by the shell's folder code (5 the documents
// folder, 0 the desktop …); "" for a code the program does not know.
QString СистемнаяПапка(int code);

// The copy number in brackets at the end of a base name: "План (12).zvt" gives
// 12; 0 when there is none.
int НомерВСкобках(const QString& path);
// Looks in the folder for the file and its numbered copies with the same
// extension; writes the newest one (largest number, else the file itself)
// into `path` and returns true when any exists.
bool ПоследняяКопияФайла(QString& path);

// True when the extension of `name` is one of the attachments of `kind`
// (0 pictures and documents, 1 pdf, 2 pdf/xml, 3 pictures and pdf, 4 xml,
// 5 jpg, 6 pdf/xml/zip, 7 pdf/xml/zip and models); false for any other kind.
bool ПроверитьТипФайла(const QString& name, int kind);

// Set by every ВыбратьПапку: true when the user cancelled the folder browser.
extern bool ВыборПапкиОтменен;
// The folder browser opened on `start` (when given); the chosen folder or "".
QString ВыбратьПапку(QWidget* owner, const QString& start);

// Makes `path` the current folder; true when it was set or the path is empty.
bool УстановитьТекущуюПапку(const QString& path);

// Adds an existing file to the desktop's list of recently used documents.
void ДобавитьВНедавние(const QString& path);
