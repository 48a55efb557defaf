#pragma once

#include <QPixmap>
#include <QWidget>

// The brand picture at the right of the tool bar: it fills the room the bar leaves it as far as
// its proportions allow, at the bar's right end, and is never stretched out of shape.
class BrandBanner : public QWidget
{
    Q_OBJECT
public:
    explicit BrandBanner(const QPixmap &picture, QWidget *parent = nullptr);

    // Where the picture shows: the largest rectangle of its proportions that fits, at the right.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};
