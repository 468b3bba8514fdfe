#pragma once
// The lookup tables of a schema's folder family: the namespace prefixes
// declared by the XSD files and the enumeration values of their global simple
// types with the values' comments. The XML Schema elements are named with the
// prefix "xs" as the registry's files write them.
#include <QString>
#include <QStringList>

class SchemaDictionaries {
  public:
    // Reads every XSD file of the direct sub-folders of `folder` (in name
    // order), then of `folder` itself; files in name order. Files that do not
    // parse are skipped.
    void load(const QString& folder);
    // The folder a schema's family is read from: the schema's own folder for
    // the codes 8, 9 and 13, its parent folder for the others.
    static QString folderToScan(const QString& schemaPath, int code);

    // The comment of an enumeration value of the simple type `type` (any type
    // when empty); "" when none. Starts at the last hit, wrapping round.
    QString ПолучитьКоммент(const QString& kod, const QString& type);
    // The prefix declared first for the URI; "" for "xs", an unknown URI or none.
    QString ПрефиксПространства(const QString& uri) const;
    bool ЕстьПространство(const QString& uri) const;

    // The tables, rows in load order.
    QStringList ПрефиксыПространств, АдресаПространств;
    QStringList СправочникИмя, СправочникКод, СправочникКоммент;

  private:
    void readFile(const QString& path);
    int ПоследняяНайденнаяСтрока = 0;
};
