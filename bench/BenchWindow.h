#pragma once
// The main window a benchmark works in: made, loaded and shown at 1400 × 900
// on first use, and closed by the benchmark's main() before the application
// object goes.
#include "mainwindow/Form1.h"

#include <QApplication>
#include <memory>

namespace bench {

inline std::unique_ptr<Form1>& windowSlot() {
    static std::unique_ptr<Form1> form;
    return form;
}

inline Form1& shownWindow() {
    std::unique_ptr<Form1>& form = windowSlot();
    if (!form) {
        form = std::make_unique<Form1>();
        form->resize(1400, 900);
        form->Form_Load();
        form->show();
        QApplication::processEvents();
    }
    return *form;
}

inline void closeWindow() {
    windowSlot().reset();
}

} // namespace bench
