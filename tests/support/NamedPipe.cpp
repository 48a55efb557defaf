/*
 * Makes a FIFO at the given path. returnsWithoutBlocking runs the step on the calling thread while
 * a watchdog thread waits on a condition variable; on a timeout it keeps opening the pipes' other
 * ends until the step returns.
 */
#include "NamedPipe.h"

#include <QFile>
#include <QScopeGuard>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

NamedPipe::NamedPipe(const QString &path)
    : m_path(path)
{
    ::mkfifo(QFile::encodeName(path).constData(), 0644);
}

bool NamedPipe::isPipe() const
{
    struct stat status;
    return ::lstat(QFile::encodeName(m_path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

void NamedPipe::release() const
{
    // Both ends at once never wait; a reader or writer waiting on the pipe then finds its partner.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
}

bool returnsWithoutBlocking(const std::function<void()> &step, const QList<NamedPipe> &pipes, int timeoutMs)
{
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    bool released = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> held(lock);
        // With its predicate, wait_for returns true only when done was set before the timeout; in
        // that case released stays false.
        if (changed.wait_for(held, std::chrono::milliseconds(timeoutMs), [&] { return done; }))
            return;
        released = true;
        while (!done) {
            for (const NamedPipe &pipe : pipes)
                pipe.release();
            // Releasing again every 100 ms also frees an open that begins waiting after an earlier
            // release.
            changed.wait_for(held, std::chrono::milliseconds(100), [&] { return done; });
        }
    });
    {
        // The watchdog ends with the step, also when the step throws.
        const auto finish = qScopeGuard([&] {
            {
                const std::lock_guard<std::mutex> held(lock);
                done = true;
            }
            changed.notify_all();
            // The join has to follow setting done and notifying, or the watchdog's loop would
            // never end.
            watchdog.join();
        });
        step();
    }
    return !released;
}
