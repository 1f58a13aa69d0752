// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WidgetDefinition.h"

#include <QList>
#include <QString>
#include <memory>

namespace dunmarrow {

// One installed widget and the extension it came from.
struct InstalledWidget
{
    std::shared_ptr<const WidgetDefinition> definition;
    QString extensionName; // shown in the gallery

    // The widget's own name, else its extension's.
    [[nodiscard]] QString shownName() const
    {
        const QString own = definition->displayName();
        return own.isEmpty() ? extensionName : own;
    }
};

// Every widget of the extensions found in the plugin folders. Extensions stay loaded for
// the life of the process, since their objects are. GUI thread only.
class ExtensionCatalog
{
public:
    // Loads every plugin file in folder (a missing folder is not an error). A file that is
    // not a widget extension, or a kind already known, prints one line and is skipped.
    void loadFolder(const QString& folder);
    // Adds widgets directly, for tests and built-in widgets.
    void add(std::shared_ptr<const WidgetDefinition> definition, const QString& extensionName);

    [[nodiscard]] const InstalledWidget* find(const QString& kind) const;
    [[nodiscard]] const QList<InstalledWidget>& widgets() const { return m_widgets; }

private:
    void loadFile(const QString& path);

    QList<InstalledWidget> m_widgets;
};

} // namespace dunmarrow
