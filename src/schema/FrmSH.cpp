/*
 * Shows one XSD schema as a tree in a dialog and ties its nodes to the main window's fields; the
 * schema is picked by a code looked up in kSchemas. Form_Load must run before the dialog is shown.
 * It resolves the code to a file under the program folder, reads the enumeration dictionaries near
 * that file, then builds the tree from the nodes ЗагрузитьСхемуВГраницах returns, recording each
 * item in nodes. Selecting a node turns its chain of captions into a path of names, looks that
 * path up in ОписаниеПолей and ОписаниеГраф, and shows the bound hint or the legend. Toolbar
 * buttons and keys taken from the tree share the search, path-copy and go-to-field handlers, and
 * both searches keep their place in ПозицияПоиска.
 */
#include "schema/FrmSH.h"

#include "schema/SchemaBinding.h"
#include "schema/SchemaCommands.h"
#include "schema/SchemaLoad.h"

#include "core/DialogState.h"
#include "core/Placement.h"
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/OutsideFile.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Role under which each tree item keeps its index into the loaded schema's node list, which is
// also its index in nodes.
constexpr int kNodeIndex = Qt::UserRole + 1;

// One shipped schema. Form_Load matches code against ПараметрДиалога. A non-empty folder is joined
// with "ZVT/" before file, while an empty one leaves file relative to the program folder itself.
struct SchemaRow {
    int code;
    const char16_t* folder; // after "xml" … and the short name; empty for none
    const char16_t* file;
    const char16_t* name;
    const char16_t* version;
};

// Looked up by code, and the first matching row wins, so codes need not be in order. Example: code
// 12 gives the path xmlZVT/TP_v03/TP_v03.xsd and the title suffix "TP v.03"; code 2 has an empty
// version and gives just "Requests_GZK_Realty".
const SchemaRow kSchemas[] = {
    {1, u"xml02", u"STD_TP.xsd", u"STD_TP", u" v.02"},
    {2, u"", u"Заявление/Requests_GZK_Realty.xsd", u"Requests_GZK_Realty", u""},
    {3, u"xml", u"STD_TP.xsd", u"STD_TP", u" v.01"},
    {9, u"xml", u"InspectionAct_v01/InspectionAct/InspectionAct_v01.xsd", u"InspectionAct", u" v.01"},
    {12, u"xml", u"TP_v03/TP_v03.xsd", u"TP", u" v.03"},
    {17, u"xml", u"InspectionAct_v02/InspectionAct/InspectionAct_v02.xsd", u"InspectionAct", u" v.02"},
    {18, u"xml", u"TP_v06/TP_v06.xsd", u"TP", u" v.06"},
    {13, u"", u"Заявление/2015/StatementGKN/StatementGKN_v01.xsd", u"StatementGKN", u" v.01"},
};

// The folders of the program's schema sets: a schema is compiled only from files in them.
QStringList папкиСхем() {
    QStringList folders;
    for (const SchemaRow& r : kSchemas) {
        const QString folder = QString::fromUtf16(r.folder);
        // For the table as it stands the result is xml02ZVT, Заявление and xmlZVT under the
        // program folder. Rows without a folder contribute the first part of their file path, and
        // duplicates are dropped, so the five "xml" rows yield one entry.
        const QString top = folder.isEmpty() ? QString::fromUtf16(r.file).section(u'/', 0, 0)
                                             : folder + QStringLiteral("ZVT");
        const QString path = вПапкеПрограммы(top);
        if (!folders.contains(path)) folders << path;
    }
    return folders;
}

} // namespace

// The default hint text, shown whenever the chosen node has no bound hint.
QString FrmSH::legend() {
    return QStringLiteral(
        "Условные обозначения:\r\n"
        "* О - обязательный элемент (заполнение строго обязательно, остальные необязательны)\r\n"
        "* М - множественный элемент (если есть цифра, например: М2 - повторяется не более чем 2 раза; если "
        "обязательный, то не менее, чем 1 раз)\r\n"
        "* У -из нескольких соседних элементов надо заполнить только один (если необязательный, то можно и "
        "ни "
        "одного)\r\n"
        "* А - атрибут (выделены курсивом)\r\n"
        "* / - до черты - наименование элемента, либо значение (указывается в XML-файле), после - "
        "комментарий (не "
        "выводится в XML, не выводятся и обозначения О, М, У, А)\r\n"
        "* 01 - значения утвержденного справочника (нужно выбрать только одно значение, другие значения "
        "недопустимы)\r\n"
        "* Количество символов - указывается максимальное количество символов, которое можно ввести (больше "
        "символов не допускается)");
}

// With no parent given, the dialog is parented to the main window. Each toolbar action carries its
// key as object name and in its lambda, and Toolbar1_ButtonClick dispatches on that string, so a
// key here must match one tested there.
FrmSH::FrmSH(Form1* main, QWidget* parent)
    : QDialog(parent ? parent : static_cast<QWidget*>(main)), main_(main) {
    setObjectName(QStringLiteral("FrmSH"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    const struct {
        const char* key;
        const char16_t* tip;
        QStyle::StandardPixmap icon;
    } buttons[] = {
        {"keyPoi", u"Поиск узла (Ctrl+F)", QStyle::SP_FileDialogContentsView},
        {"keyPS", u"Путь к узлу (F2)", QStyle::SP_FileDialogDetailedView},
        {"keyVidK", u"Перейти для ввода данных (F12)", QStyle::SP_ArrowForward},
    };
    for (const auto& b : buttons) {
        QAction* a = Toolbar1->addAction(style()->standardIcon(b.icon), QString::fromUtf16(b.tip));
        a->setObjectName(QString::fromLatin1(b.key));
        a->setToolTip(QString::fromUtf16(b.tip));
        const QString key = QString::fromLatin1(b.key);
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setUniformRowHeights(true);
    // Lets eventFilter see the tree's key presses before the tree handles them.
    TreeView1->installEventFilter(this);
    // Listening to currentItemChanged rather than clicks means keyboard moves also refresh the
    // hint.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { TreeView1_Click(); });

    Frm22 = new QGroupBox(QStringLiteral("Подсказка:"), this);
    Frm22->setObjectName(QStringLiteral("Frm22"));
    Text1 = new QPlainTextEdit(Frm22);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setBackgroundRole(QPalette::Button);
    Text1->setFixedHeight(110);
    auto* frameLayout = new QVBoxLayout(Frm22);
    frameLayout->addWidget(Text1);

    // Toolbar, tree and hint frame stack with no margins; only the tree stretches, so the hint
    // keeps its fixed height.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Toolbar1);
    layout->addWidget(TreeView1, 1);
    layout->addWidget(Frm22);
}

FrmSH::~FrmSH() = default;

void FrmSH::status(const QString& text) {
    if (main_) main_->Статус(text);
}

bool FrmSH::Form_Load() {
    // Read from the global ПараметрДиалога, so the caller must set it before calling this.
    verWVR = ПараметрДиалога;
    status(QStringLiteral("Идет загрузка XSD-схемы..."));
    ВосстановитьПоложениеОкна(*this, QStringLiteral("SH"));
    // Cleared so that an unknown code leaves the path empty, which ЗагрузитьСправочники reports as
    // a missing file.
    ПутьКСхеме.clear();
    ИмяСхемы.clear();
    ИмяКорня.clear();
    QString suffix;
    for (const SchemaRow& r : kSchemas) {
        if (r.code != verWVR) continue;
        const QString folder = QString::fromUtf16(r.folder);
        const QString relative = folder.isEmpty()
                                     ? QString::fromUtf16(r.file)
                                     : folder + QStringLiteral("ZVT/") + QString::fromUtf16(r.file);
        ПутьКСхеме = вПапкеПрограммы(relative);
        ИмяСхемы = ИмяКорня = QString::fromUtf16(r.name);
        suffix = QString::fromUtf16(r.name) + QString::fromUtf16(r.version);
        break;
    }
    // suffix is empty only when no row matched, and then ИмяСхемы is empty too, so the title is
    // left bare.
    setWindowTitle(QStringLiteral("Просмотр схемы ") + (suffix.isEmpty() ? ИмяСхемы : suffix));
    // Both flags are reset here because the load steps below only ever set them.
    СхемаНеНайдена = false;
    СхемаНеЗагружена = false;
    ЗагрузитьСправочники();
    // The tree is not built when the file was not found. A refused schema sets СхемаНеЗагружена
    // inside ЗагрузитьСхемуВСЮ, and either flag makes the result false.
    if (!СхемаНеНайдена) {
        ЗагрузитьСхемуВСЮ();
        УсловныеОбозначения = legend();
        Text1->setPlainText(УсловныеОбозначения);
    }
    status(QStringLiteral("Готово."));
    // A schema that was refused leaves no empty window behind its message.
    return !СхемаНеНайдена && !СхемаНеЗагружена;
}

void FrmSH::ЗагрузитьСправочники() {
    // A folder, a pipe or a link that leads nowhere readable in the schema's place is named.
    const QString why =
        ПутьКСхеме.isEmpty()
            ? QStringLiteral("Файл XSD-схемы не найден.")
            : outside::почемуНеЧитать(ПутьКСхеме, QStringLiteral("Файл XSD-схемы не найден."));
    // Dictionaries are read only for a readable file; otherwise the message is shown and the flag
    // stops Form_Load from building the tree.
    if (!why.isEmpty()) {
        dlg::message(why, dlg::Buttons::Ok, dlg::Icon::Exclamation);
        СхемаНеНайдена = true;
        return;
    }
    // For code 12 this scans xmlZVT, the parent of TP_v03; for codes 9 and 13 it scans the
    // schema's own folder.
    dictionaries.load(SchemaDictionaries::folderToScan(ПутьКСхеме, verWVR));
}

void FrmSH::ЗагрузитьСхемуВСЮ() {
    // Needs the dictionaries filled by ЗагрузитьСправочники, so that call must come first. The
    // folders from папкиСхем are passed along with the root name.
    const ЗагруженнаяСхема schema = ЗагрузитьСхемуВГраницах(ПутьКСхеме, ИмяКорня, папкиСхем(), dictionaries);
    if (!schema.ok) {
        // A failed load with an empty error means the root element named ИмяКорня was not found;
        // otherwise the error is quoted together with the schema path.
        dlg::message(schema.error.isEmpty() ? QStringLiteral("Не найден корневой элемент схемы: ") + ИмяСхемы
                                            : QStringLiteral("Схема ") + ПутьКСхеме +
                                                  QStringLiteral(" не загружена: ") + schema.error + u'.',
                     dlg::Buttons::Ok, dlg::Icon::Exclamation);
        СхемаНеЗагружена = true;
        return;
    }
    ЦелевоеПространство = schema.targetNamespace;
    // Items are created in the schema's node order. A parent index must therefore point at an
    // earlier node that is already in nodes, and a negative parent makes a top-level item.
    nodes.clear();
    nodes.reserve(qsizetype(schema.nodes.size()));
    for (size_t i = 0; i < schema.nodes.size(); ++i) {
        const SchemaNode& n = schema.nodes[i];
        auto* item = n.parent < 0 ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(nodes[n.parent]);
        item->setText(0, n.text);
        item->setData(0, kNodeIndex, int(i));
        // Captions starting "A " or "AO " are attributes and are set in italics, as the legend
        // states.
        if (n.text.startsWith(QLatin1String("A ")) || n.text.startsWith(QLatin1String("AO "))) {
            QFont f = item->font(0);
            f.setItalic(true);
            item->setFont(0, f);
        }
        nodes.push_back(item);
    }
    // Only the first top-level node is opened.
    if (!nodes.isEmpty()) nodes.first()->setExpanded(true);
}

// Walks from the node up to the root, prepending each caption so the list runs root first. A null
// node gives an empty list and so an empty path, which binds to nothing.
QString FrmSH::ПутьКУзлу(QTreeWidgetItem* node) const {
    QStringList captions;
    for (QTreeWidgetItem* n = node; n; n = n->parent())
        captions.prepend(n->text(0));
    return schema::ПутьПоПодписям(captions);
}

// The legend is shown when there is no main window, when the path binds to nothing, or when the
// binding has no hint.
void FrmSH::TreeView1_Click() {
    QString text;
    if (main_) {
        const schema::Привязка b =
            schema::НайтиПривязку(ПутьКУзлу(TreeView1->currentItem()), ОписаниеПолей, ОписаниеГраф);
        if (b) text = schema::ПодсказкаПривязки(*main_, b);
    }
    Text1->setPlainText(text.isEmpty() ? УсловныеОбозначения : text);
}

// Same lookup as TreeView1_Click; ПерейтиКПолю does nothing for an unbound result.
void FrmSH::ПерейтиКЭлементу() {
    if (!main_) return;
    const schema::Привязка b =
        schema::НайтиПривязку(ПутьКУзлу(TreeView1->currentItem()), ОписаниеПолей, ОписаниеГраф);
    schema::ПерейтиКПолю(*main_, b);
}

// The text is put on the clipboard and shown prefilled in an input box whose answer is ignored.
// The clipboard is set again after the box closes, so anything copied meanwhile is replaced.
void FrmSH::copy(const QString& text, const QString& prompt) {
    QApplication::clipboard()->setText(text);
    dlg::input(prompt, QString(), text);
    QApplication::clipboard()->setText(text);
}

// Any other key does nothing.
void FrmSH::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("keyPoi"))
        ИскатьВДереве();
    else if (key == QLatin1String("keyVidK"))
        ПерейтиКЭлементу();
    else if (key == QLatin1String("keyPS"))
        copy(ПутьКУзлу(TreeView1->currentItem()), QStringLiteral("Путь к узлу:"));
}

// The previous search text is offered again. A cancelled or empty answer leaves ТекстПоиска empty,
// which every caption contains, so the first node is selected.
void FrmSH::ИскатьВДереве() {
    const std::optional<QString> answer = dlg::input(QStringLiteral("Искать текст:"), QString(), ТекстПоиска);
    ТекстПоиска = answer.value_or(QString());
    searched_ = true;
    const QString needle = ТекстПоиска.toUpper();
    // ПозицияПоиска is 1-based: a match at nodes[4] stores 5, and ИскатьДалее resumes at 6.
    for (int i = 0; i < nodes.size(); ++i)
        if (nodes[i]->text(0).toUpper().contains(needle)) {
            ПозицияПоиска = i + 1;
            TreeView1->setCurrentItem(nodes[i]);
            return;
        }
    // A miss stores count+1, past the end, so the next F3 asks whether to start again.
    ПозицияПоиска = int(nodes.size()) + 1;
    dlg::message(QStringLiteral("Совпадений не обнаружено: ") + ТекстПоиска, dlg::Buttons::Ok,
                 dlg::Icon::Information);
}

void FrmSH::ИскатьДалее() {
    // Does nothing until ИскатьВДереве has run once.
    if (!searched_) return;
    const int count = int(nodes.size());
    int start = ПозицияПоиска + 1;
    // Reached after the last node matched or after a miss. Answering No keeps start past count, so
    // the loop below is skipped and the no-match message appears again.
    if (ПозицияПоиска >= count) {
        if (dlg::message(QStringLiteral("Начать поиск с начала?"), dlg::Buttons::YesNo,
                         dlg::Icon::Question) == dlg::Answer::Yes)
            start = 1;
    }
    // An empty text returns silently, but only after the restart question.
    if (ТекстПоиска.isEmpty()) return;
    const QString needle = ТекстПоиска.toUpper();
    for (int i = start; i <= count; ++i)
        if (nodes[i - 1]->text(0).toUpper().contains(needle)) {
            ПозицияПоиска = i;
            TreeView1->setCurrentItem(nodes[i - 1]);
            return;
        }
    // After a declined restart, start can exceed count+1; max keeps the position past the end in
    // both cases.
    ПозицияПоиска = std::max(count + 1, start);
    dlg::message(QStringLiteral("Совпадений не обнаружено: ") + ТекстПоиска, dlg::Buttons::Ok,
                 dlg::Icon::Information);
}

bool FrmSH::TreeView1_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // The keypad flag is dropped so keypad keys count the same as the main ones. F3 and F12 accept
    // any modifiers, F2 and F4 need none, and Insert and F need Ctrl alone; Ctrl+F2, for example,
    // returns false.
    modifiers &= ~Qt::KeypadModifier;
    const bool ctrl = modifiers == Qt::ControlModifier;
    const bool none = modifiers == Qt::NoModifier;
    QTreeWidgetItem* node = TreeView1->currentItem();
    const QString caption = node ? node->text(0) : QString();
    if (key == Qt::Key_Insert && ctrl) {
        copy(caption, QStringLiteral("Имя узла / комментарий:"));
    } else if (key == Qt::Key_F2 && none) {
        copy(ПутьКУзлу(node), QStringLiteral("Путь к узлу:"));
    } else if (key == Qt::Key_F4 && none) {
        // F4 copies the element name only, for example "@id" for the caption "A id / identifier".
        copy(schema::ИмяУзла(caption), QStringLiteral("Имя узла:"));
    } else if (key == Qt::Key_F3) {
        ИскатьДалее();
    } else if (key == Qt::Key_F12) {
        ПерейтиКЭлементу();
    } else if (key == Qt::Key_F && ctrl) {
        ИскатьВДереве();
    } else {
        return false;
    }
    return true;
}

bool FrmSH::eventFilter(QObject* watched, QEvent* event) {
    // A handled key is consumed so the tree does not act on it as well; every other event passes
    // on unchanged.
    if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (TreeView1_KeyDown(k->key(), k->modifiers())) return true;
    }
    return QDialog::eventFilter(watched, event);
}
