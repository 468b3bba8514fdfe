#pragma once
// The schema analyser: one registry XSD schema as a tree of its elements,
// choices, sequences and attributes with their marks and comments, the type,
// facet and enumeration lines, a hint panel for the chosen node, search,
// copying of names and paths, and going to the program's field (F12).
#include "schema/SchemaDictionaries.h"

#include <QDialog>
#include <QString>

class Form1;
class QGroupBox;
class QPlainTextEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class FrmSH : public QDialog {
    Q_OBJECT
  public:
    // `main` may be null: the window then binds no node to a field.
    explicit FrmSH(Form1* main, QWidget* parent = nullptr);
    ~FrmSH() override;

    int verWVR = 0;
    QToolBar* Toolbar1 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QGroupBox* Frm22 = nullptr;
    QPlainTextEdit* Text1 = nullptr;

    // Loads the schema of the code in ПараметрДиалога and builds the tree;
    // false when the schema file is missing or the schema is refused (the
    // window is then not to be shown: the message has said why).
    bool Form_Load();
    void ЗагрузитьСхемуВСЮ();
    void ЗагрузитьСправочники();

    QString ПутьКУзлу(QTreeWidgetItem* node) const;
    void ИскатьВДереве();
    void ИскатьДалее();
    void ПерейтиКЭлементу();
    void Toolbar1_ButtonClick(const QString& key);
    // The tree's keys; true when the key was one of them.
    bool TreeView1_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void TreeView1_Click();

    QString ПутьКСхеме, ИмяСхемы, ИмяКорня, ЦелевоеПространство, УсловныеОбозначения;
    SchemaDictionaries dictionaries;
    // The tree's nodes in the order they were added.
    QList<QTreeWidgetItem*> nodes;

    static QString legend();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void copy(const QString& text, const QString& prompt);
    void status(const QString& text);

    Form1* main_ = nullptr;
    bool СхемаНеНайдена = false;
    bool СхемаНеЗагружена = false; // refused, or without the root element
    QString ТекстПоиска;
    bool searched_ = false;
    int ПозицияПоиска = 0;
};
