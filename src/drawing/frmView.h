#pragma once
// The drawing viewer: the points and lines of one section copy over its
// registered raster, zoomed, scrolled and dragged; a point or line picked
// with the mouse shows its styles in the pickers and the toolbar, where they
// are changed. Opened modally by the view command.
#include "drawing/GlyphBands.h"
#include "drawing/ViewLogic.h"
#include "mainwindow/Copies.h"

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QVector>
#include <array>
#include <optional>

class QComboBox;
class QRawFont;
class QFrame;
class QScrollBar;
class ImageCombo;
class MainWindowGrids;
class StatusBarEx;
class ToolBarEx;

class frmView : public QDialog {
    Q_OBJECT
  public:
    explicit frmView(MainWindowGrids& window, QWidget* parent = nullptr);

    // Loading; false, after saying why, when the window must not be shown.
    bool Загрузить();
    // Storing the placement; called once the window has closed.
    void ЗакрытьОкно();

    void ОбновитьЧертеж();
    void ЗаголовокОкна();
    void Увеличить();
    void Уменьшить();
    void ПоказатьСвойстваВыбранного();

    ToolBarEx* Toolbar1 = nullptr;
    std::array<ImageCombo*, 3> ICm1{}; // 0 point signs, 1 colours, 2 line types
    QComboBox* Combo1 = nullptr;
    QWidget* Pic1 = nullptr;
    QScrollBar* HS1 = nullptr;
    QScrollBar* VS1 = nullptr;
    StatusBarEx* SB2 = nullptr;

    float КоэффициентУвеличения = 1;
    int ЧислоТочекРегистрации = 0; // raster points taken since the load or the last restart
    ВыборЧертежа Выбор;
    bool ВесьЧертеж = true;
    bool ОкноЗагружено = false;
    std::optional<РамкаЧертежа> Рамка; // of the last redraw
    QImage Картинка;                   // the last frame painted

    // Mouse on the picture, in pixels of Pic1.
    void Pic1_MouseDown(QPointF pixel);
    void Pic1_MouseMove(QPointF pixel, bool buttonHeld);
    void Pic1_MouseUp(QPointF pixel);
    void Pic1_Wheel(int angleDelta, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
    // A key seen before the control with the focus; true when it was handled.
    bool Form_KeyDown(int key, const QString& text);
    void SB2_PanelClick(int index);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void Toolbar1_ButtonClick(const QString& key);
    void ICm1_Click(int index);
    void ICm1_Change(int index);
    void отметитьИзменение();
    void НарисоватьЧертеж();
    // Raster mode: the picture alone with a cross at every point taken, and the
    // registration once two points are accepted.
    void НарисоватьРастр();
    void МасштабРастра();
    void ТочкаРегистрации(double v, double h);
    void разобратьСтили();
    bool кнопкаНажата(const QString& key) const;
    void нажатьКнопку(const QString& key, bool on, bool enabled);
    MainWindowGrids& window_;
    QImage растр_;
    QImage уменьшенныйРастр_; // the raster at the size it is shown, while that is smaller
    bool растрЗагружен_ = false;
    bool кнопкаМыши_ = false, перетаскивание_ = false;
    double нажатиеX_ = 0, нажатиеY_ = 0; // world east and north of the press
    bool стилиУстарели_ = true;
    struct СтильТочки {
        QColor цвет;
        ЗнакФигуры фигура;
        double радиус = 0;
        int цветНомер = 0;  // in цветаТочек_
        int знакНомер = -1; // in знакиТочек_, -1 for a dot
    };
    // The distinct colours of points and signs with their colours, in the
    // order they first come; a point's style names them by number.
    std::vector<QRgb> цветаТочек_;
    std::vector<std::pair<ЗнакФигуры, QColor>> знакиТочек_;
    // Some point has a radius circle or a name in italics or underlined:
    // those are drawn in the points' order by one painter.
    bool особыеТочки_ = false;
    struct СтильЛинии {
        QColor цвет;
        ВидЛинии вид = ВидЛинии::Сплошная;
        int толщина = 1;
    };
    // Point names laid out as glyphs, one run per colour; the runs of the
    // last redraw keep their room.
    struct Надписи {
        QVector<quint32> glyphs;
        QVector<QPointF> positions;
    };
    std::vector<Надписи> надписи_; // by the colour's number
    // Every point name laid out once, kept while the points, their styles
    // and the font stay the same, so a zoom or scroll only places them.
    ГлифыИмен глифыИмен_;
    void разложитьИмена(const QFont& font, const QRawFont& raw);
    // The contour pass and its labels' glyphs, kept with the styles.
    std::optional<ПроходКонтуров> проходКонтуров_;
    bool короткиеМетки_ = false;
    ГлифыИмен глифыМеток_;
    // The distinct styles of points and of their segments, and each point's
    // numbers of its own and its segment's.
    std::vector<СтильТочки> видыТочек_;
    std::vector<СтильЛинии> видыСегментов_, стилиЛиний_;
    std::vector<quint32> номераТочек_, номераСегментов_;
    const СтильТочки& стильТочки(size_t i) const { return видыТочек_[номераТочек_[i]]; }
    const СтильЛинии& стильСегмента(size_t i) const { return видыСегментов_[номераСегментов_[i]]; }
    std::vector<QPointF> мир_;              // each point's (X, Y), read with the styles
    std::optional<ПределыЧертежа> пределы_; // measured with the styles
    // What a redraw gathers, kept with its room for the next: the points in
    // view and their pixels, each band's share of them and that share by
    // colour, the solid segments by colour and width, the contour labels.
    struct Видимая {
        QPointF c;
        quint32 точка;
    };
    std::vector<Видимая> видимые_;
    ВещиПоПолосам полосы_;
    std::vector<quint32> поЦветам_;
    QHash<QPair<QRgb, int>, QVector<QLineF>> сплошные_;
    QVector<quint32> меткиГлифы_;
    QVector<QPointF> меткиМеста_;
};

// The view command (toolbar "keyView", F5): collects the selected section
// copy, shows the viewer and offers to write changed styles back.
void ПросмотрЧертежа(MainWindowGrids& window);
// The viewer in raster mode for the record of РазделЧертежа / ЭкземплярЧертежа
// (whose picture file is set), scroll bars centred.
void РегистрацияРастра(MainWindowGrids& window);
