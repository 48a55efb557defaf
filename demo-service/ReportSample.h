#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The demo's research reports: a deterministic sample generated from the report number and
// today's date, so every run of the demo on the same day serves the same list.
struct DemoReport
{
    int id = 0;
    QString title;
    QString type;          // "pdf" or "doc"
    qint64 pubdate = 0;    // seconds since 1970 (local time, as UNIX_TIMESTAMP gives)
    QString writer;        // empty for a few reports: their record line has an empty field
    QString trade;
    QString pjstockcode;   // six digits, or empty for reports about no single stock
    QString pjtype;        // rating, "无评级" when the report rates nothing
    int guessindex = 0;    // index opinion: 0 none, 1 up, 2 flat, 3 down
};

// A stock that reports rate. Its own name: the code tables' DemoStock is another type, and two
// definitions under one name in one program are undefined behaviour.
struct ReportStock
{
    QString code;   // six digits
    QString name;
};

class ReportSample
{
public:
    static ReportSample &instance();

    // Regenerates the sample with the given number of reports (tests ask for large ones).
    void setCount(int count);
    int count() const { return m_reports.size(); }

    // Newest first.
    const QList<DemoReport> &reports() const { return m_reports; }
    const DemoReport *find(int id) const;

    static const QStringList &writers();
    static const QStringList &trades();
    static const QList<ReportStock> &stocks();
    static const ReportStock *findStock(const QString &code);
    static const QStringList &ratings();
    // How many reports of the sample rate the stock (six digits) to buy, to hold and to sell.
    struct RatingCounts
    {
        int buy = 0;
        int hold = 0;
        int sell = 0;
    };
    RatingCounts ratingCounts(const QString &code) const;

    // What "getcontent" says of a report, decided by its number.
    enum class ContentKind { File, MissingFile, Text, Refused };
    static ContentKind contentKind(int id);
    static bool asksBeforeAccess(int id);

    // The parameters of the last request of each report or my-stock operation, for tests
    // (GET /demo/lastrequest?op=NAME answers them one a line).
    static QHash<QString, QStringList> &lastRequests();
    // The summary: short for most reports; a few carry a very long one.
    static QString summary(const DemoReport &report);

private:
    ReportSample();
    QList<DemoReport> m_reports;
};
