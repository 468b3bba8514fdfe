#include "core/Main.h"

#include "core/FileType.h"
#include "core/Globals.h"
#include "core/frmSplash.h"
#include "definitions/Definitions.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/FirstPaint.h"
#include "platform/FontConfig.h"
#include "platform/LazyIcons.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>
#include <exception>
#include <future>
#include <system_error>

namespace {
MainWindowFactory g_factory;

// The raster engine shares every fill taller than a few dozen lines among the
// threads of the global pool. The first paint of the window is many such fills
// of a few pixels across (the lines and gradients of the toolbar, the scroll
// bars and the frames), and waking or starting a thread costs more than each of
// them; until the window has been painted the pool keeps one thread.
int g_потокиПула = 0; // the pool's own limit while it is lowered, else 0

void понизитьПулДоПокраски() {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (g_потокиПула == 0) g_потокиПула = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
}

void вернутьПул() {
    if (g_потокиПула == 0) return;
    QThreadPool::globalInstance()->setMaxThreadCount(g_потокиПула);
    g_потокиПула = 0;
}

// Registers the file type on a worker thread: it writes only what is missing or differs.
void зарегистрироватьТипФайла() {
    const QString exe = QCoreApplication::applicationFilePath();
    QThreadPool::globalInstance()->start([exe] {
        RegisterFileType({QStringLiteral(".zvt"), QStringLiteral("zvt"), ЗаголовокПрограммы, 0,
                          exe.isEmpty() ? QString() : u'"' + exe + u'"'});
    });
}

// The registration starts a moment after the main window's first paint:
// nothing of it is needed before the window stands, and until then the start
// has the machine to itself.
constexpr int ПаузаПередРегистрацией = 250; // ms

} // namespace

void ПодготовитьЗапуск() {
    try {
        // Held until the program ends, which waits for it.
        static std::future<void> шрифты = std::async(std::launch::async, ПрочитатьНастройкиШрифтов);
    } catch (const std::system_error&) {
        // No thread to spare: the first text reads the configuration itself.
    }
    НачатьЧтениеОписаний();
}

void задатьГлавноеОкно(MainWindowFactory factory) {
    g_factory = std::move(factory);
}

void Main(const QString& documentToOpen, bool showSplash) {
    try {
        понизитьПулДоПокраски();
        отложитьКартинкиСтиля();
        (void)ФайловаяСистема();
        if (showSplash) {
            // The splash stands while the main window is built; it closes
            // itself after its second, on a key or a click.
            auto* splash = new frmSplash;
            splash->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(splash, &QDialog::finished, splash, &QObject::deleteLater);
            splash->show();
            // Shown before the event loop runs, a splash is painted by the show
            // itself once the window system has exposed it; only a splash not
            // exposed yet is painted here.
            if (!splash->windowHandle() || !splash->windowHandle()->isExposed()) splash->repaint();
        }
    } catch (const std::exception& e) {
        dlg::warning(QStringLiteral("Ошибка при запуске программы: ") + QString::fromUtf8(e.what()));
    }

    try {
        QWidget* w = g_factory ? g_factory() : nullptr;
        if (!w) {
            auto* stand = new QMainWindow;
            stand->setWindowTitle(ЗаголовокПрограммы);
            stand->resize(900, 600);
            w = stand;
        }
        w->setAttribute(Qt::WA_DeleteOnClose);
        послеПервойПокраски(*w, QCoreApplication::instance(), 0, вернутьПул);
        послеПервойПокраски(*w, w, ПаузаПередРегистрацией, зарегистрироватьТипФайла);
        w->show();
        Q_UNUSED(documentToOpen); // opened by the main window once the document reader exists
    } catch (const std::exception& e) {
        вернутьПул();
        зарегистрироватьТипФайла();
        dlg::unexpected(0, QString::fromUtf8(e.what()));
    }
}
