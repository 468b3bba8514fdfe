#pragma once
// The documents received in reply to a package, as the exchange window lists
// them under the package, and "Показать в папке" for one of them.
#include <QString>
#include <QUrl>
#include <functional>
#include <pugixml.hpp>
#include <vector>

struct ПолученныйДокумент {
    QString ключ;  // the package's key, "/", the receipt's ordinal among the package's receipts
    QString текст; // name, number and date as the tree shows them
    int картинка = 18;
    QString тег; // the saved file's full path
};

// The entries of the package's receipts, newest first; a receipt with no data
// gives none but keeps its ordinal. Nothing when the log is not ready.
std::vector<ПолученныйДокумент> ДокументыПакета(const QString& packageKey, pugi::xml_node zip);

// Shows the file in the desktop's file manager, selected; a file that is gone is
// told with its name and folder. Nothing for an empty path.
void ПоказатьВПапке(const QString& path);

// Asks the file manager to show the item (file URI); false when none answered.
// Tests put their own in place; an empty function restores the desktop's.
using ПоказательФайла = std::function<bool(const QUrl&)>;
void УстановитьПоказательФайла(ПоказательФайла shower);
