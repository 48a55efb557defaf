#pragma once

#include <QColor>
#include <QVBoxLayout>
#include <QWidget>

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

} // namespace MainLayout
