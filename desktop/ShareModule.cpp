/*
 * Sets up the client's look once at start-up: the constructor loads a zlib-packed style sheet from
 * the client's linked resources, registers itself as the global ShareModule, then sets the Fusion
 * style, a 9-point CJK font and the skin as the application's style sheet. Missing or damaged skin
 * data throws Error.
 */
#include "ShareModule.h"

#include "FontMapping.h"
#include "platform/Error.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>

#include <zlib.h>

TShareModule *ShareModule = nullptr;

// The client's resources live in a static library: naming them here keeps them linked in.
static void initClientResources()
{
    // Must be called from outside any namespace, which is why it is a file-level static function.
    Q_INIT_RESOURCE(client);
}

namespace {

QByteArray inflateStream(const QByteArray &packed)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throw Error(QStringLiteral("zlib cannot start inflating"));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = static_cast<uInt>(packed.size());
    QByteArray out;
    char buffer[16384];
    int status = Z_OK;
    // Output comes in 16 KB pieces, each appended as it is produced; a truncated stream stops with
    // Z_BUF_ERROR once the input runs out.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    // The inflater is always released before the status is checked, so a throw leaves nothing
    // allocated.
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw Error(QStringLiteral("the stored skin is not a complete zlib stream"));
    return out;
}

} // namespace

TShareModule::TShareModule(QObject *parent)
    : QObject(parent)
    , m_skinData(LoadStoredSkin())
{
    ShareModule = this;
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QFont font(FontMapping::cjkFamily(), 9);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
    // The style sheet is applied after the style and the font are set.
    qApp->setStyleSheet(m_skinData);
}

QString TShareModule::LoadStoredSkin(const QString &resource)
{
    // Resources are registered before the path is opened; without this step the resource file
    // would not be found.
    initClientResources();
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("the skin %1 is missing").arg(resource));
    return QString::fromUtf8(inflateStream(file.readAll()));
}
