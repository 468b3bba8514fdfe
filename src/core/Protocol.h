#pragma once
// Protocol files: the numbered errors and warnings that checks and long
// operations leave for the user beside the program, and the viewer window
// that shows them. One protocol is in progress at a time; a caller starts it,
// writes its entries, reads the counters and shows the file.
#include <QString>

// Counters of the protocol in progress; every start resets both, every entry
// raises one of them, whether or not the entry reached the file.
extern int ЧислоОшибокПротокола;
extern int ЧислоПредупрежденийПротокола;
// The section (or tab) that the messages of a check name; set by the caller.
extern QString КлючТекущегоРаздела;

// Protocol kinds; 0 lets the writer choose from the flags.
enum ProtocolKind : int {
    ProtocolChoose = 0,
    ProtocolSignature = 1, // "Архив/Протокол электронной подписи.txt"
    ProtocolXmlUpload = 2, // "xmlZVT/Протокол ошибок.txt"
    ProtocolSaving = 3,    // "Протокол ошибок.txt"
    ProtocolZip = 4,       // "Архив/Протокол формирования ZIP<n>.txt"
    ProtocolPrinting = 5,  // the same file as the XML upload
    ProtocolPdf = 6,       // "Экспорт/Протокол PDF.txt"
};

// Entry forms: a required field left empty, a text of the caller's own, a table.
enum ProtocolForm : int { ProtocolRequiredField = 0, ProtocolFreeText = 2, ProtocolTable = 1 };

// The kind the flags name: signature, XML upload (not printing), printing, saving, else ZIP.
int protocolKindFromFlags(bool xmlUpload, bool printing, bool saving, bool signature);
// The file of a kind relative to the program folder, with "/" separators
// (the ZIP number is part of the name unless it is -1); empty for an unknown kind.
QString protocolFile(int kind, int zipNumber = -1);
// The same file as a full path in the program folder; empty for an unknown kind.
QString protocolPath(int kind, int zipNumber = -1);

// start: writes the header of the kind's file anew (creating its folder when
// missing) and resets the counters; the text is not written. Otherwise counts
// the entry and appends it to the file, which must exist (an entry never
// creates a protocol without its header). kind 0 is replaced by the kind
// chosen from the flags. skipReadBack has no effect; callers pass it.
// Returns false when nothing reached the file; the user is told of a failed
// write once per protocol, so callers may ignore the result.
bool ЗаписатьПротокол(bool start, const QString& text, int form, int severity, bool skipReadBack,
                      bool xmlUpload, const QString& name, bool printing, bool saving, bool signature,
                      int zipNumber, int& kind);

// The same arguments by name, for calls that set only a few of them
// (a.text = t; a.severity = 1; a.saving = true; ЗаписатьПротокол(a);).
struct ProtocolArgs {
    bool start = false;
    QString text;
    int form = ProtocolFreeText;
    int severity = 0; // 0 error, 1 or -1 warning
    bool skipReadBack = false;
    bool xmlUpload = false;
    QString name;
    bool printing = false;
    bool saving = false;
    bool signature = false;
    int zipNumber = -1;
    int kind = ProtocolChoose; // receives the chosen kind
};
bool ЗаписатьПротокол(ProtocolArgs& args);

// Shows a text in a new viewer window: mode 1 waits until the user closes it,
// 0 leaves it open beside the others. In log mode the text is a plain text
// (a protocol) titled by its path; otherwise an electronic document.
// `opened`: the status of the file the text was read from, which a save
// compares with (else the file as it is when the window is laid out).
void ОткрытьРедактор(const QString& text, const QString& folder, const QString& fileName, bool log,
                     bool encode, int mode, bool act, const struct stat* opened = nullptr);

// Shows the protocol file of a kind, modal, as the checks show their findings.
// False (and nothing shown) when the file cannot be read.
bool showProtocol(int kind, int zipNumber = -1);
