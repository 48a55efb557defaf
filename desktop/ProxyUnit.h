#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The proxy settings of this run (SysInfo): shown at creation, stored by 确认 when the server
// and port are valid, never saved to disk. A port number outside 1-65535 is refused with a
// message and the dialog stays open.
class TProxyForm : public QDialog
{
    Q_OBJECT
public:
    explicit TProxyForm(QWidget *parent = nullptr);

private:
    void BuildLayout();
    void FormCreate();
    // False when the input is refused and the dialog must stay open.
    bool BitBtn1Click();

    static constexpr int MinPort = 1;
    static constexpr int MaxPort = 65535;

    QCheckBox *ProxyEnabled = nullptr;
    QRadioButton *Socks5 = nullptr;
    QRadioButton *Socks4 = nullptr;
    QLineEdit *ProxyServer = nullptr;
    QLineEdit *ProxyPort = nullptr;
    QLineEdit *ProxyUserName = nullptr;
    QLineEdit *ProxyPassWd = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};

extern QPointer<TProxyForm> ProxyForm;
