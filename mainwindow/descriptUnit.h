#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QString>

class QWebEngineView;

// The summary window of a report: one browser filling it. Its page is served from memory
// through the scheme "tessival-summary", so pages of any size show (a page set as HTML text
// is limited to 2 MB).
class TdescriptForm : public QDialog
{
    Q_OBJECT
public:
    explicit TdescriptForm(QWidget *owner = nullptr);
    ~TdescriptForm() override;

    // Registers the summary scheme; must run before the application object exists.
    static void registerScheme();

    // The page of a summary text: the text unchanged inside a pre block.
    static QString pageText(const QString &summary);

    // Shows the page (code page 936 bytes, as its meta element says).
    void showPage(const QString &page);

    QWebEngineView *content = nullptr;

private:
    QString m_pageKey;
};

extern QPointer<TdescriptForm> descriptForm;
