#include "schema/SchemaModel.h"

#include <QFile>
#include <QRegularExpression>
#include <pugixml.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/framework/psvi/XSElementDeclaration.hpp>
#include <xercesc/framework/psvi/XSModel.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/validators/common/Grammar.hpp>

using namespace xercesc;

namespace {

void initialiseOnce() {
    static const bool done = [] {
        XMLPlatformUtils::Initialize();
        return true;
    }();
    (void)done;
}

const XMLCh* x(const QString& s) {
    return reinterpret_cast<const XMLCh*>(s.utf16());
}

// A schema that does not compile is told by the missing root; its errors are not shown one by one.
class QuietErrors : public ErrorHandler {
  public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException&) override {}
    void fatalError(const SAXParseException&) override {}
    void resetErrors() override {}
};

QString readTargetNamespace(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()))) return {};
    return QString::fromUtf8(doc.document_element().attribute("targetNamespace").value());
}

} // namespace

SchemaModel::SchemaModel() {
    initialiseOnce();
}

SchemaModel::~SchemaModel() {
    parser_.reset(); // before the pool it uses
    pool_.reset();
}

bool SchemaModel::load(const QString& path, const QString& rootName) {
    root_ = nullptr;
    parser_.reset();
    pool_.reset();
    targetNamespace_ = readTargetNamespace(path);
    QString name = rootName;
    name.remove(QRegularExpression(QStringLiteral("[0-9]")));
    try {
        pool_ = std::make_unique<XMLGrammarPoolImpl>(XMLPlatformUtils::fgMemoryManager);
        parser_ = std::make_unique<XercesDOMParser>(nullptr, XMLPlatformUtils::fgMemoryManager, pool_.get());
        static QuietErrors quiet;
        parser_->setErrorHandler(&quiet);
        parser_->setDoNamespaces(true);
        parser_->setDoSchema(true);
        parser_->setHandleMultipleImports(true);
        if (!parser_->loadGrammar(x(path), Grammar::SchemaGrammarType, true)) return false;
        bool changed = false;
        XSModel* model = pool_->getXSModel(changed);
        if (!model) return false;
        root_ =
            model->getElementDeclaration(x(name), targetNamespace_.isEmpty() ? nullptr : x(targetNamespace_));
    } catch (...) {
        root_ = nullptr;
    }
    return root_ != nullptr;
}
