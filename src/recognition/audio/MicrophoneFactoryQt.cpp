/*
 * Supplies the Qt Multimedia microphone; the caller must delete it.
 */
#include "recognition/audio/MicrophoneFactory.h"

#include "recognition/audio/MicrophoneInput.h"

AudioInput *newMicrophoneInput(const QByteArray &deviceId)
{
    return new MicrophoneInput(deviceId);
}
