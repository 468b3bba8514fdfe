/*
 * Turns the compiled schema's root element into a flat list of captioned nodes, each holding its
 * parent's index, a key and a text. build adds the root node and hands the root's content group to
 * Walk, which descends the particle tree with a stack of its own. On that walk, choice and all
 * groups are flattened into their parent, while sequences are flattened or shown as nodes of their
 * own. Each element gets a node, then its type and facet lines, and once its content is done, its
 * attributes and enumeration values. Keys are made from counters shared across the whole build;
 * the dictionaries supply namespace prefixes and the comments of enumeration values.
 */
#include "schema/SchemaTree.h"

#include "core/XmlFragment.h"
#include "schema/SchemaDictionaries.h"
#include "schema/SchemaModel.h"

#include <QSet>
#include <pugixml.hpp>
#include <variant>
#include <xercesc/framework/psvi/XSAnnotation.hpp>
#include <xercesc/framework/psvi/XSAttributeDeclaration.hpp>
#include <xercesc/framework/psvi/XSAttributeUse.hpp>
#include <xercesc/framework/psvi/XSComplexTypeDefinition.hpp>
#include <xercesc/framework/psvi/XSElementDeclaration.hpp>
#include <xercesc/framework/psvi/XSModelGroup.hpp>
#include <xercesc/framework/psvi/XSParticle.hpp>
#include <xercesc/framework/psvi/XSSimpleTypeDefinition.hpp>
#include <xercesc/util/XMLString.hpp>

using namespace xercesc;

namespace {

// The namespace of the built-in types; builtIn compares a type's namespace with it.
const QString kXsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");

QString q(const XMLCh* s) {
    return s ? QString::fromUtf16(reinterpret_cast<const char16_t*>(s)) : QString();
}

// Xerces names anonymous types "__AnonS…"; for the tree they have no name.
QString typeName(XSTypeDefinition* t) {
    // Anonymous types get no name, whether the library flags them or only names them with the
    // "__AnonS" prefix.
    if (!t || t->getAnonymous()) return {};
    const QString name = q(t->getName());
    return name.startsWith(QLatin1String("__AnonS")) ? QString() : name;
}

bool builtIn(XSTypeDefinition* t) {
    return t && q(t->getNamespace()) == kXsd;
}

// The text of the annotation's first child (normally its first documentation).
QString annotationText(XSAnnotation* a) {
    if (!a) return {};
    // Annotations come back as XML text and are parsed with pugixml; empty or unparsable text
    // yields no comment.
    const QByteArray xml = q(a->getAnnotationString()).toUtf8();
    if (xml.trimmed().isEmpty()) return {};
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size()))) return {};
    const pugi::xml_node first = doc.document_element().first_child();
    if (!first) return {};
    // A bare text child is trimmed only, while an element child such as documentation has its
    // whole text collected and its whitespace collapsed.
    if (first.type() == pugi::node_pcdata) return QString::fromUtf8(first.value()).trimmed();
    return ТекстЭлемента(first).simplified();
}

XSModelGroup* contentGroup(XSTypeDefinition* t, XSParticle** particle = nullptr) {
    // Only complex types whose particle is a model group have walkable content; the out-parameter
    // is set only on success.
    if (!t || t->getTypeCategory() != XSTypeDefinition::COMPLEX_TYPE) return nullptr;
    XSParticle* p = static_cast<XSComplexTypeDefinition*>(t)->getParticle();
    if (!p || p->getTermType() != XSParticle::TERM_MODELGROUP) return nullptr;
    if (particle) *particle = p;
    return p->getModelGroupTerm();
}

qsizetype particleCount(XSModelGroup* g) {
    return g && g->getParticles() ? qsizetype(g->getParticles()->size()) : 0;
}

QString facet(XSTypeDefinition* t, XSSimpleTypeDefinition::FACET f) {
    if (!t || t->getTypeCategory() != XSTypeDefinition::SIMPLE_TYPE) return {};
    auto* s = static_cast<XSSimpleTypeDefinition*>(t);
    // A facet the type does not define gives an empty string even if the library holds a value for
    // it.
    if (!(s->getDefinedFacets() & f)) return {};
    return q(s->getLexicalFacetValue(f));
}

QStringList stringList(RefArrayVectorOf<XMLCh>* list) {
    QStringList out;
    if (!list) return out;
    for (XMLSize_t i = 0; i < list->size(); ++i)
        out << q(list->elementAt(i));
    return out;
}

QStringList patterns(XSTypeDefinition* t) {
    if (!t || t->getTypeCategory() != XSTypeDefinition::SIMPLE_TYPE) return {};
    return stringList(static_cast<XSSimpleTypeDefinition*>(t)->getLexicalPattern());
}

QStringList enumeration(XSTypeDefinition* t) {
    if (!t || t->getTypeCategory() != XSTypeDefinition::SIMPLE_TYPE) return {};
    auto* s = static_cast<XSSimpleTypeDefinition*>(t);
    if (!(s->getDefinedFacets() & XSSimpleTypeDefinition::FACET_ENUMERATION)) return {};
    return stringList(s->getLexicalEnumeration());
}

// A type's base whose lines are listed: none for a built-in type, for a type
// that is its own base, and for the ur-type of a complex type.
XSTypeDefinition* listedBase(XSTypeDefinition* t) {
    // The chain of listed bases stops at built-in types, at a type that names itself as its base
    // and at anyType.
    if (!t || builtIn(t)) return nullptr;
    XSTypeDefinition* b = t->getBaseType();
    if (!b || b == t) return nullptr;
    if (builtIn(b) && q(b->getName()) == QLatin1String("anyType")) return nullptr;
    return b;
}

// Xerces reports facets a type inherits as its own: a step lists only what
// its own restriction sets, that is what differs from its base.
QString ownFacet(XSTypeDefinition* t, XSSimpleTypeDefinition::FACET f) {
    // Example: a base with maxLength 10 and a restriction that keeps 10 lists nothing for the
    // restriction; if the restriction sets 5, it lists 5.
    const QString v = facet(t, f);
    if (v.isEmpty() || builtIn(t)) return v;
    XSTypeDefinition* b = t->getBaseType();
    if (b && b != t && facet(b, f) == v) return {};
    return v;
}

QStringList ownPatterns(XSTypeDefinition* t) {
    // removeOne drops one copy of each base pattern, so only the patterns the type adds itself
    // remain.
    QStringList own = patterns(t);
    if (builtIn(t)) return own;
    XSTypeDefinition* b = t ? t->getBaseType() : nullptr;
    if (b && b != t)
        for (const QString& p : patterns(b))
            own.removeOne(p);
    return own;
}

QStringList ownEnumeration(XSTypeDefinition* t) {
    const QStringList values = enumeration(t);
    XSTypeDefinition* b = t ? t->getBaseType() : nullptr;
    // Only an identical list counts as inherited; a restriction to a subset of the base's values
    // lists that whole subset.
    if (!values.isEmpty() && b && b != t && enumeration(b) == values) return {};
    return values;
}

// Reads the leading run of digits and dots, with a sign allowed only first: "12abc" gives 12, "+3"
// gives 3, and a value with no leading digits gives 0, which fails the "> 0" checks below.
double leadingNumber(const QString& v) {
    qsizetype i = 0;
    while (i < v.size() && (v[i].isDigit() || (i == 0 && (v[i] == u'-' || v[i] == u'+')) || v[i] == u'.'))
        ++i;
    return v.left(i).toDouble();
}

} // namespace

// Captions of elements that are left out of the tree together with everything under them; they are
// compared with the full caption, choice mark included, and only for elements whose content is
// walked.
const QStringList& SchemaTree::hiddenKinds() {
    static const QStringList kinds = {
        QStringLiteral("У O Building / Технический план здания"),
        QStringLiteral("У O Construction / Технический план сооружения"),
        QStringLiteral("У O Flat / Технический план помещения"),
        QStringLiteral(
            "У O Construction / Технический план сооружения, расположенного на территории не более "
            "одного кадастрового округа"),
        QStringLiteral("CarParkingSpace / Технический план машино-места"),
        QStringLiteral("Building / Технический план здания"),
        QStringLiteral("Construction / Технический план сооружения"),
        QStringLiteral("Flat / Технический план помещения"),
        QStringLiteral(
            "Construction / Технический план сооружения, расположенного на территории не более одного "
            "кадастрового округа"),
        QStringLiteral("UnifiedRealEstateComplex / Технический план единого недвижимого комплекса"),
    };
    return kinds;
}

SchemaTree::SchemaTree(const SchemaModel& model, SchemaDictionaries& dictionaries)
    : model_(model), dictionaries_(dictionaries) {}

// Returns the new node's index, which later nodes pass as their parent; nodes are only appended,
// so a parent's index always precedes its children's.
int SchemaTree::add(int parent, const QString& key, const QString& text) {
    nodes.push_back({key, text, parent});
    const int i = int(nodes.size()) - 1;
    byKey_.insert(key, i);
    return i;
}

struct SchemaTree::Walk {
    SchemaTree& t;

    QString prefixed(const QString& uri, const QString& name) const {
        // A namespace with no known prefix, or one whose prefix is empty, leaves the name bare.
        if (uri.isEmpty()) return name;
        const QString p = t.dictionaries_.ПрефиксПространства(uri);
        return p.isEmpty() ? name : p + u':' + name;
    }

    // Example: element Item in a namespace with prefix tns, maxOccurs unbounded, minOccurs 1 and
    // documentation "Позиция" gives "O M tns:Item / Позиция"; with maxOccurs 3 and minOccurs 0 it
    // gives "M3 tns:Item". A model group gets the same marks with no name.
    QString ТекстЭлемента(XSParticle* p) const {
        QString s;
        XSAnnotation* annotation = nullptr;
        if (p->getTermType() == XSParticle::TERM_ELEMENT) {
            XSElementDeclaration* e = p->getElementTerm();
            s = prefixed(q(e->getNamespace()), q(e->getName()));
            annotation = e->getAnnotation();
        } else if (p->getTermType() == XSParticle::TERM_MODELGROUP) {
            annotation = p->getModelGroupTerm()->getAnnotation();
        }
        if (p->getMaxOccursUnbounded())
            s = QStringLiteral("M ") + s;
        else if (p->getMaxOccurs() > 1)
            s = u'M' + QString::number(p->getMaxOccurs()) + u' ' + s;
        // The "O" mark is added only when minOccurs is exactly 1.
        if (p->getMinOccurs() == 1) s = QStringLiteral("O ") + s;
        const QString comment = annotationText(annotation);
        if (!comment.isEmpty()) s += QStringLiteral(" / ") + comment;
        return s;
    }

    static QString ТекстАтрибута(XSAttributeUse* use) {
        XSAttributeDeclaration* a = use->getAttrDeclaration();
        // A required attribute is marked "AO" and an optional one "A"; attribute names carry no
        // namespace prefix.
        QString s = use->getRequired() ? QStringLiteral("AO") : QStringLiteral("A");
        s += u' ' + q(a->getName());
        const QString comment = annotationText(a->getAnnotation());
        if (!comment.isEmpty()) s += QStringLiteral(" / ") + comment;
        return s;
    }

    QString typeCaption(XSTypeDefinition* type) const {
        const QString name = typeName(type);
        if (name.isEmpty()) return {};
        return prefixed(q(type->getNamespace()), name);
    }

    void facetLines(int parent, XSTypeDefinition* type, int depth) {
        // Depth 0 is the item's own type and depth k its k-th base; each base line carries the
        // depth as a suffix, e.g. depth 2 gives a key like "Type2b7" and the line "baseType2:
        // tns:Code".
        const QString d = depth ? QString::number(depth) : QString();
        auto line = [&](const QString& text) {
            const QString key =
                depth ? QStringLiteral("Type") + d + u'b' + QString::number(++t.СчетчикБазовыхТипов)
                      : QStringLiteral("Type") + QString::number(++t.СчетчикТипов);
            t.add(parent, key, text);
        };
        const QString name = typeCaption(type);
        if (!name.isEmpty())
            line((depth ? QStringLiteral("baseType") + d : QStringLiteral("Type")) + QStringLiteral(": ") +
                 name);
        const QString total = ownFacet(type, XSSimpleTypeDefinition::FACET_TOTALDIGITS);
        // totalDigits and maxLength are listed only above zero, while fractionDigits and minLength
        // are listed from zero up; the minLength and pattern lines carry no depth suffix.
        if (!total.isEmpty() && leadingNumber(total) > 0)
            line(QStringLiteral("totalDigits") + d + QStringLiteral(": ") + total);
        const QString fraction = ownFacet(type, XSSimpleTypeDefinition::FACET_FRACTIONDIGITS);
        if (!fraction.isEmpty() && leadingNumber(fraction) >= 0)
            line(QStringLiteral("fractionDigits") + d + QStringLiteral(": ") + fraction);
        const QString minLength = ownFacet(type, XSSimpleTypeDefinition::FACET_MINLENGTH);
        if (!minLength.isEmpty() && leadingNumber(minLength) >= 0)
            line(QStringLiteral("MinLength: ") + minLength);
        const QString maxLength = ownFacet(type, XSSimpleTypeDefinition::FACET_MAXLENGTH);
        if (!maxLength.isEmpty() && leadingNumber(maxLength) > 0)
            line(QStringLiteral("MaxLength") + d + QStringLiteral(": ") + maxLength);
        const QStringList own = ownPatterns(type);
        for (int k = 0; k < own.size(); ++k)
            line(QStringLiteral("Patterns") + QString::number(k + 1) + QStringLiteral(": ") + own[k]);
    }

    // The type, facet and fixed-value lines of an item: the deepest base first.
    void ОписаниеТипа(int parent, XSTypeDefinition* type, const QString& fixedValue) {
        // `seen` stops the climb if a base chain loops back onto a type already taken.
        std::vector<XSTypeDefinition*> bases;
        QSet<XSTypeDefinition*> seen{type};
        for (XSTypeDefinition* b = listedBase(type); b && !seen.contains(b); b = listedBase(b)) {
            bases.push_back(b);
            seen.insert(b);
        }
        // Example: T restricts B1, which restricts B2, which restricts xs:string: bases holds B1
        // and B2, so B2's lines come first at depth 2, then B1's at depth 1, then T's at depth 0.
        for (size_t i = bases.size(); i-- > 0;)
            facetLines(parent, bases[i], int(i) + 1);
        facetLines(parent, type, 0);
        // The fixed value comes last, keyed from the own-type counter.
        if (!fixedValue.isEmpty())
            t.add(parent, QStringLiteral("Type") + QString::number(++t.СчетчикТипов),
                  QStringLiteral("fixedValue: ") + fixedValue);
    }

    void ДобавитьПеречисления(int parent, XSTypeDefinition* type) {
        const QString name = typeName(type);
        const QString parentKey = t.nodes[size_t(parent)].key;
        // Example: for parent key "Ch2N5" and a counter that reaches 3, the key is "Ch2N5E3" and
        // the text is "01 / comment", or just "01" when the dictionaries hold no comment; an
        // anonymous type's empty name lets the lookup match any type.
        for (const QString& value : ownEnumeration(type)) {
            const QString comment = t.dictionaries_.ПолучитьКоммент(value, name).trimmed();
            t.add(parent, parentKey + u'E' + QString::number(++t.СчетчикПеречислений),
                  comment.isEmpty() ? value : value + QStringLiteral(" / ") + comment);
        }
    }

    void attribute(int parent, XSAttributeUse* use, const QString& key) {
        XSAttributeDeclaration* a = use->getAttrDeclaration();
        const int node = t.add(parent, key, ТекстАтрибута(use));
        QString fixed;
        // A fixed value on the attribute's use takes precedence over one on its declaration.
        if (use->getConstraintType() == XSConstants::VALUE_CONSTRAINT_FIXED)
            fixed = q(use->getConstraintValue());
        else if (a->getConstraintType() == XSConstants::VALUE_CONSTRAINT_FIXED)
            fixed = q(a->getConstraintValue());
        ОписаниеТипа(node, a->getTypeDefinition(), fixed);
        ДобавитьПеречисления(node, a->getTypeDefinition());
    }

    // Attribute keys use the element's own level, so they share the "Ch<level>N" numbering with
    // the element's siblings.
    void attributes(int node, XSTypeDefinition* type, int level) {
        if (!type || type->getTypeCategory() != XSTypeDefinition::COMPLEX_TYPE) return;
        XSAttributeUseList* uses = static_cast<XSComplexTypeDefinition*>(type)->getAttributeUses();
        if (!uses) return;
        for (XMLSize_t i = 0; i < uses->size(); ++i)
            attribute(node, uses->elementAt(i), key(level));
    }

    QString key(int level) {
        // Each call advances the shared node counter, so keys stay distinct across the whole tree.
        return QStringLiteral("Ch") + QString::number(level) + u'N' + QString::number(++t.СчетчикУзловДерева);
    }

    // The same named type may come as several objects, one per schema document that uses it.
    static QString identity(XSTypeDefinition* type) {
        // Anonymous types have no name to compare, so they are identified by their address.
        if (type->getAnonymous()) return QString::number(quintptr(type), 16);
        return q(type->getNamespace()) + u'#' + q(type->getName());
    }

    static QString choiceCaption(const QString& full) {
        // Example: "У Н O Item" becomes "У Item": the first six characters are dropped and "У " is
        // put back.
        if (full.contains(QStringLiteral("У Н O "))) return QStringLiteral("У ") + full.mid(6);
        return full;
    }

    // The walk keeps its own stack: a list frame walks particles, a tail frame
    // adds an element's attributes and values once its content is done.
    struct ListFrame {
        XSParticleList* list;
        XMLSize_t next;
        int parent;
        int level;
        QString mark;
    };
    struct TailFrame {
        XSElementDeclaration* element;
        XSTypeDefinition* open; // the complex type whose content was walked
        int node;
        int level;
    };

    // Recursion is replaced by the stack, so the walk's depth never touches the thread's stack.
    // `open` counts the complex types on the current path, and an element whose type is already
    // open becomes a leaf, so recursive types end.
    void walk(XSParticleList* list, int parent, int level, const QString& mark) {
        std::vector<std::variant<ListFrame, TailFrame>> stack;
        QHash<QString, int> open; // complex types open on the walk's path, by identity
        stack.push_back(ListFrame{list, 0, parent, level, mark});
        while (!stack.empty()) {
            // The tail frame was pushed below its element's content list, so it runs only after
            // that whole content has been walked. The element's attributes and values therefore
            // follow all its child nodes.
            if (auto* tail = std::get_if<TailFrame>(&stack.back())) {
                const TailFrame done = *tail;
                stack.pop_back();
                if (done.open) {
                    const QString id = identity(done.open);
                    if (--open[id] == 0) open.remove(id);
                }
                attributes(done.node, done.element->getTypeDefinition(), done.level);
                ДобавитьПеречисления(done.node, done.element->getTypeDefinition());
                continue;
            }
            auto& frame = std::get<ListFrame>(stack.back());
            if (!frame.list || frame.next >= frame.list->size()) {
                stack.pop_back();
                continue;
            }
            // `next` is advanced and the frame's fields are read before any push, since push_back
            // may move the frames and leave `frame` dangling.
            XSParticle* p = frame.list->elementAt(frame.next++);
            const int L = frame.level;
            const int under = frame.parent;
            const QString addText = frame.mark; // a copy: pushing moves the frames
            // Wildcards produce no node.
            if (p->getTermType() == XSParticle::TERM_WILDCARD) continue;
            if (p->getTermType() == XSParticle::TERM_MODELGROUP) {
                XSModelGroup* g = p->getModelGroupTerm();
                // A choice makes no node: its particles go under the same parent with the mark "У
                // ", or "У Н " when the choice may be absent.
                if (g->getCompositor() == XSModelGroup::COMPOSITOR_CHOICE) {
                    QString choice = QStringLiteral("У ");
                    if (p->getMinOccurs() == 0) choice += QStringLiteral("Н ");
                    stack.push_back(ListFrame{g->getParticles(), 0, under, L, choice});
                } else if (g->getCompositor() == XSModelGroup::COMPOSITOR_ALL) {
                    stack.push_back(ListFrame{g->getParticles(), 0, under, L, QString()});
                } else {
                    // A sequence that occurs exactly once and carries no choice mark is flattened
                    // into its parent; any other sequence becomes a captioned node, and its
                    // particles go one level deeper.
                    const bool once =
                        p->getMinOccurs() == 1 && !p->getMaxOccursUnbounded() && p->getMaxOccurs() == 1;
                    if (!once || !addText.isEmpty()) {
                        QString caption;
                        if (!once) {
                            if (p->getMaxOccursUnbounded() || p->getMaxOccurs() > 1)
                                caption += QStringLiteral("М");
                            if (p->getMinOccurs() == 0) caption += QStringLiteral("Н");
                            caption += QStringLiteral(" (Последовательность узлов)") + ТекстЭлемента(p);
                        } else {
                            // Example: a once-only sequence inside a choice is captioned "У
                            // (Последовательность узлов)".
                            caption = addText + QStringLiteral("(Последовательность узлов)");
                        }
                        const int node = t.add(under, key(L), caption);
                        // The node counter is advanced beyond what key() took, so later keys skip
                        // a number; the flattened case advances it too.
                        ++t.СчетчикУзловДерева;
                        stack.push_back(ListFrame{g->getParticles(), 0, node, L + 1, QString()});
                    } else {
                        ++t.СчетчикУзловДерева;
                        stack.push_back(ListFrame{g->getParticles(), 0, under, L, QString()});
                    }
                }
                continue;
            }
            XSElementDeclaration* e = p->getElementTerm();
            XSTypeDefinition* type = e->getTypeDefinition();
            XSParticle* contentParticle = nullptr;
            XSModelGroup* content = contentGroup(type, &contentParticle);
            // An element whose type is already open on the path is not descended into again.
            const bool reentered = type && open.contains(identity(type));
            const QString full = addText + ТекстЭлемента(p);
            QString fixed;
            if (e->getConstraintType() == XSConstants::VALUE_CONSTRAINT_FIXED)
                fixed = q(e->getConstraintValue());
            // Only an element with non-empty complex content that is not a re-entry is descended
            // into; any other element becomes a leaf whose attributes and values are added at
            // once.
            if (particleCount(content) > 0 && !reentered) {
                // A hidden element is skipped with its whole subtree, and no node is added.
                if (hiddenKinds().contains(full)) continue;
                const int node = t.add(under, key(L), choiceCaption(full));
                ОписаниеТипа(node, type, fixed);
                const QString contentMark = content->getCompositor() == XSModelGroup::COMPOSITOR_CHOICE
                                                ? QStringLiteral("У ")
                                                : QString();
                // Counted per identity, so the same type open at several depths is released only
                // when its outermost tail frame runs.
                open[identity(type)] += 1;
                stack.push_back(TailFrame{e, type, node, L});
                const bool once = contentParticle->getMinOccurs() == 1 &&
                                  !contentParticle->getMaxOccursUnbounded() &&
                                  contentParticle->getMaxOccurs() == 1;
                // With no target namespace, or with content that occurs exactly once, the children
                // go directly under the element; otherwise an extra sequence node at level L+1
                // holds them at level L+2.
                if (model().targetNamespace().isEmpty() || once) {
                    stack.push_back(ListFrame{content->getParticles(), 0, node, L + 1, contentMark});
                } else {
                    // Content that occurs other than once shows as a sequence node of its own.
                    QString caption;
                    if (contentParticle->getMaxOccursUnbounded() || contentParticle->getMaxOccurs() > 1)
                        caption += QStringLiteral("М");
                    if (contentParticle->getMinOccurs() == 0) caption += QStringLiteral("Н");
                    caption += QStringLiteral(" (Последовательность узлов)") + ТекстЭлемента(contentParticle);
                    const int sequence = t.add(node, key(L + 1), caption);
                    stack.push_back(ListFrame{content->getParticles(), 0, sequence, L + 2, contentMark});
                }
            } else {
                const int node = t.add(under, key(L), choiceCaption(full));
                ОписаниеТипа(node, type, fixed);
                attributes(node, type, L);
                ДобавитьПеречисления(node, type);
            }
        }
    }

    const SchemaModel& model() const { return t.model_; }
};

void SchemaTree::build(const QString& rootName) {
    XSElementDeclaration* root = model_.root();
    if (!root) return;
    // The root is node 0, with parent -1 and its name (digits kept) as both key and text; Walk
    // starts at level 1 under it.
    add(-1, rootName, rootName);
    Walk w{*this};
    XSTypeDefinition* type = root->getTypeDefinition();
    if (XSModelGroup* content = contentGroup(type)) {
        const QString mark =
            content->getCompositor() == XSModelGroup::COMPOSITOR_CHOICE ? QStringLiteral("У ") : QString();
        w.walk(content->getParticles(), 0, 1, mark);
    }
    if (type && type->getTypeCategory() == XSTypeDefinition::COMPLEX_TYPE) {
        // The root's attributes are keyed "ChAN1", "ChAN2" and so on, and are added after the
        // whole content walk, so they come last among the nodes.
        if (XSAttributeUseList* uses = static_cast<XSComplexTypeDefinition*>(type)->getAttributeUses())
            for (XMLSize_t i = 0; i < uses->size(); ++i)
                w.attribute(0, uses->elementAt(i), QStringLiteral("ChAN") + QString::number(i + 1));
    }
}
