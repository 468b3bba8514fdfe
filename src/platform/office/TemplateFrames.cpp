/*
 * Finds the text frames of a template. A .doc, .dot, .xls or .xlt file is first converted to ODF
 * by the replaceable converter, initially libreOfficeConvert; content.xml is then read from the
 * zip under a size cap, checked against the element budget and parsed with pugixml. A tree walker
 * visits every element and records a frame for each draw:frame with a text box and for each custom
 * shape or rectangle holding paragraphs. Each frame's text comes from frameText and its width and
 * height from ДлинаODF. Failures come back as a РамкиШаблона with an error number and a message.
 */
#include "platform/office/TemplateFrames.h"

#include "platform/office/TreeBudget.h"
#include "platform/office/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <pugixml.hpp>

#include <algorithm>

namespace office {

namespace {

// A content.xml larger than this is no template the program can use.
constexpr std::uint64_t kMaxContentBytes = 64u * 1024 * 1024;

// Builds a result holding only an error number and a description, with no frames.
РамкиШаблона failure(int number, const QString& text) {
    РамкиШаблона r;
    r.ошибка = number;
    r.описание = text;
    return r;
}

// The text of a frame: its paragraphs one after another. Frames nested
// inside are their own. Walked without recursion: a file may nest deeply.
QString frameText(const pugi::xml_node& root) {
    QString out;
    pugi::xml_node n = root.first_child();
    // A pre-order walk bounded by root: it never leaves the subtree, even when root is the last
    // node of its parent.
    while (n && n != root) {
        bool descend = false;
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            out += QString::fromUtf8(n.value());
        } else if (n.type() == pugi::node_element) {
            const std::string_view name = n.name();
            // text:c is clamped to 1..1000, so c="3" gives three spaces, a missing c gives one and
            // c="5000" gives 1000.
            if (name == "text:s")
                out += QString(std::clamp(n.attribute("text:c").as_int(1), 1, 1000), u' ');
            else if (name == "text:tab")
                out += u'\t';
            else
                descend = name != "draw:frame" && name != "draw:custom-shape" && name != "draw:rect";
        }
        if (descend && n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs until a node with a next sibling is found or root is reached, which ends the
        // loop.
        while (n && n != root && !n.next_sibling())
            n = n.parent();
        if (n && n != root) n = n.next_sibling();
    }
    return out;
}

void addFrame(const pugi::xml_node& shape, const pugi::xml_node& textNode,
              std::vector<ТекстоваяРамка>& frames) {
    ТекстоваяРамка f;
    f.текст = frameText(textNode);
    // The size comes from the shape, while the text comes from textNode: the text box for a
    // draw:frame, the shape itself otherwise.
    f.ширина = ДлинаODF(QString::fromUtf8(shape.attribute("svg:width").value()));
    f.высота = ДлинаODF(QString::fromUtf8(shape.attribute("svg:height").value()));
    frames.push_back(std::move(f));
}

// pugixml calls for_each on every node in document order, so frames are listed in that order and
// nested frames follow their container.
struct FrameWalker : pugi::xml_tree_walker {
    std::vector<ТекстоваяРамка>& frames;
    explicit FrameWalker(std::vector<ТекстоваяРамка>& f) : frames(f) {}
    bool for_each(pugi::xml_node& n) override {
        if (n.type() != pugi::node_element) return true;
        const std::string_view name = n.name();
        if (name == "draw:frame") {
            // A draw:frame without a draw:text-box, such as a picture frame, is not recorded.
            if (const pugi::xml_node box = n.child("draw:text-box")) addFrame(n, box, frames);
        } else if (name == "draw:custom-shape" || name == "draw:rect") {
            // Only direct text:p or text:h children make a shape count as a frame.
            if (n.child("text:p") || n.child("text:h")) addFrame(n, n, frames);
        }
        return true;
    }
};

ИтогПреобразования libreOfficeConvert(const QString& source, const QString& format, const QString& outDir) {
    ИтогПреобразования r;
    const QString program = ПрограммаLibreOffice();
    if (program.isEmpty()) {
        r.ошибка = ОшибкаНетLibreOffice;
        r.описание =
            QStringLiteral("Для чтения шаблона в этом формате нужен LibreOffice, а он не установлен. "
                           "Сохраните шаблон в формате ODF (.ott) и укажите его в поле шаблона.");
        return r;
    }
    // A profile of its own, so that a LibreOffice the user has open is not disturbed.
    const QString profile = QUrl::fromLocalFile(QDir(outDir).filePath(QStringLiteral("profile"))).toString();
    QProcess p;
    p.start(program, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                      QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--convert-to"),
                      format, QStringLiteral("--outdir"), outDir, source});
    // Allows 30 s for the process to start and 180 s for it to finish; either timeout counts as a
    // failure.
    const bool finished = p.waitForStarted(30000) && p.waitForFinished(180000);
    // The expected output keeps the source's complete base name: "a.b.doc" converted to "odt"
    // becomes "a.b.odt" in outDir.
    const QString converted = QDir(outDir).filePath(QFileInfo(source).completeBaseName() + u'.' + format);
    if (!finished || p.exitStatus() != QProcess::NormalExit || !QFileInfo::exists(converted)) {
        // After a timeout the process may still be running, so it is killed before QProcess is
        // destroyed.
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
        r.ошибка = ОшибкаПреобразования;
        r.описание = QStringLiteral("LibreOffice не смог преобразовать шаблон в формат ODF") +
                     (p.errorString().isEmpty() ? QString() : QStringLiteral(" (") + p.errorString() + u')') +
                     QStringLiteral(". Сохраните шаблон в формате ODF (.ott) и укажите его в поле шаблона.");
        return r;
    }
    r.файл = converted;
    return r;
}

} // namespace

// Converts an ODF length to hundredths of a millimetre: "2.5cm" gives 2500, "1in" gives 2540 and
// "12pt" gives about 423.3. An unparsable number or an unknown or missing unit gives 0.
double ДлинаODF(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    while (i < t.size() && (t[i].isDigit() || t[i] == u'.' || t[i] == u'-' || t[i] == u'+'))
        ++i;
    bool ok = false;
    const double v = t.left(i).toDouble(&ok);
    if (!ok) return 0;
    const QString unit = t.mid(i).trimmed().toLower();
    if (unit == QLatin1String("cm")) return v * 1000;
    if (unit == QLatin1String("mm")) return v * 100;
    if (unit == QLatin1String("in")) return v * 2540;
    if (unit == QLatin1String("pt")) return v * 2540 / 72;
    if (unit == QLatin1String("pc")) return v * 2540 / 6;
    if (unit == QLatin1String("px")) return v * 2540 / 96;
    return 0;
}

РамкиШаблона ТекстовыеРамкиODF(const QString& path) {
    АрхивZip archive(path);
    if (!archive.открыт())
        return failure(archive.код(), QStringLiteral("Файл шаблона не удалось прочитать как документ ODF: ") +
                                          archive.причина() + QStringLiteral("."));
    const АрхивZip::Часть content = archive.прочитать("content.xml", kMaxContentBytes);
    // Each read result has its own error number and message; a damaged part falls through to after
    // the switch.
    switch (content.итог) {
    case АрхивZip::Часть::Итог::Прочитана:
        return ТекстовыеРамкиСодержимого(content.байты);
    case АрхивZip::Часть::Итог::НетЧасти:
        return failure(ОшибкаНетСодержимого,
                       QStringLiteral("В файле шаблона нет содержимого документа ODF."));
    case АрхивZip::Часть::Итог::Велика:
        return failure(ОшибкаСодержимоеВелико,
                       QStringLiteral("Содержимое документа ODF в файле шаблона не прочитано: ") +
                           content.причина + QStringLiteral("."));
    case АрхивZip::Часть::Итог::Повреждена:
        break;
    }
    return failure(ОшибкаНетСодержимого,
                   QStringLiteral("Содержимое документа ODF в файле шаблона повреждено: ") + content.причина +
                       QStringLiteral("."));
}

РамкиШаблона ТекстовыеРамкиСодержимого(const QByteArray& contentXml) {
    // Its elements are counted before the tree is made: a few megabytes of
    // empty elements would make a tree of gigabytes.
    QString why;
    if (!БюджетДеревьев().взять("content.xml", contentXml, ЧтениеXML::Своё(), &why))
        return failure(ОшибкаСодержимоеВелико,
                       QStringLiteral("Содержимое документа ODF в файле шаблона не прочитано: ") + why +
                           u'.');
    pugi::xml_document doc;
    // A parse failure is reported as ОшибкаXML, separate from the size and missing-content errors.
    if (!doc.load_buffer(contentXml.constData(), size_t(contentXml.size())))
        return failure(ОшибкаXML, QStringLiteral("Содержимое документа ODF в файле шаблона повреждено."));
    РамкиШаблона r;
    FrameWalker walker(r.рамки);
    doc.traverse(walker);
    return r;
}

Преобразователь& преобразователь() {
    // A static converter returned by reference, so a test can put a fake in its place for every
    // later conversion.
    static Преобразователь convert = libreOfficeConvert;
    return convert;
}

QString ПрограммаLibreOffice() {
    // soffice is tried before libreoffice on the search path, and the first one found wins.
    for (const char* name : {"soffice", "libreoffice"})
        if (QString p = QStandardPaths::findExecutable(QString::fromLatin1(name)); !p.isEmpty()) return p;
    return QString();
}

РамкиШаблона ТекстовыеРамкиШаблона(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    QString format;
    // The extension is lower-cased, so "Form.XLT" converts to ods. Any extension other than doc,
    // dot, xls or xlt is read directly as ODF.
    if (ext == QLatin1String("dot") || ext == QLatin1String("doc"))
        format = QStringLiteral("odt");
    else if (ext == QLatin1String("xlt") || ext == QLatin1String("xls"))
        format = QStringLiteral("ods");
    if (format.isEmpty()) return ТекстовыеРамкиODF(path);
    QTemporaryDir dir;
    if (!dir.isValid())
        return failure(ОшибкаПреобразования, QStringLiteral("Не удалось создать временную папку для "
                                                            "преобразования шаблона."));
    const ИтогПреобразования converted = преобразователь()(path, format, dir.path());
    if (converted.ошибка != 0) return failure(converted.ошибка, converted.описание);
    return ТекстовыеРамкиODF(converted.файл);
}

} // namespace office
