#pragma once
// A print document as the drawing services see it: an ODF text document, its
// draw page and texts inside it (such as a table cell's) that can take shapes.
// The services append shape records with the office's property names in the
// order they set them; when the document is written one serializer maps the
// records to ODF drawing elements and their styles.
#include "core/Office.h"
#include "platform/office/OdfPackage.h"

#include <QHash>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

// The office's dash pattern and line spacing structures.
struct LineDashOO {
    std::int32_t Style = 0, Dots = 0, DotLen = 0, Dashes = 0, DashLen = 0, Distance = 0;
    bool operator==(const LineDashOO&) const = default;
};
struct LineSpacingOO {
    std::int16_t Mode = 0;
    std::int16_t height = 0;
    bool operator==(const LineSpacingOO&) const = default;
};

using ЗначениеСвойства = std::variant<std::int64_t, double, QString, PointOO, SizeOO, LineDashOO,
                                      LineSpacingOO, std::vector<PointOO>>;

struct Свойство {
    const char* имя; // the office's name as the service sets it ("LineColor", "setSize" …)
    ЗначениеСвойства значение;
};

// One shape as the services made it.
struct ЗаписьФигуры {
    const char* служба = ""; // "com.sun.star.drawing.LineShape" …
    int текст = -1;          // the text that took the shape; -1: the draw page
    std::vector<Свойство> свойства;
    QString строка;                       // the text of a text shape ("setString")
    std::vector<Свойство> свойстваТекста; // properties set on its text object

    void задать(const char* name, ЗначениеСвойства v) { свойства.push_back({name, std::move(v)}); }
    // The value last set under the name (names compared without regard to case), or nothing.
    const ЗначениеСвойства* найти(const char* name) const;
    const ЗначениеСвойства* найтиВТексте(const char* name) const;
};

// A text of the document that takes shapes at a new cursor (a paragraph of the body or of a table cell).
struct ТекстODF {
    int номер = -1;
};

class ДокументODF;
// The draw page of a document.
struct СтраницаODF {
    ДокументODF* документ = nullptr;
};

class ДокументODF {
  public:
    // A blank text document.
    ДокументODF();
    // A document read from an ODF file (for instance a template converted to .odt).
    static std::unique_ptr<ДокументODF> Открыть(const QString& path, QString* error = nullptr);
    ~ДокументODF();
    ДокументODF(const ДокументODF&) = delete;
    ДокументODF& operator=(const ДокументODF&) = delete;

    СтраницаODF& DrawPage() { return page_; }
    // A new paragraph at the end of the body whose text takes shapes.
    ТекстODF НовыйТекст();
    // The paragraph of the cursor (the first paragraph of the body): where Word anchors a picture.
    ТекстODF ТекстКурсора();

    // Appends a new record: on the draw page, or in the text when one is given.
    ЗаписьФигуры& ДобавитьФигуру(const char* service, const ТекстODF* text);
    const std::vector<ЗаписьФигуры>& фигуры() const { return shapes_; }
    std::vector<ЗаписьФигуры>& фигуры() { return shapes_; }

    // The bitmap table: the picture file at a file URL stored in the package,
    // each file under its own name; gives the document's URL of it, "" when
    // the file cannot be read as a picture (then the reader's error number and text).
    QString ЗарегистрироватьКартинку(const QString& fileUrl, const QString& internalName,
                                     int* errorNumber = nullptr, QString* errorText = nullptr);
    // The size in pixels of a stored picture; empty when there is none.
    QSize РазмерКартинки(const QString& internalUrl) const;
    // The picture stored under a document URL ("Pictures/…"), empty when none.
    QByteArray Картинка(const QString& internalUrl) const;

    // The left and top margins of the page layout of the body's first page, in 1/100 mm.
    double ПолеСлева() const;
    double ПолеСверху() const;

    // content.xml and styles.xml with every record serialized.
    struct ЧастиXML {
        QByteArray content, styles;
    };
    ЧастиXML Сериализовать() const;
    // Writes the document as ODF (.odt); false with the reason.
    bool Записать(const QString& path, QString* error = nullptr) const;
    // Writes it in the format of the extension: .odt directly, .doc or .pdf
    // by conversion. False with the reason (no LibreOffice, or it failed);
    // nothing is then written at `path`.
    bool Сохранить(const QString& path, QString* error = nullptr) const;

  private:
    explicit ДокументODF(office::ПакетODF package);
    office::ПакетODF package_;
    СтраницаODF page_;
    std::vector<ЗаписьФигуры> shapes_;
    int texts_ = 0;                          // paragraphs made by НовыйТекст
    QHash<QString, QString> pictures_;       // file URL → document URL
    QHash<QString, QByteArray> pictureData_; // document URL → bytes
};
