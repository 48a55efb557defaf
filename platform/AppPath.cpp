/*
 * Holds the program folder and finds the executable's folder with a trailing slash.
 */
#include "AppPath.h"

#include <QCoreApplication>

QString AppPath;

QString programFolderOfExecutable()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}
