/*
 * Starts the client: prepares before building the application object, then returns whatever run
 * returns as the exit code.
 */
#include "mainwindow/ClientStart.h"
#include "mainwindow/TessivalApplication.h"

int main(int argc, char *argv[])
{
    ClientStart::prepare();
    TessivalApplication app(argc, argv);
    return ClientStart::run(app);
}
