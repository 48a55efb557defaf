/*
 * Measures the advance of each record's suggestion line and reuses the results while the same
 * shared table is asked for in the same font.
 */
#include "SuggestionWidths.h"

#include "service/CodeEntryRules.h"

#include <QFontMetrics>

const QList<int> &SuggestionWidths::advances(const TarrayRecord &table, const QFont &font)
{
    // The size check adds to the sharing test; a reloaded table holds new data and is measured
    // again.
    if (m_measured && m_table.isSharedWith(table) && m_table.size() == table.size() && m_font == font)
        return m_advances;
    const QFontMetrics metrics(font);
    m_advances.clear();
    m_advances.reserve(table.size());
    for (const TCodeRecord &record : table)
        m_advances.append(metrics.horizontalAdvance(CodeEntryRules::SuggestionLine(record)));
    m_table = table;
    m_font = font;
    m_measured = true;
    return m_advances;
}
