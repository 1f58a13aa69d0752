// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the volume gauge grid in the shapes it is used in: the main window's four
// columns and the desktop widget's one and two, in light and dark, percent full and free.
// Usage: screenshot_gauges OUTPUT_FOLDER
#include "StorageInfoView.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <cstdio>
#include <limits>

namespace {

// LL makes the products 64-bit; 8400 * GB would not fit in 32 bits.
constexpr qint64 GB = 1000LL * 1000 * 1000;

// The id is derived from the name, so each sample needs its own name. The URL is the same for all
// of them.
VolumeInfo volume(const char* name, qint64 total, qint64 free, const char* type)
{
    return {QStringLiteral("id:") + name,
            QString::fromUtf8(name),
            total,
            free,
            QUrl::fromLocalFile(QStringLiteral("/media/x/")),
            QString::fromUtf8(type)};
}

// One of each band and each odd case the grid must survive.
QList<VolumeInfo> sampleVolumes()
{
    // Used shares in order: 50 %, 94 %, about 10 %, about 69 %, 100 %, then -5 % because more is
    // free than the total, then no total at all, then a percentage too large for 64 bits. Order
    // matters: main() takes the first one or four for the small images.
    return {volume("/", 500 * GB, 250 * GB, "ext4"),
            volume("Backup", 2000 * GB, 120 * GB, "btrfs"),
            volume("/boot/efi", 536 * 1000 * 1000, 480 * 1000 * 1000, "vfat"),
            volume("SD card", 64 * GB, 20 * GB, "exfat"),
            volume("/run/media/alice/A very long volume label", 1000 * GB, 0, "ntfs3"),
            volume("/mnt/nas", 8000 * GB, 8400 * GB, "nfs4"),
            volume("Empty", 0, 0, "fuse.odd"),
            volume("Huge", 1, std::numeric_limits<qint64>::max(), "fuse.odd")};
}

QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::WindowText, QColor(0xE8, 0xE8, 0xE8));
    palette.setColor(QPalette::Text, QColor(0xE8, 0xE8, 0xE8));
    return palette;
}

// A frame of `size` (or the grid's own size when empty) with an optional caption above.
void render(const QString& path, const QList<VolumeInfo>& volumes, int columns, bool full,
            bool dark, QSize size = {}, const QString& caption = {})
{
    QWidget frame;
    // Fills the frame with the palette's Window colour, so the dark palette also shows behind the
    // grid.
    frame.setAutoFillBackground(true);
    if (dark)
        frame.setPalette(darkPalette());
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(8, 8, 8, 8);
    if (!caption.isEmpty())
        layout->addWidget(new QLabel(caption), 0, Qt::AlignHCenter);
    layout->addWidget(new StorageInfoView(volumes, columns, full));
    // Takes up the spare height of a fixed-size frame, keeping the grid at the top.
    layout->addStretch(1);
    // A default QSize is -1 by -1 and thus invalid, which selects the size hint.
    if (size.isValid())
        frame.setFixedSize(size);
    else
        frame.resize(frame.sizeHint());
    // Showing the frame and handling pending events lets layout and styling settle before the
    // grab.
    frame.show();
    QApplication::processEvents();
    // A failed save is reported and the run goes on to the next image; the format follows from the
    // .png suffix.
    if (!frame.grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

} // namespace

// Writes 13 images: six for each shade, then one of an empty grid in light only. The output folder
// is not created here.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Checked after QApplication is built, because that removes the options Qt handles itself,
    // such as -platform, from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot_gauges OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QList<VolumeInfo> all = sampleVolumes();
    for (bool dark : {false, true}) {
        const QString shade = dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (int columns : {1, 2, 4}) {
            render(out.filePath(QStringLiteral("gauges_%1col_full_%2.png").arg(columns).arg(shade)),
                   all, columns, true, dark);
        }
        render(out.filePath(QStringLiteral("gauges_4col_free_%1.png").arg(shade)), all, 4, false,
               dark);
        render(out.filePath(QStringLiteral("gauges_small_%1.png").arg(shade)), all.mid(0, 1), 1,
               true, dark, {170, 170}, QStringLiteral("PERCENT FULL"));
        render(out.filePath(QStringLiteral("gauges_medium_%1.png").arg(shade)), all.mid(0, 4), 2,
               false, dark, {364, 170}, QStringLiteral("PERCENT FREE"));
    }
    render(out.filePath(QStringLiteral("gauges_empty.png")), {}, 4, true, false, {364, 80});
    return 0;
}
