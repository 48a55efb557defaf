#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// What the demo was started with (command line) or told since (the control page).
struct DemoSettings
{
    // The version of the installed layout (its ver.dll), which the client never rewrites.
    static constexpr char InstalledVersion[] = "1.0";

    // The client version "getver4pro" announces; back to InstalledVersion once the update
    // download has been served, so that the updated client logs in instead of updating again.
    QString version = QString::fromLatin1(InstalledVersion);
    int delayMs = 0;                            // delay before every SOAP answer
    QString fault;                              // when set, every SOAP answer is this fault
    QStringList unanswered;                     // SOAP operations that get no answer at all
    QString baseUrl;                            // "http://127.0.0.1:PORT"
    QString dataDir;                            // where files the demo generates are kept
    QHash<QString, int> calls;                  // SOAP requests received, by operation
    QString updateFile;                         // what the update download serves (empty: Tessival)
    QString feedMode = QStringLiteral("normal");  // how the quote feed answers (QuoteFeed.cpp)

    // Answers given in place of an operation's own (POST /demo/override): the result text and
    // how many more requests get it (-1: all, until the override is cleared).
    struct Override
    {
        QString result;
        int remaining = -1;
    };
    QHash<QString, Override> overrides;

    static DemoSettings &instance()
    {
        static DemoSettings settings;
        return settings;
    }
};
