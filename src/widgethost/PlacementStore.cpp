// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlacementStore.h"

#include "PrintLine.h"
#include "SettingsFileCheck.h"
#include "SystemError.h"

#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace dunmarrow {

namespace {

// Keeps the list of placed widgets in an INI file, as a QSettings array with one numbered group
// per widget. Loading first rules out files that cannot be used, then reads record by record,
// dropping or repairing single records instead of failing as a whole. Saving goes the other way in
// two steps: writeDraft puts the full list into a temporary file beside the target, and
// replaceWithDraft renames it into place. The helpers for reading and writing one record must
// agree on its key names. Problems are printed where they occur, so callers get only an empty
// result or false.
const QString arrayKey = QStringLiteral("widgets");

// Reads the record that setArrayIndex has selected. Id, kind and family are required; a missing or
// unreadable coordinate becomes 0. The configuration values are left to readValues, so a rejected
// record costs no further reading.
std::optional<PlacedWidget> readWidget(const QSettings& settings)
{
    PlacedWidget widget;
    widget.id = QUuid(settings.value(QStringLiteral("id")).toString());
    widget.kind = settings.value(QStringLiteral("kind")).toString();
    const auto family = widgetFamilyFromKey(settings.value(QStringLiteral("family")).toString());
    if (widget.id.isNull() || widget.kind.isEmpty() || !family)
        return std::nullopt;
    widget.family = *family;
    widget.position = {settings.value(QStringLiteral("x")).toInt(),
                       settings.value(QStringLiteral("y")).toInt()};
    return widget;
}

// Needs the same array index as readWidget. The group must be closed again, or the keys of the
// next record would be looked up inside "values". An INI file keeps no types, so a number 5 comes
// back as the text "5".
IntentValues readValues(QSettings& settings)
{
    IntentValues values;
    settings.beginGroup(QStringLiteral("values"));
    for (const QString& key : settings.childKeys())
        values.insert(key, settings.value(key));
    settings.endGroup();
    return values;
}

void writeWidget(QSettings& settings, const PlacedWidget& widget)
{
    settings.setValue(QStringLiteral("id"), widget.id.toString(QUuid::WithoutBraces));
    settings.setValue(QStringLiteral("kind"), widget.kind);
    settings.setValue(QStringLiteral("family"), widgetFamilyKey(widget.family));
    settings.setValue(QStringLiteral("x"), widget.position.x());
    settings.setValue(QStringLiteral("y"), widget.position.y());
    // The "values/" prefix creates the group that readValues opens; the two names must change
    // together.
    for (auto it = widget.values.cbegin(); it != widget.values.cend(); ++it)
        settings.setValue(QStringLiteral("values/") + it.key(), it.value());
}

// The number of records to read: the stored array size, but never more than the highest
// record that exists, so a damaged size cannot make the loop run for hours.
int readableCount(QSettings& settings, int storedSize)
{
    // Needs the array opened but no index selected, so that childGroups lists the records. A
    // stored size of 1000000 with groups 1 to 3 gives 3, and a size of 2 with groups 1 to 5 gives
    // 2. Names that are not numbers count as 0.
    int highest = 0;
    for (const QString& group : settings.childGroups())
        highest = std::max(highest, group.toInt()); // array records are numbered from 1
    return std::min(storedSize, highest);
}

// Writes the whole list into a file of its own; QSettings syncs it to disk.
bool writeList(const QString& path, const QList<PlacedWidget>& widgets)
{
    QSettings settings(path, QSettings::IniFormat);
    // Giving the size up front records it even for an empty list, where no setArrayIndex call
    // would.
    settings.beginWriteArray(arrayKey, static_cast<int>(widgets.size()));
    for (int i = 0; i < widgets.size(); ++i) {
        settings.setArrayIndex(i);
        writeWidget(settings, widgets[i]);
    }
    settings.endArray();
    // Forces the write now, so that status() reports its outcome. Left to the destructor, a full
    // disk would go unnoticed and the draft would count as good.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

PlacementStore::PlacementStore(QString filePath) : m_filePath(std::move(filePath)) {}

QString PlacementStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Dunmarrow/WidgetHost.conf");
}

std::string PlacementStore::createFolder() const
{
    const std::filesystem::path folder = QFileInfo(m_filePath).absolutePath().toStdString();
    std::error_code error;
    // The return value is false for a folder that exists already, so only the error code tells
    // failure apart.
    std::filesystem::create_directories(folder, error);
    if (error)
        return folder.string() + ": " + error.message();
    return {};
}

QList<PlacedWidget> PlacementStore::load() const
{
    // exists() follows links, so a missing file and a link leading nowhere both pass this check
    // and end as an empty list.
    if (const QFileInfo info(m_filePath); info.exists() && !info.isFile()) {
        printLine({LineSafe(m_filePath.toStdString()),
                   " is not a regular file; no widget is read from it, and the next change "
                   "replaces it"});
        return {};
    }
    // Runs before QSettings opens the file, so the copy is taken from the bytes as they were
    // found.
    if (isDamagedSettingsFile(m_filePath)) {
        setAsideDamaged();
        return {};
    }
    QSettings settings(m_filePath, QSettings::IniFormat);
    QList<PlacedWidget> widgets;
    QSet<QUuid> ids;
    const int storedSize = settings.beginReadArray(arrayKey);
    const int count = readableCount(settings, storedSize);
    if (count < storedSize)
        printLine({"The widget list in ", m_filePath.toStdString(), " claims ",
                   std::to_string(storedSize), " widgets but holds ", std::to_string(count),
                   "; reading those"});
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        std::optional<PlacedWidget> widget = readWidget(settings);
        if (!widget) {
            // Counted from 1 to match the record's group number in the file.
            printLine({"Skipping widget ", std::to_string(i + 1), " in ", m_filePath.toStdString(),
                       ": its id, kind or size is missing or unknown"});
            continue;
        }
        // For ids A, B, A the third widget gets a fresh id. It exists only in the returned list
        // until a save writes it, so loading the same file again gives another one.
        if (ids.contains(widget->id)) {
            // Two windows under one id would move and remove together.
            widget->id = QUuid::createUuid();
            printLine({"Widget ", std::to_string(i + 1), " in ", m_filePath.toStdString(),
                       " repeats an earlier widget's id; it gets a new one"});
        }
        ids.insert(widget->id);
        widget->values = readValues(settings);
        widgets.append(*widget);
    }
    settings.endArray();
    return widgets;
}

bool PlacementStore::save(const QList<PlacedWidget>& widgets) const
{
    // An empty path means the first half failed and has already printed its reason, so nothing is
    // renamed.
    const QString draft = writeDraft(widgets);
    return !draft.isEmpty() && replaceWithDraft(draft);
}

void PlacementStore::reportSaveProblem(const std::string& problem) const
{
    printLine({"Could not save the widget configuration to ", LineSafe(m_filePath.toStdString()),
               ": ", LineSafe(problem)});
}

// A list kept elsewhere through a link (a folder of dotfiles, say) is replaced there, and
// the link stays.
QString PlacementStore::target() const
{
    const QFileInfo info(m_filePath);
    if (!info.isSymLink())
        return m_filePath;
    // canonicalFilePath is empty when the link's target does not exist, so then the target named
    // by the link is used and the save creates the file there.
    return info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
}

// QSettings writes a file in place under "<file>.lock"; here it writes a fresh file with a
// name of its own, and the rename in replaceWithDraft makes that the list in one step.
QString PlacementStore::writeDraft(const QList<PlacedWidget>& widgets) const
{
    if (const std::string problem = createFolder(); !problem.empty()) {
        reportSaveProblem(problem);
        return {};
    }
    // Made in the target's own folder because rename cannot cross file systems. The X's become
    // random characters, which gives writers running at once separate drafts. Until auto-removal
    // is turned off below, an early return deletes the file again.
    QTemporaryFile fresh(target() + QStringLiteral(".XXXXXX"));
    if (!fresh.open()) {
        reportSaveProblem(fresh.fileName().toStdString() + ": " +
                          fresh.errorString().toStdString());
        return {};
    }
    // Closing keeps the file and its name; writeList opens it again by path.
    fresh.close();
    if (!writeList(fresh.fileName(), widgets)) {
        reportSaveProblem("cannot write " + fresh.fileName().toStdString());
        return {};
    }
    fresh.setAutoRemove(false); // the caller renames or discards it
    return fresh.fileName();
}

bool PlacementStore::replaceWithDraft(const QString& draft) const
{
    const QString to = target();
    // rename replaces an existing target in one step, so a reader finds the old or the new list
    // and no half-written one.
    if (std::rename(QFile::encodeName(draft).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    // Saved first, since removing the draft makes system calls that can overwrite errno.
    const int error = errno;
    discardDraft(draft);
    reportSaveProblem(describeError(to.toStdString(), error));
    return false;
}

void PlacementStore::discardDraft(const QString& draft)
{
    QFile::remove(draft);
}

void PlacementStore::setAsideDamaged() const
{
    const QString copy = m_filePath + QStringLiteral(".damaged");
    QFile::remove(copy); // QFile::copy keeps an existing file
    QFile original(m_filePath);
    // A copy, not a move: the damaged file stays in place until a save replaces it, so starting
    // again before then reports it again.
    if (original.copy(copy)) {
        printLine({"The widget list ", LineSafe(m_filePath.toStdString()),
                   " could not be read; no widget is placed, and a copy is kept as ",
                   LineSafe(copy.toStdString())});
        return;
    }
    // The reason comes from original, as that is the object whose copy call failed.
    printLine({"The widget list ", LineSafe(m_filePath.toStdString()),
               " could not be read; no widget is placed, and no copy could be kept as ",
               LineSafe(copy.toStdString()), ": ", LineSafe(original.errorString().toStdString())});
}

} // namespace dunmarrow
