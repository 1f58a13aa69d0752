// SPDX-License-Identifier: GPL-3.0-or-later
#include "WidgetHost.h"

#include "FamilyName.h"
#include "FreePlace.h"
#include "IntentEditorDialog.h"
#include "PrintLine.h"
#include "ResultInbox.h"
#include "WidgetController.h"
#include "WidgetGallery.h"
#include "WidgetWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace dunmarrow {

// Owns the list of placed widgets and, for those whose kind is installed, a window and a
// controller each. start() reads the stored list, and placeStored then turns it into windows.
// Later changes come from window, dialog and gallery signals; each one updates the list, then the
// live objects, and saves. The list may hold more widgets than are shown, so whether the desktop
// is empty is judged by m_shown. With nothing shown and no tray icon, the gallery is the user's
// only way in, and closing it asks to quit.
WidgetHost::WidgetHost(HostServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_inbox(std::make_shared<ResultInbox>(this))
{
}

WidgetHost::~WidgetHost()
{
    // The callback given to the store uses this object, so the inbox closes before anything is
    // taken apart.
    m_inbox->close();
    for (const Shown& shown : std::as_const(m_shown)) {
        // Windows, controllers and the gallery are created without a parent, so they are deleted
        // here by hand.
        delete shown.window;
        delete shown.controller;
    }
    delete m_gallery;
}

void WidgetHost::start()
{
    // Set before the load, so that a gallery asked for meanwhile is only noted and opened by
    // placeStored.
    m_phase = Phase::reading;
    m_services.store.load(m_inbox,
                          [this](QList<PlacedWidget> stored) { placeStored(std::move(stored)); });
}

// Second half of start(), run when the stored list has been read.
void WidgetHost::placeStored(QList<PlacedWidget> stored)
{
    // Must change before showGallery is called below, which would otherwise only note the wish
    // again.
    m_phase = Phase::started;
    m_placed = std::move(stored);
    // Positions are put right first, because show() places each window at its stored position.
    bringBackUnreachable();
    for (const PlacedWidget& widget : std::as_const(m_placed)) {
        if (m_services.catalog.find(widget.kind)) {
            show(widget);
            continue;
        }
        printLine({"Widget kind \"", widget.kind.toStdString(),
                   "\" is not installed; its widget is kept but not shown"});
    }
    if (m_placed.isEmpty() || m_galleryAsked)
        showGallery();
    emit started();
}

// Without a position the widget goes to a free place. Returns a null id, and changes nothing, if
// the kind is not installed.
QUuid WidgetHost::addWidget(const QString& kind, WidgetFamily family,
                            std::optional<QPoint> position)
{
    const InstalledWidget* installed = m_services.catalog.find(kind);
    if (!installed)
        return {};
    // The free place is worked out before the widget joins the list, so the widget does not count
    // as an obstacle to itself.
    PlacedWidget widget{QUuid::createUuid(), kind, family, position.value_or(freePlace(family)),
                        normalizedIntentValues(installed->definition->intent(), {})};
    m_placed.append(widget);
    show(widget);
    save();
    updateQuitNote();
    return widget.id;
}

void WidgetHost::removeWidget(const QUuid& id)
{
    // For an unknown id this gives null pointers, and the steps below find nothing to delete.
    const Shown shown = m_shown.take(id);
    if (shown.window)
        shown.window->deleteLater();
    if (shown.controller)
        shown.controller->deleteLater();
    m_placed.removeIf([&](const PlacedWidget& widget) { return widget.id == id; });
    save();
    // Also brings an open gallery forward and updates its note about quitting.
    if (m_shown.isEmpty() && !m_trayPresent)
        showGallery();
}

void WidgetHost::moveWidget(const QUuid& id, QPoint position)
{
    PlacedWidget* widget = find(id);
    if (!widget || widget->position == position)
        return; // a click without a drag: nothing to store
    // Stored before the window is moved: if the move is reported back here, the positions already
    // match and the call ends above.
    widget->position = position;
    if (WidgetWindow* shown = window(id); shown && shown->pos() != position)
        shown->move(position);
    save();
}

void WidgetHost::setWidgetValues(const QUuid& id, const IntentValues& values)
{
    PlacedWidget* widget = find(id);
    // Null both for an unknown id and for a kind that is not installed.
    const InstalledWidget* installed = widget ? m_services.catalog.find(widget->kind) : nullptr;
    if (!installed)
        return;
    widget->values = normalizedIntentValues(installed->definition->intent(), values);
    if (WidgetController* shown = controller(id))
        shown->setValues(widget->values);
    save();
}

void WidgetHost::editWidget(const QUuid& id)
{
    PlacedWidget* widget = find(id);
    const InstalledWidget* installed = widget ? m_services.catalog.find(widget->kind) : nullptr;
    if (!installed)
        return;
    auto* dialog = new IntentEditorDialog(installed->definition->intent(), widget->values);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setSubject(
        tr("%1 (%2)").arg(installed->shownName(), familyDisplayName(widget->family)));
    // The id is captured, not the list entry, which may move or vanish while the dialog is open.
    // If the widget has been removed by then, setWidgetValues does nothing.
    connect(dialog, &QDialog::accepted, this,
            [this, id, dialog] { setWidgetValues(id, dialog->values()); });
    // The dialog has no parent, so this connection is what keeps it from outliving the host.
    connect(this, &QObject::destroyed, dialog, &QObject::deleteLater);
    // Returns at once; the values are read when the dialog is accepted.
    dialog->open();
}

// Opens the gallery or brings the open one to the front, so there is at most one.
void WidgetHost::showGallery()
{
    if (m_phase == Phase::reading) {
        m_galleryAsked = true;
        return;
    }
    if (!m_gallery) {
        m_gallery = new WidgetGallery(m_services.catalog, m_services.pool);
        m_gallery->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_gallery, &WidgetGallery::chosen, this,
                [this](const QString& kind, WidgetFamily family) { addWidget(kind, family); });
        connect(m_gallery, &WidgetGallery::droppedAt, this,
                [this](const QString& kind, WidgetFamily family, QPoint position) {
                    addWidget(kind, family, position);
                });
        connect(m_gallery, &WidgetGallery::closed, this, &WidgetHost::galleryClosed);
    }
    updateQuitNote();
    m_gallery->show();
    m_gallery->raise();
    m_gallery->activateWindow();
}

void WidgetHost::updateQuitNote()
{
    if (m_gallery)
        m_gallery->setQuitNoteShown(m_shown.isEmpty() && !m_trayPresent);
}

void WidgetHost::galleryClosed()
{
    if (m_shown.isEmpty() && !m_trayPresent)
        emit quitRequested();
}

WidgetGallery* WidgetHost::gallery() const
{
    return m_gallery;
}

WidgetWindow* WidgetHost::window(const QUuid& id) const
{
    return m_shown.value(id).window;
}

WidgetController* WidgetHost::controller(const QUuid& id) const
{
    return m_shown.value(id).controller;
}

// Creates the live half of a placed widget. The kind must be installed, as the lookup is not
// checked here; both callers look it up first.
void WidgetHost::show(const PlacedWidget& widget)
{
    const auto definition = m_services.catalog.find(widget.kind)->definition;
    auto* window = new WidgetWindow(definition, widget.family);
    auto* controller = new WidgetController(
        definition, widget.family, normalizedIntentValues(definition->intent(), widget.values),
        m_services.clock, m_services.pool);
    // Connected before start(), which sends the placeholder straight away; connected later, the
    // face would miss it.
    connect(controller, &WidgetController::entryChanged, window->face(), &WidgetFace::showEntry);
    connectWindow(window, widget.id);
    m_shown.insert(widget.id, {window, controller});
    // Placed before it is shown. A move reported from here finds the same position in the list and
    // saves nothing.
    window->move(widget.position);
    controller->start();
    window->show();
}

// Every window signal is bound to a copy of the id, so the handlers look the widget up afresh.
void WidgetHost::connectWindow(WidgetWindow* window, const QUuid& id)
{
    connect(window, &WidgetWindow::moved, this, [this, id](QPoint to) { moveWidget(id, to); });
    connect(window, &WidgetWindow::editRequested, this, [this, id] { editWidget(id); });
    connect(window, &WidgetWindow::removeRequested, this, [this, id] { removeWidget(id); });
    connect(window, &WidgetWindow::galleryRequested, this, &WidgetHost::showGallery);
}

// The pointer leads into m_placed and holds only until widgets are added or removed.
PlacedWidget* WidgetHost::find(const QUuid& id)
{
    for (PlacedWidget& widget : m_placed) {
        if (widget.id == id)
            return &widget;
    }
    return nullptr;
}

QPoint WidgetHost::freePlace(WidgetFamily family) const
{
    QList<QRect> occupied;
    for (const PlacedWidget& widget : m_placed) {
        if (m_services.catalog.find(widget.kind)) // only these are on screen
            occupied.append(QRect(widget.position, widgetFamilySize(widget.family)));
    }
    // The new widget should not land under the gallery it was picked from.
    if (m_gallery && m_gallery->isVisible())
        occupied.append(m_gallery->frameGeometry());
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The fixed area stands in when there is no screen to ask.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    return firstFreePlace(area, widgetFamilySize(family), occupied);
}

void WidgetHost::bringBackUnreachable()
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    if (screens.isEmpty())
        return; // nothing to measure against
    bool moved = false;
    for (PlacedWidget& widget : m_placed) {
        if (isReachable(QRect(widget.position, widgetFamilySize(widget.family)), screens))
            continue;
        // Written back at once, so the next lost widget sees this place as taken.
        widget.position = freePlace(widget.family);
        printLine({"Widget ", widget.id.toString(QUuid::WithoutBraces).toStdString(),
                   " was off every screen; it is moved back"});
        moved = true;
    }
    // One save covers all widgets moved by the loop.
    if (moved)
        save();
}

void WidgetHost::save()
{
    // Writes the whole list, including widgets that are not shown, so they survive until their
    // kind is installed again.
    m_services.store.save(m_placed);
}

} // namespace dunmarrow
