#pragma once
// Compound values are kept in the document as one-line XML fragments whose element
// names carry the prefixes of the registry's schemas, with the declarations partly
// left out or written with a placeholder URI equal to the prefix (xmlns:GKN1="GKN1").
// These two text operations declare the prefixes before such a fragment is parsed.
// Both insert into the first tag of the text, which must be the root's start tag.
#include <QString>

// Declares with placeholder URIs the known prefixes that the fragment uses in element
// names below its root and does not declare before their first use.
void ДобавитьПространстваИмен(QString& text);

// Replaces the placeholder declarations of one kind of document by the registry's
// namespace URIs and adds each real declaration that a used prefix lacks. The kind
// is ПараметрДиалога at the time of the call: 77, 8 or any other value.
void ИсправитьПространстваИмен(QString& text);
