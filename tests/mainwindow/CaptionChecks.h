#pragma once
// A check both windows' layout tests make of a shown table: every column
// caption fits its header section, wrapped between its words (a word too wide
// for its column is drawn smaller, never broken).
#include "mainwindow/GridHeaders.h"
#include "platform/FlexGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <gtest/gtest.h>
#include <string>

inline void ExpectColumnCaptionsFit(FlexGrid* g, const std::string& where) {
    QHeaderView* h = g->horizontalHeader();
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int c = 1; c < g->Cols(); ++c) {
        if (g->ColWidth(c) == 0) continue;
        const QString caption = g->TextMatrix(0, c);
        const int width = h->sectionSize(c - 1) - 2 * margin;
        const QRect need =
            QFontMetrics(ШрифтЗаголовкаГрафы(h->font(), caption, width))
                .boundingRect(QRect(0, 0, width, 2000), Qt::AlignCenter | Qt::TextWordWrap, caption);
        EXPECT_LE(need.width(), width) << where << caption.toStdString();
        EXPECT_LE(need.height() + 2 * margin, h->height()) << where << caption.toStdString();
    }
}
