// The plan's name in the "Файл:" box: what Enter, Esc and a save make of a name
// typed and not confirmed, and the question of saving a changed plan before it
// is left.
#include "core/PlanName.h"

#include "platform/Dialogs.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// The status expected whenever a typed name is dropped: the box was emptied, the answer was "Нет",
// or вернуть was called.
const QString kKept = QStringLiteral("Имя файла не изменено: новое имя принимается клавишей Enter.");

// Destroying it clears the dialog script, so an answer left unconsumed by one case cannot answer a
// question in the next.
struct Asked {
    ~Asked() { dlg::script::clear(); }
    // Only the texts of recorded message boxes are kept; other recorded kinds are skipped.
    static QStringList messages() {
        QStringList r;
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == QStringLiteral("message")) r << a.text;
        return r;
    }
};

} // namespace

// Only a typed name that differs from the plan's own name after trimming raises the question. A
// blank box, or the own name with spaces around it, returns the box to the own name without
// asking. "Да" takes the typed text, trailing space included, as the new own name. "Отмена" and
// Esc keep the typed text marked as typed and block the save.
TEST(PlanName, ASaveAsksAboutANameTypedAndNotConfirmed) {
    const QString own = QStringLiteral("/планы/p");
    const QString question = QStringLiteral("Сохранить план под именем \"/планы/q\"?");
    const struct Case {
        const char* what;
        QString text;
        bool typed;
        // When nothing is scripted, the expected messages list is empty, so any question asked
        // fails the test.
        std::optional<dlg::Answer> answer; // nullopt: nothing is asked; None: Esc or the close box
        ИмяПлана::Поле after;
        QString status;
        bool save;
        QString ownAfter;
    } cases[] = {
        {"nothing typed", own, false, std::nullopt, {own, false}, {}, true, own},
        {"the box emptied", QStringLiteral("  "), true, std::nullopt, {own, false}, kKept, true, own},
        {"the plan's own name typed again",
         QStringLiteral(" /планы/p "),
         true,
         std::nullopt,
         {own, false},
         {},
         true,
         own},
        {"Да",
         QStringLiteral("/планы/q "),
         true,
         dlg::Answer::Yes,
         {QStringLiteral("/планы/q "), false},
         QStringLiteral("Имя файла изменено: /планы/q "),
         true,
         QStringLiteral("/планы/q ")},
        {"Нет", QStringLiteral("/планы/q "), true, dlg::Answer::No, {own, false}, kKept, true, own},
        {"Отмена",
         QStringLiteral("/планы/q "),
         true,
         dlg::Answer::Cancel,
         {QStringLiteral("/планы/q "), true},
         QStringLiteral("Файл не сохранен."),
         false,
         own},
        {"Esc",
         QStringLiteral("/планы/q "),
         true,
         dlg::Answer::None,
         {QStringLiteral("/планы/q "), true},
         QStringLiteral("Файл не сохранен."),
         false,
         own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Asked asked;
        dlg::script::clear();
        // Esc or the close box is scripted through close(); any other answer is queued. A nullopt
        // answer queues nothing.
        if (c.answer == dlg::Answer::None)
            dlg::script::close();
        else if (c.answer)
            dlg::script::answer(*c.answer);
        // Each row gets a fresh object, because "Да" changes its own name.
        ИмяПлана name(own);
        const ИмяПлана::Шаг step = name.передСохранением({c.text, c.typed});
        EXPECT_EQ(step.поле.текст, c.after.текст);
        EXPECT_EQ(step.поле.набрано, c.after.набрано);
        EXPECT_EQ(step.статус, c.status);
        EXPECT_EQ(step.сохранить, c.save);
        // A rename is expected exactly when the own name changes, which in this table is only the
        // "Да" row.
        EXPECT_EQ(step.переименован, c.ownAfter != own);
        EXPECT_EQ(name.своё(), c.ownAfter);
        EXPECT_EQ(Asked::messages(), c.answer ? QStringList{question} : QStringList{});
        // The question's default button must be 3, which the failure text names Отмена.
        if (c.answer) EXPECT_EQ(dlg::script::asked()[0].defaultButton, 3) << "Отмена";
        // Every scripted answer must have been used, so a question that was expected but never
        // asked fails here.
        EXPECT_EQ(dlg::script::pending(), 0u);
    }
}

// Enter (принять) and Esc (вернуть) on the box, and how записано changes what Esc returns to.
TEST(PlanName, EnterTakesANameTypedAndEscGivesItUp) {
    Asked asked;
    dlg::script::clear();
    ИмяПлана name(QStringLiteral("p"));
    // Neither key does anything to a box holding the plan's own name.
    for (const ИмяПлана::Шаг& step :
         {name.принять({QStringLiteral("p"), false}), name.вернуть({QStringLiteral("p"), false})}) {
        EXPECT_EQ(step.поле.текст, QStringLiteral("p"));
        EXPECT_TRUE(step.статус.isEmpty());
        EXPECT_FALSE(step.переименован);
    }

    // вернуть puts the own name back, clears the typed flag, reports kKept and leaves the own name
    // unchanged.
    ИмяПлана::Шаг step = name.вернуть({QStringLiteral("q"), true});
    EXPECT_EQ(step.поле.текст, QStringLiteral("p"));
    EXPECT_FALSE(step.поле.набрано);
    EXPECT_EQ(step.статус, kKept);
    EXPECT_EQ(name.своё(), QStringLiteral("p"));

    // принять makes the typed name the own name, clears the flag and reports the new name in the
    // status.
    step = name.принять({QStringLiteral("q"), true});
    EXPECT_EQ(step.поле.текст, QStringLiteral("q"));
    EXPECT_FALSE(step.поле.набрано);
    EXPECT_TRUE(step.переименован);
    EXPECT_EQ(step.статус, QStringLiteral("Имя файла изменено: q"));
    EXPECT_EQ(name.своё(), QStringLiteral("q"));

    // What the program writes into the box is the plan's own name.
    name.записано(QStringLiteral("План 2"));
    EXPECT_EQ(name.вернуть({QStringLiteral("r"), true}).поле.текст, QStringLiteral("План 2"));
    // Neither key asks anything; only a save does.
    EXPECT_TRUE(Asked::messages().isEmpty());
}

// СохранитьПередУходом returns No for an unchanged plan without asking. For a changed plan it
// asks; "Да" calls the save callback and returns Yes only if the callback returns true, otherwise
// Cancel. Esc and the close box map to Cancel.
TEST(PlanName, AChangedPlanIsSavedBeforeItIsLeftWhenTheUserSaysSo) {
    // The name in the question is the plan's name alone: " /планы/План 1 " becomes "План 1", with
    // the folder and spaces dropped.
    const QString question = QStringLiteral("Документ \"План 1\" изменен. Сохранить изменения?\r\n\r\n"
                                            "Да — сохранить документ и продолжить.\r\n"
                                            "Нет — продолжить без сохранения: изменения будут потеряны.\r\n"
                                            "Отмена — не продолжать и вернуться к документу.");
    const struct Case {
        const char* what;
        bool changed;
        std::optional<dlg::Answer> answer; // None: Esc or the close box
        bool saves;                        // whether the save succeeds
        dlg::Answer result;
        int saved;
    } cases[] = {
        {"not changed", false, std::nullopt, true, dlg::Answer::No, 0},
        {"Да", true, dlg::Answer::Yes, true, dlg::Answer::Yes, 1},
        {"Да, the save failed", true, dlg::Answer::Yes, false, dlg::Answer::Cancel, 1},
        {"Нет", true, dlg::Answer::No, true, dlg::Answer::No, 0},
        {"Отмена", true, dlg::Answer::Cancel, true, dlg::Answer::Cancel, 0},
        {"Esc", true, dlg::Answer::None, true, dlg::Answer::Cancel, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Asked asked;
        dlg::script::clear();
        if (c.answer == dlg::Answer::None)
            dlg::script::close();
        else if (c.answer)
            dlg::script::answer(*c.answer);
        // Counts callback calls: one in both "Да" rows, even when the save fails; none in every
        // other row.
        int saved = 0;
        // A new plan's own name, its folder and spaces around it: the question names the plan alone.
        EXPECT_EQ(СохранитьПередУходом(c.changed, QStringLiteral(" /планы/План 1 "),
                                       [&] {
                                           ++saved;
                                           return c.saves;
                                       }),
                  c.result);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(Asked::messages(), c.answer ? QStringList{question} : QStringList{});
    }
}
