// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

// A result of about one million entries built in memory, the same every time: the root
// holds "big" (100,000 files) and `folders` folders of 1,000 files each. Names (with one of
// eight extensions), sizes and modification days (over the last fifteen years before
// 2026-12-01) come from a fixed pseudo-random sequence, so no order is the listing order.
class SyntheticTree
{
public:
    static constexpr std::uint32_t kBigFolderFiles = 100'000;
    static constexpr std::uint32_t kFilesPerFolder = 1'000;

    static std::shared_ptr<const FolderTree> build(std::uint32_t folders = 900)
    {
        SyntheticTree maker;
        std::vector<FolderNode> top;
        top.push_back(maker.folderOfFiles("big", kBigFolderFiles));
        char name[32];
        for (std::uint32_t i = 0; i < folders; ++i) {
            std::snprintf(name, sizeof name, "dir-%05u", unsigned(maker.next() % 100'000));
            top.push_back(maker.folderOfFiles(name, kFilesPerFolder));
        }
        return maker.finishRoot("bench", top);
    }

    // A result whose root holds `files` files and nothing else, from another part of the
    // sequence (a folder as a fresh scan of it would find it).
    static std::shared_ptr<const FolderTree> folder(std::uint32_t files)
    {
        SyntheticTree maker;
        maker.m_state = 4242;
        const FolderNode root = maker.folderOfFiles("fresh", files);
        return maker.m_builder.finish(root);
    }

private:
    std::uint64_t next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return m_state >> 33;
    }

    FolderNode folderOfFiles(const char* folderName, std::uint32_t count)
    {
        std::vector<FolderNode> files;
        files.reserve(count);
        char name[32];
        std::int64_t total = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            static constexpr const char* kExtensions[] = {"dat", "jpg", "mp4", "txt",
                                                          "pdf", "zip", "cpp", "iso"};
            const unsigned long long serial = next();
            std::snprintf(name, sizeof name, "file-%08llx.%s", serial, kExtensions[serial % 8]);
            // 20788 is 2026-12-01 in days since 1970 (plus one, as stored).
            const auto day = std::uint16_t(20'788 - next() % (15 * 365));
            FolderNode node = m_builder.makeNode(name, false, day);
            node.setSize(std::int64_t(next() % 5'000'000));
            total += node.size();
            files.push_back(node);
        }
        FolderNode folder = m_builder.makeNode(folderName, true);
        const std::uint32_t first = m_builder.appendBlock(files.data(), files.size());
        m_builder.setChildren(folder, first, count, total);
        return folder;
    }

    std::shared_ptr<const FolderTree> finishRoot(const char* name, std::vector<FolderNode>& top)
    {
        std::int64_t total = 0;
        for (const FolderNode& node : top)
            total += node.size();
        FolderNode root = m_builder.makeNode(name, true);
        const std::uint32_t first = m_builder.appendBlock(top.data(), top.size());
        m_builder.setChildren(root, first, std::uint32_t(top.size()), total);
        return m_builder.finish(root);
    }

    FolderTreeBuilder m_builder;
    std::uint64_t m_state = 42;
};
