/*
 * Checks the picture number of a style word, separately for the line list and the point list; -1
 * means no picture.
 */
#include "geometry/StyleCell.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(StylePicture, NumberOfAStyleWord) {
    struct Case {
        const char* word;
        bool line;
        int picture;
    } cases[] = {
        {"сплошная", true, 1},
        {"ПУНКТИРНАЯ", true, 2},
        {"стрелка вправо", true, 10},
        {" пунктирная", true, -1},
        {"нет", true, -1},
        {"0,5", true, -1},
        {"другая...", true, -1},
        {"точка", true, -1},
        {"окружн. зал. 1 мм", false, 15},
        {"Окружн.", false, 1},
        {"треуг. зал. вверх", false, 17},
        {"точка", false, 7},
        {"сплошная", false, -1},
        {"2,5", false, -1},
        {"радиус...", false, -1},
        {"", false, -1},
    };
    // Letter case is ignored but a leading space is not. A word from one list, such as точка,
    // gives -1 or a different number in the other list.
    for (const Case& c : cases)
        EXPECT_EQ(НомерКартинкиСтиля(QString::fromUtf8(c.word), c.line), c.picture)
            << c.word << " " << c.line;
}

} // namespace
