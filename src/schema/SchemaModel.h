#pragma once
// A compiled XSD schema (Xerces-C): the schema file and everything it
// includes or imports, and its root element looked up by name in the
// schema's target namespace.
#include <QString>
#include <memory>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class XSElementDeclaration;
class XMLGrammarPool;
class XercesDOMParser;
XERCES_CPP_NAMESPACE_END

class SchemaModel {
  public:
    SchemaModel();
    ~SchemaModel();
    SchemaModel(const SchemaModel&) = delete;
    SchemaModel& operator=(const SchemaModel&) = delete;

    // Compiles the schema at `path` and finds the global element `rootName`
    // (digits removed) in its target namespace; false when the schema does not
    // compile or has no such element.
    bool load(const QString& path, const QString& rootName);
    xercesc::XSElementDeclaration* root() const { return root_; }
    // The schema's "targetNamespace", empty when it has none.
    const QString& targetNamespace() const { return targetNamespace_; }

  private:
    std::unique_ptr<xercesc::XMLGrammarPool> pool_;
    std::unique_ptr<xercesc::XercesDOMParser> parser_;
    xercesc::XSElementDeclaration* root_ = nullptr;
    QString targetNamespace_;
};
