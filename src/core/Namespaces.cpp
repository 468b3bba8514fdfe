/*
 * Repairs the namespace declarations of one-line XML fragments as text, before they are parsed.
 * ДобавитьПространстваИмен declares placeholder URIs (xmlns:P="P") for known prefixes used below
 * the root. ИсправитьПространстваИмен removes those placeholders and declares the real URIs from
 * one of three tables, chosen by ПараметрДиалога. Both edit the string in place and put each new
 * declaration just before the first '>', so the fragment's first tag must be the root's start tag.
 */
#include "core/Namespaces.h"

#include "core/DialogState.h"

#include <array>

namespace {

struct Namespace {
    const char16_t* prefix;
    const char16_t* uri;
};

// Checked in this order by ДобавитьПространстваИмен, so the placeholder declarations it adds stand
// in the root tag in this order.
constexpr std::array<const char16_t*, 13> kPlaceholderPrefixes = {
    u"GKN1", u"Person2", u"Org2", u"Gov2", u"Foreign1", u"adrInp4", u"Qua1",
    u"Not1", u"Doc4",    u"tns",  u"Doc2", u"DocI3",    u"Doc1"};

// Used when ПараметрДиалога is 77. Each table is walked in order, so real declarations are added
// in table order.
constexpr Namespace kStatementNamespaces[] = {
    {u"Simple1", u"urn://x-artefacts-rosreestr-ru/commons/simple-types/1.0"},
    {u"Simple3", u"urn://x-artefacts-rosreestr-ru/commons/simple-types/3.0.2"},
    {u"tns", u"urn://x-artefacts-smev-gov-ru/supplementary/commons/1.0.1"},
    {u"dAdd1", u"urn://x-artefacts-rosreestr-ru/commons/directories/addressee/1.0.1"},
    {u"adrInp4", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/address-input/4.0.1"},
    {u"Qua1", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/quantity/1.0.1"},
    {u"Doc4", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/document/4.0.3"},
    {u"Not1", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/notary/1.0.1"},
    {u"GKN1", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/general-gkn/1.0.2"},
    {u"Person2", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/person/2.0.1"},
    {u"Foreign1", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/foreign-organization/1.0.2"},
    {u"Gov2", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/governance/2.0.1"},
    {u"Org2", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/organization/2.0.1"},
};

constexpr Namespace kKind8Namespaces[] = {
    {u"Doc7", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/document/7.0.1"},
    {u"CadEng7", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/cadastral-engineer/7.0.1"},
    {u"tns", u"urn://x-artefacts-smev-gov-ru/supplementary/commons/1.0.1"},
};

// Used for every value of ПараметрДиалога other than 77 and 8.
constexpr Namespace kOtherNamespaces[] = {
    {u"Doc1", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/document/1.0.1"},
    {u"CadEng1", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/cadastral-engineer/1.0.2"},
    {u"tns", u"urn://x-artefacts-smev-gov-ru/supplementary/commons/1.0.1"},
};

// xmlns:P="uri", without the leading blank.
QString declaration(const QString& prefix, const QString& uri) {
    return QStringLiteral("xmlns:") + prefix + QStringLiteral("=\"") + uri + u'"';
}

// Puts " declaration" just before the first ">", which closes the root's start tag,
// so that successive insertions stand in the order they were made.
bool insertIntoFirstTag(QString& text, const QString& decl) {
    // For "<R><GKN1:A/></R>" the first '>' is at index 2, and inserting there gives "<R
    // xmlns:GKN1="GKN1"><GKN1:A/></R>".
    const qsizetype close = text.indexOf(u'>');
    if (close < 0) return false;
    text.insert(close, u' ' + decl);
    return true;
}

template <std::size_t N> void fixNamespaces(QString& text, const Namespace (&list)[N]) {
    for (const Namespace& ns : list) {
        const QString prefix = QString::fromUtf16(ns.prefix);
        // QString::remove drops every occurrence of the placeholder attribute together with its
        // leading blank, so a placeholder anywhere in the fragment is gone before the real URI is
        // considered.
        text.remove(u' ' + declaration(prefix, prefix));
        const QString real = u' ' + declaration(prefix, QString::fromUtf16(ns.uri));
        // Only a prefix still written before a ':' gets the real declaration, and none is added
        // when the exact attribute is already present. A text without '>' stops the walk and
        // leaves the later prefixes untouched.
        if (text.contains(prefix + u':') && !text.contains(real))
            if (!insertIntoFirstTag(text, real.mid(1))) return;
    }
}

} // namespace

void ДобавитьПространстваИмен(QString& text) {
    // Without a ':' there is no prefixed name, so the text is left as it is.
    if (text.isEmpty() || !text.contains(u':')) return;
    for (const char16_t* p : kPlaceholderPrefixes) {
        const QString prefix = QString::fromUtf16(p);
        const qsizetype use = text.indexOf(u'<' + prefix + u':');
        if (use < 0) continue;
        const qsizetype declared = text.indexOf(declaration(prefix, prefix));
        // A root that carries the prefix declares it in its own tag (often with the
        // real URI), so a second declaration there would only break the fragment.
        if (use == 0) continue;
        // A placeholder that is declared only after the prefix's first element does not cover that
        // element, so this case, like a missing declaration, adds one to the root.
        if (declared < 0 || use < declared)
            if (!insertIntoFirstTag(text, declaration(prefix, prefix))) return;
    }
}

void ИсправитьПространстваИмен(QString& text) {
    switch (ПараметрДиалога) {
    case 77:
        fixNamespaces(text, kStatementNamespaces);
        break;
    case 8:
        fixNamespaces(text, kKind8Namespaces);
        break;
    default:
        fixNamespaces(text, kOtherNamespaces);
        break;
    }
}
