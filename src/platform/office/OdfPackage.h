#pragma once
// An ODF package held in memory: its parts by name (content.xml, styles.xml,
// pictures …). A blank text document is made here, a package read from a
// file whole, and written back atomically (a temporary file beside the
// target, then renamed) with "mimetype" first and stored, as ODF requires.
// Binary office formats and PDF come from a written package by conversion.
#include "platform/office/TemplateFrames.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace office {

class ПакетODF {
  public:
    // A blank text document (one empty paragraph, an A4 page with 2 cm margins).
    static ПакетODF НовыйТекстовый();
    // Every part of the package at `path`; nothing, with the reason, when it
    // cannot be read. A part is unpacked only when the sizes the archive
    // declares stay within bounds (an XML part 64 MB, any other 256 MB, all
    // of them 1 GB) and is refused when it unpacks into more than it declared.
    static std::optional<ПакетODF> Прочитать(const QString& path, QString* error = nullptr);

    QString типДокумента() const; // the "mimetype" part
    bool естьЧасть(const QString& name) const;
    QByteArray часть(const QString& name) const;
    // Adds or replaces a part; the manifest lists every part when the package is written.
    void задатьЧасть(const QString& name, const QByteArray& bytes);
    QStringList части() const;

    // Writes the package through the atomic writer; false with the reason, the
    // file at `path` then left as it was. Temporary files that a save of the
    // same file cut short left beside it are removed.
    bool Записать(const QString& path, QString* error = nullptr) const;

  private:
    static std::optional<ПакетODF> read(const QString& path, QString* error);
    bool write(const QString& path, QString* error) const;
    std::vector<std::pair<QString, QByteArray>> parts_;
};

// Makes `target` from the ODF file `source` in another format ("doc", "pdf",
// "xls" …) with the converter in use. On failure nothing is written at
// `target` and the result says why (no LibreOffice, or it failed).
ИтогПреобразования ПреобразоватьДокумент(const QString& source, const QString& target);

} // namespace office
