// One page step of the sub-record editor on the statement kind, painted,
// against a bare loop that moves, shows and hides just the controls the step
// moves and paints the same (where every control stands after a step is
// checked equal). Run: scripts/bench subrecord_layout
#include "BenchSupport.h"

#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "subrecord/frmMDMulti.h"

#include "platform/FlexGrid.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// sRVers and formname are set before Form_Load so the load builds the statement kind; the window
// is sized, shown and given one turn of events so its layout is settled before anything is
// measured.
std::unique_ptr<frmMDMulti> statement() {
    auto w = std::make_unique<frmMDMulti>();
    w->sRVers = QStringLiteral("StatementGKN");
    w->formname = QStringLiteral("Заявление");
    w->Form_Load();
    w->resize(900, 600);
    w->show();
    QApplication::processEvents();
    return w;
}

} // namespace

namespace {

// Where one control stands and whether it shows, at one moment.
struct Place {
    QWidget* w;
    QRect geometry;
    bool visible;
};

// The nine families are gathered in a fixed order; places and placesText index controls by that
// order, so lists taken at different moments line up element by element.
QList<QWidget*> controlsOf(frmMDMulti& w) {
    QList<QWidget*> controls;
    auto take = [&](auto& family) {
        family.forEach([&](int, auto* c) { controls << static_cast<QWidget*>(c); });
    };
    take(w.Label);
    take(w.LabelH);
    take(w.Text);
    take(w.TextM);
    take(w.Cm);
    take(w.Ch);
    take(w.FG);
    take(w.Cmd);
    take(w.Line);
    return controls;
}

std::vector<Place> places(const QList<QWidget*>& controls) {
    std::vector<Place> p;
    for (QWidget* c : controls)
        p.push_back({c, c->geometry(), c->isVisibleTo(c->parentWidget())});
    return p;
}

// One line a control, as x,y,width,height then v or h, such as "10,20,100,24v".
QByteArray placesText(const QList<QWidget*>& controls) {
    QByteArray t;
    for (const Place& p : places(controls))
        t += QByteArray::number(p.geometry.x()) + ',' + QByteArray::number(p.geometry.y()) + ',' +
             QByteArray::number(p.geometry.width()) + ',' + QByteArray::number(p.geometry.height()) +
             (p.visible ? "v\n" : "h\n");
    return t;
}

} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    {
        // The editor goes into a shared_ptr so the setup and step lambdas can all hold it.
        auto w = std::shared_ptr<frmMDMulti>(statement().release());
        const QList<QWidget*> controls = controlsOf(*w);
        // Where the controls stand at the top and one step down, and those of them the step moves.
        w->VS1->setValue(1);
        QApplication::processEvents();
        const std::vector<Place> down = places(controls);
        w->VS1->setValue(0);
        QApplication::processEvents();
        const std::vector<Place> top = places(controls);
        auto moved = std::make_shared<std::vector<std::pair<Place, Place>>>();
        // Controls are compared by index between the two moments; only those whose geometry or
        // visibility changed are kept, with their top and down places.
        for (size_t i = 0; i < top.size(); ++i)
            if (top[i].geometry != down[i].geometry || top[i].visible != down[i].visible)
                moved->push_back({top[i], down[i]});
        // Each run starts at the top and takes one step down.
        bench::compare("page_step",
                       "one page step of the sub-record editor, painted / bare moves of what moves", 3,
                       {[w] {
                            // Every run first goes back to the top, so each timed step is the same
                            // move one page down.
                            w->VS1->setValue(0);
                            QApplication::processEvents();
                        },
                        [w] {
                            w->VS1->setValue(1);
                            QApplication::processEvents();
                        },
                        [controls] { return placesText(controls); }},
                       {[moved] {
                            // The bare setup puts only the moved controls back where they stand at
                            // the top.
                            for (const auto& [top, down] : *moved) {
                                top.w->setGeometry(top.geometry);
                                top.w->setVisible(top.visible);
                            }
                            QApplication::processEvents();
                        },
                        [moved] {
                            // The bare step sets each moved control to its place one step down,
                            // and one turn of events paints it.
                            for (const auto& [top, down] : *moved) {
                                down.w->setGeometry(down.geometry);
                                down.w->setVisible(down.visible);
                            }
                            QApplication::processEvents();
                        },
                        [controls] { return placesText(controls); }},
                       31);
        bench::runAndReport();
        bench::comparisons().clear();
        // How many controls one step changes, out of all those gathered.
        std::printf("controls moved by a step: %zu of %lld\n", moved->size(), (long long)controls.size());
    }
    bench::printTally();
    return 0;
}
