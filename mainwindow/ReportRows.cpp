/*
 * Builds and reads the report rows of the list views. The pictures are drawn in code: picture()
 * keeps the four 24-pixel images in a static list, and rowIcon caches one 48-by-24 icon for each
 * pair of state and image index, with the state picture on the left and the image on the right.
 * setImages stores both indices in data roles of column 0, where imageIndex and stateIndex read
 * them back. newReportRow fills the cells and the two hidden columns, styles the action cells and
 * sets the download arrow from reportFilePath.
 */
#include "ReportRows.h"

#include "ReportText.h"
#include "service/ReplyText.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QTreeWidget>

namespace ReportRows {

namespace {

// Both roles live on column 0; a row that was never given them reads back as NoImage.
constexpr int ImageRole = Qt::UserRole + 1;
constexpr int StateRole = Qt::UserRole + 2;
// The type and id columns that setColumns appends after the captions.
constexpr int HiddenColumns = 2;

QPixmap drawDocument(const QColor &colour, const QString &letter)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(Qt::white);
    // The half-pixel offsets put the 1-pixel outline exactly on whole pixels, so the page edge
    // stays sharp.
    painter.drawRect(QRectF(4.5, 1.5, 15, 21));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The coloured band is wider than the page (2 to 22 against 4.5 to 19.5), so it sticks out on
    // both sides over the outline.
    painter.drawRect(QRectF(2, 10, 20, 9));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(8);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(2, 10, 20, 9), Qt::AlignCenter, letter);
    return pixmap;
}

QPixmap drawStar()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    // Ten points, 36 degrees apart and starting from the top, alternate between the outer radius
    // 10.5 and the inner radius 4.5 to trace five points; i = 0 is the tip at (12, 2).
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? 4.5 : 10.5;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(12 + radius * std::cos(angle), 12.5 + radius * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    painter.setPen(QPen(QColor(200, 140, 0), 1));
    painter.setBrush(QColor(255, 200, 40));
    painter.drawPath(star);
    return pixmap;
}

QPixmap drawArrow()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A downward arrow: a shaft from x 9 to 15 down to y 11, then a head from x 4 to 20 ending at
    // the tip (12, 21).
    const QPolygonF arrow{{9, 3}, {15, 3}, {15, 11}, {20, 11}, {12, 21}, {4, 11}, {9, 11}};
    painter.setPen(QPen(QColor(0, 110, 0), 1));
    painter.setBrush(QColor(40, 180, 60));
    painter.drawPolygon(arrow);
    return pixmap;
}

QIcon drawRowIcon(int state, int image)
{
    // Two 24-pixel slots side by side, the state picture first and the image second.
    QPixmap pixmap(48, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (state != NoImage)
        painter.drawPixmap(0, 0, picture(state));
    if (image != NoImage)
        painter.drawPixmap(24, 0, picture(image));
    return QIcon(pixmap);
}

// Few pairs of pictures exist: each is drawn once and shared by the rows that show it.
QIcon rowIcon(int state, int image)
{
    // With neither picture the row gets a null icon, and nothing is cached.
    if (state == NoImage && image == NoImage)
        return {};
    // Entries are kept for the whole run; a pair seen before reuses its stored icon.
    static QHash<QPair<int, int>, QIcon> icons;
    const QPair<int, int> key(state, image);
    auto it = icons.constFind(key);
    if (it == icons.constEnd())
        it = icons.insert(key, drawRowIcon(state, image));
    return it.value();
}

} // namespace

QPixmap picture(int index)
{
    // The list order follows the constants StarImage to DownloadedImage: 0 is the star, 1 PDF, 2
    // DOC, 3 the arrow.
    static const QList<QPixmap> pictures{drawStar(), drawDocument(QColor(200, 30, 30), QStringLiteral("PDF")),
                                         drawDocument(QColor(30, 80, 190), QStringLiteral("DOC")), drawArrow()};
    // Any index outside 0 to 3, NoImage included, gives a null pixmap.
    return index >= 0 && index < pictures.size() ? pictures.at(index) : QPixmap();
}

int imageIndex(const QTreeWidgetItem *row)
{
    const QVariant value = row->data(0, ImageRole);
    return value.isValid() ? value.toInt() : NoImage;
}

int stateIndex(const QTreeWidgetItem *row)
{
    const QVariant value = row->data(0, StateRole);
    return value.isValid() ? value.toInt() : NoImage;
}

void setImages(QTreeWidgetItem *row, int state, int image)
{
    row->setData(0, StateRole, state);
    row->setData(0, ImageRole, image);
    row->setIcon(0, rowIcon(state, image));
}

int stateIndexOfType(const QString &type)
{
    const QString lower = type.toLower();
    if (lower == QLatin1String("pdf"))
        return PdfImage;
    if (lower == QLatin1String("doc"))
        return DocImage;
    return NoImage;
}

int visibleColumns(const QTreeWidget *list)
{
    // For example, 8 columns give 6 visible ones; qMax keeps a list with fewer than two columns at
    // 0.
    return qMax(0, list->columnCount() - HiddenColumns);
}

// A row keeps its own layout when it is copied into a list of the other one (the filter
// list's copies after a load that changed the columns and failed): read it by its own values.
QString type(const QTreeWidgetItem *row)
{
    // In a row of 8 columns the type is text(6) and the id is text(7).
    return row->columnCount() >= HiddenColumns ? row->text(row->columnCount() - 2) : QString();
}

QString id(const QTreeWidgetItem *row)
{
    return row->columnCount() >= HiddenColumns ? row->text(row->columnCount() - 1) : QString();
}

QString title(const QTreeWidgetItem *row)
{
    // The title is at column 2 only when the row has at least 8 columns (6 visible); with 5
    // columns (3 visible) it is the caption.
    return row->columnCount() - HiddenColumns >= 6 ? row->text(2) : row->text(0);
}

void setColumns(QTreeWidget *list, const QList<QPair<QString, int>> &columns)
{
    QStringList captions;
    for (const auto &column : columns)
        captions.append(column.first);
    // Two empty captions for the hidden type and id columns.
    captions << QString() << QString();
    list->setColumnCount(static_cast<int>(captions.size()));
    list->setHeaderLabels(captions);
    for (int i = 0; i < list->columnCount(); ++i) {
        // Exactly the two appended columns are hidden, and widths are set only for the given ones.
        const bool hidden = i >= columns.size();
        list->setColumnHidden(i, hidden);
        if (!hidden)
            list->setColumnWidth(i, columns.at(i).second);
    }
}

void styleActionCells(QTreeWidgetItem *row)
{
    // The loop starts at column 1, so the caption is never styled as an action cell.
    for (int column = 1; column < row->columnCount(); ++column) {
        const QString text = row->text(column).trimmed();
        if (text == QStringLiteral("点击预览") || text == QStringLiteral("点击阅读")) {
            row->setForeground(column, QColor(0, 0, 255));
            QFont font = row->font(column);
            font.setBold(true);
            row->setFont(column, font);
        }
    }
}

QTreeWidgetItem *newReportRow(const QStringList &cells, const ReportRecord &record)
{
    auto *row = new QTreeWidgetItem;
    // The shown cells are cut; the type and the id, in hidden columns, stay the row's own.
    for (int column = 0; column < cells.size(); ++column)
        row->setText(column, BoundedText(cells.at(column), MaxCellLength));
    // The type and id follow the cells directly, so a row with one cell for each visible column
    // lines up with the list's hidden columns.
    row->setText(int(cells.size()), record.type);
    row->setText(int(cells.size()) + 1, record.id);
    styleActionCells(row);
    const QString path = reportFilePath(record.title, record.type);
    // An empty path, when the title and type make no file name, counts as not downloaded.
    const bool downloaded = !path.isEmpty() && QFile::exists(path);
    // For example, a "PDF" report whose file exists gets state 1 and image 3: the PDF page with
    // the arrow beside it.
    setImages(row, stateIndexOfType(record.type), downloaded ? DownloadedImage : NoImage);
    return row;
}

QTreeWidgetItem *copyRow(const QTreeWidgetItem *row)
{
    // clone copies the texts, data roles and icons of every column, and the row's children.
    return row->clone();
}

QTreeWidgetItem *singleSelectedRow(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.size() == 1 ? selected.first() : nullptr;
}

} // namespace ReportRows
