// SPDX-License-Identifier: GPL-3.0-or-later
#include "MountTable.h"

#include <QFile>
#include <sys/sysmacros.h>

namespace {

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

std::optional<int> toInt(QByteArrayView text)
{
    bool ok = false;
    const int value = text.toByteArray().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<dev_t> toDevice(QByteArrayView text)
{
    const qsizetype colon = text.indexOf(':');
    if (colon < 0)
        return std::nullopt;
    bool okMajor = false;
    bool okMinor = false;
    const uint major = text.first(colon).toByteArray().toUInt(&okMajor);
    const uint minor = text.sliced(colon + 1).toByteArray().toUInt(&okMinor);
    if (!okMajor || !okMinor)
        return std::nullopt;
    return makedev(major, minor);
}

std::optional<MountRecord> parseLine(QByteArrayView line)
{
    const QList<QByteArray> fields = line.toByteArray().split(' ');
    // The optional fields end at a lone "-"; the three fields after it are mandatory.
    const qsizetype separator = fields.indexOf(QByteArray("-"), 6);
    if (fields.size() < 10 || separator < 0 || separator + 3 > fields.size())
        return std::nullopt;
    const auto mountId = toInt(fields[0]);
    const auto parentId = toInt(fields[1]);
    const auto device = toDevice(fields[2]);
    if (!mountId || !parentId || !device || fields[3].isEmpty() || fields[4].isEmpty())
        return std::nullopt;
    MountRecord record;
    record.mountId = *mountId;
    record.parentId = *parentId;
    record.device = *device;
    record.root = unescapeMountField(fields[3]);
    record.mountPoint = unescapeMountField(fields[4]);
    record.fsType = unescapeMountField(fields[separator + 1]);
    record.source = unescapeMountField(fields[separator + 2]);
    return record;
}

} // namespace

QByteArray unescapeMountField(QByteArrayView field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) &&
            isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            const int value =
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            out.append(char(value & 0xff));
            i += 3;
        } else {
            out.append(field[i]);
        }
    }
    return out;
}

QList<MountRecord> parseMountInfo(QByteArrayView text)
{
    QList<MountRecord> records;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        if (auto record = parseLine(text.sliced(start, end - start)))
            records.append(std::move(*record));
        start = end + 1;
    }
    return records;
}

std::optional<QByteArray> readMountInfo()
{
    // A procfs file reports size 0, so read until the end rather than by size.
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    return file.readAll();
}
