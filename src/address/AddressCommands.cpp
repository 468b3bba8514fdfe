/*
 * Holds one classifier store for the whole session, chooses the classifier file by probing
 * candidate places in a fixed order, and shows the address window modally, passing its mode in and
 * its result out through the shared dialog globals.
 */
#include "address/AddressCommands.h"

#include "address/Classifier.h"
#include "address/ClassifierMdb.h"
#include "address/frmAdres.h"
#include "core/DialogState.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <QFileInfo>

namespace {

// Created on first use. Returning the pointer itself lets the replacement below swap the store in
// place.
std::unique_ptr<ClassifierStore>& sessionStore() {
    static std::unique_ptr<ClassifierStore> store = std::make_unique<MdbClassifierStore>();
    return store;
}

bool exists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

ClassifierStore& хранилищеКлассификатора() {
    return *sessionStore();
}

void заменитьХранилищеКлассификатора(std::unique_ptr<ClassifierStore> store) {
    // A null store puts back a new file-backed store, not the one that was replaced, so the
    // dereference above never meets null.
    sessionStore() = store ? std::move(store) : std::make_unique<MdbClassifierStore>();
}

QString ПутьККлассификатору(const QString& settingsPath, const QString& programFiles,
                            const QString& documents, const QString& programFolder) {
    const QString own = ФайловаяСистема().ResolvePath(programFolder, settingsPath);
    if (exists(own)) return own;
    const QString tail = QStringLiteral("/Тирлант ФИАС/kladr.mdb");
    if (!programFiles.isEmpty() && exists(programFiles + tail)) return programFiles + tail;
    if (!documents.isEmpty() && exists(documents + tail)) return documents + tail;
    const QString bare = programFolder + QStringLiteral("/kladr");
    return exists(bare) ? bare : bare + QStringLiteral(".mdb");
}

bool открытьОкноАдреса(const СвязьОкнаАдреса& link, ВызовОкнаАдреса& call, QWidget* parent) {
    // Cleared first so that a -1 left by an earlier dialog is not read as a confirmation.
    РезультатДиалога = 0;
    ПараметрДиалога = call.режим;
    frmAdres window(call, link, хранилищеКлассификатора(), parent);
    dlg::exec(window);
    return РезультатДиалога == -1;
}
