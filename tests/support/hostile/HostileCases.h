#pragma once
// The table of hostile answers: for each case, the operation the demo answers badly, the answer,
// what the user does that sends it, what the user must see afterwards, and the bounds of the
// main thread's longest stall and of the memory the answer may add. The window suite checks what
// the user sees; the benchmark measures the stall and the peak. Both run every case.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TMainForm;

// What the user sees after a driver has run: the rows of the list it fills, the longest text
// among them (or of the title it sets), and the texts of the message boxes shown meanwhile.
struct HostileSeen
{
    int rows = 0;
    qsizetype longestText = 0;
    QString firstText;       // the first row's first cell, or the title
    QStringList firstCells;  // every row's first cell
    QStringList messages;
    // The files of the program folder that the action added, removed or changed, among those
    // its driver watches (relative to the folder), and a loaded table that no longer matches its file.
    QStringList files;
    QStringList started;     // the programs started and the addresses opened through the desktop
    int requests = 0;        // the requests of the quote operation that the action sent
    int serviceDays = -1;    // the day records of the service's history, where the driver read them
    int widthGrowth = 0;     // how much wider the main window became, where the driver read it
};

// What a user does that sends an operation, and how to read the window afterwards.
struct HostileDriver
{
    QString name;
    // Does what the user does, returning when the request and its handling have ended, and
    // fills in what the window shows then (the messages are the caller's to fill).
    std::function<void(TMainForm &form, HostileSeen &seen)> run;
    // Empty when what the window shows after the demo's own answer is right: the window still works.
    std::function<QString(const HostileSeen &seen)> normal;
};

struct HostileCase
{
    QString name;
    QString operation;                             // answered with answer() instead of the demo's own
    std::function<QString()> answer;
    const HostileDriver *driver;
    // Empty when what the user sees is right, else what is wrong.
    std::function<QString(const HostileSeen &seen)> expect;
    QList<int> boxAnswers = {};                    // the answers of the message boxes, in order
    qint64 maxStallMs = 500;
    qint64 maxPeakBytes = 300'000'000;
};

const QList<HostileCase> &HostileCases();
const HostileCase *FindHostileCase(const QString &name);
