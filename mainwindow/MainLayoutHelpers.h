#pragma once

#include <QColor>
#include <QAbstractItemView>
#include <QEvent>
#include <QPalette>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

// Small layout pieces shared by the units that build the main window.
namespace MainLayout {

// Pale blue of the strip under the tool-bar groups and of the page title bars.
inline const QColor PaleBlue(0xc1, 0xd9, 0xf0);

// A vertical layout without margins or spacing.
inline QVBoxLayout *plainVBox(QWidget *widget)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// Calls back whenever the watched widget is shown (the pages' OnShow).
class ShowWatcher : public QObject
{
public:
    ShowWatcher(QWidget *watched, std::function<void()> shown)
        : QObject(watched)
        , m_shown(std::move(shown))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // After the page switch has ended: the page control paints nothing while it switches,
        // and the handler may wait for the service.
        if (event->type() == QEvent::Show)
            QMetaObject::invokeMethod(this, m_shown, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_shown;
};

// A row of fixed height on the pale blue of the page title bars.
inline QWidget *paleRow(QWidget *page, int height)
{
    auto *row = new QWidget(page);
    row->setFixedHeight(height);
    row->setAutoFillBackground(true);
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, PaleBlue);
    row->setPalette(palette);
    return row;
}

// A flat list of whole-row selections that the user cannot edit, as every report list is.
inline QTreeWidget *plainList(QWidget *parent, const QString &name)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    return list;
}

} // namespace MainLayout
