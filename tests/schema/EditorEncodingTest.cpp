// The encoding the XML editor opens lists of points in, as engineers write them.
#include "EncodingCases.h"
#include "platform/Cp1251.h"
#include "platform/OutsideText.h"
#include "schema/EditorText.h"

#include <gtest/gtest.h>

namespace {

// UTF-8 lists of the shapes engineers write open in UTF-8 without a note
// where nothing is declared, and against a declared windows-1251 with the note
// that the text is UTF-8; those whose Windows-1251 reading is what a person
// writes too ("Р—1" of "З1") open in the page declared, or in UTF-8 with the
// note quoting the other reading. Their Windows-1251 twins open as written.
TEST(EditorEncoding, GeneratedUtf8ListsOpenAsWritten) {
    for (const char* declared : {"windows-1251", ""})
        for (const encodingcases::List& list : encodingcases::generatedLists()) {
            const QString text = encodingcases::xmlOfLines(list.lines, declared);
            const std::string what =
                std::string(*declared ? declared : "no declaration") + ": " + list.text().toStdString();
            const QByteArray bytes = text.toUtf8();
            const outsidetext::Utf8Scan scan = outsidetext::scanUtf8(bytes);
            const editortext::Encoding e = editortext::encodingOf(bytes, "l.xml");
            const bool both = list.readsBothWays();
            const bool page = both && *declared;
            EXPECT_EQ(e.utf8, !page) << what;
            EXPECT_EQ(e.note,
                      page ? outsidetext::notUtf8Note("l.xml", outsidetext::differenceOf(bytes, scan, false),
                                                      QString::fromLatin1(declared))
                      : both
                          ? outsidetext::undecidedNote("l.xml", outsidetext::differenceOf(bytes, scan, true))
                      : *declared ? QStringLiteral("В файле указана кодировка ") + declared +
                                        ", но его текст в кодировке UTF-8: он открыт в ней."
                                  : QString())
                << what;
            EXPECT_EQ(editortext::decode(bytes).text, page ? cp1251::decode(bytes) : text) << what;
            EXPECT_EQ(editortext::decode(cp1251::encode(text)).text, text) << what;
        }
}

} // namespace
