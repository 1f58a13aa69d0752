// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <grp.h>
#include <memory>
#include <new>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool writeText(std::FILE* out, const char* text)
{
    return std::fputs(text, out) >= 0;
}

const auto writeNew = [](std::FILE* out) { return writeText(out, "new"); };

QByteArray contents(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct stat statusOf(const std::string& path)
{
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0)
        status.st_mode = 0;
    return status;
}

std::string linkTarget(const std::string& link)
{
    char buffer[4096];
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    return length < 0 ? std::string("<not a link>") : std::string(buffer, std::size_t(length));
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Writes `path` on another thread, giving up after a few seconds. A writer that opened a
// pipe would wait there for a reader: one is then opened, to free it, and the test fails.
std::string writeWithoutWaiting(const std::string& path, const std::string& pipe, int& calls)
{
    auto done = std::async(std::launch::async, [&] {
        return writeFileAtomically(path, [&](std::FILE* out) {
            ++calls;
            return writeNew(out);
        });
    });
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return done.get();
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    done.wait();
    ::close(reader);
    return "<blocked>";
}

// Runs `work` with the effective user 65534 and the groups 65534 and `extraGroup`, as a
// user who may not give a file away. Only root may switch, and back.
template <typename Work> bool runAsNobody(gid_t extraGroup, Work work)
{
    gid_t own[256];
    const int count = ::getgroups(256, own);
    const gid_t groups[] = {65534, extraGroup};
    if (count < 0 || ::setgroups(2, groups) != 0 || ::setegid(65534) != 0 || ::seteuid(65534) != 0)
        return false;
    work();
    return ::seteuid(0) == 0 && ::setegid(0) == 0 && ::setgroups(std::size_t(count), own) == 0;
}

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void writesNewFileWithUsualPermissions();
    void replacesExistingFile();
    void failedWriteKeepsOldContent();
    void reportsUnwritableFolder();
    void keepsModeAndLinks_data();
    void keepsModeAndLinks();
    void createsTheFileADanglingLinkNames();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void writesIntoOpenFilesAndTheNullDevice_data();
    void writesIntoOpenFilesAndTheNullDevice();
    void keepsOwnerAndGroupWhereAllowed_data();
    void keepsOwnerAndGroupWhereAllowed();
    void followsNoOtherUsersLinkInASharedFolder();

private:
    [[nodiscard]] QStringList entries(const char* folder = "") const
    {
        return QDir(m_dir->filePath(QString::fromUtf8(folder)))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    }
    [[nodiscard]] std::string path(const char* name) const
    {
        return QFile::encodeName(m_dir->filePath(QString::fromUtf8(name))).toStdString();
    }
    // A fresh folder `name` holding the file `name`/target with `mode`.
    [[nodiscard]] std::string makeTarget(const char* name, mode_t mode) const
    {
        const std::string folder = path(name);
        const std::string target = folder + "/target";
        if (::mkdir(folder.c_str(), 0755) != 0)
            return {};
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        const bool made = fd >= 0 && ::write(fd, "old", 3) == 3 && ::fchmod(fd, mode) == 0;
        ::close(fd);
        return made ? target : std::string();
    }

    std::unique_ptr<QTemporaryDir> m_dir; // a fresh one for each test and row
};

void TestAtomicFile::writesNewFileWithUsualPermissions()
{
    const std::string file = path("new.json");
    QCOMPARE(writeFileAtomically(file, [](std::FILE* out) { return writeText(out, "[1]"); }), "");
    QCOMPARE(contents(file), "[1]");
    QCOMPARE(entries(), QStringList{"new.json"});
    QCOMPARE(statusOf(file).st_mode & 07777, 0666 & ~currentUmask());
}

void TestAtomicFile::replacesExistingFile()
{
    const std::string file = path("scan.json");
    QVERIFY(
        writeFileAtomically(file, [](std::FILE* out) { return writeText(out, "old"); }).empty());
    QVERIFY(
        writeFileAtomically(file, [](std::FILE* out) { return writeText(out, "new"); }).empty());
    QCOMPARE(contents(file), "new");
}

void TestAtomicFile::failedWriteKeepsOldContent()
{
    const std::string file = path("keep.json");
    QVERIFY(
        writeFileAtomically(file, [](std::FILE* out) { return writeText(out, "old"); }).empty());
    const QStringList before = entries();
    const std::string error = writeFileAtomically(file, [](std::FILE* out) {
        writeText(out, "half of it");
        errno = ENOSPC;
        return false;
    });
    QCOMPARE(error, file + ": No space left on device");
    QCOMPARE(contents(file), "old");
    QCOMPARE(entries(), before);

    // A writer that runs out of memory half-way: the exception passes, nothing is left over.
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, (void)writeFileAtomically(file, [](std::FILE* out) {
                                 writeText(out, "half of it");
                                 throw std::bad_alloc();
                                 return true;
                             }));
    QCOMPARE(contents(file), "old");
    QCOMPARE(entries(), before);
    const std::string fresh = path("fresh.json");
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, (void)writeFileAtomically(fresh, [](std::FILE*) {
                                 throw std::bad_alloc();
                                 return true;
                             }));
    QCOMPARE(entries(), before);
}

void TestAtomicFile::reportsUnwritableFolder()
{
    const std::string file = path("missing/scan.json");
    QCOMPARE(writeFileAtomically(file, [](std::FILE*) { return true; }),
             file + ": No such file or directory");
}

void TestAtomicFile::keepsModeAndLinks_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("links"); // leading to the file, the first one written to
    QTest::addColumn<bool>("relative");

    QTest::newRow("private") << 0600 << 0 << false;
    QTest::newRow("read-only") << 0400 << 0 << false;
    QTest::newRow("no permission at all") << 0000 << 0 << false;
    QTest::newRow("shared with the group") << 0660 << 0 << false;
    QTest::newRow("set-group-ID") << 02750 << 0 << false;
    QTest::newRow("set-user-ID") << 04755 << 0 << false;
    QTest::newRow("sticky") << 01644 << 0 << false;
    QTest::newRow("through a link") << 0640 << 1 << false;
    QTest::newRow("through a relative link") << 0600 << 1 << true;
    QTest::newRow("through a chain of links") << 0604 << 3 << true;
    QTest::newRow("set-group-ID through a link") << 02640 << 1 << false;
}

// The file replaced keeps its permissions, and links leading to it stay links: the file
// they end at is replaced (a new inode, written beside it), in its own folder.
void TestAtomicFile::keepsModeAndLinks()
{
    QFETCH(int, mode);
    QFETCH(int, links);
    QFETCH(bool, relative);
    const std::string target = makeTarget("real", mode_t(mode));
    QVERIFY(!target.empty());
    const ino_t oldInode = statusOf(target).st_ino;
    std::string first = target;
    std::string firstRelative = "real/target";
    for (int i = 0; i < links; ++i) {
        const std::string name = "link" + std::to_string(i);
        const std::string link = path(name.c_str());
        QVERIFY(::symlink((relative ? firstRelative : first).c_str(), link.c_str()) == 0);
        first = link;
        firstRelative = name;
    }
    const QStringList before = entries();

    QCOMPARE(writeFileAtomically(first, writeNew), "");
    const struct stat written = statusOf(target);
    QVERIFY(S_ISREG(written.st_mode));
    QCOMPARE(written.st_mode & 07777, mode_t(mode));
    QVERIFY(written.st_ino != oldInode);
    QVERIFY(::chmod(target.c_str(), 0600) == 0); // readable, also without root
    QCOMPARE(contents(target), "new");
    for (int i = 0; i < links; ++i) {
        const std::string link = path(("link" + std::to_string(i)).c_str());
        QVERIFY(S_ISLNK(statusOf(link).st_mode));
        const std::string previous = i == 0 ? "real/target" : "link" + std::to_string(i - 1);
        QCOMPARE(linkTarget(link), relative ? previous : path(previous.c_str()));
    }
    QCOMPARE(entries(), before);
    QCOMPARE(entries("real"), QStringList{"target"});
}

// A link that leads nowhere gets the file it names, as through a shell's `>`; when that
// cannot be made, the message says where the link leads, and nothing is left.
void TestAtomicFile::createsTheFileADanglingLinkNames()
{
    QVERIFY(::mkdir(path("real").c_str(), 0755) == 0);
    const std::string link = path("dangling");
    QVERIFY(::symlink("real/made.json", link.c_str()) == 0);
    QCOMPARE(writeFileAtomically(link, writeNew), "");
    QCOMPARE(linkTarget(link), "real/made.json");
    QCOMPARE(contents(path("real/made.json")), "new");
    QCOMPARE(statusOf(path("real/made.json")).st_mode & 07777, 0666 & ~currentUmask());

    const std::string nowhere = path("nowhere");
    QVERIFY(::symlink("gone/made.json", nowhere.c_str()) == 0);
    QCOMPARE(writeFileAtomically(nowhere, writeNew),
             nowhere + " (a link to " + path("gone/made.json") + "): No such file or directory");
    QCOMPARE(entries(), (QStringList{"dangling", "nowhere", "real"}));
}

void TestAtomicFile::refusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QString>("message"); // after the name

    QTest::newRow("pipe") << "pipe" << false << " is a pipe, not a regular file";
    QTest::newRow("link to a pipe") << "pipe" << true << " is a pipe, not a regular file";
    QTest::newRow("folder") << "folder" << false << " is a folder, not a regular file";
    QTest::newRow("link to a folder") << "folder" << true << " is a folder, not a regular file";
    QTest::newRow("socket") << "socket" << false << " is a socket, not a regular file";
    QTest::newRow("device") << "device" << false << " is a device, not a regular file";
    QTest::newRow("link to a device") << "device" << true << " is a device, not a regular file";
}

// Nothing is written and nothing is left, the special file stays as it was, and a pipe
// that nobody reads is never opened, so the writer does not wait on it.
void TestAtomicFile::refusesWhatIsNotARegularFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, throughLink);
    QFETCH(QString, message);
    std::string special = path("special");
    int socket = -1;
    if (kind == "pipe")
        QVERIFY(::mkfifo(special.c_str(), 0600) == 0);
    else if (kind == "folder")
        QVERIFY(::mkdir(special.c_str(), 0700) == 0);
    else if (kind == "device")
        special = "/dev/zero";
    else {
        socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", special.c_str());
        QVERIFY(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    }
    const mode_t kindBefore = statusOf(special).st_mode & S_IFMT;
    const std::string link = path("link");
    if (throughLink)
        QVERIFY(::symlink(special.c_str(), link.c_str()) == 0);
    const QStringList before = entries();

    int calls = 0;
    const std::string name = throughLink ? link + " (a link to " + special + ")" : special;
    QCOMPARE(writeWithoutWaiting(throughLink ? link : special, special, calls),
             name + message.toStdString());
    QCOMPARE(calls, 0);
    QCOMPARE(entries(), before);
    QCOMPARE(statusOf(special).st_mode & S_IFMT, kindBefore);
    if (socket >= 0)
        ::close(socket);
}

void TestAtomicFile::writesIntoOpenFilesAndTheNullDevice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("prefix"); // before the descriptor's number

    QTest::newRow("null device") << "null"
                                 << "";
    QTest::newRow("pipe as /dev/fd/N") << "pipe"
                                       << "/dev/fd/";
    QTest::newRow("pipe as /proc/self/fd/N") << "pipe"
                                             << "/proc/self/fd/";
    QTest::newRow("file open for appending") << "append"
                                             << "/dev/fd/";
    QTest::newRow("closed descriptor") << "closed"
                                       << "/dev/fd/";
}

// A name for one of the process's open files (as /dev/stdout is) writes into that open
// file: a pipe gets the text, a file opened for appending is appended to, not truncated
// nor replaced. The null device swallows it and stays the device.
void TestAtomicFile::writesIntoOpenFilesAndTheNullDevice()
{
    QFETCH(QString, kind);
    QFETCH(QString, prefix);
    if (kind == "null") {
        QCOMPARE(writeFileAtomically("/dev/null", writeNew), "");
        QVERIFY(S_ISCHR(statusOf("/dev/null").st_mode));
        return;
    }
    int ends[2] = {-1, -1};
    const std::string file = path("appended");
    if (kind == "append") {
        QVERIFY(writeFileAtomically(file, [](std::FILE* out) {
                    return writeText(out, "old");
                }).empty());
        ends[0] = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        ends[1] = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    } else {
        QVERIFY(::pipe2(ends, O_CLOEXEC) == 0);
    }
    const ino_t inode = statusOf(file).st_ino;
    const std::string name = prefix.toStdString() + std::to_string(ends[1]);
    if (kind == "closed") {
        ::close(ends[1]);
        QCOMPARE(writeFileAtomically(name, writeNew), name + ": Bad file descriptor");
        ::close(ends[0]);
        return;
    }
    QCOMPARE(writeFileAtomically(name, writeNew), "");
    ::close(ends[1]);
    char buffer[64];
    const ssize_t length = ::read(ends[0], buffer, sizeof buffer);
    ::close(ends[0]);
    QCOMPARE(QByteArray(buffer, int(std::max<ssize_t>(length, 0))),
             kind == "append" ? "oldnew" : "new");
    if (kind == "append")
        QCOMPARE(statusOf(file).st_ino, inode);
}

void TestAtomicFile::keepsOwnerAndGroupWhereAllowed_data()
{
    QTest::addColumn<bool>("asRoot");
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    QTest::addColumn<int>("mode");
    QTest::addColumn<uint>("newOwner");
    QTest::addColumn<uint>("newGroup");
    QTest::addColumn<int>("newMode");

    // A user writing runs as 65534 with the groups 65534 and 23456.
    QTest::newRow("root gives owner and group")
        << true << 12345U << 23456U << 0640 << 12345U << 23456U << 0640;
    QTest::newRow("root keeps set-user-ID")
        << true << 12345U << 23456U << 04750 << 12345U << 23456U << 04750;
    QTest::newRow("root keeps set-group-ID")
        << true << 12345U << 23456U << 02770 << 12345U << 23456U << 02770;
    QTest::newRow("user keeps a group of its own")
        << false << 0U << 23456U << 02775 << 65534U << 23456U << 02775;
    QTest::newRow("user cannot give another group")
        << false << 0U << 34567U << 02664 << 65534U << 65534U << 0664;
    QTest::newRow("user cannot give another owner")
        << false << 0U << 23456U << 04666 << 65534U << 23456U << 0666;
}

// The file replaced passes on its owner and group where the writer may give them; a set-ID
// bit whose owner or group could not be given is dropped rather than granted to the
// writer's own.
void TestAtomicFile::keepsOwnerAndGroupWhereAllowed()
{
    if (::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QFETCH(bool, asRoot);
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(int, mode);
    QFETCH(uint, newOwner);
    QFETCH(uint, newGroup);
    QFETCH(int, newMode);
    QVERIFY(::chmod(m_dir->path().toLocal8Bit().constData(), 0755) == 0);
    const std::string target = makeTarget("shared", mode_t(mode));
    QVERIFY(!target.empty());
    QVERIFY(::chmod(path("shared").c_str(), 0777) == 0);
    QVERIFY(::chown(target.c_str(), owner, group) == 0);
    QVERIFY(::chmod(target.c_str(), mode_t(mode)) == 0); // chown dropped the set-ID bits
    const std::string link = path("link");
    QVERIFY(::symlink(target.c_str(), link.c_str()) == 0);

    std::string error = "<not run>";
    if (asRoot)
        error = writeFileAtomically(link, writeNew);
    else
        QVERIFY(runAsNobody(23456, [&] { error = writeFileAtomically(link, writeNew); }));
    QCOMPARE(error, "");
    QCOMPARE(contents(target), "new");
    const struct stat written = statusOf(target);
    QCOMPARE(uint(written.st_uid), newOwner);
    QCOMPARE(uint(written.st_gid), newGroup);
    QCOMPARE(written.st_mode & 07777, mode_t(newMode));
}

// In a sticky folder that everyone may write, a link that neither the writer nor the
// folder's owner made is not followed, as the kernel would not follow it for an open: it
// could point the writer at any of its files. The writer's own link there is.
void TestAtomicFile::followsNoOtherUsersLinkInASharedFolder()
{
    if (::geteuid() != 0)
        QSKIP("a link owned by another user needs root");
    const std::string target = makeTarget("real", 0600);
    QVERIFY(::mkdir(path("shared").c_str(), 01777) == 0);
    QVERIFY(::chmod(path("shared").c_str(), 01777) == 0); // whatever the umask
    const std::string planted = path("shared/planted");
    const std::string own = path("shared/own");
    QVERIFY(::symlink(target.c_str(), planted.c_str()) == 0);
    QVERIFY(::lchown(planted.c_str(), 12345, 12345) == 0);
    QVERIFY(::symlink(target.c_str(), own.c_str()) == 0);

    QCOMPARE(writeFileAtomically(planted, writeNew),
             planted + " is another user's link in a shared folder, which is not followed");
    QCOMPARE(contents(target), "old");
    QCOMPARE(writeFileAtomically(own, writeNew), "");
    QCOMPARE(contents(target), "new");
    QCOMPARE(entries("shared"), (QStringList{"own", "planted"}));
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
