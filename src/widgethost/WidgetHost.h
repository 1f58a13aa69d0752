// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BackgroundRunner.h"
#include "Clock.h"
#include "ExtensionCatalog.h"
#include "PlacedWidget.h"
#include "PlacementKeeper.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class ResultInbox;

namespace dunmarrow {

class WidgetController;
class WidgetGallery;
class WidgetWindow;

// What the host works with; all outlive it.
struct HostServices
{
    const ExtensionCatalog& catalog;
    PlacementKeeper& store;
    std::shared_ptr<const Clock> clock;
    BackgroundRunner& pool;
};

// Puts the user's widgets on the desktop and keeps the stored list in step with every
// change (read and written off the GUI thread by the PlacementKeeper). A stored widget
// whose kind is not installed is kept in the file, untouched, but not shown. GUI thread
// only.
class WidgetHost : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidgetHost)

public:
    explicit WidgetHost(HostServices services, QObject* parent = nullptr);
    ~WidgetHost() override;

    // Reads the stored list off the GUI thread, then shows its widgets (started() follows);
    // opens the gallery when there are none. A widget stored where no screen shows it (a
    // monitor unplugged) is moved to the first free place. Until the list is read nothing is
    // shown, not even the gallery: a widget added then would replace the stored list,
    // unread, with itself; a gallery asked for meanwhile opens once the list is read.
    void start();
    [[nodiscard]] bool hasStarted() const { return m_phase == Phase::started; }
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
    // The stored list has been read and its widgets are shown.
    void started();

private:
    struct Shown
    {
        WidgetWindow* window = nullptr;
        WidgetController* controller = nullptr;
    };

    enum class Phase
    {
        idle,    // start() not called: the host is driven directly (tests, screenshots)
        reading, // the stored list is being read
        started
    };

    void placeStored(QList<PlacedWidget> stored);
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
    Phase m_phase = Phase::idle;
    bool m_galleryAsked = false; // while reading
    std::shared_ptr<ResultInbox> m_inbox;
};

} // namespace dunmarrow
