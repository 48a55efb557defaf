#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;

// The about box: the product's logo, its web address (a link that opens in the browser),
// the service telephone and the maker's credit line.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    QLabel *Logo = nullptr;
    QLabel *UrlLink = nullptr;
    QLabel *Phone = nullptr;
    QLabel *Credit = nullptr;

    // The maker's address as the link shows and opens it.
    static QString productAddress();
    // The logo, drawn for the box's width.
    static QPixmap logoPicture(int width, int height);

private:
    void openProductAddress();
};
