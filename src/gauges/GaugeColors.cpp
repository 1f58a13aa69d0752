// SPDX-License-Identifier: GPL-3.0-or-later
#include "GaugeColors.h"

// Maps a band to a fixed colour, with one shade per background for red, yellow and green; neutral
// leaves the switch and gets the same grey on both.
QColor gaugeBandColor(GaugeBand band, bool darkBackground)
{
    switch (band) {
    case GaugeBand::red:
        return darkBackground ? QColor(0xFF, 0x45, 0x3A) : QColor(0xFF, 0x3B, 0x30);
    case GaugeBand::yellow:
        return darkBackground ? QColor(0xFF, 0xD6, 0x0A) : QColor(0xE6, 0xA7, 0x00);
    case GaugeBand::green:
        return darkBackground ? QColor(0x30, 0xD1, 0x58) : QColor(0x28, 0xA7, 0x45);
    case GaugeBand::neutral:
        break;
    }
    return QColor(0x8E, 0x8E, 0x93);
}
