/*
 * Builds the hidden Markov model of one known sentence from its words' pronunciations. The words
 * become a row of phone slots with optional silence around and between them, each slot becomes a
 * run of states, and the states are linked by the log probabilities of their phone's transition
 * matrix. The output is cleared at the start; when a message is returned it may be empty or hold
 * only part of the states, so it is of use only after an empty return.
 */
#include "recognition/SentenceHmm.h"

#include <cmath>
#include <limits>

namespace {

// The logarithm of probability zero: a state that keeps it cannot begin, or cannot end, the
// sentence.
constexpr double kImpossible = -std::numeric_limits<double>::infinity();

struct PhoneSlot {
    int phone = 0;
    bool optional = false;
};

// The items entered after slot i (i = -1 for the sentence's start): the next
// one, and past it while it is optional. Sets reachesEnd when the end can follow.
std::vector<int> followers(const std::vector<PhoneSlot> &items, int i, bool *reachesEnd)
{
    std::vector<int> out;
    *reachesEnd = true;
    // For one word of two phones the items are silence, phone, phone, silence. From -1 this gives
    // 0 and 1, from 2 it gives 3 with the end in reach, and from 3 nothing but the end.
    for (int j = i + 1; j < int(items.size()); ++j) {
        out.push_back(j);
        if (!items[j].optional) {
            *reachesEnd = false;
            break;
        }
    }
    return out;
}

} // namespace

QString buildSentenceHmm(const QStringList &words, const Pronunciations &dict, const ModelDefinition &mdef,
                         const TransitionMatrices &tmat, SentenceHmm *out)
{
    *out = {};
    const int sil = mdef.baseIndex(QStringLiteral("SIL"));
    if (sil < 0)
        return QStringLiteral("the model has no silence phone");
    if (words.isEmpty())
        return QStringLiteral("the sentence has no words");
    std::vector<std::vector<int>> bases;
    for (const QString &w : words) {
        const auto it = dict.constFind(w);
        // An empty pronunciation is refused as well, because front() and back() below need at
        // least one phone per word.
        if (it == dict.constEnd() || it->isEmpty())
            return QStringLiteral("the word \"%1\" is not in the dictionary").arg(w);
        std::vector<int> phones;
        for (const QString &p : *it) {
            const int b = mdef.baseIndex(p);
            if (b < 0)
                return QStringLiteral("the phone %1 of \"%2\" is not in the model").arg(p, w);
            phones.push_back(b);
        }
        bases.push_back(std::move(phones));
    }

    std::vector<PhoneSlot> items;
    items.push_back({sil, true});
    for (size_t w = 0; w < bases.size(); ++w) {
        const std::vector<int> &p = bases[w];
        for (size_t k = 0; k < p.size(); ++k) {
            // Context reaches across word boundaries as if there were no pause, although a silence
            // slot lies between the words. The sentence's outer edges take silence as their
            // neighbour.
            const int left = k > 0 ? p[k - 1] : (w > 0 ? bases[w - 1].back() : sil);
            const int right = k + 1 < p.size() ? p[k + 1] : (w + 1 < bases.size() ? bases[w + 1].front() : sil);
            // A word of four phones gets b, i, i, e; a word of one phone gets s.
            const char position = p.size() == 1 ? 's' : k == 0 ? 'b' : k + 1 == p.size() ? 'e' : 'i';
            items.push_back({mdef.phoneFor(p[k], left, right, position), false});
        }
        items.push_back({sil, true});
    }

    // The states of every slot, in order.
    std::vector<int> first(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const ModelDefinition::Phone &phone = mdef.phones[size_t(items[i].phone)];
        if (phone.tmat < 0 || phone.tmat >= tmat.count || int(phone.senones.size()) != tmat.rows)
            return QStringLiteral("the model's phones and transition matrices do not match");
        // Every slot has tmat.rows states, so with 3 rows the slot with index 2 starts at state 6.
        first[i] = int(out->states.size());
        for (int r = 0; r < tmat.rows; ++r) {
            SentenceHmm::State s;
            s.senone = phone.senones[size_t(r)];
            s.tmat = phone.tmat;
            s.row = r;
            s.startLogProb = kImpossible;
            s.endLogProb = kImpossible;
            out->states.push_back(s);
        }
    }
    bool startEnds = false;
    // Log of 1 for both the leading silence and the first phone: the choice between them costs
    // nothing.
    for (int j : followers(items, -1, &startEnds))
        out->states[size_t(first[size_t(j)])].startLogProb = 0.0;
    for (size_t i = 0; i < items.size(); ++i) {
        bool ends = false;
        const std::vector<int> after = followers(items, int(i), &ends);
        for (int r = 0; r < tmat.rows; ++r) {
            SentenceHmm::State &s = out->states[size_t(first[i] + r)];
            // Starts at the row itself, so a state can stay or move forward but never go back.
            for (int c = r; c < tmat.cols; ++c) {
                const float p = tmat.at(s.tmat, r, c);
                if (p <= 0.0f)
                    continue;
                const double lp = std::log(double(p));
                // Columns below the row count are states of the same phone, those from there on
                // leave it. In a 3 by 4 matrix column 3 is the exit.
                if (c < tmat.rows) {
                    s.next.push_back({first[i] + c, lp, c});
                    continue;
                }
                // Each follower gets the full exit probability, not a share of it. The column is
                // stored with the link, because several links can come from the same matrix cell.
                for (int j : after)
                    s.next.push_back({first[size_t(j)], lp, c});
                // Holds for the last phone as well as the silence after it, since that silence may
                // be skipped.
                if (ends)
                    s.endLogProb = lp;
            }
        }
    }
    return {};
}
