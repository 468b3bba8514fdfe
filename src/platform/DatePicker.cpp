#include "platform/DatePicker.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
// The picker's lowest value stands for "no value" and shows as an empty box;
// real dates start a day later, where the original control's range starts.
const QDateTime EmptyValue(QDate(1600, 12, 31), QTime(0, 0));

std::vector<SectionTyping::Section> sectionsOf(int format) {
    if (format == DatePicker::Time) return {{2, 0, 23}, {2, 0, 59}, {2, 0, 59}};
    return {{2, 1, 31}, {2, 1, 12}, {4, 1601, 9999}};
}

bool isSeparator(const QString& text) {
    return text.size() == 1 && QStringLiteral("./-, :").contains(text.front());
}
} // namespace

void SectionTyping::start(std::vector<int> values, int section) {
    values_ = std::move(values);
    values_.resize(sections_.size());
    section_ = std::clamp(section, 0, int(sections_.size()) - 1);
    typed_ = typedValue_ = 0;
    active_ = true;
}

void SectionTyping::digit(int d) {
    if (!active_) return;
    const Section& s = sections_[size_t(section_)];
    ++typed_;
    typedValue_ = typedValue_ * 10 + d;
    if (typedValue_ >= s.min && typedValue_ <= s.max) values_[size_t(section_)] = typedValue_;
    if (typed_ >= s.width || typedValue_ * 10 > s.max) next();
}

void SectionTyping::separator() {
    if (active_ && typed_ > 0) next();
}

void SectionTyping::next() {
    typed_ = typedValue_ = 0;
    if (section_ + 1 < int(sections_.size()))
        ++section_;
    else
        active_ = false;
}

DatePicker::DatePicker(QWidget* parent) : QDateTimeEdit(parent), typing_(sectionsOf(ShortDate)) {
    setMinimumDateTime(EmptyValue);
    setSpecialValueText(QStringLiteral(" "));
    setFormat(ShortDate);
    setDateTime(QDateTime::currentDateTime());
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!showing_) typing_.stop();
        Q_EMIT Change();
    });
    lineEdit()->installEventFilter(this);
}

void DatePicker::setFormat(int format) {
    format_ = format == Time ? Time : ShortDate;
    typing_ = SectionTyping(sectionsOf(format_));
    setDisplayFormat(format_ == Time ? QStringLiteral("HH:mm:ss") : QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(format_ == ShortDate);
    // The whole value is always in sight: the box never scrolls its text.
    setMinimumWidth(sizeHint().width());
}

QDateTime DatePicker::Value() const {
    return IsEmpty() ? QDateTime() : dateTime();
}

void DatePicker::setValue(const QDateTime& value) {
    setDateTime(value.isValid() && value > EmptyValue ? value : EmptyValue);
}

bool DatePicker::IsEmpty() const {
    return dateTime() <= EmptyValue;
}

// A digit typed over the whole selected value, or into an empty box, starts
// the value anew from its first section; otherwise it goes into the section
// at the caret.
void DatePicker::startTyping() {
    const QLineEdit* edit = lineEdit();
    const bool whole = IsEmpty() || (edit->hasSelectedText() && edit->selectedText() == edit->text());
    const QDateTime shown = IsEmpty() ? QDateTime::currentDateTime() : dateTime();
    std::vector<int> values;
    if (format_ == Time)
        values = {shown.time().hour(), shown.time().minute(), shown.time().second()};
    else
        values = {shown.date().day(), shown.date().month(), shown.date().year()};
    typing_.start(values, whole ? 0 : currentSectionIndex());
}

void DatePicker::showTyped() {
    const std::vector<int>& v = typing_.values();
    QDateTime value;
    if (format_ == Time) {
        value = QDateTime(IsEmpty() ? QDate::currentDate() : date(), QTime(v[0], v[1], v[2]));
    } else {
        // A day the month has not got shows as the month's last until the month is typed.
        const QDate first(v[2], v[1], 1);
        value = QDateTime(QDate(v[2], v[1], std::min(v[0], first.daysInMonth())), time());
    }
    showing_ = true;
    if (value.isValid()) setDateTime(value);
    showing_ = false;
    setCurrentSectionIndex(typing_.section());
    setSelectedSection(sectionAt(typing_.section()));
}

void DatePicker::keyPressEvent(QKeyEvent* e) {
    const QString text = e->text();
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && text.size() == 1 && text.front().isDigit() && !isReadOnly()) {
        if (!typing_.active()) startTyping();
        typing_.digit(text.front().digitValue());
        showTyped();
        e->accept();
        return;
    }
    if (plain && typing_.active() && isSeparator(text)) {
        typing_.separator();
        showTyped();
        e->accept();
        return;
    }
    typing_.stop();
    QDateTimeEdit::keyPressEvent(e);
}

void DatePicker::focusOutEvent(QFocusEvent* e) {
    typing_.stop();
    QDateTimeEdit::focusOutEvent(e);
}

// A click into the box selects the section under it, so that what is typed
// next replaces that section.
bool DatePicker::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lineEdit() && e->type() == QEvent::MouseButtonRelease) {
        typing_.stop();
        if (!IsEmpty() && !lineEdit()->hasSelectedText()) {
            const bool handled = QDateTimeEdit::eventFilter(watched, e);
            setSelectedSection(currentSection());
            return handled;
        }
    }
    return QDateTimeEdit::eventFilter(watched, e);
}
