// SPDX-License-Identifier: GPL-3.0-or-later
#include "SortOrder.h"

#include <QString>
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

enum class NameForm
{
    composed,
    mayNeedComposing,
    notUtf8
};

// Scalars that are in NFC on their own and never combine with a neighbour: Latin up to
// the combining marks, CJK ideographs and Hangul syllables. A name made only of these is
// its own NFC form, which spares the conversion for most non-ASCII names.
bool staysComposed(char32_t scalar)
{
    return scalar < 0x300 || (scalar >= 0x4e00 && scalar < 0xa000) ||
           (scalar >= 0xac00 && scalar < 0xd7a4);
}

// One strict UTF-8 pass: overlong forms, surrogates and scalars beyond U+10FFFF are not
// UTF-8, and such names keep their raw bytes as their key.
NameForm formOf(std::string_view bytes)
{
    NameForm form = NameForm::composed;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = std::uint8_t(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
        if (length == 0 || lead >= 0xf8 || i + length > bytes.size())
            return NameForm::notUtf8;
        char32_t scalar = lead & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = std::uint8_t(bytes[i + k]);
            if ((next & 0xc0) != 0x80)
                return NameForm::notUtf8;
            scalar = (scalar << 6) | (next & 0x3f);
        }
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (scalar < kSmallest[length] || scalar > 0x10ffff ||
            (scalar >= 0xd800 && scalar < 0xe000))
            return NameForm::notUtf8;
        if (!staysComposed(scalar))
            form = NameForm::mayNeedComposing;
        i += length;
    }
    return form;
}

std::string composedKey(std::string_view bytes)
{
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    return text.normalized(QString::NormalizationForm_C).toStdString();
}

// Ties go to the earlier row, which makes the unstable std::sort give the stable order.
bool nameLess(const NameKey& a, const NameKey& b)
{
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix;
    const int order = a.bytes.compare(b.bytes);
    return order != 0 ? order < 0 : a.row < b.row;
}

bool nameGreater(const NameKey& a, const NameKey& b)
{
    if (a.prefix != b.prefix)
        return a.prefix > b.prefix;
    const int order = a.bytes.compare(b.bytes);
    return order != 0 ? order > 0 : a.row < b.row;
}

std::vector<NameKey> nameKeys(const std::vector<FolderItem>& children,
                              std::vector<std::string>& owned)
{
    std::vector<NameKey> keys(children.size());
    std::vector<std::uint32_t> converted;
    for (std::uint32_t row = 0; row < children.size(); ++row) {
        keys[row].row = row;
        keys[row].bytes = children[row].nameBytes();
        if (formOf(keys[row].bytes) == NameForm::mayNeedComposing)
            converted.push_back(row);
    }
    owned.reserve(converted.size());
    for (const std::uint32_t row : converted) {
        owned.push_back(composedKey(keys[row].bytes));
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
    std::sort(keys.begin(), keys.end(), descending ? nameGreater : nameLess);
    return inKeyOrder(children, keys);
}

std::vector<FolderItem> sortedBySize(const std::vector<FolderItem>& children, bool descending)
{
    std::vector<SizeKey> keys(children.size());
    for (std::uint32_t row = 0; row < children.size(); ++row)
        keys[row] = {children[row].size(), row};
    if (descending)
        std::sort(keys.begin(), keys.end(), [](const SizeKey& a, const SizeKey& b) {
            return a.size != b.size ? a.size > b.size : a.row < b.row;
        });
    else
        std::sort(keys.begin(), keys.end(), [](const SizeKey& a, const SizeKey& b) {
            return a.size != b.size ? a.size < b.size : a.row < b.row;
        });
    return inKeyOrder(children, keys);
}

} // namespace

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
