// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogFolderPicker.h"

#include <QApplication>
#include <QFileDialog>

std::optional<QUrl> DialogFolderPicker::chooseFolder()
{
    // The window the user acted in: the panel opens over it and blocks it.
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Select Folder"));
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QList<QUrl> urls = dialog.selectedUrls();
    if (urls.isEmpty())
        return std::nullopt;
    return urls.first();
}
