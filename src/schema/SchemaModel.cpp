#include "schema/SchemaModel.h"

#include "core/XmlFragment.h"
#include "platform/OutsideText.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <list>
#include <new>
#include <pugixml.hpp>
#include <string_view>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/framework/psvi/XSElementDeclaration.hpp>
#include <xercesc/framework/psvi/XSModel.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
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

QString q(const XMLCh* s) {
    return s ? QString::fromUtf16(reinterpret_cast<const char16_t*>(s)) : QString();
}

// The library's own messages are English: a schema that does not compile is
// told by the file and the place of its first error.
class FirstError : public ErrorHandler {
  public:
    QString text;
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException& e) override { note(e); }
    void fatalError(const SAXParseException& e) override { note(e); }
    void resetErrors() override {}

  private:
    void note(const SAXParseException& e) {
        if (!text.isEmpty()) return;
        const QString file = QFileInfo(q(e.getSystemId())).fileName();
        text = (file.isEmpty() ? QString() : file + QStringLiteral(": ")) +
               QStringLiteral("схема составлена с ошибкой (строка %1, позиция %2)")
                   .arg(e.getLineNumber())
                   .arg(e.getColumnNumber());
    }
};

// Schema files are read whole before the schema library sees them, and only
// what passes here reaches it: a file of bounded size, well-formed, without a
// document type declaration (so no entity of any kind), nested no deeper than
// the library can traverse.
constexpr int kMaxSchemaDepth = 256;
// The library also follows references between named types and groups by
// recursion: the declarations of a whole set are bounded, and it compiles on
// a stack that holds that many levels with room to spare.
constexpr qsizetype kMaxSchemaDeclarations = 20000;

struct SchemaFile {
    QByteArray bytes;
    QString targetNamespace;
    qsizetype declarations = 0; // elements of the schema that declare or group something
    QString error;              // why the file is refused, in Russian; empty when it may be compiled
};

// Enumerations, facets and annotations are leaves the library never recurses through.
bool declares(const char* qualified) {
    const char* colon = std::strrchr(qualified, ':');
    const std::string_view name = colon ? colon + 1 : qualified;
    static constexpr std::string_view leaves[] = {
        "enumeration",  "documentation", "appinfo",     "annotation",     "pattern",
        "length",       "minLength",     "maxLength",   "minInclusive",   "maxInclusive",
        "minExclusive", "maxExclusive",  "totalDigits", "fractionDigits", "whiteSpace"};
    return std::find(std::begin(leaves), std::end(leaves), name) == std::end(leaves);
}

// " в строке L, позиции C" of where the markup breaks, for a file in UTF-8
// (or ASCII); empty for the other encodings, whose places the parser counts
// in its own decoded text.
QString разметкаНарушенаГде(QByteArrayView bytes, const pugi::xml_parse_result& parsed) {
    if (parsed.encoding != pugi::encoding_utf8 || parsed.offset < 0) return {};
    const outsidetext::Place place = outsidetext::placeOf(bytes, parsed.offset);
    return QStringLiteral(" в строке %1, позиции %2").arg(place.line).arg(place.column);
}

SchemaFile readSchemaFile(const QString& path) {
    SchemaFile f;
    const QString name = QFileInfo(path).fileName();
    textfile::Bytes read = textfile::readBytes(path, kMaxSchemaFileBytes);
    if (!read.exists) read.error = QStringLiteral("файл не найден");
    if (!read.error.isEmpty()) {
        f.error = name + QStringLiteral(": ") + read.error;
        return f;
    }
    // Decoded from whatever encoding its bytes are in (UTF-8, UTF-16, UTF-32),
    // with its document type declaration kept as a node to be found.
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(read.bytes.constData(), size_t(read.bytes.size()),
                                                          pugi::parse_default | pugi::parse_doctype);
    if (!parsed || !doc.document_element()) {
        f.error = name + QStringLiteral(": файл не является XML-схемой: ") +
                  (parsed || parsed.status == pugi::status_no_document_element
                       ? QStringLiteral("в нем нет корневого элемента")
                       : QStringLiteral("разметка XML нарушена") + разметкаНарушенаГде(read.bytes, parsed));
        return f;
    }
    bool doctype = false;
    for (pugi::xml_node n = doc.first_child(); n && !doctype; n = n.next_sibling())
        doctype = n.type() == pugi::node_doctype;
    if (doctype) {
        f.error = name + QStringLiteral(": в схеме есть объявление типа документа (<!DOCTYPE>), а схемы "
                                        "читаются без него и без внешних сущностей");
        return f;
    }
    if (ГлубинаXML(doc) > kMaxSchemaDepth) {
        f.error = name + QStringLiteral(": элементы схемы вложены глубже ") +
                  QString::number(kMaxSchemaDepth) + QStringLiteral(" уровней");
        return f;
    }
    f.targetNamespace = QString::fromUtf8(doc.document_element().attribute("targetNamespace").value());
    ОбойтиПотомков(doc, [&](const pugi::xml_node& n) {
        if (n.type() != pugi::node_element) return ШагОбхода::Мимо;
        if (declares(n.name())) ++f.declarations;
        return ШагОбхода::Внутрь;
    });
    f.bytes = std::move(read.bytes);
    return f;
}

bool inside(const QString& path, const QStringList& folders) {
    for (const QString& folder : folders)
        if (!folder.isEmpty() && path.startsWith(folder + u'/')) return true;
    return false;
}

// Everything the schema library would fetch comes here: the files a schema
// includes, imports or redefines are given from the schema folders, by path,
// after the same checks; anything else (a DTD, an external entity, an address
// of the network, a file elsewhere) is refused and fetched from nowhere.
class SchemaFiles : public XMLEntityResolver {
  public:
    explicit SchemaFiles(const QStringList& folders) {
        for (const QString& f : folders) {
            const QString canonical = QFileInfo(f).canonicalFilePath();
            if (!canonical.isEmpty()) folders_ << canonical;
        }
    }
    QString error;
    qsizetype declarations = 0; // of every file given so far

    // False, with the reason, once the set holds more declarations than it may.
    bool count(const SchemaFile& f, const QString& name) {
        declarations += f.declarations;
        if (declarations <= kMaxSchemaDeclarations) return true;
        if (error.isEmpty())
            error = name + QStringLiteral(": в наборе схем больше ") +
                    QString::number(kMaxSchemaDeclarations) + QStringLiteral(" объявлений");
        return false;
    }

    InputSource* given(const QString& path, QByteArray bytes) {
        held_.push_back(std::move(bytes));
        const QByteArray& b = held_.back();
        return new MemBufInputSource(reinterpret_cast<const XMLByte*>(b.constData()), XMLSize_t(b.size()),
                                     x(path));
    }

    InputSource* resolveEntity(XMLResourceIdentifier* r) override {
        const QString id = QString::fromUtf16(r->getSystemId() ? r->getSystemId() : u"");
        switch (r->getResourceIdentifierType()) {
        case XMLResourceIdentifier::SchemaGrammar:
        case XMLResourceIdentifier::SchemaImport:
        case XMLResourceIdentifier::SchemaInclude:
        case XMLResourceIdentifier::SchemaRedefine:
            break;
        default:
            return refused(id + QStringLiteral(": внешние сущности и DTD не загружаются"));
        }
        if (id.isEmpty()) return refused(QStringLiteral("подключаемая схема не названа"));
        if (id.contains(u':') && !QFileInfo(id).isAbsolute())
            return refused(id + QStringLiteral(": схемы подключаются только по пути к файлу в папке схем"));
        QString base = QString::fromUtf16(r->getBaseURI() ? r->getBaseURI() : u"");
        if (base.startsWith(QLatin1String("file:"))) base = QUrl(base).toLocalFile();
        const QString path = QFileInfo(id).isAbsolute() ? id : QFileInfo(base).dir().filePath(id);
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty() || !inside(canonical, folders_))
            return refused(id + QStringLiteral(": файл не найден в папке схем программы"));
        SchemaFile f = readSchemaFile(canonical);
        if (!f.error.isEmpty()) return refused(f.error);
        if (!count(f, QFileInfo(canonical).fileName())) return given(QStringLiteral("refused"), QByteArray());
        return given(canonical, std::move(f.bytes));
    }

  private:
    // The library gets an empty text in place of what is refused (it then
    // fails on its own); the first reason is what the user is told.
    InputSource* refused(const QString& why) {
        if (error.isEmpty()) error = why;
        return given(QStringLiteral("refused"), QByteArray());
    }
    QStringList folders_;
    std::list<QByteArray> held_;
};

} // namespace

SchemaModel::SchemaModel() {
    initialiseOnce();
}

SchemaModel::~SchemaModel() {
    parser_.reset(); // before the pool it uses
    pool_.reset();
}

bool SchemaModel::load(const QString& path, const QString& rootName, const QStringList& folders) {
    return compile(path, rootName, folders, true);
}

bool SchemaModel::loadOnThisThread(const QString& path, const QString& rootName, const QStringList& folders) {
    return compile(path, rootName, folders, false);
}

bool SchemaModel::compile(const QString& path, const QString& rootName, const QStringList& folders,
                          bool ownThread) {
    root_ = nullptr;
    error_.clear();
    outOfMemory_ = false;
    parser_.reset();
    pool_.reset();
    targetNamespace_.clear();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString main = canonical.isEmpty() ? path : canonical;
    SchemaFile file = readSchemaFile(main);
    if (!file.error.isEmpty()) {
        error_ = file.error;
        return false;
    }
    targetNamespace_ = file.targetNamespace;
    QString name = rootName;
    name.remove(QRegularExpression(QStringLiteral("[0-9]")));
    SchemaFiles files(folders.isEmpty() ? QStringList{QFileInfo(main).absolutePath()} : folders);
    if (!files.count(file, QFileInfo(main).fileName())) {
        error_ = files.error;
        return false;
    }
    XSModel* model = nullptr;
    FirstError errors;
    const auto work = [&] {
        try {
            pool_ = std::make_unique<XMLGrammarPoolImpl>(XMLPlatformUtils::fgMemoryManager);
            parser_ =
                std::make_unique<XercesDOMParser>(nullptr, XMLPlatformUtils::fgMemoryManager, pool_.get());
            parser_->setErrorHandler(&errors);
            parser_->setDoNamespaces(true);
            parser_->setDoSchema(true);
            parser_->setHandleMultipleImports(true);
            parser_->setLoadExternalDTD(false);
            parser_->setDisableDefaultEntityResolution(true);
            parser_->setXMLEntityResolver(&files);
            std::unique_ptr<InputSource> source(files.given(main, std::move(file.bytes)));
            const bool loaded = parser_->loadGrammar(*source, Grammar::SchemaGrammarType, true);
            parser_->setXMLEntityResolver(nullptr);
            if (!loaded || !files.error.isEmpty()) return;
            bool changed = false;
            model = pool_->getXSModel(changed);
        } catch (const OutOfMemoryException&) {
            outOfMemory_ = true;
        } catch (const std::bad_alloc&) {
            outOfMemory_ = true;
        } catch (...) {
        }
        if (outOfMemory_) model = nullptr;
        if (parser_) parser_->setErrorHandler(nullptr);
    };
    if (ownThread) {
        std::unique_ptr<QThread> thread(QThread::create(work));
        thread->setStackSize(kCompileStackBytes);
        thread->start();
        thread->wait();
    } else {
        work();
    }
    error_ = files.error;
    if (error_.isEmpty() && outOfMemory_)
        error_ = QFileInfo(main).fileName() + QStringLiteral(": для разбора схемы не хватает памяти");
    if (error_.isEmpty() && !model)
        error_ = errors.text.isEmpty()
                     ? QFileInfo(main).fileName() + QStringLiteral(": схема не разобрана библиотекой схем")
                     : errors.text;
    if (!model || !error_.isEmpty()) return false;
    root_ = model->getElementDeclaration(x(name), targetNamespace_.isEmpty() ? nullptr : x(targetNamespace_));
    return root_ != nullptr;
}
