// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dunmarrow_WidgetEntryView.h"

#include "StorageInfoView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The small caption style: about three quarters of the body text.
QFont captionFont(QFont font)
{
    font.setPointSizeF(font.pointSizeF() * 0.8);
    return font;
}

} // namespace

Dunmarrow_WidgetEntryView::Dunmarrow_WidgetEntryView(const SimpleEntry& entry, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* caption = new QLabel(captionText(entry.showPercentfull), this);
    caption->setObjectName(QStringLiteral("caption"));
    caption->setFont(captionFont(caption->font()));
    caption->setAlignment(Qt::AlignHCenter);
    layout->addWidget(caption, 0, Qt::AlignHCenter);

    auto* gauges = new StorageInfoView(entry.volumes, columnCount(entry.volumes.size()),
                                       entry.showPercentfull, this);
    layout->addWidget(gauges, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

int Dunmarrow_WidgetEntryView::columnCount(qsizetype volumeCount)
{
    return volumeCount == 1 ? 1 : 2;
}

QString Dunmarrow_WidgetEntryView::captionText(bool showPercentfull)
{
    return showPercentfull ? tr("PERCENT FULL") : tr("PERCENT FREE");
}
