// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

// A result of about one million entries built in memory, the same every time: the root
// holds "big" (100,000 files) and `folders` folders of 1,000 files each. Names and sizes
// come from a fixed pseudo-random sequence, so no order is the listing order.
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
            std::snprintf(name, sizeof name, "file-%08llx.dat", (unsigned long long)next());
            FolderNode node = m_builder.makeNode(name, false);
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
