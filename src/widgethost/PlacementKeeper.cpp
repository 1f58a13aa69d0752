// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlacementKeeper.h"

#include "BackgroundWork.h"
#include "PrintLine.h"
#include "ResultInbox.h"

#include <condition_variable>
#include <mutex>
#include <optional>

namespace dunmarrow {

struct PlacementKeeper::Shared
{
    explicit Shared(PlacementStore placements) : store(std::move(placements)) {}

    const PlacementStore store;

    std::mutex mutex; // guards the fields below it up to replaceMutex; never held over a file call
    std::condition_variable idle;
    std::optional<QList<PlacedWidget>> waiting; // the newest list not yet taken by a writer
    quint64 waitingGeneration = 0;
    int writers = 0; // started and not yet ended
    int writing = 0; // of those, inside a write

    std::mutex replaceMutex;    // one rename at a time; held over it, only by writers
    quint64 fileGeneration = 0; // of the list the file holds

    [[nodiscard]] bool isIdle() const { return !waiting && writers == 0; }

    void write(const QList<PlacedWidget>& widgets, quint64 generation)
    {
        const QString draft = store.writeDraft(widgets);
        if (draft.isEmpty())
            return;
        std::lock_guard lock(replaceMutex);
        if (generation <= fileGeneration) {
            PlacementStore::discardDraft(draft); // a newer list got there first
            return;
        }
        if (store.replaceWithDraft(draft))
            fileGeneration = generation;
    }

    // A writer's life: writes the newest waiting list until none is left.
    void drain()
    {
        std::unique_lock lock(mutex);
        while (waiting) {
            const QList<PlacedWidget> widgets = std::move(*waiting);
            const quint64 generation = waitingGeneration;
            waiting.reset();
            ++writing;
            lock.unlock();
            write(widgets, generation);
            lock.lock();
            --writing;
        }
        --writers;
        if (isIdle())
            idle.notify_all();
    }
};

PlacementKeeper::PlacementKeeper(PlacementStore store)
    : m_shared(std::make_shared<Shared>(std::move(store)))
{
}

PlacementKeeper::~PlacementKeeper() = default;

const PlacementStore& PlacementKeeper::store() const
{
    return m_shared->store;
}

void PlacementKeeper::load(std::shared_ptr<ResultInbox> inbox,
                           std::function<void(QList<PlacedWidget>)> loaded) const
{
    const bool started = BackgroundWork::run(
        [shared = m_shared, inbox, loaded] {
            QList<PlacedWidget> widgets = shared->store.load();
            inbox->post([loaded, widgets = std::move(widgets)] { loaded(widgets); });
        },
        "dunmarrow-load");
    if (started)
        return;
    printLine("Failed to start a background thread; no widget is placed");
    inbox->post([loaded] { loaded({}); });
}

void PlacementKeeper::save(QList<PlacedWidget> widgets)
{
    Shared& shared = *m_shared;
    {
        std::lock_guard lock(shared.mutex);
        shared.waiting = std::move(widgets);
        ++shared.waitingGeneration;
        // A writer not inside a write takes the list before it ends.
        if (shared.writing < shared.writers || shared.writers >= kMaxWriters)
            return;
        ++shared.writers;
    }
    if (BackgroundWork::run([shared = m_shared] { shared->drain(); }, "dunmarrow-save"))
        return;
    printLine({"Failed to start a background thread; the widget configuration is not saved to ",
               LineSafe(shared.store.filePath().toStdString())});
    std::lock_guard lock(shared.mutex);
    --shared.writers;
    if (shared.writers == 0)
        shared.waiting.reset(); // no writer is left to take it
    if (shared.isIdle())
        shared.idle.notify_all();
}

bool PlacementKeeper::waitForWrites(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_shared->mutex);
    return m_shared->idle.wait_for(lock, timeout, [this] { return m_shared->isIdle(); });
}

} // namespace dunmarrow
