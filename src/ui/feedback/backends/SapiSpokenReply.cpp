// The spoken reply through the Windows voices: SAPI's ISpVoice over COM, on the
// window's thread. It speaks asynchronously, so the window never waits; the
// voice's start and end of each reply come back through its notify event, which
// Qt's event loop watches. A reply that never begins or never ends is given up
// after a limit, so Tellwick is never left deaf.
#include "ui/feedback/SpokenReply.h"
#include "ui/feedback/backends/ReplyTurn.h"

#include <QTimer>
#include <QWinEventNotifier>

#include <objbase.h>
#include <sapi.h>

#include <string>

namespace {

QString hresultText(HRESULT result)
{
    return QStringLiteral("error 0x%1").arg(static_cast<quint32>(result), 8, 16, QLatin1Char('0'));
}

// COM interface pointer released when it goes.
template <typename T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr &) = delete;
    ComPtr &operator=(const ComPtr &) = delete;
    ~ComPtr() { reset(); }
    void reset()
    {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }
    T *get() const { return m_p; }
    T *operator->() const { return m_p; }
    void **out()
    {
        reset();
        return reinterpret_cast<void **>(&m_p);
    }

private:
    T *m_p = nullptr;
};

// Why no Windows voice can speak here, or empty when at least one is installed.
// Reads the voices' list only; no voice is started.
QString voicesMissing()
{
    ComPtr<ISpObjectTokenCategory> category;
    if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL, IID_ISpObjectTokenCategory,
                                category.out())))
        return QStringLiteral("Windows speech is not installed");
    ComPtr<IEnumSpObjectTokens> tokens;
    ULONG count = 0;
    if (FAILED(category->SetId(SPCAT_VOICES, FALSE)) ||
        FAILED(category->EnumTokens(nullptr, nullptr, reinterpret_cast<IEnumSpObjectTokens **>(tokens.out()))) ||
        FAILED(tokens->GetCount(&count)) || count == 0)
        return QStringLiteral("no Windows voice installed");
    return {};
}

// What an event carries that is its own to free.
void clearEvent(SPEVENT &event)
{
    switch (event.elParamType) {
    case SPET_LPARAM_IS_POINTER:
    case SPET_LPARAM_IS_STRING:
        CoTaskMemFree(reinterpret_cast<void *>(event.lParam));
        break;
    case SPET_LPARAM_IS_TOKEN:
    case SPET_LPARAM_IS_OBJECT:
        if (event.lParam)
            reinterpret_cast<IUnknown *>(event.lParam)->Release();
        break;
    default:
        break;
    }
    event.lParam = 0;
}

class SapiSpokenReply : public SpokenReply {
public:
    SapiSpokenReply()
        : m_turn(
              [this] {
                  if (m_voice.get())
                      m_voice->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
              },
              [this] { emit finished(); })
    {
        // The window's thread is COM's already (Qt's Windows platform starts it); this keeps it so.
        m_comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    }

    ~SapiSpokenReply() override
    {
        delete m_notifier;
        if (m_voice.get())
            m_voice->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
        m_voice.reset();
        if (m_comStarted)
            CoUninitialize();
    }

    // Whether a voice is in Windows' list is read without starting one; whether
    // it works, from the voice object, made once on the first question (a list
    // can name a voice that cannot speak: wine 8's does not).
    QString unavailable() override
    {
        if (!m_error.isEmpty())
            return m_error;
        if (const QString missing = voicesMissing(); !missing.isEmpty())
            return missing;
        prepare();
        return m_error;
    }

    void prepare() override
    {
        if (m_voice.get() || !m_error.isEmpty() || !voicesMissing().isEmpty())
            return;
        HRESULT result = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, m_voice.out());
        const ULONGLONG interest = SPFEI(SPEI_START_INPUT_STREAM) | SPFEI(SPEI_END_INPUT_STREAM);
        if (SUCCEEDED(result))
            result = m_voice->SetInterest(interest, interest);
        if (SUCCEEDED(result))
            result = m_voice->SetNotifyWin32Event();
        const HANDLE event = SUCCEEDED(result) ? m_voice->GetNotifyEventHandle() : nullptr;
        if (!event) {
            m_voice.reset();
            m_error = QStringLiteral("no working Windows voice, %1").arg(hresultText(result));
            return;
        }
        m_notifier = new QWinEventNotifier(event, this);
        connect(m_notifier, &QWinEventNotifier::activated, this, &SapiSpokenReply::takeEvents);
    }

    void say(const QString &text) override
    {
        prepare();
        if (!m_voice.get()) {
            QTimer::singleShot(0, this, [this] { emit finished(); });
            return;
        }
        m_turn.begin();
        const std::wstring wide = text.toStdWString();
        ULONG stream = 0;
        const HRESULT result = m_voice->Speak(wide.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, &stream);
        if (FAILED(result)) {
            m_error = QStringLiteral("the Windows voice could not speak, %1").arg(hresultText(result));
            m_turn.end();
            return;
        }
        m_stream = stream;
    }

private:
    // The voice's events since the last: the start and the end of the reply's stream.
    void takeEvents()
    {
        SPEVENT event{};
        ULONG fetched = 0;
        while (m_voice.get() && m_voice->GetEvents(1, &event, &fetched) == S_OK && fetched == 1) {
            const auto id = static_cast<SPEVENTENUM>(event.eEventId);
            const ULONG stream = event.ulStreamNum;
            clearEvent(event);
            if (!m_turn.pending() || stream != m_stream) // a reply cut short by a newer one
                continue;
            if (id == SPEI_START_INPUT_STREAM)
                m_turn.sounding();
            else if (id == SPEI_END_INPUT_STREAM)
                m_turn.end();
        }
    }

    ComPtr<ISpVoice> m_voice;
    QWinEventNotifier *m_notifier = nullptr;
    ReplyTurn m_turn;
    QString m_error;
    ULONG m_stream = 0;
    bool m_comStarted = false;
};

} // namespace

std::unique_ptr<SpokenReply> createSpokenReply()
{
    return std::make_unique<SapiSpokenReply>();
}
