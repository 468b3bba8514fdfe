#pragma once
// The sections whose controls the start of the program builds after the
// window's first paint: the page shown first is built before it, the others
// one section per turn of the event loop afterwards, and a section at once
// when code reaches for one of its controls before its turn.
#include "mainwindow/Form1.h"

#include <QList>
#include <QObject>
#include <optional>
#include <vector>

class Form1::ОтложенныеРазделы final : public QObject, public ПостроительЭлементов {
  public:
    explicit ОтложенныеРазделы(Form1& form);
    ~ОтложенныеРазделы() override;

    // Puts off the sections other than `shown`: what the build of a new
    // document gives each of them (its copies, each row's tab position) is
    // kept for its own build.
    void отложить(int shown, const std::vector<QList<int>>& copies, const std::vector<int>& tabStart);
    // Builds the rest after the window's next paint, one section per turn.
    void построитьПослеПокраски();
    bool отложен(int section) const;
    bool естьОтложенные() const { return count_ > 0; }
    // Forgets what was put off (the controls are gone).
    void забыть();
    // The value a check box, text box or combo box of a section put off has
    // until the section is built (what the build gives it); nothing for other
    // fields, which are read from their controls.
    std::optional<QString> начальноеЗначение(int id) const;

    bool построитьДля(int id) override;
    void построитьВсё() override;

  private:
    void подключить(ПостроительЭлементов* builder);
    void построить(int section);
    void построитьСледующий();

    Form1& form_;
    std::vector<bool> pending_;
    int count_ = 0;
    std::vector<QList<int>> copies_; // by section: the copies the build gives controls
    std::vector<QList<int>> added_;  // by section: those of them added to the document
    std::vector<int> tabStart_;      // by definition row: the tab position of its first control
};
