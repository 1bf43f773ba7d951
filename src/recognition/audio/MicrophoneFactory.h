#pragma once
// The microphone Hands Free listens with, from the capture backend this build
// uses (CMake's TELLWICK_AUDIO_INPUT): the sound server's own client library on
// Linux, which resumes when the server comes back; Qt Multimedia elsewhere.

#include <QByteArray>

class AudioInput;

// deviceId: a device id as the Microphone menu lists it (Qt Multimedia's);
// empty, or a device that is not there: the system's default. Not parented.
AudioInput *newMicrophoneInput(const QByteArray &deviceId);
