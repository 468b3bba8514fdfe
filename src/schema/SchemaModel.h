#pragma once
// A compiled XSD schema (Xerces-C): the schema file and everything it
// includes or imports, and its root element looked up by name in the
// schema's target namespace.
#include <QString>
#include <QStringList>
#include <memory>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class XSElementDeclaration;
class XMLGrammarPool;
class XercesDOMParser;
XERCES_CPP_NAMESPACE_END

// The largest schema file the program reads.
constexpr qint64 kMaxSchemaFileBytes = qint64(64) << 20;

class SchemaModel {
  public:
    SchemaModel();
    ~SchemaModel();
    SchemaModel(const SchemaModel&) = delete;
    SchemaModel& operator=(const SchemaModel&) = delete;

    // Compiles the schema at `path` and finds the global element `rootName`
    // (digits removed) in its target namespace; false when the schema does not
    // compile or has no such element. The files it includes or imports are
    // read only from `folders` (the schema's own folder when none are given),
    // by path; nothing else is ever fetched. A file that is too large, nested
    // too deep or declares a document type is refused before compiling, and
    // error() says which and why.
    // The schema library compiles on a thread of its own, whose stack holds
    // the library's recursion over the declarations the set may have.
    bool load(const QString& path, const QString& rootName, const QStringList& folders = {});
    // The same on the calling thread, whose stack must have kCompileStackBytes
    // (a child process forked by a thread of that stack).
    bool loadOnThisThread(const QString& path, const QString& rootName, const QStringList& folders = {});
    static constexpr uint kCompileStackBytes = 256u << 20;
    // Why the schema gave no root, in Russian, naming the file; empty when it
    // compiled and only has no global element of that name.
    const QString& error() const { return error_; }
    // The compile ran out of memory (error() says so too).
    bool outOfMemory() const { return outOfMemory_; }
    xercesc::XSElementDeclaration* root() const { return root_; }
    // The schema's "targetNamespace", empty when it has none.
    const QString& targetNamespace() const { return targetNamespace_; }

  private:
    std::unique_ptr<xercesc::XMLGrammarPool> pool_;
    std::unique_ptr<xercesc::XercesDOMParser> parser_;
    xercesc::XSElementDeclaration* root_ = nullptr;
    QString targetNamespace_;
    QString error_;
    bool outOfMemory_ = false;

    bool compile(const QString& path, const QString& rootName, const QStringList& folders, bool ownThread);
};
