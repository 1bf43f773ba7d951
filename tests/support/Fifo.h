#pragma once
// A named pipe in a test folder. A reader that opens it blocks until a writer
// comes; so that a regression fails instead of hanging the test, a watchman
// writes a line into it each time the test has waited too long, until the
// pipe goes away.

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class Fifo {
public:
    explicit Fifo(QString path, std::chrono::seconds patience = std::chrono::seconds(10)) : m_path(std::move(path))
    {
        m_created = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
        m_watchman = std::thread([this, patience] {
            std::unique_lock lock(m_mutex);
            while (!m_stop.wait_for(lock, patience, [this] { return m_stopping; })) {
                // Someone may be blocked in open(): give them a writer and a line.
                const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    [[maybe_unused]] const ssize_t n = ::write(fd, "[Blocked]\r\n", 11);
                    ::close(fd);
                }
            }
        });
    }
    ~Fifo()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_stop.notify_all();
        m_watchman.join();
    }
    Fifo(const Fifo &) = delete;
    Fifo &operator=(const Fifo &) = delete;

    bool created() const { return m_created; }
    const QString &path() const { return m_path; }

private:
    QString m_path;
    bool m_created = false;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::thread m_watchman;
};
