// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemActions.h"

#include "FormatBytes.h"
#include "MapState.h"

#include <QFile>
#include <QMimeData>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>

ItemActions::ItemActions(MapState& state, ItemActionServices services, QObject* parent)
    : QObject(parent), m_state(state), m_services(std::move(services))
{
}

QUrl ItemActions::urlOf(const QByteArray& path)
{
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}

QString ItemActions::quotedName(std::uint32_t node) const
{
    return tr("“%1”").arg(m_state.item(node).name());
}

std::optional<std::uint32_t> ItemActions::selectedOrReport(const QString& what) const
{
    const std::optional<std::uint32_t> node = m_state.selection();
    if (!node)
        m_services.report(what, tr("Nothing is selected."));
    return node;
}

std::optional<QString> ItemActions::problemWith(std::uint32_t node, Needs needs) const
{
    const QByteArray path = m_state.pathOf(node);
    if (path.size() >= PATH_MAX)
        return tr("Its path is %1 bytes long, longer than the %2 bytes the system accepts "
                  "(PATH_MAX).")
            .arg(path.size())
            .arg(PATH_MAX);
    if (needs == Needs::UnicodeName && QFile::encodeName(QFile::decodeName(path)) != path)
        return tr("Its path is not valid UTF-8, so it cannot be handed on without changing "
                  "the name.");
    struct stat info
    {
    };
    if (::stat(path.constData(), &info) != 0) {
        if (errno == ENOENT)
            return tr("It is no longer there: it was moved or deleted after the scan.");
        return tr("It cannot be reached: %1.").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISDIR(info.st_mode) != m_state.item(node).isFolder())
        return S_ISDIR(info.st_mode)
                   ? tr("It has changed since the scan: it is now a folder.")
                   : tr("It has changed since the scan: it is no longer a folder.");
    return std::nullopt;
}

void ItemActions::open()
{
    const QString what = tr("Cannot open the item");
    const std::optional<std::uint32_t> node = selectedOrReport(what);
    if (!node)
        return;
    if (const auto problem = problemWith(*node, Needs::Reachable))
        return m_services.report(tr("Cannot open %1").arg(quotedName(*node)), *problem);
    if (!m_services.openUrl(urlOf(m_state.pathOf(*node))))
        m_services.report(tr("Cannot open %1").arg(quotedName(*node)),
                          tr("No application is set up to open it."));
}

void ItemActions::showInFileManager()
{
    const std::optional<std::uint32_t> node = selectedOrReport(tr("Cannot show the item"));
    if (!node)
        return;
    const QString what = tr("Cannot show %1 in the file manager").arg(quotedName(*node));
    if (const auto problem = problemWith(*node, Needs::Reachable))
        return m_services.report(what, *problem);
    if (!m_services.showInFileManager(urlOf(m_state.pathOf(*node))))
        m_services.report(what, tr("No file manager answered."));
}

void ItemActions::copyPath()
{
    const std::optional<std::uint32_t> node = selectedOrReport(tr("Cannot copy the path"));
    if (!node)
        return;
    const QByteArray path = m_state.pathOf(*node);
    auto* data = new QMimeData;
    data->setText(QFile::decodeName(path));
    data->setUrls({urlOf(path)});
    m_services.setClipboard(data);
}

void ItemActions::moveToTrash()
{
    const std::optional<std::uint32_t> node = selectedOrReport(tr("Cannot move to the trash"));
    if (!node)
        return;
    const QString what = tr("Cannot move %1 to the trash").arg(quotedName(*node));
    if (*node == m_state.tree()->root().index())
        return m_services.report(what, tr("It is the scanned folder itself."));
    if (const auto problem = problemWith(*node, Needs::UnicodeName))
        return m_services.report(what, *problem);
    const FolderItem item = m_state.item(*node);
    const QString question =
        tr("Move %1 (%2) to the trash?")
            .arg(quotedName(*node), QString::fromStdString(formatBytes(item.size())));
    if (!m_services.confirm(question, QFile::decodeName(m_state.pathOf(*node))))
        return;
    QString why;
    if (!m_services.moveToTrash(m_state.pathOf(*node), &why))
        return m_services.report(what, why);
    const std::optional<TreeRemoval> removal =
        removeEntry(*m_state.tree(), m_state.index().chainTo(*node));
    if (!removal)
        return;
    m_state.applyRemoval(*removal);
    emit removed(*removal);
}
