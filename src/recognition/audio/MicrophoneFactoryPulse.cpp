/*
 * Supplies the PulseAudio microphone; the caller must delete it.
 */
#include "recognition/audio/MicrophoneFactory.h"

#include "recognition/audio/PulseMicrophoneInput.h"

AudioInput *newMicrophoneInput(const QByteArray &deviceId)
{
    return new PulseMicrophoneInput(deviceId);
}
