#include "recognition/pronunciation/FlitePronunciation.h"

#include "recognition/pronunciation/FliteApi.h"

#include <QByteArray>
#include <QMutex>

namespace {

QMutex g_fliteMutex;

const cst_lexicon *lexicon()
{
    static const cst_lexicon *lex = cmu_lex_init();
    return lex;
}

QStringList strings(cst_val *list)
{
    QStringList out;
    for (const cst_val *p = list; p; p = val_cdr(p))
        out.append(QString::fromLatin1(val_string(val_car(p))));
    delete_val(list);
    return out;
}

// The words flite reads a run of digits as: a number up to the billions, with
// a leading zero or beyond that digit by digit ("007", "5551234567").
QStringList numberWords(const QByteArray &digits)
{
    const bool asNumber = digits.size() < 10 && !(digits.size() > 1 && digits.startsWith('0'));
    return strings(asNumber ? en_exp_number(digits.constData()) : en_exp_digits(digits.constData()));
}

QStringList lexiconPhones(const QByteArray &word)
{
    return strings(lex_lookup(lexicon(), word.constData(), nullptr, nullptr));
}

// A run of the letters a-z: the lexicon's entry, else spelled when flite finds it
// unpronounceable ("hq", "xp"), else the rules.
QStringList letterRunPhones(const QByteArray &run)
{
    if (!in_lex(lexicon(), run.constData(), nullptr, nullptr) && run.size() > 1 && !us_aswd(run.constData())) {
        QStringList phones;
        for (const QString &letter : strings(en_exp_letters(run.constData())))
            phones += lexiconPhones(letter.toLatin1());
        return phones;
    }
    return lexiconPhones(run);
}

// word in the letters a-z and digits: accents dropped ("café"), apostrophes
// joined ("zerg's"); empty when other letters remain.
QByteArray asciiSpelling(const QString &word)
{
    QByteArray out;
    for (const QChar c : word.normalized(QString::NormalizationForm_KD)) {
        if (c.category() == QChar::Mark_NonSpacing || c == QLatin1Char('\'') || c == QChar(0x2019))
            continue;
        const QChar lower = c.toLower();
        if ((lower >= QLatin1Char('a') && lower <= QLatin1Char('z')) || c.isDigit()) {
            if (c.unicode() > 0x7f)
                return {}; // digits of other scripts
            out.append(char(lower.unicode()));
        } else
            return {};
    }
    return out;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

QString mapFlitePhones(const QStringList &phones)
{
    static const QStringList kVowels{"AA", "AE", "AH", "AO", "AW", "AY", "EH", "ER",
                                     "EY", "IH", "IY", "OW", "OY", "UH", "UW"};
    static const QStringList kShortVowels{"AA", "AE", "AH", "AO", "EH", "IH", "UH"};
    QStringList plain;
    for (QString phone : phones) {
        while (!phone.isEmpty() && phone.back().isDigit())
            phone.chop(1);
        phone = phone.toUpper();
        if (phone.isEmpty() || phone == QLatin1String("PAU"))
            continue;
        plain.append(phone == QLatin1String("AX") ? QStringLiteral("AH") : phone);
    }
    QStringList out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QString &phone = plain[i];
        const bool afterShortVowel = !out.isEmpty() && kShortVowels.contains(out.back());
        if (phone == QLatin1String("ER") && afterShortVowel) {
            const bool vowelNext = i + 1 < plain.size() && kVowels.contains(plain[i + 1]);
            // "ih1 er1 g" is "zerg"'s ER; before a vowel the er is the next syllable's R.
            if (!vowelNext && (out.back() == QLatin1String("IH") || out.back() == QLatin1String("EH")))
                out.back() = phone;
            else
                out.append(QStringLiteral("R"));
            continue;
        }
        out.append(phone);
    }
    return out.join(QLatin1Char(' '));
}

QString fliteRulePronunciation(const QString &word)
{
    const QByteArray spelling = asciiSpelling(word);
    if (spelling.isEmpty())
        return {};
    QMutexLocker lock(&g_fliteMutex);
    return mapFlitePhones(strings(lts_apply(spelling.constData(), "", lexicon()->lts_rule_set)));
}

QString flitePronunciation(const QString &word)
{
    const QByteArray spelling = asciiSpelling(word);
    QMutexLocker lock(&g_fliteMutex);
    QStringList phones;
    for (qsizetype i = 0; i < spelling.size();) {
        qsizetype end = i;
        while (end < spelling.size() && isDigit(spelling[end]) == isDigit(spelling[i]))
            ++end;
        const QByteArray run = spelling.mid(i, end - i);
        if (isDigit(run[0]))
            for (const QString &w : numberWords(run))
                phones += lexiconPhones(w.toLatin1());
        else
            phones += letterRunPhones(run);
        i = end;
    }
    return mapFlitePhones(phones);
}
