// SPDX-License-Identifier: GPL-3.0-or-later
// A widget extension for the host's tests: two plain widgets whose entries are text.
#include "WidgetExtension.h"

#include <QLabel>
#include <QObject>
#include <QPainter>
#include <QThread>

using namespace dunmarrow;

namespace {

// DUNMARROW_TEST_WIDGET_STALL names where the widgets never return, for the tests of how
// the host ends: "provider" (snapshot and timeline, on a worker thread) or "view" (the
// views, on the GUI thread).
void stallIf(const char* where)
{
    // Compares the text, not the pointers. An unset variable reads as an empty array, which
    // matches neither name, so the widgets then work normally.
    if (qgetenv("DUNMARROW_TEST_WIDGET_STALL") != where)
        return;
    // A single sleep would end after 1000 seconds; the loop keeps the thread here for good.
    for (;;)
        QThread::sleep(1000);
}

// What this extension puts inside an AnyEntry; createView takes it out again by the same type.
struct TextEntry
{
    QDateTime date;
    QString text;
};

// The text is composed when an entry is made, and the view only displays it, so a changed setting
// shows once a new entry is made. The members are set in the constructor and only read afterwards,
// so const calls from worker threads and the GUI thread need no lock.
class TextWidget final : public WidgetDefinition
{
public:
    TextWidget(QString kind, QColor colour) : m_kind(std::move(kind)), m_colour(colour) {}

    QString kind() const override { return m_kind; }
    QString displayName() const override { return m_kind + QStringLiteral(" Display"); }
    IntentDescription intent() const override
    {
        // The default is 3 and the stepper's limits are 1 and 10.
        IntentParameter count{
            QStringLiteral("count"), QStringLiteral("Count"), {}, 3, IntentControl::stepper, 1, 10};
        IntentParameter loud{QStringLiteral("loud"), QStringLiteral("Loud"),
                             QStringLiteral("Shouts."), false, IntentControl::checkBox};
        return {QStringLiteral("Text"), {count, loud}};
    }
    // Has no stallIf call, so a placeholder still arrives while "provider" is stalled.
    AnyEntry placeholder(const TimelineContext&) const override
    {
        return AnyEntry::make(TextEntry{QDateTime::currentDateTime(), QStringLiteral("...")});
    }
    AnyEntry snapshot(const IntentValues& values, const TimelineContext& context) const override
    {
        stallIf("provider");
        return AnyEntry::make(TextEntry{QDateTime::currentDateTime(), text(values, context)});
    }
    AnyTimeline timeline(const IntentValues& values, const TimelineContext& context) const override
    {
        stallIf("provider");
        const QDateTime now = QDateTime::currentDateTime();
        // The entry's date and the reload share one reading of the clock, so the reload falls
        // exactly 60 seconds after the entry.
        return {{AnyEntry::make(TextEntry{now, text(values, context)})},
                TimelineReloadPolicy::after(now.addSecs(60))};
    }
    QWidget* createView(const AnyEntry& entry, QWidget* parent) const override
    {
        stallIf("view");
        const TextEntry* text = entry.get<TextEntry>();
        // An entry holding another type gives a null pointer and so an empty label. A parent, if
        // given, owns the label; otherwise the caller does.
        auto* label = new QLabel(text ? text->text : QString(), parent);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        return label;
    }
    void paintBackground(QPainter& painter, const QRectF& rect, const QPalette&) const override
    {
        // The colours passed in below have an alpha of 120 out of 255, so under the painter's
        // default mode the fill blends with what is already there.
        painter.fillRect(rect, m_colour);
    }

private:
    // With count 4 the "Test_Widget" kind gives "Test_Widget", the family's key and "count 4";
    // loud turns all of it into capitals, the kind included. Defaults are not applied here: a
    // missing count reads as 0 and a missing loud as false.
    QString text(const IntentValues& values, const TimelineContext& context) const
    {
        const QString text = QStringLiteral("%1 %2 count %3")
                                 .arg(m_kind, widgetFamilyKey(context.family))
                                 .arg(values.value(QStringLiteral("count")).toLongLong());
        return values.value(QStringLiteral("loud")).toBool() ? text.toUpper() : text;
    }

    QString m_kind;
    QColor m_colour;
};

} // namespace

// QObject has to be the first base class for moc, and Q_INTERFACES is what lets qobject_cast reach
// the WidgetExtension side of the plugin object.
class TestWidgetExtension : public QObject, public WidgetExtension
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DunmarrowWidgetExtension_iid FILE "TestWidgetExtension.json")
    Q_INTERFACES(dunmarrow::WidgetExtension)

public:
    QList<std::shared_ptr<const WidgetDefinition>> widgets() const override
    {
        // Each call builds new definitions. The kinds must differ, as they tell the two widgets
        // apart.
        return {
            std::make_shared<TextWidget>(QStringLiteral("Test_Widget"), QColor(80, 160, 255, 120)),
            std::make_shared<TextWidget>(QStringLiteral("Other_Widget"),
                                         QColor(255, 160, 80, 120))};
    }
};

#include "TestWidgetExtension.moc"
