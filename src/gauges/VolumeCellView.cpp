// SPDX-License-Identifier: GPL-3.0-or-later
#include "VolumeCellView.h"

#include "CapacityGaugeView.h"
#include "FormatBytes.h"
#include "TextStyles.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kGaugeSpacing = 6;

QString capacityText(const VolumeInfo& volume)
{
    //: A volume's capacity, then on a line of its own its free space
    return QCoreApplication::translate("VolumeCellView", "%1\n%2 free")
        .arg(QString::fromStdString(formatBytes(volume.totalSpace)),
             QString::fromStdString(formatBytes(volume.freeSpace)));
}

// Elides each line on its own, so a long first line never hides the second.
QString elidedLines(const QString& text, const QFont& font, int width)
{
    // Must be the font the label will draw with, or the measured width would not match; addText()
    // passes the same one to both.
    const QFontMetrics metrics(font);
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideMiddle, width);
    return lines.join(u'\n');
}

} // namespace

// The text gets what the gauge and the gap leave of the cell: 140 - 46 - 6 = 88. It is set before
// the body runs because addText() elides to it.
VolumeCellView::VolumeCellView(const VolumeInfo& volume, bool showPercentFull, QWidget* parent)
    : QWidget(parent), m_textWidth(kCellWidth - CapacityGaugeView::kDiameter - kGaugeSpacing)
{
    setFixedWidth(kCellWidth);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGaugeSpacing);
    m_gauge = new CapacityGaugeView(
        gaugeReading(volume.totalSpace, volume.freeSpace, showPercentFull), this);
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    // Together with the stretch at the end, this centres gauge and text as one group when the
    // texts are short.
    row->addStretch(1);
    row->addWidget(m_gauge, 0, Qt::AlignVCenter);
    row->addLayout(column);
    row->addStretch(1);
    column->addWidget(addText(volume.name, subheadlineFont(font())));
    column->addWidget(addText(capacityText(volume), footnoteFont(font())));
    column->addWidget(addText(volume.type, footnoteFont(font())));
}

QLabel* VolumeCellView::addText(const QString& text, const QFont& font)
{
    // Keeps the unelided text; the order of the addText() calls is therefore the order of texts().
    m_texts.append(text);
    auto* label = new QLabel(elidedLines(text, font, m_textWidth), this);
    label->setFont(font);
    // A volume name containing markup characters is shown literally instead of being read as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    // The two differ only if some line was shortened.
    if (label->text() != text)
        label->setToolTip(text);
    return label;
}
