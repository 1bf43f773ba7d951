/*
 * Gives the caller a new PulseMicrophoneInput without parent, to be deleted there.
 */
#include "recognition/audio/MicrophoneFactory.h"

#include "recognition/audio/backends/PulseMicrophoneInput.h"

AudioInput *newMicrophoneInput(const QByteArray &deviceId)
{
    return new PulseMicrophoneInput(deviceId);
}
