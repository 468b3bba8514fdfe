#include "platform/DatePicker.h"

namespace {
// The picker's lowest value stands for "no value" and shows as an empty box;
// real dates start a day later, where the original control's range starts.
const QDateTime EmptyValue(QDate(1600, 12, 31), QTime(0, 0));
} // namespace

DatePicker::DatePicker(QWidget* parent) : QDateTimeEdit(parent) {
    setMinimumDateTime(EmptyValue);
    setSpecialValueText(QStringLiteral(" "));
    setFormat(ShortDate);
    setDateTime(QDateTime::currentDateTime());
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] { Q_EMIT Change(); });
}

void DatePicker::setFormat(int format) {
    format_ = format == Time ? Time : ShortDate;
    setDisplayFormat(format_ == Time ? QStringLiteral("HH:mm:ss") : QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(format_ == ShortDate);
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
