#pragma once
// The schema analyser's tree as keyed nodes: the root element, below it the
// elements, choices and sequences of the content model with their occurrence
// marks and comments, the attributes, and under every element and attribute
// its type, facet and enumeration lines. Built once, in the order the window
// shows the nodes.
#include <QHash>
#include <QString>
#include <vector>

class SchemaDictionaries;
class SchemaModel;

struct SchemaNode {
    QString key;
    QString text;
    int parent = -1; // index of the parent node; -1 for the root
};

class SchemaTree {
  public:
    SchemaTree(const SchemaModel& model, SchemaDictionaries& dictionaries);
    // Adds the root node (key and text `rootName`) and everything below it.
    void build(const QString& rootName);

    std::vector<SchemaNode> nodes;
    int indexOf(const QString& key) const { return byKey_.value(key, -1); }

    // The captions of the other kinds of technical plan (building, structure,
    // premises …): the walk leaves such an element out with all below it.
    static const QStringList& hiddenKinds();

  private:
    struct Walk;
    int add(int parent, const QString& key, const QString& text);

    const SchemaModel& model_;
    SchemaDictionaries& dictionaries_;
    QHash<QString, int> byKey_;
    long СчетчикУзловДерева = 0;
    long СчетчикТипов = 0;
    long СчетчикБазовыхТипов = 0;
    long СчетчикПеречислений = 0;
    friend struct Walk;
};
