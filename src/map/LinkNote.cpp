// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkNote.h"

#include "MapState.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

// Tells whether an entry was reached through a followed link and builds the note that says so and
// names its other places.
bool isThroughLink(const MapState& state, std::uint32_t node)
{
    return state.tree() && state.links().linkAbove(node) != TreeIndex::kNone;
}

QString linkNote(const MapState& state, std::uint32_t node)
{
    if (!state.tree() || state.links().empty())
        return {};
    const LinkAliases& links = state.links();
    QStringList parts;
    // The two-argument arg() fills both places in one pass, so a link name that itself contains
    // “%2” is left intact.
    if (const std::uint32_t link = links.linkAbove(node); link != TreeIndex::kNone)
        parts << QCoreApplication::translate("LinkNote", "Through the link “%1”, which leads to %2")
                     .arg(state.item(link).name(),
                          QFile::decodeName(QByteArray::fromStdString(links.targetOf(link))));
    QStringList others;
    // The entry itself is skipped, so the note names other places only.
    for (const std::uint32_t place : links.samePlaces(node))
        if (place != node)
            others << QFile::decodeName(state.pathOf(place));
    if (!others.isEmpty())
        parts << QCoreApplication::translate("LinkNote", "also shown at %1")
                     .arg(others.join(QStringLiteral(", ")));
    // Either part may be missing; the separator appears only when both are there.
    return parts.join(QStringLiteral("; "));
}
