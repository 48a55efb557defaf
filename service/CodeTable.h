#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One stock of a code table. Each field keeps at most its capacity in code page 936 bytes
// (market 2, code 8, code2 8, simcode 6, name 20), cut at whole characters.
struct TCodeRecord
{
    QString market;
    QString code;
    QString code2;
    QString simcode;
    QString name;
};

using TarrayRecord = QList<TCodeRecord>;

extern TarrayRecord CodeTable;     // Shanghai and Shenzhen, from "codetable.dat"
extern TarrayRecord HKCodeTable;   // Hong Kong, from "codetablehk.dat"

bool LoadCodeTable();
bool LoadHKCodeTable();

// The first record whose field named by key ("code", "simcode", "code2", "name"; any case)
// equals value exactly; when none matches only rec.code is emptied.
void FindCode(const QString &value, const QString &key, TCodeRecord &rec);
void FindHKCode(const QString &value, const QString &key, TCodeRecord &rec);

// The existing file's path as the viewers take it; empty when the file does not exist.
QString GetShortPath(const QString &path);
