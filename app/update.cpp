// update: downloads the new client executable into its own folder, starts it and closes.

#include "updater/MainUnit.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TMainForm MainForm(QCoreApplication::applicationDirPath());
    MainForm.show();
    return app.exec();
}
