/*
 * Generates the bytes of a demo report file on demand from the report's fields alone.
 * demoReportFile sends doc reports to an RTF writer and all others to a minimal hand-built PDF.
 * Both writers pad their output with filler whose size grows with id % 4.
 */
#include "ReportFiles.h"

#include <QDateTime>

namespace {

QByteArray pdfFile(const DemoReport &report)
{
    const QByteArray date = QDateTime::fromSecsSinceEpoch(report.pubdate).toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    const QByteArray content = "BT /F1 18 Tf 60 760 Td (Tessival demo report " + QByteArray::number(report.id)
        + ") Tj 0 -28 Td /F1 12 Tf (Published " + date + ") Tj ET\n";
    // Some bulk, so that a download takes more than one read.
    QByteArray filler;
    // For id 100001, id % 4 is 1, so the filler aims at 64 KiB; the loop stops only once the
    // target is reached, so it may pass it by part of a line.
    const int fillerSize = 32 * 1024 * (1 + report.id % 4);
    filler.reserve(fillerSize);
    for (int i = 0; filler.size() < fillerSize; ++i)
        filler += "% demo filler line " + QByteArray::number(i) + '\n';

    // Objects are numbered from 1 in list order, which the R references rely on; the last stream
    // is referenced by no page and only adds size.
    QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R"
        " /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(filler.size()) + " >>\nstream\n" + filler + "endstream",
    };
    QByteArray pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Each object's byte offset is noted before the object is appended, for the
        // cross-reference table.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table has one entry more than there are objects because entry 0 is the free-list head;
    // each offset is padded to 10 digits.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray rtfText(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (code < 128 && c != u'\\' && c != u'{' && c != u'}')
            out += static_cast<char>(code);
        else
            out += "\\u" + QByteArray::number(static_cast<short>(code)) + '?';
    }
    return out;
}

QByteArray docFile(const DemoReport &report)
{
    QByteArray doc = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0 SimSun;}}\\f0\\fs28 ";
    doc += rtfText(report.title) + "\\par\\fs22 ";
    doc += rtfText(QStringLiteral("演示报告编号 %1").arg(report.id)) + "\\par ";
    const QByteArray paragraph = rtfText(QStringLiteral("本文档由演示服务生成，仅用于展示报告下载与阅读。")) + "\\par ";
    // The paragraph repeats 200 × (1 + id % 4) times, e.g. 400 times for id 100001.
    for (int i = 0; i < 200 * (1 + report.id % 4); ++i)
        doc += paragraph;
    doc += "}\n";
    return doc;
}

} // namespace

QByteArray demoReportFile(const DemoReport &report)
{
    return report.type == QLatin1String("doc") ? docFile(report) : pdfFile(report);
}
