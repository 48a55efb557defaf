#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QMenu;
class QTreeWidget;

// The report browser's handlers of a report list, for every list of report rows (ReportRows.h):
// a click on a column header sorts the list, a double click opens the selected report, a
// click in the preview column previews it and one in the reading column opens it, and the
// popup menu offers 内容概要 (preview) and 下载 (open).
class ReportListHandlers : public QObject
{
    Q_OBJECT
public:
    struct ActionColumns
    {
        int preview = -1;
        int open = -1;
    };
    // The action columns are asked at every click, for lists whose layout changes.
    ReportListHandlers(QTreeWidget *list, std::function<ActionColumns()> actionColumns);

    QMenu *menu() const { return m_menu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mouseDown(const QPoint &position);

    QTreeWidget *m_list;
    // The list's viewport, which this object watches. Compared by address only: events reach
    // the filter while the list is being destroyed, when no member of it may be called.
    const QObject *m_viewport;
    std::function<ActionColumns()> m_actionColumns;
    QMenu *m_menu;
};

// The visible column under x (viewport coordinates) by the header's logical index at x; -1
// on the boundary pixels of a column (its first two and its last) and outside every column.
int columnAt(const QTreeWidget *list, int x);
