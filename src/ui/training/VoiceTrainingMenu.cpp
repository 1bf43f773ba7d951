#include "ui/training/VoiceTrainingMenu.h"

#include "history/DataFolder.h"
#include "recognition/SpeechListBox.h"
#include "recognition/adaptation/TrainedVoice.h"
#include "ui/General.h"
#include "ui/MessageBox.h"
#include "ui/microphone/MicrophoneMenu.h"
#include "ui/training/TrainVoiceDialog.h"
#include "ui/window/Form1.h"

VoiceTrainingMenu::VoiceTrainingMenu(Form1 &form) : m_form(form) {}

QString VoiceTrainingMenu::folder() const
{
    return m_form.general().dataFile(datafolder::TrainedVoiceFolder);
}

bool VoiceTrainingMenu::hasTrainedVoice() const
{
    return !trainedvoice::inUse(folder()).isEmpty();
}

void VoiceTrainingMenu::load()
{
    trainedvoice::tidy(folder());
    apply();
}

void VoiceTrainingMenu::apply()
{
    m_form.ObWord2->setAcousticModel(trainedvoice::inUse(folder()));
    emit voiceChanged();
}

void VoiceTrainingMenu::updateItems()
{
    // Training listens to the microphone: not while Hands Free does.
    m_form.MnuTrainVoice->setEnabled(m_form.MnuDisable->isChecked());
    m_form.MnuForgetVoice->setEnabled(hasTrainedVoice());
}

void VoiceTrainingMenu::MnuTrainVoice_Click()
{
    if (m_form.findChild<TrainVoiceDialog *>())
        return;
    auto *dialog = new TrainVoiceDialog(m_form.microphone().choice().deviceId(), m_form.ObWord2->modelDirectory(),
                                        folder(), &m_form);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &TrainVoiceDialog::trainingFinished, this, [this](bool installed) {
        if (installed)
            apply();
    });
    dialog->open();
}

void VoiceTrainingMenu::MnuForgetVoice_Click()
{
    if (!hasTrainedVoice())
        return;
    if (askYesNo(&m_form,
                 QStringLiteral("Forget your trained voice? Tellwick goes back to its own speech model from the next "
                                "Hands Free on."),
                 QStringLiteral("Forget My Voice")) != MessageAnswer::Yes)
        return;
    const QString error = trainedvoice::forget(folder());
    apply();
    if (!error.isEmpty())
        showWarning(&m_form, QStringLiteral("Tellwick could not forget the trained voice: %1").arg(error));
}
