/*
 * Wires a report list to the report actions. The constructor connects header clicks to
 * ContentListColumnClick, double clicks and the 下载 menu entry to ContentListDblClick, and the 内容概要
 * entry to showScrib, and it installs this object as an event filter on the list's viewport. Each
 * mouse press on the viewport is passed on, one event-loop turn later, to mouseDown. mouseDown
 * finds the column under the press with columnAt and asks the action-column callback which columns
 * act, so a click in the preview or open column runs the same action as the matching menu entry.
 */
#include "ReportListHandlers.h"

#include "ReportActions.h"
#include "ReportColumnSort.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>

ReportListHandlers::ReportListHandlers(QTreeWidget *list, std::function<ActionColumns()> actionColumns)
    : QObject(list)
    , m_list(list)
    , m_viewport(list->viewport())
    , m_actionColumns(std::move(actionColumns))
    , m_menu(new QMenu(list))
{
    list->header()->setSectionsClickable(true);
    // Without the custom policy the list would not emit customContextMenuRequested, and the menu
    // would never appear.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->viewport()->installEventFilter(this);
    connect(list->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { ContentListColumnClick(m_list, column); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { ContentListDblClick(m_list); });

    m_menu->setObjectName(QStringLiteral("conpopmenu"));
    QAction *preview = m_menu->addAction(QStringLiteral("内容概要"));
    preview->setObjectName(QStringLiteral("showScribmenu"));
    connect(preview, &QAction::triggered, this, [this] { showScrib(m_list); });
    QAction *download = m_menu->addAction(QStringLiteral("下载"));
    download->setObjectName(QStringLiteral("N2"));
    connect(download, &QAction::triggered, this, [this] { ContentListDblClick(m_list); });
    connect(list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { m_menu->popup(m_list->viewport()->mapToGlobal(position)); });
}

bool ReportListHandlers::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && event->type() == QEvent::MouseButtonPress) {
        const QPoint position = static_cast<QMouseEvent *>(event)->position().toPoint();
        // After the list has selected the row under the mouse.
        QTimer::singleShot(0, this, [this, position] { mouseDown(position); });
    }
    // The press is never consumed: the list still handles it and selects the row.
    return QObject::eventFilter(watched, event);
}

void ReportListHandlers::mouseDown(const QPoint &position)
{
    if (!m_list->itemAt(position))
        return;
    const int column = columnAt(m_list, position.x());
    if (column < 0)
        return;
    // The action columns are read anew at each click, so a list whose layout changed uses its
    // current columns.
    const ActionColumns actions = m_actionColumns();
    if (column == actions.preview)
        showScrib(m_list);
    else if (column == actions.open)
        ContentListDblClick(m_list);
}

int columnAt(const QTreeWidget *list, int x)
{
    const QHeaderView *header = list->header();
    const int column = header->logicalIndexAt(x);
    if (column < 0 || header->isSectionHidden(column))
        return -1;
    const int start = header->sectionViewportPosition(column);
    // With a section that starts at 100 and is 80 wide, x from 102 to 179 gives the column; x of
    // 100 or 101 gives -1.
    return start + 1 < x && x < start + header->sectionSize(column) ? column : -1;
}
