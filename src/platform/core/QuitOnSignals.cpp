// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuitOnSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <ctime>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int s_writeEnd = -1;
timer_t s_deadline = {};
bool s_haveDeadline = false;
volatile sig_atomic_t s_received = 0;

// How long the event loop may take to notice the signal before the signal's default action
// ends the process, and, once it has, how long the orderly end after it may take.
constexpr long kNoticeNanoseconds = 800'000'000;
constexpr time_t kTeardownSeconds = 3;

// Async-signal-safe: only write, timer_settime, signal and raise are called.
void onSignal(int number)
{
    if (s_received == 0 && s_haveDeadline) {
        const itimerspec once{{0, 0}, {0, kNoticeNanoseconds}};
        ::timer_settime(s_deadline, 0, &once, nullptr);
    }
    if (s_received == 0)
        s_received = number;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(s_writeEnd, &byte, 1);
}

// The orderly end did not come in time (the GUI thread is stuck, say in a save on a dead
// network mount): end as the first signal asked, by its default action.
void onDeadline(int)
{
    const int number = s_received;
    std::signal(number, SIG_DFL);
    std::raise(number);
}

// A timer that raises SIGALRM once armed by onSignal; timer_create is not safe in a handler.
void prepareDeadline()
{
    struct sigaction action = {};
    action.sa_handler = onDeadline;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGALRM, &action, nullptr) != 0)
        return;
    sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    s_haveDeadline = ::timer_create(CLOCK_MONOTONIC, &event, &s_deadline) == 0;
}

} // namespace

QuitOnSignals::QuitOnSignals(QObject* parent) : QObject(parent)
{
    std::signal(SIGPIPE, SIG_IGN);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0)
        return; // the default actions stay: the program still ends, only less tidily
    s_writeEnd = m_fds[0];
    if (!s_haveDeadline)
        prepareDeadline();
    m_notifier = new QSocketNotifier(m_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        while (::read(m_fds[1], &byte, 1) > 0) {
        }
        if (s_haveDeadline) {
            const itimerspec once{{0, 0}, {kTeardownSeconds, 0}};
            ::timer_settime(s_deadline, 0, &once, nullptr);
        }
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
}

QuitOnSignals::~QuitOnSignals()
{
    if (m_fds[0] < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
    s_writeEnd = -1;
    delete m_notifier; // before its descriptor closes
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}
