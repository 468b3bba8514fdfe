#pragma once
// The reference-list search window: the user types words, and the entries of
// the list that hold them all are shown as a tree arranged by their codes,
// sorted by name or by code when asked. The choice goes back through the
// dialog state: ЗначениеВыбора (the list id going in, the chosen node's text
// coming out), ФильтрКодаВыбора, ФормаСправочникаMDMulti and РезультатДиалога.
// Search texts are kept in the history file "clsflist.txt".
#include "windows/ReferenceRows.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QGroupBox;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class ToolBarEx;

class frmClsf : public QDialog {
    Q_OBJECT
  public:
    // The window's load: reads the list id, prefix and source from the dialog state.
    explicit frmClsf(QWidget* parent = nullptr);

    // The picture number of a node: 1 without children, 3 expanded, 7 collapsed.
    static constexpr int РольКартинки = Qt::UserRole + 1;

    void ЗагрузитьИсторию();
    void ПоказатьНайденные(const QString& search);
    void Сортировать(bool byCode);
    void РазвернутьВсе(bool expand);
    // The tick of the search delay.
    void Timer1_Timer();
    // "Выбрать" (also Enter and a double click on a node without children).
    void Выбрать();
    void Отмена();

    ToolBarEx* Toolbar1 = nullptr;
    QComboBox* cmFind = nullptr;
    QTreeWidget* trV = nullptr; // the live tree, made anew by every rebuild
    QPushButton* bPrint = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* Комманда2 = nullptr;
    QTimer* Timer1 = nullptr;

    СтрокиСправочника Строки;
    QString ПоследнийПоиск;

  protected:
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void поискИзменен();
    void выбратьПоТексту(const QString& text);
    void обновитьКартинку(QTreeWidgetItem* item);
    bool нажата(const QString& key) const;
    void нажать(const QString& key, bool pressed);

    QGroupBox* рамкаРезультата_ = nullptr;
    QHash<QString, QTreeWidgetItem*> узлы_; // node key → item of the live tree
    bool выгружено_ = false;
};
