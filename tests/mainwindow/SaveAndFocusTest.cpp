// Saving the plan: a file another program changed since it was opened or saved
// is replaced only when the engineer says so, and the keyboard focus stays
// where the engineer had it whichever way the save was asked for.
#include "DocumentTestSupport.h"

#include "geometry/StyleCell.h"
#include "mainwindow/FieldWindows.h"
#include "platform/AtomicFileSeams.h"
#include "platform/Cp1251.h"
#include "platform/ImageCombo.h"
#include "platform/Settings.h"
#include "platform/ToolBarEx.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <qpa/qwindowsysteminterface.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class SaveAndFocus : public DocumentWindow {
  protected:
    // A key pressed and released on the focused control. Each press carries a
    // time of its own, as a keyboard's do: the window's key preview tells one
    // press from the next by it.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        static ulong time = 1000;
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, key, modifiers);
            e.setTimestamp(time += 100);
            QApplication::sendEvent(focus, &e);
        }
    }
    // The window shown active and wide enough for the toolbar to show the file-name box.
    void showWithTheFileBox() {
        load(1600, 1000);
        form->show();
        form->Form_Activate();
        form->resize(1600, 1000);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(form->TextFile->isVisible());
    }
    QString question(const QString& path) const {
        return "Файл " + path + " изменен другой программой после открытия. Заменить его?";
    }
};

// A plan another program changed since it was read or saved is replaced only
// on "Да"; under the question the status says what is being saved, never what
// the last save said ("Файл успешно сохранен.").
TEST_F(SaveAndFocus, APlanChangedOnDiskIsReplacedOnlyWhenTheEngineerSaysSo) {
    load();
    const QString path = fixture("plan06.zvt", "p.zvt");
    ASSERT_TRUE(form->Открыть(path, false));
    dlg::script::clear();

    // Nothing changed on disk: saved without a question.
    form->УстановитьЗначениеПоля(id("ТЛКадНомер"), "моя правка");
    ДокументИзменен = true;
    EXPECT_TRUE(form->Form_KeyDown(83, 2)); // Ctrl+S
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_FALSE(ДокументИзменен);
    const QByteArray mine = bytes(path);

    // A colleague copies a newer version over it, of the same size even.
    QByteArray newer = mine;
    newer.replace(cp1251::encode("моя правка"), cp1251::encode("его правка"));
    ASSERT_NE(newer, mine);
    ASSERT_EQ(newer.size(), mine.size());
    struct Step {
        dlg::Answer answer;
        bool saved;
    };
    for (const Step& step : {Step{dlg::Answer::No, false}, Step{dlg::Answer::Yes, true}}) {
        SCOPED_TRACE(step.saved ? "Да" : "Нет");
        testsupport::writeBytes(path, newer);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(f.fileTime(QFileDevice::FileModificationTime).addSecs(5),
                                  QFileDevice::FileModificationTime));
        f.close();
        form->УстановитьЗначениеПоля(id("ТЛКадНомер"), "моя правка");
        ДокументИзменен = true;
        form->ЗаголовокОкна();
        dlg::script::clear();
        // Under the question the status says what is being saved, not what
        // the last save said.
        QString under;
        dlg::Reply reply;
        reply.answer = step.answer;
        reply.meanwhile = [&](const dlg::Asked&) {
            under = status();
            return dlg::Answer::None;
        };
        dlg::script::push(std::move(reply));
        EXPECT_TRUE(form->Form_KeyDown(83, 2));
        ASSERT_EQ(messages(), QStringList{question(path)});
        EXPECT_EQ(under, "Сохранение файла: " + path);
        EXPECT_EQ(dlg::script::asked()[0].defaultButton, 2);
        EXPECT_EQ(bytes(path), step.saved ? mine : newer);
        EXPECT_EQ(ДокументИзменен, !step.saved) << "the plan stays marked changed";
        EXPECT_EQ(form->windowTitle().contains('*'), !step.saved);
        EXPECT_EQ(status(), step.saved ? "Файл успешно сохранен." : "Файл не сохранен.");
    }

    // Its own save is what the next save compares with.
    dlg::script::clear();
    ДокументИзменен = true;
    EXPECT_TRUE(form->saveDocument());
    EXPECT_TRUE(messages().isEmpty());

    // Closing: "Да" to saving, then "Нет" to replacing the colleague's file,
    // keeps the window open with the plan unsaved.
    testsupport::writeBytes(path, newer + "\r\n");
    ДокументИзменен = true;
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    dlg::script::answer(dlg::Answer::No);
    EXPECT_FALSE(form->Form_QueryUnload());
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[1], question(path));
    EXPECT_EQ(bytes(path), newer + "\r\n");
    EXPECT_TRUE(ДокументИзменен);

    // A new plan has no file of its own: the one that bears its name is another plan.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No); // "save the changes?" before the new plan
    form->СоздатьФайл();
    form->TextFile->setText(dir + "/p");
    testsupport::writeBytes(path, newer);
    ДокументИзменен = true;
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No);
    EXPECT_FALSE(form->saveDocument());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0], "Файл " + path + " уже существует. Заменить его?");
    EXPECT_EQ(bytes(path), newer);
}

// ---- two programs, one plan ----

namespace {
const char kAtOncePlan[] = "ZVT_SAVE_AT_ONCE_PLAN";

// A line a program of the test below sends back, told apart from the test
// framework's own output.
void reply(const QString& line) {
    std::printf("reply: %s\n", line.toUtf8().constData());
    std::fflush(stdout);
}
} // namespace

// Run only as a child of the tests below: one of two programs that save one
// plan. Told "open", it opens the plan; told "save <text> <answer>", it types
// the text into the title page's cadastral number and saves, answering a
// question with "Да" (yes) or "Нет" (no), and tells whether it saved and
// whether it was asked anything. With the answer "held" each question is
// held open as a user who has not answered yet: the program tells "asked
// <question>" and waits for the answer ("yes" or "no") on a line of its own.
// A wait for another program's save lasts the milliseconds kAtOnceWait says.
const char kAtOnceWait[] = "ZVT_SAVE_AT_ONCE_WAIT";
class PlanSavingProgram : public SaveAndFocus {};
TEST_F(PlanSavingProgram, SavesWhenTold) {
    const QString path = qEnvironmentVariable(kAtOncePlan);
    if (path.isEmpty()) GTEST_SKIP() << "run by the tests of two programs saving one plan";
    if (const int wait = qEnvironmentVariableIntValue(kAtOnceWait); wait > 0)
        cp1251::seams::writer().lockWait = std::chrono::milliseconds(wait);
    load();
    reply("ready");
    for (std::string line; std::getline(std::cin, line);) {
        const QStringList words = QString::fromStdString(line).split(u' ');
        if (words[0] == "open") {
            ASSERT_TRUE(form->Открыть(path, false));
            dlg::script::clear();
            reply("opened");
        } else if (words[0] == "save" && words.size() == 3) {
            form->УстановитьЗначениеПоля(id("ТЛКадНомер"), words[1]);
            ДокументИзменен = true;
            dlg::script::clear();
            if (words[2] == "yes") dlg::script::answer(dlg::Answer::Yes);
            for (int n = 0; words[2] == "held" && n < 8; ++n) {
                dlg::Reply held;
                held.meanwhile = [](const dlg::Asked& asked) {
                    reply("asked " + asked.text);
                    std::string answer;
                    std::getline(std::cin, answer);
                    return answer == "yes" ? dlg::Answer::Yes : dlg::Answer::No;
                };
                dlg::script::push(std::move(held));
            }
            const bool saved = form->saveDocument();
            reply(QStringLiteral("saved %1 asked %2 %3")
                      .arg(int(saved))
                      .arg(int(!messages().isEmpty()))
                      .arg(messages().join(" | ")));
            dlg::script::clear();
        }
    }
}

// Two copies of this test program, each a program with the plan open
// (PlanSavingProgram), told what to do line by line; each answers "reply: …".
struct TwoPlanPrograms {
    const QString path;
    QProcess programs[2];
    QByteArray output[2];

    explicit TwoPlanPrograms(QString plan) : path(std::move(plan)) {}
    // A program still running when the test ends (the test failed) is killed.
    ~TwoPlanPrograms() {
        for (QProcess& p : programs)
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished();
            }
    }
    // `wait`: how long, in ms, a save may wait for another before it is refused.
    ::testing::AssertionResult start(int n, const char* wait = nullptr) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kAtOncePlan, path);
        if (wait) env.insert(kAtOnceWait, wait);
        programs[n].setProcessEnvironment(env);
        programs[n].start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PlanSavingProgram.*"});
        return testsupport::started(programs[n], name(n));
    }
    static std::string name(int n) { return "program " + std::to_string(n); }
    std::string said(int n) {
        return name(n) + ": " + output[n].constData() + programs[n].readAllStandardError().constData();
    }
    // The next line the program sends back; none once it has ended, or has
    // sent nothing for testsupport::kHangBound (a failure).
    QString next(int n) {
        while (const std::optional<QByteArray> line = testsupport::lineFrom(programs[n], name(n))) {
            output[n] += *line;
            if (line->startsWith("reply: ")) return QString::fromUtf8(line->mid(7).trimmed());
        }
        return {};
    }
};

// Two programs with one plan open, each with its own edit, save it at the
// same moment, round after round. The check that no other program changed the
// file and the replacement are one step: one of the two saves without a
// question, and the other, finding that program's file, asks. Answered "Нет",
// the file holds what the save without a question wrote; "Да", what the
// other wrote.
TEST_F(SaveAndFocus, TwoProgramsSavingOnePlanAtOnceNeverBothSaveWithoutAQuestion) {
    constexpr int kRounds = 16;
    const QString path = fixture("plan06.zvt", "вместе.zvt");
    TwoPlanPrograms two(path);
    QProcess(&programs)[2] = two.programs;
    const auto said = [&](int n) { return two.said(n); };
    const auto next = [&](int n) { return two.next(n); };
    // The save that finds the other's under way waits for its end (a hang
    // aside: it gives up after testsupport::kHangBound).
    const QByteArray wait = QByteArray::number(testsupport::kHangBoundMs);
    for (int n = 0; n < 2; ++n)
        ASSERT_TRUE(two.start(n, wait.constData())) << said(n);
    for (int n = 0; n < 2; ++n)
        ASSERT_EQ(next(n), "ready") << said(n);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool yes = round % 2 == 1;
        for (QProcess& p : programs) {
            p.write("open\n");
            p.waitForBytesWritten();
        }
        for (int n = 0; n < 2; ++n)
            ASSERT_EQ(next(n), "opened") << said(n);
        const QString texts[2] = {QStringLiteral("первая-%1").arg(round),
                                  QStringLiteral("вторая-%1").arg(round)};
        for (int n = 0; n < 2; ++n) {
            programs[n].write(("save " + texts[n] + (yes ? " yes" : " no") + "\n").toUtf8());
            programs[n].waitForBytesWritten();
        }
        int unasked = -1, asked = -1;
        for (int n = 0; n < 2; ++n) {
            const QStringList words = next(n).split(u' ');
            ASSERT_GE(words.size(), 4) << said(n);
            const bool saved = words[1] == "1", wasAsked = words[3] == "1";
            if (saved && !wasAsked) {
                ASSERT_EQ(unasked, -1) << "both saved without a question";
                unasked = n;
            } else {
                asked = n;
                EXPECT_TRUE(wasAsked) << said(n);
                EXPECT_EQ(saved, yes) << said(n);
            }
        }
        ASSERT_NE(unasked, -1) << "neither saved without a question";
        ASSERT_NE(asked, -1);
        const QByteArray now = bytes(path);
        const int holds = yes ? asked : unasked;
        EXPECT_TRUE(now.contains(cp1251::encode(texts[holds])));
        EXPECT_FALSE(now.contains(cp1251::encode(texts[1 - holds])));
    }
    for (int n = 0; n < 2; ++n) {
        QProcess& p = programs[n];
        p.closeWriteChannel();
        EXPECT_TRUE(testsupport::finished(p, TwoPlanPrograms::name(n)));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().constData();
    }
    EXPECT_TRUE(cp1251::temporaryFilesOf(path).isEmpty());
}

// Two programs with one plan open: one asks its user whether to replace the
// file the other saved, and the user takes time to answer. Meanwhile the other
// program saves again, at once and without being refused: no lock is held
// while a question waits. The answer given, the first program looks at the
// file again and, finding it changed once more, asks again; only what its
// user agreed to is replaced.
TEST_F(SaveAndFocus, AProgramWaitingForItsUsersAnswerKeepsNoOtherProgramFromSaving) {
    const QString path = fixture("plan06.zvt", "вопрос.zvt");
    TwoPlanPrograms two(path);
    QProcess(&programs)[2] = two.programs;
    const auto said = [&](int n) { return two.said(n); };
    const auto next = [&](int n) { return two.next(n); };
    const auto tell = [&](int n, const QByteArray& line) {
        programs[n].write(line + "\n");
        programs[n].waitForBytesWritten();
    };
    for (int n = 0; n < 2; ++n)
        ASSERT_TRUE(two.start(n, "2000")) << said(n); // a save kept waiting longer is refused
    for (int n = 0; n < 2; ++n) {
        ASSERT_EQ(next(n), "ready") << said(n);
        tell(n, "open");
        ASSERT_EQ(next(n), "opened") << said(n);
    }
    const QString question = "asked " + this->question(path);
    tell(1, "save вторая-1 no");
    ASSERT_EQ(next(1), "saved 1 asked 0") << said(1);
    tell(0, "save первая held");
    ASSERT_EQ(next(0), question) << said(0);
    // The first program's user has not answered yet: the second saves.
    tell(1, "save вторая-2 no");
    EXPECT_EQ(next(1), "saved 1 asked 0") << said(1);
    EXPECT_TRUE(bytes(path).contains(cp1251::encode("вторая-2")));
    // "Да" was said to the file as it was asked about; changed since, it is asked about again.
    tell(0, "yes");
    ASSERT_EQ(next(0), question) << said(0);
    tell(0, "yes");
    const QString saved = next(0);
    EXPECT_TRUE(saved.startsWith("saved 1 asked 1 ")) << said(0);
    EXPECT_TRUE(bytes(path).contains(cp1251::encode("первая")));
    EXPECT_FALSE(bytes(path).contains(cp1251::encode("вторая")));
    for (int n = 0; n < 2; ++n) {
        QProcess& p = programs[n];
        p.closeWriteChannel();
        EXPECT_TRUE(testsupport::finished(p, TwoPlanPrograms::name(n)));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().constData();
    }
    EXPECT_TRUE(cp1251::temporaryFilesOf(path).isEmpty());
}

// A save that waits for another program's save of the plan keeps the window
// drawn: its timers run and its status is painted, saying what the save waits
// for and which program holds the file, under the busy cursor. It takes no
// input meanwhile: a key pressed then (which could edit the plan being
// written or start another save) reaches the window once the save is over.
// Then it saves. The other program's save ends once the window's timer has
// ticked ten times during the wait, however long that takes; or, should the
// timer stand still, once the save has tried the lock a thousand times
// without a tick between (its tries are at most 8 ms apart, the ticks 20 ms:
// a few tries come between two ticks, however busy the machine).
TEST_F(SaveAndFocus, AWaitForAnotherProgramsSaveIsDrawnSaysWhatItWaitsForAndTakesNoInput) {
    load();
    form->show();
    const QString path = fixture("plan06.zvt", "p.zvt");
    ASSERT_TRUE(form->Открыть(path, false));
    form->УстановитьЗначениеПоля(id("ТЛКадНомер"), "правка");
    ДокументИзменен = true;
    dlg::script::clear();
    testsupport::LockHeldElsewhere other(path);
    // As long as the other's save takes (a hang aside: refused after the bound).
    cp1251::seams::writer().lockWait = testsupport::kHangBound;
    int triesSinceTick = 0;
    cp1251::seams::writer().at = [&](cp1251::seams::Step step) {
        if (step == cp1251::seams::Step::SaveLock && ++triesSinceTick == 1000) other.release();
        return 0;
    };
    const long otherPid = other.pid();
    const QString waiting = "Ожидание: файл " + path + " сохраняет другая программа (" +
                            testsupport::LockHeldElsewhere::processName() + ", процесс " +
                            QString::number(otherPid) + ")...";
    constexpr int kTicks = 10;
    int ticks = 0, ticksWaiting = 0, busy = 0;
    // A key pressed as the wait begins, as the window system brings it.
    bool pressed = false, pressedWhileWaiting = false, saving = true;
    struct Keys : QObject {
        std::function<void()> seen;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F24) seen();
            return false;
        }
    } keys;
    keys.seen = [&] {
        pressed = true;
        pressedWhileWaiting = pressedWhileWaiting || saving;
    };
    qApp->installEventFilter(&keys);
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        triesSinceTick = 0;
        if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
            ++busy;
        if (status() != waiting) return;
        if (ticksWaiting++ == 0)
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    form->windowHandle(), type, Qt::Key_F24, Qt::NoModifier);
        if (ticksWaiting == kTicks) other.release();
    });
    // Paints of the status panel while it says what the save waits for.
    struct Paints : QObject {
        const std::function<bool()> counts;
        int n = 0;
        explicit Paints(std::function<bool()> c) : counts(std::move(c)) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && counts()) ++n;
            return false;
        }
    } paints([&] { return status() == waiting; });
    form->SB1->Panels(1)->installEventFilter(&paints);
    timer.start();
    const bool saved = form->saveDocument();
    saving = false;
    timer.stop();
    cp1251::seams::writer() = {};
    form->SB1->Panels(1)->removeEventFilter(&paints);
    EXPECT_TRUE(saved) << messages().join('\n').toStdString();
    EXPECT_FALSE(pressedWhileWaiting) << "a key reached the window while the save waited";
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&keys);
    EXPECT_TRUE(pressed) << "the key was lost";
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_GE(ticksWaiting, kTicks) << "the window's timers stood still, or the status did not say what "
                                       "the save waited for";
    EXPECT_GT(paints.n, 0) << "the status was not painted while the save waited";
    EXPECT_EQ(busy, ticks);
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_EQ(status(), "Файл успешно сохранен.");
    EXPECT_TRUE(bytes(path).contains(cp1251::encode("правка")));
}

// A save refused because another program's save holds the plan too long says
// which program holds it, and the status under the message says that the file
// was not saved, not what an earlier save said.
TEST_F(SaveAndFocus, UnderARefusalTheStatusSaysTheFileWasNotSaved) {
    load();
    const QString path = fixture("plan06.zvt", "p.zvt");
    ASSERT_TRUE(form->Открыть(path, false));
    form->УстановитьЗначениеПоля(id("ТЛКадНомер"), "первая");
    ДокументИзменен = true;
    ASSERT_TRUE(form->saveDocument());
    ASSERT_EQ(status(), "Файл успешно сохранен.");
    const QByteArray before = bytes(path);
    form->УстановитьЗначениеПоля(id("ТЛКадНомер"), "вторая");
    ДокументИзменен = true;
    const testsupport::LockHeldElsewhere other(path);
    cp1251::seams::writer().lockWait = std::chrono::milliseconds(300);
    dlg::script::clear();
    QString under;
    dlg::Reply r;
    r.meanwhile = [&](const dlg::Asked&) {
        under = status();
        return dlg::Answer::None;
    };
    dlg::script::push(std::move(r));
    const bool saved = form->saveDocument();
    cp1251::seams::writer() = {};
    EXPECT_FALSE(saved);
    EXPECT_EQ(messages(),
              QStringList{"Файл " + path + " сохраняет другая программа (" +
                          testsupport::LockHeldElsewhere::processName() + ", процесс " +
                          QString::number(other.pid()) + "). Сохранение отменено, повторите его позже."});
    EXPECT_EQ(under, "Файл не сохранен.");
    EXPECT_EQ(status(), "Файл не сохранен.");
    EXPECT_TRUE(ДокументИзменен);
    EXPECT_EQ(bytes(path), before);
}

// A save that writes nothing says what failed, and that the previous file
// stayed as it was only where there was one. A save that another program's
// save of the plan keeps waiting, with the busy cursor, too long says so. The
// plan stays marked changed.
TEST_F(SaveAndFocus, ASaveRefusedSaysWhatFailedAndWhatIsLeft) {
    using cp1251::seams::Step;
    load();
    const QString plan = fixture("plan06.zvt", "p.zvt");
    ASSERT_TRUE(form->Открыть(plan, false));
    const QByteArray before = bytes(plan);
    const QString fresh = dir + "/новый.zvt", pipe = dir + "/канал.zvt";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    const QString failed = "Не удалось сохранить файл ";
    const QString kept = ". Документ не сохранен, прежний файл остался без изменений.";
    const QString notSaved = ". Документ не сохранен.";
    const auto readOnlyDisk = [](Step step) {
        return step == Step::WriteAccess || step == Step::NamelessFile || step == Step::NamedFile ? EROFS : 0;
    };
    struct Case {
        const char* what;
        QString path;
        std::function<int(Step)> at;
        bool held; // another program saves the plan all the time
        QString told;
    };
    const Case cases[] = {
        {"the plan on a read-only disk", plan, readOnlyDisk, false,
         failed + plan + ": диск или папка доступны только для чтения" + kept},
        {"the plan saved by another program all the time",
         plan,
         {},
         true,
         "Файл " + plan + " сохраняет другая программа. Сохранение отменено, повторите его позже."},
        {"a new name on a read-only disk", fresh, readOnlyDisk, false,
         failed + fresh + ": диск или папка доступны только для чтения" + notSaved},
        {"a named pipe under a new name",
         pipe,
         {},
         false,
         failed + pipe + ": на месте файла именованный канал" + notSaved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int held = c.held ? ::open(QFile::encodeName(plan).constData(), O_RDONLY | O_CLOEXEC) : -1;
        if (c.held) ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        std::vector<int> cursors; // the override cursor at each try of the lock
        cp1251::seams::writer().lockWait = std::chrono::milliseconds(300);
        cp1251::seams::writer().at = [&](Step step) {
            if (step == Step::SaveLock)
                cursors.push_back(
                    QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1);
            return c.at ? c.at(step) : 0;
        };
        form->УстановитьЗначениеПоля(id("ТЛКадНомер"), "правка");
        ДокументИзменен = true;
        dlg::script::clear();
        if (c.path != plan) dlg::script::input(c.path);
        const bool saved = c.path == plan ? form->saveDocument() : form->saveDocumentAs();
        cp1251::seams::writer() = {};
        if (held >= 0) ::close(held);
        EXPECT_FALSE(saved);
        EXPECT_EQ(messages(), QStringList{c.told});
        EXPECT_EQ(status(), "Файл не сохранен.");
        EXPECT_TRUE(ДокументИзменен);
        EXPECT_EQ(bytes(plan), before);
        EXPECT_FALSE(QFileInfo::exists(fresh));
        EXPECT_EQ(QFileInfo(pipe).isFile(), false);
        EXPECT_EQ(std::count(cursors.begin(), cursors.end(), int(Qt::WaitCursor)) > 0, c.held);
        EXPECT_FALSE(QApplication::overrideCursor());
    }
}

// A new name that another program's save takes while this save writes is
// not written over: the save asks, as it asks of any file already there.
TEST_F(SaveAndFocus, ANameAnotherProgramTakesWhileThePlanIsWrittenIsAskedAbout) {
    load();
    ASSERT_TRUE(form->Открыть(fixture("plan06.zvt", "p.zvt"), false));
    const QString fresh = dir + "/новый.zvt";
    for (const dlg::Answer answer : {dlg::Answer::No, dlg::Answer::Yes}) {
        SCOPED_TRACE(answer == dlg::Answer::Yes ? "Да" : "Нет");
        QFile::remove(fresh);
        int renames = 0;
        cp1251::seams::writer().at = [&](cp1251::seams::Step step) {
            if (step == cp1251::seams::Step::Rename && renames++ == 0)
                testsupport::writeBytes(fresh, "другая программа");
            return 0;
        };
        ДокументИзменен = true;
        dlg::script::clear();
        dlg::script::input(fresh);
        dlg::script::answer(answer);
        const bool saved = form->saveDocumentAs();
        cp1251::seams::writer() = {};
        EXPECT_EQ(saved, answer == dlg::Answer::Yes);
        EXPECT_EQ(messages(), QStringList{"Файл " + fresh + " уже существует. Заменить его?"});
        EXPECT_EQ(bytes(fresh) == "другая программа", answer == dlg::Answer::No);
        EXPECT_EQ(ДокументИзменен, answer == dlg::Answer::No);
    }
}

// A save writes over no file the plan was not read from or saved to: another
// plan that bears the name typed, and a file another program put in the
// plan's place (a link to another plan among them), are replaced only on
// "Да". "Нет" writes nothing and leaves the plan changed under the name
// typed; "Да" puts the plan in place of a link, never into the plan it leads to.
TEST_F(SaveAndFocus, ASaveAsksBeforeWritingOverAFileThePlanWasNotReadFrom) {
    load();
    const QString p = dir + "/p.zvt", q = dir + "/q.zvt", scratch = dir + "/s.zvt";
    const QByteArray theirs = "чужой план";
    // Other bytes of the same size as the plan's file, written by `put`, then
    // given the file's modification time back.
    auto sameSizeAndTime = [&](const std::function<void(const QByteArray&)>& put) {
        QByteArray b = bytes(p);
        ASSERT_FALSE(b.isEmpty());
        b[b.size() - 1] = b[b.size() - 1] == 'X' ? 'Y' : 'X';
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(p).constData(), &st), 0);
        testsupport::pastFileClockTick(testsupport::home()); // past the stamp's clock tick
        put(b);
        const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), times, 0), 0);
    };
    struct Case {
        const char* what;
        bool newPlan;
        std::function<void()> change; // after the plan is opened
        QString savedTo;              // p or q: the name typed
        QString question;
    };
    const QString exists = " уже существует. Заменить его?";
    const QString changed = " изменен другой программой после открытия. Заменить его?";
    const Case cases[] = {
        {"another plan typed in the name box", false, [] {}, q, exists},
        {"a new plan given the name of an existing one", true, [] {}, q, exists},
        {"the plan's file replaced by a link to another plan", false,
         [&] {
             QFile::remove(p);
             ASSERT_TRUE(QFile::link(q, p));
         },
         p, changed},
        {"a file of the same size and time moved into the plan's place", false,
         [&] {
             sameSizeAndTime([&](const QByteArray& b) {
                 testsupport::writeBytes(scratch, b);
                 ASSERT_EQ(::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(p).constData()),
                           0);
             });
         },
         p, changed},
        {"the plan's file edited in place, its time set back", false,
         [&] {
             sameSizeAndTime([&](const QByteArray& b) {
                 QFile f(p);
                 ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                 ASSERT_EQ(f.write(b), b.size());
             });
         },
         p, changed},
    };
    for (const Case& c : cases) {
        for (const dlg::Answer a : {dlg::Answer::No, dlg::Answer::Yes}) {
            const bool yes = a == dlg::Answer::Yes;
            SCOPED_TRACE(std::string(c.what) + (yes ? ", Да" : ", Нет"));
            ДокументИзменен = false;
            QFile::remove(p);
            fixture("plan06.zvt", "p.zvt");
            testsupport::writeBytes(q, theirs);
            if (c.newPlan) {
                form->СоздатьФайл();
            } else {
                ASSERT_TRUE(form->Открыть(p, false));
            }
            form->УстановитьЗначениеПоля(id("ТЛКадНомер"), "моя правка");
            ДокументИзменен = true;
            ASSERT_TRUE(form->writeDocumentFile(scratch));
            const QByteArray mine = bytes(scratch);
            QFile::remove(scratch);
            c.change();
            const QByteArray before = bytes(c.savedTo);
            const bool link = QFileInfo(c.savedTo).isSymLink();
            const QString typed = c.savedTo.chopped(4);
            form->TextFile->setText(typed);

            dlg::script::clear();
            dlg::script::answer(a);
            EXPECT_TRUE(form->Form_KeyDown(83, 2)); // Ctrl+S
            ASSERT_EQ(messages(), QStringList{"Файл " + c.savedTo + c.question});
            EXPECT_EQ(dlg::script::asked()[0].defaultButton, 2) << "a reflexive Enter keeps the file";
            EXPECT_EQ(bytes(c.savedTo), yes ? mine : before);
            EXPECT_EQ(bytes(q), c.savedTo == q && yes ? mine : theirs) << "a link's plan is never written";
            EXPECT_EQ(QFileInfo(c.savedTo).isSymLink(), link && !yes)
                << "a link is replaced, not written through";
            EXPECT_EQ(ДокументИзменен, !yes);
            EXPECT_EQ(status(), yes ? "Файл успешно сохранен." : "Файл не сохранен.");
            if (!yes) EXPECT_EQ(form->TextFile->text(), typed) << "the name typed stays";
            EXPECT_EQ(dlg::script::pending(), 0u);
        }
    }
}

// A plan opened through a link is saved through it, into the file it leads
// to, without a question; the link stays.
TEST_F(SaveAndFocus, APlanOpenedThroughALinkIsSavedThroughIt) {
    load();
    const QString file = fixture("plan06.zvt", "p.zvt"), link = dir + "/ссылка.zvt";
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_TRUE(form->Открыть(link, false));
    form->УстановитьЗначениеПоля(id("ТЛКадНомер"), "моя правка");
    ДокументИзменен = true;
    const QByteArray before = bytes(file);
    dlg::script::clear();
    EXPECT_TRUE(form->Form_KeyDown(83, 2));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_FALSE(ДокументИзменен);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_NE(bytes(file), before);
    EXPECT_TRUE(bytes(file).contains(cp1251::encode("моя правка")));
}

// What a save that replaced the plan's link was writing when it was cut short
// (the whole new plan, under the link's name) is removed by the next save of
// the plan reached through the link; a save of that name still under way keeps its file.
TEST_F(SaveAndFocus, ASaveThroughALinkRemovesWhatACutShortSaveOfTheLinkLeft) {
    load();
    const QString file = fixture("plan06.zvt", "other.zvt"), link = dir + "/plan.zvt";
    ASSERT_TRUE(QFile::link(file, link));
    const QString left = cp1251::newTemporaryPathOf(link), live = cp1251::newTemporaryPathOf(link);
    testsupport::writeBytes(left, bytes(file));
    testsupport::writeBytes(live, "a save under way");
    const int holder = ::open(QFile::encodeName(live).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(form->Открыть(link, false));
    form->УстановитьЗначениеПоля(id("ТЛКадНомер"), "моя правка");
    ДокументИзменен = true;
    dlg::script::clear();
    EXPECT_TRUE(form->Form_KeyDown(83, 2));
    ::close(holder);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(bytes(file).contains(cp1251::encode("моя правка")));
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_EQ(bytes(live), "a save under way");
}

// A name typed into the file-name box and not confirmed with Enter is asked
// about before a save writes anything, whichever way the save was asked for:
// "Да" saves the plan under it, "Нет" under the plan's own name, "Отмена"
// saves nothing and leaves the name typed in the box.
TEST_F(SaveAndFocus, ANameTypedAndNotConfirmedIsAskedAboutBeforeTheSave) {
    showWithTheFileBox();
    if (HasFatalFailure()) return;
    ToolBarButton* save = form->Toolbar1->Buttons(QStringLiteral("Save"));
    ASSERT_TRUE(save);
    auto* saveButton = qobject_cast<QToolButton*>(form->Toolbar1->widgetForAction(save->action()));
    ASSERT_TRUE(saveButton);
    const QString p = dir + "/p.zvt", q = dir + "/q.zvt", other = fixture("plan06.zvt", "o.zvt");
    const QString asked = "Сохранить план под именем \"" + dir + "/q\"?";
    // The exchange is not run: what is sent is recorded.
    int sent = 0;
    окнаПолей().обмен = [&](Form1&, int mode) { sent += mode == 3; };
    // The version change says once more what it changed; that note is not what is looked at here.
    struct NoVersionNote {
        NoVersionNote() { settings::save("Settings", "NoMSGVersionMPXML", "1"); }
        ~NoVersionNote() {
            settings::remove("Settings", "NoMSGVersionMPXML");
            окнаПолей().обмен = nullptr;
        }
    } noVersionNote;
    ASSERT_GE(form->Версия1.size(), 2u);
    ASSERT_EQ(form->Версия1[1]->text(), "Версия 03");

    struct Road {
        const char* name;
        const char* first;                       // what is asked before the save, if anything
        std::function<bool()> save;              // whether the plan was left
        QString cancelled = "Файл не сохранен."; // the status after "Отмена"
    };
    const Road roads[] = {
        {"Ctrl+S", nullptr,
         [&] {
             press(Qt::Key_S, Qt::ControlModifier);
             return false;
         }},
        {"Shift+F12", nullptr,
         [&] {
             press(Qt::Key_F12, Qt::ShiftModifier);
             return false;
         }},
        {"the toolbar button", nullptr,
         [&] {
             QTest::mouseClick(saveButton, Qt::LeftButton, {}, QPoint(6, saveButton->height() / 2));
             return false;
         }},
        {"closing the window", "Документ \"p\" изменен.", [&] { return form->Form_QueryUnload(); }},
        {"opening another plan", "Документ \"p\" изменен.",
         [&] {
             dlg::script::files({other});
             press(Qt::Key_O, Qt::ControlModifier);
             return form->TextFile->text() == dir + "/o";
         }},
        {"a new plan", "Документ \"p\" изменен.",
         [&] {
             press(Qt::Key_N, Qt::ControlModifier);
             return !form->TextFile->text().startsWith(dir);
         }},
        {"the version change", "При изменении версии документа изменяется состав полей.",
         [&] {
             form->Версия1[1]->trigger();
             return ВерсияДокумента == 3;
         },
         "Версия файла не изменена: документ не сохранен."},
        {"the exchange panel's send", "Документ \"p\" изменен.",
         [&] {
             const int before = sent;
             form->btnSend_Click(); // what a click on "Отправить" runs; the button waits for the portal
             return sent > before;
         }},
    };
    for (const Road& road : roads)
        for (const dlg::Answer a : {dlg::Answer::Yes, dlg::Answer::No, dlg::Answer::Cancel}) {
            SCOPED_TRACE(std::string(road.name) + (a == dlg::Answer::Yes  ? ", Да"
                                                   : a == dlg::Answer::No ? ", Нет"
                                                                          : ", Отмена"));
            QFile::remove(q);
            fixture("plan06.zvt", "p.zvt");
            ASSERT_TRUE(form->Открыть(p, false));
            const QByteArray before = bytes(p);
            form->УстановитьЗначениеПоля(id("ТЛКадНомер"), "моя правка");
            ДокументИзменен = true;
            ASSERT_EQ(form->TextFile->text(), dir + "/p");
            QTest::mouseClick(form->TextFile, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), form->TextFile);
            QTest::keyClick(form->TextFile, Qt::Key_End);
            QTest::keyClick(form->TextFile, Qt::Key_Backspace);
            QTest::keyClicks(form->TextFile, "q");

            dlg::script::clear();
            const bool leaves = road.first;
            if (leaves) dlg::script::answer(dlg::Answer::Yes); // "save the changes?", "change the version?"
            dlg::script::answer(a);
            const bool left = road.save();

            const QStringList m = messages();
            ASSERT_EQ(m.size(), leaves ? 2 : 1) << m.join('\n').toStdString();
            // Whether to save is asked of the plan by its own name, not the one typed.
            if (leaves) EXPECT_TRUE(m.first().startsWith(road.first)) << m.first().toStdString();
            EXPECT_EQ(m.last(), asked);
            EXPECT_EQ(dlg::script::asked()[size_t(m.size() - 1)].defaultButton, 3) << "Отмена";
            const bool saved = a != dlg::Answer::Cancel;
            EXPECT_EQ(QFile::exists(q), a == dlg::Answer::Yes);
            if (a == dlg::Answer::Yes) EXPECT_TRUE(bytes(q).contains(cp1251::encode("моя правка")));
            if (a == dlg::Answer::No)
                EXPECT_TRUE(bytes(p).contains(cp1251::encode("моя правка")));
            else
                EXPECT_EQ(bytes(p), before);
            EXPECT_EQ(left, leaves && saved);
            if (!saved) {
                EXPECT_EQ(form->TextFile->text(), dir + "/q") << "the name typed stays";
                EXPECT_TRUE(form->TextFile->isModified());
                EXPECT_TRUE(ДокументИзменен);
                EXPECT_EQ(status(), road.cancelled);
            } else if (!leaves) {
                EXPECT_EQ(form->TextFile->text(), a == dlg::Answer::Yes ? dir + "/q" : dir + "/p");
                EXPECT_FALSE(form->TextFile->isModified());
                EXPECT_FALSE(ДокументИзменен);
                EXPECT_EQ(status(), "Файл успешно сохранен.");
            }
        }

    // "Да" over an existing file asks before replacing it too.
    testsupport::writeBytes(q, "чужой план");
    ASSERT_TRUE(form->Открыть(p, false));
    ДокументИзменен = true;
    form->TextFile->setFocus();
    QTest::keyClick(form->TextFile, Qt::Key_End);
    QTest::keyClick(form->TextFile, Qt::Key_Backspace);
    QTest::keyClicks(form->TextFile, "q");
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    dlg::script::answer(dlg::Answer::No);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(messages(), (QStringList{asked, "Файл " + q + " уже существует. Заменить его?"}));
    EXPECT_EQ(bytes(q), "чужой план");
    EXPECT_EQ(form->TextFile->text(), dir + "/q");
    EXPECT_TRUE(ДокументИзменен);

    // A new plan, never saved, is asked about by its own name too.
    ДокументИзменен = false;
    form->ВернутьИмяФайла();
    form->СоздатьФайл();
    const QString own = form->TextFile->text();
    ASSERT_TRUE(own.startsWith("План ")) << own.toStdString();
    form->УстановитьЗначениеПоля(id("ТЛКадНомер"), "моя правка");
    ДокументИзменен = true;
    QTest::mouseClick(form->TextFile, Qt::LeftButton);
    QTest::keyClick(form->TextFile, Qt::Key_End);
    QTest::keyClicks(form->TextFile, "r");
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Cancel);
    EXPECT_FALSE(form->Form_QueryUnload());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("Документ \"" + own + "\" изменен.")) << messages()[0].toStdString();
    EXPECT_EQ(form->TextFile->text(), own + "r");
}

// An empty point-sign, line-type or colour cell opens on its list's first
// item. Picking that very item from the list, or typing its very words, is the
// user's choice: a save made without leaving the cell writes it. Esc leaves
// the cell empty.
TEST_F(SaveAndFocus, AnItemChosenInAnEmptyStyleCellIsSavedWithoutLeavingIt) {
    showWithTheFileBox();
    if (HasFatalFailure()) return;
    const QString p = fixture("plan06.zvt", "p.zvt");
    ASSERT_TRUE(form->Открыть(p, false));
    const int tab = tabOf("Чертеж");
    ASSERT_GT(tab, 0);

    enum class Way { Mouse, Keys, ClosedWithEsc, PickedThenEsc, Typed };
    const struct {
        const char* column;
        int combo;
    } columns[] = {{"ЧУТипТочки", 1}, {"ЧУТипЛинии", 2}, {"ЧУЦветТочки", 3}, {"ЧУЦветЛинии", 3}};
    for (const auto& c : columns)
        for (const Way way : {Way::Mouse, Way::Keys, Way::ClosedWithEsc, Way::PickedThenEsc, Way::Typed}) {
            SCOPED_TRACE(std::string(c.column) + (way == Way::Mouse           ? ", picked with the mouse"
                                                  : way == Way::Keys          ? ", picked with the keys"
                                                  : way == Way::ClosedWithEsc ? ", list closed with Esc, Esc"
                                                  : way == Way::PickedThenEsc ? ", picked, Esc"
                                                                              : ", its words typed"));
            // The plan saved with the cell empty.
            QTest::mouseClick(form->TS1, Qt::LeftButton, {}, form->TS1->tabRect(tab - 1).center());
            FlexGrid* points = grid("ЧУТочки");
            ASSERT_TRUE(points && points->isVisible());
            const int col = НомерГрафы("ЧУТочки", c.column);
            points->setTextMatrix(1, col, QString());
            ОформитьЯчейкуСтиляНаМесте(*points, 1, col);
            ДокументИзменен = true;
            ASSERT_TRUE(form->saveDocument());
            ASSERT_EQ(cell("ЧУТочки", 1, c.column), "");

            const QModelIndex index = points->model()->index(0, col - 1);
            points->scrollTo(index);
            QTest::mouseClick(points->viewport(), Qt::LeftButton, {}, points->visualRect(index).center());
            ImageCombo* combo = form->ICm1[size_t(c.combo)];
            ASSERT_TRUE(combo->isVisible());
            const QString offered = combo->Text();
            ASSERT_FALSE(offered.isEmpty()) << "an item is offered";
            ASSERT_TRUE(QApplication::focusWidget() == combo ||
                        combo->isAncestorOf(QApplication::focusWidget()));

            if (way == Way::Typed) {
                // The offered item is selected: the letters typed replace it with the same words.
                for (QChar ch : offered)
                    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                        QString(ch), Qt::NoModifier);
            } else {
                // The list opened by its arrow or F4.
                if (way == Way::Mouse) {
                    QStyleOptionComboBox option;
                    option.initFrom(combo);
                    option.editable = true;
                    option.subControls = QStyle::SC_All;
                    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                       QStyle::SC_ComboBoxArrow, combo);
                    QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
                } else {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
                }
                QAbstractItemView* list = combo->view();
                ASSERT_TRUE(list->isVisible()) << "the list is open";
                ASSERT_EQ(list->currentIndex().data().toString(), offered);
                if (way == Way::Mouse) {
                    const QPoint item = list->visualRect(list->currentIndex()).center();
                    // The pointer crosses the list to the item before it is clicked, as a
                    // hand moves it: a release where the list was opened is not taken for a pick.
                    QTest::mouseMove(list->viewport(), list->viewport()->rect().bottomLeft() + QPoint(2, -2));
                    QTest::mouseMove(list->viewport(), item);
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
                } else if (way == Way::ClosedWithEsc) {
                    QTest::keyClick(list, Qt::Key_Escape);
                } else {
                    QTest::keyClick(list, Qt::Key_Return);
                }
                ASSERT_FALSE(list->isVisible()) << "the list is closed";
            }
            EXPECT_EQ(combo->Text(), offered);
            if (way == Way::ClosedWithEsc || way == Way::PickedThenEsc)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            const bool picked = way == Way::Mouse || way == Way::Keys || way == Way::Typed;

            press(Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(status(), "Файл успешно сохранен.");
            EXPECT_FALSE(ДокументИзменен);
            EXPECT_EQ(points->TextMatrix(1, col), picked ? offered : QString());
            ASSERT_TRUE(form->Открыть(p, false));
            EXPECT_EQ(cell("ЧУТочки", 1, c.column), picked ? offered : QString()) << "what the file holds";
        }
}

// With the cursor on a list cell of "Чертеж", saving by the keys or the
// toolbar leaves the focus with the table: what is typed next never reaches
// the file-name box, and Enter renames nothing.
TEST_F(SaveAndFocus, SavingLeavesTheFocusWithTheTable) {
    showWithTheFileBox();
    if (HasFatalFailure()) return;
    form->TextFile->setText(dir + "/p");
    const QString name = form->TextFile->text();

    const int tab = tabOf("Чертеж");
    ASSERT_GT(tab, 0);
    QTest::mouseClick(form->TS1, Qt::LeftButton, {}, form->TS1->tabRect(tab - 1).center());
    ASSERT_EQ(form->TS1->SelectedItem(), tab);
    FlexGrid* points = grid("ЧУТочки");
    ASSERT_TRUE(points && points->isVisible());
    const int kind = НомерГрафы("ЧУТочки", "ЧУТипТочки");
    points->scrollTo(points->model()->index(0, kind - 1));

    ToolBarButton* save = form->Toolbar1->Buttons(QStringLiteral("Save"));
    ASSERT_TRUE(save);
    auto* saveButton = qobject_cast<QToolButton*>(form->Toolbar1->widgetForAction(save->action()));
    ASSERT_TRUE(saveButton);
    struct Way {
        const char* name;
        std::function<void()> save;
    };
    const Way ways[] = {
        {"Ctrl+S", [] { press(Qt::Key_S, Qt::ControlModifier); }},
        {"Shift+F12", [] { press(Qt::Key_F12, Qt::ShiftModifier); }},
        {"the toolbar button",
         [&] { QTest::mouseClick(saveButton, Qt::LeftButton, {}, QPoint(6, saveButton->height() / 2)); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QTest::mouseClick(points->viewport(), Qt::LeftButton, {},
                          points->visualRect(points->model()->index(0, kind - 1)).center());
        ASSERT_EQ(points->Row(), 1);
        ASSERT_EQ(points->Col(), kind);
        QWidget* had = QApplication::focusWidget();
        ASSERT_TRUE(had);
        ASSERT_TRUE(had == form->ICm1[1] || form->ICm1[1]->isAncestorOf(had)) << "the list of point signs";
        dlg::script::clear();
        ДокументИзменен = true;
        way.save();
        EXPECT_FALSE(ДокументИзменен) << "saved";
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();

        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_NE(focus, form->TextFile);
        EXPECT_TRUE(focus == had || focus == points || points->isAncestorOf(focus))
            << focus->metaObject()->className() << " " << focus->objectName().toStdString();
        QTest::keyClicks(focus, "x");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(form->TextFile->text(), name);
        EXPECT_FALSE(form->TextFile->isModified());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"p.zvt"}) << "one plan, one file";
}

} // namespace
