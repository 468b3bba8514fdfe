#pragma once
// The text frames of an office template, read without an office program:
// ODF files (.ott, .odt, .ots, .ods) are opened as ZIP archives and their
// content.xml read for text boxes and text shapes; binary templates (.dot,
// .xlt) are first converted by LibreOffice run headless, when it is
// installed. The converter is replaceable so that tests need no LibreOffice.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace office {

struct ТекстоваяРамка {
    QString текст;     // its paragraphs one after another, without line breaks
    double ширина = 0; // 1/100 mm
    double высота = 0;
};

// The frames of a template, or why they could not be read (ошибка not 0).
struct РамкиШаблона {
    std::vector<ТекстоваяРамка> рамки;
    int ошибка = 0;
    QString описание;
    bool ok() const { return ошибка == 0; }
};

// Failure numbers of the readers (archive failures carry libzip's own code below 1000).
inline constexpr int ОшибкаНетСодержимого = 1001;   // no content.xml in the archive
inline constexpr int ОшибкаXML = 1002;              // content.xml is no well-formed XML
inline constexpr int ОшибкаНетLibreOffice = 1003;   // a binary template and no LibreOffice
inline constexpr int ОшибкаПреобразования = 1004;   // LibreOffice did not convert the file
inline constexpr int ОшибкаСодержимоеВелико = 1005; // content.xml or its tree would take too much

// The frames of an ODF file.
РамкиШаблона ТекстовыеРамкиODF(const QString& path);
// The frames of the content.xml of an ODF file.
РамкиШаблона ТекстовыеРамкиСодержимого(const QByteArray& contentXml);

// A length of ODF ("17cm", "170mm", "6.5in", "481.9pt", "2pc", "96px") in 1/100 mm; 0 when unreadable.
double ДлинаODF(const QString& text);

// Converts `source` into the ODF `format` ("odt", "ods") inside `outDir`;
// gives the converted file, or the failure (ошибка not 0).
struct ИтогПреобразования {
    QString файл;
    int ошибка = 0;
    QString описание;
};
using Преобразователь =
    std::function<ИтогПреобразования(const QString& source, const QString& format, const QString& outDir)>;
// The converter in use: LibreOffice headless unless a test put its own here.
Преобразователь& преобразователь();
// LibreOffice's program, "" when it is not installed.
QString ПрограммаLibreOffice();

// The frames of a template by its extension: .dot and .doc converted to odt,
// .xlt and .xls to ods, anything else read as ODF.
РамкиШаблона ТекстовыеРамкиШаблона(const QString& path);

} // namespace office
