// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpArticleView.h"
#include "HelpListView.h"
#include "HelpView.h"
#include "SymbolIcon.h"
#include "Translations.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTranslator>
#include <QtTest>

namespace {

// Builds an article with a fixed icon and leaves `id` as `HelpArticle` itself sets it. Two calls
// with the same text therefore give articles that do not compare equal.
HelpArticle makeArticle(const QString& title, const QString& body = QStringLiteral("Text."))
{
    HelpArticle article;
    article.title = title;
    article.icon = QStringLiteral("gear");
    article.body = body;
    return article;
}

// Lists the text of each row, section headers included, so an index in the result is also the row
// number in the sidebar.
QStringList sidebarTexts(const HelpListView& list)
{
    QStringList texts;
    for (int i = 0; i < list.sidebar()->count(); ++i)
        texts.append(list.sidebar()->item(i)->text());
    return texts;
}

// Every needle must occur in `text`, each after the one before.
void verifyInOrder(const QString& text, const QStringList& needles)
{
    // The search resumes behind the last match: a needle of 4 characters found at 10 makes the
    // next search start at 14. A needle listed twice thus needs two separate occurrences.
    qsizetype from = 0;
    for (const QString& needle : needles) {
        const qsizetype at = text.indexOf(needle, from);
        // A failure here returns only from this helper. The test is marked as failed, but its
        // function carries on after the call.
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("missing or out of order: ") + needle));
        from = at + needle.size();
    }
}

} // namespace

class TestHelpView : public QObject
{
    Q_OBJECT

private slots:
    void articleTableAndFreshIds();
    void articleEqualityAndHashCoverEveryField();
    void overviewShownBeforeAnyChoice();
    void choosingARowShowsItsArticle();
    void noAppArticlesLeavesSidebarEmpty();
    void longArticleScrollsWithTitle();
    void overviewFollowsItsOutline();
    void otherArticlesKeepTheirLabels_data();
    void otherArticlesKeepTheirLabels();
    void articlesAreShownAsTheyAreInEveryLanguage();
    void symbolIconsDrawWithoutATheme_data();
    void symbolIconsDrawWithoutATheme();
};

void TestHelpView::articleTableAndFreshIds()
{
    const QList<HelpArticle> app = defaultAppArticles();
    const QList<HelpArticle> widget = defaultWidgetArticles();
    QCOMPARE(app.size(), 3);
    QCOMPARE(widget.size(), 1);
    const QStringList titles{app[0].title, app[1].title, app[2].title, widget[0].title};
    QCOMPARE(titles, (QStringList{"Overview", "App Settings", "FAQ", "Adding Widget"}));
    const QStringList icons{app[0].icon, app[1].icon, app[2].icon, widget[0].icon};
    QCOMPARE(icons,
             (QStringList{"info.circle", "gear", "questionmark", "widget.small.badge.plus"}));
    // Each call of `defaultAppArticles` gives its articles new ids. Tests that compare whole
    // articles must therefore take them from the view, since a freshly built table would never
    // match.
    QVERIFY(app[0].id != defaultAppArticles()[0].id);
    QVERIFY(app[0].id != app[1].id);
}

// The copy shares the original's id, so it is equal until its body changes. `sameText` has the
// same title, icon and body and differs by its id alone.
void TestHelpView::articleEqualityAndHashCoverEveryField()
{
    const HelpArticle article = makeArticle(QStringLiteral("A"));
    HelpArticle copy = article;
    QCOMPARE(copy, article);
    QCOMPARE(qHash(copy), qHash(article));
    copy.body += u'!';
    QVERIFY(!(copy == article));
    QVERIFY(qHash(copy) != qHash(article));
    HelpArticle sameText = makeArticle(QStringLiteral("A"));
    QVERIFY(!(sameText == article));
}

void TestHelpView::overviewShownBeforeAnyChoice()
{
    HelpView view;
    QCOMPARE(view.windowTitle(), QStringLiteral("Help"));
    QCOMPARE(sidebarTexts(*view.listView()), (QStringList{"App Help", "Overview", "App Settings",
                                                          "FAQ", "Widget Help", "Adding Widget"}));
    QVERIFY(view.listView()->shownArticle());
    // The first app article is shown although no row is selected, so the shown article cannot be
    // read off the selection.
    QCOMPARE(*view.listView()->shownArticle(), view.appArticles().first());
    QVERIFY(view.listView()->sidebar()->selectedItems().isEmpty());
    // Section headers are not rows one can choose.
    QCOMPARE(view.listView()->sidebar()->item(0)->flags() & Qt::ItemIsSelectable, 0);
}

void TestHelpView::choosingARowShowsItsArticle()
{
    HelpView view;
    view.show();
    QListWidget* sidebar = view.listView()->sidebar();
    // Row 5 is the widget article, since the two section headers at rows 0 and 4 are counted.
    sidebar->setCurrentRow(5);
    QVERIFY(view.listView()->shownArticle());
    QCOMPARE(*view.listView()->shownArticle(), view.widgetArticles().first());
    sidebar->setCurrentRow(3);
    QCOMPARE(view.listView()->shownArticle()->title, QStringLiteral("FAQ"));
    // The view still has its two pages after two choices, so showing another article must not
    // leave old pages behind.
    QCOMPARE(view.listView()->count(), 2);
}

// Without app articles the whole sidebar stays empty, even though a widget article was passed in.
// The second page then holds the notice as a plain label.
void TestHelpView::noAppArticlesLeavesSidebarEmpty()
{
    HelpView view({}, {makeArticle(QStringLiteral("Widget only"))});
    QCOMPARE(view.listView()->sidebar()->count(), 0);
    QVERIFY(!view.listView()->shownArticle());
    auto* none = qobject_cast<QLabel*>(view.listView()->widget(1));
    QVERIFY(none);
    QCOMPARE(none->text(), QStringLiteral("No articles available"));
}

// 200 paragraphs cannot fit into a height of 300, which forces a scroll range. The title has to
// move with the text instead of staying fixed above it.
void TestHelpView::longArticleScrollsWithTitle()
{
    QStringList paragraphs;
    for (int i = 0; i < 200; ++i)
        paragraphs.append(QStringLiteral("Paragraph %1.").arg(i));
    HelpArticleView view(makeArticle(QStringLiteral("Long"), paragraphs.join(u"\n\n")));
    view.resize(400, 300);
    view.show();
    // The scroll range depends on the finished layout, so it is read only after the window has
    // been exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.verticalScrollBar()->maximum() > 0);
    auto* title = view.widget()->findChild<QLabel*>(QStringLiteral("articleTitle"));
    QVERIFY(title);
    // The position is measured relative to the view, not to the scrolled content, where it would
    // stay the same. Scrolling down moves the title up and makes y smaller.
    const int before = title->mapTo(&view, QPoint()).y();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QVERIFY(title->mapTo(&view, QPoint()).y() < before);
}

void TestHelpView::overviewFollowsItsOutline()
{
    const QString body = defaultAppArticles()[0].body;
    const QStringList steps{"Select a Folder to Scan:", "Begin the Scan:", "Viewing Results:",
                            "Volume Information:", "Rescan or Select New Folder:"};
    QStringList needles{"Dunmarrow", "How to Use"};
    // Builds the exact heading lines, for example a blank line, then "1.    Select a Folder to
    // Scan:" and a line break. Changed spacing in the article fails the test as much as changed
    // words.
    for (int i = 0; i < steps.size(); ++i)
        needles.append(QStringLiteral("\n\n%1.    %2\n").arg(i + 1).arg(steps[i]));
    verifyInOrder(body, needles);
    // This second pass starts again at the top of the text and checks the order of the quoted
    // button names independently of the headings.
    verifyInOrder(body, {"“Select Folder”", "“Begin”", "“Sort By”", "“Rescan Current Folder”",
                         "“Select New Folder”"});
    // Three bullets under steps 1 to 3, two under 4 and 5, each "    •    " + text.
    const QStringList blocks = body.split(QStringLiteral("\n\n"));
    // Holds one entry for each block that contains a bullet, in reading order. Blocks are
    // separated by blank lines, so a heading and its bullets form one block.
    QList<int> bullets;
    for (const QString& block : blocks) {
        // The counted pattern begins with a line break, so only bullets that start a line with the
        // exact indent are counted.
        if (block.contains(u'•'))
            bullets.append(int(block.count(QStringLiteral("\n    •    "))));
    }
    QCOMPARE(bullets, (QList<int>{3, 3, 3, 2, 2}));
    // 3 + 3 + 3 + 2 + 2 = 13. An equal total over the whole body shows that no bullet escaped the
    // pattern above through different spacing or a place in mid-line.
    QCOMPARE(body.count(u'•'), 13);
}

// Each row pairs a body with phrases that must occur in the listed order. The kind of quotation
// mark matters: "App Settings" uses straight quotes, the FAQ curly ones and "Adding Widget" single
// ones.
void TestHelpView::otherArticlesKeepTheirLabels_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("needles");
    const QList<HelpArticle> app = defaultAppArticles();
    QTest::newRow("App Settings") << app[1].body
                                  << QStringList{"\"Show Volumes Info Panel\"", "\"App Settings\"",
                                                 "\"Show Percent Full\"", "\"Info Panel\""};
    // Each question is matched together with its number and the blank line after it, so
    // renumbering or joining a question to its answer fails the test.
    QTest::newRow("FAQ") << app[2].body
                         << QStringList{"1. What does the app do?\n\n",
                                        "2. How do I select a folder to scan?\n\n",
                                        "“Select Folder”",
                                        "3. What does the percentage gauge represent?\n\n",
                                        "4. Can I sort the results?\n\n",
                                        "“Sort By”",
                                        "5. How can I view updated results after modifying the "
                                        "contents of a folder?\n\n",
                                        "“Rescan Current Folder”",
                                        "6. What does the progress bar next to each folder/file "
                                        "represent?\n\n",
                                        "7. How can I see storage usage as a percentage for "
                                        "mounted volumes?\n\n",
                                        "“Show Percent Full”",
                                        "“Info Panel”",
                                        "8. Can I scan a different folder?\n\n",
                                        "“Select New Folder”",
                                        "“Begin”",
                                        "9. What does the “Show Volumes Info Panel” setting do?"
                                        "\n\n"};
    QTest::newRow("Adding Widget")
        << defaultWidgetArticles()[0].body
        << QStringList{
               "'Edit Widgets...'", "'Dunmarrow'",     "Small", "Medium", "up to 3", "Large",
               "up to 7",           "top left corner", "Drag"};
}

void TestHelpView::otherArticlesKeepTheirLabels()
{
    QFETCH(QString, body);
    QFETCH(QStringList, needles);
    verifyInOrder(body, needles);
}

// Under German the window's own texts are translated; the articles' titles and bodies are
// the same text as under English.
void TestHelpView::articlesAreShownAsTheyAreInEveryLanguage()
{
    // The reference texts are taken before any translator is installed, so they can't be affected
    // by German.
    const QList<HelpArticle> english = defaultAppArticles() + defaultWidgetArticles();
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    installTranslations(*QCoreApplication::instance());
    // The guard also runs when a check fails and returns early. Without it the German translators
    // would stay installed and break the English labels expected by other tests. They are found as
    // children of the application object and are removed from it before being deleted.
    const auto backToEnglish = qScopeGuard([] {
        for (auto* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QLocale::setDefault(QLocale::c());
    });
    HelpView view;
    QCOMPARE(view.windowTitle(), QStringLiteral("Hilfe"));
    // Only the two section headers change; the article titles between them stay English.
    QCOMPARE(sidebarTexts(*view.listView()),
             (QStringList{"Hilfe zur App", "Overview", "App Settings", "FAQ", "Hilfe zu Widgets",
                          "Adding Widget"}));
    const QList<HelpArticle> shown = view.appArticles() + view.widgetArticles();
    QCOMPARE(shown.size(), english.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Title and body are compared one by one because the view's articles come from another
        // call and carry different ids, so comparing whole articles would fail.
        QCOMPARE(shown[i].title, english[i].title);
        QCOMPARE(shown[i].body, english[i].body);
    }
    // Looks at the label on screen as well, since a translation applied only while showing the
    // article would not appear in the lists compared above.
    auto* body = view.listView()->findChild<QLabel*>(QStringLiteral("articleBody"));
    QVERIFY(body);
    QVERIFY(body->text().contains(QStringLiteral("How to Use")));
    HelpView empty({}, {makeArticle(QStringLiteral("Widget only"))});
    auto* none = qobject_cast<QLabel*>(empty.listView()->widget(1));
    QVERIFY(none);
    QCOMPARE(none->text(), QStringLiteral("Keine Artikel vorhanden"));
}

void TestHelpView::symbolIconsDrawWithoutATheme_data()
{
    QTest::addColumn<QString>("symbol");
    // These are the icon names used by the default help articles, and a new name there needs a row
    // here.
    for (const char* symbol : {"gear", "info.circle", "questionmark", "widget.small.badge.plus"})
        QTest::newRow(symbol) << QString::fromLatin1(symbol);
}

void TestHelpView::symbolIconsDrawWithoutATheme()
{
    QFETCH(QString, symbol);
    QVERIFY(!symbolIcon(symbol).isNull());
    // Draws at 24 by 24 pixels so that the size check and the pixel positions below can use fixed
    // numbers.
    const QImage image = drawnSymbolIcon(symbol).pixmap(24, 24).toImage();
    QCOMPARE(image.size(), QSize(24, 24));
    // Counts the pixels that are more than about half opaque, each adding 1. More than 20 of the
    // 576 pixels must be inked, so a blank or barely visible drawing fails.
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 128;
    }
    QVERIFY2(inked > 20, qPrintable(QString::number(inked)));
    // Transparent corners show that the symbol is drawn without a filled background. The bottom
    // right corner is not part of the check.
    for (const QPoint corner : {QPoint(0, 0), QPoint(23, 0), QPoint(0, 23)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    // An unknown name has to give a null icon, which callers can tell apart from a drawn one.
    QVERIFY(drawnSymbolIcon(QStringLiteral("no.such.symbol")).isNull());
}

// These tests create widgets, so they need the full application object that QTEST_MAIN sets up.
QTEST_MAIN(TestHelpView)
#include "tst_helpview.moc"
