// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderSelection.h"

#include "FileUrl.h"
#include "FolderReference.h"
#include "PrintLine.h"

namespace {

// Carries a folder choice from the picker into the settings, AppData and the scan controller, and
// brings the stored choice back on a later run. A choice clears the old result, stores a reference
// under this key, selects the folder and starts the scan. Loading reads the same key, resolves the
// reference and sets the folder in AppData without scanning. With no stored reference, or one that
// is stale or cannot be resolved, it opens the picker instead. Each outcome is printed.
const QString kBookmarkKey = QStringLiteral("savedFolderBookmark");

// Base64 in lines of 64 characters joined by CR LF, as mail and PEM tools write it.
QByteArray base64Lines(const QByteArray& bytes)
{
    const QByteArray text = bytes.toBase64();
    QByteArray lines;
    // 100 bytes become 136 characters, so lines of 64, 64 and 8. The separator goes before every
    // line but the first, leaving none at the end.
    for (qsizetype start = 0; start < text.size(); start += 64) {
        if (start > 0)
            lines += "\r\n";
        lines += text.mid(start, 64);
    }
    return lines;
}

// Borrows the array's bytes. Callers that pass a temporary rely on it living until the end of the
// whole printLine() statement, so the view must not be kept in a variable.
std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

} // namespace

FolderSelection::FolderSelection(AppData& appData, ScanController& scans, SettingsStore& settings,
                                 FolderPicker& picker)
    : m_appData(appData), m_scans(scans), m_settings(settings), m_picker(picker)
{
}

void FolderSelection::selectFolder()
{
    // The root is what AppData holds before any choice: then the panel opens at home.
    const QUrl selected = m_appData.selectedDirectory();
    m_picker.setStartFolder(selected == fileUrlFromPath("/") ? QUrl() : selected);
    const std::optional<QUrl> folder = m_picker.chooseFolder();
    // A dismissed panel or an empty URL changes nothing: the current result, selection and stored
    // reference all stay.
    if (folder && !folder->isEmpty())
        chooseFolder(*folder);
}

void FolderSelection::chooseFolder(const QUrl& folder)
{
    // Cleared before the new folder is selected, so the old tree is not left standing beside
    // another folder's name.
    m_scans.results().clear();
    saveBookmark(folder);
    // Takes effect for this run even when the reference could not be stored.
    m_appData.setSelectedDirectory(folder);
    m_scans.startScan(folder);
}

void FolderSelection::saveBookmark(const QUrl& folder)
{
    const std::string path = pathFromFileUrl(folder);
    // A URL that is not local never reaches createFolderReference(); it gets a ready-made error
    // and takes the same failure branch.
    const FolderReferenceCreation reference =
        folder.isLocalFile() ? createFolderReference(path)
                             : FolderReferenceCreation{{}, "Not a local folder."};
    // Returns before the settings are touched, so a reference stored earlier survives this
    // failure.
    if (!reference.error.empty()) {
        printLine(
            {"Failed to create bookmark for ", view(folder.toEncoded()), ": ", reference.error});
        return;
    }
    printLine({"Bookmark data: ", view(base64Lines(reference.bytes))});
    m_settings.setBytes(kBookmarkKey, reference.bytes);
    m_appData.setSelectedDirectory(folder);
    // Asked right after setBytes(), so the answer concerns this write. The folder is already
    // selected by then and stays so for this run.
    if (const QString error = m_settings.lastWriteError(); !error.isEmpty()) {
        printLine({"Failed to save bookmark for ", LineSafe(path), ": ", view(error.toUtf8())});
        return;
    }
    printLine({"Bookmark saved for ", LineSafe(path)});
}

void FolderSelection::loadSavedFolder()
{
    const std::optional<QByteArray> bytes = m_settings.bytes(kBookmarkKey);
    if (!bytes) {
        selectFolder();
        return;
    }
    printLine("Load Saved Folder, entering do");
    const FolderReferenceResolution resolved = resolveFolderReference(*bytes);
    if (!resolved.error.empty()) {
        printLine({"Failed to resolve bookmark: ", resolved.error});
        selectFolder();
        return;
    }
    printLine({"URL: ", LineSafe(resolved.path)});
    if (resolved.stale) {
        printLine("Bookmark is stale. User needs to re-select the folder.");
        selectFolder();
        return;
    }
    if (!startAccessingFolder(resolved.path)) {
        printLine({"Failed to access folder: ", LineSafe(resolved.path)});
        return;
    }
    printLine("If statement for security scope passed");
    const QUrl folder = fileUrlFromPath(resolved.path);
    // Both properties are set, but no scan is started on this path; the fallbacks to
    // selectFolder() do scan once a folder is chosen.
    m_appData.setSelectedDirectory(folder);
    m_appData.setCurrentDirectory(folder);
    printLine(LineSafe(pathFromFileUrl(m_appData.selectedDirectory())));
}
