// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogFolderPicker.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

std::optional<QUrl> DialogFolderPicker::chooseFolder()
{
    // The window the user acted in: the panel opens over it and blocks it.
    QFileDialog dialog(
        QApplication::activeWindow(),
        QCoreApplication::translate("DialogFolderPicker", "Choose a Folder to Scan"));
    const bool startHere =
        m_startFolder.isLocalFile() && QFileInfo(m_startFolder.toLocalFile()).isDir();
    dialog.setDirectoryUrl(startHere ? m_startFolder : QUrl::fromLocalFile(QDir::homePath()));
    // Wide enough for the name, size, kind and date columns of the detail view.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(880, 520)));
    dialog.setFileMode(QFileDialog::Directory);
    // The detail view's date column is sized for the column title only; dates need more.
    for (QTreeView* details : dialog.findChildren<QTreeView*>())
        details->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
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
