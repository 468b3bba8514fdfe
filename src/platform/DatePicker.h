#pragma once
// The date and time picker of "Дата" and "Время" fields: a date shown and
// typed day first (dd.MM.yyyy) with a calendar, or a time of day; it may also
// hold no value at all. Change is raised whenever the value changes.
#include <QDateTimeEdit>
#include <vector>

// Typing a value section by section (day, month, year or hours, minutes,
// seconds): the digits typed fill the current section, which is done when it
// has its width or no further digit could follow; a separator ends it early.
// A section takes what was typed once it is a value the section can hold.
class SectionTyping {
  public:
    struct Section {
        int width;
        int min;
        int max;
    };
    explicit SectionTyping(std::vector<Section> sections) : sections_(std::move(sections)) {}

    // Begins an entry at a section, from the values shown.
    void start(std::vector<int> values, int section);
    void stop() { active_ = false; }
    bool active() const { return active_; }
    void digit(int d);
    void separator();
    int section() const { return section_; }
    const std::vector<int>& values() const { return values_; }

  private:
    void next();
    std::vector<Section> sections_;
    std::vector<int> values_;
    int section_ = 0;
    int typed_ = 0;      // digits typed into the current section
    int typedValue_ = 0; // their value
    bool active_ = false;
};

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

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void startTyping();
    void showTyped();
    int format_ = ShortDate;
    SectionTyping typing_;
    bool showing_ = false;
};
