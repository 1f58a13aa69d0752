// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvExport.h"

#include "AtomicFile.h"

#include <QAbstractItemModel>
#include <QStringList>

// Builds the whole table as one string, with header and cells going through the same quoting, and
// writes it out in a separate step that needs no model.
QString csvField(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair goes on, else that pair would be doubled too:
    // a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString csvOf(const QAbstractItemModel& model, int role)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QStringList fields;
    for (int column = 0; column < model.columnCount(); ++column)
        fields.append(csvField(model.headerData(column, Qt::Horizontal).toString()));
    QString csv = fields.join(u',') + lineEnd;
    for (int row = 0; row < model.rowCount(); ++row) {
        fields.clear();
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            // An invalid variant means the model has nothing for this role; a valid but empty one
            // is used as it is.
            const QVariant raw = index.data(role);
            fields.append(csvField(raw.isValid() ? raw.toString() : index.data().toString()));
        }
        csv += fields.join(u',') + lineEnd;
    }
    return csv;
}

std::string writeCsvFile(const std::string& path, const QString& csv)
{
    const QByteArray bytes = csv.toUtf8();
    return writeFileAtomically(path, [&](std::FILE* out) {
        // Compares bytes, not characters, so a short write makes the callback return false.
        return std::fwrite(bytes.data(), 1, std::size_t(bytes.size()), out) ==
               std::size_t(bytes.size());
    });
}
