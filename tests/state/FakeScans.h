// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"
#include "ScanController.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

// A stand-in for the folder scanner with scripted outcomes. A scan of FOLDER reports
// entering FOLDER/sub and measuring FOLDER/sub/f, then (when gated) waits for release(),
// then reports measuring FOLDER/late and returns a one-file tree of the scripted size, or
// nothing for a negative size. A quiet scan reports nothing. Folders are scripted before
// any scan starts.
// The scan function shares the scripts, so a job that starts late, or a test that fails
// half-way, never reaches a dead fake; destroying the fake opens every gate.
class FakeScans
{
    // A counting semaphore on standard primitives, whose hand-over ThreadSanitizer sees.
    class Permits
    {
    public:
        void release(int count = 1)
        {
            {
                std::lock_guard lock(m_mutex);
                m_count += count;
            }
            m_changed.notify_all();
        }
        void acquire()
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_count > 0; });
            --m_count;
        }
        [[nodiscard]] bool tryAcquire(std::chrono::milliseconds timeout)
        {
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait_for(lock, timeout, [this] { return m_count > 0; }))
                return false;
            --m_count;
            return true;
        }

    private:
        std::mutex m_mutex;
        std::condition_variable m_changed;
        int m_count = 0;
    };

public:
    FakeScans() = default;
    ~FakeScans()
    {
        for (auto& [folder, script] : m_state->scripts)
            script->gate.release(1000);
    }
    FakeScans(const FakeScans&) = delete;
    FakeScans& operator=(const FakeScans&) = delete;

    enum Mode
    {
        Reporting,
        Quiet
    };
    void script(const std::string& folder, qint64 size, bool gated = false, Mode mode = Reporting)
    {
        auto script = std::make_unique<Script>();
        script->size = size;
        script->gated = gated;
        script->quiet = mode == Quiet;
        m_state->scripts[folder] = std::move(script);
    }
    void release(const std::string& folder) { m_state->scripts.at(folder)->gate.release(); }
    // Waits until the scan of `folder` has made its first reports.
    [[nodiscard]] bool waitStarted(const std::string& folder)
    {
        return m_state->scripts.at(folder)->started.tryAcquire(std::chrono::seconds(10));
    }
    [[nodiscard]] QStringList requested() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->requested;
    }

    [[nodiscard]] ScanController::ScanFunction function()
    {
        return [state = m_state](std::string_view folder, ScanObserver& observer) {
            return run(*state, std::string(folder), observer);
        };
    }

    static ScanController::Result treeOfSize(std::string_view name, qint64 size)
    {
        FolderTreeBuilder builder;
        FolderNode file = builder.makeNode("f", false);
        file.setSize(size);
        const std::uint32_t first = builder.appendBlock(&file, 1);
        FolderNode root = builder.makeNode(name, true);
        builder.setChildren(root, first, 1, size);
        return builder.finish(root);
    }

private:
    struct Script
    {
        qint64 size = 0;
        bool gated = false;
        bool quiet = false;
        Permits gate;
        Permits started;
    };
    struct State
    {
        std::map<std::string, std::unique_ptr<Script>> scripts;
        std::mutex mutex;
        QStringList requested;
    };

    static ScanController::Result run(State& state, const std::string& folder,
                                      ScanObserver& observer)
    {
        {
            std::lock_guard lock(state.mutex);
            state.requested << QString::fromStdString(folder);
        }
        Script& script = *state.scripts.at(folder);
        if (!script.quiet) {
            observer.enteringDirectory(folder + "/sub", "sub");
            observer.measuringFile(folder + "/sub/f", "f");
        }
        script.started.release();
        if (script.gated)
            script.gate.acquire();
        if (!script.quiet)
            observer.measuringFile(folder + "/late", "late");
        return script.size < 0 ? nullptr : treeOfSize(folder, script.size);
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};
