#pragma once
// A schema is compiled and walked in a child process bounded in time and
// memory: a small set of files can make the schema library build without
// end (chains of groups, of substitution groups), and that costs the child
// alone. The window keeps painting meanwhile; what comes back is the tree.
#include "schema/SchemaTree.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class SchemaDictionaries;

struct ГраницыРазбораСхемы {
    int seconds = 60;                             // of processor time
    std::uint64_t bytes = std::uint64_t(1) << 30; // of memory beyond what the program holds
};

struct ЗагруженнаяСхема {
    bool ok = false;         // the root was found and the tree built
    QString error;           // why not, in Russian; empty when the schema only lacks the root
    QString targetNamespace; // the schema's "targetNamespace"
    std::vector<SchemaNode> nodes;
};

// SchemaModel::load and SchemaTree::build of the schema at `path` with the
// root `rootName`, in the bounded child; the dictionaries are those of the
// schema's folder family.
ЗагруженнаяСхема ЗагрузитьСхемуВГраницах(const QString& path, const QString& rootName,
                                         const QStringList& folders, SchemaDictionaries& dictionaries,
                                         ГраницыРазбораСхемы bounds = {});
