#pragma once
// What Tellwick gives back while Hands Free listens, beside the status line:
// short sounds (a command sent, a phrase it was not sure of, the push-to-talk
// key going down and up) and a spoken reply that says the phrase it heard.
// Both are off until the user turns them on; the choice is kept in a file of
// its own, one line each, ended by CR LF:
//   Sounds: On
//   Spoken reply: Off

#include <QString>

struct FeedbackChoice {
    bool sounds = false;
    bool spokenReply = false;
    bool operator==(const FeedbackChoice &) const = default;
};

struct FeedbackLoad {
    FeedbackChoice choice;
    // For a person: which lines were not taken and what became of them; empty
    // when the file was read whole or is missing. The file is left as it is.
    QString refused;
};

// Reads the file. A missing file is the default (both off). A line that is
// not understood is named in refused and changes nothing; the lines that are
// understood still count.
FeedbackLoad loadFeedbackChoice(const QString &path);
// Empty on success, else why the file could not be written.
QString saveFeedbackChoice(const QString &path, const FeedbackChoice &choice);
