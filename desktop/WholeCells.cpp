#include "WholeCells.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <algorithm>

namespace WholeCells {

int cellWidth(const QAbstractItemView *view, const QString &text, bool withIcon)
{
    // The option the view gives its delegate for such a cell; the style (with the skin's
    // item rules) turns it into the size the cell needs, margins included.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    option.font = view->font();
    option.fontMetrics = view->fontMetrics();
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = view->textElideMode();
    option.decorationPosition = QStyleOptionViewItem::Left;
    if (withIcon) {
        const int small = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
        const QSize icon = view->iconSize().isValid() ? view->iconSize() : QSize(small, small);
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.decorationSize = icon;
    }
    const QSize size = view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view);
    // One pixel for the rounding of the text's fractional width.
    return size.width() + 1;
}

void fitColumn(QTreeView *view, int column, const QStringList &widest, bool withIcon)
{
    int needed = 0;
    for (const QString &value : widest)
        needed = std::max(needed, cellWidth(view, value, withIcon));
    if (view->columnWidth(column) < needed)
        view->setColumnWidth(column, needed);
}

void fitColumns(QTreeView *view, const QList<QPair<int, QStringList>> &columns)
{
    for (const auto &column : columns)
        fitColumn(view, column.first, column.second);
}

} // namespace WholeCells
