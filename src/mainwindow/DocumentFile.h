#pragma once
// The document file of a technical plan (*.zvt): one record of double-quoted
// fields a line, in Windows-1251. Reading turns the bytes into a staging model
// without touching the open document, so that a file that cannot be read leaves
// the window as it was; writing turns the same model back into the lines of a
// file. Nothing here knows the window: the main window fills its controls from
// the model and builds the model from its controls.
#include "mainwindow/Copies.h"
#include "platform/Cp1251.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <memory>
#include <optional>
#include <vector>

// The records of a document file, by their first field.
enum class DocumentRecordKind {
    Signature, // "Тирлант:…" (this or another document kind of the product)
    Section,   // "Раздел": the copies of a section
    Raster,    // "Растр": the raster picture registered for a section copy
    Field      // a section key: a field record, or a cell record when field 2 names a table
};

// The text of a file read: the fields of its records back to back, quote pairs
// undone, in the file's own encoding. Records point into it, so that a large
// file costs little more memory than its bytes; a field becomes a QString only
// when it is asked for.
struct DocumentText {
    QByteArray bytes;
    std::vector<quint32> starts; // where each field starts; one more at the end
    bool utf8 = false;           // else Windows-1251
    QString field(quint32 index) const;
    QByteArrayView raw(quint32 index) const {
        return QByteArrayView(bytes.constData() + starts[index],
                              qsizetype(starts[index + 1] - starts[index]));
    }
};

// The fields of a record: a range of the text of the file it was read from,
// or of a text of its own for a record built in memory. Reads like a QStringList.
class DocumentFields {
  public:
    DocumentFields() = default;
    DocumentFields(const QStringList& list);
    DocumentFields(std::initializer_list<QString> list) : DocumentFields(QStringList(list)) {}
    DocumentFields(std::shared_ptr<const DocumentText> text, quint32 first, quint32 count)
        : text_(std::move(text)), first_(first), count_(count) {}

    qsizetype size() const { return qsizetype(count_); }
    bool isEmpty() const { return count_ == 0; }
    QString operator[](qsizetype i) const { return text_->field(first_ + quint32(i)); }
    QString value(qsizetype i) const { return i < 0 || i >= size() ? QString() : (*this)[i]; }
    QStringList toList() const;
    // The bytes of a field as the text holds them.
    QByteArrayView raw(qsizetype i) const { return text_->raw(first_ + quint32(i)); }
    bool utf8() const { return text_ && text_->utf8; }
    bool operator==(const DocumentFields& o) const;
    bool operator==(const QStringList& o) const { return toList() == o; }

    class const_iterator {
      public:
        const_iterator(const DocumentFields* f, qsizetype i) : f_(f), i_(i) {}
        QString operator*() const { return (*f_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

      private:
        const DocumentFields* f_;
        qsizetype i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

  private:
    std::shared_ptr<const DocumentText> text_;
    quint32 first_ = 0, count_ = 0;
};

// What a section or raster record means once its numbers have been checked.
struct DocumentRecordDetails {
    // Section records: per copy 1 … count, the flags as written: 1 set, 0 not
    // set, -1 missing from the record.
    std::vector<qint8> added, print;
    // Raster records: the registration.
    РастрРаздела raster;
};

// One record. `fields` are the quoted fields of the line with their quote
// pairs undone and nothing else restored.
struct DocumentRecord {
    DocumentRecordKind kind = DocumentRecordKind::Field;
    int line = 0; // line of the file, from 1 (0 for a record built in memory)
    // Section records: the copy count (0 … 300); raster records: the copy (0 read as 1).
    int count = 0;
    int copy = 1;
    DocumentFields fields;
    std::shared_ptr<const DocumentRecordDetails> details; // section and raster records only

    const std::vector<qint8>& added() const;
    const std::vector<qint8>& print() const;
    const РастрРаздела& raster() const;

    bool operator==(const DocumentRecord& o) const { return kind == o.kind && fields == o.fields; }
};

struct DocumentModel {
    std::vector<DocumentRecord> records;
    bool hasSignature = false; // the first record is this program's signature
    int lineBreaks = 0;        // line breaks of the file (the progress display counts by them)
    int droppedRecords = 0;    // records refused while reading: copies above 300, unreadable counts
};

// Why a file could not be read. The number is the kind of failure, the text
// says it to the user.
struct DocumentReadError {
    int number = 0;
    QString description;
};

struct DocumentReadResult {
    std::optional<DocumentModel> model;
    DocumentReadError error;
    bool ok() const { return model.has_value(); }
};

// Files larger than this are refused before they are read.
constexpr qint64 kMaxDocumentBytes = qint64(256) * 1024 * 1024;
// The cell records of a file lengthen its tables by at most as many rows
// together as the file has records: the program writes a record for every row
// of a table it saves, so such a table always reads whole, while a record
// naming a row far beyond the others makes no memory for the rows between.

// Reads and checks a document file; the model holds every record in file order.
DocumentReadResult readDocumentFile(const QString& path);
// The same for bytes already in memory.
DocumentReadResult parseDocument(QByteArray bytes);

// The lines a file of the model consists of (written with CR LF after each).
QStringList documentLines(const DocumentModel& model);
// The bytes of a file of the model, in Windows-1251.
QByteArray documentBytes(const DocumentModel& model, bool* lossy = nullptr);
// Writes the model to the file: a temporary file renamed over the old one, so a
// failed write leaves the old file intact. lossy tells whether some character
// had no place in Windows-1251 and was written as "?".
bool writeDocumentFile(const QString& path, const DocumentModel& model, QString* error = nullptr,
                       bool* lossy = nullptr);

// Records made from values in memory.
DocumentRecord signatureRecord();
DocumentRecord sectionRecord(const QString& key, int count, const std::vector<bool>& added,
                             const std::vector<bool>& print);
DocumentRecord rasterRecord(const QString& key, int copy, const РастрРаздела& raster);
// A field record; the value is given as the field holds it (line breaks as CR LF).
DocumentRecord fieldRecord(const QString& section, int copy, const QString& key, const QString& value);
// A cell record; the text is written as the cell holds it.
DocumentRecord cellRecord(const QString& section, int copy, const QString& table, int row,
                          const QString& column, const QString& text);

// Writes a document file record by record, as they come, through the shared
// writer's temporary file flushed to the disk and renamed over the file (what
// a save cut short left, the next save removes). A large table is written without a copy of itself in memory.
// A read-only file is left as it is and finish() fails.
class DocumentFileWriter {
  public:
    // A writer not finished leaves no temporary file. reachedBy, held: as cp1251::AtomicFile's.
    explicit DocumentFileWriter(const QString& path, cp1251::AtLink atLink = cp1251::AtLink::Follow,
                                const QString& reachedBy = QString(), const cp1251::SaveLock* held = nullptr);

    void add(const DocumentRecord& record);
    // A cell record as cellRecord makes it; section, copy and table are given
    // in Windows-1251.
    void addCell(QByteArrayView section, QByteArrayView copy, QByteArrayView table, int row,
                 QStringView column, const QString& text);
    // Writes what is left, flushes and renames. lossy tells whether some
    // character had no place in Windows-1251 and was written as "?".
    bool finish(QString* error = nullptr, bool* lossy = nullptr);

    void put(QByteArrayView bytes);
    bool encode(QStringView text);

  private:
    char* room(qsizetype n);
    void flush();
    cp1251::AtomicFile file_; // makes no temporary file for a read-only file
    QByteArray buffer_;
    qsizetype used_ = 0;
    bool lost_ = false;
};

// The picture file a "Растр" record names, as the program looks for it: the
// name in local form, and a bare name (no folder) in the program's "Растры"
// folder, or in the program folder when that folder is missing.
QString ПутьФайлаРастра(const QString& stored);

// Values of field records: a line break is written as "<ENTER>". A text that
// itself holds "<ENTER>" (or that mark with slashes before its ">") gets one
// slash more, which reading takes away again, so every text comes back as it
// was written. Cell texts are kept as they stand, line breaks as "<ENTER>".
QString encodeFieldValue(const QString& value);
QString decodeFieldValue(const QString& stored);
QString encodeCellText(const QString& text);

// Numbers and dates of document files, read the same way whatever the
// system's regional settings.
// Copy and row numbers: the number at the start of the text (blanks, then digits and one
// point), its whole part; 0 without one; INT_MAX for a number too large.
int leadingWholeNumber(const QString& text);
// The same of a field's bytes as a file holds them (in either encoding).
int leadingWholeNumberOfBytes(QByteArrayView bytes);
// A decimal number with "," or "." as the separator; none for any other text.
std::optional<double> decimalNumber(const QString& text);
// Written with "," as the separator, as the program has always written them.
QString decimalText(double value);
// Dates as day.month.year ("31.12.2015"), times as hours:minutes[:seconds].
std::optional<QDate> documentDate(const QString& text);
std::optional<QTime> documentTime(const QString& text);
QString dateText(const QDate& date);
QString timeText(const QTime& time);
// Check boxes: "Да" for a ticked box; any letter case of "ДА" reads ticked.
QString checkText(bool ticked);
bool checkValue(const QString& text);

// The schema version a document names in its version record (the field
// "МПВерсияXML"), and what opening it needs.
struct DocumentVersion {
    bool recordFound = false;
    QString text;     // the restored value of the version field
    int fileCode = 0; // the code the file gives: the list code, else its digits; 2017 or 20173 for old files
    int version = 6;  // the version the document opens in
    bool convert = false;
    enum class Notice { None, Missing, Unknown } notice = Notice::None;
};
// The version codes the program builds documents for.
bool isKnownVersion(int code);
DocumentVersion documentVersion(const DocumentModel& model);
// The message for a version notice ("" for none).
QString versionNoticeText(const DocumentVersion& v);

// Progress of reading, in the first status panel: a mark every step + 1 lines,
// at most 50 marks.
int progressStep(int lineBreaks);
QString progressText(int marks);
