// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapColumns.h"

#include "FormatBytes.h"
#include "MapState.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <optional>

// Builds the map's columns from functions that compute a cell from the state and an item when
// called, so a column stores no values per entry. Most columns pair a display text with a raw
// value, such as a formatted size with its byte count. The free functions around them turn sizes,
// day numbers and signed differences into the fractions and texts to show.
double shareOf(std::int64_t part, std::int64_t whole)
{
    // A whole of 0 or less gives 0 instead of a division by zero, and the clamp holds the result
    // within 0 to 1 even if the part is larger than the whole. 512 of 2048 gives 0.25.
    return whole > 0 ? std::clamp(double(part) / double(whole), 0.0, 1.0) : 0.0;
}

QString percentText(double fraction)
{
    // Takes a fraction, not a percentage: 0.256 becomes “25.6 %”. A plain %1 ignores the locale,
    // so the decimal sign is a point everywhere.
    return QStringLiteral("%1 %").arg(fraction * 100, 0, 'f', 1);
}

QList<MapColumn> defaultMapColumns()
{
    const auto size = [](const MapState&, const FolderItem& item) {
        return QVariant::fromValue(qint64(item.size()));
    };
    const auto share = [](const MapState& state, const FolderItem& item) {
        // The root has no parent; passing 0 as the whole makes its share 0.
        const std::uint32_t parent = state.index().parentOf(item.index());
        return QVariant(
            shareOf(item.size(), parent == TreeIndex::kNone ? 0 : state.item(parent).size()));
    };
    const auto entries = [](const MapState& state, const FolderItem& item) {
        return QVariant::fromValue(qint64(state.index().entriesBelow(item.index())));
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QCoreApplication::translate("MapColumns", "Name"),
         [](const MapState&, const FolderItem& item) { return QVariant(item.name()); },
         [](const MapState&, const FolderItem& item) { return QVariant(item.name().toLower()); }},
        {QCoreApplication::translate("MapColumns", "Size"),
         [](const MapState&, const FolderItem& item) {
             return QVariant(QString::fromStdString(formatBytes(item.size())));
         },
         size, right},
        {QCoreApplication::translate("MapColumns", "Share"), share, size, right, true},
        {QCoreApplication::translate("MapColumns", "Items"),
         [](const MapState& state, const FolderItem& item) {
             // Only folders show a count; a file's cell stays empty.
             return item.isFolder() ? QVariant(QLocale().toString(
                                          qint64(state.index().entriesBelow(item.index()))))
                                    : QVariant(QString());
         },
         entries, right},
        {QCoreApplication::translate("MapColumns", "Modified"),
         [](const MapState&, const FolderItem& item) {
             return QVariant(dayText(item.modifiedDay()));
         },
         [](const MapState&, const FolderItem& item) { return QVariant(item.modifiedDay()); },
         right},
    };
}

QDate dateOfDay(std::uint16_t day)
{
    // Day numbers start at 1 for 1970-01-01, hence the subtraction: 366 gives 1971-01-01.
    return QDate(1970, 1, 1).addDays(qint64(day) - 1);
}

QString dayText(std::uint16_t day)
{
    // The unknown marker must be caught before the conversion, which would turn it into a date
    // like any other number.
    if (day == ModifiedDay::kUnknown)
        return {};
    return dateOfDay(day).toString(Qt::ISODate);
}

QString signedBytesText(std::int64_t delta)
{
    // Negating INT64_MIN is not defined, and no file system holds that much anyway.
    const std::int64_t magnitude = delta < 0 ? -std::max(delta, -INT64_MAX) : delta;
    const QString text = QString::fromStdString(formatBytes(magnitude));
    if (delta > 0)
        return u'+' + text;
    // Uses the true minus sign U+2212, not a hyphen. The text was made from the magnitude, so the
    // sign is not doubled, and 0 gets none.
    return delta < 0 ? QChar(0x2212) + text : text;
}

MapColumn changeMapColumn(std::shared_ptr<const TreeComparison> comparison)
{
    // The captured pointer is copied into both functions of the column, so the comparison lives as
    // long as the column does.
    const auto delta = [comparison](const FolderItem& item) -> std::optional<std::int64_t> {
        // An index means something only within its own tree, so an item of another tree has no
        // change to show.
        if (item.tree() != &comparison->current())
            return std::nullopt;
        return comparison->delta(item);
    };
    return {QCoreApplication::translate("MapColumns", "Change"),
            [delta](const MapState&, const FolderItem& item) {
                const auto change = delta(item);
                return change ? QVariant(signedBytesText(*change)) : QVariant(QString());
            },
            [delta](const MapState&, const FolderItem& item) {
                // An item without a known change counts as 0 here, the same as an unchanged one,
                // though its text is empty.
                return QVariant::fromValue(qint64(delta(item).value_or(0)));
            },
            Qt::AlignRight | Qt::AlignVCenter};
}
