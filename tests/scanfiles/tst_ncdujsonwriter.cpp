// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderTree.h"
#include "NcduJsonWriter.h"

#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// root { folder(name) { file(name) } }, written with `rootPath`; the text after the header,
// or the whole document with `whole`. The tree counts disk usage and links once when
// `diskUsageOnce`.
std::string exportOf(const std::string& name, const std::string& rootPath, bool whole = false,
                     bool diskUsageOnce = false)
{
    FolderTreeBuilder builder;
    builder.setCountsDiskUsage(diskUsageOnce);
    builder.setCountsLinksOnce(diskUsageOnce);
    FolderNode folder = builder.makeFolder(name, {4096, 4096}, std::nullopt);
    const FolderNode file = builder.makeFile(name, {5, 4096}, nullptr, false, false);
    builder.setChildren(folder, builder.appendBlock(&file, 1), 1, file.size());
    FolderNode root = builder.makeNode("root", true);
    builder.setChildren(root, builder.appendBlock(&folder, 1), 1, folder.size());
    const auto tree = builder.finish(root);
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&text, &size);
    const bool written = NcduJsonWriter(out).write(*tree, rootPath, 1700000000);
    std::fclose(out);
    std::string result(text, size);
    std::free(text);
    if (!written)
        return "not written";
    return whole ? result : result.substr(result.find("\n") + 1);
}

} // namespace

// Records hold names as ncdu escapes them, whatever their bytes and length.
class TestNcduJsonWriter : public QObject
{
    Q_OBJECT

private slots:
    void escapesNames_data();
    void escapesNames();
    void writesARootPathLongerThanItsBuffer();
    void recordsWhatTheTreeCounts();
};

void TestNcduJsonWriter::escapesNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("plain") << QByteArray("a.txt") << QByteArray("a.txt");
    QTest::newRow("quote and backslash") << QByteArray("a\"b\\c") << QByteArray("a\\\"b\\\\c");
    QTest::newRow("short escapes") << QByteArray("\n\r\t\b\f") << QByteArray("\\n\\r\\t\\b\\f");
    QTest::newRow("other control bytes and DEL")
        << QByteArray("\x01x\x1f\x7f") << QByteArray("\\u0001x\\u001f\\u007f");
    QTest::newRow("UTF-8 and invalid UTF-8 as they are")
        << QByteArray("caf\xc3\xa9\xff") << QByteArray("caf\xc3\xa9\xff");
    QTest::newRow("longest name, every byte escaped")
        << QByteArray(255, '\x01') << QByteArray("\\u0001").repeated(255);
}

void TestNcduJsonWriter::escapesNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, written);
    const std::string n = name.toStdString();
    const std::string w = written.toStdString();
    const std::string expected = "[{\"name\":\"/r\",\"asize\":0,\"dsize\":0},\n[{\"name\":\"" + w +
                                 "\",\"asize\":4096,\"dsize\":4096},\n{\"name\":\"" + w +
                                 "\",\"asize\":5,\"dsize\":4096}]]]\n";
    QCOMPARE(QByteArray::fromStdString(exportOf(n, "/r")), QByteArray::fromStdString(expected));
}

void TestNcduJsonWriter::writesARootPathLongerThanItsBuffer()
{
    const std::string rootPath = "/" + std::string(3 << 20, 'p');
    const std::string text = exportOf("f", rootPath);
    QVERIFY(text.starts_with("[{\"name\":\"" + rootPath + "\",\"asize\":0,"));
    QVERIFY(text.ends_with("\"asize\":5,\"dsize\":4096}]]]\n"));
}

// Whoever writes a tree (the app saves without the walk's options), the header says what
// its sizes count, so that a summary, a merge or a comparison reads the file as it was
// counted.
void TestNcduJsonWriter::recordsWhatTheTreeCounts()
{
    for (const bool counted : {false, true}) {
        const std::string text = exportOf("f", "/r", true, counted);
        const std::string flags = counted ? "\"hard-links-once\":true,\"disk-usage\":true"
                                          : "\"hard-links-once\":false,\"disk-usage\":false";
        QVERIFY2(text.find(flags) != std::string::npos, text.c_str());
    }
}

QTEST_GUILESS_MAIN(TestNcduJsonWriter)
#include "tst_ncdujsonwriter.moc"
