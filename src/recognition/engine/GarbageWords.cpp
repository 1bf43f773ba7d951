/*
 * Turns one fixed string of common English words into a list on the first call and returns that
 * same list on later calls.
 */
#include "recognition/engine/GarbageWords.h"

QStringList garbageWords()
{
    // The pieces of the literal join without a separator, so each but the last ends in a space:
    // without it "have" and "from" would become "havefrom". Words stand exactly one space apart,
    // because split() keeps empty parts and a double space would add an empty word.
    static const QStringList words =
        QStringLiteral("the of and a to in is you that it he was for on are as with his they i at be this have "
                       "from or one had by word but not what all were we when your can said there use an each "
                       "which she do how their if will up other about out many then them these so some her would "
                       "make like him into time has look two more write go see number no way could people my than "
                       "first water been call who oil its now find long down day did get come made may part over "
                       "new sound take only little work know place year live me back give most very after thing "
                       "our just name good sentence man think say great where help through much before line right "
                       "too mean old any same tell boy follow came want show also around form three small set put "
                       "end does another well large must big even such because turn here why ask went men read "
                       "need land different home us move try kind hand picture again change off play spell air "
                       "away animal house point page letter mother answer found study still learn should america world")
            .split(QLatin1Char(' '));
    return words;
}
