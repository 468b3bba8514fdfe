#pragma once
// The plan's name box stands in the toolbar after the last button. On a narrow
// window the toolbar would put it behind its overflow button, where the plan's
// name is not seen; the box gives up width instead, down to a least width.
class QToolBar;
class QWidget;

// Keeps `frame` (the toolbar's last item, holding `box` at its right end) as
// wide as the toolbar has room for: never wider than it is now, never
// narrower than leaves `box` `leastBoxWidth` pixels.
void УмещатьПолеВПанели(QToolBar& bar, QWidget& frame, QWidget& box, int leastBoxWidth);
