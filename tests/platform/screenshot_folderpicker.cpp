// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the folder chooser as the user meets it to OUTPUT/folderpicker.png.
//   screenshot_folderpicker OUTPUT
#include "DialogFolderPicker.h"
#include "Translations.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

// Shows the folder chooser, grabs a picture of it from a timer and closes it again. The timer has
// to be started first because chooseFolder() returns only once the dialog is closed. The exit
// status is 0 when the picture was saved, 1 when not and 2 without an argument.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installTranslations(app);
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshot_folderpicker OUTPUT\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    output.mkpath(QStringLiteral("."));
    const QString file = output.filePath(QStringLiteral("folderpicker.png"));
    bool saved = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        poll.stop();
        dialog->setDirectory(QDir::rootPath());
        // The pause gives the new folder's listing time to appear; with the dialog as context, the
        // call is dropped if the dialog goes first.
        QTimer::singleShot(300, dialog, [&, dialog] {
            saved = dialog->grab().save(file);
            dialog->reject();
        });
    });
    poll.start(20);
    DialogFolderPicker picker;
    (void)picker.chooseFolder();
    std::printf("%s\n", saved ? qPrintable(file) : "not saved");
    return saved ? 0 : 1;
}
