// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanFileFixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray exportOf(const QByteArray& root, int minor = 2)
{
    return "[1," + QByteArray::number(minor) +
           ",{\"progname\":\"ncdu\",\"progver\":\"1.18\",\"timestamp\":1700000000},\n" + root +
           "]\n";
}

// `levels` nested folders "d", the deepest holding one file of 7 bytes.
QByteArray deepChain(int levels)
{
    QByteArray text;
    // A level takes 15 bytes, 14 to open it and one bracket to close it, so 20 a level leaves room
    // for the file's entry in a long chain.
    text.reserve(levels * 20);
    for (int i = 0; i < levels; ++i)
        text += "[{\"name\":\"d\"},";
    text += "{\"name\":\"f\",\"asize\":7}";
    // The closing brackets come together after the file, so the folders are open at once when the
    // reader gets to it.
    text += QByteArray(levels, ']');
    return text;
}

} // namespace

class TestNcduJsonReader : public QObject
{
    Q_OBJECT

private slots:
    void readsValidFiles_data();
    void readsValidFiles();
    void measures_data();
    void measures();
    void reportsDamage_data();
    void reportsDamage();
    void readsDeepNesting();
    void readsGzip();
    void reportsDamagedGzip();
    void reportsFileProblems();
    void opensSeveralFiles();
    void stopsAtFirstBadFileOfSeveral();
    void linksCountOncePerMachine();
    void saysWhetherPathsAreThisMachines_data();
    void saysWhetherPathsAreThisMachines();
    void keepsWhatActionsCheck();
    void readsReadErrorsAndStop();
    void saysWhatFiguresAreMissing_data();
    void saysWhatFiguresAreMissing();

private:
    // One fixture serves the tests of this class, and names such as "valid.json" come back for
    // each row, so a test writes its files right before it opens them. No test may write
    // "missing.json", which reportsFileProblems() needs absent.
    ScanFileFixture m_files;
};

void TestNcduJsonReader::readsValidFiles_data()
{
    QTest::addColumn<QByteArray>("json");
    // The tree as outline() prints it: name=size, then a folder's entries in brackets. No name in
    // this table may hold '=', since readsValidFiles() counts those signs to get the number of
    // nodes.
    QTest::addColumn<QString>("expected");

    // The root shows under the last part of its path, /srv/data as "data"; the row below shows
    // that "/" keeps its name.
    QTest::newRow("empty root") << exportOf("[{\"name\":\"/srv/data\"}]") << "data=0[]";
    QTest::newRow("root path /") << exportOf("[{\"name\":\"/\"}]") << "/=0[]";
    // The order of the file is kept, not sorted: b, sub, a. Sizes add up through the folders, 5 +
    // 3 + 0 = 8, and an entry without "asize" counts 0.
    QTest::newRow("files and folders in listing order")
        << exportOf("[{\"name\":\"/r\"},{\"name\":\"b\",\"asize\":5},"
                    "[{\"name\":\"sub\"},{\"name\":\"x\",\"asize\":3}],{\"name\":\"a\"}]")
        << "r=8[b=5,sub=3[x=3],a=0]";
    QTest::newRow("minor 0, no metadata keys")
        << QByteArray("[1,0,{},[{\"name\":\"/r\"},{\"name\":\"a\",\"asize\":1}]]") << "r=1[a=1]";
    // Unknown keys are skipped along with whatever is nested in their values. An "mtime" with an
    // exponent passes here, whereas a fraction in "asize" is refused in reportsDamage_data().
    QTest::newRow("unknown minor, keys and nested values ignored")
        << QByteArray("[1,99,{\"x\":[1,{\"y\":null}],\"timestamp\":5},[{\"name\":\"/r\","
                      "\"new\":{\"deep\":[[],{}]}},{\"name\":\"a\",\"asize\":2,\"uid\":0,"
                      "\"mode\":33188,\"mtime\":1.5e9,\"later\":\"text\",\"flag\":false}]]")
        << "r=2[a=2]";
    QTest::newRow("white space everywhere")
        << QByteArray(" [ 1 , 2 , { } ,\r\n\t[ { \"name\" : \"/r\" } , { \"name\" : \"a\" , "
                      "\"asize\" : 4 } ] ] \n")
        << "r=4[a=4]";
    // The surrogate pair d83d de00 joins into U+1F600: 0x10000 + 0x3d * 0x400 + 0x200, four bytes
    // in UTF-8. The outline prints control bytes and bytes beyond ASCII as \x and two hex digits,
    // but leaves a backslash as it is.
    QTest::newRow("escapes give bytes and UTF-8")
        << exportOf("[{\"name\":\"\\/r\"},{\"name\":\"q\\\"b\\\\st\\tn\\n\\u0001\\u007f\"},"
                    "{\"name\":\"\\u00e9\\ud83d\\ude00\"}]")
        << "r=0[q\"b\\st\\x09n\\x0a\\x01\\x7f=0,\\xc3\\xa9\\xf0\\x9f\\x98\\x80=0]";
    // Names are bytes to the reader: file names on Unix need not be valid UTF-8, and changing them
    // would make the path point elsewhere.
    QTest::newRow("raw bytes that are not UTF-8 are kept")
        << exportOf("[{\"name\":\"/r\"},{\"name\":\"\xff\xfe\x80z\"}]")
        << "r=0[\\xff\\xfe\\x80z=0]";
    // Entry p has an "asize" of 9 that must not count, and k shows that an unknown reason excludes
    // just the same. Only the last entry adds to the root, giving 1.
    QTest::newRow("excluded entries carry no size")
        << exportOf("[{\"name\":\"/r\"},{\"name\":\"p\",\"asize\":9,\"excluded\":\"pattern\"},"
                    "{\"name\":\"m\",\"excluded\":\"othfs\"},{\"name\":\"k\","
                    "\"excluded\":\"something new\"},{\"name\":\"a\",\"asize\":1,"
                    "\"notreg\":true,\"read_error\":false}]")
        << "r=1[p=0,m=0,k=0,a=1]";
}

void TestNcduJsonReader::readsValidFiles()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    const ScanFileResult result = m_files.open(m_files.write("valid.json", json));
    // The message is asked for only when there is an error; without one, `error` is empty and must
    // not be dereferenced.
    QVERIFY2(!result.error, result.error ? result.error->message().c_str() : "");
    QCOMPARE(QString::fromStdString(outline(result.scan.tree->root())), expected);
    // One '=' stands for one node: "r=8[b=5,sub=3[x=3],a=0]" has five of each. This catches nodes
    // that the tree holds but the outline does not show.
    QCOMPARE(result.scan.tree->nodeCount(), std::size_t(expected.count('=')));
}

void TestNcduJsonReader::measures_data()
{
    // ScanFileMeasure::Size travels through the table as an int and is cast back in measures().
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("linksOnce");
    QTest::addColumn<bool>("folderEntries");
    QTest::addColumn<QString>("expected");

    using Size = ScanFileMeasure::Size;
    // Folder s is its own 104 plus 10 + 4 + 0 = 118, and the root its own 10 plus l1's 10 plus 118
    // = 138.
    QTest::newRow("apparent") << int(Size::apparent) << false << true
                              << "r=138[l1=10,s=118[l2=10,x=4,o=0]]";
    // Without the folders' own 10 and 104 only the files remain: 10 + 4 = 14 in s, 24 in the root.
    QTest::newRow("apparent, folders' own figures left out")
        << int(Size::apparent) << false << false << "r=24[l1=10,s=14[l2=10,x=4,o=0]]";
    // The first name in the file keeps the size, so l1 counts 10 and l2 counts 0. That takes 10
    // off both s and the root.
    QTest::newRow("apparent, links once")
        << int(Size::apparent) << true << true << "r=128[l1=10,s=108[l2=0,x=4,o=0]]";
    QTest::newRow("disk usage") << int(Size::disk) << false << true
                                << "r=28672[l1=4096,s=16384[l2=4096,x=4096,o=4096]]";
    // Entry o still counts its 4096, although its inode is the same as l1's: its device is 4, not
    // 3. A match on the inode alone would give 8192 for s.
    QTest::newRow("disk usage, links once")
        << int(Size::disk) << true << true << "r=24576[l1=4096,s=12288[l2=0,x=4096,o=4096]]";
}

// Two names of one file (same device and inode; the subfolder inherits the device), and
// an entry "o" with the same inode on another device, which is another file.
void TestNcduJsonReader::measures()
{
    QFETCH(int, size);
    QFETCH(bool, linksOnce);
    QFETCH(bool, folderEntries);
    QFETCH(QString, expected);
    const QByteArray json = exportOf(
        "[{\"name\":\"/r\",\"asize\":10,\"dsize\":8192,\"dev\":3},"
        "{\"name\":\"l1\",\"asize\":10,\"dsize\":4096,\"ino\":77,\"nlink\":2,\"hlnkc\":true},"
        "[{\"name\":\"s\",\"asize\":104,\"dsize\":4096},"
        "{\"name\":\"l2\",\"asize\":10,\"dsize\":4096,\"ino\":77,\"nlink\":2,\"hlnkc\":true},"
        "{\"name\":\"x\",\"asize\":4,\"dsize\":4096},"
        "{\"name\":\"o\",\"dsize\":4096,\"ino\":77,\"dev\":4,\"hlnkc\":true}]]");
    ScanFileMeasure measure;
    measure.size = ScanFileMeasure::Size(size);
    measure.hardLinksOnce = linksOnce;
    measure.countFolderEntries = folderEntries;
    const ScanFileResult result = m_files.open(m_files.write("measure.json", json), measure);
    QVERIFY(!result.error);
    QCOMPARE(QString::fromStdString(outline(result.scan.tree->root())), expected);
}

void TestNcduJsonReader::reportsDamage_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message"); // after "FILE: "

    // These 23 bytes come before the entry in many rows, so the entry begins at byte 23, column
    // 24. Bytes count from 0 and columns from 1. In the row "truncated in a name", for example, 23
    // + 11 bytes end the file at byte 34, column 35.
    const QByteArray head = "[1,2,{},[{\"name\":\"/r\"},";
    QTest::newRow("empty file")
        << QByteArray()
        << "line 1, column 1 (byte 0): expected '[' opening an ncdu JSON export, "
           "found end of file";
    QTest::newRow("not JSON") << QByteArray("PK\x03\x04")
                              << "line 1, column 1 (byte 0): expected '[' opening an ncdu "
                                 "JSON export, found 'P'";
    QTest::newRow("JSON of another shape") << QByteArray("{\"files\":[]}")
                                           << "line 1, column 1 (byte 0): expected '[' opening an "
                                              "ncdu JSON export, found '{'";
    QTest::newRow("version as text")
        << QByteArray("[\"1\",0,{},[{\"name\":\"/\"}]]")
        << "line 1, column 2 (byte 1): expected the major format version, found '\"'";
    // The major version decides whether the file is read at all; an unknown minor one is accepted,
    // as readsValidFiles_data() shows.
    QTest::newRow("unknown major version")
        << QByteArray("[2,0,{},[{\"name\":\"/\"}]]")
        << "line 1, column 2 (byte 1): expected major format version 1, found version 2";
    QTest::newRow("metadata not an object")
        << QByteArray("[1,0,[],[{\"name\":\"/\"}]]")
        << "line 1, column 6 (byte 5): expected the metadata object '{', found '['";
    QTest::newRow("root is not a folder")
        << QByteArray("[1,0,{},{\"name\":\"/\"}]")
        << "line 1, column 9 (byte 8): expected the root folder: '[' followed by its "
           "information object, found '{'";
    QTest::newRow("truncated")
        << head + "{\"name\":\"a\",\"asize\":1}"
        << "line 1, column 46 (byte 45): expected ',' or ']' after a folder's entry, found end "
           "of file";
    QTest::newRow("truncated in a name")
        << head + "{\"name\":\"ab"
        << "line 1, column 35 (byte 34): expected '\"' closing the text, found end of file";
    // 9223372036854775808 is 2^63, the first value that no longer fits a signed 64-bit size. The
    // place given is the start of the number, not the digit where it overflows.
    QTest::newRow("size out of range")
        << head + "{\"name\":\"a\",\"asize\":9223372036854775808}]]"
        << "line 1, column 44 (byte 43): expected a size in bytes for \"asize\" below 2^63, "
           "found a larger number";
    // Inode numbers may use the full unsigned 64 bits, so their limit is 2^64; the value here is
    // ten times that.
    QTest::newRow("number out of range")
        << head + "{\"name\":\"a\",\"ino\":184467440737095516160}]]"
        << "line 1, column 42 (byte 41): expected an inode number for \"ino\" below 2^64, "
           "found a larger number";
    QTest::newRow("negative size")
        << head + "{\"name\":\"a\",\"dsize\":-4096}]]"
        << "line 1, column 44 (byte 43): expected a size in bytes for \"dsize\" of 0 or more, "
           "found a negative number";
    QTest::newRow("fractional size")
        << head + "{\"name\":\"a\",\"asize\":1.5}]]"
        << "line 1, column 44 (byte 43): expected a size in bytes for \"asize\" as a whole "
           "number, found a fraction or an exponent";
    // The place is the 'b', where the second half of the pair should begin, and not the escape
    // before it.
    QTest::newRow("lone high surrogate")
        << head + "{\"name\":\"a\\ud800b\"}]]"
        << "line 1, column 40 (byte 39): expected a low surrogate escape \\uDC00-\\uDFFF after "
           "a high surrogate, found 'b'";
    QTest::newRow("lone low surrogate")
        << head + "{\"name\":\"\\udc00\"}]]"
        << "line 1, column 35 (byte 34): expected a high surrogate before a low one (names "
           "must be valid Unicode), found a lone low surrogate";
    QTest::newRow("NUL in a name")
        << head + "{\"name\":\"a\\u0000\"}]]"
        << "line 1, column 36 (byte 35): expected a character other than NUL, found \\u0000";
    QTest::newRow("unknown escape")
        << head + "{\"name\":\"a\\x41\"}]]"
        << "line 1, column 35 (byte 34): expected an escape: \\\" \\\\ \\/ \\b \\f \\n \\r \\t "
           "or \\uXXXX, found 'x'";
    QTest::newRow("raw control byte in a name")
        << head + "{\"name\":\"a\nb\"}]]"
        << "line 1, column 34 (byte 33): expected a control character written as an escape, "
           "found byte 0x0a";
    // Keys may come in any order, so that a name is missing is known only at the closing brace,
    // which is the place given.
    QTest::newRow("entry without a name")
        << head + "{\"asize\":1}]]"
        << "line 1, column 34 (byte 33): expected a \"name\" in the information object, found '}'";
    // The place is the opening quote of the name, not the byte where the limit of 65535 is passed.
    QTest::newRow("name too long")
        << head + "{\"name\":\"" + QByteArray(70000, 'n') + "\"}]]"
        << "line 1, column 32 (byte 31): expected a name of at most 65535 bytes, found a "
           "longer name";
    QTest::newRow("flag not a boolean")
        << head + "{\"name\":\"a\",\"hlnkc\":1}]]"
        << "line 1, column 44 (byte 43): expected true or false for \"hlnkc\", found '1'";
    // The first of the brackets is already refused, because a folder must start with its
    // information object. The depth behind it never matters.
    QTest::newRow("deeply nested arrays")
        << "[1,2,{},[" + QByteArray(100000, '[')
        << "line 1, column 10 (byte 9): expected an information object '{', found '['";
    // A value under an unknown metadata key may nest freely, so the reader goes through the 100000
    // brackets and fails only at the end of the file: 10 bytes before them put it at byte 100010.
    QTest::newRow("deeply nested arrays in the metadata")
        << "[1,2,{\"x\":" + QByteArray(100000, '[')
        << "line 1, column 100011 (byte 100010): expected a JSON value, found end of file";
    QTest::newRow("text after the end")
        << QByteArray("[1,0,{},[{\"name\":\"/\"}]] x")
        << "line 1, column 25 (byte 24): expected the end of the file after the export, "
           "found 'x'";
    // Names that would lead out of their folder, where anything acting on the entry goes.
    const QString nameRule = "line 2, column %1 (byte %2): entry name %3";
    QTest::newRow("name ..") << QByteArray("[1,2,{},\n[{\"name\":\"/srv/x\"},{\"name\":\"..\"}]]")
                             << nameRule.arg(28).arg(36).arg("\"..\" is not a file name");
    // A folder's entry has one more bracket before it than a file's, which moves the place from
    // column 28 to 29. Folder names follow the same rule as file names.
    QTest::newRow("name .") << QByteArray("[1,2,{},\n[{\"name\":\"/srv/x\"},[{\"name\":\".\"}]]]")
                            << nameRule.arg(29).arg(37).arg("\".\" is not a file name");
    QTest::newRow("empty name") << QByteArray("[1,2,{},\n[{\"name\":\"/srv/x\"},{\"name\":\"\"}]]")
                                << nameRule.arg(28).arg(36).arg("\"\" is empty");
    QTest::newRow("name with a slash")
        << QByteArray("[1,2,{},\n[{\"name\":\"/srv/x\"},{\"name\":\"../../etc/passwd\"}]]")
        << nameRule.arg(28).arg(36).arg("\"../../etc/passwd\" holds \"/\"");
    QTest::newRow("escaped slash")
        << QByteArray("[1,2,{},\n[{\"name\":\"/srv/x\"},[{\"asize\":1, \"name\":\"a\\u002fb\"}]]]")
        << nameRule.arg(40).arg(48).arg("\"a/b\" holds \"/\"");
    QTest::newRow("NUL in a name")
        << QByteArray("[1,2,{},\n[{\"name\":\"/srv/x\"},{\"name\":\"a\\u0000\"}]]")
        << "line 2, column 32 (byte 40): expected a character other than NUL, found \\u0000";
    // The root is the one entry whose name is a path and may hold slashes, so it has a message of
    // its own when empty.
    QTest::newRow("empty root path")
        << QByteArray("[1,2,{},\n[{\"name\":\"\"}]]")
        << "line 2, column 10 (byte 18): expected the scanned folder's path, found an empty name";
    QTest::newRow("place on a later line")
        << QByteArray("[1,2,{},\n[{\"name\":\"/r\"},\n  {\"name\":\"a\",\"asize\":-1}]]")
        << "line 3, column 23 (byte 47): expected a size in bytes for \"asize\" of 0 or more, "
           "found a negative number";
}

void TestNcduJsonReader::reportsDamage()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const std::string file = m_files.write("damaged.json", json);
    const ScanFileResult result = m_files.open(file);
    QVERIFY(result.error);
    // Damage gives no tree at all, not even one of the entries read before it, so a caller cannot
    // mistake a partial scan for a full one.
    QVERIFY(!result.scan.tree);
    QCOMPARE(QString::fromStdString(result.error->message()),
             QString::fromStdString(file) + ": " + message);
}

void TestNcduJsonReader::readsDeepNesting()
{
    // Deep enough to overflow the stack of a reader that recurses: at 100 bytes a level it would
    // need 10 MB.
    constexpr int kLevels = 100000;
    const ScanFileResult result = m_files.open(
        m_files.write("deep.json", exportOf("[{\"name\":\"/r\"}," + deepChain(kLevels) + "]")));
    QVERIFY2(!result.error, result.error ? result.error->message().c_str() : "");
    // The 100000 folders, the root above them and the file at the bottom.
    QCOMPARE(result.scan.tree->nodeCount(), std::size_t(kLevels + 2));
    FolderItem item = result.scan.tree->root();
    QCOMPARE(item.size(), 7);
    // Each folder holds one entry, so child(0) leads down the chain. After the loop `item` is the
    // deepest folder, whose only entry is the file.
    for (int level = 0; level < kLevels; ++level)
        item = item.child(0);
    QCOMPARE(item.child(0).size(), 7);
    QCOMPARE(item.child(0).nameBytes(), "f");
}

void TestNcduJsonReader::readsGzip()
{
    const QByteArray json = exportOf("[{\"name\":\"/r\"},{\"name\":\"a\",\"asize\":3}]");
    ScanFileResult result = m_files.open(m_files.writeGzip("scan.json.gz", json));
    QVERIFY(!result.error);
    QCOMPARE(outline(result.scan.tree->root()), "r=3[a=3]");
    // `gzip` appends members when output is concatenated; they read as one text.
    const auto member = [this](const char* name, const QByteArray& part) {
        // The fixture compresses into a file, which is read back to get the bytes of one gzip
        // member. If that fails the member is empty, and the check for an error further down
        // catches it.
        QFile file(QString::fromStdString(m_files.writeGzip(name, part)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The 106 bytes of text split after 53, right behind the colon of "timestamp". The value
    // starts in the second member, so the reader has to carry on across the boundary in the middle
    // of the metadata.
    const qsizetype half = json.size() / 2;
    result = m_files.open(m_files.write("members.gz", member("m1.gz", json.left(half)) +
                                                          member("m2.gz", json.mid(half))));
    QVERIFY(!result.error);
    QCOMPARE(outline(result.scan.tree->root()), "r=3[a=3]");
}

void TestNcduJsonReader::reportsDamagedGzip()
{
    const QByteArray json = exportOf("[{\"name\":\"/r\"},{\"name\":\"a\",\"asize\":3}]");
    const std::string whole = m_files.writeGzip("whole.gz", json);
    QFile file(QString::fromStdString(whole));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray compressed = file.readAll();
    // A gzip member ends with 8 bytes of checksum and length, so cutting 12 also takes the last 4
    // bytes of the compressed data, and the text itself breaks off before its end.
    const std::string cut = m_files.write("cut.gz", compressed.left(compressed.size() - 12));
    const ScanFileResult result = m_files.open(cut);
    QVERIFY(result.error);
    QVERIFY(result.error->compressed);
    QCOMPARE(QString::fromStdString(result.error->message()),
             QString::fromStdString(cut) + ": line 2, column 38 (byte 103 of the uncompressed "
                                           "text): damaged compressed data: unexpected end of "
                                           "file");
}

void TestNcduJsonReader::reportsFileProblems()
{
    // An empty name gives the fixture's own folder, which surely exists and can be read as a
    // folder but not as a file.
    const std::string folder = m_files.path("");
    ScanFileResult result = m_files.open(folder);
    QVERIFY(result.error);
    QCOMPARE(result.error->message(), folder + ": is a folder, not a scan file");
    const std::string missing = m_files.path("missing.json");
    result = m_files.open(missing);
    QCOMPARE(result.error->message(), missing + ": No such file or directory");
    // Permission bits do not stop root, so the last check would fail there. It stands at the end
    // because QSKIP leaves the function; the checks above still run for root.
    if (::geteuid() == 0)
        QSKIP("root reads any file");
    const std::string locked = m_files.write("locked.json", "[]");
    QVERIFY(::chmod(locked.c_str(), 0) == 0);
    result = m_files.open(locked);
    QCOMPARE(result.error->message(), locked + ": Permission denied");
}

void TestNcduJsonReader::opensSeveralFiles()
{
    const std::string files[] = {
        m_files.write("web1.json", exportOf("[{\"name\":\"/\"},{\"name\":\"a\",\"asize\":2}]")),
        m_files.writeGzip("db1.json.gz", exportOf("[{\"name\":\"/srv\"},[{\"name\":\"d\"},"
                                                  "{\"name\":\"b\",\"asize\":5}]]"))};
    // Several files go under one made-up root, with a folder for each labelled by file name and
    // scanned path. Plain and gzip files mix freely, and the sizes add up: 2 + 5 = 7.
    const ScanFileResult result = openScanFiles(files, {});
    QVERIFY(!result.error);
    QCOMPARE(outline(result.scan.tree->root()),
             "2 scans=7[web1.json: /=2[a=2],db1.json.gz: /srv=5[d=5[b=5]]]");
    QCOMPARE(result.scan.rootPath(), "2 scans");
    // Root paths and timestamps have one element for each file, in the order the files were given.
    QCOMPARE(result.scan.rootPaths, (std::vector<std::string>{"/", "/srv"}));
    QCOMPARE(result.scan.timestamps, (std::vector<std::int64_t>{1700000000, 1700000000}));
}

void TestNcduJsonReader::stopsAtFirstBadFileOfSeveral()
{
    const std::string files[] = {m_files.write("good.json", exportOf("[{\"name\":\"/\"}]")),
                                 m_files.write("bad.json", "[1,2,{},[{\"name\":\"/\"}"),
                                 m_files.write("never.json", "")};
    // The second file lacks its closing brackets and the third is empty, so both are damaged.
    // Naming files[1] shows that the error is that of the first bad file, and the tree is absent
    // although good.json could be read.
    const ScanFileResult result = openScanFiles(files, {});
    QVERIFY(!result.scan.tree);
    QVERIFY(result.error);
    QCOMPARE(result.error->file, files[1]);
}

// The same device and inode in two files are two machines' files, not one.
void TestNcduJsonReader::linksCountOncePerMachine()
{
    const QByteArray json = exportOf("[{\"name\":\"/\",\"dev\":1},{\"name\":\"a\",\"asize\":10,"
                                     "\"ino\":5,\"hlnkc\":true},{\"name\":\"b\",\"asize\":10,"
                                     "\"ino\":5,\"hlnkc\":true}]");
    const std::string files[] = {m_files.write("m1.json", json), m_files.write("m2.json", json)};
    const ScanFileResult result = openScanFiles(files, {ScanFileMeasure::Size::apparent, true});
    QVERIFY(!result.error);
    // Within each file b is a second name of a and counts 0. If the identities were shared between
    // files, both entries of m2.json would count 0 and the total would be 10 instead of 20.
    QCOMPARE(outline(result.scan.tree->root()),
             "2 scans=20[m1.json: /=10[a=10,b=0],m2.json: /=10[a=10,b=0]]");
}

// A relative root ("dunmarrow-scan -o f ." of old, or a crafted file) names nothing here;
// nor do several files under one made-up root.
void TestNcduJsonReader::saysWhetherPathsAreThisMachines_data()
{
    QTest::addColumn<QByteArrayList>("roots");
    QTest::addColumn<TreePaths>("paths");
    QTest::newRow("absolute") << QByteArrayList{"/srv/x"} << TreePaths::scanFile;
    QTest::newRow("the file system's root") << QByteArrayList{"/"} << TreePaths::scanFile;
    QTest::newRow("dot") << QByteArrayList{"."} << TreePaths::elsewhere;
    QTest::newRow("relative") << QByteArrayList{"srv/x"} << TreePaths::elsewhere;
    QTest::newRow("dot dot") << QByteArrayList{"../x"} << TreePaths::elsewhere;
    // Both roots are absolute, yet the tree's own root is the made-up one, so its paths do not
    // lead to files here.
    QTest::newRow("several") << QByteArrayList{"/srv", "/srv"} << TreePaths::elsewhere;
}

void TestNcduJsonReader::saysWhetherPathsAreThisMachines()
{
    QFETCH(QByteArrayList, roots);
    QFETCH(TreePaths, paths);
    std::vector<std::string> files;
    for (const QByteArray& root : roots)
        files.push_back(m_files.write("f" + std::to_string(files.size()) + ".json",
                                      exportOf("[{\"name\":\"" + root +
                                               "\"},{\"name\":\"keep.dat\","
                                               "\"asize\":50000000000}]")));
    const ScanFileResult result = openScanFiles(files, {});
    QVERIFY(!result.error);
    QCOMPARE(result.scan.tree->paths(), paths);
}

// Kind, both sizes, a folder's device and a linked file's identity stay in the records.
void TestNcduJsonReader::keepsWhatActionsCheck()
{
    // The root is on device 7 and folder m on device 9. File a records no device, so it belongs to
    // that of m, the folder around it.
    const std::string file = m_files.write(
        "ids.json", exportOf("[{\"name\":\"/r\",\"dev\":7},[{\"name\":\"m\",\"dev\":9,"
                             "\"asize\":4096,\"dsize\":8192},{\"name\":\"a\",\"asize\":3,"
                             "\"dsize\":4096,\"ino\":11,\"nlink\":2,\"hlnkc\":true}],"
                             "{\"name\":\"l\",\"asize\":4,\"notreg\":true}]"));
    // Opened without asking for disk usage; the disk figures checked below must be kept even so.
    const ScanFileResult result = m_files.open(file);
    QVERIFY(!result.error);
    const FolderTree& tree = *result.scan.tree;
    const FolderItem mount = tree.root().child(0);
    const FolderItem link = tree.root().child(1);
    const FolderNode& mountNode = tree.node(mount.index());
    // Set because m's device, 9, differs from the root's, 7.
    QCOMPARE(tree.otherDevice(mountNode), std::optional<std::uint64_t>(9));
    // The folder's own figure, without the 4096 of the file inside it.
    QCOMPARE(tree.ownFigures(mountNode).disk, 8192);
    const auto identity = tree.hardLink(tree.node(mount.child(0).index()));
    QVERIFY(identity);
    // Inherited from m and not from the root, which would give 7.
    QCOMPARE(identity->device, 9u);
    QCOMPARE(identity->inode, 11u);
    QCOMPARE(tree.ownFigures(tree.node(mount.child(0).index())).disk, 4096);
    QVERIFY(tree.node(link.index()).flags() & FolderNode::kNotRegular);
}

void TestNcduJsonReader::readsReadErrorsAndStop()
{
    // The folders a and c could not be read; b could, and only holds c. The "stopped" mark sits in
    // the metadata under the key "dunmarrow", which files of other programs lack.
    const std::string file = m_files.write(
        "errors.json", "[1,2,{\"dunmarrow\":{\"total\":1,\"stopped\":true}},[{\"name\":\"/r\"},"
                       "[{\"name\":\"a\",\"read_error\":true,\"dsize\":4096}],[{\"name\":\"b\"},"
                       "[{\"name\":\"c\",\"read_error\":true}]]]]");
    const ScanFileResult result = m_files.open(file, {ScanFileMeasure::Size::disk, false, true});
    QVERIFY(!result.error);
    const FolderTree& tree = *result.scan.tree;
    QVERIFY(tree.stopped());
    QCOMPARE(result.scan.stopped, std::vector<bool>{true});
    // The paths are relative to the scanned root, so c appears as "b/c" without "/r".
    QCOMPARE(tree.unreadableFolders(), (std::vector<std::string>{"a", "b/c"}));
    QVERIFY(tree.hasReadError(tree.node(tree.root().child(0).index())));
    // An error inside a folder does not mark the folder around it.
    QVERIFY(!tree.hasReadError(tree.node(tree.root().child(1).index())));
    // The own disk usage of an unreadable folder still counts; it is the only figure in this file.
    QCOMPARE(tree.root().size(), 4096);

    const std::string plain = m_files.write("plain.json", exportOf("[{\"name\":\"/\"}]"));
    // Without the "dunmarrow" key a scan counts as complete.
    QVERIFY(!m_files.open(plain).scan.tree->stopped());
}

void TestNcduJsonReader::saysWhatFiguresAreMissing_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<bool>("noDiskUsage");
    QTest::addColumn<bool>("noIdentity");
    // No entry has a "dsize" while one has a length, so disk usage is taken as not recorded.
    QTest::newRow("lengths only") << QByteArray(",{\"name\":\"a\",\"asize\":5}") << true << false;
    // A single "dsize" anywhere shows that the file records disk usage; the entry l without one
    // then simply uses none.
    QTest::newRow("ncdu omits a zero dsize")
        << QByteArray(",{\"name\":\"a\",\"asize\":5,\"dsize\":4096},{\"name\":\"l\",\"asize\":4}")
        << false << false;
    // With neither figure there is no sign that something was left out, so nothing is reported.
    QTest::newRow("empty files") << QByteArray(",{\"name\":\"a\"}") << false << false;
    // The entry says it has several names but not which file it is, so its names cannot be matched
    // and counting links once is impossible.
    QTest::newRow("several names without ino")
        << QByteArray(",{\"name\":\"a\",\"asize\":5,\"dsize\":8,\"hlnkc\":true}") << false << true;
    QTest::newRow("several names with ino")
        << QByteArray(",{\"name\":\"a\",\"asize\":5,\"dsize\":8,\"nlink\":2,\"ino\":3}") << false
        << false;
}

// Figures a measure needs and the file lacks would read as 0; the reader says which.
void TestNcduJsonReader::saysWhatFiguresAreMissing()
{
    QFETCH(QByteArray, entries);
    QFETCH(bool, noDiskUsage);
    QFETCH(bool, noIdentity);
    const std::string file =
        m_files.write("m.json", exportOf("[{\"name\":\"/r\"}" + entries + "]"));
    // Disk usage with links counted once needs both figures, so this measure can bring out either
    // gap.
    const ScanFileResult disk = m_files.open(file, {ScanFileMeasure::Size::disk, true, true});
    QCOMPARE(disk.scan.missing.diskUsage, noDiskUsage);
    QCOMPARE(disk.scan.missing.linkIdentity, noIdentity);
    // By the measures that do not need them, nothing is missing.
    const ScanFileResult apparent = m_files.open(file, {});
    QVERIFY(!apparent.scan.missing.diskUsage && !apparent.scan.missing.linkIdentity);
}

QTEST_GUILESS_MAIN(TestNcduJsonReader)
#include "tst_ncdujsonreader.moc"
