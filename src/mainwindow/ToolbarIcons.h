#pragma once
// The pictures of the main window's toolbar, and small painted pictures for
// other toolbars: a word on a coloured plate.
#include <QColor>
#include <QIcon>
#include <QString>
#include <vector>

enum class Picture {
    New,
    Open,
    Save,
    Version,
    Xml,
    Sign,
    Zip,
    Exchange,
    Print,
    View,
    Copy,
    Paste,
    Undo,
    SectionAdd,
    SectionDel,
    RowAdd,
    RowDel,
    Calculate,
    CopyFrom,
    CopyXml,
    Symbol,
    Edit,
    Parameters,
    Mail,
    Update,
    Help,
    HintPanel,
    ExchangePanel,
    // The drawing viewer's tools.
    Move,
    RasterRegister,
    DrawPoints,
    Count
};

// The toolbar's pictures are drawn for buttons of this size.
constexpr int РазмерКартинки = 16;

// The toolbar's pictures, indexed by Picture.
std::vector<QIcon> картинкиПанели();
// One of them.
QIcon картинкаПанели(Picture picture);

QIcon ЗначокСТекстом(const QString& text, const QColor& plate, int pointSize = 7);
// The picture of the version button for a schema-version code.
QIcon ЗначокВерсии(int version);
