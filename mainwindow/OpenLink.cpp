#include "OpenLink.h"

#include "desktop/MessageBox.h"
#include "desktop/WindowOwners.h"
#include "platform/Shell.h"

#include <QPointer>
#include <QWidget>

void OpenLink(QWidget *owner, const QString &address)
{
    // The opener may fail after the owner, a dialog, has closed.
    const QPointer<QWidget> box(owner);
    Shell::open(address, [box, address] {
        MessageBox::information(box ? box.data() : mainFormWidget(),
                                QStringLiteral("无法打开网页，请在浏览器中访问：\n%1").arg(address));
    });
}
