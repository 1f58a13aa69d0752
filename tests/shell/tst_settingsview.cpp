// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppData.h"
#include "MemorySettingsStore.h"
#include "QSettingsStore.h"
#include "SettingsPage.h"
#include "SettingsView.h"

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString panelKey = QStringLiteral("showVolumesPanel");
const QString percentKey = QStringLiteral("showPercentFull");
} // namespace

// Each setting lives in three places: the checkbox, the store and AppData. The tests change one of
// them and check when the others follow: on a click, when the window appears, or when its tab is
// selected. Most use a store in memory; the last two go through a real settings file.
class TestSettingsView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstLaunchShowsBothOnAndPercentFull();
    void uncheckingStoresAndReachesAppData_data();
    void uncheckingStoresAndReachesAppData();
    void appearingSyncsOnlyTheVisibleTab();
    void reappearingShowsValueChangedBehindTheWindow();
    void settingsSurviveARestart();
    void damagedSettingsFileReadsAsDefaults();

private:
    // Shared by the two tests that use QSettingsStore, and deleted with the test object. What the
    // restart test writes is still there when the damaged-file test starts.
    QTemporaryDir m_config;
};

void TestSettingsView::initTestCase()
{
    // Before any QSettings is made: the stored settings go to a folder of this run.
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void TestSettingsView::firstLaunchShowsBothOnAndPercentFull()
{
    // The view goes on using both objects after it is built, so they are declared before it and
    // destroyed after it.
    AppData appData;
    MemorySettingsStore store;
    SettingsView view(appData, store);
    // The view has not been shown yet: building it over an empty store must be enough to set the
    // checkboxes.
    QVERIFY(view.appSettingsPage()->toggle()->isChecked());
    QVERIFY(view.infoPanelPage()->toggle()->isChecked());
    QCOMPARE(view.appSettingsPage()->toggle()->text(), QStringLiteral("Show Volumes Info Panel"));
    QCOMPARE(view.infoPanelPage()->toggle()->text(), QStringLiteral("Show Percent Full"));
    QCOMPARE(view.gaugeCaption()->text(), QStringLiteral("SHOWING GAUGES AS PERCENT FULL"));
    QCOMPARE(view.tabText(0), QStringLiteral("App Settings"));
    QCOMPARE(view.tabText(1), QStringLiteral("Info Panel"));
    QVERIFY(!view.tabIcon(0).isNull());
    QVERIFY(!view.tabIcon(1).isNull());
    QCOMPARE(view.size(), QSize(300, 200));
}

void TestSettingsView::uncheckingStoresAndReachesAppData_data()
{
    // The index of the tab to click and the key that click must change; the other setting has to
    // stay as it was.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("key");
    QTest::newRow("App Settings") << 0 << panelKey;
    QTest::newRow("Info Panel") << 1 << percentKey;
}

void TestSettingsView::uncheckingStoresAndReachesAppData()
{
    QFETCH(int, tab);
    QFETCH(QString, key);
    AppData appData;
    MemorySettingsStore store;
    SettingsView view(appData, store);
    view.setCurrentIndex(tab);
    view.show();
    auto* page = qobject_cast<SettingsPage*>(view.widget(tab));
    // The spies start after show(), because appearing also writes to AppData and could add to the
    // counts.
    QSignalSpy panelSpy(&appData, &AppData::showVolumesPanelChanged);
    QSignalSpy percentSpy(&appData, &AppData::showPercentFullChanged);

    QTest::mouseClick(page->toggle(), Qt::LeftButton);
    // The fallback is the opposite of the expected value, so the check fails if the key was not
    // stored. The second click swaps both for the same reason.
    QCOMPARE(store.flag(key, true), false);
    // In the App Settings row this is true, so the volumes panel must be off and percent full
    // still on. In the Info Panel row the two swap, and the caption changes to PERCENT FREE.
    const bool panelTab = key == panelKey;
    QCOMPARE(appData.showVolumesPanel(), !panelTab);
    QCOMPARE(appData.showPercentFull(), panelTab);
    QCOMPARE((panelTab ? panelSpy : percentSpy).size(), 1);
    QCOMPARE((panelTab ? percentSpy : panelSpy).size(), 0);
    QCOMPARE(view.gaugeCaption()->text(), panelTab
                                              ? QStringLiteral("SHOWING GAUGES AS PERCENT FULL")
                                              : QStringLiteral("SHOWING GAUGES AS PERCENT FREE"));

    QTest::mouseClick(page->toggle(), Qt::LeftButton);
    QCOMPARE(store.flag(key, false), true);
    QCOMPARE(appData.showVolumesPanel(), true);
    QCOMPARE(appData.showPercentFull(), true);
}

void TestSettingsView::appearingSyncsOnlyTheVisibleTab()
{
    AppData appData;
    MemorySettingsStore store;
    store.setFlag(panelKey, false);
    store.setFlag(percentKey, false);
    SettingsView view(appData, store);
    // Building the view leaves AppData alone, although the store already says false.
    QVERIFY(appData.showVolumesPanel());
    view.show();
    // Showing the window copies the setting of tab 0. The other stored false reaches AppData when
    // its tab is selected below.
    QCOMPARE(appData.showVolumesPanel(), false);
    QCOMPARE(appData.showPercentFull(), true);
    view.setCurrentIndex(1);
    QCOMPARE(appData.showPercentFull(), false);
    QCOMPARE(view.gaugeCaption()->text(), QStringLiteral("SHOWING GAUGES AS PERCENT FREE"));
}

void TestSettingsView::reappearingShowsValueChangedBehindTheWindow()
{
    AppData appData;
    MemorySettingsStore store;
    SettingsView view(appData, store);
    view.show();
    QVERIFY(view.appSettingsPage()->toggle()->isChecked());
    view.hide();
    // Written straight to the store, past the checkbox, which still holds the old state until the
    // window appears again.
    store.setFlag(panelKey, false);
    view.show();
    QVERIFY(!view.appSettingsPage()->toggle()->isChecked());
    QCOMPARE(appData.showVolumesPanel(), false);
    // Guards the direction of the copy: appearing must not write the checkbox's old checked state
    // back over the stored false.
    QCOMPARE(store.flag(panelKey, true), false);
}

void TestSettingsView::settingsSurviveARestart()
{
    {
        // The inner block stands for the first run. Its view, store and AppData are destroyed at
        // the closing brace, before the file is looked for.
        AppData appData;
        QSettingsStore store;
        SettingsView view(appData, store);
        view.show();
        view.appSettingsPage()->toggle()->click();
        view.setCurrentIndex(1);
        view.infoPanelPage()->toggle()->click();
    }
    QVERIFY(QFile::exists(m_config.filePath(QStringLiteral("Dunmarrow/Dunmarrow.conf"))));
    AppData appData;
    QSettingsStore store;
    SettingsView view(appData, store);
    // Checked before show(), so these states and the caption come from the file as the view is
    // built. AppData follows once the view is shown.
    QVERIFY(!view.appSettingsPage()->toggle()->isChecked());
    QVERIFY(!view.infoPanelPage()->toggle()->isChecked());
    QCOMPARE(view.gaugeCaption()->text(), QStringLiteral("SHOWING GAUGES AS PERCENT FREE"));
    view.show();
    QCOMPARE(appData.showVolumesPanel(), false);
}

void TestSettingsView::damagedSettingsFileReadsAsDefaults()
{
    QFile file(m_config.filePath(QStringLiteral("Dunmarrow/Dunmarrow.conf")));
    // Succeeds if the folder exists already, and creates it when this test is run on its own.
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Neither value is a plain true or false, and the second also holds a control character and a
    // byte that is not valid UTF-8.
    file.write("[General]\nshowVolumesPanel=maybe\nshowPercentFull=\x01\xff[[\n");
    file.close();
    AppData appData;
    // Starts at false, so the final true has to be written by the view when it appears.
    appData.setShowVolumesPanel(false);
    QSettingsStore store;
    SettingsView view(appData, store);
    view.show();
    QVERIFY(view.appSettingsPage()->toggle()->isChecked());
    QVERIFY(view.infoPanelPage()->toggle()->isChecked());
    QCOMPARE(appData.showVolumesPanel(), true);
}

QTEST_MAIN(TestSettingsView)
#include "tst_settingsview.moc"
