// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BackgroundRunner.h"
#include "Clock.h"
#include "ExtensionCatalog.h"
#include "PlacedWidget.h"
#include "PlacementStore.h"

#include <QHash>
#include <QObject>
#include <QPointer>

namespace dunmarrow {

class WidgetController;
class WidgetGallery;
class WidgetWindow;

// What the host works with; all outlive it.
struct HostServices
{
    const ExtensionCatalog& catalog;
    const PlacementStore& store;
    std::shared_ptr<const Clock> clock;
    BackgroundRunner& pool;
};

// Puts the user's widgets on the desktop and keeps the stored list in step with every
// change. A stored widget whose kind is not installed is kept in the file, untouched, but
// not shown. GUI thread only.
class WidgetHost : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidgetHost)

public:
    explicit WidgetHost(HostServices services, QObject* parent = nullptr);
    ~WidgetHost() override;

    // Shows the stored widgets; opens the gallery when there are none. A widget stored
    // where no screen shows it (a monitor unplugged) is moved to the first free place.
    void start();
    // Whether the panel shows the host's tray entry. Without it the widgets and the gallery
    // are the only way back in: removing the last widget opens the gallery, and closing the
    // gallery with no widget on the desktop asks to quit.
    void setTrayPresent(bool present) { m_trayPresent = present; }

    // Adds a widget with the default configuration at position, or at the first free place
    // from the top-left of the primary screen. Returns its id; null if kind is unknown.
    QUuid addWidget(const QString& kind, WidgetFamily family,
                    std::optional<QPoint> position = std::nullopt);
    void removeWidget(const QUuid& id);
    void moveWidget(const QUuid& id, QPoint position);
    void setWidgetValues(const QUuid& id, const IntentValues& values);
    // Opens the configuration editor for one widget (non-modal).
    void editWidget(const QUuid& id);
    void showGallery();

    [[nodiscard]] const QList<PlacedWidget>& placedWidgets() const { return m_placed; }
    [[nodiscard]] WidgetWindow* window(const QUuid& id) const;
    [[nodiscard]] WidgetController* controller(const QUuid& id) const;
    [[nodiscard]] WidgetGallery* gallery() const;

signals:
    // Nothing of the host is left on screen and nothing could bring it back.
    void quitRequested();

private:
    struct Shown
    {
        WidgetWindow* window = nullptr;
        WidgetController* controller = nullptr;
    };

    void show(const PlacedWidget& widget);
    void connectWindow(WidgetWindow* window, const QUuid& id);
    PlacedWidget* find(const QUuid& id);
    QPoint freePlace(WidgetFamily family) const;
    void bringBackUnreachable();
    void galleryClosed();
    void updateQuitNote();
    void save();

    HostServices m_services;
    QList<PlacedWidget> m_placed;
    QHash<QUuid, Shown> m_shown;
    QPointer<WidgetGallery> m_gallery;
    bool m_trayPresent = false;
};

} // namespace dunmarrow
