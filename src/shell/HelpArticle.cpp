// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpArticle.h"

#include <QHash>

namespace {

// Steps: number, full stop, four spaces, heading; bullets: four spaces, "•", four spaces.
const char* const overviewBody =
    R"(Dunmarrow helps you keep track of the space on your disks. It scans the contents of a folder you choose and shows the size of every folder and file in it, so you can see what takes up the space. It also shows the percentage of space used on each mounted volume, such as hard drives and external drives.

How to Use

1.    Select a Folder to Scan:
    •    Click the “Select Folder” button on the main screen.
    •    A dialog opens in which you choose a folder.
    •    The path of the chosen folder is then shown on the main screen.

2.    Begin the Scan:
    •    Click the “Begin” button.
    •    All files and subfolders inside the folder are scanned and the size of each is calculated.
    •    The sizes are shown with a bar that represents each size as a percentage.

3.    Viewing Results:
    •    After the scan, a detailed list of the names of the scanned items and their sizes is shown.
    •    The results are sorted by name or by size, as chosen in the “Sort By” dropdown.
    •    The bar of each item shows its share of the total size of the selected folder.

4.    Volume Information:
    •    Gauges at the top of the screen show the percent full of all mounted volumes.
    •    Each volume is listed with its total capacity and its free space.

5.    Rescan or Select New Folder:
    •    The “Rescan Current Folder” button refreshes the results when the contents of the folder have changed.
    •    The “Select New Folder” button lets you choose another folder, after which the process repeats.)";

// Has no steps or bullets, so the article view lays out each line as an ordinary block. The
// straight quotes need no escaping in a raw string, but a closing parenthesis directly followed by
// a straight quote would end the literal early.
const char* const settingsBody =
    R"(Toggling the "Show Volumes Info Panel" checkbox under the "App Settings" tab shows the volume info panel at the top of the scan results screen when it is checked, and hides it when it is unchecked.

When that panel is shown, toggling the "Show Percent Full" checkbox under the "Info Panel" tab makes the gauges show the percentage of space used when it is checked, and the percentage of free space when it is unchecked.)";

// The question numbers are typed into the text, so inserting a question means renumbering those
// after it by hand. One space follows each number instead of the four used for steps, and a blank
// line separates each question from its answer.
const char* const faqBody = R"(1. What does the app do?

It scans a folder you choose and shows the size of every file and subfolder in it. It also shows the overall percentage of disk space used on all mounted volumes.

2. How do I select a folder to scan?

Click the “Select Folder” button on the main screen and choose a folder in the dialog. Its path is then shown on the main screen.

3. What does the percentage gauge represent?

It shows the storage used on each mounted volume, internal or external drives alike. Each gauge shows the percentage used together with the free space available.

4. Can I sort the results?

Yes. Sort them by name or by size with the “Sort By” dropdown in the main window.

5. How can I view updated results after modifying the contents of a folder?

Click the “Rescan Current Folder” button.

6. What does the progress bar next to each folder/file represent?

It shows the share of the total size of the selected folder that the item occupies.

7. How can I see storage usage as a percentage for mounted volumes?

Make sure the “Show Percent Full” checkbox is selected in the “Info Panel” settings.

8. Can I scan a different folder?

Yes. Click the “Select New Folder” button and choose another folder; its scan starts as soon as you confirm it. A folder that is selected but not scanned yet is scanned with “Begin”.

9. What does the “Show Volumes Info Panel” setting do?

When it is enabled, the panel with the details of the mounted volumes is shown at the top of the main window. When it is disabled, the panel is hidden.)";

// The bullet lines must keep exactly four spaces, the bullet and four spaces, as
// HelpArticleView.cpp compares against that prefix. With any other spacing a line is laid out as
// plain text, and its wrapped part starts at the left edge instead of under the text.
const char* const widgetBody =
    R"(To add a widget, right-click a Dunmarrow widget on the desktop, or the icon of the Dunmarrow widget host in the system tray, and choose 'Edit Widgets...'. While no widget is placed, the widget gallery opens by itself when the widget host starts.

Scroll through the list or search for 'Dunmarrow'.

There are three sizes:
    •    Small: shows the system volume only (the volume the system lists first).
    •    Medium: shows the system volume and up to 3 more mounted volumes, in the order the system lists them.
    •    Large: shows the system volume and up to 7 more mounted volumes, in the order the system lists them.

Clicking a widget adds it to the desktop at the first free place, starting from the top left corner of the main screen. Drag it onto the desktop instead to place it wherever you like.)";

// Turns three literals into an article. Title and body are decoded as UTF-8, which the curly
// quotes and bullets in the bodies depend on, while the icon name is read as UTF-16. All three
// must end in a null character, because no length is passed.
HelpArticle article(const char* title, const char16_t* icon, const char* body)
{
    // The id is already drawn by the member's initialiser at this point, so only the other three
    // fields are filled in.
    HelpArticle made;
    made.title = QString::fromUtf8(title);
    made.icon = QString::fromUtf16(icon);
    made.body = QString::fromUtf8(body);
    return made;
}

} // namespace

size_t qHash(const HelpArticle& article, size_t seed) noexcept
{
    // Hashes the same fields that the defaulted operator== compares, so equal articles get equal
    // hashes. Because the random id takes part, two articles with the same text from separate
    // calls count as different; a copy keeps its id and stays equal to its source.
    return qHashMulti(seed, article.id, article.title, article.icon, article.body);
}

QList<HelpArticle> defaultAppArticles()
{
    // The order matters: the help list shows the first article before any row is chosen, and the
    // sidebar rows follow this sequence. Each title serves both as the sidebar row's text and as
    // the heading of the article page.
    return {article("Overview", u"info.circle", overviewBody),
            article("App Settings", u"gear", settingsBody),
            article("FAQ", u"questionmark", faqBody)};
}

QList<HelpArticle> defaultWidgetArticles()
{
    // In the sidebar these follow the app articles in one running index, so after the three app
    // articles this one gets index 3.
    return {article("Adding Widget", u"widget.small.badge.plus", widgetBody)};
}
