#pragma once
// The kind of a registry electronic document in an XML file: statement,
// inspection act or technical plan, told by its characteristic elements.
// Element names match as written: a bare name matches an element written
// without a prefix, whatever default namespace is in force.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct XmlKind {
    bool xml = false; // the bytes parse as an XML document with a root element
    int kind = 0;     // 0: no known kind (or not XML)
    // Not parsed: its tree would take more than a file of its size may
    // (office::ПределДереваФайла), in the words that follow "Файл … не открыт: ".
    QString tooLarge;

    // One parse of the bytes, when their tree fits.
    static XmlKind ofBytes(QByteArrayView bytes);
    // The same parse in the bytes' own memory, which it overwrites: no copy of
    // a large file beside its tree.
    static XmlKind ofBytesInPlace(QByteArray& bytes);
    // A missing or unreadable file is no XML and kind 0.
    static XmlKind ofFile(const QString& path);
};
