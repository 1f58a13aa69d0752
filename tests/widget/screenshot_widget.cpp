// SPDX-License-Identifier: GPL-3.0-or-later
// Writes pictures of the desktop widget in every size into the folder given as argument.
#include "EntryRendering.h"
#include "IntentEditorDialog.h"
#include "VolumesForFamily.h"

#include <QApplication>
#include <QDir>

using namespace dunmarrow;

namespace {

// The host's editor for this widget's configuration, with the default values.
bool saveEditor(const QDir& out)
{
    const IntentDescription intent = ConfigurationAppIntent::description();
    IntentEditorDialog editor(intent, normalizedIntentValues(intent, {}));
    // The dialog is never shown, so it needs its size before grab: a fixed width and the height it
    // asks for.
    editor.resize(420, editor.sizeHint().height());
    return editor.grab().save(out.filePath(QStringLiteral("widget_editor.png")));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before the first widget is created.
    QApplication app(argc, argv);
    // Exit status 2 means a wrong number of arguments, 1 a picture that could not be saved, 0
    // success.
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (WidgetFamily family : allWidgetFamilies) {
        for (bool full : {true, false}) {
            // The flag is part of the entry and also picks "full" or "free" in the file name, so
            // the two pictures of a size do not overwrite each other.
            const SimpleEntry entry{QDateTime::currentDateTime(),
                                    volumesForFamily(sampleVolumes(9), family), full};
            auto face = makeFace(entry, family);
            const QString name = QStringLiteral("widget_%1_%2.png")
                                     .arg(widgetFamilyKey(family), full ? u"full" : u"free");
            if (!renderFace(*face).save(out.filePath(name)))
                return 1;
        }
    }
    if (!saveEditor(out))
        return 1;
    // These two lists skip volumesForFamily, so the face gets exactly one volume and none.
    const SimpleEntry single{QDateTime::currentDateTime(), sampleVolumes(1), true};
    const SimpleEntry none{QDateTime::currentDateTime(), {}, true};
    // The second picture is drawn only if the first was saved, and either failure gives status 1.
    return renderFace(*makeFace(single, WidgetFamily::systemMedium))
                       .save(out.filePath(QStringLiteral("widget_systemMedium_one_volume.png"))) &&
                   renderFace(*makeFace(none, WidgetFamily::systemMedium))
                       .save(out.filePath(QStringLiteral("widget_systemMedium_no_volumes.png")))
               ? 0
               : 1;
}
