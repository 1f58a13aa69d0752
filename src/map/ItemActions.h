// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTreeEdit.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class MapState;
class QMimeData;

// What the actions need from the desktop; tests replace each of them.
struct ItemActionServices
{
    std::function<bool(const QUrl&)> openUrl;           // the default application
    std::function<bool(const QUrl&)> showInFileManager; // the item selected in its folder
    std::function<void(QMimeData*)> setClipboard;       // takes ownership
    // Asks before an action that changes the disk; true to go ahead.
    std::function<bool(const QString& question, const QString& detail)> confirm;
    // Tells why an action could not be done.
    std::function<void(const QString& what, const QString& why)> report;
    // Moves a file or folder to the freedesktop trash; false with the reason on failure.
    std::function<bool(const QByteArray& path, QString* why)> moveToTrash;
};

// The desktop's own services: QDesktopServices, the file manager over D-Bus where one
// offers org.freedesktop.FileManager1 (else the containing folder), the clipboard and
// QFile::moveToTrash. `confirm` and `report` still come from the window.
[[nodiscard]] ItemActionServices desktopServices();

// Open, Show in File Manager, Copy Path and Move to Trash on the entry selected in the
// state. Each one checks first what it depends on (the entry still there as the scan saw
// it, a path the system can take) and otherwise reports why it cannot, changing nothing.
// After a successful move to the trash, the state drops the entry and `removed` carries
// the edit to whoever else shows the result. Never deletes anything itself.
// GUI thread only; the state outlives it.
class ItemActions : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ItemActions)

public:
    ItemActions(MapState& state, ItemActionServices services, QObject* parent = nullptr);

    void open();
    void showInFileManager();
    void copyPath();
    void moveToTrash();

    // file:// address of a raw path; every byte that is not plain ASCII is percent-encoded,
    // so a name that is not valid UTF-8 survives.
    [[nodiscard]] static QUrl urlOf(const QByteArray& path);

signals:
    void removed(const TreeRemoval& removal);

private:
    enum class Needs
    {
        Reachable,   // the path exists and is not longer than the system takes
        UnicodeName, // ... and converts to text and back unchanged
    };
    [[nodiscard]] std::optional<QString> problemWith(std::uint32_t node, Needs needs) const;
    [[nodiscard]] std::optional<std::uint32_t> selectedOrReport(const QString& what) const;
    [[nodiscard]] QString quotedName(std::uint32_t node) const;

    MapState& m_state;
    ItemActionServices m_services;
};
