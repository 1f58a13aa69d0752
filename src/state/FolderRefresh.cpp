// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderRefresh.h"

#include "BackgroundWork.h"
#include "ResultInbox.h"

#include <QFile>
#include <new>
#include <system_error>
#include <utility>

namespace {

// Keeps the first failure of a walk that scans one folder again. Walk thread only.
class RefreshObserver : public ScanObserver
{
public:
    // Entries are passed over in silence, since a refresh keeps nothing from the observer but its
    // failure line.
    void enteringDirectory(std::string_view, std::string_view) override {}
    void measuringFile(std::string_view, std::string_view) override {}
    void failed(std::string_view line) override
    {
        // Later failures are dropped: an empty string means none has been kept yet.
        if (m_failure.empty())
            m_failure = line;
    }
    [[nodiscard]] const std::string& failure() const { return m_failure; }

private:
    std::string m_failure;
};

} // namespace

FolderRefresh::FolderRefresh(ResultStore& results, ScanController::StoppableScan scan,
                             QObject* parent)
    : QObject(parent), m_results(results), m_scan(std::move(scan)),
      m_inbox(std::make_shared<ResultInbox>(this))
{
}

// The worker shares ownership of the stop flag, the inbox and the source tree, so it does not need
// this object for them. Its posted result does call finish() on this object, which is why the
// inbox is closed here.
FolderRefresh::~FolderRefresh()
{
    stop();
    m_inbox->close();
}

bool FolderRefresh::start(std::vector<std::uint32_t> chain, std::string path, ScanOptions options)
{
    // This reference is also captured by the job, keeping the old tree alive for the splice even
    // if the store replaces its result meanwhile.
    const std::shared_ptr<const FolderTree> source = m_results.tree();
    if (isRunning() || !m_scan || !source)
        return false;
    options.diskUsage = source->countsDiskUsage(); // one measure in one tree
    auto stop = std::make_shared<std::atomic<bool>>(false);
    const bool started = BackgroundWork::run(
        [scan = m_scan, source, chain = std::move(chain), path, options, stop, inbox = m_inbox,
         this] {
            RefreshObserver observer;
            std::optional<TreeSplice> splice;
            QString failure;
            try {
                const auto fresh = scan(path, observer, options, *stop);
                // A walk that gave no tree or was stopped leaves the splice empty, and finish()
                // then has nothing to apply.
                if (fresh && !stop->load())
                    splice = spliceSubtree(*source, chain, *fresh);
                failure = QString::fromStdString(observer.failure());
            } catch (const std::bad_alloc&) { // the result stays as it was
                splice.reset();
                failure =
                    FolderRefresh::tr("There was not enough memory to read the folder again.");
            } catch (const std::system_error& error) {
                splice.reset();
                failure = QString::fromLocal8Bit(error.what());
            }
            inbox->post([this, splice, failure] { finish(splice, failure); });
        },
        "refresh");
    // m_stop is still null here, so a failed start leaves isRunning() false and a later call can
    // try again.
    if (!started)
        return false;
    m_stop = stop;
    m_folder = QFile::decodeName(QByteArray::fromStdString(path));
    return true;
}

// Only raises the flag. isRunning() stays true, and start() keeps refusing, until finish() has
// run.
void FolderRefresh::stop()
{
    if (m_stop)
        m_stop->store(true);
}

void FolderRefresh::finish(std::optional<TreeSplice> splice, const QString& failure)
{
    // Read before the reset below. Both m_stop and m_folder are emptied before the signal, so a
    // slot of finished() can already start the next refresh.
    const bool stopped = m_stop && m_stop->load();
    m_stop.reset();
    const QString folder = std::exchange(m_folder, {});
    const bool applied = splice && m_results.applySplice(std::move(*splice));
    // A splice the store refused is reported as stopped, not as a failure. A failure line from a
    // walk whose splice was applied is dropped.
    emit finished(folder, applied, stopped || (splice && !applied), applied ? QString() : failure);
}
