/*
 * Shows the "Выбор диска" dialog, which lists each mounted volume root once and in sorted order,
 * and preselects the shared ВыбранныйДиск when that drive is a ready volume root, else the root
 * volume. OK checks the chosen drive again, stores it in ВыбранныйДиск and leaves РезультатДиалога
 * at -1. Cancel and Escape empty ВыбранныйДиск and leave 0. The window's close button rejects
 * without going through CancelButton_Click, so there ВыбранныйДиск keeps the value it came in
 * with.
 */
#include "import/coordinates/frmDrive.h"
#include "import/coordinates/DialogButtons.h"

#include "core/DialogState.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

bool ДискСуществует(const QString& drive) {
    if (drive.isEmpty()) return false;
    const QStorageInfo volume(drive);
    // The root must equal the text exactly: a folder path inside a volume gives that volume's
    // root, which differs, so it is refused.
    return volume.isValid() && volume.isReady() && volume.rootPath() == drive;
}

frmDrive::frmDrive(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDrive"));
    setWindowTitle(QStringLiteral("Выбор диска"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* frame = new QGroupBox(QStringLiteral("Выберите диск:"), this);
    Drive1 = new QComboBox(frame);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setMinimumWidth(ТвипыВПиксели(2800));
    (new QVBoxLayout(frame))->addWidget(Drive1);
    const КнопкиДиалога buttons = СоздатьКнопкиOKОтмена(
        this, [this] { OKButton_Click(); }, [this] { CancelButton_Click(); });
    auto* left = new QVBoxLayout;
    left->addWidget(frame);
    РасположитьСКнопкамиСправа(this, left, buttons);

    // Loading: the mounted volumes, the caller's drive when it exists, else the root volume.
    QStringList drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && !drives.contains(volume.rootPath())) drives << volume.rootPath();
    drives.sort();
    Drive1->addItems(drives);
    const QString preset = ДискСуществует(ВыбранныйДиск) ? ВыбранныйДиск : QStorageInfo::root().rootPath();
    const int i = Drive1->findText(preset);
    // Falls back to the first drive when the preset is not listed, or to no selection (-1) when no
    // volume is mounted.
    Drive1->setCurrentIndex(i >= 0 ? i : (Drive1->count() > 0 ? 0 : -1));
    // Starts as "cancelled", so any way of closing other than OK reports 0.
    РезультатДиалога = 0;
}

void frmDrive::OKButton_Click() {
    const QString drive = Drive1->currentText();
    // The list was read when the dialog opened, so the medium may have gone since; the dialog
    // stays open on refusal.
    if (!ДискСуществует(drive)) {
        dlg::warning(
            QStringLiteral("Выбранный диск не существует, либо не готов носитель. Выберите другой диск "
                           "или нажмите Отмена."));
        return;
    }
    ВыбранныйДиск = drive;
    РезультатДиалога = -1;
    accept();
}

void frmDrive::CancelButton_Click() {
    РезультатДиалога = 0;
    ВыбранныйДиск.clear();
    reject();
}

void frmDrive::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape goes through CancelButton_Click so that ВыбранныйДиск is emptied, which plain
        // QDialog rejection would not do.
        CancelButton_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
