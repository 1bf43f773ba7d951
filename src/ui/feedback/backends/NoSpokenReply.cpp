// A build without a text-to-speech engine: the menu says so and nothing speaks.
#include "ui/feedback/SpokenReply.h"

#include <QTimer>

namespace {

class NoSpokenReply : public SpokenReply {
public:
    QString unavailable() override { return QStringLiteral("not in this build"); }
    void say(const QString &) override
    {
        QTimer::singleShot(0, this, [this] { emit finished(); });
    }
};

} // namespace

std::unique_ptr<SpokenReply> createSpokenReply()
{
    return std::make_unique<NoSpokenReply>();
}
