/*
 * Asks espeak-ng for a word's phoneme mnemonics and rewrites them as the model's phones. One mutex
 * covers the library's start on first use and the reading of the whole word; the collected
 * mnemonics then go through a fixed table, which needs no library state. If the library fails to
 * start, results stay empty for the rest of the run.
 */
#include "recognition/pronunciation/EspeakPronunciation.h"

#include <espeak-ng/speak_lib.h>

#include <QByteArray>
#include <QMutex>
#include <QStringList>

#include <utility>

namespace {

// espeak-ng (American English) mnemonics to the phones of the en-us model.
// Longer mnemonics come first so that matching is greedy.
const std::pair<const char *, const char *> kPhoneTable[] = {
    {"aI@", "AY ER"}, {"aI3", "AY ER"}, {"aU@", "AW ER"}, {"i@3", "IH R"}, {"i@r", "IH R"}, {"3r-", "ER"},
    {"3r", "ER"},     {"e@r", "EH R"},  {"A@r", "AA R"},  {"O@r", "AO R"}, {"o@r", "AO R"}, {"U@r", "UH R"},
    {"aI", "AY"},     {"aU", "AW"},     {"eI", "EY"},     {"oU", "OW"},    {"OI", "OY"},    {"A:", "AA"},
    {"A@", "AA R"},   {"O:", "AO"},     {"O@", "AO R"},   {"o@", "AO R"},  {"e@", "EH R"},  {"i@", "IY AH"},
    {"U@", "UH R"},   {"i:", "IY"},     {"u:", "UW"},     {"3:", "ER"},    {"@L", "AH L"},  {"@2", "AH"},
    {"@5", "AH"},     {"a#", "AH"},     {"I#", "IH"},     {"I2", "IH"},    {"E2", "EH"},    {"E#", "EH"},
    {"tS", "CH"},     {"dZ", "JH"},     {"t#", "T"},      {"d#", "D"},     {"z#", "Z"},     {"n-", "N"},
    {"m-", "M"},      {"l-", "L"},      {"r-", "R"},      {"aa", "AE"},    {"a", "AE"},     {"A", "AA"},
    {"0", "AA"},      {"O", "AO"},      {"o", "OW"},      {"E", "EH"},     {"e", "EH"},     {"I", "IH"},
    {"i", "IY"},      {"@", "AH"},      {"3", "ER"},      {"V", "AH"},     {"U", "UH"},     {"u", "UW"},
    {"p", "P"},       {"b", "B"},       {"t", "T"},       {"d", "D"},      {"k", "K"},      {"g", "G"},
    {"f", "F"},       {"v", "V"},       {"T", "TH"},      {"D", "DH"},     {"s", "S"},      {"z", "Z"},
    {"S", "SH"},      {"Z", "ZH"},      {"h", "HH"},      {"m", "M"},      {"n", "N"},      {"N", "NG"},
    {"l", "L"},       {"r", "R"},       {"w", "W"},       {"j", "Y"},      {"x", "K"},      {"L", "L"},
};

QMutex g_espeakMutex;
int g_espeakState = 0; // 0 not tried, 1 ready, -1 failed

// Call with g_espeakMutex held, since g_espeakState has no guard of its own. The first outcome is
// final, success or failure.
bool ensureEspeak()
{
    if (g_espeakState == 0) {
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        g_espeakState = (rate > 0 && espeak_SetVoiceByName("en-us") == EE_OK) ? 1 : -1;
    }
    return g_espeakState == 1;
}

} // namespace

QString mapEspeakPhonemes(const QString &mnemonics)
{
    const QByteArray text = mnemonics.toLatin1();
    QStringList phones;
    int i = 0;
    while (i < text.size()) {
        bool matched = false;
        // The first match in table order wins: "aI@" gives AY ER, but if "aI" were tried before
        // it, the result would be AY AH.
        for (const auto &[from, to] : kPhoneTable) {
            const qsizetype n = qstrlen(from);
            if (text.mid(i, n) == from) {
                phones.append(QString::fromLatin1(to).split(QLatin1Char(' ')));
                i += int(n);
                matched = true;
                break;
            }
        }
        if (!matched)
            ++i; // stress marks, length marks, pauses and glottal stops carry no phone
    }
    return phones.join(QLatin1Char(' '));
}

QString espeakPronunciation(const QString &word)
{
    QMutexLocker lock(&g_espeakMutex);
    if (!ensureEspeak())
        return {};
    const QByteArray utf8 = word.toUtf8();
    // Points into utf8, which therefore has to live until the loop ends.
    const void *cursor = utf8.constData();
    QString mnemonics;
    // espeak-ng hands the text back clause by clause until the cursor is null.
    while (cursor) {
        // Mode 0 asks for the ASCII mnemonics that the table is keyed by. The text returned
        // belongs to the library, so it is copied before the next call.
        const char *part = espeak_TextToPhonemes(&cursor, espeakCHARS_UTF8, 0);
        if (!part)
            break;
        // The space keeps the end of one clause and the start of the next from matching as one
        // mnemonic; it maps to no phone itself.
        mnemonics += QString::fromLatin1(part) + QLatin1Char(' ');
    }
    return mapEspeakPhonemes(mnemonics);
}
