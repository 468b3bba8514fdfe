#include "mainwindow/DeferredSections.h"

#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/FieldsInternal.h"
#include "platform/FirstPaint.h"

#include <QTimer>

namespace {
// The rest is built once the painted window has had a moment to reach the screen.
constexpr int ПаузаПослеПокраски = 10; // ms
} // namespace

Form1::ОтложенныеРазделы::ОтложенныеРазделы(Form1& form) : form_(form) {
    подключить(this);
}

Form1::ОтложенныеРазделы::~ОтложенныеРазделы() {
    подключить(nullptr);
}

void Form1::ОтложенныеРазделы::подключить(ПостроительЭлементов* builder) {
    form_.Text.setBuilder(builder);
    form_.TextM.setBuilder(builder);
    form_.Cm.setBuilder(builder);
    form_.DT.setBuilder(builder);
    form_.Ch.setBuilder(builder);
    form_.FG.setBuilder(builder);
    form_.Cmd.setBuilder(builder);
    form_.Label.setBuilder(builder);
    form_.LabelH.setBuilder(builder);
    form_.Line.setBuilder(builder);
}

void Form1::ОтложенныеРазделы::отложить(int shown, const std::vector<QList<int>>& copies,
                                        const std::vector<int>& tabStart) {
    copies_ = copies;
    tabStart_ = tabStart;
    added_.assign(copies.size(), {});
    for (size_t s = 0; s < copies.size(); ++s)
        for (int c : copies[s])
            if (ЭкземплярДобавлен(c, int(s))) added_[s] << c;
    pending_.assign(copies.size(), true);
    count_ = int(copies.size());
    if (shown >= 0 && size_t(shown) < pending_.size()) {
        pending_[size_t(shown)] = false;
        --count_;
    }
}

void Form1::ОтложенныеРазделы::забыть() {
    pending_.clear();
    count_ = 0;
}

bool Form1::ОтложенныеРазделы::отложен(int section) const {
    return count_ > 0 && section >= 0 && size_t(section) < pending_.size() && pending_[size_t(section)];
}

std::optional<QString> Form1::ОтложенныеРазделы::начальноеЗначение(int id) const {
    if (count_ == 0 || id < 0) return std::nullopt;
    const int row = id % 1000;
    const int s = РазделСтроки(row);
    if (!отложен(s)) return std::nullopt;
    // A copy the build gives no controls has no value.
    if (!copies_[size_t(s)].contains(id / 1000 + 1)) return QString();
    const QString& t = ОписаниеПолей.ТипПоля[row];
    if (t == QStringLiteral("ГалочкаДа")) return QStringLiteral("1");
    if (t == QStringLiteral("ГалочкаНет")) return QStringLiteral("0");
    // The build leaves text boxes and combo boxes empty (list items added keep the text).
    if (поля::текстовыйТип(t) || t == QStringLiteral("Комбо")) return QString();
    return std::nullopt;
}

bool Form1::ОтложенныеРазделы::построитьДля(int id) {
    if (count_ == 0 || id < 0) return false;
    const int s = РазделСтроки(id % 1000);
    if (!отложен(s)) return false;
    построить(s);
    return true;
}

void Form1::ОтложенныеРазделы::построитьВсё() {
    for (size_t s = 0; count_ > 0 && s < pending_.size(); ++s)
        if (pending_[s]) построить(int(s));
}

void Form1::ОтложенныеРазделы::построить(int section) {
    // Marked built first: the build reaches for the section's own controls.
    pending_[size_t(section)] = false;
    --count_;
    form_.построитьОтложенныйРаздел(section, copies_[size_t(section)], added_[size_t(section)], tabStart_);
}

void Form1::ОтложенныеРазделы::построитьПослеПокраски() {
    if (count_ > 0) послеПервойПокраски(form_, this, ПаузаПослеПокраски, [this] { построитьСледующий(); });
}

void Form1::ОтложенныеРазделы::построитьСледующий() {
    for (size_t s = 0; s < pending_.size(); ++s)
        if (pending_[s]) {
            построить(int(s));
            break;
        }
    // One section per turn of the event loop: what the user does meanwhile is not held up.
    if (count_ > 0) QTimer::singleShot(0, this, [this] { построитьСледующий(); });
}
