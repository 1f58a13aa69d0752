// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

bool writeText(std::FILE* out, const char* text)
{
    return std::fputs(text, out) >= 0;
}

QByteArray contents(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void writesNewFileWithUsualPermissions();
    void replacesExistingFile();
    void failedWriteKeepsOldContent();
    void reportsUnwritableFolder();
    void writesIntoDevicesAndPipes();

private:
    [[nodiscard]] QStringList entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    [[nodiscard]] std::string path(const char* name) const
    {
        return QFile::encodeName(m_dir.filePath(QString::fromUtf8(name))).toStdString();
    }

    QTemporaryDir m_dir;
};

void TestAtomicFile::writesNewFileWithUsualPermissions()
{
    const std::string file = path("new.json");
    QCOMPARE(writeFileAtomically(file, [](std::FILE* out) { return writeText(out, "[1]"); }), "");
    QCOMPARE(contents(file), "[1]");
    QCOMPARE(entries(), QStringList{"new.json"});
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct stat status
    {
    };
    QVERIFY(::stat(file.c_str(), &status) == 0);
    QCOMPARE(status.st_mode & 0777, 0666 & ~mask);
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
}

void TestAtomicFile::reportsUnwritableFolder()
{
    const std::string file = path("missing/scan.json");
    QCOMPARE(writeFileAtomically(file, [](std::FILE*) { return true; }),
             file + ": No such file or directory");
}

// A device or a pipe is written into, never replaced by a file: /dev/null stays the device,
// and a pipe (also reached through a link, as /dev/stdout is) gets the text.
void TestAtomicFile::writesIntoDevicesAndPipes()
{
    const auto writeNew = [](std::FILE* out) { return writeText(out, "new"); };
    QCOMPARE(writeFileAtomically("/dev/null", writeNew), "");
    struct stat status
    {
    };
    QVERIFY(::stat("/dev/null", &status) == 0 && S_ISCHR(status.st_mode));

    const std::string pipe = path("pipe");
    const std::string link = path("to-pipe");
    QVERIFY(::mkfifo(pipe.c_str(), 0600) == 0);
    QVERIFY(::symlink(pipe.c_str(), link.c_str()) == 0);
    for (const std::string& target : {pipe, link}) {
        QByteArray received;
        std::thread reader([&] {
            const int fd = ::open(pipe.c_str(), O_RDONLY | O_CLOEXEC);
            char buffer[64];
            for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                received.append(buffer, n);
            ::close(fd);
        });
        const std::string error = writeFileAtomically(target, writeNew);
        reader.join();
        QCOMPARE(error, "");
        QCOMPARE(received, "new");
    }
    QVERIFY(::lstat(pipe.c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
    QVERIFY(::lstat(link.c_str(), &status) == 0 && S_ISLNK(status.st_mode));
    QVERIFY(entries().filter(".tmp-").isEmpty());
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
