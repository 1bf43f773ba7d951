#pragma once
// The spoken reply's voice: the platform's text-to-speech through Qt's module,
// the Windows voices, or none where this build has no speech engine (one
// backend file a platform, chosen in CMake).

#include <QObject>
#include <QString>

#include <memory>

class SpokenReply : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Empty when it can speak; else, for a person, why it cannot. Cheap: nothing
    // is said for it, and an engine that takes seconds to start is not started.
    virtual QString unavailable() = 0;
    // Starts the engine ahead of the first reply (it may take seconds).
    virtual void prepare() {}
    // Says the text; finished() follows once it has been said, or could not be.
    virtual void say(const QString &text) = 0;

signals:
    void finished();
};

std::unique_ptr<SpokenReply> createSpokenReply();
