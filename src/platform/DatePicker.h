#pragma once
// The date and time picker of "Дата" and "Время" fields: a date shown and
// typed day first (dd.MM.yyyy) with a calendar, or a time of day; it may also
// hold no value at all. Change is raised whenever the value changes.
#include <QDateTimeEdit>

class DatePicker : public QDateTimeEdit {
    Q_OBJECT
  public:
    // The display formats the field builder chooses between.
    enum { ShortDate = 1, Time = 2 };

    explicit DatePicker(QWidget* parent = nullptr);

    int Format() const { return format_; }
    void setFormat(int format);

    // The value; an invalid date-time while the picker holds none.
    QDateTime Value() const;
    void setValue(const QDateTime& value);
    void setValue(const QDate& date) { setValue(QDateTime(date, QTime(0, 0))); }
    bool IsEmpty() const;
    void setEmpty() { setValue(QDateTime()); }

  Q_SIGNALS:
    void Change();

  private:
    int format_ = ShortDate;
};
