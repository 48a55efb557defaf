#include "FontMapping.h"

#include <QFont>
#include <QStringList>

namespace FontMapping {

QString cjkFamily()
{
    return QStringLiteral("WenQuanYi Micro Hei");
}

void install()
{
    // Each list is tried in order; a face already listed is not added again.
    QFont::insertSubstitutions(QStringLiteral("宋体"), {cjkFamily(), QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("ARIAL"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

} // namespace FontMapping
