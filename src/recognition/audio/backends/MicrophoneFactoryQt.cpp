/*
 * Gives the caller a new MicrophoneInput without parent, to be deleted there.
 */
#include "recognition/audio/MicrophoneFactory.h"

#include "recognition/audio/backends/MicrophoneInput.h"

AudioInput *newMicrophoneInput(const QByteArray &deviceId)
{
    return new MicrophoneInput(deviceId);
}
