// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the application icon as OUTPUT_FOLDER/<size>/org.dunmarrow.Dunmarrow.png for each
// size the icon theme folders hold. Runs at build time; needs no display.
#include "AppIcon.h"

#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        QTextStream(stderr) << "usage: dunmarrow-render-icon OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString folder = out.filePath(QString::number(size));
        const QString file = QDir(folder).filePath(appIconName + QStringLiteral(".png"));
        if (!QDir().mkpath(folder) || !appIconImage(size).save(file)) {
            QTextStream(stderr) << "Cannot write " << file << '\n';
            return 1;
        }
    }
    return 0;
}
