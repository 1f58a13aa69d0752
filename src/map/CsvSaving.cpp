// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvSaving.h"

#include "BackgroundWork.h"
#include "CsvExport.h"
#include "ResultInbox.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

// Asks for the path first, and a cancelled dialog ends the call before any work starts. The
// background task owns copies of the path and text, since this function returns before the writing
// is done. Its outcome is posted to the inbox, where a non-empty error brings up the warning;
// success is silent.
void saveCsvAs(QWidget* parent, const QString& csv, const std::shared_ptr<ResultInbox>& inbox)
{
    const QString path = QFileDialog::getSaveFileName(parent, QObject::tr("Save as CSV"), QString(),
                                                      QObject::tr("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    const auto tell = [parent](const QString& why) {
        QMessageBox::warning(parent, QObject::tr("Save as CSV"), why);
    };
    const bool started = BackgroundWork::run(
        [inbox, file = QFile::encodeName(path).toStdString(), csv, tell] {
            const std::string error = writeCsvFile(file, csv);
            inbox->post([error, tell] {
                if (!error.empty())
                    tell(QObject::tr("Could not save the list.") + QStringLiteral("\n\n") +
                         QString::fromStdString(error));
            });
        },
        "csv-save");
    if (!started)
        tell(QObject::tr("Could not start saving."));
}
