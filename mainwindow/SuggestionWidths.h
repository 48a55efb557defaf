#pragma once

#include "service/CodeTable.h"

#include <QFont>
#include <QList>

// The advance of each record's suggestion line (CodeEntryRules::SuggestionLine) in a font, for
// one code table. A prefix of three characters can match a thousand records; measured once per
// table, the widest of a search's lines is found on each keystroke without laying one out.
class SuggestionWidths
{
public:
    // The advances of the table's lines in the font, by record index; measured again only when
    // the table or the font changed since the last call.
    const QList<int> &advances(const TarrayRecord &table, const QFont &font);

private:
    // Shares the records measured: any change to the table leaves it holding the old ones, so
    // a table loaded again is never taken for the one measured.
    TarrayRecord m_table;
    QFont m_font;
    QList<int> m_advances;
    bool m_measured = false;
};
