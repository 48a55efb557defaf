#pragma once

#include <QThread>

// Asks the system to trim the process's memory.
void ClearMemory();

// A one-shot worker that calls ClearMemory once and deletes itself.
class TClearMemory : public QThread
{
    Q_OBJECT
public:
    explicit TClearMemory(QObject *parent = nullptr);

protected:
    void run() override;
};
