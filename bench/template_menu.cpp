// The template menu of the conclusion field, filled from template files of
// 1 MB and 10 MB and shown, against the least the same work can cost: the file
// read and decoded, parted at its empty lines and a bare menu of a page of
// templates made and shown. Run: scripts/bench template_menu
#include "BenchSupport.h"

#include "BenchWindow.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"

#include <QFile>
#include <QMenu>
#include <cstdio>
#include <memory>

namespace {

constexpr int kMegabytes[] = {1, 10};

// Templates as users write them: a line or a few with marks, now and then a
// block or a table part, parted by an empty line (now and then two).
QByteArray templatesOfSize(qsizetype bytes) {
    const QString kinds[] = {
        QStringLiteral("Кадастровый инженер <ТЛПодготовлен> выполнил работы по заказу <ТЛЗаказчик>."),
        QStringLiteral("Площадь здания <ХПлощадь> кв. м\r\nопределена по внутренним поверхностям стен."),
        QStringLiteral("[Раздел <ТЛКадНомер>: <ТЛАдрес>; ]"),
        QStringLiteral("Точки: {<МНомерТочкиС> (<МТочкиXС>; <МТочкиYС>), }"),
        QStringLiteral("Сведения о здании внесены в технический план в соответствии с документами, "
                       "представленными заказчиком & его представителем."),
    };
    QString t;
    t.reserve(bytes + 512);
    for (int k = 0; t.size() < bytes; ++k) {
        t += kinds[k % 5];
        t += k % 7 == 0 ? QStringLiteral("\r\n\r\n\r\n") : QStringLiteral("\r\n\r\n");
    }
    return cp1251::encode(t);
}

QString templatesFile(int megabytes) {
    return bench::folder().path() + QStringLiteral("/шаблоны ") + QString::number(megabytes) +
           QStringLiteral(".txt");
}

void writeTemplates() {
    for (int mb : kMegabytes) {
        QFile f(templatesFile(mb));
        if (f.open(QIODevice::WriteOnly)) f.write(templatesOfSize(qsizetype(mb) << 20));
    }
}

void show(QMenu* menu) {
    menu->popup(QPoint(10, 10));
    QApplication::processEvents();
    menu->hide();
}

// The least the work can cost: the file read and decoded, parted at its
// empty lines, and a bare menu of a page of those parts shown.
void BM_ReadPartAndShowBareMenu(benchmark::State& state) {
    const QString path = templatesFile(int(state.range(0)));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QStringList parts = cp1251::decode(f.readAll()).split(QStringLiteral("\r\n\r\n"));
        QMenu menu;
        for (qsizetype i = 0; i < std::min<qsizetype>(parts.size(), 43); ++i)
            menu.addAction(parts[i]);
        show(&menu);
    }
}

void BM_TemplateMenu(benchmark::State& state) {
    Form1& f = bench::shownWindow();
    const QString temp = bench::folder().path() + QStringLiteral("/temp.txt");
    QFile::remove(temp);
    QFile::copy(templatesFile(int(state.range(0))), temp);
    for (auto _ : state) {
        f.ЗаполнитьМенюШаблонов(QString());
        show(f.КРНаименование);
    }
    // The next fill starts from no items again.
    bench::closeWindow();
}

} // namespace

BENCHMARK(BM_ReadPartAndShowBareMenu)->Arg(1)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplateMenu)->Arg(1)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    ВерсияДокумента = 6;
    ЗагрузитьОписаниеПолей();
    writeTemplates();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (int mb : kMegabytes) {
        const std::string n = std::to_string(mb);
        reporter.ratio("template menu / read, part and bare menu, " + n + " MB",
                       "BM_TemplateMenu/" + n + "/iterations:3",
                       "BM_ReadPartAndShowBareMenu/" + n + "/iterations:3", 3);
    }
    reporter.limit("template menu, 10 MB of templates", "BM_TemplateMenu/10/iterations:3", 1000);
    const double perMb1 = reporter.ms("BM_TemplateMenu/1/iterations:3");
    const double perMb10 = reporter.ms("BM_TemplateMenu/10/iterations:3") / 10;
    if (perMb1 > 0 && perMb10 > 0)
        bench::printRatio("template menu: time a megabyte at 10 MB / at 1 MB", perMb10 / perMb1, 1.5);
    bench::closeWindow();
    bench::printTally();
    return 0;
}
