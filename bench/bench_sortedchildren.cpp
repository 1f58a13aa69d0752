// SPDX-License-Identifier: GPL-3.0-or-later
// Times sortedChildren on one folder of 100,000 children in every order and prints the
// best of several runs in milliseconds. Names are deterministic: mostly ASCII file names,
// one in ten with accented or CJK letters, some in decomposed form.
#include "SortOrder.h"
#include "SortPickerView.h"

#include <QtGlobal>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

constexpr int kChildren = 100000;
constexpr int kRuns = 7;

std::string nameFor(std::uint64_t& seed, int index)
{
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    static const char* const kStems[] = {"report", "Report", "IMG_",   "notes", "data",
                                         "Zeta",   "alpha",  "backup", "src",   "video"};
    static const char* const kWide[] = {"caf\xc3\xa9", "cafe\xcc\x81", "\xe6\x97\xa5\xe6\x9c\xac",
                                        "se\xc3\xb1or", "\xce\xa9mega"};
    std::string name = kStems[(seed >> 33) % 10];
    if (index % 10 == 0)
        name += kWide[(seed >> 40) % 5];
    name += '-' + std::to_string((seed >> 20) % 1000000) + ".dat";
    return name;
}

std::shared_ptr<const FolderTree> wideTree()
{
    FolderTreeBuilder builder;
    std::vector<FolderNode> nodes;
    std::uint64_t seed = 42;
    std::int64_t total = 0;
    for (int i = 0; i < kChildren; ++i) {
        FolderNode node = builder.makeNode(nameFor(seed, i), false);
        node.setSize(std::int64_t((seed >> 24) % 100000));
        total += node.size();
        nodes.push_back(node);
    }
    const std::uint32_t first = builder.appendBlock(nodes.data(), nodes.size());
    FolderNode root = builder.makeNode("wide", true);
    builder.setChildren(root, first, kChildren, total);
    return builder.finish(root);
}

// CPU time rather than wall time, so that other work on the machine does not count.
qint64 cpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

int main()
{
    const auto tree = wideTree();
    const std::vector<FolderItem> children = tree->root().children();
    std::printf("sortedChildren, %d children, best CPU time of %d runs\n", kChildren, kRuns);
    for (SortOrder order : allSortOrders) {
        qint64 best = INT64_MAX;
        for (int run = 0; run < kRuns; ++run) {
            const qint64 start = cpuNanoseconds();
            const std::vector<FolderItem> sorted = sortedChildren(children, order);
            best = std::min(best, cpuNanoseconds() - start);
            if (sorted.size() != children.size())
                return 1;
        }
        std::printf("  %-34s %7.2f ms\n", qPrintable(sortOrderLabel(order)), double(best) / 1e6);
    }
    return 0;
}
