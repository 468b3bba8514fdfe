#pragma once
// A family of field controls: ten control arrays (sets 1..10), each indexed by
// the element index of a field id. A field id i lives in set i / 30000 + 1 at
// index i % 30000; the arrays grow as the section engine builds controls.
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

constexpr int ЭлементовВНаборе = 30000;

// What Элемент gives for a field id and part (the main window's and the
// sub-record editor's): a control, the text of a computed field, or nothing.
struct ЭлементПоля {
    QWidget* control = nullptr;
    bool computed = false; // a "Расчет" field: its text is in `text`
    QString text;
    explicit operator bool() const { return control || computed; }
};

// The field id of a member of a control array, from the array's name and the
// member index: the last character of the name is the family digit (a
// non-digit and 0 read as 10), whatever the family word; an empty name gives 0.
inline int НомерЧленаСемейства(const QString& name, int index) {
    if (name.isEmpty()) return 0;
    const QChar last = name.back();
    int d = last.isDigit() ? last.digitValue() : 0;
    if (d == 0) d = 10;
    return (d - 1) * ЭлементовВНаборе + index;
}

// Builds on demand the controls whose building a window put off (the main
// window builds the pages it does not show first after its first paint).
class ПостроительЭлементов {
  public:
    virtual ~ПостроительЭлементов() = default;
    // Builds what the controls of a field id belong to when that was put off;
    // true when something was built.
    virtual bool построитьДля(int id) = 0;
    // Builds everything put off.
    virtual void построитьВсё() = 0;
};

template <class W> class СемействоЭлементов {
  public:
    explicit СемействоЭлементов(const char* name) : name_(QString::fromUtf8(name)) {}

    const QString& name() const { return name_; }
    // The array name of a set, as the control's name: "Text1" … "Text10".
    QString setName(int set) const { return name_ + QString::number(set); }

    // The control of a field id, or nullptr when it has none. A control whose
    // building was put off is built first.
    W* at(int id) const {
        W* w = built(id);
        if (!w && builder_ && builder_->построитьДля(id)) w = built(id);
        return w;
    }
    // The control of a field id if it is built already; never builds.
    W* built(int id) const {
        if (id < 0) return nullptr;
        const int set = id / ЭлементовВНаборе, index = id % ЭлементовВНаборе;
        if (set >= 10) return nullptr;
        const auto& v = sets_[set];
        return index < int(v.size()) ? v[index] : nullptr;
    }
    void setBuilder(ПостроительЭлементов* builder) { builder_ = builder; }
    void put(int id, W* w) {
        if (id < 0 || id / ЭлементовВНаборе >= 10) return;
        auto& v = sets_[id / ЭлементовВНаборе];
        const int index = id % ЭлементовВНаборе;
        if (int(v.size()) <= index) v.resize(index + 1, nullptr);
        v[index] = w;
        if (w) {
            w->setObjectName(setName(id / ЭлементовВНаборе + 1));
            w->setProperty("Index", index);
        }
    }
    // Every control, set by set, index by index; those put off are built first.
    template <class F> void forEach(F f) const {
        if (builder_) builder_->построитьВсё();
        forEachBuilt(f);
    }
    // The controls built so far.
    template <class F> void forEachBuilt(F f) const {
        for (int s = 0; s < 10; ++s)
            for (size_t k = 0; k < sets_[s].size(); ++k)
                if (sets_[s][k]) f(s * ЭлементовВНаборе + int(k), sets_[s][k]);
    }
    // Forgets every control (the caller deletes the widgets).
    void clear() {
        for (auto& v : sets_)
            v.clear();
    }
    int count() const {
        int n = 0;
        forEach([&](int, W*) { ++n; });
        return n;
    }

  private:
    QString name_;
    std::array<std::vector<W*>, 10> sets_;
    ПостроительЭлементов* builder_ = nullptr;
};
