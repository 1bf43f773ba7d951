/*
 * Keeps the ids of the sounds now playing; deafness begins with the first and is lifted by a timer
 * started when the last one goes.
 */
#include "ui/feedback/OwnSounds.h"

#include <QTimer>

OwnSounds::OwnSounds(QObject *parent) : QObject(parent), m_tail(new QTimer(this))
{
    m_tail->setSingleShot(true);
    m_tail->setInterval(TailMs);
    connect(m_tail, &QTimer::timeout, this, &OwnSounds::hearAgain);
}

int OwnSounds::begin(int longestMs)
{
    const int id = ++m_next;
    m_playing.insert(id);
    m_tail->stop();
    QTimer::singleShot(longestMs, this, [this, id] { end(id); });
    if (!m_deaf) {
        m_deaf = true;
        emit deafChanged(true);
    }
    return id;
}

void OwnSounds::end(int id)
{
    // remove is false for an id already ended, so its late limit timer does not restart the tail.
    if (m_playing.remove(id) && m_playing.isEmpty())
        m_tail->start();
}

void OwnSounds::hearAgain()
{
    if (!m_playing.isEmpty() || !m_deaf)
        return;
    m_deaf = false;
    emit deafChanged(false);
}
