/*
 * Makes the OK and Отмена buttons as children of the dialog, each click running the given
 * callback, then lays them out in a column right of the caller's layout; buttons must be created
 * before they are laid out.
 */
#include "import/coordinates/DialogButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

КнопкиДиалога СоздатьКнопкиOKОтмена(QDialog* dialog, std::function<void()> ok, std::function<void()> cancel) {
    КнопкиДиалога b;
    b.ok = new QPushButton(QStringLiteral("OK"), dialog);
    b.ok->setObjectName(QStringLiteral("OKButton"));
    b.ok->setDefault(true);
    b.cancel = new QPushButton(QStringLiteral("Отмена"), dialog);
    b.cancel->setObjectName(QStringLiteral("CancelButton"));
    // With the dialog as context, the callbacks stop being called once the dialog is destroyed.
    QObject::connect(b.ok, &QPushButton::clicked, dialog, std::move(ok));
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, std::move(cancel));
    return b;
}

void РасположитьСКнопкамиСправа(QDialog* dialog, QLayout* left, const КнопкиДиалога& buttons) {
    auto* right = new QVBoxLayout;
    right->addWidget(buttons.ok);
    right->addWidget(buttons.cancel);
    right->addStretch();
    // Passing the dialog installs this layout as the dialog's own layout.
    auto* layout = new QHBoxLayout(dialog);
    layout->addLayout(left);
    layout->addLayout(right);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
