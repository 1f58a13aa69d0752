// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExtensionCatalog.h"

#include "PrintLine.h"
#include "WidgetExtension.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

namespace dunmarrow {

namespace {

// One line whatever the loader's message holds.
void printFailure(const QString& path, const QString& reason)
{
    // simplified() turns line breaks and runs of whitespace into single spaces.
    const QString oneLine = reason.simplified();
    printLine(
        {"Could not load widget extension ", path.toStdString(), ": ", oneLine.toStdString()});
}

QString extensionName(const QPluginLoader& loader, const QString& path)
{
    // The plugin's own JSON sits under "MetaData". A key missing on the way gives an empty string,
    // and the file name without its last suffix is used instead.
    const QString name =
        loader.metaData().value(QStringLiteral("MetaData")).toObject().value(u"Name").toString();
    return name.isEmpty() ? QFileInfo(path).completeBaseName() : name;
}

} // namespace

void ExtensionCatalog::loadFolder(const QString& folder)
{
    const QDir dir(folder);
    // Sorting by name makes the outcome repeatable: when two files in a folder offer the same
    // kind, the one that sorts first is kept.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files) {
        // isLibrary() judges by the file name alone, so other files are passed over without a load
        // attempt or a message.
        if (QLibrary::isLibrary(file.fileName()))
            loadFile(file.absoluteFilePath());
    }
}

void ExtensionCatalog::loadFile(const QString& path)
{
    // Destroying a QPluginLoader does not unload its plugin, so the instance and its definitions
    // remain valid after this function returns.
    QPluginLoader loader(path);
    QObject* instance = loader.instance();
    if (!instance) {
        printFailure(path, loader.errorString());
        return;
    }
    // The cast gives null for a plugin whose root object does not declare this interface through
    // Q_INTERFACES.
    const auto* extension = qobject_cast<WidgetExtension*>(instance);
    if (!extension) {
        printFailure(path, QStringLiteral("it is not a widget extension"));
        return;
    }
    const QString name = extensionName(loader, path);
    for (auto& definition : extension->widgets())
        add(std::move(definition), name);
}

void ExtensionCatalog::add(std::shared_ptr<const WidgetDefinition> definition,
                           const QString& extensionName)
{
    if (!definition)
        return;
    // Keeps kinds unique in m_widgets, since find() looks widgets up by kind alone.
    if (find(definition->kind())) {
        printLine({"Widget kind \"", definition->kind().toStdString(),
                   "\" is offered twice; keeping the first, from the earlier folder"});
        return;
    }
    m_widgets.append({std::move(definition), extensionName});
}

// The result points into m_widgets, so a later add() can invalidate it; do not keep it across one.
const InstalledWidget* ExtensionCatalog::find(const QString& kind) const
{
    for (const InstalledWidget& widget : m_widgets) {
        if (widget.definition->kind() == kind)
            return &widget;
    }
    return nullptr;
}

} // namespace dunmarrow
