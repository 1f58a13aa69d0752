// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The scan result: an immutable, compact tree. Entries live in one arena of 16-byte
// nodes and one arena of name bytes; a folder's children are one contiguous block of
// nodes, in directory-listing order. Both arenas grow in fixed-size chunks, so building
// never copies what is already stored and the peak memory stays close to the final size.
//
// Thread safety: a finished tree is never modified and may be read from any thread.
// Ownership: share the tree as std::shared_ptr<const FolderTree>; FolderItem handles do
// not own it and must not outlive it.

class FolderTree;
// Only the display texts (ItemId::toString, FolderItem::name) use it; they live in
// FolderItemText.cpp, so a program that never calls them links no Qt.
class QString;

// 128-bit identity of one record, fresh for every record of every scan. Derived from a
// random per-tree key and the node's index, so it costs no memory per entry.
struct ItemId
{
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
    friend bool operator==(const ItemId&, const ItemId&) = default;
    [[nodiscard]] QString toString() const; // UUID-style text
};

// The stored form of one entry, 16 bytes. The rest of an entry lives after its name in
// the name arena, which holds each name as its length (LEB128) followed by its bytes, its
// modification day (2 bytes, see ModifiedDay) and then the entry's extras, in this order
// where present:
// - a folder: its child count (4 bytes), its own figures (kOwnFigures; two LEB128 numbers)
//   and, on another device than its parent, that device (kOtherDevice; 8 bytes);
// - a file with several names: its identity and counted figure (kHardLinked), then the
//   other measure's figure when it does not fit the node (kOtherInExtras; 8 bytes).
struct FolderNode
{
    static constexpr std::uint8_t kFolder = 1;
    static constexpr std::uint8_t kHardLinked = 2; // a file with several names
    // A folder that could not be read, kept with its own figures and no children. Only
    // folders carry it, so it shares its bit with kHardLinked, which only files carry.
    static constexpr std::uint8_t kReadError = 2;
    static constexpr std::uint8_t kRepeatedName = 4;   // a later name of it, counted as 0
    static constexpr std::uint8_t kNotRegular = 8;     // a link, device, pipe or socket
    static constexpr std::uint8_t kOtherDevice = 16;   // a folder on another device
    static constexpr std::uint8_t kOwnFigures = 32;    // a folder with its own figures stored
    static constexpr std::uint8_t kOtherInExtras = 64; // a file's other figure is an extra

    // The size field has 56 bits: 64 PiB, beyond what one scan can hold in practice.
    // Larger sizes and sums are stored as this.
    static constexpr std::int64_t kMaxSize = (std::int64_t(1) << 56) - 1;
    // The name offset has 33 bits: 8 GiB of names and extras.
    static constexpr std::uint64_t kNameOffsetEnd = std::uint64_t(1) << 33;

    // A folder's first child (its child count is FolderTree::childCount()). A file keeps
    // the figure of the other measure here, in a compact form (see FolderTree).
    std::uint32_t firstChild = 0;

    // Bytes by the tree's measure; a folder's is the sum of its children's (plus its own
    // blocks when the tree counts disk usage).
    [[nodiscard]] std::int64_t size() const
    {
        return std::int64_t((std::uint64_t(m_high & kSizeHighMask) << 32) | m_sizeLow);
    }
    // Negative sizes are stored as 0, sizes beyond kMaxSize as kMaxSize.
    void setSize(std::int64_t bytes)
    {
        const auto value = std::uint64_t(bytes < 0 ? 0 : bytes > kMaxSize ? kMaxSize : bytes);
        m_sizeLow = std::uint32_t(value);
        m_high = (m_high & ~kSizeHighMask) | std::uint32_t(value >> 32);
    }
    [[nodiscard]] std::uint8_t flags() const { return std::uint8_t(m_high >> kFlagsShift); }
    void setFlags(std::uint8_t flags)
    {
        m_high = (m_high & ~(~0u << kFlagsShift)) | (std::uint32_t(flags) << kFlagsShift);
    }
    [[nodiscard]] bool isFolder() const { return flags() & kFolder; }
    [[nodiscard]] std::uint64_t nameOffset() const
    {
        return (std::uint64_t((m_high >> kOffsetShift) & 1) << 32) | m_nameOffsetLow;
    }
    // `offset` is below kNameOffsetEnd.
    void setNameOffset(std::uint64_t offset)
    {
        m_nameOffsetLow = std::uint32_t(offset);
        m_high =
            (m_high & ~(1u << kOffsetShift)) | (std::uint32_t(offset >> 32 & 1) << kOffsetShift);
    }

private:
    static constexpr std::uint32_t kSizeHighMask = (1u << 24) - 1;
    static constexpr int kOffsetShift = 24;
    static constexpr int kFlagsShift = 25;

    std::uint32_t m_sizeLow = 0;
    std::uint32_t m_high = 0; // size bits 32-55, name offset bit 32, flags
    std::uint32_t m_nameOffsetLow = 0;
};
static_assert(sizeof(FolderNode) == 16);

// An entry's own figures, as the file system reports them: length and allocated bytes.
struct EntryFigures
{
    std::int64_t apparent = 0;
    std::int64_t disk = 0;
};

// When an entry was last modified, kept to the day in 2 bytes (a second-exact time would
// cost 2 more per entry, beyond what a million-entry scan may take): days since
// 1970-01-01 UTC plus one, so 0 means not known. Times before 1970 count as its first day,
// times after 2149-06-05 as that day.
namespace ModifiedDay {
inline constexpr std::uint16_t kUnknown = 0;
inline constexpr std::int64_t kSecondsPerDay = 86'400;
// The day of a time in seconds since the epoch.
[[nodiscard]] std::uint16_t fromSeconds(std::int64_t seconds);
// The first second of a stored day; only for a known day.
[[nodiscard]] inline std::int64_t toSeconds(std::uint16_t day)
{
    return (std::int64_t(day) - 1) * kSecondsPerDay;
}
} // namespace ModifiedDay

// The identity of a file with several names.
struct HardLink
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t links = 0;
};

// A link to a folder that the walk followed: where the result shows it and where it led.
struct FollowedLink
{
    std::string place;  // the link's path relative to the root ("a/b"), as the result shows it
    std::string target; // the folder it led to when the walk entered it (absolute, no links)
};

// Where the paths of a tree's entries lead: the root path and the names below it.
enum class TreePaths : std::uint8_t
{
    thisMachine, // a walk of this machine's folders
    scanFile,    // read from a scan file with an absolute root: maybe this machine's
                 // folders, maybe another's; what acts on them checks each first
    elsewhere    // read from a scan file with a relative root, or several files under one
                 // root: the paths name nothing on this machine, nothing may act on them
};

// A light handle on one record of a tree (a pointer and an index), copied freely.
class FolderItem
{
public:
    FolderItem() = default;
    FolderItem(const FolderTree* tree, std::uint32_t index) : m_tree(tree), m_index(index) {}

    [[nodiscard]] bool isValid() const { return m_tree != nullptr; }
    [[nodiscard]] ItemId id() const;
    [[nodiscard]] std::string_view nameBytes() const; // the raw name, as the file system has it
    [[nodiscard]] QString name() const;               // for display; invalid UTF-8 is shown lossily
    [[nodiscard]] std::int64_t size() const;
    [[nodiscard]] bool isFolder() const; // true when children are present (possibly none)
    [[nodiscard]] std::uint32_t childCount() const;
    [[nodiscard]] FolderItem child(std::uint32_t row) const; // in listing order
    [[nodiscard]] std::vector<FolderItem> children() const;  // in listing order
    // The modification day (ModifiedDay), kUnknown where the source had none.
    [[nodiscard]] std::uint16_t modifiedDay() const;

    [[nodiscard]] const FolderTree* tree() const { return m_tree; }
    [[nodiscard]] std::uint32_t index() const { return m_index; }
    friend bool operator==(const FolderItem&, const FolderItem&) = default;

private:
    const FolderTree* m_tree = nullptr;
    std::uint32_t m_index = 0;
};

class FolderTree
{
public:
    static constexpr std::size_t kNodesPerChunk = 1u << 15;
    static constexpr std::size_t kNameChunkBytes = 1u << 20;

    [[nodiscard]] FolderItem root() const { return FolderItem(this, m_root); }
    [[nodiscard]] std::size_t nodeCount() const { return m_nodeCount; }
    [[nodiscard]] const FolderNode& node(std::uint32_t index) const
    {
        return m_nodes[index / kNodesPerChunk][index % kNodesPerChunk];
    }
    [[nodiscard]] std::string_view name(const FolderNode& node) const;
    // A folder's number of children; 0 for anything else.
    [[nodiscard]] std::uint32_t childCount(const FolderNode& node) const;
    [[nodiscard]] ItemId idOf(std::uint32_t index) const;
    [[nodiscard]] std::uint16_t modifiedDay(const FolderNode& node) const;
    // Whether `size` counts allocated bytes (true) or lengths (false).
    [[nodiscard]] bool countsDiskUsage() const { return m_diskUsage; }
    // Whether a file with several names counts once (for its first name).
    [[nodiscard]] bool countsLinksOnce() const { return m_linksOnce; }
    // Whether a folder's own figure adds to its size.
    [[nodiscard]] bool countsFolderEntries() const { return m_folderEntries; }
    // The entry's own figures, whatever the tree counts: a folder's own entry (0 when not
    // stored), a file's figures also where it is a repeated name counted as 0.
    [[nodiscard]] EntryFigures ownFigures(const FolderNode& node) const;
    [[nodiscard]] std::optional<HardLink> hardLink(const FolderNode& node) const;
    // The device of a folder that lies on another device than its parent.
    [[nodiscard]] std::optional<std::uint64_t> otherDevice(const FolderNode& node) const;
    // A folder kept although it could not be read (see FolderNode::kReadError).
    [[nodiscard]] bool hasReadError(const FolderNode& node) const
    {
        return node.isFolder() && (node.flags() & FolderNode::kReadError);
    }
    [[nodiscard]] TreePaths paths() const { return m_paths; }
    // The walk (or the scan that wrote the file) was stopped before it had seen everything:
    // what is missing is unknown, not absent.
    [[nodiscard]] bool stopped() const { return m_stopped; }
    // The folders that could not be read, as paths relative to the root ("a/b"), in walk
    // order: those kept with a read error and those left out.
    [[nodiscard]] const std::vector<std::string>& unreadableFolders() const { return m_unreadable; }
    // The links to folders the walk followed, in walk order. What lies below one is the
    // target's content, shown under the link's path: the same files may be shown twice.
    [[nodiscard]] const std::vector<FollowedLink>& followedLinks() const { return m_links; }
    // Bytes held by the arenas (for benchmarks).
    [[nodiscard]] std::size_t memoryBytes() const;
    // The name arena as stored, for writers that save it as it is: chunk k holds the
    // arena's bytes from k * kNameChunkBytes; bytes from nameArenaBytes() on are unused.
    [[nodiscard]] std::size_t nameChunkCount() const { return m_names.size(); }
    [[nodiscard]] const char* nameChunk(std::size_t chunk) const { return m_names[chunk].get(); }
    [[nodiscard]] std::uint64_t nameArenaBytes() const { return m_nameBytes; }
    // Whether the record of `node` lies within its name chunk and the arena's used bytes,
    // extras included, with a
    // name length that is a well-formed LEB128 number. Always true for a tree this program
    // built; a mapped file may hold damaged records, whose name then reads as empty and
    // whose extras read as absent.
    [[nodiscard]] bool recordFits(const FolderNode& node) const;

private:
    friend class FolderTreeBuilder;
    friend class BinaryScanReader; // makes trees whose arenas lie in a mapped file
    FolderTree() = default;

    // A fresh random key for idOf(), from the kernel's random source (getrandom), so that
    // no two trees give the same ids. Thread-safe; never blocks.
    [[nodiscard]] static std::array<std::uint64_t, 2> randomIdKey();

    // Node chunks come from malloc, so that the untouched end of the last one costs no
    // memory (new[] would zero every node).
    struct FreeChunk
    {
        void operator()(FolderNode* chunk) const { std::free(chunk); }
    };
    // The record of a node: its name and the bytes after it up to the end of its chunk.
    struct RecordView
    {
        const char* name = nullptr;
        std::size_t length = 0;
        std::size_t after = 0; // bytes readable after the name: the day, then extras
        bool fits = false;
    };
    [[nodiscard]] RecordView recordView(const FolderNode& node) const;

    // Chunks are shared between a tree and the trees edited from it (FolderTreeBuilder's
    // base), which write only into chunks of their own. Chunks of a tree read from a
    // mapped file lie in the mapping and keep it alive (the shared pointers alias it); the
    // last of them may be shorter than a full chunk.
    std::vector<std::shared_ptr<FolderNode[]>> m_nodes;
    std::vector<std::shared_ptr<char[]>> m_names;
    std::uint64_t m_nameBytes = 0; // the arena's used bytes
    std::size_t m_nodeCount = 0;
    std::uint32_t m_root = 0;
    std::array<std::uint64_t, 2> m_idKey{};
    bool m_diskUsage = false;
    bool m_linksOnce = false;
    bool m_folderEntries = false;
    bool m_stopped = false;
    TreePaths m_paths = TreePaths::thisMachine;
    std::vector<std::string> m_unreadable;
    std::vector<FollowedLink> m_links;

    // The name arena at `offset`; the node's stored bytes after its name, and how many
    // there are. Writable for the builder, which fills in a folder's child count late.
    [[nodiscard]] char* recordAt(std::uint64_t offset) const;
    [[nodiscard]] char* extras(const FolderNode& node) const;
    // The node's extras up to the end of its chunk; empty for a damaged record.
    [[nodiscard]] std::span<const char> extraSpan(const FolderNode& node) const;
    // The bytes the node's extras take; nothing when they run past `extras`.
    [[nodiscard]] static std::optional<std::size_t> extrasNeeded(const FolderNode& node,
                                                                 std::span<const char> extras);
    [[nodiscard]] std::size_t extraBytes(const FolderNode& node) const;
};

// Builds a tree in post-order: a folder's children are appended as one block once all of
// them are known, then the folder itself goes into its parent's block; the root is last.
// A failed subtree is dropped with rollback() to a mark taken before it started.
// Not thread-safe: one builder belongs to one walk.
class FolderTreeBuilder
{
public:
    FolderTreeBuilder();
    // Starts an edited copy of `base` that holds its first `keep` nodes and all its names,
    // sharing their chunks rather than copying them: what it appends, and each node it
    // replaces, goes into chunks of its own, so `base` never changes. Records it stores
    // start after `base`'s last name chunk.
    FolderTreeBuilder(const FolderTree& base, std::size_t keep);

    struct Mark
    {
        std::size_t nodes = 0;
        std::uint64_t names = 0;
    };

    // Stores a name; returns a node with the name set, size 0, no children. `day` is the
    // entry's modification day (ModifiedDay) in every make function.
    [[nodiscard]] FolderNode makeNode(std::string_view name, bool isFolder,
                                      std::uint16_t day = ModifiedDay::kUnknown);
    // A folder node that keeps its own figures, and its device where `device` is given.
    [[nodiscard]] FolderNode makeFolder(std::string_view name, EntryFigures own,
                                        std::optional<std::uint64_t> device,
                                        std::uint16_t day = ModifiedDay::kUnknown);
    // A file node counted by the tree's measure, or as 0 when `repeated`; `link` for a file
    // with several names.
    [[nodiscard]] FolderNode makeFile(std::string_view name, EntryFigures figures,
                                      const HardLink* link, bool repeated, bool notRegular,
                                      std::uint16_t day = ModifiedDay::kUnknown);
    void setCountsDiskUsage(bool diskUsage) { m_tree->m_diskUsage = diskUsage; }
    // What the sizes count besides, recorded so that a comparison can read a scan file
    // with the same measures; they do not change what the builder stores.
    void setCountsLinksOnce(bool once) { m_tree->m_linksOnce = once; }
    void setCountsFolderEntries(bool counted) { m_tree->m_folderEntries = counted; }
    void setPaths(TreePaths paths) { m_tree->m_paths = paths; }
    void setStopped(bool stopped) { m_tree->m_stopped = stopped; }
    // `relativePath`: from the root, as unreadableFolders() lists it.
    void addUnreadableFolder(std::string relativePath)
    {
        m_tree->m_unreadable.push_back(std::move(relativePath));
    }
    void addFollowedLink(FollowedLink link) { m_tree->m_links.push_back(std::move(link)); }
    // The followed links as the tree made so far has them (a splice replaces some).
    [[nodiscard]] std::vector<FollowedLink>& followedLinks() { return m_tree->m_links; }
    // Marks a folder node made by this builder as unreadable.
    static void markReadError(FolderNode& folder)
    {
        folder.setFlags(folder.flags() | FolderNode::kReadError);
    }
    // Appends children as one contiguous block; returns the index of the first.
    std::uint32_t appendBlock(const FolderNode* nodes, std::size_t count);
    // Puts `node` at `index`, one of the nodes kept or appended.
    void replaceNode(std::uint32_t index, const FolderNode& node);
    [[nodiscard]] Mark mark() const { return {m_tree->m_nodeCount, m_nameEnd}; }
    // A copy of `node` of `tree`: the same figures, flags, day and children, with its name
    // (or `name` in its place) and extras stored here.
    [[nodiscard]] FolderNode copyNode(const FolderTree& tree, const FolderNode& node,
                                      std::optional<std::string_view> name = std::nullopt);
    // A record built at the same index as one of `original`'s gets the same id: for edits
    // that copy a finished tree and keep the identity of what they leave unchanged.
    // Also keeps what the original says of its paths, its completeness and its unreadable
    // folders.
    void keepIdentityOf(const FolderTree& original);
    void rollback(Mark mark);
    // Appends the root and hands the finished tree over; the builder is spent.
    [[nodiscard]] std::shared_ptr<const FolderTree> finish(const FolderNode& root);

    // Sets a folder node's child block and size; `folder` was made by this builder.
    void setChildren(FolderNode& folder, std::uint32_t first, std::uint32_t count,
                     std::int64_t size);

private:
    std::uint32_t appendNode(const FolderNode& node);
    // The node chunk at `chunk`, made this builder's own first if it is shared.
    [[nodiscard]] FolderNode* ownChunk(std::size_t chunk);
    [[nodiscard]] FolderNode store(std::string_view name, std::uint16_t day,
                                   std::span<const char> extra, std::uint8_t flags);

    std::unique_ptr<FolderTree> m_tree;
    std::uint64_t m_nameEnd = 0;      // global offset of the next free name byte
    std::vector<bool> m_sharedChunks; // node chunks still shared with the base, by chunk
    std::size_t m_keptNodes = 0;      // how many nodes the shared chunks hold
};
