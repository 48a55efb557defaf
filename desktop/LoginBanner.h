#pragma once

#include <QPixmap>

// The login dialog's banner (354 x 90), drawn at run time.
QPixmap DrawLoginBanner();
