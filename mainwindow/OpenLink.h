#pragma once

#include <QString>

class QWidget;

// Opens a web address of the client's links (the help pages, the product page) in the desktop's
// browser; when the desktop cannot open it, a box over the owner (the main window once the owner
// has gone) says so and gives the address to visit.
void OpenLink(QWidget *owner, const QString &address);
