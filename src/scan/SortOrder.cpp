// SPDX-License-Identifier: GPL-3.0-or-later
#include "SortOrder.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <string>

namespace {

// A name's sort key: NFC-normalised UTF-8, whose byte order is Unicode scalar order; the
// raw bytes for names that are not valid UTF-8. The first eight bytes, big-endian, decide
// most comparisons without touching the names.
struct NameKey
{
    std::uint64_t prefix = 0;
    std::string_view bytes;
    std::uint32_t row = 0;
};

struct SizeKey
{
    std::int64_t size = 0;
    std::uint32_t row = 0;
};

std::uint64_t prefixOf(std::string_view bytes)
{
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::uint8_t byte = i < bytes.size() ? std::uint8_t(bytes[i]) : 0;
        prefix = (prefix << 8) | byte;
    }
    return prefix;
}

bool isAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

// Names are never changed by NFC while they are ASCII, so only the others are converted.
std::string normalisedKey(std::string_view bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError())
        return std::string(bytes);
    return text.normalized(QString::NormalizationForm_C).toStdString();
}

bool nameLess(const NameKey& a, const NameKey& b)
{
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix;
    return a.bytes < b.bytes;
}

std::vector<NameKey> nameKeys(const std::vector<FolderItem>& children,
                              std::vector<std::string>& owned)
{
    std::vector<NameKey> keys(children.size());
    std::vector<std::uint32_t> converted;
    for (std::uint32_t row = 0; row < children.size(); ++row) {
        keys[row].row = row;
        keys[row].bytes = children[row].nameBytes();
        if (!isAscii(keys[row].bytes))
            converted.push_back(row);
    }
    owned.reserve(converted.size());
    for (const std::uint32_t row : converted) {
        owned.push_back(normalisedKey(keys[row].bytes));
        keys[row].bytes = owned.back();
    }
    for (NameKey& key : keys)
        key.prefix = prefixOf(key.bytes);
    return keys;
}

template <typename Key>
std::vector<FolderItem> inKeyOrder(const std::vector<FolderItem>& children,
                                   const std::vector<Key>& keys)
{
    std::vector<FolderItem> sorted;
    sorted.reserve(children.size());
    for (const Key& key : keys)
        sorted.push_back(children[key.row]);
    return sorted;
}

std::vector<FolderItem> sortedByName(const std::vector<FolderItem>& children, bool descending)
{
    std::vector<std::string> owned;
    std::vector<NameKey> keys = nameKeys(children, owned);
    if (descending)
        std::stable_sort(keys.begin(), keys.end(),
                         [](const NameKey& a, const NameKey& b) { return nameLess(b, a); });
    else
        std::stable_sort(keys.begin(), keys.end(), nameLess);
    return inKeyOrder(children, keys);
}

std::vector<FolderItem> sortedBySize(const std::vector<FolderItem>& children, bool descending)
{
    std::vector<SizeKey> keys(children.size());
    for (std::uint32_t row = 0; row < children.size(); ++row)
        keys[row] = {children[row].size(), row};
    if (descending)
        std::stable_sort(keys.begin(), keys.end(),
                         [](const SizeKey& a, const SizeKey& b) { return b.size < a.size; });
    else
        std::stable_sort(keys.begin(), keys.end(),
                         [](const SizeKey& a, const SizeKey& b) { return a.size < b.size; });
    return inKeyOrder(children, keys);
}

} // namespace

QString sortOrderLabel(SortOrder order)
{
    switch (order) {
    case SortOrder::nameAsc:
        return QStringLiteral("Name Ascending (A-Z)");
    case SortOrder::nameDesc:
        return QStringLiteral("Name Descending (Z-A)");
    case SortOrder::sizeAsc:
        return QStringLiteral("Size Ascending (Smallest First)");
    case SortOrder::sizeDesc:
        return QStringLiteral("Size Descending (Largest First)");
    }
    return {};
}

std::vector<FolderItem> sortedChildren(const std::vector<FolderItem>& children, SortOrder order)
{
    switch (order) {
    case SortOrder::nameAsc:
    case SortOrder::nameDesc:
        return sortedByName(children, order == SortOrder::nameDesc);
    case SortOrder::sizeAsc:
    case SortOrder::sizeDesc:
        return sortedBySize(children, order == SortOrder::sizeDesc);
    }
    return children;
}
