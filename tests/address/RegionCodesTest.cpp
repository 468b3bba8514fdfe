/*
 * Checks the region lookup that turns a region name or code into a two-digit region code. It
 * covers the silent RegionCod and the addressWindow variants, which ask a Yes/No question through
 * the scripted dialog layer before storing 99 or 98. The fixture clears the script before each
 * test and fails any test that leaves a scripted answer unused, so every case must consume exactly
 * the answers it queues.
 */
#include "address/RegionCodes.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace {

using dlg::Answer;

class RegionCodes : public ::testing::Test {
  protected:
    void SetUp() override { dlg::script::clear(); }
    void TearDown() override { EXPECT_EQ(dlg::script::pending(), 0u); }
};

TEST_F(RegionCodes, SearchTakesTheFirstFragmentInTableOrder) {
    // The expected codes pin the matching rules. A code that is in the table returns itself ("77",
    // "04"), while "1", "99" and unknown names give 98. Empty text and "-" give 99, but " - "
    // gives 98. Pairs such as Ненецкий/Ямало-Ненецкий and Нижегородская/Нижний Новгород fix which
    // fragment must be met first in table order.
    const std::pair<const char*, const char*> cases[] = {
        {"Сахалинская обл", "65"},
        {"Саха /Якутия/ Респ", "14"},
        {"Республика Саха (Якутия)", "14"},
        {"Якутия", "14"},
        {"Алтай Респ", "04"},
        {"Республика Алтай", "04"},
        {"Алтайский край", "22"},
        {"Томская обл", "70"},
        {"Омская обл", "55"},
        {"Ямало-Ненецкий АО", "89"},
        {"Ненецкий АО", "83"},
        {"Москва г", "77"},
        {"Московская обл", "50"},
        {"МОСКВА", "77"},
        {"Северная Осетия - Алания Респ", "15"},
        {"Ханты-Мансийский Автономный округ - Югра АО", "86"},
        {"Нижегородская обл", "52"},
        {"Нижний Новгород г", "52"}, // its name holds «новгород» too
        {"Новгородская обл", "53"},
        {"Великий Новгород г", "53"},
        {"77", "77"},
        {"04", "04"},
        {"1", "98"},
        {"99", "98"},
        {"Байконур г", "98"},
        {" - ", "98"},
        {"", "99"},
        {"-", "99"},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(RegionCod(name), QString(code)) << name;
    EXPECT_TRUE(dlg::script::asked().empty()) << "the silent search never asks";
    // The table size is pinned, so adding or removing a pair must update this count.
    EXPECT_EQ(ТаблицаРегионов.size(), 92u);
}

TEST_F(RegionCodes, EveryRegionOfTheReferenceListFindsItsCode) {
    // Loads the field descriptions of document version 6 so that НайтиВКлассификатореТекст can
    // read the reference classifier dRegionsRF.
    ВерсияДокумента = 6;
    ЗагрузитьОписаниеПолей();
    ПрименитьВерсиюОписаний();
    int checked = 0;
    for (int n = 1; n <= 99; ++n) {
        // Codes are padded to two digits, e.g. 5 becomes "05", the form compared against each
        // pair's код.
        const QString code = QString::number(n).rightJustified(2, u'0');
        const QString name = НайтиВКлассификатореТекст(code, "dRegionsRF");
        const bool inTable =
            std::any_of(ТаблицаРегионов.begin(), ТаблицаРегионов.end(),
                        [&](const ПараРегиона& p) { return QString::fromUtf16(p.код) == code; });
        // Only codes that are both named in the reference list and present in ТаблицаРегионов must
        // round-trip; the others are skipped.
        if (name.isEmpty() || !inTable) continue;
        EXPECT_EQ(RegionCod(name), code) << name.toStdString();
        ++checked;
    }
    // Guards against a vacuous pass when the classifier yields few names: more than 80 codes must
    // have been checked.
    EXPECT_GT(checked, 80);
}

TEST_F(RegionCodes, WindowVariantsAskBeforeMissingOrUnknownRegions) {
    EXPECT_EQ(addressWindow::RegionCod("Москва г"), "77");
    // RegionCod2 returns the code, "!" and the name exactly as given, case included; only the 98
    // case below lower-cases the name.
    EXPECT_EQ(addressWindow::RegionCod2("Москва г"), "77!Москва г");
    EXPECT_EQ(addressWindow::RegionCod2("МОСКВА Г"), "77!МОСКВА Г");
    EXPECT_TRUE(dlg::script::asked().empty());

    // Each case scripts one answer, and a null question skips the text check. "Error!" is what a
    // declined save returns, while Cancel on the RegionCod2 empty case still yields 99.
    const struct {
        QString (*method)(const QString&);
        const char* name;
        Answer answer;
        const char* result;
        const char* question;
    } cases[] = {
        {addressWindow::RegionCod, "", Answer::Yes, "99",
         "Значение в поле \"Регион\" отсутствует. \"Да\" - сохранить значение - \"99 - значение "
         "отсутствует\", "
         "\"Нет\" - отменить сохранение."},
        {addressWindow::RegionCod, "-", Answer::No, "Error!", nullptr},
        {addressWindow::RegionCod, "Байконур г", Answer::Yes, "98",
         "Значение в поле \"Регион\" не соответствует ни одному из списка. \"Да\" - сохранить значение - "
         "\"98 - "
         "неопределено\", \"Нет\" - отменить сохранение."},
        {addressWindow::RegionCod, "Байконур г", Answer::No, "Error!", nullptr},
        {addressWindow::RegionCod2, "", Answer::Cancel, "99",
         "Значение в поле \"! Регион\" отсутствует. \"Да\" - сохранить значение - \"99 - Значение "
         "отсутствует\", "
         "\"Нет\" - отменить сохранение."},
        {addressWindow::RegionCod2, "-", Answer::No, "Error!", nullptr},
        {addressWindow::RegionCod2, "Байконур г", Answer::Yes, "98!байконур г",
         "Значение в поле \"! Регион\" не соответствует ни одному из списка. \"Да\" - сохранить значение - "
         "\"98 - "
         "Неопределено\", \"Нет\" - отменить сохранение."},
        {addressWindow::RegionCod2, "Байконур г", Answer::No, "Error!", nullptr},
    };
    for (const auto& c : cases) {
        dlg::script::clear();
        dlg::script::answer(c.answer);
        EXPECT_EQ(c.method(c.name), QString(c.result)) << c.name;
        // Every case, "-" included, must ask exactly one Yes/No question with the question icon.
        ASSERT_EQ(dlg::script::asked().size(), 1u) << c.name;
        const dlg::Asked& q = dlg::script::asked()[0];
        EXPECT_EQ(q.buttons, dlg::Buttons::YesNo);
        EXPECT_EQ(q.icon, dlg::Icon::Question);
        if (c.question) EXPECT_EQ(q.text, QString(c.question));
    }
}

} // namespace
