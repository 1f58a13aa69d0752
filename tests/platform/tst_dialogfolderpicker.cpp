// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogFolderPicker.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

// Drives the folder chooser without a user. Since chooseFolder() blocks until its dialog closes,
// each test first starts a polling timer, whose callback then runs inside the dialog's event loop
// to accept or reject it. The tests check the answer returned and that no dialog stays behind.
class TestDialogFolderPicker : public QObject
{
    Q_OBJECT

private:
    // Answers the dialog as soon as it is on screen.
    static void whenDialogShows(std::function<void(QFileDialog&)> answer)
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            // The timer's own handler is running here, so it is deleted later rather than at once.
            poll->deleteLater();
            answer(*dialog);
        });
        poll->start(10);
    }

    static QStringList buttonTexts(const QFileDialog& dialog)
    {
        QStringList texts;
        for (const QPushButton* button : dialog.findChildren<QPushButton*>())
            texts << button->text();
        return texts;
    }

private slots:
    void choosesOneExistingFolder()
    {
        QTemporaryDir folder;
        QStringList buttons;
        // Starts as a value the check below rejects, so that check passes only if the dialog was
        // really seen.
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        whenDialogShows([&](QFileDialog& dialog) {
            buttons = buttonTexts(dialog);
            mode = dialog.fileMode();
            dialog.selectFile(folder.path());
            // accept() is protected in QFileDialog, so it is called by name.
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        DialogFolderPicker picker;
        const std::optional<QUrl> chosen = picker.chooseFolder();
        QCOMPARE(chosen, QUrl::fromLocalFile(folder.path()));
        QCOMPARE(mode, QFileDialog::Directory);
        QVERIFY2(buttons.contains(QStringLiteral("Select Folder")), qPrintable(buttons.join(',')));
    }

    void cancelledGivesNothingAndLeavesNoDialog()
    {
        whenDialogShows([](QFileDialog& dialog) { dialog.reject(); });
        DialogFolderPicker picker;
        QCOMPARE(picker.chooseFolder(), std::nullopt);
        // Objects given to deleteLater() live until the event loop gets to them; flushing them
        // here keeps a closed dialog from being counted as left over.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY(qobject_cast<QFileDialog*>(widget) == nullptr);
    }
};

QTEST_MAIN(TestDialogFolderPicker)
#include "tst_dialogfolderpicker.moc"
