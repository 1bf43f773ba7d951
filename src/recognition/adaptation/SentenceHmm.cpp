/*
 * Builds the network of HMM states that a known sentence can pass through. Words are looked up as
 * base phones, strung together as a graph of phone slots with optional silences and alternative
 * pronunciations, and then expanded into states. Arcs are added last, because they point at states
 * of later phones. Each arc remembers its transition matrix column, so that BaumWelch can credit
 * its use to the right entry.
 */
#include "recognition/adaptation/SentenceHmm.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kImpossible = -std::numeric_limits<double>::infinity();

// One phone of the sentence, with the phones that may follow it.
struct PhoneSlot {
    // An index into ModelDefinition::phones, so it may be a triphone.
    int phone = 0;
    std::vector<int> next;
    bool ends = false; // the sentence may end after it
};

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
    // Each word's pronunciations as base phones.
    std::vector<std::vector<std::vector<int>>> variants;
    for (const QString &w : words) {
        const auto it = dict.constFind(w);
        if (it == dict.constEnd() || it->isEmpty())
            return QStringLiteral("the word \"%1\" is not in the dictionary").arg(w);
        std::vector<std::vector<int>> ofWord;
        QString missing;
        for (const QStringList &pronunciation : *it) {
            std::vector<int> phones;
            for (const QString &p : pronunciation) {
                const int b = mdef.baseIndex(p);
                if (b < 0 && missing.isEmpty())
                    missing = p;
                phones.push_back(b);
            }
            // A pronunciation with an unknown phone is dropped as a whole; the word fails only
            // when none of its pronunciations is left.
            if (!phones.empty() && std::find(phones.begin(), phones.end(), -1) == phones.end())
                ofWord.push_back(std::move(phones));
        }
        if (ofWord.empty())
            return QStringLiteral("the phone %1 of \"%2\" is not in the model").arg(missing, w);
        variants.push_back(std::move(ofWord));
    }

    // The phones: at each junction between words (and at both ends) an optional
    // silence, then every pronunciation of the next word.
    std::vector<PhoneSlot> items;
    // start holds the slots where the sentence may begin, pending the last phones of the previous
    // word. Both hold indices because items grows and may move.
    std::vector<int> start, pending;
    const auto enter = [&](int to) {
        if (pending.empty())
            start.push_back(to);
        for (int from : pending)
            items[size_t(from)].next.push_back(to);
    };
    const int n = int(variants.size());
    // Runs once more than there are words, to add the closing silence. For words of two phones and
    // one phone the slots are silence 0, phones 1 and 2, silence 3, phone 4, silence 5; the
    // sentence may start at 0 or 1 and end after 4 or 5.
    for (int j = 0; j <= n; ++j) {
        const int silence = int(items.size());
        items.push_back({sil, {}, false});
        enter(silence);
        if (j == n) {
            items[size_t(silence)].ends = true;
            for (int p : pending)
                items[size_t(p)].ends = true;
            break;
        }
        std::vector<int> lasts;
        for (const std::vector<int> &p : variants[size_t(j)]) {
            const int first = int(items.size());
            for (size_t k = 0; k < p.size(); ++k) {
                // The context across a word boundary comes from the neighbour's first usable
                // pronunciation, whichever variant or silence the path really takes. At the ends
                // of the sentence it is silence.
                const int left = k > 0 ? p[k - 1] : (j > 0 ? variants[size_t(j - 1)].front().back() : sil);
                const int right =
                    k + 1 < p.size() ? p[k + 1] : (j + 1 < n ? variants[size_t(j + 1)].front().front() : sil);
                const char position = p.size() == 1 ? 's' : k == 0 ? 'b' : k + 1 == p.size() ? 'e' : 'i';
                if (k > 0)
                    items.back().next.push_back(int(items.size()));
                items.push_back({mdef.phoneFor(p[k], left, right, position), {}, false});
            }
            // Linked twice: straight from the previous word, and through the silence, which is
            // what makes the silence optional.
            enter(first);
            items[size_t(silence)].next.push_back(first);
            lasts.push_back(int(items.size()) - 1);
        }
        // Replaced only after all variants are in, since each of them has to follow the previous
        // word and not its sibling.
        pending = lasts;
    }

    // The states of every phone, in order.
    std::vector<int> first(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const ModelDefinition::Phone &phone = mdef.phones[size_t(items[i].phone)];
        // Each senone is paired with one matrix row below, so the counts must agree.
        if (phone.tmat < 0 || phone.tmat >= tmat.count || int(phone.senones.size()) != tmat.rows)
            return QStringLiteral("the model's phones and transition matrices do not match");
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
    // A phone is entered at its first state only.
    for (int j : start)
        out->states[size_t(first[size_t(j)])].startLogProb = 0.0;
    for (size_t i = 0; i < items.size(); ++i) {
        for (int r = 0; r < tmat.rows; ++r) {
            SentenceHmm::State &s = out->states[size_t(first[i] + r)];
            // Starting at the diagonal allows staying or moving forward, never back.
            for (int c = r; c < tmat.cols; ++c) {
                const float p = tmat.at(s.tmat, r, c);
                if (p <= 0.0f)
                    continue;
                const double lp = std::log(double(p));
                if (c < tmat.rows) {
                    s.next.push_back({first[i] + c, lp, c});
                    continue;
                }
                // Every follower gets the full exit probability, not a share: with 0.2 and two
                // followers, both arcs carry ln 0.2.
                for (int j : items[i].next)
                    s.next.push_back({first[size_t(j)], lp, c});
                if (items[i].ends)
                    s.endLogProb = lp;
            }
        }
    }
    return {};
}
