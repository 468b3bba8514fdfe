/*
 * Lets the fragment code run without a window by implementing its field and grid interfaces in
 * memory. FakeFields loads the definitions of a real kind through ЗагрузитьОпределения and keeps
 * field values in a hash keyed by definition row. Each table row gets a FakeGrid of texts, made on
 * the first сетка call and kept for later calls. The free function built runs ПостроитьФрагмент
 * over the fields into a pugixml document and returns its text under the first section key,
 * handing any build error to the caller.
 */
#pragma once
// The editor's fields without a window: the definitions of a real kind, the
// values in a table by field id, grids as tables of texts.
#include "subrecord/SubrecordFragment.h"

#include <QHash>
#include <QSet>
#include <map>
#include <memory>

class FakeGrid : public СеткаПоля {
  public:
    // Starts with two rows, header row 0 and one data row, each holding cols empty cells; column 0
    // is the number column, so data lives from column 1.
    explicit FakeGrid(int cols) : cols_(cols) { cells_.resize(2, QStringList(cols)); }
    int Rows() const override { return int(cells_.size()); }
    int Cols() const override { return cols_; }
    QString TextMatrix(int r, int c) const override {
        // Out-of-range reads give an empty text and out-of-range writes are dropped, so callers
        // can probe past the edges without checks.
        return r >= 0 && r < Rows() && c >= 0 && c < cols_ ? cells_[size_t(r)][c] : QString();
    }
    void setTextMatrix(int r, int c, const QString& t) override {
        if (r >= 0 && r < Rows() && c >= 0 && c < cols_) cells_[size_t(r)][c] = t;
    }
    // Never goes below one row, the header; added rows come in empty and cut rows lose their
    // texts.
    void setRows(int n) override { cells_.resize(size_t(std::max(n, 1)), QStringList(cols_)); }
    bool enabled() const override { return on; }
    // Data rows from 1, cells from column 1.
    void fill(const QList<QStringList>& rows) {
        // Resizes to exactly rows+1, so a second fill with fewer rows drops the extra rows of the
        // first; cells past the last column are dropped by setTextMatrix.
        setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                setTextMatrix(r + 1, c + 1, rows[r][c]);
    }
    // The data cells of row r without the number column; std::vector::at throws std::out_of_range
    // for a row that does not exist.
    QStringList row(int r) const { return cells_.at(size_t(r)).mid(1); }
    bool on = true;

  private:
    int cols_;
    std::vector<QStringList> cells_;
};

class FakeFields : public ПоляПодзаписи {
  public:
    // The kind must load, since the result of ЗагрузитьОпределения is dereferenced without a
    // check.
    explicit FakeFields(const QString& kind, int rejim = 0) {
        ЗапросОпределений q;
        q.sRVers = kind;
        q.rejim = rejim;
        d = *ЗагрузитьОпределения(q);
    }
    const ОпределенияПодзаписи& определения() const override { return d; }
    // Every field has exactly one copy, and that copy is number 1.
    int числоКопий(int) const override { return 1; }
    bool копияЕсть(int, int c) const override { return c == 1; }
    bool естьЭлемент(int id) const override {
        return id >= 0 && id < d.ЧислоСтрок() && d.sEM[id] != QStringLiteral("Разделитель");
    }
    QString значение(int id) const override {
        const QString kind = d.sEM.value(id);
        // An unset ГалочкаДа box reads as "1" and an unset ГалочкаНет box as "0"; any other unset
        // field reads empty.
        if (!values.contains(id) && (kind == QStringLiteral("ГалочкаДа"))) return QStringLiteral("1");
        if (!values.contains(id) && (kind == QStringLiteral("ГалочкаНет"))) return QStringLiteral("0");
        return values.value(id);
    }
    void задать(int id, const QString& v) override { values[id] = v; }
    bool заблокировано(int id) const override { return locked.contains(id); }
    bool доступно(int id) const override { return естьЭлемент(id) && !disabled.contains(id); }
    // Only table rows get a grid. Its columns are counted from the table's first column for as
    // long as sRtM names the same table, plus one for the number column.
    СеткаПоля* сетка(int id) override {
        if (d.sEM.value(id) != QStringLiteral("Таблица")) return nullptr;
        auto& g = grids[id];
        if (!g) {
            const QString table = d.sIM.value(id);
            int n = 0;
            for (int k = d.НомерНачальныйТаблицы(table); k >= 0 && k < d.ЧислоГраф() && d.sRtM[k] == table;
                 ++k)
                ++n;
            g = std::make_unique<FakeGrid>(n + 1);
        }
        return g.get();
    }

    int row(const char* name) const { return d.НомерЗакладки(QString::fromUtf8(name)); }
    void set(const char* name, const QString& v) { values[row(name)] = v; }
    QString get(const char* name) const { return значение(row(name)); }
    // The name must be a table row, because any other row gets no grid.
    FakeGrid& grid(const char* name) { return *static_cast<FakeGrid*>(сетка(row(name))); }

    ОпределенияПодзаписи d;
    QHash<int, QString> values;
    QSet<int> locked, disabled;
    std::map<int, std::unique_ptr<FakeGrid>> grids;
};

// The stored text of the fields as the save makes it.
inline QString built(FakeFields& f, int kindIndex = 0, QString* error = nullptr) {
    pugi::xml_document doc;
    // The build runs for the given kind index, for example one branch of a declarant.
    const ИтогСборки r = ПостроитьФрагмент(f, kindIndex, doc);
    if (error) *error = r.ошибка;
    return ТекстФрагмента(doc, f.d.КлючиРазделовM.value(0));
}
