/*
 * Table-driven tests of ДобавитьПространстваИмен and ИсправитьПространстваИмен. Both rewrite an
 * XML text in place. Each case builds a fresh QString from the UTF-8 input, runs the function and
 * compares the result with the expected literal. The second test sets the global ПараметрДиалога
 * before each case, because the rewrite reads it, and sets it back to 0 at the end.
 */
#include "core/Namespaces.h"
#include "core/DialogState.h"

#include <gtest/gtest.h>

namespace {

// A labelled input/expected pair; `what` is streamed into the failure message so a broken row can
// be identified.
struct Case {
    const char* what;
    const char* input;
    const char* expected;
};

// As the rows expect, a listed prefix used below the root gets a placeholder declaration
// xmlns:P="P" on the root, after the root's own attributes. Nothing is added when the root already
// declares the prefix or carries it itself. Several prefixes come in the list's order (GKN1, Doc4,
// Doc1), not in the order they are used. Unlisted prefixes and colons inside text are ignored.
TEST(AddNamespaces, DeclaresUsedPrefixesInTheRootTag) {
    const Case cases[] = {
        {"prefix used below a plain root", R"(<Root><GKN1:Agent>Иванов</GKN1:Agent></Root>)",
         R"(<Root xmlns:GKN1="GKN1"><GKN1:Agent>Иванов</GKN1:Agent></Root>)"},
        {"after the root's own attributes", R"(<Root a="1"><Doc4:Name>x</Doc4:Name></Root>)",
         R"(<Root a="1" xmlns:Doc4="Doc4"><Doc4:Name>x</Doc4:Name></Root>)"},
        {"root carries the prefix", R"(<GKN1:Agent><GKN1:Name>x</GKN1:Name></GKN1:Agent>)",
         R"(<GKN1:Agent><GKN1:Name>x</GKN1:Name></GKN1:Agent>)"},
        {"root carries the prefix with a real declaration",
         R"(<GKN1:Agent xmlns:GKN1="urn:gkn"><GKN1:Name xmlns:GKN1="GKN1">x</GKN1:Name></GKN1:Agent>)",
         R"(<GKN1:Agent xmlns:GKN1="urn:gkn"><GKN1:Name xmlns:GKN1="GKN1">x</GKN1:Name></GKN1:Agent>)"},
        {"declared only on the nested element that uses it",
         R"(<Root><Person2:FIO xmlns:Person2="Person2">x</Person2:FIO></Root>)",
         R"(<Root xmlns:Person2="Person2"><Person2:FIO xmlns:Person2="Person2">x</Person2:FIO></Root>)"},
        {"declared in the root before its use",
         R"(<Root xmlns:Person2="Person2"><Person2:FIO>x</Person2:FIO></Root>)",
         R"(<Root xmlns:Person2="Person2"><Person2:FIO>x</Person2:FIO></Root>)"},
        {"several prefixes in list order", R"(<Root><Doc1:A/><Doc4:B/><GKN1:C/></Root>)",
         R"(<Root xmlns:GKN1="GKN1" xmlns:Doc4="Doc4" xmlns:Doc1="Doc1"><Doc1:A/><Doc4:B/><GKN1:C/></Root>)"},
        {"a prefix outside the list", R"(<Root><Simple1:A>1</Simple1:A></Root>)",
         R"(<Root><Simple1:A>1</Simple1:A></Root>)"},
        {"a colon in text only", R"(<Root><A>GKN1:x 12:30</A></Root>)",
         R"(<Root><A>GKN1:x 12:30</A></Root>)"},
        {"no colon", R"(<Root><A>x</A></Root>)", R"(<Root><A>x</A></Root>)"},
        {"empty", "", ""},
    };
    // The function changes its argument, so each row starts from its own copy of the input.
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.input);
        ДобавитьПространстваИмен(text);
        // toStdString gives UTF-8, so Cyrillic text compares byte for byte with the raw literal.
        EXPECT_EQ(text.toStdString(), c.expected) << c.what;
    }
}

// Like Case, plus the value written to ПараметрДиалога before the call.
struct KindCase {
    int kind;
    const char* what;
    const char* input;
    const char* expected;
};

// The rows expect each placeholder to be replaced by the URI for the current kind. Missing
// declarations are added to the root in list order, for example Doc4 before GKN1 for kind 77.
// Placeholders on nested elements are removed and moved to the root, and an unused placeholder
// disappears. An existing real declaration stays single. For kind 0, only the listed prefixes are
// touched, so a GKN1 placeholder remains as it is.
TEST(FixNamespaces, ReplacesPlaceholdersByTheUrisOfTheKind) {
    const KindCase cases[] = {
        {77, "placeholder becomes the real declaration",
         R"(<Root xmlns:Doc4="Doc4"><Doc4:Doc>x</Doc4:Doc></Root>)",
         R"(<Root xmlns:Doc4="urn://x-artefacts-rosreestr-ru/commons/complex-types/document/4.0.3"><Doc4:Doc>x</Doc4:Doc></Root>)"},
        {77, "missing declarations added in list order, unused prefixes left out",
         R"(<Root><GKN1:A/><Doc4:B/></Root>)",
         R"(<Root xmlns:Doc4="urn://x-artefacts-rosreestr-ru/commons/complex-types/document/4.0.3")"
         R"( xmlns:GKN1="urn://x-artefacts-rosreestr-ru/commons/complex-types/general-gkn/1.0.2"><GKN1:A/><Doc4:B/></Root>)"},
        {77, "a real declaration is not repeated",
         R"(<Root xmlns:Doc4="urn://x-artefacts-rosreestr-ru/commons/complex-types/document/4.0.3"><Doc4:B/></Root>)",
         R"(<Root xmlns:Doc4="urn://x-artefacts-rosreestr-ru/commons/complex-types/document/4.0.3"><Doc4:B/></Root>)"},
        {77, "placeholders on nested elements go too",
         R"(<Root><Person2:FIO xmlns:Person2="Person2">x</Person2:FIO></Root>)",
         R"(<Root xmlns:Person2="urn://x-artefacts-rosreestr-ru/commons/complex-types/person/2.0.1"><Person2:FIO>x</Person2:FIO></Root>)"},
        {8, "the kind 8 list", R"(<Root xmlns:tns="tns"><tns:A/><Doc7:B/></Root>)",
         R"(<Root xmlns:Doc7="urn://x-artefacts-rosreestr-ru/commons/complex-types/document/7.0.1")"
         R"( xmlns:tns="urn://x-artefacts-smev-gov-ru/supplementary/commons/1.0.1"><tns:A/><Doc7:B/></Root>)"},
        {0, "other kinds touch only Doc1, CadEng1 and tns",
         R"(<Root xmlns:GKN1="GKN1" xmlns:Doc1="Doc1"><GKN1:A/><Doc1:B/></Root>)",
         R"(<Root xmlns:GKN1="GKN1" xmlns:Doc1="urn://x-artefacts-rosreestr-ru/commons/complex-types/document/1.0.1"><GKN1:A/><Doc1:B/></Root>)"},
        {5, "an unused placeholder is removed", R"(<Root xmlns:tns="tns"><CadEng1:A/></Root>)",
         R"(<Root xmlns:CadEng1="urn://x-artefacts-rosreestr-ru/commons/complex-types/cadastral-engineer/1.0.2"><CadEng1:A/></Root>)"},
        {0, "no colon", R"(<Root><A>x</A></Root>)", R"(<Root><A>x</A></Root>)"},
        {77, "empty", "", ""},
    };
    for (const KindCase& c : cases) {
        // Global state read by ИсправитьПространстваИмен; it has to be set before the call, not
        // after.
        ПараметрДиалога = c.kind;
        QString text = QString::fromUtf8(c.input);
        ИсправитьПространстваИмен(text);
        EXPECT_EQ(text.toStdString(), c.expected) << c.kind << ": " << c.what;
    }
    // Restored so tests that run later see kind 0.
    ПараметрДиалога = 0;
}

} // namespace
