/*
 * Shows report summaries in a web view whose pages are served from memory. Each window's showPage
 * encodes its page to GBK bytes and stores them in one process-wide scheme handler under a new
 * numeric key. The view then loads a summary-scheme URL whose path is that key, and the handler
 * answers from its table. A window drops its key when it shows another page or is destroyed, so
 * the table keeps only the pages of live windows.
 */
#include "descriptUnit.h"

#include "platform/Gbk.h"

#include <QBuffer>
#include <QHash>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

// Becomes null by itself when the form is deleted.
QPointer<TdescriptForm> descriptForm;

namespace {

const QByteArray SchemeName = QByteArrayLiteral("tessival-summary");

// Serves the pages of the open summary windows from memory.
class SummarySchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    static SummarySchemeHandler &instance()
    {
        // The handler is created and installed on the default profile once, at first use. It stays
        // for the rest of the run, so forms destroyed late can still remove their keys.
        static SummarySchemeHandler *handler = [] {
            auto *created = new SummarySchemeHandler;
            QWebEngineProfile::defaultProfile()->installUrlSchemeHandler(SchemeName, created);
            return created;
        }();
        return *handler;
    }

    QString add(const QByteArray &page)
    {
        // Keys count up from 1 and are not reused within a run. A view still asking for an old key
        // therefore gets UrlNotFound rather than another window's page.
        const QString key = QString::number(++m_counter);
        m_pages.insert(key, page);
        return key;
    }

    void remove(const QString &key) { m_pages.remove(key); }

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        // With the path syntax, the URL's path is the bare key that showPage set, such as "3".
        const auto it = m_pages.constFind(job->requestUrl().path());
        if (it == m_pages.constEnd()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The buffer is a child of the job, so it is freed along with the job.
        auto *buffer = new QBuffer(job);
        buffer->setData(it.value());
        buffer->open(QIODevice::ReadOnly);
        job->reply(QByteArrayLiteral("text/html"), buffer);
    }

private:
    SummarySchemeHandler() = default;
    QHash<QString, QByteArray> m_pages;
    quint64 m_counter = 0;
};

} // namespace

TdescriptForm::TdescriptForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("descriptForm"));
    resize(636, 522);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content = new QWebEngineView(this);
    content->setObjectName(QStringLiteral("content"));
    layout->addWidget(content);
    content->setUrl(QUrl(QStringLiteral("about:blank")));
}

TdescriptForm::~TdescriptForm()
{
    if (!m_pageKey.isEmpty())
        SummarySchemeHandler::instance().remove(m_pageKey);
}

void TdescriptForm::registerScheme()
{
    QWebEngineUrlScheme scheme(SchemeName);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QString TdescriptForm::pageText(const QString &summary)
{
    return QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                          "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"
                          "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />"
                          "<title></title></head><body style=\"font-size:14px;\"><pre>")
        + summary + QStringLiteral("</pre></body></html>");
}

void TdescriptForm::showPage(const QString &page)
{
    SummarySchemeHandler &handler = SummarySchemeHandler::instance();
    // The previous page leaves the table before the new one is stored.
    if (!m_pageKey.isEmpty())
        handler.remove(m_pageKey);
    m_pageKey = handler.add(Gbk::encode(page));
    QUrl url;
    url.setScheme(QString::fromLatin1(SchemeName));
    url.setPath(m_pageKey);
    content->setUrl(url);
}
