// SPDX-License-Identifier: GPL-3.0-or-later
#include "CapturedStdout.h"
#include "ExtensionCatalog.h"
#include "FreePlace.h"
#include "HangingMount.h"
#include "HostInstance.h"
#include "IntentEditorDialog.h"
#include "PlacementKeeper.h"
#include "WidgetController.h"
#include "WidgetGallery.h"
#include "WidgetHost.h"
#include "WidgetPreview.h"
#include "WidgetWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace dunmarrow;

namespace {

const QString testKind = QStringLiteral("Test_Widget");
const QString otherKind = QStringLiteral("Other_Widget");

// The text the widget's view shows now.
QString shownText(const WidgetHost& host, const QUuid& id)
{
    const WidgetWindow* window = host.window(id);
    const auto* label = window ? qobject_cast<QLabel*>(window->face()->view()) : nullptr;
    return label ? label->text() : QString();
}

// The lines the host printed, without Qt Test's own reports of Qt warnings.
QStringList printedLines(CapturedStdout& out)
{
    QStringList lines = out.lines();
    lines.removeIf([](const QString& line) { return line.startsWith(u"QWARN"); });
    return lines;
}

// One host over the test extension, its own configuration file and a real clock.
struct HostFixture
{
    explicit HostFixture(const QString& configFile, QStringList folders = {TEST_PLUGIN_DIR})
        : store(PlacementStore(configFile))
    {
        for (const QString& folder : folders)
            catalog.loadFolder(folder);
        host = std::make_unique<WidgetHost>(
            HostServices{catalog, store, std::make_shared<SystemClock>(), pool});
    }
    ~HostFixture()
    {
        host.reset();
        pool.waitForIdle();
        (void)store.waitForWrites(std::chrono::seconds(10));
    }
    // Starts the host and waits until the stored list is read and shown.
    [[nodiscard]] bool start()
    {
        host->start();
        return QTest::qWaitFor([this] { return host->hasStarted(); }, 10000);
    }
    // What the file holds once every change so far is written.
    [[nodiscard]] QList<PlacedWidget> stored() const
    {
        if (!store.waitForWrites(std::chrono::seconds(10)))
            return {};
        return store.store().load();
    }
    ExtensionCatalog catalog;
    PlacementKeeper store;
    BackgroundRunner pool;
    std::unique_ptr<WidgetHost> host;
};

} // namespace

class TestWidgetHost : public QObject
{
    Q_OBJECT

private slots:
    void freePlace_data()
    {
        QTest::addColumn<QList<QRect>>("occupied");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("place");
        const QSize small(170, 170);
        QTest::newRow("empty screen") << QList<QRect>{} << small << QPoint(16, 16);
        QTest::newRow("right of the first")
            << QList<QRect>{{16, 16, 170, 170}} << small << QPoint(202, 16);
        QTest::newRow("fills a gap on the top row")
            << QList<QRect>{{202, 16, 170, 170}} << small << QPoint(16, 16);
        QTest::newRow("gap too narrow goes to the next row")
            << QList<QRect>{{16, 16, 170, 170}, {300, 16, 700, 170}} << small << QPoint(16, 202);
        QTest::newRow("large needs the height")
            << QList<QRect>{{16, 16, 364, 170}} << QSize(364, 382) << QPoint(396, 16);
        QTest::newRow("full screen falls back to the corner")
            << QList<QRect>{{0, 0, 1000, 800}} << small << QPoint(16, 16);
    }
    void freePlace()
    {
        QFETCH(QList<QRect>, occupied);
        QFETCH(QSize, size);
        QFETCH(QPoint, place);
        QCOMPARE(firstFreePlace(QRect(0, 0, 1000, 800), size, occupied), place);
    }

    void storeRoundTripsAndSkipsDamagedRecords()
    {
        QTemporaryDir dir;
        const PlacementStore store(dir.filePath(QStringLiteral("sub/WidgetHost.conf")));
        const QList<PlacedWidget> widgets{
            {QUuid::createUuid(),
             testKind,
             WidgetFamily::systemLarge,
             {-40, 900},
             {{QStringLiteral("count"), 7}, {QStringLiteral("loud"), true}}},
            {QUuid::createUuid(), otherKind, WidgetFamily::systemSmall, {3, 4}, {}}};
        QVERIFY(store.save(widgets));
        const QList<PlacedWidget> loaded = store.load();
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded[0].id, widgets[0].id);
        QCOMPARE(loaded[0].family, WidgetFamily::systemLarge);
        QCOMPARE(loaded[0].position, QPoint(-40, 900));
        QCOMPARE(loaded[0].values.value("count").toInt(), 7);
        QCOMPARE(loaded[1].kind, otherKind);

        QSettings edit(store.filePath(), QSettings::IniFormat);
        edit.setValue(QStringLiteral("widgets/1/family"), QStringLiteral("systemHuge"));
        edit.sync();
        auto out = std::make_unique<CapturedStdout>();
        const qsizetype count = store.load().size();
        const QStringList lines = printedLines(*out);
        out.reset();
        QCOMPARE(count, 1);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith("Skipping widget 1 in "));
    }

    // QSettings takes "<file>.lock" to write a file in place. The host once held that name
    // as its own lock and waited for itself at its first save; a save takes no such lock.
    void saveWaitsForNoLockOfTheFile()
    {
        QTemporaryDir dir;
        const PlacementStore store(dir.filePath(QStringLiteral("WidgetHost.conf")));
        QLockFile held(store.filePath() + QStringLiteral(".lock"));
        QVERIFY(held.tryLock(0));
        QVERIFY(store.save({{QUuid::createUuid(), testKind, WidgetFamily::systemSmall, {}, {}}}));
        QCOMPARE(store.load().size(), 1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
                 QStringList({"WidgetHost.conf", "WidgetHost.conf.lock"}));
    }

    void saveThroughALinkKeepsTheLink()
    {
        QTemporaryDir dir;
        const QString kept = dir.filePath(QStringLiteral("dotfiles.conf"));
        const PlacementStore store(dir.filePath(QStringLiteral("WidgetHost.conf")));
        QVERIFY(QFile::link(kept, store.filePath()));
        QVERIFY(store.save({{QUuid::createUuid(), testKind, WidgetFamily::systemSmall, {}, {}}}));
        QVERIFY(QFileInfo(store.filePath()).isSymLink());
        QCOMPARE(PlacementStore(kept).load().size(), 1);
    }

    // A FIFO in the file's place would block the start for good.
    void somethingElseInPlaceOfTheFileIsNotReadButReplaced()
    {
        QTemporaryDir dir;
        const PlacementStore store(dir.filePath(QStringLiteral("WidgetHost.conf")));
        QCOMPARE(::mkfifo(QFile::encodeName(store.filePath()).constData(), 0600), 0);
        auto out = std::make_unique<CapturedStdout>();
        QVERIFY(store.load().isEmpty());
        const QStringList lines = printedLines(*out);
        out.reset();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().endsWith("is not a regular file; no widget is read from it, and "
                                       "the next change replaces it"));
        QVERIFY(store.save({{QUuid::createUuid(), testKind, WidgetFamily::systemSmall, {}, {}}}));
        QCOMPARE(store.load().size(), 1);
    }

    void unwritableStoreSaysSo()
    {
        const PlacementStore store(QStringLiteral("/proc/no/such/WidgetHost.conf"));
        auto out = std::make_unique<CapturedStdout>();
        const bool saved = store.save({});
        const QStringList lines = printedLines(*out);
        out.reset();
        QVERIFY(!saved);
        QCOMPARE(lines, QStringList{"Could not save the widget configuration to "
                                    "/proc/no/such/WidgetHost.conf: /proc/no/such: No such file "
                                    "or directory"});
    }

    void editorFollowsTheParameters()
    {
        ExtensionCatalog catalog;
        catalog.loadFolder(TEST_PLUGIN_DIR);
        const IntentDescription intent = catalog.find(testKind)->definition->intent();
        IntentEditorDialog dialog(intent, {{QStringLiteral("count"), 99}});
        QCOMPARE(dialog.windowTitle(), "Text");
        auto* spin = dialog.findChild<QSpinBox*>();
        QVERIFY(spin);
        QCOMPARE(spin->minimum(), 1);
        QCOMPARE(spin->maximum(), 10);
        QCOMPARE(spin->value(), 10);
        auto* box = dialog.findChild<QCheckBox*>();
        QCOMPARE(box->text(), "Loud");
        QVERIFY(!box->isChecked());
        const auto labels = dialog.findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* label) { return label->text() == "Shouts."; }));
        spin->setValue(4);
        box->setChecked(true);
        const IntentValues values = dialog.values();
        QCOMPARE(values.value("count").toLongLong(), 4);
        QCOMPARE(values.value("loud").toBool(), true);
    }

    void contextMenuOffersTheThreeActions()
    {
        QTemporaryDir dir;
        HostFixture fixture(dir.filePath(QStringLiteral("WidgetHost.conf")));
        const QUuid id = fixture.host->addWidget(testKind, WidgetFamily::systemSmall);
        std::unique_ptr<QMenu> menu(fixture.host->window(id)->createContextMenu());
        QStringList texts;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts.append(action->text());
        }
        QCOMPARE(texts, (QStringList{"Edit Widget...", "Remove Widget", "Edit Widgets..."}));
        menu->actions().at(1)->trigger();
        QVERIFY(fixture.host->placedWidgets().isEmpty());
        QVERIFY(!fixture.host->window(id));
    }

    void noWidgetsOpensTheGallery()
    {
        QTemporaryDir dir;
        HostFixture fixture(dir.filePath(QStringLiteral("WidgetHost.conf")));
        QVERIFY(fixture.start());
        WidgetGallery* gallery = fixture.host->gallery();
        QVERIFY(gallery && gallery->isVisible());
        QCOMPARE(gallery->previews(testKind).size(), 3);

        gallery->searchField()->setText(QStringLiteral("other_w"));
        QVERIFY(!gallery->isShown(testKind));
        QVERIFY(gallery->isShown(otherKind));
        gallery->searchField()->setText(QStringLiteral("test extension"));
        QVERIFY(gallery->isShown(testKind) && gallery->isShown(otherKind));
    }

    void galleryPreviewsShowTheSnapshot()
    {
        QTemporaryDir dir;
        HostFixture fixture(dir.filePath(QStringLiteral("WidgetHost.conf")));
        fixture.host->showGallery();
        WidgetPreview* medium = fixture.host->gallery()->previews(otherKind).at(1);
        QCOMPARE(medium->family(), WidgetFamily::systemMedium);
        QCOMPARE(medium->size(), QSize(364, 170));
        const QImage before = medium->picture().toImage();
        QTRY_VERIFY(medium->picture().toImage() != before);
    }

    void clickingAPreviewAddsAtTheFirstFreePlace()
    {
        QTemporaryDir dir;
        HostFixture fixture(dir.filePath(QStringLiteral("WidgetHost.conf")));
        fixture.host->showGallery();
        fixture.host->gallery()->hide(); // the gallery's own place is tried below
        const auto previews = fixture.host->gallery()->previews(testKind);
        QTest::mouseClick(previews.at(0), Qt::LeftButton);
        QTest::mouseClick(previews.at(2), Qt::LeftButton);
        const QList<PlacedWidget>& placed = fixture.host->placedWidgets();
        QCOMPARE(placed.size(), 2);
        const QPoint origin = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
        QCOMPARE(placed[0].position, origin + QPoint(16, 16));
        QCOMPARE(placed[1].position, origin + QPoint(16 + 170 + 16, 16));
        QCOMPARE(placed[1].family, WidgetFamily::systemLarge);
        QCOMPARE(placed[1].values.value("count").toLongLong(), 3);
        QTRY_COMPARE(shownText(*fixture.host, placed[1].id), "Test_Widget systemLarge count 3");
    }

    void configurationSurvivesARestart()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("WidgetHost.conf"));
        QList<PlacedWidget> before;
        {
            HostFixture fixture(file);
            QVERIFY(fixture.start());
            const QUuid small = fixture.host->addWidget(testKind, WidgetFamily::systemSmall);
            const QUuid medium =
                fixture.host->addWidget(otherKind, WidgetFamily::systemMedium, QPoint(500, 300));
            fixture.host->setWidgetValues(
                small, {{QStringLiteral("count"), 8}, {QStringLiteral("loud"), true}});
            fixture.host->window(medium)->move(620, 410);
            emit fixture.host->window(medium)->moved(QPoint(620, 410));
            before = fixture.host->placedWidgets();
            QTRY_COMPARE(shownText(*fixture.host, small), "TEST_WIDGET SYSTEMSMALL COUNT 8");
        }
        HostFixture fixture(file);
        QVERIFY(fixture.start());
        QCOMPARE(fixture.host->placedWidgets(), before);
        QVERIFY(!fixture.host->gallery());
        const QUuid medium = before[1].id;
        QCOMPARE(fixture.host->window(medium)->pos(), QPoint(620, 410));
        QCOMPARE(fixture.host->window(medium)->size(), QSize(364, 170));
        QTRY_COMPARE(shownText(*fixture.host, before[0].id), "TEST_WIDGET SYSTEMSMALL COUNT 8");
    }

    void missingOrBrokenExtensionsLeaveTheOthersWorking()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("WidgetHost.conf"));
        const QString broken = dir.filePath(QStringLiteral("plugins/broken.so"));
        QDir().mkpath(dir.filePath(QStringLiteral("plugins")));
        QFile garbage(broken);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a library");
        garbage.close();
        const QUuid gone = QUuid::createUuid();
        const QUuid kept = QUuid::createUuid();
        QVERIFY(PlacementStore(file).save(
            {{gone, QStringLiteral("Gone_Widget"), WidgetFamily::systemSmall, {10, 10}, {}},
             {kept, testKind, WidgetFamily::systemSmall, {300, 10}, {}}}));

        auto out = std::make_unique<CapturedStdout>();
        HostFixture fixture(file, {dir.filePath(QStringLiteral("plugins")), TEST_PLUGIN_DIR,
                                   dir.filePath(QStringLiteral("missing"))});
        QVERIFY(fixture.start());
        const QStringList lines = printedLines(*out);
        out.reset();
        QVERIFY2(lines.size() == 2, qPrintable(lines.join(u"|")));
        QVERIFY2(lines[0].startsWith("Could not load widget extension " + broken + ": "),
                 qPrintable(lines[0]));
        QCOMPARE(lines[1],
                 "Widget kind \"Gone_Widget\" is not installed; its widget is kept but not shown");
        QVERIFY(!fixture.host->window(gone));
        QTRY_COMPARE(shownText(*fixture.host, kept), "Test_Widget systemSmall count 3");

        fixture.host->addWidget(otherKind, WidgetFamily::systemSmall);
        QCOMPARE(fixture.stored().size(), 3);
        QCOMPARE(fixture.stored().first().kind, "Gone_Widget");
    }

    void hostileStoreIsReadSafely_data()
    {
        QTest::addColumn<QString>("contents");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<QString>("line");
        const QString record = QStringLiteral("%1\\id=%2\n%1\\kind=Test_Widget\n"
                                              "%1\\family=systemSmall\n%1\\x=10\n%1\\y=10\n");
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QTest::newRow("huge count") << "[widgets]\nsize=2000000000\n" + record.arg("1", id) << 1
                                    << "claims 2000000000 widgets but holds 1; reading those";
        QTest::newRow("repeated id")
            << "[widgets]\nsize=2\n" + record.arg("1", id) + record.arg("2", id) << 2
            << "repeats an earlier widget's id; it gets a new one";
    }

    void hostileStoreIsReadSafely()
    {
        QFETCH(QString, contents);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("WidgetHost.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents.toUtf8());
        file.close();
        auto out = std::make_unique<CapturedStdout>();
        const QList<PlacedWidget> widgets = PlacementStore(file.fileName()).load();
        const QStringList lines = printedLines(*out);
        out.reset();
        QFETCH(int, loaded);
        QCOMPARE(int(widgets.size()), loaded);
        if (loaded == 2)
            QVERIFY(widgets[0].id != widgets[1].id);
        QCOMPARE(lines.size(), 1);
        QFETCH(QString, line);
        QVERIFY2(lines.first().endsWith(line), qPrintable(lines.first()));
    }

    // Lists saved faster than they are written: the file ends with the newest, whichever
    // writer gets there last.
    void savesEndWithTheNewestList()
    {
        QTemporaryDir dir;
        PlacementKeeper keeper(PlacementStore(dir.filePath(QStringLiteral("WidgetHost.conf"))));
        QList<PlacedWidget> widgets;
        for (int i = 0; i < 40; ++i) {
            widgets.append({QUuid::createUuid(), testKind, WidgetFamily::systemSmall, {i, i}, {}});
            keeper.save(widgets);
        }
        QVERIFY(keeper.waitForWrites(std::chrono::seconds(10)));
        QCOMPARE(keeper.store().load(), widgets);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"WidgetHost.conf"});
    }

    // While the stored list does not answer, nothing is shown: a gallery asked for then
    // opens once the list is read, so no widget can be added over a list not yet read.
    void galleryWaitsForTheStoredList()
    {
        auto mount = std::make_unique<HangingMount>(QStringLiteral(DUNMARROW_HANGFS));
        if (!mount->whyNot().isEmpty())
            QSKIP(qPrintable(mount->whyNot()));
        HostFixture fixture(mount->folder() + QStringLiteral("/hang.json"));
        fixture.host->start();
        fixture.host->showGallery();
        QTest::qWait(300);
        QVERIFY(!fixture.host->hasStarted());
        QVERIFY(!fixture.host->gallery());
        auto out = std::make_unique<CapturedStdout>();
        mount.reset(); // the opening fails now
        QTRY_VERIFY_WITH_TIMEOUT(fixture.host->hasStarted(), 10000);
        out.reset();
        QVERIFY(fixture.host->gallery() && fixture.host->gallery()->isVisible());
        QVERIFY(fixture.host->placedWidgets().isEmpty());
    }

    void offScreenWidgetComesBack()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("WidgetHost.conf"));
        const QUuid lost = QUuid::createUuid();
        QVERIFY(PlacementStore(file).save(
            {{QUuid::createUuid(), testKind, WidgetFamily::systemSmall, {300, 10}, {}},
             {lost, testKind, WidgetFamily::systemSmall, {-5000, 40000}, {}}}));
        auto out = std::make_unique<CapturedStdout>();
        HostFixture fixture(file);
        QVERIFY(fixture.start());
        const QStringList lines = printedLines(*out);
        out.reset();
        const QPoint origin = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
        QCOMPARE(fixture.host->window(lost)->pos(), origin + QPoint(16, 16));
        QCOMPARE(fixture.stored().at(1).position, origin + QPoint(16, 16));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().endsWith("was off every screen; it is moved back"));
    }

    void lastWidgetRemovedWithoutTrayOffersTheGalleryOrQuits_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::newRow("no tray") << false;
        QTest::newRow("tray") << true;
    }

    void lastWidgetRemovedWithoutTrayOffersTheGalleryOrQuits()
    {
        QFETCH(bool, tray);
        QTemporaryDir dir;
        HostFixture fixture(dir.filePath(QStringLiteral("WidgetHost.conf")));
        fixture.host->setTrayPresent(tray);
        QVERIFY(fixture.start());
        fixture.host->gallery()->close();
        const QUuid id = fixture.host->addWidget(testKind, WidgetFamily::systemSmall);
        QSignalSpy quit(fixture.host.get(), &WidgetHost::quitRequested);
        fixture.host->removeWidget(id);
        WidgetGallery* gallery = fixture.host->gallery();
        QCOMPARE(bool(gallery && gallery->isVisible()), !tray);
        if (tray)
            return;
        const auto note = gallery->findChildren<QLabel*>();
        QVERIFY(std::any_of(note.cbegin(), note.cend(), [](const QLabel* label) {
            return label->isVisible() && label->text().contains("quits Dunmarrow Widgets");
        }));
        auto* escape = gallery->findChild<QShortcut*>();
        QVERIFY(escape && escape->key() == QKeySequence(Qt::Key_Escape));
        emit escape->activated(); // offscreen windows cannot be made active for a key press
        QCOMPARE(quit.size(), 1);
    }

    void galleryClosedWithWidgetsLeftKeepsTheHost()
    {
        QTemporaryDir dir;
        HostFixture fixture(dir.filePath(QStringLiteral("WidgetHost.conf")));
        QVERIFY(fixture.start());
        fixture.host->addWidget(testKind, WidgetFamily::systemSmall);
        QSignalSpy quit(fixture.host.get(), &WidgetHost::quitRequested);
        fixture.host->gallery()->close();
        QCOMPARE(quit.size(), 0);
    }

    void addedWidgetAvoidsTheGallery()
    {
        QTemporaryDir dir;
        HostFixture fixture(dir.filePath(QStringLiteral("WidgetHost.conf")));
        fixture.host->showGallery();
        WidgetGallery* gallery = fixture.host->gallery();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        gallery->setGeometry(QRect(area.topLeft() + QPoint(20, 20), QSize(300, 300)));
        const QUuid id = fixture.host->addWidget(testKind, WidgetFamily::systemSmall);
        QVERIFY(!fixture.host->window(id)->frameGeometry().intersects(gallery->frameGeometry()));
    }

    void searchWithoutMatchesSaysSo()
    {
        QTemporaryDir dir;
        HostFixture fixture(dir.filePath(QStringLiteral("WidgetHost.conf")));
        fixture.host->showGallery();
        WidgetGallery* gallery = fixture.host->gallery();
        QVERIFY(gallery->windowTitle() == "Add Widgets");
        gallery->searchField()->setText(QStringLiteral("zebra"));
        QVERIFY(gallery->noMatchLabel()->isVisible());
        QCOMPARE(gallery->noMatchLabel()->text(), "No widget matches \u201czebra\u201d.");
        gallery->searchField()->clear();
        QVERIFY(!gallery->noMatchLabel()->isVisible());
    }

    void editDialogNamesTheWidget()
    {
        QTemporaryDir dir;
        HostFixture fixture(dir.filePath(QStringLiteral("WidgetHost.conf")));
        const QUuid id = fixture.host->addWidget(testKind, WidgetFamily::systemMedium);
        fixture.host->editWidget(id);
        auto* dialog = qobject_cast<IntentEditorDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QVERIFY2(dialog->windowTitle().startsWith("Edit ") &&
                     dialog->windowTitle().endsWith(" (Medium)"),
                 qPrintable(dialog->windowTitle()));
        QVERIFY(dialog->minimumWidth() >
                dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()));
        dialog->reject();
    }

    void secondStartBringsTheGalleryForward()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("WidgetHost.conf"));
        HostInstance first(file);
        QCOMPARE(first.claim(), HostInstance::Claim::host);
        QSignalSpy asked(&first, &HostInstance::galleryRequested);
        HostInstance second(file);
        QCOMPARE(second.claim(), HostInstance::Claim::handedOver);
        QTRY_COMPARE(asked.size(), 1);

        HostInstance elsewhere(dir.filePath(QStringLiteral("Other.conf")));
        QCOMPARE(elsewhere.claim(), HostInstance::Claim::host);
    }
};

QTEST_MAIN(TestWidgetHost)
#include "tst_widgethost.moc"
