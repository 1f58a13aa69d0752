// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"
#include "ScanFileOpener.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <zlib.h>

// Scan files written into a temporary folder, and a compact outline of a tree to compare
// with: "name=size[child,child]" for folders, "name=size" for files, bytes outside
// printable ASCII as \xNN.
class ScanFileFixture
{
public:
    [[nodiscard]] std::string path(const std::string& name) const
    {
        return QFile::encodeName(m_dir.filePath(QString::fromStdString(name))).toStdString();
    }

    std::string write(const std::string& name, const QByteArray& bytes) const
    {
        QFile file(QString::fromStdString(path(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write fixture %s", name.c_str());
        return path(name);
    }

    std::string writeGzip(const std::string& name, const QByteArray& bytes) const
    {
        gzFile file = gzopen(path(name).c_str(), "wb");
        if (!file || gzwrite(file, bytes.constData(), unsigned(bytes.size())) != bytes.size())
            qFatal("cannot write fixture %s", name.c_str());
        gzclose(file);
        return path(name);
    }

    [[nodiscard]] ScanFileResult open(const std::string& file, ScanFileMeasure measure = {}) const
    {
        return openScanFiles(std::span(&file, 1), measure);
    }

private:
    QTemporaryDir m_dir;
};

inline std::string printableName(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            text += c;
            continue;
        }
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        text += escape;
    }
    return text;
}

// Iterative, so a very deep tree cannot overflow the stack.
inline std::string outline(FolderItem root)
{
    std::string text;
    std::vector<std::pair<FolderItem, std::uint32_t>> stack{{root, 0}};
    text += printableName(root.nameBytes()) + "=" + std::to_string(root.size()) + "[";
    while (!stack.empty()) {
        auto& [folder, row] = stack.back();
        if (row == folder.childCount()) {
            text += "]";
            stack.pop_back();
            continue;
        }
        if (row > 0)
            text += ",";
        const FolderItem child = folder.child(row++);
        text += printableName(child.nameBytes()) + "=" + std::to_string(child.size());
        if (child.isFolder()) {
            text += "[";
            stack.emplace_back(child, 0);
        }
    }
    return text;
}

// An export with each "mtime" cut to the first second of its day, as a tree keeps it,
// where an export written from a walk or a file keeps the second. Any bytes survive.
inline QByteArray mtimesToTheDay(const QByteArray& json)
{
    static const QRegularExpression mtime(QStringLiteral("\"mtime\":(\\d+)"));
    const QString text = QString::fromLatin1(json); // Latin-1: every byte stays one character
    QString result;
    qsizetype from = 0;
    for (const auto& match : mtime.globalMatch(text)) {
        const qint64 seconds = match.captured(1).toLongLong();
        result += text.mid(from, match.capturedStart() - from) +
                  QString("\"mtime\":%1").arg(seconds - seconds % ModifiedDay::kSecondsPerDay);
        from = match.capturedEnd();
    }
    return (result + text.mid(from)).toLatin1();
}

// Everything `out` holds, from its start.
inline std::string contentOf(std::FILE* out)
{
    std::fflush(out);
    std::string text;
    char buffer[1 << 16];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(::fileno(out), buffer, sizeof buffer, at);
        if (got <= 0)
            return text;
        text.append(buffer, std::size_t(got));
        at += got;
    }
}
