#pragma once

#include <QColor>
#include <QEvent>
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

} // namespace MainLayout
