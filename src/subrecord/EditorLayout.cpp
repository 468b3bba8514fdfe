/*
 * Computes the sub-record editor's layout as plain numbers in twips: the frame rectangles for a
 * client size, the field columns, row block heights from measured text, the declarant branch
 * filters, the scroll range, the placement of rows on a page and the grid column widths. Block
 * heights from ВысотаБлока feed both РассчитатьПрокрутку and ПланРазмещения. Both start at
 * kВерхПервойСтроки and add kПромежуток after a row. ПодогнатьГрафы also writes the column shares
 * back into iWtM.
 */
#include "subrecord/EditorLayout.h"

#include "core/Text.h"
#include "mainwindow/GridRules.h"

#include <algorithm>
#include <cmath>

namespace {

// The outer margin: TS1 stands M in from the left and right edges, Frame1 twice M from the left.
constexpr double M = 100;

// Clamps sizes at zero, so a client area too small gives empty rectangles rather than negative
// ones.
double неМеньшеНуля(double v) {
    return std::max(v, 0.0);
}

} // namespace

double Округлить(double v) {
    return std::nearbyint(v);
}

РамкаРедактора РассчитатьРамку(const ВходРамки& in) {
    РамкаРедактора r;
    // The settings window shifts everything 400 up: in the editor TS1.top is 100 + 420 = 520, in
    // settings -300 + 420 = 120.
    const double T = in.настройки ? -300 : 100;
    r.TS1.left = M;
    r.TS1.top = T + 420;
    r.TS1.width = неМеньшеНуля(in.SW - 2 * M);
    if (!in.панель) {
        // Subtracting 2 * T gives a settings window back 400 of height. With SH 8000, the editor
        // gets 8000 - 200 - 400 - 345 = 7055, and settings 8000 + 600 - 400 - 345 - 500 = 7355.
        r.TS1.height = неМеньшеНуля(in.SH - 2 * T - 400 - 345 - (in.настройки ? 500 : 0));
    } else {
        // With the panel open, the height kept for Frm2 is taken off instead, so Frm2 fits below
        // TS1.
        r.TS1.height = неМеньшеНуля(in.SH - 2 * T - 400 - 345 - in.высотаFrm2);
    }
    r.Frame1.left = 2 * M;
    r.Frame1.top = T + 800;
    r.Frame1.width = неМеньшеНуля(in.SW - 2 * M - 575);
    // In the settings window without the panel, a further 400 is left for the row of buttons under
    // the frame.
    r.Frame1.height = неМеньшеНуля(r.TS1.height - T - 375 - (!in.панель && in.настройки ? 400 : 0));
    r.Frm2Виден = in.панель;
    if (in.панель) {
        // Frm2 stands 80 below TS1 with its left and width. Text11 is inset 50 inside Frm2 and
        // keeps the top and height it came in with.
        r.Frm2 = {r.TS1.left, r.TS1.top + r.TS1.height + 80, r.TS1.width, in.высотаFrm2};
        r.Text11 = {r.Frm2.left + 50, in.Text11.top, неМеньшеНуля(r.Frm2.width - 250), in.Text11.height};
    }
    if (in.настройки) {
        const double top = r.TS1.top + r.TS1.height + 150;
        // The buttons are aligned right from TS1's right edge, 150 apart: Help, then Cancel, then
        // OK. With TS1 from 100 to 9100 and all widths 1215, the lefts are 7885, 6520 and 5155.
        r.Комманда2 = {r.TS1.left + r.TS1.width - in.ширинаПомощь, top, in.ширинаПомощь, 0};
        r.CancelButton = {r.Комманда2.left - in.ширинаОтмена - 150, top, in.ширинаОтмена, 0};
        r.OKButton = {r.CancelButton.left - in.ширинаКнопки - 150, top, in.ширинаКнопки, 0};
    }
    // VS1 stands 60 right of Frame1 and 80 below its top. Its height leaves room for VSFg, which
    // sits directly under it with the same left and width.
    r.VS1 = {r.Frame1.left + r.Frame1.width + 60, r.Frame1.top + 80, 275,
             неМеньшеНуля(r.Frame1.height - 80 - in.высотаVSFg)};
    r.VSFg = {r.VS1.left, r.VS1.top + r.VS1.height, r.VS1.width, in.высотаVSFg};
    return r;
}

// With W 9000: CW 4300 and KW 4300 for the caption and the hint, CL 4600 where the control starts,
// FW 8800 across the frame.
КолонкиПолей РассчитатьКолонки(double W) {
    КолонкиПолей k;
    k.CW = неМеньшеНуля(0.5 * W - 200);
    k.CL = 0.5 * W + 100;
    k.KW = неМеньшеНуля(0.5 * W - 200);
    k.FW = неМеньшеНуля(W - 200);
    return k;
}

double ВысотаПодписиТаблицы(const QString& caption, const КолонкиПолей& k, const Измеритель& m) {
    return ВысотаПодписиНадТаблицей(caption, m.ширина(caption), k.FW, m.высота(caption));
}

double ВысотаБлока(const QString& caption, const QString& hint, const QString& height, const КолонкиПолей& k,
                   const Измеритель& m, bool таблица) {
    // Counts wrapped lines as floor(text width / column width) + 1, both rounded: text 5000 wide
    // in a 4300 column gives 2 lines. A zero-width column counts as one line.
    auto lines = [&](const QString& text, double width) {
        const double w = Округлить(width);
        const double t = Округлить(m.ширина(text));
        return (w > 0 ? std::floor(t / w) : 0) + 1;
    };
    const double captionHeight = m.высота(caption) * lines(caption, k.CW);
    // The height field counts lines of 315: "2" gives 630. A hint adds its wrapped lines plus 50.
    double block = ЗначениеЧисла(height) * kЕдиницаСтроки;
    if (!hint.isEmpty()) block += m.высота(hint) * lines(hint, k.KW) + 50;
    // A table's caption stands above its grid, so it adds to the block instead of competing with
    // it.
    if (таблица) return ВысотаПодписиТаблицы(caption, k, m) + block;
    return std::max(block, captionHeight);
}

const std::array<const char16_t*, 4> kВидыЗаявителя = {u"GKN1:Person", u"GKN1:Organization",
                                                       u"GKN1:Governance", u"GKN1:ForeignOrganization"};

// With chosen out of 0..3 no row gets 1. A path naming Organization while Person (0) is chosen
// gives -1.
int ВеткаСтрокиЗаявителя(const QString& path, int chosen) {
    if (chosen >= 0 && chosen < 4 && path.contains(QStringView(kВидыЗаявителя[size_t(chosen)]))) return 1;
    for (int k = 0; k < 4; ++k)
        if (k != chosen && path.contains(QStringView(kВидыЗаявителя[size_t(k)]))) return -1;
    return 0;
}

// The first row of a section whose path holds the chosen word records its row in starts, at the
// section's index in keys; only the first 100 keys count, and starts[end] closes the last one. In
// the person branch, the first later row naming Organization ends the sections there, and from it
// on every row without Person is hidden.
ГраницыЗаявителя ГраницыДвухВидов(const QStringList& sIM, const QStringList& sRM, const QStringList& keys,
                                  bool person) {
    ГраницыЗаявителя g;
    g.starts.fill(-1);
    const int n = int(keys.size()), rows = int(sIM.size());
    const int end = std::min(n, 100);
    const QString word = person ? QStringLiteral("Person") : QStringLiteral("Organization");
    QString last;
    bool haveLast = false;
    for (int r = 0; r < rows; ++r) {
        const QString section = r < sRM.size() ? sRM[r] : QString();
        if ((!haveLast || section != last) && sIM[r].contains(word)) {
            const int s = int(keys.indexOf(section));
            if (s >= 0 && s < 100) g.starts[size_t(s)] = r;
            last = section;
            haveLast = true;
            continue;
        }
        if (person && sIM[r].contains(QStringLiteral("Organization"))) {
            g.starts[size_t(end)] = r;
            for (int h = r; h < rows; ++h)
                if (!sIM[h].contains(QStringLiteral("Person"))) g.скрытые << h;
            break;
        }
    }
    if (!person) {
        // In the organisation branch, Person rows ahead of the first section's start are hidden,
        // and the sections run to the last row.
        const int first = g.starts[0] < 0 ? rows : g.starts[0];
        for (int h = 0; h < first && h < rows; ++h)
            if (sIM[h].contains(QStringLiteral("Person"))) g.скрытые << h;
        g.starts[size_t(end)] = rows;
    }
    if (g.starts[size_t(end)] < 0) g.starts[size_t(end)] = rows;
    // A section that was never found takes the next section's start, so it becomes empty: starts
    // {0, -1, 5} give {0, 5, 5}.
    for (int s = end - 1; s >= 0; --s)
        if (g.starts[size_t(s)] < 0) g.starts[size_t(s)] = g.starts[size_t(s) + 1];
    return g;
}

// Counts back from the last row how many fit on the final page; max is the first row that can
// stand at the top. With heights {600, 600, 600} and a frame of 1500, the sum goes 300, 1000,
// 1700: one row fits, so max is 2 and largeChange is 1. Zero-height rows still count as fitted.
ДиапазонПрокрутки РассчитатьПрокрутку(const QList<double>& heights, double frameHeight) {
    ДиапазонПрокрутки d;
    double sum = kВерхПервойСтроки;
    int fitted = 0;
    for (auto it = heights.crbegin(); it != heights.crend(); ++it) {
        if (*it != 0) sum += *it + kПромежуток;
        if (sum > frameHeight) break;
        ++fitted;
    }
    d.max = std::max(int(heights.size()) - fitted, 0);
    d.largeChange = fitted > 1 ? fitted - 1 : 1;
    return d;
}

План ПланРазмещения(const QList<СтрокаПлана>& rows, int firstShown, double frameHeight, bool hide) {
    План p;
    bool on = false, placedAny = false;
    double y = kВерхПервойСтроки;
    for (const СтрокаПлана& r : rows) {
        МестоСтроки m;
        m.row = r.row;
        // Placing begins at the first row of another branch at or after firstShown; with hide set,
        // it never begins.
        if (!hide && !on && r.row >= firstShown && !r.другаяВетка) on = true;
        // Rows of another branch are listed unplaced and take no height.
        if (r.другаяВетка) {
            p.строки << m;
            continue;
        }
        if (on) {
            m.top = y;
            y += r.height + kПромежуток;
            // The row that crosses the bottom is not shown, unless it is the
            // first of the page: a page is never blank.
            if (y > frameHeight && placedAny) on = false;
            m.placed = on;
            if (on) {
                placedAny = true;
                // Only a row that ends inside the frame counts as last visible, so a first row
                // taller than the frame is placed but leaves -1.
                if (y <= frameHeight) p.последняяВидимая = r.row;
            }
            // Once a row reaches past the bottom, no later row is placed.
            if (y > frameHeight) on = false;
        }
        p.строки << m;
    }
    return p;
}

// Column i maps to iWtM[first + i]. Out-of-range columns and those defined as -1 or less keep
// their given width.
ПодгонкаГраф ПодогнатьГрафы(double gridWidth, const QList<double>& colWidths, QStringList& iWtM, int first,
                            double widthBefore, bool force) {
    ПодгонкаГраф g;
    g.ширины = colWidths;
    for (int i = 0; i < colWidths.size(); ++i) {
        const int k = first + i;
        if (k < 0 || k >= iWtM.size()) continue;
        if (ЗначениеЧисла(iWtM[k]) <= -1) continue;
        if (widthBefore > 0 && !force && colWidths[i] > 0) {
            // The share is a whole percentage of the reference width: 1500 of 6000 gives 25, and
            // on an 8000 grid that is 2000. A share that rounds to 0 leaves the column as it was.
            const double p = Округлить(colWidths[i] * 100 / widthBefore);
            if (p > 0) {
                iWtM[k] = QString::number(int(p));
                g.ширины[i] = gridWidth * p / 100;
            }
        } else if (force) {
            g.ширины[i] = gridWidth * ЗначениеЧисла(iWtM[k]) / 100;
        }
    }
    // Without force and without a reference width, the widths pass through unchanged; column 0
    // always gets a tenth of the grid.
    g.нулевая = gridWidth / 10;
    return g;
}
