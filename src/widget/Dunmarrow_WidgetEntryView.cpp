// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dunmarrow_WidgetEntryView.h"

#include "StorageInfoView.h"
#include "TextStyles.h"

#include <QLabel>
#include <QVBoxLayout>

namespace dunmarrow {

// Lays out one entry as a column: a caption, then the gauge grid, with equal stretches above and
// below. The caption and the grid take the same showPercentfull flag, so the text matches the
// figures. Both children have the view as parent and are deleted with it.
Dunmarrow_WidgetEntryView::Dunmarrow_WidgetEntryView(const SimpleEntry& entry, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    // Without this the style's default margins would take room from the gauges.
    layout->setContentsMargins(0, 0, 0, 0);
    // Centred in whatever height the host gives it.
    layout->addStretch(1);

    auto* caption = new QLabel(captionText(entry.showPercentfull), this);
    caption->setObjectName(QStringLiteral("caption"));
    caption->setFont(footnoteFont(caption->font()));
    caption->setAlignment(Qt::AlignHCenter);
    layout->addWidget(caption, 0, Qt::AlignHCenter);

    auto* gauges = new StorageInfoView(entry.volumes, columnCount(entry.volumes.size()),
                                       entry.showPercentfull, this);
    gauges->setObjectName(QStringLiteral("gauges"));
    layout->addWidget(gauges);
    layout->addStretch(1);
}

int Dunmarrow_WidgetEntryView::columnCount(qsizetype volumeCount)
{
    // An empty list also gets two columns.
    return volumeCount == 1 ? 1 : 2;
}

QString Dunmarrow_WidgetEntryView::captionText(bool showPercentfull)
{
    return showPercentfull ? tr("PERCENT FULL") : tr("PERCENT FREE");
}

} // namespace dunmarrow
