#pragma once

#include <QObject>
#include <QString>

// The shared module of the client, created second at start-up and kept for the run: it
// carries the skin of every window. The skin is a style sheet stored zlib-compressed as the
// resource "skin.ini"; making the module applies it, with its base style and font, to the
// whole application, so it must exist before the first skinned window is shown.
class TShareModule : public QObject
{
public:
    explicit TShareModule(QObject *parent = nullptr);

    // The style sheet of the skin.
    QString SkinData() const { return m_skinData; }

    // Inflates a stored skin; throws Error when the resource is missing or not a zlib stream.
    static QString LoadStoredSkin(const QString &resource = QStringLiteral(":/skin.ini"));

private:
    QString m_skinData;
};

extern TShareModule *ShareModule;
