// The main window's status bar (the index ticker's labels and the network gauge) and its timers.

#include "MainUnit.h"

#include "IndexFeedRequest.h"
#include "IndexTicker.h"
#include "desktop/AnimateGauge.h"
#include "platform/Clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTimer>

void TMainForm::setupStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("bsSkinStatusBar1"));
    bar->setSizeGripEnabled(false);

    auto *ticker = new QWidget(bar);
    ticker->setObjectName(QStringLiteral("TickerPanel"));
    ticker->setFixedWidth(633);
    auto *tickerLayout = new QHBoxLayout(ticker);
    tickerLayout->setContentsMargins(4, 0, 4, 0);
    tickerLayout->setSpacing(4);
    auto addIndex = [&](const QString &caption, const QString &name) {
        tickerLayout->addWidget(new QLabel(caption, ticker));
        auto *value = new QLabel(QStringLiteral("0.00 0.00"), ticker);
        value->setObjectName(name);
        value->setMinimumWidth(90);
        tickerLayout->addWidget(value);
        return value;
    };
    ShIndexText = addIndex(QStringLiteral("上证:"), QStringLiteral("ShIndexText"));
    SZIndexText = addIndex(QStringLiteral("深证:"), QStringLiteral("SZIndexText"));
    HS300IndexText = addIndex(QStringLiteral("沪深300:"), QStringLiteral("HS300IndexText"));
    HSIIndexText = addIndex(QStringLiteral("恒生指数:"), QStringLiteral("HSIIndexText"));
    tickerLayout->addStretch(1);
    bar->addWidget(ticker);

    auto *network = new QWidget(bar);
    network->setObjectName(QStringLiteral("NetworkPanel"));
    network->setFixedWidth(218);
    auto *networkLayout = new QHBoxLayout(network);
    networkLayout->setContentsMargins(4, 0, 4, 0);
    networkLayout->addWidget(new QLabel(QStringLiteral("网络状态:"), network));
    StatusProcc = new TAnimateGauge(network);
    StatusProcc->setObjectName(QStringLiteral("StatusProcc"));
    StatusProcc->setFixedSize(129, 13);
    networkLayout->addWidget(StatusProcc);
    networkLayout->addStretch(1);
    bar->addPermanentWidget(network);
}

void TMainForm::setupTimers()
{
    CMTimer = new QTimer(this);
    CMTimer->setObjectName(QStringLiteral("CMTimer"));
    CMTimer->setInterval(10000);
    connect(CMTimer, &QTimer::timeout, this, &TMainForm::CMTimerTimer);
    CMTimer->start();

    UpdateIndexTimer = new QTimer(this);
    UpdateIndexTimer->setObjectName(QStringLiteral("UpdateIndexTimer"));
    UpdateIndexTimer->setInterval(5000);
    connect(UpdateIndexTimer, &QTimer::timeout, this, &TMainForm::UpdateIndexTimerTimer);

    Userinfotimer = new QTimer(this);
    Userinfotimer->setObjectName(QStringLiteral("Userinfotimer"));
    Userinfotimer->setInterval(60000);
    connect(Userinfotimer, &QTimer::timeout, this, &TMainForm::UserinfotimerTimer);
}

void TMainForm::placeStockListPanel()
{
    StockListPnl->move(SearchKey ? SearchKey->x() : 0, 146);
}


void TMainForm::UpdateIndexTimerTimer()
{
    // The timer stays off while the request runs, so two ticks never overlap. The request
    // does not block the window and ends at its time-out when the feed does not answer.
    UpdateIndexTimer->stop();
    if (m_indexRequest)
        return;
    // The first tick after the login shows the latest values at any hour. Later ticks outside
    // the market's hours send nothing and only wait, so that a client started before the
    // market opens, or left running overnight, picks the ticker up when the hours come.
    if (m_indexTickerStarted && !IndexTicker::withinHourWindow(Clock::now().time())) {
        UpdateIndexTimer->start();
        return;
    }
    m_indexTickerStarted = true;
    auto *request = new IndexFeedRequest(this);
    m_indexRequest = request;
    connect(request, &IndexFeedRequest::finished, this, [this, request](bool ok, const QString &body) {
        if (ok)
            showIndexFeed(body);
        m_indexRequest = nullptr;
        request->deleteLater();
        // A failed request re-arms the ticker too: one lost answer must not end it.
        UpdateIndexTimer->start();
    });
    request->start();
}

IndexFeedRequest *TMainForm::indexFeedRequest() const
{
    return m_indexRequest;
}

void TMainForm::showIndexFeed(const QString &reply)
{
    const QList<std::optional<IndexTicker::LabelState>> states = IndexTicker::labelStates(reply);
    QLabel *const labels[IndexTicker::LabelCount] = {ShIndexText, SZIndexText, HS300IndexText, HSIIndexText};
    for (int i = 0; i < states.size(); ++i) {
        if (!states.at(i))
            continue;
        labels[i]->setText(states.at(i)->text);
        QPalette palette = labels[i]->palette();
        palette.setColor(QPalette::WindowText, states.at(i)->colour);
        labels[i]->setPalette(palette);
    }
}
