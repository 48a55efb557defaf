#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// A virtual X display (Xvfb) of its own for child processes that must draw the way a real
// display draws; it ends with this object, or with this program should that die first.
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // ":N", or empty when Xvfb could not start.
    QString display() const { return m_display; }
    // The environment given, set to draw on this display.
    QProcessEnvironment environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;

private:
    QProcess m_process;
    QString m_display;
};
